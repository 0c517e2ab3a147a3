// The page's intro fragment, made of the intro page.
#pragma once

#include <string>

#include "tools/intro_page.h"

// The page's subtitle (its first heading), hint (the text of "Ako na to") and help (the
// sections "Spojky", "Atomy" and "Priklad") as an HTML fragment: each part after a line of its
// own that names it as the page's markers do ("<!-- subtitle -->").
std::string intro_fragment(const IntroPage &page);
