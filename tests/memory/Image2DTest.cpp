#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "CountingMemoryManager.h"
#include "FailingAllocator.h"
#include "FakePixelMacro.h"
#include "memory/Array2D.h"
#include "memory/Image2D.h"
#include "memory/MemoryBuffer.h"

using ZORVA::Array2D;
using ZORVA::Image2D;
using ZORVA::ImageDataBase;
using ZORVA::MemoryBuffer;
using ZORVA::MemoryBufferConst;
using ZORVA::Volume;
namespace MP = ZORVA::MemoryPolicy;

namespace {

// Module pixel data of nFrames 4 x 3 slices in blocks of a pool manager, every byte 0x11.
void FillModuleFromPool(FakePixelModule& module, CountingMemoryManager& pool, std::uint32_t nFrames,
                        ImageDataBase::IMAGE_DATA_TYPE nType = ImageDataBase::enumUnsigned16Bit)
{
    Volume& vol = module.m_volume;
    vol.SetMemoryManager(&pool);
    vol.SetMemoryPolicy(MP::DOES_NOT_OWN_SLICES);
    ASSERT_TRUE(vol.Allocate(nType));
    const std::uint64_t nElementSize = nType == ImageDataBase::enumFloat ? 4 : 2;
    for (std::uint32_t i = 0; i < nFrames; ++i)
    {
        MemoryBuffer mb;
        ASSERT_TRUE(pool.Allocate(mb, 4 * 3 * nElementSize));
        std::memset(mb.GetData(), 0x11, mb.GetSize());
        ASSERT_TRUE(vol.AddSlice(mb, 4, 3));
    }
}

} // namespace

TEST(Image2D, UndefinedImage)
{
    Image2D img;
    EXPECT_EQ(img.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(img.GetWidth(), 0u);
    EXPECT_EQ(img.GetBitsPerPixel(), 0u);
    EXPECT_EQ(img.GetHighBit(), 0u);
    EXPECT_EQ(img.GetUnsigned8(), nullptr);
    EXPECT_EQ(img.GetFloat(), nullptr);
    MemoryBufferConst view;
    EXPECT_FALSE(img.GetAsBuffer(view));
    EXPECT_FALSE(img.ApplyRescale(1, 0));
    EXPECT_FALSE(img.SetSize(2, 2));
    EXPECT_EQ(img.GetMemoryPolicy(), MP::OWNS_DATA);
}

TEST(Image2D, TypesAndSizes)
{
    struct Case
    {
        ImageDataBase::IMAGE_DATA_TYPE nType;
        std::uint32_t nBits;
    } cases[] = {{ImageDataBase::enumSigned8Bit, 8},     {ImageDataBase::enumUnsigned8Bit, 8},
                 {ImageDataBase::enumSigned16Bit, 16},   {ImageDataBase::enumUnsigned16Bit, 16},
                 {ImageDataBase::enumSigned32Bit, 32},   {ImageDataBase::enumUnsigned32Bit, 32},
                 {ImageDataBase::enumSigned64Bit, 64},   {ImageDataBase::enumUnsigned64Bit, 64},
                 {ImageDataBase::enumFloat, 32}};
    for (const Case& c : cases)
    {
        Image2D img;
        ASSERT_TRUE(img.Allocate(c.nType));
        ASSERT_TRUE(img.SetSize(4, 3));
        EXPECT_EQ(img.GetSize(), 12u);
        EXPECT_EQ(img.GetSizeInBytes(), 12u * c.nBits / 8);
        EXPECT_EQ(img.GetBitsPerPixel(), c.nBits);
        EXPECT_EQ(img.GetBitsStoredPerPixel(), c.nBits);
        EXPECT_EQ(img.GetHighBit(), c.nBits - 1);
    }
    Image2D img(ImageDataBase::enumUnsigned16Bit);
    img.SetSize(4, 3);
    EXPECT_NE(img.GetUnSigned16(), nullptr);
    EXPECT_EQ(img.GetUnSigned16(), img.GetUnsigned16());
    EXPECT_EQ(img.GetSigned16(), nullptr);
    EXPECT_FALSE(img.Allocate(static_cast<ImageDataBase::IMAGE_DATA_TYPE>(9)));
    EXPECT_EQ(img.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
}

TEST(Image2D, AllocateKeepsOrDropsPixels)
{
    Image2D img;
    ASSERT_TRUE(img.Allocate(ImageDataBase::enumUnsigned16Bit, 4, 3));
    img.GetUnsigned16()->Zero(9);
    ASSERT_TRUE(img.Allocate(ImageDataBase::enumUnsigned16Bit));
    EXPECT_EQ(img.GetWidth(), 4u);
    EXPECT_EQ(img.GetUnsigned16()->At(3, 2), 9);
    ASSERT_TRUE(img.Allocate(ImageDataBase::enumSigned16Bit));
    EXPECT_EQ(img.GetWidth(), 0u);

    for (int n : {-1, 2})
    {
        img.SetMemoryPolicy(static_cast<MP::VOLUME_MEMORY_POLICY>(n));
        EXPECT_EQ(img.GetMemoryPolicy(), MP::OWNS_DATA);
    }
}

TEST(Image2D, RescaleSaturates)
{
    Image2D u8(ImageDataBase::enumUnsigned8Bit);
    u8.SetSize(1, 1);
    u8.GetUnsigned8()->At(0, 0) = 200;
    ASSERT_TRUE(u8.ApplyRescale(2, 1));
    EXPECT_EQ(u8.GetUnsigned8()->At(0, 0), 255);

    Image2D f(ImageDataBase::enumFloat);
    f.SetSize(1, 1);
    f.GetFloat()->At(0, 0) = 1.5f;
    ASSERT_TRUE(f.ApplyRescale(2, 1));
    EXPECT_EQ(f.GetFloat()->At(0, 0), 4.0f);

    Image2D s16(ImageDataBase::enumSigned16Bit);
    s16.SetSize(1, 1);
    s16.GetSigned16()->At(0, 0) = -300;
    ASSERT_TRUE(s16.ApplyRescale(1, -32700));
    EXPECT_EQ(s16.GetSigned16()->At(0, 0), -32768);

    Image2D empty(ImageDataBase::enumSigned32Bit);
    EXPECT_TRUE(empty.ApplyRescale(2, 1));
}

TEST(Image2D, CopyAssignCompare)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
    Image2D a(ImageDataBase::enumSigned8Bit);
    a.SetSize(2, 2);
    a.GetSigned8()->Zero(-3);
    a.SetMemoryManager(&mgr);
    Image2D b(a);
    EXPECT_EQ(b.GetMemoryManager(), nullptr);
    EXPECT_TRUE(a == b);
    Image2D c(ImageDataBase::enumFloat);
    c = a;
    EXPECT_TRUE(c == a);
    EXPECT_NE(c.GetSigned8()->GetBuffer(), a.GetSigned8()->GetBuffer());

    Array2D<unsigned char> same(2, 2);
    same.Zero(253);
    EXPECT_FALSE(a == same); // another element type
    EXPECT_TRUE(a != same);
    Array2D<signed char> typed(2, 2);
    typed.Zero(-3);
    EXPECT_TRUE(a == typed);
    c = typed;
    EXPECT_TRUE(c == typed);
    c = *c.GetSigned8();
    EXPECT_EQ(c.GetWidth(), 2u);

    Image2D u1, u2;
    EXPECT_TRUE(u1 == u2);
    a.SetMemoryManager(nullptr);
}

TEST(Image2D, MoveTakesEverything)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
    Image2D src(ImageDataBase::enumUnsigned16Bit);
    src.SetSize(4, 3);
    src.SetMemoryManager(&mgr);
    const unsigned short* p = src.GetUnsigned16()->GetBuffer();
    Image2D dst(ImageDataBase::enumFloat);
    ASSERT_TRUE(dst.Move(src));
    EXPECT_EQ(src.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(src.GetMemoryManager(), nullptr);
    EXPECT_EQ(src.GetMemoryPolicy(), MP::DOES_NOT_OWN_DATA);
    EXPECT_EQ(dst.GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
    EXPECT_EQ(dst.GetWidth(), 4u);
    EXPECT_EQ(dst.GetMemoryManager(), &mgr);
    EXPECT_EQ(dst.GetMemoryPolicy(), MP::OWNS_DATA);
    EXPECT_EQ(dst.GetUnsigned16()->GetBuffer(), p);
    EXPECT_TRUE(dst.GetUnsigned16()->OwnsData());

    ASSERT_TRUE(dst.Move(dst));
    EXPECT_EQ(dst.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(dst.GetMemoryManager(), nullptr);
    EXPECT_EQ(mgr.m_nDeallocateCalls, 0); // owned pixels are never offered
}

TEST(Image2D, OverForeignMemory)
{
    std::vector<unsigned short> caller(12, 5);
    {
        Image2D img(ImageDataBase::enumUnsigned16Bit, MP::DOES_NOT_OWN_DATA);
        img.GetUnsigned16()->SetOverlay(caller.data(), 4, 3);
        MemoryBufferConst view;
        ASSERT_TRUE(img.GetAsBuffer(view));
        EXPECT_EQ(view.GetSize(), 24u);
        EXPECT_EQ(view.GetData(), reinterpret_cast<const unsigned char*>(caller.data()));
        img.SetMemoryPolicy(MP::OWNS_DATA); // takes a private copy, never the caller's block
        EXPECT_TRUE(img.GetUnsigned16()->OwnsData());
        EXPECT_NE(img.GetUnsigned16()->GetBuffer(), caller.data());
        EXPECT_EQ(img.GetUnsigned16()->At(3, 2), 5);
    }
    {
        Image2D img(ImageDataBase::enumUnsigned16Bit, MP::DOES_NOT_OWN_DATA);
        img.GetUnsigned16()->SetOverlay(caller.data(), 4, 3);
        CountingMemoryManager mgr(MemoryBuffer::enumPolicy_OwnsData); // would delete if asked
        img.SetMemoryManager(&mgr);
        img.FreeMemory(); // offered to the manager, which declines: nothing is freed
        EXPECT_EQ(mgr.m_nDeallocateCalls, 1);
        EXPECT_EQ(mgr.m_vReturnedPolicies[0], MemoryBuffer::enumPolicy_DoesNotOwnData);
    }
    EXPECT_EQ(caller[11], 5);
}

TEST(Image2D, FailedPixelAllocation)
{
    Image2D img(ImageDataBase::enumUnsigned16Bit);
    FailingAllocator::ScopedLimit limit(100);
    EXPECT_TRUE(img.SetSize(100, 100));
    EXPECT_EQ(img.GetWidth(), 0u);
}

TEST(Image2D, SetWithoutImageModulesFails)
{
    FakePixelModule module;
    ASSERT_TRUE(module.m_volume.Allocate(ImageDataBase::enumUnsigned16Bit, 2, 2, 1));
    Image2D img;
    EXPECT_FALSE(img.Set(module.AsModule(), true));
    EXPECT_FALSE(img.Set(module.AsModule(), false));
    Volume vol;
    EXPECT_FALSE(vol.Allocate(module.AsMacro(), false));
    EXPECT_FALSE(vol.Move(module.AsMacro(), false));
    EXPECT_EQ(module.m_volume.GetDepth(), 1);
}

using Image2DWithModule = WithFakePixelMacro;

TEST_F(Image2DWithModule, SetMovesOneFrameAndItsManager)
{
    CountingMemoryManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        FakePixelModule module;
        FillModuleFromPool(module, pool, 1);
        const unsigned short* pBlock = module.m_volume.GetUnsigned16()->GetSlice(0)->GetBuffer();
        Image2D img(ImageDataBase::enumFloat);
        ASSERT_TRUE(img.Set(module.AsModule(), true));
        EXPECT_EQ(module.m_volume.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
        EXPECT_EQ(img.GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
        EXPECT_EQ(img.GetUnsigned16()->GetBuffer(), pBlock);
        EXPECT_EQ(img.GetMemoryManager(), &pool);
        EXPECT_EQ(img.GetMemoryPolicy(), MP::DOES_NOT_OWN_DATA);
        EXPECT_EQ(pool.m_nReturned, 0);

        Image2D moved;
        ASSERT_TRUE(moved.Move(img));
        img.FreeMemory();
        EXPECT_EQ(pool.m_nReturned, 0);
    }
    pool.ExpectAllReturnedOnce();
}

TEST_F(Image2DWithModule, SetRefusesSeveralFramesWithoutLosingBlocks)
{
    CountingMemoryManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        FakePixelModule module;
        FillModuleFromPool(module, pool, 2);
        Image2D img;
        EXPECT_FALSE(img.Set(module.AsModule(), true));
        EXPECT_EQ(module.m_nMoves, 1);
        EXPECT_EQ(module.m_volume.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    }
    pool.ExpectAllReturnedOnce();
}

TEST_F(Image2DWithModule, SetCopies)
{
    FakePixelModule module;
    ASSERT_TRUE(module.m_volume.Allocate(ImageDataBase::enumUnsigned16Bit, 3, 2, 1));
    module.m_volume.GetUnsigned16()->Zero(77);

    Image2D img;
    ASSERT_TRUE(img.Set(module.AsModule(), false));
    EXPECT_EQ(img.GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
    EXPECT_EQ(img.GetUnsigned16()->At(2, 1), 77);
    EXPECT_EQ(module.m_volume.GetDepth(), 1); // copied, not moved

    Image2D s8(ImageDataBase::enumSigned8Bit);
    s8.SetSize(2, 2);
    EXPECT_FALSE(s8.Set(module.AsModule(), false));
    EXPECT_EQ(s8.GetImageDataType(), ImageDataBase::enumSigned8Bit);
    EXPECT_EQ(s8.GetWidth(), 0u); // emptied by the module before it refused

    FakePixelModule nothing;
    Image2D none;
    EXPECT_FALSE(none.Set(nothing.AsModule(), false));
    EXPECT_FALSE(none.Set(nothing.AsModule(), true));
}

// A copy over pixels that came from the pool: the pool's block goes back exactly when
// the array lets it go. A module without pixel data leaves the image as it was; one
// whose pixels are of another type empties it; one that fits replaces the pixels with
// a copy of its own block, never written into the block that went back.
TEST_F(Image2DWithModule, CopyOverPoolPixelsGivesThemBackOnce)
{
    struct Case
    {
        const char* pszName;
        ImageDataBase::IMAGE_DATA_TYPE nImageType; // the pool's pixels the image holds
        ImageDataBase::IMAGE_DATA_TYPE nModuleType; // the module's pixels (undefined: none)
        bool bResult;
        std::uint32_t nWidthAfter;
    };
    const Case cases[] = {
        {"module without pixel data", ImageDataBase::enumUnsigned16Bit, ImageDataBase::enumUndefinedDataType, false,
         4},
        {"float image, 16-bit module", ImageDataBase::enumFloat, ImageDataBase::enumUnsigned16Bit, false, 0},
        {"16-bit image, float module", ImageDataBase::enumUnsigned16Bit, ImageDataBase::enumFloat, false, 0},
        {"16-bit image, 8-bit module", ImageDataBase::enumUnsigned16Bit, ImageDataBase::enumSigned8Bit, false, 0},
        {"float image, float module", ImageDataBase::enumFloat, ImageDataBase::enumFloat, true, 4},
        {"16-bit image, 16-bit module", ImageDataBase::enumUnsigned16Bit, ImageDataBase::enumUnsigned16Bit, true, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CountingMemoryManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
        {
            FakePixelModule from;
            FillModuleFromPool(from, pool, 1, c.nImageType);
            Image2D img;
            ASSERT_TRUE(img.Set(from.AsModule(), true));
            ASSERT_EQ(img.GetMemoryManager(), &pool);
            MemoryBufferConst before;
            ASSERT_TRUE(img.GetAsBuffer(before));

            FakePixelModule module; // owned 4 x 3 pixels, every byte 0x22
            if (c.nModuleType != ImageDataBase::enumUndefinedDataType)
            {
                ASSERT_TRUE(module.m_volume.Allocate(c.nModuleType, 4, 3, 1));
                MemoryBufferConst mb;
                ASSERT_TRUE(module.m_volume.GetSliceAsBuffer(mb, 0));
                std::memset(const_cast<unsigned char*>(mb.GetData()), 0x22, mb.GetSize());
            }

            EXPECT_EQ(img.Set(module.AsModule(), false), c.bResult);
            EXPECT_EQ(img.GetImageDataType(), c.nImageType); // the copy keeps the image's type
            EXPECT_EQ(img.GetWidth(), c.nWidthAfter);
            MemoryBufferConst after;
            ASSERT_TRUE(img.GetAsBuffer(after));
            if (c.bResult)
            {
                EXPECT_EQ(pool.m_nReturned, 1);
                ASSERT_EQ(after.GetSize(), before.GetSize());
                EXPECT_EQ(after.GetData()[after.GetSize() - 1], 0x22);
            }
            else if (c.nWidthAfter == 0)
            {
                EXPECT_EQ(pool.m_nReturned, 1); // went back with the emptied array
                EXPECT_EQ(after.GetSize(), 0u);
            }
            else
            {
                EXPECT_EQ(pool.m_nReturned, 0); // still the image's
                EXPECT_EQ(after.GetData(), before.GetData());
                EXPECT_EQ(after.GetData()[after.GetSize() - 1], 0x11);
            }
            img.FreeMemory();
            EXPECT_EQ(pool.m_nReturned, 1);
        }
        pool.ExpectAllReturnedOnce();
    }
}

TEST_F(Image2DWithModule, VolumeFromMacro)
{
    FakePixelModule module;
    ASSERT_TRUE(module.m_volume.Allocate(ImageDataBase::enumUnsigned16Bit, 3, 2, 2));
    module.m_volume.GetUnsigned16()->Zero(4);

    Volume copy(ImageDataBase::enumUndefinedDataType, MP::DOES_NOT_OWN_SLICES);
    ASSERT_TRUE(copy.Allocate(module.AsMacro(), false));
    EXPECT_EQ(copy.GetMemoryPolicy(), MP::OWNS_SLICES);
    EXPECT_TRUE(copy == module.m_volume);

    Volume ref;
    ASSERT_TRUE(ref.Allocate(module.AsMacro(), true));
    EXPECT_EQ(ref.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
    EXPECT_EQ(ref.GetUnsigned16()->GetSlice(1)->GetBuffer(), module.m_volume.GetUnsigned16()->GetSlice(1)->GetBuffer());
    ref.FreeMemory();

    module.m_volume.SetMemoryPolicy(MP::DOES_NOT_OWN_SLICES);
    Volume moved;
    EXPECT_FALSE(moved.Move(module.AsMacro(), true)); // the macro's slices are not owned
    module.m_volume.SetMemoryPolicy(MP::OWNS_SLICES);
    ASSERT_TRUE(moved.Move(module.AsMacro(), true));
    EXPECT_EQ(moved.GetDepth(), 2);
    EXPECT_EQ(module.m_volume.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
}

TEST_F(Image2DWithModule, ReplacingPoolPixelsGivesThemBack)
{
    CountingMemoryManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        FakePixelModule first, second, third;
        FillModuleFromPool(first, pool, 1);
        FillModuleFromPool(second, pool, 1);
        FillModuleFromPool(third, pool, 1);

        Image2D img;
        ASSERT_TRUE(img.Set(first.AsModule(), true));
        Image2D other(ImageDataBase::enumUnsigned16Bit);
        other.SetSize(2, 2);
        img = other; // another size: the pool's block goes back before the copy
        EXPECT_EQ(pool.m_nReturned, 1);
        EXPECT_TRUE(img == other);

        ASSERT_TRUE(img.Set(second.AsModule(), true)); // replaces the owned copy
        ASSERT_TRUE(img.Set(third.AsModule(), true));  // replaces a pool block
        EXPECT_EQ(pool.m_nReturned, 2);
        ASSERT_TRUE(img.Allocate(ImageDataBase::enumFloat)); // retyped
        EXPECT_EQ(pool.m_nReturned, 3);
    }
    pool.ExpectAllReturnedOnce();
}

// Becoming owning copies pixels that came from the pool; the pool's block goes back
// at once, and only once.
TEST_F(Image2DWithModule, OwningPolicyGivesThePoolBlockBack)
{
    CountingMemoryManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        FakePixelModule module;
        FillModuleFromPool(module, pool, 1);
        Image2D img;
        ASSERT_TRUE(img.Set(module.AsModule(), true));
        const unsigned short* pBlock = img.GetUnsigned16()->GetBuffer();
        ASSERT_FALSE(img.GetUnsigned16()->OwnsData());

        img.SetMemoryPolicy(MP::OWNS_DATA);
        EXPECT_EQ(img.GetMemoryPolicy(), MP::OWNS_DATA);
        EXPECT_TRUE(img.GetUnsigned16()->OwnsData());
        EXPECT_NE(img.GetUnsigned16()->GetBuffer(), pBlock);
        EXPECT_EQ(img.GetUnsigned16()->At(3, 2), 0x1111);
        EXPECT_EQ(pool.m_nReturned, 1);
        ASSERT_EQ(pool.m_vReturnedSizes.size(), 1u);
        EXPECT_EQ(pool.m_vReturnedSizes[0], 24u);

        img.SetMemoryPolicy(MP::OWNS_DATA); // already owning: nothing more goes back
        img.FreeMemory();                   // its own copy: never offered
        EXPECT_EQ(pool.m_nDeallocateCalls, 1);
    }
    pool.ExpectAllReturnedOnce();
}

// An image over a caller's block of no pixels never takes that block for its own.
TEST(Image2D, OwningPolicyOverAnEmptyOverlay)
{
    std::vector<unsigned short> caller(4, 9);
    {
        Image2D img(ImageDataBase::enumUnsigned16Bit, MP::DOES_NOT_OWN_DATA);
        ASSERT_TRUE(img.GetUnsigned16()->SetOverlay(caller.data(), 0, 4));
        img.SetMemoryPolicy(MP::OWNS_DATA);
        EXPECT_NE(img.GetUnsigned16()->GetBuffer(), caller.data());
        EXPECT_EQ(img.GetHeight(), 4u);
    } // the destructor must not release the caller's block
    EXPECT_EQ(caller[3], 9);
}
