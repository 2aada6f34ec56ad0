#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "FailingAllocator.h"
#include "core/DcsString.h"
#include "memory/Array1D.h"

using ZORVA::Array1D;
using ZORVA::DcsString;

namespace {

Array1D<float> Floats(std::initializer_list<float> values)
{
    Array1D<float> a(static_cast<std::uint32_t>(values.size()));
    std::uint32_t i = 0;
    for (float f : values)
        a[i++] = f;
    return a;
}

} // namespace

TEST(Array1D, EqualityOfNumbersIsByBytes)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Array1D<float> a123 = Floats({1, 2, 3}), b123 = Floats({1, 2, 3}), a124 = Floats({1, 2, 4});
    const Array1D<float> a12 = Floats({1, 2}), zero = Floats({0.0f}), negZero = Floats({-0.0f});
    const Array1D<float> nan1 = Floats({fNaN}), nan2 = Floats({fNaN});
    const Array1D<float> none1, none2;
    Array1D<float> reserved; // no element, but storage
    ASSERT_TRUE(reserved.Reserve(4));
    struct Case
    {
        const char* pName;
        const Array1D<float>& a;
        const Array1D<float>& b;
        bool bEqual;
    };
    const Case cases[] = {
        {"same values", a123, b123, true},
        {"one value differs", a123, a124, false},
        {"other sizes", a12, a123, false},
        {"0.0 against -0.0", zero, negZero, false},
        {"the same NaN", nan1, nan2, true},
        {"neither has storage", none1, none2, true},
        {"only one has storage", reserved, none1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.b == c.a, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
        EXPECT_TRUE(c.a == c.a);
        EXPECT_FALSE(c.a != c.a);
    }
}

TEST(Array1D, EqualityOfObjectsUsesTheirOwnComparison)
{
    Array1D<DcsString> a(2), b(2);
    a[0] = "ab";
    a[1] = "cd";
    b[0] = DcsString("ab");
    b[1] = DcsString("cd");
    EXPECT_TRUE(a == b); // equal texts in separate storage
    b[1] = "ce";
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(Array1D<DcsString>() == Array1D<DcsString>());
    EXPECT_FALSE(Array1D<DcsString>(1) == a);
}

// Assignment between owning arrays of one size copies into the existing buffer, so
// it needs no memory; another size (or a borrowed target) gets a buffer of its own.
TEST(Array1D, AssignmentOfTheSameSizeAllocatesNothing)
{
    Array1D<int> src(3), dst(3);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        src[i] = static_cast<int>(10 + i);
        dst[i] = -1;
    }
    const int* pBefore = dst.GetBuffer();
    {
        FailingAllocator::ScopedThrowingLimit noMemory(1);
        dst = src;
    }
    EXPECT_EQ(dst.GetBuffer(), pBefore);
    ASSERT_EQ(dst.GetSize(), 3u);
    EXPECT_TRUE(dst == src);

    Array1D<DcsString> texts(2), copy(2);
    texts[0] = "first";
    texts[1] = "second";
    const DcsString* pTexts = copy.GetBuffer();
    copy = texts;
    EXPECT_EQ(copy.GetBuffer(), pTexts);
    EXPECT_TRUE(copy == texts);

    // Another size: exactly the source's count, in a new buffer.
    Array1D<int> longer(5);
    longer = src;
    EXPECT_EQ(longer.GetSize(), 3u);
    EXPECT_EQ(longer.GetCapacity(), 3u);
    EXPECT_TRUE(longer == src);
    Array1D<int> failed(5);
    {
        FailingAllocator::ScopedThrowingLimit noMemory(1);
        failed = src;
    }
    EXPECT_EQ(failed.GetSize(), 0u);
    EXPECT_EQ(failed.GetCapacity(), 0u);

    // A target over a caller's buffer never writes into it.
    std::vector<int> caller(3, 7);
    Array1D<int> overlay;
    overlay.SetOverlay(caller.data(), 3);
    overlay = src;
    EXPECT_NE(overlay.GetBuffer(), caller.data());
    EXPECT_TRUE(overlay == src);
    EXPECT_EQ(caller[0], 7);
}

// Reserve keeps the elements when they all fit, none when the new capacity is below the
// size (size 0); the old buffer goes either way.
TEST(Array1D, ReserveKeepsTheElementsOnlyWhenAllFit)
{
    struct Case
    {
        uint32_t nCapacity;
        std::vector<float> kept;
    };
    const Case cases[] = {{8, {1, 2, 3}}, {3, {1, 2, 3}}, {2, {}}, {0, {}}};
    for (const Case& c : cases)
    {
        Array1D<float> a = Floats({1, 2, 3});
        ASSERT_TRUE(a.Reserve(c.nCapacity)) << c.nCapacity;
        EXPECT_EQ(a.GetCapacity(), c.nCapacity);
        ASSERT_EQ(a.GetSize(), c.kept.size()) << c.nCapacity;
        for (uint32_t i = 0; i < a.GetSize(); ++i)
            EXPECT_EQ(a[i], c.kept[i]);
    }
}
