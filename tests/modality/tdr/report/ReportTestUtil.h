// Shared pieces of the report-level module tests.
#pragma once

#include <string>
#include <vector>

#include "modules/ModuleDataSet.h"

namespace ReportTest {

using ModulesTest::Elem;

// True when some line of the list holds the text.
inline bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& line : lines)
        s += line + "\n";
    return s;
}

}  // namespace ReportTest
