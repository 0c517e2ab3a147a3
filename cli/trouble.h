// vorn-render's one-line messages: the one builder of their words, and trouble(), the one place
// that says on standard error what went wrong and gives the exit status of it.
#pragma once

#include <string>

#include "outcome/outcome.h"
#include "platform/system.h"
#include "writers/document_text.h"

// vorn-render's exit statuses; several files give the worst of theirs.
enum { EXIT_VALID = 0, EXIT_REFUSED = 1, EXIT_TROUBLE = 2 };

namespace message_detail {
// The text of format, a printf format, with the arguments as they are.
std::string formatted(const char *format, ...);

// What a message's %s shows of a text the user gave: one column per byte, so that a name with a
// line end in it cannot break the line (printable_text); numbers as they are.
inline std::string shown(const char *text)
{
    return printable_text(text);
}
inline std::string shown(const std::string &text)
{
    return printable_text(text.c_str());
}
inline int shown(int number)
{
    return number;
}
inline const char *argument(const std::string &text)
{
    return text.c_str();
}
inline int argument(int number)
{
    return number;
}
} // namespace message_detail

// The text that format, a printf format whose %s take texts and whose %d take ints, gives with
// arguments, every text shown printable; however long.
template <typename... Arguments>
std::string message(const char *format, const Arguments &...arguments)
{
    using namespace message_detail;
    return formatted(format, argument(shown(arguments))...);
}

// Prints "vorn-render: " and line on a line of standard error. EXIT_TROUBLE.
int trouble(const std::string &line);
// The same for what failed: subject, what could not be done, and the system's reason of outcome
// when it gave one; a lack of memory or of the documents' font is said in its own words.
int trouble(const Outcome &outcome, const std::string &subject);
// Flushes standard output: EXIT_VALID when it took all that was printed, else EXIT_TROUBLE
// once it has said why.
int finish_standard_output();
// The same for the module of the cairo writers, which could not be loaded.
int trouble(const ModuleFailure &module);
