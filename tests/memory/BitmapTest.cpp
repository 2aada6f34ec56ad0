#include <sstream>

#include <gtest/gtest.h>

#include "FailingAllocator.h"
#include "memory/Bitmap.h"

using ZORVA::Bitmap;
using ZORVA::MemoryBuffer;

TEST(Bitmap, ByteCounts)
{
    EXPECT_EQ(Bitmap(10).GetSize(), 2u);
    EXPECT_EQ(Bitmap(17).GetSize(), 4u);
    EXPECT_EQ(Bitmap(3, 3, 1).GetSize(), 2u);
    EXPECT_EQ(Bitmap(0, 0, 0).GetSize(), 0u);

    struct Case
    {
        std::uint64_t x, y, z;
        bool bEven;
        std::uint64_t nBytes;
    } cases[] = {{3, 3, 1, false, 2}, {5, 5, 1, false, 4}, {5, 5, 1, true, 4}, {3, 1, 1, false, 1}, {3, 1, 1, true, 2}};
    for (const Case& c : cases)
    {
        Bitmap b;
        ASSERT_TRUE(b.SetDims(c.x, c.y, c.z, c.bEven));
        EXPECT_EQ(b.GetSize(), c.nBytes);
        EXPECT_EQ(b.GetNumBits(), c.x * c.y * c.z);
        for (std::uint64_t i = 0; i < b.GetSize(); ++i)
            EXPECT_EQ(b.GetBitmap()[i], 0);
    }
}

TEST(Bitmap, SetDimsRefusesZeroAndOverflow)
{
    Bitmap b(4, 4, 1);
    EXPECT_FALSE(b.SetDims(0, 3, 3, true));
    EXPECT_FALSE(b.SetDims(1ull << 32, 1ull << 32, 1ull << 2, true));
    EXPECT_EQ(b.GetNumBits(), 16u);
    EXPECT_EQ(b.GetWidth(), 4u);
}

TEST(Bitmap, BitAccess)
{
    Bitmap b(16);
    ASSERT_TRUE(b.SetBit(9, true));
    EXPECT_EQ(b.GetBitmap()[1], 0x02);
    EXPECT_TRUE(b.GetBit(9));
    ASSERT_TRUE(b.SetBit(9, false));
    EXPECT_FALSE(b.GetBit(9));

    Bitmap v(4, 4, 1);
    ASSERT_TRUE(v.SetBit(1, 2, 0, true));
    EXPECT_TRUE(v.GetBit(9));
    EXPECT_TRUE(v.GetBit(1, 2, 0));
    bool bit = false;
    EXPECT_TRUE(v.GetBit(1, 2, 0, bit));
    EXPECT_TRUE(bit);

    Bitmap nine(9); // 2 bytes: indices up to 15 are inside the storage
    EXPECT_TRUE(nine.SetBit(15, true));
    EXPECT_FALSE(nine.SetBit(16, true));
    bit = true;
    EXPECT_FALSE(nine.GetBit(16, bit));
    EXPECT_TRUE(bit); // untouched
    EXPECT_FALSE(nine.GetBit(16));
    EXPECT_FALSE(v.SetBit(~0ull, ~0ull, ~0ull, true)); // a voxel number beyond 64 bits
}

TEST(Bitmap, Dims)
{
    std::uint32_t x = 9, y = 9, z = 9;
    Bitmap counted(10);
    EXPECT_FALSE(counted.GetDims(x, y, z));
    EXPECT_EQ(x + y + z, 0u);
    Bitmap empty;
    EXPECT_TRUE(empty.GetDims(x, y, z));
    Bitmap dims(2, 3, 4);
    std::uint64_t X = 0, Y = 0, Z = 0;
    EXPECT_TRUE(dims.GetDims(X, Y, Z));
    EXPECT_EQ(Z, 4u);
}

TEST(Bitmap, CopyAssignCompare)
{
    Bitmap a(3, 3, 1);
    a.SetBit(4, true);
    Bitmap b(a);
    EXPECT_TRUE(a == b);
    Bitmap c(100);
    c = a;
    EXPECT_TRUE(c == a);
    EXPECT_EQ(c.GetSize(), a.GetSize());
    c.SetBit(0, true);
    EXPECT_TRUE(c != a);

    Bitmap one, two;
    one.SetDims(3, 1, 1, false);
    two.SetDims(3, 1, 1, true);
    EXPECT_TRUE(one.Compare(two, 0));
    EXPECT_FALSE(one.Compare(two, 2));
    two.SetBit(0, true);
    EXPECT_FALSE(one.Compare(two, 0));
}

TEST(Bitmap, SetBitmapData)
{
    Bitmap b(2, 2, 2);
    MemoryBuffer mb;
    ASSERT_TRUE(mb.GrowTo(2));
    mb[0] = 0xFF;
    mb[1] = 0x01;
    ASSERT_TRUE(b.SetBitmapData(mb));
    EXPECT_TRUE(b.GetBit(8));
    const unsigned char* p = mb.GetData();
    ASSERT_TRUE(b.SetBitmapData(mb, true));
    EXPECT_EQ(b.GetBitmap().GetData(), p);
    EXPECT_EQ(mb.GetData(), nullptr);

    // A borrowed block moved in cannot grow: the mask has a count but no storage.
    unsigned char block[2] = {0, 0};
    MemoryBuffer view;
    view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    view.SetBuffer(block, 2);
    Bitmap borrowed;
    borrowed.SetBitmapData(view, true);
    EXPECT_TRUE(borrowed.SetDims(4, 4, 1, true));
    EXPECT_EQ(borrowed.GetSize(), 0u);
    EXPECT_FALSE(borrowed.SetBit(0, true));
}

TEST(Bitmap, FailedSizingLeavesItEmpty)
{
    FailingAllocator::ScopedLimit limit(64);
    Bitmap b(1000);
    EXPECT_EQ(b.GetNumBits(), 1000u);
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_FALSE(b.SetBit(0, true));
}

TEST(Bitmap, StreamOutput)
{
    std::ostringstream os;
    os << Bitmap(2, 3, 4);
    EXPECT_EQ(os.str(), "Bitmap[NB=24] Dims[2,3,4]");
    Bitmap b(2, 3, 4);
    b.FreeMemory();
    std::ostringstream os2;
    os2 << b;
    EXPECT_EQ(os2.str(), "Bitmap[NB=0] Dims[0,0,0]");
}
