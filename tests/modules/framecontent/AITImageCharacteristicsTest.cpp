// The AIT image characteristics texts: conversions both ways and both checks.
#include <gtest/gtest.h>

#include <string>

#include "modules/AITImageCharacteristics.h"

using namespace ZORVA;

TEST(AITImageCharacteristics, FromTextTable)
{
    const struct {
        const char* pText;
        int nCode;
    } cases[] = {
        {"", enumEmptyAITImageCharacteristics},
        {"CNT_AMP", enumCNT_AMP},
        {"CNT_CPX_AMP", enumCNT_CPX_AMP},
        {"cnt_amp", enumUnknownAITImageCharacteristics},
        {"CNT_AMP ", enumUnknownAITImageCharacteristics},
        {" CNT_AMP", enumUnknownAITImageCharacteristics},
        {"CNT_AMP\\CNT_CPX_AMP", enumUnknownAITImageCharacteristics},
        {"CNT_CPX", enumUnknownAITImageCharacteristics},
        {"CNT_CPX_AMPS", enumUnknownAITImageCharacteristics},
        {" ", enumUnknownAITImageCharacteristics},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.pText + "\"");
        EXPECT_EQ(AITImageCharacteristicsFromString(c.pText), c.nCode);
        EXPECT_EQ(IsValidAITImageCharacteristics(c.pText), c.nCode != enumUnknownAITImageCharacteristics);
    }
}

TEST(AITImageCharacteristics, FromCodeTable)
{
    const struct {
        int nCode;
        const char* pText;
        bool bValid;
    } cases[] = {
        {-1, "", false}, {0, "", false}, {1, "", true}, {2, "CNT_AMP", true},
        {3, "CNT_CPX_AMP", true}, {4, "", false}, {1000, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCode);
        EXPECT_STREQ(AITImageCharacteristicsToString(c.nCode), c.pText);
        EXPECT_EQ(IsValidAITImageCharacteristics(c.nCode), c.bValid);
    }
    // Codes without a term give the empty text, which reads back as 1.
    EXPECT_EQ(AITImageCharacteristicsFromString(AITImageCharacteristicsToString(0)), 1);
    EXPECT_EQ(AITImageCharacteristicsFromString(AITImageCharacteristicsToString(2)), 2);
    EXPECT_EQ(AITImageCharacteristicsFromString(AITImageCharacteristicsToString(3)), 3);
}
