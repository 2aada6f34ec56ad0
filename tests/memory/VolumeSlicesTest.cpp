#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "CountingMemoryManager.h"
#include "FailingAllocator.h"
#include "core/MemoryFile.h"
#include "memory/Array1D.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"
#include "memory/Volume.h"

using ZORVA::Array1D;
using ZORVA::Array2D;
using ZORVA::Array3DLarge;
using ZORVA::Array3DLargeBase;
using ZORVA::ImageDataBase;
using ZORVA::MemoryBuffer;
using ZORVA::MemoryBufferConst;
using ZORVA::Volume;
namespace MP = ZORVA::MemoryPolicy;

namespace {

Volume MakeU16(std::uint32_t w, std::uint32_t h, std::uint32_t d, int nStart = 0)
{
    Volume v;
    EXPECT_TRUE(v.Allocate(ImageDataBase::enumUnsigned16Bit, w, h, d));
    int n = nStart;
    for (std::uint32_t k = 0; k < d; ++k)
    {
        Array2D<unsigned short>* p = v.GetUnsigned16()->GetSlice(k);
        for (std::uint32_t i = 0; i < w * h; ++i)
            p->GetBuffer()[i] = static_cast<unsigned short>(n++);
    }
    return v;
}

MemoryBuffer OwnedBuffer(std::uint64_t nSize)
{
    MemoryBuffer mb;
    EXPECT_TRUE(mb.GrowTo(nSize));
    std::memset(mb.GetData(), 1, nSize);
    return mb;
}

} // namespace

TEST(VolumeSlices, AddArraySliceChoosesAndKeepsType)
{
    Volume v;
    Array2D<unsigned char>* a = new Array2D<unsigned char>(4, 3);
    ASSERT_TRUE(v.AddSlice(a, Array3DLargeBase::EARLY_OUT));
    EXPECT_EQ(v.GetImageDataType(), ImageDataBase::enumUnsigned8Bit);
    EXPECT_FALSE(a->OwnsData()); // taken over by the owning volume
    delete a;

    Array2D<short> s(4, 3);
    EXPECT_FALSE(v.AddSlice(&s, Array3DLargeBase::EARLY_OUT));
    for (auto nPolicy : {Array3DLargeBase::EARLY_OUT, Array3DLargeBase::SKIP_AND_CONTINUE,
                         Array3DLargeBase::ADD_DEBUG_SLICE})
    {
        Array2D<unsigned char> wrong(5, 3);
        EXPECT_FALSE(v.AddSlice(&wrong, nPolicy));
        EXPECT_EQ(v.GetDepth(), 1);
    }

    // An undefined volume takes the type even when the slice is then refused.
    Volume u;
    std::vector<float> caller(4);
    Array2D<float> borrowed;
    borrowed.SetOverlay(caller.data(), 2, 2);
    EXPECT_FALSE(u.AddSlice(&borrowed, Array3DLargeBase::EARLY_OUT));
    EXPECT_EQ(u.GetImageDataType(), ImageDataBase::enumFloat);
}

TEST(VolumeSlices, AfterDeleteSlicesTheArraySizeRuleApplies)
{
    Volume v;
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumSigned16Bit, 4, 3, 2));
    v.DeleteSlices();
    EXPECT_EQ(v.GetDepth(), 0);
    EXPECT_EQ(v.GetWidth(), 4);
    Array2D<short> big(8, 8);
    EXPECT_FALSE(v.AddSlice(&big, Array3DLargeBase::EARLY_OUT));
    EXPECT_EQ(v.GetDepth(), 0);
    Array2D<short> fit(4, 3);
    EXPECT_TRUE(v.AddSlice(&fit, Array3DLargeBase::EARLY_OUT));
    EXPECT_EQ(v.GetDepth(), 1);
}

TEST(VolumeSlices, AddSliceOfAnotherVolume)
{
    Volume src = MakeU16(2, 2, 3);
    Volume dst(ImageDataBase::enumUndefinedDataType, MP::DOES_NOT_OWN_SLICES);
    EXPECT_FALSE(dst.AddSlice(src, 3, Array3DLargeBase::EARLY_OUT));
    ASSERT_TRUE(dst.AddSlice(src, 2, Array3DLargeBase::EARLY_OUT));
    EXPECT_EQ(dst.GetUnsigned16()->GetSlice(0)->GetBuffer(), src.GetUnsigned16()->GetSlice(2)->GetBuffer());
    EXPECT_FALSE(dst.GetUnsigned16()->GetSlice(0)->OwnsData());
    Volume undefined;
    EXPECT_FALSE(dst.AddSlice(undefined, 0, Array3DLargeBase::EARLY_OUT));
}

TEST(VolumeSlices, AddMemoryBuffer)
{
    MemoryBuffer mb = OwnedBuffer(24);
    Volume undefined;
    EXPECT_FALSE(undefined.AddSlice(mb, 4, 3));

    Volume owning(ImageDataBase::enumUnsigned16Bit, MP::OWNS_SLICES);
    unsigned char block[24];
    MemoryBuffer borrowed;
    borrowed.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    borrowed.SetBuffer(block, sizeof(block));
    EXPECT_FALSE(owning.AddSlice(borrowed, 4, 3));
    ASSERT_TRUE(owning.AddSlice(mb, 4, 3));
    EXPECT_FALSE(mb.OwnsData());
    EXPECT_EQ(owning.GetUnsigned16()->GetSlice(0)->GetBuffer(), reinterpret_cast<unsigned short*>(mb.GetData()));
    MemoryBuffer other = OwnedBuffer(48);
    EXPECT_FALSE(owning.AddSlice(other, 4, 6)); // other size than the slices present
    EXPECT_TRUE(other.OwnsData());

    Volume referencing(ImageDataBase::enumUnsigned16Bit, MP::DOES_NOT_OWN_SLICES);
    MemoryBuffer kept = OwnedBuffer(24);
    ASSERT_TRUE(referencing.AddSlice(kept, 4, 3));
    EXPECT_TRUE(kept.OwnsData());
    EXPECT_FALSE(referencing.GetUnsigned16()->GetSlice(0)->OwnsData());
}

TEST(VolumeSlices, MemoryBufferSmallerThanTheSliceIsRefused)
{
    for (auto nPolicy : {MP::OWNS_SLICES, MP::DOES_NOT_OWN_SLICES})
    {
        Volume v(ImageDataBase::enumUnsigned16Bit, nPolicy);
        MemoryBuffer mb = OwnedBuffer(23); // one byte short of 4 x 3 x 2
        EXPECT_FALSE(v.AddSlice(mb, 4, 3));
        EXPECT_EQ(v.GetDepth(), 0);
        EXPECT_TRUE(mb.OwnsData());
        MemoryBuffer empty;
        EXPECT_FALSE(v.AddSlice(empty, 4, 3));
        EXPECT_FALSE(v.AddSlice(mb, 0, 3));
    }
}

TEST(VolumeSlices, NewSliceTemplate)
{
    Volume v(ImageDataBase::enumUnsigned8Bit);
    EXPECT_EQ(v.AddSlice<unsigned char>(), nullptr); // no width yet
    ASSERT_TRUE(v.Allocate(ImageDataBase::enumUnsigned8Bit, 4, 3, 0));
    EXPECT_EQ(v.AddSlice<short>(), nullptr);
    Array2D<unsigned char>* p = v.AddSlice<unsigned char>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 4u);
    EXPECT_EQ(v.GetDepth(), 1);
}

TEST(VolumeSlices, AddSlicesOwnershipSettles)
{
    // Both owning: the pixels pass, the source stops owning them.
    {
        Volume src = MakeU16(3, 2, 2);
        const unsigned short* p = src.GetUnsigned16()->GetSlice(1)->GetBuffer();
        Volume dst;
        ASSERT_TRUE(dst.AddSlices(src, Array3DLargeBase::EARLY_OUT));
        EXPECT_EQ(src.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
        EXPECT_FALSE(src.GetUnsigned16()->GetSlice(1)->OwnsData());
        EXPECT_TRUE(dst.GetUnsigned16()->GetSlice(1)->OwnsData());
        src.FreeMemory();
        EXPECT_EQ(dst.GetUnsigned16()->GetSlice(1)->GetBuffer(), p);
        EXPECT_EQ(dst.GetUnsigned16()->GetSlice(1)->At(2, 1), 11);
    }
    // A referencing source's slices are refused by an owning volume.
    {
        Volume owner = MakeU16(3, 2, 1);
        Volume ref(ImageDataBase::enumUndefinedDataType, MP::DOES_NOT_OWN_SLICES);
        ASSERT_TRUE(ref.AddSlices(owner, Array3DLargeBase::EARLY_OUT));
        Volume dst = MakeU16(3, 2, 1);
        EXPECT_FALSE(dst.AddSlices(ref, Array3DLargeBase::EARLY_OUT));
        EXPECT_EQ(dst.GetMemoryPolicy(), MP::OWNS_SLICES);
    }
    // An empty referencing source turns the volume referencing; its own pixels stay
    // its own (no block is orphaned).
    {
        Volume dst = MakeU16(3, 2, 2);
        Volume empty(ImageDataBase::enumUnsigned16Bit, MP::DOES_NOT_OWN_SLICES);
        ASSERT_TRUE(empty.Allocate(3, 2, 0));
        EXPECT_TRUE(dst.AddSlices(empty, Array3DLargeBase::EARLY_OUT));
        EXPECT_EQ(dst.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
    }
    // A typed array as source.
    {
        Array3DLarge<int> a(2, 2, 2, MP::OWNS_SLICES);
        a.Zero(5);
        Volume dst;
        ASSERT_TRUE(dst.AddSlices(a, Array3DLargeBase::EARLY_OUT));
        EXPECT_FALSE(a.OwnsSlices());
        EXPECT_EQ(dst.GetSigned32()->GetSlice(1)->At(1, 1), 5);
        Array3DLarge<short> other(2, 2, 1, MP::OWNS_SLICES);
        EXPECT_FALSE(dst.AddSlices(other, Array3DLargeBase::EARLY_OUT));
    }
}

// Sharing a volume costs a slice object per slice and one slice list, never memory
// per row: it succeeds with every allocation of 256 bytes or more failing, and the
// view and the source can go in either order.
TEST(VolumeSlices, SharingNeedsNoMemoryPerRow)
{
    for (const bool bViewFirst : {true, false})
    {
        SCOPED_TRACE(bViewFirst ? "view freed first" : "source freed first");
        Volume* pSrc = new Volume(MakeU16(2, 1024, 4));
        Volume* pView = new Volume(ImageDataBase::enumUnsigned16Bit, MP::DOES_NOT_OWN_SLICES);
        bool bShared = false;
        bool bThrew = false;
        {
            FailingAllocator::ScopedLimit limit(256);
            FailingAllocator::ScopedThrowingLimit throwingLimit(256);
            try
            {
                bShared = pView->AddSlices(*pSrc, Array3DLargeBase::EARLY_OUT);
            }
            catch (...)
            {
                bThrew = true;
            }
        }
        EXPECT_FALSE(bThrew);
        EXPECT_TRUE(bShared);
        ASSERT_EQ(pView->GetDepth(), 4);
        EXPECT_EQ(pView->GetUnsigned16()->GetSlice(3)->GetBuffer(), pSrc->GetUnsigned16()->GetSlice(3)->GetBuffer());
        EXPECT_EQ(pView->GetUnsigned16()->GetSlice(3)->At(1, 1023), static_cast<unsigned short>(4 * 2048 - 1));
        EXPECT_EQ(pSrc->GetMemoryPolicy(), MP::OWNS_SLICES);
        if (bViewFirst)
        {
            delete pView;
            EXPECT_EQ(pSrc->GetUnsigned16()->GetSlice(3)->At(1, 1023), static_cast<unsigned short>(4 * 2048 - 1));
            delete pSrc;
        }
        else
        {
            delete pSrc;
            delete pView; // the view only lets go of its slice objects
        }
    }
}

TEST(VolumeSlices, AVolumeIsNeverItsOwnSource)
{
    Volume v = MakeU16(2, 2, 2);
    EXPECT_FALSE(v.AddSlices(v, Array3DLargeBase::EARLY_OUT));
    EXPECT_FALSE(v.AddSlices(*v.GetUnsigned16(), Array3DLargeBase::EARLY_OUT));
    EXPECT_FALSE(v.CopySlices(0, 1, v));
    EXPECT_EQ(v.GetDepth(), 2);
    EXPECT_EQ(v.GetUnsigned16()->GetSlice(1)->At(1, 1), 7);
}

TEST(VolumeSlices, CopySliceChecks)
{
    Volume src = MakeU16(2, 2, 3);
    Volume dst = MakeU16(2, 2, 2, 100);
    EXPECT_FALSE(dst.CopySlice(src, 0, 2));
    EXPECT_FALSE(dst.CopySlice(src, 3, 0));
    Volume wide = MakeU16(3, 2, 1);
    EXPECT_FALSE(dst.CopySlice(wide, 0, 0));
    Volume other;
    ASSERT_TRUE(other.Allocate(ImageDataBase::enumSigned16Bit, 2, 2, 1));
    EXPECT_FALSE(dst.CopySlice(other, 0, 0));
    ASSERT_TRUE(dst.CopySlice(src, 2, 1));
    EXPECT_EQ(dst.GetUnsigned16()->GetSlice(1)->At(0, 0), 8);
    EXPECT_EQ(dst.GetUnsigned16()->GetSlice(0)->At(0, 0), 100);
}

TEST(VolumeSlices, CopySlicesRange)
{
    Volume src = MakeU16(3, 2, 4);
    Volume dst = MakeU16(1, 1, 1);
    EXPECT_FALSE(dst.CopySlices(2, 1, src));
    EXPECT_FALSE(dst.CopySlices(1, 4, src));
    EXPECT_EQ(dst.GetDepth(), 1); // refused before anything was destroyed
    ASSERT_TRUE(dst.CopySlices(1, 2, src));
    EXPECT_EQ(dst.GetDepth(), 2);
    EXPECT_EQ(dst.GetWidth(), 3);
    EXPECT_TRUE(*dst.GetUnsigned16()->GetSlice(0) == *src.GetUnsigned16()->GetSlice(1));
    EXPECT_TRUE(*dst.GetUnsigned16()->GetSlice(1) == *src.GetUnsigned16()->GetSlice(2));
    EXPECT_NE(dst.GetUnsigned16()->GetSlice(0)->GetBuffer(), src.GetUnsigned16()->GetSlice(1)->GetBuffer());

    Volume one;
    ASSERT_TRUE(one.CopySlices(0, 0, src));
    EXPECT_EQ(one.GetDepth(), 1);

    Volume ref(ImageDataBase::enumUnsigned16Bit, MP::DOES_NOT_OWN_SLICES);
    EXPECT_FALSE(ref.CopySlices(0, 0, src));

    Volume failing = MakeU16(1, 1, 1);
    {
        FailingAllocator::ScopedLimit limit(8);
        EXPECT_FALSE(failing.CopySlices(0, 3, src)); // slices of 12 bytes cannot be had
    }
    EXPECT_EQ(failing.GetDepth(), 0);
}

TEST(VolumeSlices, Combine)
{
    Volume result;
    Array1D<Volume*> none;
    EXPECT_TRUE(result.Combine(none, true));
    EXPECT_EQ(result.GetImageDataType(), ImageDataBase::enumUndefinedDataType);

    Volume a = MakeU16(2, 2, 2), b = MakeU16(2, 2, 3, 50), c = MakeU16(3, 2, 1);
    Volume f;
    ASSERT_TRUE(f.Allocate(ImageDataBase::enumFloat, 2, 2, 1));

    Array1D<Volume*> bad;
    bad.Add(&a);
    bad.Add(&c);
    EXPECT_FALSE(result.Combine(bad, false));
    Array1D<Volume*> badType;
    badType.Add(&a);
    badType.Add(&f);
    EXPECT_FALSE(result.Combine(badType, true));

    Array1D<Volume*> list;
    list.Add(&a);
    list.Add(&b);
    ASSERT_TRUE(result.Combine(list, true));
    EXPECT_EQ(result.GetDepth(), 5);
    EXPECT_EQ(result.GetMemoryPolicy(), MP::DOES_NOT_OWN_SLICES);
    EXPECT_EQ(result.GetUnsigned16()->GetSlice(2)->GetBuffer(), b.GetUnsigned16()->GetSlice(0)->GetBuffer());
    EXPECT_TRUE(a.GetUnsigned16()->GetSlice(0)->OwnsData()); // the sources keep their pixels

    Volume copied;
    ASSERT_TRUE(copied.Combine(list, false));
    EXPECT_EQ(copied.GetDepth(), 5);
    EXPECT_EQ(copied.GetUnsigned16()->GetSlice(4)->At(1, 1), 50 + 11);
    EXPECT_TRUE(copied.GetUnsigned16()->GetSlice(4)->OwnsData());

    Array1D<Volume*> withSelf;
    withSelf.Add(&a);
    withSelf.Add(&copied);
    EXPECT_FALSE(copied.Combine(withSelf, true));
    EXPECT_EQ(copied.GetDepth(), 5);
}

TEST(VolumeSlices, SliceAsBuffer)
{
    Volume v = MakeU16(4, 3, 2);
    MemoryBufferConst view;
    unsigned char marker = 0;
    view.SetBuffer(&marker, 1);
    EXPECT_FALSE(v.GetSliceAsBuffer(view, 2));
    EXPECT_EQ(view.GetData(), &marker);
    ASSERT_TRUE(v.GetSliceAsBuffer(view, 1));
    EXPECT_EQ(view.GetSize(), 24u);
    EXPECT_EQ(view.GetData(), reinterpret_cast<const unsigned char*>(v.GetUnsigned16()->GetSlice(1)->GetBuffer()));
}

TEST(VolumeSlices, RescaleSaturates)
{
    struct Case
    {
        ImageDataBase::IMAGE_DATA_TYPE nType;
        double dIn;
        float fSlope;
        float fIntercept;
        double dOut;
    } cases[] = {
        {ImageDataBase::enumUnsigned8Bit, 10, 2, 1, 21},
        {ImageDataBase::enumUnsigned8Bit, 200, 2, 1, 255},
        {ImageDataBase::enumUnsigned8Bit, 10, -1, 0, 0},
        {ImageDataBase::enumSigned8Bit, -100, 2, 0, -128},
        {ImageDataBase::enumSigned16Bit, 1000, 100, 0, 32767},
        {ImageDataBase::enumUnsigned16Bit, 1234, 1, 0, 1234},
        {ImageDataBase::enumUnsigned16Bit, 7, 1.5f, 0, 10},
        {ImageDataBase::enumSigned32Bit, 2000000000, 2, 0, 2147483647.0},
        {ImageDataBase::enumSigned32Bit, 16777217, 1, 0, 16777217}, // double precision keeps it
        {ImageDataBase::enumUnsigned32Bit, 5, -3, 0, 0},
        {ImageDataBase::enumSigned64Bit, -5, 1e30f, 0, -9223372036854775808.0},
        {ImageDataBase::enumUnsigned64Bit, 5, 1e30f, 0, 18446744073709551615.0},
        {ImageDataBase::enumUnsigned16Bit, 3, std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {ImageDataBase::enumFloat, 0.5, -2, 0, -1},
    };
    for (const Case& c : cases)
    {
        Volume v;
        ASSERT_TRUE(v.Allocate(c.nType, 2, 1, 1));
        ZORVA::Volume::SliceIterator it = v.Begin();
        double dOut = 0;
        auto apply = [&](auto* pSlice) {
            using T = std::remove_pointer_t<decltype(pSlice->GetBuffer())>;
            pSlice->Zero(static_cast<T>(c.dIn));
            ASSERT_TRUE(v.ApplyRescale(c.fSlope, c.fIntercept));
            dOut = static_cast<double>(pSlice->At(1, 0));
        };
        switch (c.nType)
        {
        case ImageDataBase::enumSigned8Bit: apply(it.AsSigned8()); break;
        case ImageDataBase::enumUnsigned8Bit: apply(it.AsUnsigned8()); break;
        case ImageDataBase::enumSigned16Bit: apply(it.AsSigned16()); break;
        case ImageDataBase::enumUnsigned16Bit: apply(it.AsUnsigned16()); break;
        case ImageDataBase::enumSigned32Bit: apply(it.AsSigned32()); break;
        case ImageDataBase::enumUnsigned32Bit: apply(it.AsUnsigned32()); break;
        case ImageDataBase::enumSigned64Bit: apply(it.AsSigned64()); break;
        case ImageDataBase::enumUnsigned64Bit: apply(it.AsUnsigned64()); break;
        default: apply(it.AsFloat()); break;
        }
        EXPECT_EQ(dOut, c.dOut) << "type " << c.nType << " in " << c.dIn;
    }
    Volume undefined;
    EXPECT_FALSE(undefined.ApplyRescale(1, 0));
    Volume empty(ImageDataBase::enumSigned16Bit);
    EXPECT_TRUE(empty.ApplyRescale(2, 0));
}

TEST(VolumeSlices, WriteAndReadBack)
{
    Volume v = MakeU16(3, 2, 2, 0x0102);
    for (int nEndian : {0, 1})
    {
        ZORVA::MemoryFile file;
        ASSERT_TRUE(file.Open("volume", ZORVA::IFile::enumModeReadWrite));
        file.SetEndian(nEndian);
        ASSERT_TRUE(v.Write(file));
        EXPECT_EQ(file.GetSize(), 24u);
        const unsigned char* pBytes = file.GetData();
        EXPECT_EQ(pBytes[0], nEndian ? 0x01 : 0x02); // byte order of the stream
        Volume back;
        ASSERT_TRUE(back.Allocate(ImageDataBase::enumUnsigned16Bit, 3, 2, 2));
        ASSERT_TRUE(file.SeekToBeginning());
        ASSERT_TRUE(back.Read(file));
        EXPECT_TRUE(back == v);
        EXPECT_FALSE(back.Read(file)); // nothing left to read
    }
    Volume empty(ImageDataBase::enumUnsigned16Bit);
    ZORVA::MemoryFile file;
    ASSERT_TRUE(file.Open("empty", ZORVA::IFile::enumModeReadWrite));
    EXPECT_TRUE(empty.Write(file));
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_FALSE(empty.Read(file));
    Volume undefined;
    EXPECT_FALSE(undefined.Write(file));
}
