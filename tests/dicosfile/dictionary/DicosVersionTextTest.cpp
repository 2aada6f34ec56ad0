// DICOS version texts and the predicates on a version text.
#include <gtest/gtest.h>

#include "core/DcsString.h"
#include "dicosfile/DicosVersion.h"

using namespace ZORVA;

namespace {

TEST(DicosVersionText, Constants)
{
    EXPECT_EQ(&GetCurrentDicosVersion(), &GetDicosVersionV03());
    EXPECT_STREQ(GetCurrentDicosVersion().Get(), "V03");
    EXPECT_STREQ(GetDicosVersionV02().Get(), "V02");
    EXPECT_STREQ(GetDicosVersionV02A().Get(), "V02A");
    EXPECT_EQ(&GetDicosVersionV02(), &GetDicosVersionV02());
}

TEST(DicosVersionText, Predicates)
{
    struct Row {
        const char* text;
        bool v02OrV02A;
        bool v02AOrV03;
    };
    const Row rows[] = {
        {"V02", true, false},  {"V02A", true, true}, {"V03", false, true}, {"V3", false, false},
        {"v03", false, false}, {"V03 ", false, false}, {"V02A ", false, false}, {"", false, false},
        {"V04", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsDicosVersionV02OrV02A(DcsString(row.text)), row.v02OrV02A);
        EXPECT_EQ(IsDicosVersionV02AOrV03(DcsString(row.text)), row.v02AOrV03);
    }
    EXPECT_FALSE(IsDicosVersionV02OrV02A(DcsString()));
    EXPECT_FALSE(IsDicosVersionV02AOrV03(DcsString()));
}

TEST(DicosVersionText, ImplementationVersionName)
{
    DcsString name("something else");
    GetDefaultImplementationVersionName(name);
    EXPECT_STREQ(name.Get(), "1.0.1");
}

}  // namespace
