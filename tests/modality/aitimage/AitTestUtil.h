// Shared pieces of the AIT image module tests.
#pragma once

#include <string>
#include <vector>

namespace AitTest {

// The lines joined for a failure message.
inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& line : lines)
        s += line + "\n";
    return s;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

}  // namespace AitTest
