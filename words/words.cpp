// The words of the program, of the tree picture and of vorn-render, and the lines of a refusal.
#include "words/words.h"

#include <cstdio>

#include "model/limits.h"

const char HEADER_LABEL[] = "Vyrok: ";
const char PICTURE_VALUE_SEPARATOR[] = " = ";
const char PICTURE_TRUE_DIGIT[] = "1";
const char PICTURE_FALSE_DIGIT[] = "0";

const char BUTTON_QUIT[] = "Koniec";
const char BUTTON_INFO[] = "Info";
const char BUTTON_EXPORT[] = "Export";
const char BUTTON_SAVE[] = "Ulozit";
const char BUTTON_LOAD[] = "Nahrat";
const char BUTTON_EDIT[] = "Vyrok";
const char BUTTON_INTRO[] = "Uvod";
const char BUTTON_TREE[] = "Strom";

const char ALERT_BUTTON[] = "&OK";
const char INFO_TITLE[] = "Informacie o programe";
const char INFO_LINE[] = "Na tejto sekcii sa stale pracuje.";
const char ERROR_TITLE[] = "Chyba";
const char CANNOT_WRITE_LINE[] = "Nemozem zapisovat do suboru!";
const char CANNOT_OPEN_LINE[] = "Nemozem otvorit subor!";
const char TREE_FAILURE_TITLE[] = "Generator stromu";
const char TREE_FAILURE_LINE[] = "Nepodarilo sa vygenerovat strom.";
const char TREE_FAILURE_NOTE[] = "Jedna sa o chybu v programe!";
const char NOTICE_TITLE[] = "Upozornenie";
const char NOTHING_TO_EXPORT_LINE[] = "Najprv vyberte obrazok, ktory chcete exportovat.";
const char VALIDATOR_TITLE[] = "Validator";
const char VALID_LINE[] = "Vyrok vyzera byt v poriadku.";

const char SELECT_EXPORT_TITLE[] = "Vyberte BMP subor pre export";
const char SELECT_SAVE_TITLE[] = "Vyberte subor pre ulozenie";
const char SELECT_LOAD_TITLE[] = "Vyberte subor pre nacitanie";

const char LOADING_TEXT[] = "Nahravam data";
const char NO_GRAPHICS_MODE[] = "Can't set graphics mode!";
const char NO_SCREEN_MEMORY[] = "Nedostatok pamate pre obrazovku!";
const char NO_ARCHIVE[] = "Nemozem najst datovy subor!";

const char EDITOR_TITLE[] = "Editacia vyroku";
const char EDITOR_TITLE_UNDERLINE[] = "_______________";
const char EDITOR_FIELD_LABEL[] = "Vyrok:";
const char EDITOR_OK[] = "OK";
const char EDITOR_VALIDATE[] = "Validate";

static const char EMPTY_LINE[] = "Vyrok musi obsahovat aspon jeden atom!";
static const char NO_MEMORY_LINE[] = "Nedostatok pamate!";
static const char POSITION_FORMAT[] = "Chyba je pri %d. znaku vyroku.";

RefusalLines refusal_lines(const Refusal &refusal)
{
    RefusalLines lines = {VALIDATOR_TITLE, ""};
    switch (refusal.kind) {
    case REFUSAL_EMPTY:
        snprintf(lines.reason, sizeof lines.reason, "%s", EMPTY_LINE);
        break;
    case REFUSAL_NO_MEMORY:
        snprintf(lines.reason, sizeof lines.reason, "%s", NO_MEMORY_LINE);
        break;
    case REFUSAL_AT_POSITION:
        // The user counts characters from 1.
        snprintf(lines.reason, sizeof lines.reason, POSITION_FORMAT, refusal.position + 1);
        break;
    case REFUSAL_NONE:
        lines.title = "";
        break;
    }
    return lines;
}

// What the cause line says of each cause.
static const char CHARACTER_FORMAT[] = "Tento znak nemoze byt v mene atomu: %s."; // its name
static const char MISSING_OPERAND_LINE[] = "Tu chyba operand: atom alebo vyrok v zatvorkach.";
static const char UNPAIRED_PARENTHESIS_LINE[] = "Tato zatvorka tu nema svoju dvojicu.";
static const char LONG_NAME_FORMAT[] = "Meno atomu moze mat najviac %d znakov.";
// The new atom's number, then the most a proposition may hold.
static const char TOO_MANY_ATOMS_FORMAT[] =
    "Tu zacina %d. rozny atom; vyrok ich moze mat najviac %d.";
static const char OUTSIDE_OPERANDS_LINE[] =
    "Tento text nepatri k ziadnemu operandu; nechyba tu spojka?";
static const char TOO_LONG_FORMAT[] = "Vyrok moze mat najviac %d znakov.";

// Characters that look like others, or like nothing, named in words.
struct CharacterName {
    unsigned long code;
    char name[40]; // in the entry itself: a table of pointers would be relocated at load
};

static const CharacterName CHARACTER_NAMES[] = {
    {0x09, "tabulator"},
    {0x0A, "koniec riadku"},
    {0x0D, "navrat na zaciatok riadku"},
    {0x7F, "riadiaci znak DEL"},
    {0xA0, "nedelitelna medzera"},
    {0xAC, "znak negacie"},
    {0xAD, "makky rozdelovnik"},
    {0x200B, "medzera nulovej sirky"},
    {0x2013, "pomlcka"},
    {0x2014, "dlha pomlcka"},
    {0x2018, "typograficky apostrof"},
    {0x2019, "typograficky apostrof"},
    {0x201C, "typograficke uvodzovky"},
    {0x201D, "typograficke uvodzovky"},
    {0x201E, "typograficke uvodzovky"},
    {0x202F, "uzka nedelitelna medzera"},
    {0x2212, "znamienko minus"},
    {0x2227, "znak konjunkcie"},
    {0x2228, "znak disjunkcie"},
    {0x3000, "siroka medzera"},
    {0xFEFF, "neviditelna znacka poradia bajtov"},
};

static const char *character_name(unsigned long code)
{
    for (const CharacterName &entry : CHARACTER_NAMES) {
        if (entry.code == code)
            return entry.name;
    }
    if (code < 0x20 || (code >= 0x80 && code < 0xA0))
        return "riadiaci znak";
    if (code >= 0x2000 && code <= 0x200A)
        return "medzera inej sirky";
    // The Latin letters with diacritics, but for the signs of multiplication and division.
    if (code >= 0xC0 && code <= 0x17F && code != 0xD7 && code != 0xF7)
        return "pismeno s diakritikou";
    return nullptr;
}

// A character as a user can find it: a visible ASCII character in quotes, any other by its
// name where it has one, and by its code; a control character by its decimal code too, as
// editors show it.
static void describe_character(unsigned long code, char *out, size_t size)
{
    const char *name = character_name(code);
    if (code > 0x20 && code < 0x7F)
        snprintf(out, size, "'%c'", static_cast<char>(code));
    else if (code < 0x20 || code == 0x7F)
        snprintf(out, size, "%s (kod %lu)", name, code);
    else if (name != nullptr)
        snprintf(out, size, "%s (U+%04lX)", name, code);
    else
        snprintf(out, size, "U+%04lX", code);
}

RefusalCauseLine refusal_cause_line(const Refusal &refusal, unsigned long character)
{
    RefusalCauseLine line = {""};
    if (refusal.kind != REFUSAL_AT_POSITION)
        return line;
    char *out = line.text;
    const size_t size = sizeof line.text;
    switch (refusal.cause) {
    case CAUSE_CHARACTER: {
        char name[REFUSAL_CAUSE_SIZE - sizeof CHARACTER_FORMAT];
        describe_character(character, name, sizeof name);
        snprintf(out, size, CHARACTER_FORMAT, name);
        break;
    }
    case CAUSE_MISSING_OPERAND:
        snprintf(out, size, "%s", MISSING_OPERAND_LINE);
        break;
    case CAUSE_UNPAIRED_PARENTHESIS:
        snprintf(out, size, "%s", UNPAIRED_PARENTHESIS_LINE);
        break;
    case CAUSE_LONG_NAME:
        snprintf(out, size, LONG_NAME_FORMAT, ATOM_NAME_SIZE - 1);
        break;
    case CAUSE_TOO_MANY_ATOMS:
        snprintf(out, size, TOO_MANY_ATOMS_FORMAT, MAX_ATOMS + 1, MAX_ATOMS);
        break;
    case CAUSE_OUTSIDE_OPERANDS:
        snprintf(out, size, "%s", OUTSIDE_OPERANDS_LINE);
        break;
    case CAUSE_TOO_LONG:
        snprintf(out, size, TOO_LONG_FORMAT, static_cast<int>(MAX_PROPOSITION_LENGTH));
        break;
    case CAUSE_NONE:
        break;
    }
    return line;
}

const char TRUTH_MARK_PRAVDA[] = "P";
const char TRUTH_MARK_NEPRAVDA[] = "N";
const char TABLE_COUNTS_FORMAT[] = "Pocet riadkov s hodnotou %s: %ld, s hodnotou %s: %ld (%s)";
const char TABLE_CAPTION_NAME[] = "Tabulka";

const char *proposition_kind_word(PropositionKind kind)
{
    switch (kind) {
    case KIND_TAUTOLOGY: return "tautologia";
    case KIND_CONTRADICTION: return "kontradikcia";
    case KIND_CONTINGENT: break;
    }
    return "kontingencia";
}

const char FORMULA_VALUE_FORMAT[] = "Hodnota vyroku: %s";
const char KIND_FORMAT[] = "Vyrok je %s.";
const char TRUE_WITNESS_LABEL[] = "Prvy riadok s hodnotou 1:";
const char FALSE_WITNESS_LABEL[] = "Prvy riadok s hodnotou 0:";
const char EQUIVALENT_LINE[] = "Vyroky su ekvivalentne: v kazdom riadku maju rovnaku hodnotu.";
const char NOT_EQUIVALENT_LINE[] = "Vyroky nie su ekvivalentne.";
const char DIFFERENCE_LABEL[] = "Prvy riadok, v ktorom sa lisia:";
const char DIFFERENCE_VALUES_FORMAT[] = "; vyrok v nom ma hodnotu %s, porovnavany %s.";
const char FIRST_FOLLOWS_LINE[] = "Vyrok vyplyva z porovnavaneho.";
const char OTHER_FOLLOWS_LINE[] = "Porovnavany vyrok vyplyva z vyroku.";
const char NONE_FOLLOWS_LINE[] = "Ani jeden z nich nevyplyva z druheho.";

const char RENDER_USAGE[] =
    "Usage: vorn-render [OPTION...] PROPOSITION\n"
    "       vorn-render [OPTION...] -f FILE.vrn\n"
    "       vorn-render --format FORMAT [OPTION...] -f FILE.vrn -f FILE.vrn...\n"
    "Validates the proposition as the editor does and prints its fully parenthesised formula;\n"
    "with -o it writes the tree picture too, and for several -f FILE the picture of each.\n"
    "  -o FILE          write the tree picture to FILE in the format its extension names:\n"
    "                   .bmp, .svg, .pdf, .png, .dot, .tex (a LaTeX document drawing it\n"
    "                   with TikZ) or .json (the tree as data), in any case; -o - writes an\n"
    "                   SVG, DOT, TeX or JSON picture to standard output, which then holds\n"
    "                   nothing else\n"
    "  --format FORMAT  bmp, svg, pdf, png, dot, tex or json, whatever the extension of FILE\n"
    "  --background white|none\n"
    "                   what an SVG, PDF, PNG or TeX picture has under its ink: white paper\n"
    "                   (the default) or nothing, transparent\n"
    "  --page fitted|screen\n"
    "                   the page of an SVG, PDF, PNG, TeX or JSON picture: the drawing's own,\n"
    "                   10 pixels round its ink, its header wrapped at the tree's width (the\n"
    "                   default), or the screen's, at least 675 x 600, the header cut at its edge\n"
    "  --no-header      leave out the header and its rule: the tree alone\n"
    "  --depth 16|24    colour depth of a BMP picture (16 by default)\n"
    "  --scale N        PNG pixels a picture pixel, 1 to 8 (1 by default); the PNG prints\n"
    "                   at 72 x N dots per inch, the same size at every scale\n"
    "  --nodes          also print one line per node, INDEX CODE PARENT LEFT RIGHT X Y,\n"
    "                   then one line per atom, atom NUMBER NAME, then extent MAX_X MAX_Y\n"
    "  --values NAME=1,NAME=0...\n"
    "                   give atoms values, the others unknown: print the formula's value\n"
    "                   after the formula, draw every node's value, and with --nodes end\n"
    "                   each node's line with its value, 1, 0 or ?\n"
    "  --classify       print the kind (tautologia, kontradikcia or kontingencia) and the\n"
    "                   first rows of the truth table that make it 1 and 0, as NAME=1,...\n"
    "  --compare OTHER  compare with the proposition OTHER: equivalent, or the first row in\n"
    "                   which they differ with both values, and which follows from which\n"
    "  -f FILE          read the proposition from the first line of FILE; given more than\n"
    "                   once (or with --out-dir), it writes each file's picture named after\n"
    "                   it with the format's extension (p.vrn gives p.svg) and prints the\n"
    "                   picture's path on a line of its own; --format is needed then, -o and\n"
    "                   --nodes are not taken, and refusals go to standard error by file\n"
    "  --out-dir DIR    the folder the pictures of -f FILE go to (by default each file's own)\n"
    "  --null, -0       end each path that several -f FILE print with a NUL byte, not a\n"
    "                   line end (a path holding a line end or a backslash is otherwise\n"
    "                   printed as sha256sum prints such a name)\n"
    "  --table[=FORMAT] write the truth table instead of a picture, to standard output or\n"
    "                   to -o FILE: txt, csv, md, tex or json, by default FILE's extension,\n"
    "                   else txt; the counts of its rows go to standard error unless the\n"
    "                   format holds them (json, a whole tex document)\n"
    "  --order true-first|false-first\n"
    "                   a table's rows: every atom 1 first (the default), or from every 0\n"
    "  --truth-values 10|PN|TF\n"
    "                   a table's marks: 1 and 0 (the default), P and N, or T and F\n"
    "  --columns all|atoms\n"
    "                   every sub-formula's column (the default), or the atoms' and the\n"
    "                   formula's\n"
    "  --rows all|true|false\n"
    "                   every row (the default), or those in which the formula is 1, or 0\n"
    "  --fragment       a tex table or picture as its environment alone, not a document\n"
    "  --               end of the options; the next argument is the proposition\n"
    "  --help           print this text\n"
    "  --version        print the program's name and version\n"
    "An option that the run does not use is refused: --depth goes with bmp pictures,\n"
    "--scale with png, --background with svg, pdf, png and tex, --format with -o or several\n"
    "-f FILE, --nodes, --values, --classify and --compare with one proposition, --out-dir\n"
    "with -f FILE, --null with several -f FILE or --out-dir, --order, --truth-values,\n"
    "--columns and --rows with --table, --fragment with tex pictures and tables.\n"
    "The fonts are built in: no resource archive (Vorn.dat) is read.\n";
const char RENDER_WRITTEN_FORMAT[] = "This build writes %s pictures.\n";
const char RENDER_EXIT_STATUS[] =
    "Exit status: 0 valid, 1 proposition refused, 2 usage error or a file that cannot be\n"
    "read or written; for several files 2 if any file could not be read or written, else 1\n"
    "if any proposition was refused, else 0.\n";
const char RENDER_VERSION_FORMAT[] = "vorn-render %s\n";
const char RENDER_TROUBLE_FORMAT[] = "vorn-render: %s\n";
const char RENDER_USAGE_ERROR_FORMAT[] = "vorn-render: %s (see vorn-render --help)\n";
const char RENDER_FILE_FORMAT[] = "vorn-render: '%s': ";
const char RENDER_REFUSAL_FORMAT[] = "%s: %s\n";
const char COMPARED_REFUSAL_PREFIX[] = "Porovnavany vyrok: ";

const char CANNOT_WRITE_STANDARD_OUTPUT[] = "cannot write standard output";
const char CANNOT_MAKE_PICTURE[] = "cannot make the picture: not enough memory";
const char CANNOT_FIND_MEANING[] = "cannot find what the proposition means: not enough memory";
const char CANNOT_READ_FORMAT[] = "cannot read '%s'";
const char CANNOT_READ_FONT_FORMAT[] = "cannot read the font '%s'";
const char FONT_DAMAGED[] = "the file is damaged or holds no font";
const char CANNOT_WRITE_FORMAT[] = "cannot write '%s'";
const char OUTPUT_REPLACES_INPUT_FORMAT[] =
    "the picture '%s' would replace the proposition file '%s'";
const char STANDARD_OUTPUT_IS_INPUT_FORMAT[] = "standard output is the proposition file '%s'";
const char MODULE_NOT_LOADED_FORMAT[] = "cannot load '%s': %s";
const char MODULE_NOT_FOUND_FORMAT[] = "cannot load '%s' or '%s'";
const char MODULE_WITHOUT_SYMBOL_FORMAT[] = "'%s' is no module of this program";
const char LINE_CUT_AT_LENGTH_FORMAT[] = "only the first %d characters are read";
const char LINE_CUT_AT_NUL_FORMAT[] = "the line ends at a NUL byte at character %d";

const char OPTION_UNKNOWN_FORMAT[] = "unknown option '%s'";
const char OPTION_NEEDS_VALUE_FORMAT[] = "option '%s' needs a value";
const char OPTION_TWICE_FORMAT[] = "option '%s' given twice";
const char DEPTH_REFUSED_FORMAT[] = "--depth must be 16 or 24, not '%s'";
const char SCALE_REFUSED_FORMAT[] = "--scale must be 1 to %d, not '%s'";
const char BACKGROUND_REFUSED_FORMAT[] = "--background must be white or none, not '%s'";
const char OPTION_NOT_TAKEN_FORMAT[] = "%s is taken by %s, not by %s";
const char PICTURES_FORMAT[] = "%s pictures";
const char FORMAT_TAKERS[] = "-o FILE and several -f FILE";
const char NULL_TAKERS[] = "several -f FILE or --out-dir";
const char RUN_WITHOUT_PICTURE[] = "a run without -o";
const char RUN_OF_ONE_PROPOSITION[] = "one proposition";
const char PAGE_REFUSED_FORMAT[] = "--page must be fitted or screen, not '%s'";
const char FORMAT_REFUSED_FORMAT[] = "--format must be %s, not '%s'";
const char EXTENSION_REFUSED_FORMAT[] =
    "no picture format for '%s': its extension must be %s (in any case), or give --format";
const char FORMAT_NOT_WRITTEN_FORMAT[] = "this build does not write %s pictures; it writes %s";
const char STREAM_NEEDS_FORMAT[] = "-o - needs --format svg, dot, tex or json";
const char STREAM_REFUSED_FORMAT[] =
    "-o - writes svg, dot, tex or json to standard output, not %s";
const char STREAM_WITH_OPTION_FORMAT[] =
    "%s cannot go with -o -, which writes the picture to standard output";
const char NAMED_STREAM_NEEDS_FORMAT[] =
    "-o '%s' is standard output: it needs --format svg, dot, tex or json";
const char NAMED_STREAM_REFUSED_FORMAT[] =
    "-o '%s' is standard output, which takes svg, dot, tex or json, not %s";
const char NAMED_STREAM_WITH_OPTION_FORMAT[] =
    "%s cannot go with -o '%s', which is standard output";
const char BATCH_WITH_OUTPUT[] =
    "-o cannot go with several -f FILE or --out-dir: each picture is named after its file";
const char BATCH_WITH_OPTION_FORMAT[] = "%s cannot go with several -f FILE or --out-dir";
const char BATCH_NEEDS_FORMAT[] = "several -f FILE or --out-dir need --format FORMAT";
const char OUT_DIR_WITHOUT_FILES[] = "--out-dir goes with -f FILE, not a proposition";
const char PROPOSITION_AND_FILE[] = "give either a proposition or -f FILE, not both";
const char PROPOSITION_TOO_LONG_FORMAT[] = "the proposition is longer than %d characters";
const char COMPARED_TOO_LONG_FORMAT[] =
    "the proposition of --compare is longer than %d characters";
const char VALUES_ENTRY_FORMAT[] = "--values: '%s' is not NAME=1 or NAME=0";
const char VALUES_NO_ATOM_FORMAT[] = "--values: the proposition has no atom '%s'";
const char VALUES_NOT_BIT_FORMAT[] = "--values: the value of '%s' must be 0 or 1, not '%s'";
const char VALUES_TWICE_FORMAT[] = "--values: the atom '%s' is given twice";
const char ARGUMENT_AFTER_FORMAT[] = "unexpected argument '%s' after the proposition";
const char NO_PROPOSITION[] = "no proposition: give one, or -f FILE";

const char CANNOT_WRITE_INTO_FORMAT[] = "cannot write the pictures into '%s'";
const char INPUT_TWICE_FORMAT[] = "'%s' and '%s' are one proposition file, given twice";
const char PICTURES_COLLIDE_FORMAT[] = "the pictures of '%s' and '%s' would both be '%s'";
const char PICTURE_REPLACES_FORMAT[] =
    "the picture of '%s' would replace the proposition file '%s'";
const char PICTURE_IS_STANDARD_OUTPUT_FORMAT[] =
    "the picture of '%s', '%s', is standard output, which lists the pictures written";

const char TABLE_FORMAT_REFUSED_FORMAT[] = "--table=FORMAT must be %s, not '%s'";
const char ORDER_REFUSED_FORMAT[] = "--order must be true-first or false-first, not '%s'";
const char TRUTH_VALUES_REFUSED_FORMAT[] = "--truth-values must be 10, PN or TF, not '%s'";
const char COLUMNS_REFUSED_FORMAT[] = "--columns must be all or atoms, not '%s'";
const char ROWS_REFUSED_FORMAT[] = "--rows must be all, true or false, not '%s'";
const char TABLE_TAKERS[] = "--table";
const char RUN_WITHOUT_TABLE[] = "a run without --table";
const char TABLES_FORMAT[] = "%s tables";
const char RUN_OF_TABLE[] = "--table";
const char FRAGMENT_TAKERS[] = "tex pictures and tex tables";
const char RUN_WITHOUT_DOCUMENT[] = "a run without -o or --table";
const char FORMAT_WITH_TABLE[] =
    "--format names a picture's format, not a table's: give --table=FORMAT";
const char TABLE_WITH_BATCH[] = "--table takes one proposition, not several -f FILE or --out-dir";
const char TABLE_STREAM_WITH_OPTION_FORMAT[] =
    "%s cannot go with a table written to standard output";
const char TABLE_REPLACES_INPUT_FORMAT[] =
    "the table '%s' would replace the proposition file '%s'";
const char TABLE_ATOMS_BEYOND_FORMAT[] =
    "the proposition has %d atoms, and a %s table takes at most %d";
const char TABLE_COLUMNS_BEYOND_FORMAT[] =
    "the table has %d columns, and a %s table takes at most %d (--columns atoms shows fewer)";
const char TABLE_HEADINGS_BEYOND_FORMAT[] =
    "the table's headings have %d characters, and a %s table takes at most %d "
    "(--columns atoms shows fewer)";
