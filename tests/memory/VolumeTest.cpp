#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "CountingMemoryManager.h"
#include "FailingAllocator.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"
#include "memory/Volume.h"

using ZORVA::Array2D;
using ZORVA::Array3DLarge;
using ZORVA::Array3DLargeBase;
using ZORVA::ImageDataBase;
using ZORVA::MemoryBuffer;
using ZORVA::Volume;
namespace MP = ZORVA::MemoryPolicy;

namespace {

// Fills a volume slice by slice from a memory manager, as the pixel data readers do.
void FillFromManager(Volume& vol, ZORVA::IMemoryManager& mgr, std::uint32_t nWidth, std::uint32_t nHeight,
                     std::uint32_t nDepth)
{
    vol.SetMemoryManager(&mgr);
    vol.SetMemoryPolicy(mgr.GetSliceMemoryPolicy() == MemoryBuffer::enumPolicy_OwnsData ? MP::OWNS_SLICES
                                                                                         : MP::DOES_NOT_OWN_SLICES);
    ASSERT_TRUE(vol.Allocate(ImageDataBase::enumUnsigned16Bit));
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        MemoryBuffer mb;
        ASSERT_TRUE(mgr.Allocate(mb, std::uint64_t(nWidth) * nHeight * 2));
        for (std::uint64_t k = 0; k < mb.GetSize(); ++k)
            mb[k] = static_cast<unsigned char>(i);
        ASSERT_TRUE(vol.AddSlice(mb, nWidth, nHeight));
    }
}

} // namespace

TEST(Volume, DefaultIsUndefined)
{
    Volume v;
    EXPECT_EQ(v.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(v.GetMemoryPolicy(), MP::OWNS_SLICES);
    EXPECT_EQ(v.GetWidth(), 0);
    EXPECT_EQ(v.GetDepth(), 0);
    EXPECT_EQ(v.GetSizeInBytes(), 0u);
    EXPECT_EQ(v.GetUnsigned16(), nullptr);
    EXPECT_EQ(v.GetFloat(), nullptr);
    Volume w;
    EXPECT_TRUE(v == w);
    Volume typed(ImageDataBase::enumUnsigned16Bit);
    EXPECT_FALSE(v == typed);
    EXPECT_TRUE(v != typed);
}

TEST(Volume, AllocateSizes)
{
    Volume v;
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumUnsigned16Bit, 4, 3, 2));
    EXPECT_EQ(v.GetSliceSize(), 12);
    EXPECT_EQ(v.GetSliceSizeInBytes(), 24);
    EXPECT_EQ(v.GetSizeInBytes(), 48u);
    EXPECT_NE(v.GetUnsigned16(), nullptr);
    EXPECT_EQ(v.GetUnSigned16(), v.GetUnsigned16());
    EXPECT_EQ(v.GetSigned16(), nullptr);

    // Same type: slices dropped, size kept. Other type: a new empty storage.
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumUnsigned16Bit));
    EXPECT_EQ(v.GetDepth(), 0);
    EXPECT_EQ(v.GetWidth(), 4);
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumFloat));
    EXPECT_EQ(v.GetWidth(), 0);
    EXPECT_NE(v.GetFloat(), nullptr);

    for (int nBad : {-1, 9})
    {
        EXPECT_FALSE(v.Allocate(static_cast<ImageDataBase::IMAGE_DATA_TYPE>(nBad)));
        EXPECT_EQ(v.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    }
}

TEST(Volume, ReferencingAllocateOnlyReserves)
{
    Volume v(ImageDataBase::enumUndefinedDataType, MP::DOES_NOT_OWN_SLICES);
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumSigned32Bit, 7, 5, 4));
    EXPECT_EQ(v.GetDepth(), 0);
    EXPECT_EQ(v.GetCapacity(), 4);
    EXPECT_EQ(v.GetWidth(), 7);
    EXPECT_EQ(v.GetHeight(), 5);
}

TEST(Volume, LargeVolumeSizeIs64Bit)
{
    Volume v(ImageDataBase::enumUndefinedDataType, MP::DOES_NOT_OWN_SLICES);
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumUnsigned16Bit, 4096, 4096, 300));
    EXPECT_EQ(v.GetSliceSize(), 16777216);
    EXPECT_EQ(v.GetSliceSizeInBytes(), 33554432);
    EXPECT_EQ(v.GetSizeInBytes(), 0u); // no slices yet: depth 0
}

TEST(Volume, OversizedSlicesAreRefused)
{
    Volume v;
    EXPECT_FALSE(v.Allocate(ImageDataBase::enumFloat, 0x10000, 0x10000, 1));
    EXPECT_EQ(v.GetDepth(), 0);
}

TEST(Volume, InvalidPoliciesAreIgnored)
{
    Volume v(ImageDataBase::enumUnsigned8Bit, MP::DOES_NOT_OWN_SLICES);
    for (int n : {2, -1})
    {
        v.SetMemoryPolicy(static_cast<MP::VOLUME_MEMORY_POLICY>(n));
        EXPECT_EQ(v.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
    }
}

TEST(Volume, CopiesAreDeepAndLeaveTheManagerBehind)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        Volume src;
        FillFromManager(src, mgr, 4, 3, 2);
        Volume copy(src);
        EXPECT_EQ(copy.GetMemoryManager(), nullptr);
        EXPECT_EQ(copy.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
        ASSERT_NE(copy.GetUnsigned16(), nullptr);
        EXPECT_TRUE(copy.GetUnsigned16()->GetSlice(0)->OwnsData());
        EXPECT_NE(copy.GetUnsigned16()->GetSlice(0)->GetBuffer(), src.GetUnsigned16()->GetSlice(0)->GetBuffer());
        EXPECT_TRUE(copy == src);

        Volume assigned(ImageDataBase::enumFloat);
        assigned.SetMemoryManager(&mgr);
        assigned = src;
        EXPECT_EQ(assigned.GetMemoryManager(), &mgr);
        EXPECT_TRUE(assigned == src);
        assigned.SetMemoryManager(nullptr); // its slices are its own copies
    }
    mgr.ExpectAllReturnedOnce();
}

TEST(Volume, AssignFromTypedArray)
{
    Array3DLarge<short> a(3, 2, 2, MP::OWNS_SLICES);
    a.Zero(-4);
    Volume v(ImageDataBase::enumFloat);
    v = a;
    EXPECT_EQ(v.GetImageDataType(), ImageDataBase::enumSigned16Bit);
    EXPECT_TRUE(v == a);
    EXPECT_FALSE(v != a);
    Array3DLarge<unsigned short> other(3, 2, 2, MP::OWNS_SLICES);
    EXPECT_FALSE(v == other);
    EXPECT_TRUE(v != other);
    v = *v.GetSigned16(); // its own array: nothing happens
    EXPECT_EQ(v.GetDepth(), 2);
}

TEST(Volume, MoveTakesStorageManagerAndPolicy)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        Volume src;
        FillFromManager(src, mgr, 4, 3, 3);
        const unsigned short* pFirst = src.GetUnsigned16()->GetSlice(0)->GetBuffer();
        Volume dst(ImageDataBase::enumUnsigned8Bit, MP::OWNS_SLICES);
        ASSERT_TRUE(dst.Move(src));
        EXPECT_EQ(src.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
        EXPECT_EQ(src.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
        EXPECT_EQ(src.GetMemoryManager(), nullptr);
        EXPECT_EQ(dst.GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
        EXPECT_EQ(dst.GetDepth(), 3);
        EXPECT_EQ(dst.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
        EXPECT_EQ(dst.GetMemoryManager(), &mgr);
        EXPECT_EQ(dst.GetUnsigned16()->GetSlice(0)->GetBuffer(), pFirst);
        EXPECT_EQ(mgr.m_nDeallocateCalls, 0);
    }
    // Freed by the volume that received them, each block once.
    EXPECT_EQ(mgr.m_nDeallocateCalls, 3);
    mgr.ExpectAllReturnedOnce();
}

TEST(Volume, MoveOfOwningVolumeKeepsOwnership)
{
    Volume src(ImageDataBase::enumUndefinedDataType, MP::OWNS_SLICES);
    ASSERT_TRUE(src.Allocate(ImageDataBase::enumSigned8Bit, 8, 8, 2));
    Volume dst;
    ASSERT_TRUE(dst.Move(src));
    EXPECT_EQ(dst.GetMemoryPolicy(), MP::OWNS_SLICES);
    EXPECT_TRUE(dst.GetSigned8()->GetSlice(1)->OwnsData());
    src.FreeMemory();
    EXPECT_EQ(dst.GetSigned8()->GetSlice(1)->GetWidth(), 8u);

    dst.SetMemoryManager(nullptr);
    ASSERT_TRUE(dst.Move(dst)); // into itself: released, left empty
    EXPECT_EQ(dst.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(dst.GetMemoryManager(), nullptr);
}

TEST(Volume, PoolManagerGetsEachSliceBackOnce)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        Volume v;
        FillFromManager(v, mgr, 5, 4, 4);
        EXPECT_EQ(v.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
        EXPECT_EQ(v.GetDepth(), 4);
        EXPECT_EQ(v.GetUnsigned16()->GetSlice(3)->At(4, 3), 0x0303);
    }
    ASSERT_EQ(mgr.m_nDeallocateCalls, 4);
    for (std::size_t i = 0; i < mgr.m_vReturnedPolicies.size(); ++i)
    {
        EXPECT_EQ(mgr.m_vReturnedPolicies[i], MemoryBuffer::enumPolicy_DoesNotOwnData);
        EXPECT_EQ(mgr.m_vReturnedSizes[i], 40u);
    }
    mgr.ExpectAllReturnedOnce();
}

TEST(Volume, ReplacingOrEmptyingStorageGivesPoolBlocksBack)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        Volume v;
        FillFromManager(v, mgr, 2, 2, 2);
        v.DeleteSlices();
        EXPECT_EQ(mgr.m_nReturned, 2);
        FillFromManager(v, mgr, 2, 2, 2);
        ASSERT_TRUE(v.Allocate(ImageDataBase::enumFloat)); // retyped
        EXPECT_EQ(mgr.m_nReturned, 4);
        FillFromManager(v, mgr, 2, 2, 1);
        Volume other(ImageDataBase::enumUnsigned16Bit);
        ASSERT_TRUE(other.Allocate(ImageDataBase::enumUnsigned16Bit, 2, 2, 3));
        v = other; // the copy replaces the pool's slices
        EXPECT_EQ(mgr.m_nReturned, 5);
    }
    mgr.ExpectAllReturnedOnce();
}

TEST(Volume, OwningManagerHandsBlocksOverForGood)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_OwnsData);
    {
        Volume v;
        FillFromManager(v, mgr, 3, 3, 3);
        EXPECT_EQ(v.GetMemoryPolicy(), MP::OWNS_SLICES);
        EXPECT_TRUE(v.GetUnsigned16()->GetSlice(0)->OwnsData());
    }
    EXPECT_EQ(mgr.m_nDeallocateCalls, 0); // deleted by the slices (LeakSanitizer checks)
}

TEST(Volume, DecliningManagers)
{
    // Declined allocations: the toolkit's own blocks, owned and freed by the slices.
    CountingMemoryManager decliner(MemoryBuffer::enumPolicy_OwnsData, /*decline allocate*/ true);
    {
        Volume v;
        FillFromManager(v, decliner, 3, 3, 2);
        EXPECT_TRUE(v.GetUnsigned16()->GetSlice(1)->OwnsData());
    }
    EXPECT_EQ(decliner.m_nHandedOut, 0);
    EXPECT_EQ(decliner.m_nDeallocateCalls, 0);

    // A pool that declines to take blocks back keeps them: the volume frees nothing.
    CountingMemoryManager keeper(MemoryBuffer::enumPolicy_DoesNotOwnData, false, /*decline deallocate*/ true);
    {
        Volume v;
        FillFromManager(v, keeper, 3, 3, 2);
    }
    EXPECT_EQ(keeper.m_nDeallocateCalls, 2);
    EXPECT_EQ(keeper.m_nForeignReturns, 0);
    EXPECT_EQ(keeper.m_mapOutstanding.size(), 2u); // freed by the pool's destructor
}

TEST(Volume, SwitchingToOwnedOverBorrowedSlicesCopiesThem)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        Volume v;
        FillFromManager(v, mgr, 2, 2, 2);
        const unsigned short* pPool = v.GetUnsigned16()->GetSlice(0)->GetBuffer();
        v.SetMemoryPolicy(MP::OWNS_SLICES);
        EXPECT_TRUE(v.GetUnsigned16()->GetSlice(0)->OwnsData());
        EXPECT_NE(v.GetUnsigned16()->GetSlice(0)->GetBuffer(), pPool);
        EXPECT_EQ(v.GetUnsigned16()->GetSlice(1)->At(1, 1), 0x0101);
    }
    // The blocks the copies replaced went back to the pool, each once.
    EXPECT_EQ(mgr.m_nReturned, 2);
    mgr.ExpectAllReturnedOnce();
}

TEST(Volume, StorageSizing)
{
    Volume v;
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumSigned16Bit, 4, 3, 2));
    v.GetSigned16()->Zero(12);
    ASSERT_TRUE(v.Allocate(4, 3, 2)); // unchanged: pixels survive
    EXPECT_EQ(v.GetSigned16()->GetSlice(1)->At(3, 2), 12);
    ASSERT_TRUE(v.Allocate(5, 3, 2));
    EXPECT_EQ(v.GetSigned16()->GetSlice(1)->GetWidth(), 5u);
    ASSERT_TRUE(v.Allocate(0, 0, 3));
    EXPECT_EQ(v.GetDepth(), 3);
    EXPECT_EQ(v.GetSliceSize(), 0);
    ASSERT_TRUE(v.Allocate(7, 5, 0));
    EXPECT_EQ(v.GetDepth(), 0);
    EXPECT_EQ(v.GetWidth(), 7);
    Volume undefined;
    EXPECT_FALSE(undefined.Allocate(1, 1, 1));
}

// Under an unknown memory policy the storage sizes nothing: the volume keeps its size
// and its slices, and says so with false. The same size is no change under any policy.
TEST(Volume, AllocateUnderAnUnknownPolicyChangesNothing)
{
    Array2D<short> first(4, 3), second(4, 3);
    first.Zero(1);
    second.Zero(2);
    Volume v(ImageDataBase::enumSigned16Bit, MP::MEMORY_POLICY_UNKNOWN);
    ASSERT_EQ(v.GetMemoryPolicy(), MP::MEMORY_POLICY_UNKNOWN);
    ASSERT_TRUE(v.AddSlice(&first, Array3DLargeBase::EARLY_OUT));
    ASSERT_TRUE(v.AddSlice(&second, Array3DLargeBase::EARLY_OUT));
    const short* pSecond = v.GetSigned16()->GetSlice(1)->GetBuffer();

    const std::uint32_t sizes[][3] = {{5, 3, 2}, {4, 3, 1}, {0, 0, 0}, {4, 3, 2}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1] << " x " << size[2]);
        const bool bSame = size[0] == 4 && size[1] == 3 && size[2] == 2;
        EXPECT_EQ(v.Allocate(size[0], size[1], size[2]), bSame);
        EXPECT_EQ(v.GetWidth(), 4);
        EXPECT_EQ(v.GetHeight(), 3);
        EXPECT_EQ(v.GetDepth(), 2);
        ASSERT_TRUE(v.GetSigned16() && v.GetSigned16()->GetSlice(1));
        EXPECT_EQ(v.GetSigned16()->GetSlice(1)->GetBuffer(), pSecond);
        EXPECT_EQ(v.GetSigned16()->GetSlice(1)->At(3, 2), 2);
    }
    EXPECT_EQ(v.GetImageDataType(), ImageDataBase::enumSigned16Bit);
}

TEST(Volume, AllocationFailureIsReported)
{
    Volume v;
    {
        FailingAllocator::ScopedLimit limit(1000); // pixel blocks of 1000 bytes or more fail
        EXPECT_FALSE(v.Allocate(ImageDataBase::enumUnsigned16Bit, 100, 100, 3));
        EXPECT_EQ(v.GetDepth(), 0);
        EXPECT_EQ(v.GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
        EXPECT_TRUE(v.Allocate(ImageDataBase::enumUnsigned16Bit, 10, 10, 3)); // 200 bytes each
    }
    EXPECT_EQ(v.GetDepth(), 3);
}
