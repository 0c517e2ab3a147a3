// What an operation that can fail gave: done, or what failed with the system's reason, carried
// unchanged from the call that failed to the one place of each front end that words it.
#pragma once

#include <cerrno>

enum OutcomeKind {
    OUTCOME_DONE,
    OUTCOME_CANNOT_READ,  // the file cannot be opened or read, or what a path names not found out
    OUTCOME_CANNOT_WRITE, // the file cannot be made, opened or written
    OUTCOME_NO_MEMORY,    // what was to be made cannot be had; no file was touched
    OUTCOME_NO_FONT,      // the font a document is set in cannot be read; no file was touched
    OUTCOME_UNSUPPORTED,  // no such request is taken (a BMP of neither 16 nor 24 bits)
};

struct Outcome {
    OutcomeKind kind;
    int error;         // the errno value that says why, 0 when the system gave none
    const char *about; // the file it is about when not the one read or written (a font), else null

    bool failed() const { return kind != OUTCOME_DONE; }
};

inline Outcome done()
{
    return {OUTCOME_DONE, 0, nullptr};
}

inline Outcome failure(OutcomeKind kind, int error = 0, const char *about = nullptr)
{
    return {kind, error, about};
}

// A read or a write that failed just now: errno, as the failed call left it, is the cause.
inline Outcome read_failure()
{
    return {OUTCOME_CANNOT_READ, errno, nullptr};
}

inline Outcome write_failure()
{
    return {OUTCOME_CANNOT_WRITE, errno, nullptr};
}
