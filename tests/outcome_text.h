// An outcome as the tests compare it: its kind and the system's text for its cause.
#pragma once

#include <cstring>
#include <string>

#include "outcome/outcome.h"

inline std::string outcome_text(const Outcome &outcome)
{
    static const char *const KINDS[] = {"done",      "cannot read", "cannot write",
                                        "no memory", "no font",     "unsupported"};
    std::string text = KINDS[outcome.kind];
    if (outcome.error != 0)
        text += std::string(": ") + strerror(outcome.error);
    if (outcome.about != nullptr)
        text += std::string(" (") + outcome.about + ")";
    return text;
}
