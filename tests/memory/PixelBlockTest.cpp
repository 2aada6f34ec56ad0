// Volumes the toolkit allocates whole keep their slices in one block at a fixed
// stride. Every slice still owns its pixels as before: moved out, handed to another
// volume, outliving its volume or going last, each part is released once and the
// block goes with its last slice (the live block count comes back, the sanitizers
// see every access and every release).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CountingMemoryManager.h"
#include "core/PixelBlock.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"
#include "memory/Volume.h"

using namespace ZORVA;

namespace {

void Fill(Array2D<unsigned short>& s, unsigned short nSeed)
{
    for (std::uint32_t j = 0; j < s.GetHeight(); ++j)
        for (std::uint32_t i = 0; i < s.GetWidth(); ++i)
            s.At(i, j) = static_cast<unsigned short>(nSeed * 131u + j * s.GetWidth() + i);
}

bool Holds(const Array2D<unsigned short>& s, unsigned short nSeed)
{
    for (std::uint32_t j = 0; j < s.GetHeight(); ++j)
        for (std::uint32_t i = 0; i < s.GetWidth(); ++i)
            if (s.At(i, j) != static_cast<unsigned short>(nSeed * 131u + j * s.GetWidth() + i))
                return false;
    return true;
}

// A 16-bit volume of nDepth slices, slice k filled from seed k.
void MakeVolume(Volume& vol, std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth)
{
    ASSERT_TRUE(vol.Allocate(ImageDataBase::enumUnsigned16Bit, nWidth, nHeight, nDepth));
    for (std::uint32_t k = 0; k < nDepth; ++k)
        Fill(*vol.GetUnsigned16()->GetSlice(k), static_cast<unsigned short>(k));
}

} // namespace

TEST(PixelBlock, PartsAtAFixedStrideEachReleasedOnce)
{
    struct Case
    {
        std::uint64_t nPartSize;
        std::uint32_t nCount;
    };
    // An ordinary block, a part size off the alignment, a mapped block of huge pages.
    const Case cases[] = {{24, 3}, {1000, 5}, {512 * 1024, 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nPartSize) + " x " + std::to_string(c.nCount));
        const std::uint64_t nLive = PixelBlock::GetLiveCount();
        unsigned char* pFirst = PixelBlock::Allocate(c.nPartSize, c.nCount);
        ASSERT_NE(pFirst, nullptr);
        const std::uint64_t nStride = PixelBlock::Stride(c.nPartSize);
        EXPECT_GE(nStride, c.nPartSize);
        EXPECT_EQ(nStride % 64, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pFirst) % 64, 0u);
        if (nStride * c.nCount >= 2u * 1024 * 1024)
        {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pFirst) % (2u * 1024 * 1024), 0u);
        }
        EXPECT_EQ(PixelBlock::GetLiveCount(), nLive + 1);
        const unsigned char* pBase = nullptr;
        std::uint64_t nSize = 0;
        ASSERT_TRUE(PixelBlock::Find(pFirst + nStride * (c.nCount - 1) + c.nPartSize - 1, pBase, nSize));
        EXPECT_EQ(pBase, pFirst);
        EXPECT_EQ(nSize, nStride * c.nCount);
        EXPECT_FALSE(PixelBlock::Find(pFirst + nSize, pBase, nSize)); // one past the block
        for (std::uint32_t i = 0; i < c.nCount; ++i)
        {
            EXPECT_EQ(pFirst[i * nStride], 0); // fresh pages
            std::memset(pFirst + i * nStride, 0x5A, c.nPartSize);
        }
        // An extra reference (a view that outlives the parts) keeps the block.
        ASSERT_TRUE(PixelBlock::AddReference(pFirst + 1));
        for (std::uint32_t i = 0; i < c.nCount; ++i)
            EXPECT_TRUE(PixelBlock::ReleaseIfPart(pFirst + i * nStride));
        EXPECT_EQ(PixelBlock::GetLiveCount(), nLive + 1);
        EXPECT_EQ(pFirst[nStride * (c.nCount - 1)], 0x5A);
        EXPECT_TRUE(PixelBlock::ReleaseIfPart(pFirst));
        EXPECT_EQ(PixelBlock::GetLiveCount(), nLive);
    }
    // Not a part of any block: left alone.
    std::unique_ptr<unsigned char[]> pOther(new unsigned char[16]);
    EXPECT_FALSE(PixelBlock::ReleaseIfPart(pOther.get()));
    EXPECT_FALSE(PixelBlock::AddReference(pOther.get()));
    EXPECT_EQ(PixelBlock::Allocate(0, 4), nullptr);
    EXPECT_EQ(PixelBlock::Allocate(16, 0), nullptr);
}

TEST(PixelBlock, PartsNeverHandedOutGoWithTheHolder)
{
    const std::uint64_t nLive = PixelBlock::GetLiveCount();
    MemoryBuffer kept;
    {
        PixelBlockParts parts;
        ASSERT_TRUE(parts.Reserve(100, 4, false));
        MemoryBuffer mb;
        EXPECT_FALSE(parts.Take(4, mb, 100));  // no such part
        EXPECT_FALSE(parts.Take(1, mb, 101));  // larger than a part
        ASSERT_TRUE(parts.Take(1, kept, 100));
        EXPECT_FALSE(parts.Take(1, mb, 100)); // once only
        EXPECT_TRUE(kept.OwnsData());
        EXPECT_EQ(kept.GetSize(), 100u);
        std::memset(kept.GetData(), 7, 100);
    }
    EXPECT_EQ(PixelBlock::GetLiveCount(), nLive + 1); // the part taken holds the block
    EXPECT_EQ(kept.GetData()[99], 7);
    kept.FreeMemory();
    EXPECT_EQ(PixelBlock::GetLiveCount(), nLive);
}

// Parts of a block mapped as they are taken: whatever the order of the takes, every
// part starts zero and keeps what was written into it, also through Room before
// its take (the mapping of a stretch that begins in it changes no byte).
TEST(PixelBlock, PartsMappedAsTakenKeepTheirBytes)
{
    struct Case
    {
        std::uint64_t nPartSize;
        std::uint32_t nCount;
        std::uint32_t nRoomPart; // written through Room before it is taken
    };
    // A small block from the heap; parts a quarter of a huge page (part 4 begins the
    // second); parts longer than a huge page, off the alignment.
    const Case cases[] = {{24, 3, 1}, {512 * 1024, 9, 4}, {3 * 1024 * 1024 + 100, 3, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nPartSize) + " x " + std::to_string(c.nCount));
        const std::uint64_t nLive = PixelBlock::GetLiveCount();
        std::vector<MemoryBuffer> taken(c.nCount);
        {
            PixelBlockParts parts;
            ASSERT_TRUE(parts.ReserveMappedAsTaken(c.nPartSize, c.nCount));
            unsigned char* pRoom = parts.Room(c.nRoomPart, c.nPartSize);
            ASSERT_NE(pRoom, nullptr);
            std::memset(pRoom, 0x11, c.nPartSize);
            ASSERT_TRUE(parts.Take(c.nRoomPart, taken[c.nRoomPart], c.nPartSize));
            // The last part first, then the rest in order.
            std::vector<std::uint32_t> order{c.nCount - 1};
            for (std::uint32_t i = 0; i + 1 < c.nCount; ++i)
                if (i != c.nRoomPart)
                    order.push_back(i);
            for (std::uint32_t i : order)
            {
                ASSERT_TRUE(parts.Take(i, taken[i], c.nPartSize));
                const unsigned char* p = taken[i].GetData();
                EXPECT_TRUE(p[0] == 0 && p[c.nPartSize / 2] == 0 && p[c.nPartSize - 1] == 0) << "part " << i;
                std::memset(taken[i].GetData(), 0x20 + static_cast<int>(i), c.nPartSize);
            }
        }
        for (std::uint32_t i = 0; i < c.nCount; ++i)
        {
            const int nWant = i == c.nRoomPart ? 0x11 : 0x20 + static_cast<int>(i);
            const unsigned char* p = taken[i].GetData();
            std::uint64_t nWrong = 0;
            for (std::uint64_t k = 0; k < c.nPartSize; ++k)
                nWrong += p[k] != nWant;
            EXPECT_EQ(nWrong, 0u) << "part " << i;
        }
        taken.clear();
        EXPECT_EQ(PixelBlock::GetLiveCount(), nLive);
    }
}

TEST(PixelBlock, AllocatedVolumeIsOneArray)
{
    struct Case
    {
        std::uint32_t nWidth, nHeight, nDepth;
    };
    const Case cases[] = {{4, 3, 2}, {5, 3, 7}, {512, 512, 6}, {7, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight) + "x" + std::to_string(c.nDepth));
        const std::uint64_t nLive = PixelBlock::GetLiveCount();
        {
            Volume vol;
            MakeVolume(vol, c.nWidth, c.nHeight, c.nDepth);
            const void* pFirst = nullptr;
            std::uint64_t nStride = 0;
            ASSERT_TRUE(vol.GetPixelBlock(pFirst, nStride));
            EXPECT_EQ(nStride, PixelBlock::Stride(std::uint64_t(c.nWidth) * c.nHeight * 2));
            for (std::uint32_t k = 0; k < c.nDepth; ++k)
                EXPECT_EQ(static_cast<const void*>(vol.GetUnsigned16()->GetSlice(k)->GetBuffer()),
                          static_cast<const unsigned char*>(pFirst) + k * nStride);
            EXPECT_EQ(PixelBlock::GetLiveCount(), nLive + 1);

            // A copy is one block of its own with the same pixels.
            Volume copy(vol);
            const void* pCopy = nullptr;
            ASSERT_TRUE(copy.GetPixelBlock(pCopy, nStride));
            EXPECT_NE(pCopy, pFirst);
            EXPECT_TRUE(copy == vol);
            EXPECT_EQ(PixelBlock::GetLiveCount(), nLive + 2);

            // Allocating again with the same size keeps the block and the pixels.
            ASSERT_TRUE(vol.Allocate(c.nWidth, c.nHeight, c.nDepth));
            EXPECT_TRUE(Holds(*vol.GetUnsigned16()->GetSlice(c.nDepth - 1), static_cast<unsigned short>(c.nDepth - 1)));
        }
        EXPECT_EQ(PixelBlock::GetLiveCount(), nLive);
    }
}

TEST(PixelBlock, SlicesAddedOneByOneAreNoBlock)
{
    Volume vol;
    ASSERT_TRUE(vol.Allocate(ImageDataBase::enumUnsigned16Bit));
    for (int k = 0; k < 3; ++k)
    {
        MemoryBuffer mb;
        ASSERT_TRUE(mb.GrowTo(4 * 3 * 2));
        ASSERT_TRUE(vol.AddSlice(mb, 4, 3));
    }
    const void* pFirst = nullptr;
    std::uint64_t nStride = 0;
    EXPECT_FALSE(vol.GetPixelBlock(pFirst, nStride));
    EXPECT_EQ(pFirst, nullptr);
    Volume empty;
    EXPECT_FALSE(empty.GetPixelBlock(pFirst, nStride));
}

// Every way a slice of a block leaves its volume, and every order of release: the
// pixels stay valid while a slice holds them and the block goes with the last one.
TEST(PixelBlock, SliceOwnershipWithSlicesInOneBlock)
{
    const std::uint32_t kW = 33, kH = 17, kD = 5;
    struct Case
    {
        const char* pName;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"slices moved out outlive the volume, released in mixed order",
         [&] {
             std::vector<std::unique_ptr<Array2D<unsigned short>>> out;
             {
                 Volume vol;
                 MakeVolume(vol, kW, kH, kD);
                 for (std::uint32_t k : {3u, 0u, 4u})
                 {
                     out.emplace_back(new Array2D<unsigned short>());
                     out.back()->MoveData(*vol.GetUnsigned16()->GetSlice(k));
                 }
             }
             EXPECT_TRUE(Holds(*out[0], 3));
             EXPECT_TRUE(Holds(*out[2], 4));
             out[1].reset();
             EXPECT_TRUE(Holds(*out[0], 3));
             out[0].reset();
             EXPECT_TRUE(Holds(*out[2], 4));
         }},
        {"volume freed before the slices handed to a caller",
         [&] {
             Array3DLarge<unsigned short> kept;
             {
                 Volume vol;
                 MakeVolume(vol, kW, kH, kD);
                 ASSERT_TRUE(vol.GetUnsigned16()->GetSlice(1)->OwnsData());
                 ASSERT_TRUE(kept.AddSlice(vol.GetUnsigned16()->GetSlice(1)));
                 ASSERT_TRUE(kept.AddSlice(vol.GetUnsigned16()->GetSlice(2)));
                 EXPECT_FALSE(vol.GetUnsigned16()->GetSlice(1)->OwnsData());
                 vol.FreeMemory();
             }
             EXPECT_TRUE(Holds(*kept.GetSlice(0), 1));
             EXPECT_TRUE(Holds(*kept.GetSlice(1), 2));
         }},
        {"slices handed to another owning volume, source destroyed first",
         [&] {
             Volume dst;
             {
                 Volume src;
                 MakeVolume(src, kW, kH, kD);
                 ASSERT_TRUE(dst.AddSlices(src, Array3DLargeBase::EARLY_OUT));
                 EXPECT_EQ(src.GetMemoryPolicy(), MemoryPolicy::DOES_NOT_OWN_SLICES);
             }
             ASSERT_EQ(dst.GetDepth(), std::int32_t(kD));
             for (std::uint32_t k = 0; k < kD; ++k)
                 EXPECT_TRUE(Holds(*dst.GetUnsigned16()->GetSlice(k), static_cast<unsigned short>(k)));
             const void* pFirst = nullptr;
             std::uint64_t nStride = 0;
             EXPECT_TRUE(dst.GetPixelBlock(pFirst, nStride)); // the same block, in order
         }},
        {"a referencing volume combined from two blocks, the owners freed after it",
         [&] {
             Volume a, b, both;
             MakeVolume(a, kW, kH, 2);
             MakeVolume(b, kW, kH, 3);
             Volume* list[] = {&a, &b};
             Array1D<Volume*> volumes(2);
             volumes[0] = list[0];
             volumes[1] = list[1];
             ASSERT_TRUE(both.Combine(volumes, true));
             const void* pFirst = nullptr;
             std::uint64_t nStride = 0;
             EXPECT_FALSE(both.GetPixelBlock(pFirst, nStride)); // two blocks
             both.FreeMemory();
             EXPECT_TRUE(Holds(*b.GetUnsigned16()->GetSlice(2), 2));
         }},
        {"slice re-sized and the policy switched away and back",
         [&] {
             Volume vol;
             MakeVolume(vol, kW, kH, kD);
             ASSERT_TRUE(vol.GetUnsigned16()->GetSlice(0)->SetSize(3, 3)); // its part goes, the rest stays
             vol.SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
             vol.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
             EXPECT_TRUE(Holds(*vol.GetUnsigned16()->GetSlice(4), 4));
         }},
        {"slice taken over by a memory buffer and back into a volume",
         [&] {
             Volume dst;
             ASSERT_TRUE(dst.Allocate(ImageDataBase::enumUnsigned16Bit));
             {
                 Volume vol;
                 MakeVolume(vol, kW, kH, kD);
                 Array2D<unsigned short>* pSlice = vol.GetUnsigned16()->GetSlice(2);
                 MemoryBuffer mb;
                 mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
                 mb.SetBuffer(pSlice->GetBuffer(), pSlice->GetSizeInBytes());
                 pSlice->SetOwnsData(false); // the buffer owns the part now
                 ASSERT_TRUE(dst.AddSlice(mb, kW, kH));
                 EXPECT_FALSE(mb.OwnsData());
             }
             EXPECT_TRUE(Holds(*dst.GetUnsigned16()->GetSlice(0), 2));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        const std::uint64_t nLive = PixelBlock::GetLiveCount();
        c.run();
        EXPECT_EQ(PixelBlock::GetLiveCount(), nLive);
    }
}

// A memory manager decides where its blocks come from; slices that the toolkit
// allocates whole are never offered to it, and its blocks come back once each.
TEST(PixelBlock, MemoryManagerSeesOnlyItsOwnBlocks)
{
    const std::uint64_t nLive = PixelBlock::GetLiveCount();
    CountingMemoryManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        // Allocation of a whole volume never goes through the manager, and its slices
        // (owned) are not offered to it when freed.
        Volume whole;
        whole.SetMemoryManager(&pool);
        MakeVolume(whole, 8, 4, 3);
        const void* pFirst = nullptr;
        std::uint64_t nStride = 0;
        EXPECT_TRUE(whole.GetPixelBlock(pFirst, nStride));
        whole.FreeMemory();
        EXPECT_EQ(pool.m_nAllocateCalls, 0);
        EXPECT_EQ(pool.m_nDeallocateCalls, 0);

        Volume vol(ImageDataBase::enumUndefinedDataType, MemoryPolicy::DOES_NOT_OWN_SLICES);
        vol.SetMemoryManager(&pool);
        ASSERT_TRUE(vol.Allocate(ImageDataBase::enumUnsigned16Bit));
        for (int k = 0; k < 3; ++k)
        {
            MemoryBuffer mb;
            ASSERT_TRUE(pool.Allocate(mb, 8 * 4 * 2));
            ASSERT_TRUE(vol.AddSlice(mb, 8, 4));
        }
        EXPECT_FALSE(vol.GetPixelBlock(pFirst, nStride));
        // A copy of the manager's slices is the toolkit's own: one block.
        Volume copy(vol);
        EXPECT_TRUE(copy.GetPixelBlock(pFirst, nStride));
    }
    EXPECT_EQ(PixelBlock::GetLiveCount(), nLive);
    EXPECT_EQ(pool.m_nHandedOut, 3);
    pool.ExpectAllReturnedOnce();
}
