// Every text a user reads, each once: the program's and the picture's Slovak, vorn-render's; the
// intro page's are in intro_page.txt beside it.
#pragma once

#include "model/meaning.h"
#include "model/parser.h"

// ---- The picture ---------------------------------------------------------------------------------

extern const char HEADER_LABEL[]; // before the formula in the tree picture's header

// ---- The side panel -----------------------------------------------------------------------------

extern const char BUTTON_QUIT[];
extern const char BUTTON_INFO[];
extern const char BUTTON_EXPORT[];
extern const char BUTTON_SAVE[];
extern const char BUTTON_LOAD[];
extern const char BUTTON_EDIT[];
extern const char BUTTON_INTRO[];
extern const char BUTTON_TREE[];

// ---- Message boxes: a title, then one or two lines ----------------------------------------------

extern const char ALERT_BUTTON[]; // the one button of every message box, its shortcut marked
enum { ALERT_SHORTCUT = 'o' };    // the key that presses it

extern const char INFO_TITLE[];
extern const char INFO_LINE[];
extern const char ERROR_TITLE[];
extern const char CANNOT_WRITE_LINE[];
extern const char CANNOT_OPEN_LINE[];
extern const char TREE_FAILURE_TITLE[];
extern const char TREE_FAILURE_LINE[];
extern const char TREE_FAILURE_NOTE[];
extern const char NOTICE_TITLE[];
extern const char NOTHING_TO_EXPORT_LINE[];
extern const char VALIDATOR_TITLE[]; // over every verdict of the editor
extern const char VALID_LINE[];

// ---- The file selector's titles -----------------------------------------------------------------

extern const char SELECT_EXPORT_TITLE[];
extern const char SELECT_SAVE_TITLE[];
extern const char SELECT_LOAD_TITLE[];

// ---- Start-up ---------------------------------------------------------------------------------

extern const char LOADING_TEXT[]; // in the box shown while the archive loads
extern const char NO_GRAPHICS_MODE[];
extern const char NO_SCREEN_MEMORY[];
extern const char NO_ARCHIVE[];

// ---- The editor -------------------------------------------------------------------------------

extern const char EDITOR_TITLE[];
extern const char EDITOR_TITLE_UNDERLINE[]; // as long as the title
extern const char EDITOR_FIELD_LABEL[];
extern const char EDITOR_OK[];
extern const char EDITOR_VALIDATE[];

// ---- A refusal of validation --------------------------------------------------------------------

enum { REFUSAL_LINE_SIZE = 48 }; // the longest line, with the largest int as its number

struct RefusalLines {
    const char *title;              // the first line, VALIDATOR_TITLE
    char reason[REFUSAL_LINE_SIZE]; // the second line
};

// The message box lines of refusal; a position is named 1-based. For REFUSAL_NONE both lines
// are empty.
RefusalLines refusal_lines(const Refusal &refusal);

enum { REFUSAL_CAUSE_SIZE = 128 }; // the longest cause line, a character's name included

struct RefusalCauseLine {
    char text[REFUSAL_CAUSE_SIZE];
};

// What stands at the position of a REFUSAL_AT_POSITION, in a sentence: character is the
// Unicode code point of the character there (0 where the text has ended), named for a
// character that no name may hold. Empty for every other refusal. The message boxes keep their
// two lines; vorn-render prints this one under its caret, the page beside it.
RefusalCauseLine refusal_cause_line(const Refusal &refusal, unsigned long character);

// ---- The truth table ---------------------------------------------------------------------------

// One character each, as every mark of a table is.
extern const char TRUTH_MARK_PRAVDA[];   // the value 1 as pravda
extern const char TRUTH_MARK_NEPRAVDA[]; // the value 0 as nepravda
// "tautologia", "kontradikcia", or for neither "kontingencia".
const char *proposition_kind_word(PropositionKind kind);
// The counts of a table's rows and the formula's kind, on one line: %s the mark of 1, %ld its
// rows, %s the mark of 0, %ld its rows, %s the kind's word.
extern const char TABLE_COUNTS_FORMAT[];
extern const char TABLE_CAPTION_NAME[]; // what a LaTeX document's caption calls a table

// ---- vorn-render ------------------------------------------------------------------------------
// A _FORMAT is a printf format whose conversions its comment names, in their order.

extern const char RENDER_USAGE[];              // before the formats this build writes
extern const char RENDER_WRITTEN_FORMAT[];     // %s: the formats this build writes
extern const char RENDER_EXIT_STATUS[];        // the end of the usage
extern const char RENDER_VERSION_FORMAT[];     // %s: the version
extern const char RENDER_TROUBLE_FORMAT[];     // %s: the reason, one line of standard error
extern const char RENDER_USAGE_ERROR_FORMAT[]; // %s: what is wrong with the command line
extern const char RENDER_FILE_FORMAT[];        // %s: a file of a batch, before its refusal
extern const char RENDER_REFUSAL_FORMAT[];     // %s %s: a refusal's two lines on one

extern const char CANNOT_WRITE_STANDARD_OUTPUT[];
extern const char CANNOT_MAKE_PICTURE[];
extern const char CANNOT_READ_FORMAT[];        // %s: a proposition file
extern const char CANNOT_READ_FONT_FORMAT[];   // %s: the font file
extern const char FONT_DAMAGED[];              // why a font file that can be read is no font
extern const char CANNOT_WRITE_FORMAT[];       // %s: a picture file
extern const char OUTPUT_REPLACES_INPUT_FORMAT[]; // %s: -o's file; %s: the proposition file
extern const char STANDARD_OUTPUT_IS_INPUT_FORMAT[]; // %s: the proposition file
// The module of the cairo writers.
extern const char MODULE_NOT_LOADED_FORMAT[];     // %s: the module; %s: the loader's message
extern const char MODULE_NOT_FOUND_FORMAT[];      // %s %s: the two places looked at
extern const char MODULE_WITHOUT_SYMBOL_FORMAT[]; // %s: the module
// What the load rules left out of a proposition file's line, after RENDER_FILE_FORMAT.
extern const char LINE_CUT_AT_LENGTH_FORMAT[];  // %d: the most characters read
extern const char LINE_CUT_AT_NUL_FORMAT[];     // %d: the NUL's character, from 1

// The command line.
extern const char OPTION_UNKNOWN_FORMAT[];      // %s: the option
extern const char OPTION_NEEDS_VALUE_FORMAT[];  // %s: the option
extern const char OPTION_TWICE_FORMAT[];        // %s: the option
extern const char DEPTH_REFUSED_FORMAT[];       // %s: the value given
extern const char SCALE_REFUSED_FORMAT[];       // %d: the largest scale; %s: the value given
extern const char BACKGROUND_REFUSED_FORMAT[];  // %s: the value given
// An option that the run does not use: %s the option; %s what takes it; %s the run.
extern const char OPTION_NOT_TAKEN_FORMAT[];
extern const char PICTURES_FORMAT[];            // %s: formats, as what takes an option
extern const char FORMAT_TAKERS[];              // what takes --format
extern const char NULL_TAKERS[];                // what takes --null
extern const char RUN_WITHOUT_PICTURE[];        // a run without -o, which uses no picture option
extern const char RUN_OF_ONE_PROPOSITION[];     // a run that is no batch
extern const char PAGE_REFUSED_FORMAT[];        // %s: the value given
extern const char FORMAT_REFUSED_FORMAT[];      // %s: the format names; %s: the value given
extern const char EXTENSION_REFUSED_FORMAT[];   // %s: the file; %s: the extensions
extern const char FORMAT_NOT_WRITTEN_FORMAT[];  // %s: the format; %s: the ones written
extern const char STREAM_NEEDS_FORMAT[];
extern const char STREAM_REFUSED_FORMAT[];      // %s: the format given
extern const char STREAM_WITH_NODES[];
// -o FILE where FILE is standard output by another name (/dev/stdout).
extern const char NAMED_STREAM_NEEDS_FORMAT[];      // %s: the file
extern const char NAMED_STREAM_REFUSED_FORMAT[];    // %s: the file; %s: the format given
extern const char NAMED_STREAM_WITH_NODES_FORMAT[]; // %s: the file
extern const char BATCH_WITH_OUTPUT[];
extern const char BATCH_WITH_NODES[];
extern const char BATCH_NEEDS_FORMAT[];
extern const char OUT_DIR_WITHOUT_FILES[];
extern const char PROPOSITION_AND_FILE[];
extern const char PROPOSITION_TOO_LONG_FORMAT[]; // %d: the longest proposition
extern const char ARGUMENT_AFTER_FORMAT[];       // %s: the argument
extern const char NO_PROPOSITION[];

// A batch.
extern const char CANNOT_WRITE_INTO_FORMAT[];    // %s: the folder of --out-dir
extern const char INPUT_TWICE_FORMAT[];          // %s %s: two names of one proposition file
extern const char PICTURES_COLLIDE_FORMAT[];     // %s %s: two files; %s: their one picture
extern const char PICTURE_REPLACES_FORMAT[];     // %s: a file; %s: the file it would replace
extern const char PICTURE_IS_STANDARD_OUTPUT_FORMAT[]; // %s: a file; %s: its picture
