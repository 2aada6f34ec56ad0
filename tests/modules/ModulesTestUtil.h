// Small helpers shared by the module tests.
#pragma once

#include <string>
#include <vector>

#include "core/DcsString.h"
#include "core/ErrorLog.h"

namespace ModulesTest {

inline std::string Text(const ZORVA::DcsString& str)
{
    return str.Get() ? std::string(str.Get(), str.GetLength()) : std::string();
}

// Every error line of the log, oldest first.
inline std::vector<std::string> Errors(const ZORVA::ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumErrors(); ++i)
        lines.push_back(Text(log.GetError(static_cast<uint32_t>(i))));
    return lines;
}

const char* const kRoot = "1.2.840.10008.5.1.4.1.1.";

inline std::string DicosUID(const char* pSuffix)
{
    return std::string(kRoot) + pSuffix;
}

}  // namespace ModulesTest
