// printf's text appended to a string, however long it is.
#pragma once

#include <cstdarg>
#include <string>

__attribute__((format(printf, 2, 3))) void append_format(std::string &out, const char *format,
                                                         ...);
void append_vformat(std::string &out, const char *format, va_list args);
