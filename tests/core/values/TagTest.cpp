#include <gtest/gtest.h>

#include <sstream>

#include "core/Tag.h"

using namespace ZORVA;

TEST(Tag, ValuesAndComparison) {
    Tag unset;
    EXPECT_TRUE(unset == Tag(0xFFFF, 0xFFFF));
    Tag t(0x0008, 0x0018);
    t.FreeMemory();
    EXPECT_TRUE(t == Tag(0xFFFF, 0xFFFF));

    struct Case { uint16_t g, e; bool priv; } cases[] = {
        {0x0009, 0x0010, true}, {0x0008, 0x0010, false}, {0xFFFE, 0x0000, false}, {0x7FE1, 0x0001, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Tag(c.g, c.e).IsPrivate(), c.priv) << c.g;

    EXPECT_TRUE(Tag(0x0008, 0x0018) != Tag(0x0018, 0x0008));
    EXPECT_FALSE(Tag(0x0008, 0x0018) == Tag(0x0018, 0x0008));
    uint16_t g = 0, e = 0;
    EXPECT_TRUE(Tag(1, 2).Get(g, e));
    EXPECT_EQ(g, 1);
    EXPECT_EQ(e, 2);
    EXPECT_TRUE(t.Set(3, 4));
    EXPECT_EQ(t.GetGroup(), 3);
    EXPECT_EQ(t.GetElement(), 4);
    EXPECT_EQ(t.GetSizeInBytes(), 4u);

    TagInfo info(Tag(0x4010, 0x1031), "Alarm Decision", "CS");
    EXPECT_TRUE(info.GetTag() == Tag(0x4010, 0x1031));
    TagInfo copy(info);
    EXPECT_STREQ(copy.GetName(), "Alarm Decision");
    EXPECT_STREQ(copy.GetVR(), "CS");
}

TEST(Tag, TextForms) {
    EXPECT_TRUE(Tag(0x0010, 0x0020).GetText() == "16 32");
    std::ostringstream os;
    os << std::hex << 255 << " " << Tag(0x0008, 0x0018) << " " << 255;
    EXPECT_EQ(os.str(), "ff Tag(8,18) 255");  // leaves the stream in decimal
    std::ostringstream upper;
    upper << std::uppercase << Tag(0x7FE0, 0x0010);
    EXPECT_EQ(upper.str(), "Tag(7FE0,10)");
}
