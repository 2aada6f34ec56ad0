#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "memory/MemoryBuffer.h"

using ZORVA::MemoryBuffer;
using ZORVA::MemoryBufferConst;

namespace {

MemoryBuffer MakeFilled(std::uint64_t nSize, unsigned char nStart)
{
    MemoryBuffer mb;
    EXPECT_TRUE(mb.GrowTo(nSize));
    for (std::uint64_t i = 0; i < nSize; ++i)
        mb[i] = static_cast<unsigned char>(nStart + i);
    return mb;
}

// Counts the releases a derived buffer sees.
class CountingBuffer : public MemoryBuffer
{
public:
    void FreeMemory() override
    {
        ++m_nFrees;
        MemoryBuffer::FreeMemory();
    }
    int m_nFrees = 0;
};

} // namespace

TEST(MemoryBuffer, DefaultIsEmptyOwningAndEqualToAnother)
{
    MemoryBuffer a, b;
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_TRUE(a.OwnsData());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
}

TEST(MemoryBuffer, GrowthRefusedOnBorrowedMemory)
{
    unsigned char block[16];
    std::memset(block, 7, sizeof(block));
    MemoryBuffer mb;
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    mb.SetBuffer(block, sizeof(block));
    EXPECT_FALSE(mb.GrowTo(100));
    EXPECT_FALSE(mb.GrowToSafe(100));
    EXPECT_EQ(mb.GetData(), block);
    EXPECT_EQ(mb.GetSize(), 16u);
    EXPECT_EQ(block[15], 7);
}

TEST(MemoryBuffer, GrowToKeepsALargerBlock)
{
    MemoryBuffer mb = MakeFilled(100, 0);
    const unsigned char* p = mb.GetData();
    EXPECT_TRUE(mb.GrowTo(10));
    EXPECT_EQ(mb.GetSize(), 100u);
    EXPECT_EQ(mb.GetData(), p);
    EXPECT_TRUE(mb.GrowToSafe(10));
    EXPECT_EQ(mb.GetSize(), 100u);
    EXPECT_EQ(mb[99], 99);
    EXPECT_TRUE(mb.GrowTo(200));
    EXPECT_EQ(mb.GetSize(), 200u);
}

TEST(MemoryBuffer, GrowToSafeKeepsContents)
{
    MemoryBuffer mb = MakeFilled(100, 3);
    MemoryBuffer before(mb);
    EXPECT_TRUE(mb.GrowToSafe(100)); // equal size: a new block with the same bytes
    EXPECT_EQ(mb.GetSize(), 100u);
    EXPECT_TRUE(mb == before);
    EXPECT_TRUE(mb.GrowToSafe(300));
    EXPECT_EQ(mb.GetSize(), 300u);
    EXPECT_EQ(0, std::memcmp(mb.GetData(), before.GetData(), 100));

    MemoryBuffer empty;
    EXPECT_TRUE(empty.GrowToSafe(0));
    EXPECT_EQ(empty.GetData(), nullptr);
}

TEST(MemoryBuffer, AssignmentIntoLargerBufferKeepsItsSize)
{
    MemoryBuffer big = MakeFilled(100, 0);
    MemoryBuffer small = MakeFilled(10, 200);
    big = small;
    EXPECT_EQ(big.GetSize(), 100u);
    EXPECT_EQ(0, std::memcmp(big.GetData(), small.GetData(), 10));
    EXPECT_EQ(big[10], 10);
    EXPECT_TRUE(big != small);

    MemoryBuffer tiny = MakeFilled(2, 0);
    tiny = small; // too small: reallocated to the source's size
    EXPECT_TRUE(tiny == small);
    const auto& self = tiny;  // clang warns on a plain "tiny = tiny"
    tiny = self;
    EXPECT_TRUE(tiny == small);
}

TEST(MemoryBuffer, AssignmentIntoBorrowedBlockNeverWritesPastIt)
{
    std::vector<unsigned char> block(8, 0xEE);
    block.push_back(0x55); // guard byte just behind the borrowed range
    MemoryBuffer view;
    view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    view.SetBuffer(block.data(), 8);
    view = MakeFilled(20, 1);
    EXPECT_EQ(view.GetSize(), 8u);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[7], 8);
    EXPECT_EQ(block[8], 0x55);
    EXPECT_FALSE(view.OwnsData());
}

TEST(MemoryBuffer, CopyOfBorrowedBufferOwnsACopy)
{
    unsigned char block[4] = {1, 2, 3, 4};
    MemoryBuffer view;
    view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    view.SetBuffer(block, 4);
    MemoryBuffer copy(view);
    EXPECT_TRUE(copy.OwnsData());
    EXPECT_NE(copy.GetData(), block);
    EXPECT_TRUE(copy == view);
}

TEST(MemoryBuffer, ComparisonTable)
{
    unsigned char a[3] = {1, 2, 3};
    unsigned char b[3] = {1, 2, 4};
    struct Case
    {
        unsigned char* p1;
        std::uint64_t n1;
        unsigned char* p2;
        std::uint64_t n2;
        bool bEqual;
    } cases[] = {
        {nullptr, 0, nullptr, 0, true}, {a, 3, a, 3, true},  {a, 3, b, 3, false},
        {a, 2, b, 2, true},             {a, 3, a, 2, false}, {a, 0, nullptr, 0, false},
    };
    for (const Case& c : cases)
    {
        MemoryBuffer x, y;
        x.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        y.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        x.SetBuffer(c.p1, c.n1);
        y.SetBuffer(c.p2, c.n2);
        EXPECT_EQ(x == y, c.bEqual);
        EXPECT_EQ(x != y, !c.bEqual);
        MemoryBufferConst cx, cy;
        cx.SetBuffer(c.p1, c.n1);
        cy.SetBuffer(c.p2, c.n2);
        EXPECT_EQ(cx == cy, c.bEqual);
    }
}

TEST(MemoryBuffer, PolicyValuesOutsideTheRangeMeanOwning)
{
    MemoryBuffer mb;
    for (int n : {5, -1, 2})
    {
        mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        mb.SetMemoryPolicy(static_cast<MemoryBuffer::MEMORY_POLICY>(n));
        EXPECT_EQ(mb.GetMemoryPolicy(), MemoryBuffer::enumPolicy_OwnsData) << n;
    }
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    EXPECT_FALSE(mb.OwnsData());
}

TEST(MemoryBuffer, MoveHandsOverBlockAndPolicy)
{
    MemoryBuffer a = MakeFilled(4, 0);
    unsigned char block[8] = {};
    MemoryBuffer b;
    b.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    b.SetBuffer(block, 8);
    MemoryBuffer::Move(a, b);
    EXPECT_EQ(a.GetData(), block);
    EXPECT_EQ(a.GetSize(), 8u);
    EXPECT_FALSE(a.OwnsData());
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_FALSE(b.OwnsData());

    MemoryBuffer c = MakeFilled(4, 0);
    MemoryBuffer::Move(c, c);
    EXPECT_EQ(c.GetData(), nullptr);
    EXPECT_EQ(c.GetSize(), 0u);
}

TEST(MemoryBuffer, ReleasesGoThroughTheVirtualFreeMemory)
{
    CountingBuffer mb;
    ASSERT_TRUE(mb.GrowTo(10));
    EXPECT_EQ(mb.m_nFrees, 1);
    ASSERT_TRUE(mb.GrowTo(20));
    EXPECT_EQ(mb.m_nFrees, 2);
    ASSERT_TRUE(mb.GrowToSafe(40));
    EXPECT_EQ(mb.m_nFrees, 3);
    mb.SetBuffer(new unsigned char[3], 3); // owning: the previous block is deleted first
    EXPECT_EQ(mb.m_nFrees, 4);
    EXPECT_EQ(mb.GetSize(), 3u);
}

TEST(MemoryBufferConst, ViewsWithoutOwning)
{
    unsigned char block[5] = {9, 8, 7, 6, 5};
    MemoryBufferConst v;
    EXPECT_EQ(v.GetData(), nullptr);
    v.SetBuffer(block, 5);
    MemoryBufferConst w(v);
    EXPECT_EQ(w.GetData(), block);
    EXPECT_EQ(w[4], 5);
    w.FreeMemory();
    EXPECT_EQ(w.GetSize(), 0u);
    EXPECT_EQ(v.GetSize(), 5u);
    w = v;
    EXPECT_TRUE(w == v);
}
