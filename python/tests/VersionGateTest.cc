// The interpreter check of the module entry: which version strings pass for the
// version the module was compiled for, and the text of the refusal.

#include <gtest/gtest.h>

#include "common/VersionGate.h"

namespace {

struct GateCase
{
    const char* pCompiled;
    const char* pRuntime;
    bool bAccepted;
};

const GateCase kGateCases[] = {
    {"3.11", "3.11.2 (main, Mar 13 2023, 12:18:29) [GCC 12.2.0]", true},
    {"3.11", "3.11", true},
    {"3.11", "3.11+", true},
    {"3.11", "3.11.0rc1", true},
    {"3.11", "3.110", false},
    {"3.11", "3.111.0", false},
    {"3.11", "3.1", false},
    {"3.11", "3.10.12 (main)", false},
    {"3.11", "3.12.1", false},
    {"3.11", "2.11.0", false},
    {"3.11", "", false},
    {"3.7", "3.7.3 (default, build details)", true},
    {"3.7", "3.7", true},
    {"3.7", "3.6.9", false},
    {"3.7", "3.8.1", false},
    {"3.7", "3.70", false},
};

TEST(VersionGate, TableOfVersionStrings)
{
    for (const GateCase& c : kGateCases)
    {
        const std::string error = pyzorva::VersionGateError(c.pCompiled, c.pRuntime);
        EXPECT_EQ(error.empty(), c.bAccepted) << c.pCompiled << " / " << c.pRuntime;
        if (!c.bAccepted)
        {
            EXPECT_EQ(error, std::string("Python version mismatch: module was compiled for Python ") + c.pCompiled +
                                 ", but the interpreter version is incompatible: " + c.pRuntime + ".");
        }
    }
}

} // namespace
