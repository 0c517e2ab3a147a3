// What vorn-render says went wrong, each in the words of words/.
#include "cli/trouble.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "words/words.h"

std::string message_detail::formatted(const char *format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    append_vformat(text, format, args);
    va_end(args);
    return text;
}

int trouble(const std::string &line)
{
    fprintf(stderr, RENDER_TROUBLE_FORMAT, line.c_str());
    return EXIT_TROUBLE;
}

// The system's reason why the font cannot be read, when the writer had none: FreeType says only
// that it could not load the face. 0 when its first byte can be read: the file is there, but
// holds no font.
static int font_reason(const Outcome &outcome)
{
    if (outcome.error != 0 || outcome.about == nullptr)
        return outcome.error;
    FILE *file = fopen(outcome.about, "rb");
    if (file == nullptr)
        return errno;
    const int reason = getc(file) == EOF && ferror(file) ? errno : 0;
    fclose(file);
    return reason;
}

// ": " and the system's text for the errno value reason; nothing when reason is 0.
static std::string reason_words(int reason)
{
    return reason != 0 ? message_detail::formatted(": %s", strerror(reason)) : std::string();
}

int trouble(const Outcome &outcome, const std::string &subject)
{
    if (outcome.kind == OUTCOME_NO_MEMORY)
        return trouble(CANNOT_MAKE_PICTURE);
    if (outcome.kind == OUTCOME_NO_FONT) {
        const std::string font = message(CANNOT_READ_FONT_FORMAT, outcome.about);
        const int reason = font_reason(outcome);
        return trouble(font + (reason == 0 ? std::string(": ") + FONT_DAMAGED
                                           : reason_words(reason)));
    }
    return trouble(subject + reason_words(outcome.error));
}

int finish_standard_output()
{
    if (fflush(stdout) == 0 && !ferror(stdout))
        return EXIT_VALID;
    return trouble(write_failure(), CANNOT_WRITE_STANDARD_OUTPUT);
}

int trouble(const ModuleFailure &module)
{
    switch (module.kind) {
    case MODULE_NOT_LOADED:
        return trouble(message(MODULE_NOT_LOADED_FORMAT, module.path, module.loader_message));
    case MODULE_WITHOUT_SYMBOL:
        return trouble(message(MODULE_WITHOUT_SYMBOL_FORMAT, module.path));
    case MODULE_NOT_FOUND:
        break;
    }
    return trouble(failure(OUTCOME_CANNOT_READ, module.error),
                   message(MODULE_NOT_FOUND_FORMAT, module.path, module.other_path));
}
