// What every writer builds its text with: printf's text appended however long it is, a text kept
// to printable ASCII, and the one catch of a failed allocation.
#pragma once

#include <cstdarg>
#include <new>
#include <string>

#include "outcome/outcome.h"

__attribute__((format(printf, 2, 3))) void append_format(std::string &out, const char *format,
                                                         ...);
void append_vformat(std::string &out, const char *format, va_list args);

// A writer's text that the formats' own appends go into: put appends printf's text.
struct DocumentBuilder {
    std::string &out;

    __attribute__((format(printf, 2, 3))) void put(const char *format, ...);
};

// What a terminal would not show as one plain character (a control byte, a byte from 127 up)
// becomes '?', byte by byte: a title that must stay plain text, a name in a one-line message.
char printable_char(char ch);
std::string printable_text(const char *text);

// What work gives (an Outcome), or OUTCOME_NO_MEMORY when one of its allocations fails.
template <typename Work>
Outcome catch_memory_failure(Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc &) {
        return failure(OUTCOME_NO_MEMORY);
    }
}

// A document made whole into out by build(out), which appends to it: done, or
// OUTCOME_NO_MEMORY with out left empty.
template <typename Build>
Outcome build_document(std::string &out, Build build)
{
    out.clear();
    const Outcome built = catch_memory_failure([&] {
        build(out);
        return done();
    });
    if (built.failed())
        out.clear();
    return built;
}
