#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "FailingAllocator.h"
#include "memory/Array2D.h"

using ZORVA::Array2D;

namespace {

template <typename T>
void FillSequence(Array2D<T>& v, int nStart = 0)
{
    for (std::uint32_t j = 0; j < v.GetHeight(); ++j)
        for (std::uint32_t i = 0; i < v.GetWidth(); ++i)
            v.At(i, j) = static_cast<T>(nStart + static_cast<int>(j * v.GetWidth() + i));
}

} // namespace

TEST(Array2D, DefaultIsEmpty)
{
    Array2D<short> a, b;
    EXPECT_EQ(a.GetWidth(), 0u);
    EXPECT_EQ(a.GetHeight(), 0u);
    EXPECT_EQ(a.GetBuffer(), nullptr);
    EXPECT_EQ(a.GetSizeInBytes(), 0u);
    EXPECT_FALSE(a.OwnsData());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.SetSize(0, 0));
    EXPECT_EQ(a.GetBuffer(), nullptr);
}

TEST(Array2D, RowMajorLayout)
{
    Array2D<int> v(3, 2);
    FillSequence(v);
    EXPECT_EQ(&v.At(2, 1), v.GetBuffer() + 5);
    EXPECT_EQ(v.Get(2, 1), 5);
    v.Set(0, 1, 42);
    EXPECT_EQ(v.GetBuffer()[3], 42);
    std::uint32_t w = 0, h = 0;
    v.GetSize(w, h);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(v.GetSizeInBytes(), 24u);
}

TEST(Array2D, SetSizeKeepsOrReplacesStorage)
{
    Array2D<unsigned short> v(4, 4);
    FillSequence(v);
    unsigned short* p = v.GetBuffer();
    EXPECT_TRUE(v.SetSize(4, 4));
    EXPECT_EQ(v.GetBuffer(), p);
    EXPECT_EQ(v.At(3, 3), 15);
    EXPECT_TRUE(v.SetSize(0, 0));
    EXPECT_EQ(v.GetWidth(), 0u);
    EXPECT_EQ(v.GetSizeInBytes(), 0u);
}

// A new size with no element still replaces the storage with an owned block (of
// no element).
TEST(Array2D, SetSizeToNoElementOwnsAnEmptyBlock)
{
    struct Case
    {
        std::uint32_t nWidth, nHeight;
    };
    const Case cases[] = {{0, 5}, {5, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nWidth << " x " << c.nHeight);
        std::vector<short> caller(6, 4);
        Array2D<short> v;
        ASSERT_TRUE(v.SetOverlay(caller.data(), 3, 2));
        EXPECT_TRUE(v.SetSize(c.nWidth, c.nHeight));
        EXPECT_EQ(v.GetWidth(), c.nWidth);
        EXPECT_EQ(v.GetHeight(), c.nHeight);
        EXPECT_EQ(v.GetSizeInBytes(), 0u);
        EXPECT_TRUE(v.OwnsData());
        EXPECT_NE(v.GetBuffer(), nullptr);
        EXPECT_NE(v.GetBuffer(), caller.data());
        v.Zero(1); // no element to write
        EXPECT_EQ(caller[5], 4);

        Array2D<short> sized(c.nWidth, c.nHeight); // the sized constructor alike, unless 0 x 0
        EXPECT_EQ(sized.OwnsData(), c.nWidth != 0 || c.nHeight != 0);
        EXPECT_TRUE(sized == v);
    }
}

TEST(Array2D, OverlayIsNeverReleased)
{
    std::vector<float> caller(6, 1.5f);
    Array2D<float> v;
    EXPECT_TRUE(v.SetOverlay(caller.data(), 3, 2));
    EXPECT_FALSE(v.OwnsData());
    EXPECT_TRUE(v.SetSize(3, 2)); // unchanged: still the overlay
    EXPECT_EQ(v.GetBuffer(), caller.data());
    v.At(1, 1) = 9.0f;
    EXPECT_EQ(caller[4], 9.0f);

    Array2D<float> src(3, 2);
    src.Zero(2.0f);
    v = src; // same size: written into the caller's buffer, still an overlay
    EXPECT_EQ(caller[0], 2.0f);
    EXPECT_FALSE(v.OwnsData());

    EXPECT_TRUE(v.SetSize(5, 5)); // new size: a fresh owned buffer
    EXPECT_TRUE(v.OwnsData());
    EXPECT_NE(v.GetBuffer(), caller.data());

    Array2D<float> w;
    w.SetOverlay(caller.data(), 3, 2);
    w.FreeMemory();
    EXPECT_EQ(w.GetBuffer(), caller.data());
    EXPECT_EQ(w.GetWidth(), 0u);
    EXPECT_FALSE(w.OwnsData());
}

// Views and adopted buffers need no memory of their own, however many rows they have:
// with every allocation failing they still work.
TEST(Array2D, OverlayAndAdoptionAllocateNothing)
{
    const std::uint32_t nW = 3, nH = 4096;
    std::vector<short> caller(static_cast<std::size_t>(nW) * nH, 7);
    short* pAdopted = new short[static_cast<std::size_t>(nW) * nH];
    Array2D<short> overlay, adopted;
    bool bOverlay = false;
    bool bThrew = false;
    {
        FailingAllocator::ScopedLimit noMemory(1);
        FailingAllocator::ScopedThrowingLimit noThrowingMemory(1);
        try
        {
            bOverlay = overlay.SetOverlay(caller.data(), nW, nH);
            adopted.MoveData(pAdopted, nW, nH);
        }
        catch (...)
        {
            bThrew = true;
        }
    }
    ASSERT_FALSE(bThrew);
    ASSERT_TRUE(bOverlay);
    EXPECT_EQ(overlay.At(2, nH - 1), 7);
    overlay.Set(1, nH - 1, -3);
    EXPECT_EQ(caller[static_cast<std::size_t>(nH - 1) * nW + 1], -3);
    ASSERT_EQ(adopted.GetBuffer(), pAdopted);
    EXPECT_TRUE(adopted.OwnsData());
    adopted.Zero(5);
    EXPECT_EQ(adopted.At(2, nH - 1), 5);
    EXPECT_EQ(pAdopted[static_cast<std::size_t>(nW) * nH - 1], 5);
}

TEST(Array2D, ZeroOnDegenerateSizesDoesNothing)
{
    for (auto dims : {std::pair<std::uint32_t, std::uint32_t>{0, 5}, {5, 0}})
    {
        Array2D<int> v(dims.first, dims.second);
        v.Zero(3);
        EXPECT_EQ(v.GetSizeInBytes(), 0u);
    }
    Array2D<int> v(2, 2);
    v.Zero(7);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v.GetBuffer()[i], 7);
}

TEST(Array2D, MoveDataFromAnotherArray)
{
    Array2D<long> src(4, 4);
    FillSequence(src);
    long* p = src.GetBuffer();
    Array2D<long> dst(2, 2);
    dst.MoveData(src);
    EXPECT_EQ(dst.GetWidth(), 4u);
    EXPECT_EQ(dst.GetBuffer(), p);
    EXPECT_TRUE(dst.OwnsData());
    EXPECT_EQ(dst.At(3, 3), 15);
    EXPECT_EQ(src.GetWidth(), 0u);
    EXPECT_EQ(src.GetBuffer(), nullptr);
    EXPECT_FALSE(src.OwnsData());

    dst.MoveData(dst);
    EXPECT_EQ(dst.GetWidth(), 0u);
    EXPECT_EQ(dst.GetBuffer(), nullptr);
}

TEST(Array2D, MoveDataFromOverlayStaysBorrowed)
{
    std::vector<unsigned char> caller(4, 3);
    Array2D<unsigned char> overlay;
    overlay.SetOverlay(caller.data(), 2, 2);
    Array2D<unsigned char> dst;
    dst.MoveData(overlay);
    EXPECT_EQ(dst.GetBuffer(), caller.data());
    EXPECT_FALSE(dst.OwnsData()); // destroying dst must leave the caller's vector alone
}

TEST(Array2D, MoveDataTakesCallersBuffer)
{
    Array2D<short> v;
    v.MoveData(new short[6], 3, 2);
    EXPECT_TRUE(v.OwnsData());
    EXPECT_EQ(v.GetWidth(), 3u);
    v.Zero(1);
    EXPECT_EQ(v.At(2, 1), 1);
}

TEST(Array2D, CopiesAreDeep)
{
    std::vector<int> caller(6);
    Array2D<int> overlay;
    overlay.SetOverlay(caller.data(), 2, 3);
    FillSequence(overlay, 10);
    Array2D<int> copy(overlay);
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_NE(copy.GetBuffer(), caller.data());
    EXPECT_TRUE(copy == overlay);
    const auto& self = copy;  // clang warns on a plain "copy = copy"
    copy = self;
    EXPECT_EQ(copy.At(1, 2), 15);
}

TEST(Array2D, EqualityTable)
{
    Array2D<float> a(2, 3), b(3, 2);
    a.Zero(1.0f);
    b.Zero(1.0f);
    EXPECT_FALSE(a == b); // same elements, other shape
    EXPECT_TRUE(a != b);

    Array2D<float> c(2, 3), d(2, 3);
    c.Zero(0.0f);
    d.Zero(0.0f);
    d.At(1, 1) = -0.0f;
    EXPECT_FALSE(c == d); // bit patterns differ

    std::vector<float> caller(6, 0.0f);
    Array2D<float> e;
    e.SetOverlay(caller.data(), 2, 3);
    EXPECT_TRUE(e == c);
    EXPECT_TRUE(c == c);
    EXPECT_FALSE(c != c);
}

TEST(Array2D, OversizedSlicesAreRefused)
{
    Array2D<unsigned short> v(4, 4);
    EXPECT_FALSE(v.SetSize(65536, 65536)); // 8 GiB: its byte size does not fit 32 bits
    EXPECT_EQ(v.GetWidth(), 0u);
    EXPECT_EQ(v.GetBuffer(), nullptr);
    unsigned short dummy = 0;
    EXPECT_FALSE(v.SetOverlay(&dummy, 0x10000, 0x10000));
    EXPECT_EQ(v.GetWidth(), 0u);
    EXPECT_FALSE(Array2D<float>::IsSizeSupported(0x8000, 0x8000));
    EXPECT_TRUE(Array2D<float>::IsSizeSupported(0x7FFF, 0x8000));
}
