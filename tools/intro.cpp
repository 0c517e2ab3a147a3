// vorn_intro: reads the intro page and makes the archive's intro picture or the page's intro
// fragment of it.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/intro_fragment.h"
#include "tools/intro_page.h"
#include "tools/intro_picture.h"

// Chooses one of two outputs from the first argument together with the exact argument count, and
// reads the page before either is made. The picture writer ends the process itself when it fails,
// so only the fragment's file is checked here.
static int usage()
{
    fprintf(stderr, "usage: vorn_intro picture PAGE.txt TEXT_FONT.txt SYMBOL_FONT.txt "
                    "TITLE_FONT.txt HEADING_FONT.txt OUT.bmp\n"
                    "       vorn_intro fragment PAGE.txt OUT.html\n");
    return 1;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const bool picture = strcmp(argv[1], "picture") == 0 && argc == 8;
    const bool fragment = strcmp(argv[1], "fragment") == 0 && argc == 4;
    if (!picture && !fragment)
        return usage();
    IntroPage page;
    read_intro_page(argv[2], page);
    if (picture) {
        // With argc at 8, argv[3] to argv[6] are the four font paths in the order the usage text
        // gives.
        write_intro_picture(page, argv + 3, argv[7]);
        return 0;
    }
    const std::string html = intro_fragment(page);
    FILE *out = fopen(argv[3], "wb");
    bool written = out != nullptr && fwrite(html.data(), 1, html.size(), out) == html.size();
    // Buffered bytes may be written only at the close, so a failing fclose counts as a failed
    // write.
    if (out != nullptr && fclose(out) != 0)
        written = false;
    if (!written) {
        fprintf(stderr, "vorn_intro: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
