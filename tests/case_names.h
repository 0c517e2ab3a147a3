// The names and printed values of parameterised tests' cases: names of letters, digits and '_'
// only, as test filters and `ctest -R` take them, and texts printed with their odd bytes escaped.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The case's index and the first 24 characters of text, connectives and parentheses spelled
// out: "3_aAndLbOrNotcR" for case 3, "a&(b|!c)".
inline std::string text_case_name(size_t index, const std::string &text)
{
    std::string name = std::to_string(index) + "_";
    for (char ch : text.substr(0, 24)) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))
            name += ch;
        else if (ch == '&')
            name += "And";
        else if (ch == '|')
            name += "Or";
        else if (ch == '!')
            name += "Not";
        else if (ch == '(')
            name += "L";
        else if (ch == ')')
            name += "R";
        else
            name += "_";
    }
    return name;
}

// text in double quotes, cut after 40 bytes, each byte outside printable ASCII as \xNN.
inline std::string quoted_text(const std::string &text)
{
    std::string out = "\"";
    for (char ch : text.substr(0, 40)) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte > 0x7e || ch == '"' || ch == '\\') {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + (text.size() > 40 ? "...\"" : "\"");
}

// "Bits16" or "Bits24": a case of a screen depth.
inline std::string depth_name(const ::testing::TestParamInfo<int> &info)
{
    return "Bits" + std::to_string(info.param);
}
