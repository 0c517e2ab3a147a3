// vorn_symbol_words: the intro page's symbol words and the characters they show, from the one
// table of the symbols, as a JSON object for the page's build, which writes the intro's words into
// the page.
//
//   vorn_symbol_words OUT.json
#include <cstdio>

#include "picture/symbols.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: vorn_symbol_words OUT.json\n");
        return 2;
    }
    FILE *out = fopen(argv[1], "wb");
    if (out == nullptr) {
        perror(argv[1]);
        return 1;
    }
    // The words are letters and the characters UTF-8: neither needs an escape.
    fputs("{", out);
    for (int i = 0; const Symbol *s = named_symbol(i); ++i)
        fprintf(out, "%s\"%s\": \"%s\"", i > 0 ? ", " : "", s->word, s->unicode);
    fputs("}\n", out);
    if (fclose(out) != 0) {
        perror(argv[1]);
        return 1;
    }
    return 0;
}
