// A test case's name for GoogleTest from the words that describe it: its letters and digits.
#pragma once

#include <cctype>
#include <string>

namespace zorevik {

inline std::string ParamName(const char *what)
{
    std::string name;
    for (const char *c = what; *c != 0; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

} // namespace zorevik
