// Helpers of the object-of-inspection and owner tests.
#pragma once

#include <string>
#include <vector>

#include "modules/CodeSequence.h"
#include "modules/sopcommon/SopCommonTestUtil.h"

namespace OOITest {

using ModulesTest::Errors;
using ModulesTest::Text;
using SopCommonTest::Dump;
using SopCommonTest::Put;
using SopCommonTest::PutSequence;

typedef ZORVA::AttributeString AS;

// How many error lines carry exactly the message ("Error: <message> [<VR, tag, path>]").
inline int Count(const ZORVA::ErrorLog& log, const std::string& message)
{
    int n = 0;
    for (const std::string& line : Errors(log))
        if (line.find(": " + message + " [") != std::string::npos)
            ++n;
    return n;
}

// The error lines as one text, for failure output.
inline std::string All(const ZORVA::ErrorLog& log)
{
    std::string s;
    for (const std::string& line : Errors(log))
        s += line + "\n";
    return s;
}

// A code entry with value, designator and meaning (and version when given).
inline ZORVA::CodeSequence Code(const char* pValue, const char* pDesignator, const char* pMeaning,
                                const char* pVersion = nullptr)
{
    ZORVA::CodeSequence code;
    code.SetCodeValue(ZORVA::DcsShortString(pValue));
    code.SetSchemeDesignator(ZORVA::DcsShortString(pDesignator));
    code.SetCodeMeaning(ZORVA::DcsLongString(pMeaning));
    if (pVersion)
        code.SetSchemeVersion(ZORVA::DcsShortString(pVersion));
    return code;
}

// The attributes of a code entry put into an item.
inline void PutCode(ZORVA::AttributeManager& item, const char* pValue, const char* pDesignator, const char* pMeaning)
{
    Put(item, 0x0008, 0x0100, AS::enumSH, {pValue});
    Put(item, 0x0008, 0x0102, AS::enumSH, {pDesignator});
    Put(item, 0x0008, 0x0104, AS::enumLO, {pMeaning});
}

}  // namespace OOITest
