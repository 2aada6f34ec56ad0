#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "TestHelpers.h"
#include "attributes/AttributePixelDataImpl.h"
#include "attributes/AttributePixelDataWideImpl.h"
#include "attributes/AttributeManagerImpl.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

// A pool allocator that checks every block it hands out comes back exactly once.
class CountingManager : public IMemoryManager
{
public:
    explicit CountingManager(MemoryBuffer::MEMORY_POLICY nPolicy, bool bDecline = false)
        : m_nPolicy(nPolicy), m_bDecline(bDecline)
    {
    }
    ~CountingManager()
    {
        for (unsigned char* p : m_Live) delete[] p;
    }
    bool OnAllocate(MemoryBuffer& mb, std::uint64_t nSize) override
    {
        if (m_bDecline) return false;
        unsigned char* p = new unsigned char[nSize];
        if (m_nPolicy == MemoryBuffer::enumPolicy_DoesNotOwnData) m_Live.insert(p);
        mb.SetBuffer(p, nSize);
        ++m_nAllocated;
        return true;
    }
    bool OnDeallocate(MemoryBuffer& mb) override
    {
        auto it = m_Live.find(mb.GetData());
        EXPECT_TRUE(it != m_Live.end()) << "unknown or repeated block";
        if (it == m_Live.end()) return false;
        delete[] *it;
        m_Live.erase(it);
        ++m_nReturned;
        return true;
    }
    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return m_nPolicy; }

    MemoryBuffer::MEMORY_POLICY m_nPolicy;
    bool m_bDecline;
    std::set<unsigned char*> m_Live;
    int m_nAllocated = 0;
    int m_nReturned = 0;
};

Volume MakeVolume(ImageDataBase::IMAGE_DATA_TYPE nType, std::uint32_t w, std::uint32_t h, std::uint32_t d)
{
    Volume v(nType);
    v.Allocate(nType, w, h, d);
    return v;
}

} // namespace

TEST(PixelDataTest, NewAttributeAndFixedTag)
{
    AttributePixelData a;
    EXPECT_EQ(Text(a.GetVR()), "OB");
    EXPECT_EQ(a.GetColumns(), 0);
    EXPECT_EQ(a.GetRows(), 0);
    EXPECT_EQ(a.GetNumberOfFrames(), 0u);
    EXPECT_EQ(a.GetSamplesPerPixel(), 0u);
    EXPECT_TRUE(a.IsUnsigned());
    EXPECT_FALSE(a.Is8Bit());
    EXPECT_FALSE(a.Is16Bit());
    EXPECT_TRUE(a.OwnsPixelData());
    EXPECT_EQ(a.GetSizeInBytes(), 0u);
    EXPECT_TRUE(a.SetTag(0x0010, 0x0010));
    EXPECT_EQ(a.GetTag(), Tag(0x7FE0, 0x0010));
    a.ResetTag();
    EXPECT_EQ(a.GetTag(), Tag(0x7FE0, 0x0010));
    EXPECT_EQ(a.GetNumberOfValues(), 1u);
    ErrorLog log;
    MemoryFile file;
    OpenStream(file);
    EXPECT_FALSE(a.Write(file, log, true));
}

TEST(PixelDataTest, AllocateLayouts)
{
    AttributePixelData a;
    ASSERT_TRUE(a.AllocateUnsigned8(3, 2, 4, 3, 1));
    EXPECT_EQ(a.GetVolume()->GetWidth(), 3);
    EXPECT_EQ(a.GetVolume()->GetHeight(), 2);
    EXPECT_EQ(a.GetVolume()->GetDepth(), 12);
    ASSERT_TRUE(a.AllocateUnsigned8(3, 2, 4, 3, 0));
    EXPECT_EQ(a.GetVolume()->GetWidth(), 9);
    EXPECT_EQ(a.GetVolume()->GetDepth(), 4);
    EXPECT_EQ(a.GetSizeInBytes(), 72u);
    ASSERT_TRUE(a.AllocateSigned16(4, 4, 1, 1, 0));
    EXPECT_EQ(Text(a.GetVR()), "OW");
    EXPECT_EQ(a.GetBitsAllocated(), 16);
    EXPECT_EQ(a.GetBitsStored(), 16);
    EXPECT_EQ(a.GetHighBit(), 15);
    EXPECT_FALSE(a.IsUnsigned());
    EXPECT_FALSE(a.AllocateUnsigned8(3, 2, 1, 2, 0));
    EXPECT_EQ(a.GetSizeInBytes(), 0u);
    EXPECT_EQ(a.GetSamplesPerPixel(), 0u);
    EXPECT_FALSE(a.AllocateUnsigned8(3, 2, 1, 1, 2));
    EXPECT_FALSE(a.AllocateUnsigned8(0, 2, 1, 1, 0));
}

TEST(PixelDataTest, MoveAndReferenceVolumes)
{
    AttributePixelData a;
    Volume f = MakeVolume(ImageDataBase::enumFloat, 2, 2, 1);
    EXPECT_FALSE(a.MovePixelData(f, 1, 0));
    Volume bad = MakeVolume(ImageDataBase::enumUnsigned16Bit, 2, 2, 1);
    EXPECT_FALSE(a.MovePixelData(bad, 2, 0));
    EXPECT_EQ(a.GetSizeInBytes(), 0u);

    Volume v = MakeVolume(ImageDataBase::enumUnsigned16Bit, 30, 20, 4);
    const void* pFirst = v.GetUnsigned16()->GetSlice(0)->GetBuffer();
    ASSERT_TRUE(a.MovePixelData(v, 3, 0));
    EXPECT_EQ(Text(a.GetVR()), "OW");
    EXPECT_EQ(a.GetColumns(), 10);
    EXPECT_EQ(a.GetRows(), 20);
    EXPECT_EQ(a.GetNumberOfFrames(), 4u);
    EXPECT_EQ(v.GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(a.GetUnsigned16()->GetSlice(0)->GetBuffer(), pFirst);

    AttributePixelData b;
    ASSERT_TRUE(b.MoveData(a));
    EXPECT_EQ(a.GetSizeInBytes(), 0u);
    EXPECT_EQ(b.GetUnsigned16()->GetSlice(0)->GetBuffer(), pFirst);
    EXPECT_EQ(b.GetColumns(), 10);

    Volume planar = MakeVolume(ImageDataBase::enumUnsigned8Bit, 30, 20, 4);
    ASSERT_TRUE(a.MovePixelData(planar, 3, 1));
    EXPECT_EQ(a.GetColumns(), 30);
    EXPECT_EQ(a.GetNumberOfFrames(), 1u);
    EXPECT_EQ(a.GetPlanarConfiguration(), 1);
    AttributePixelData c;
    a.MoveDataTo(c);
    EXPECT_EQ(c.GetPlanarConfiguration(), 1);

    // By reference: both see the same slices; emptying the attribute leaves the caller's.
    Volume mine = MakeVolume(ImageDataBase::enumSigned8Bit, 4, 4, 2);
    mine.GetSigned8()->GetSlice(1)->At(0, 0) = -3;
    ASSERT_TRUE(a.SetPixelDataByReference(mine, 1, 0));
    EXPECT_FALSE(a.OwnsPixelData());
    EXPECT_EQ(a.GetSigned8()->GetSlice(1)->GetBuffer(), mine.GetSigned8()->GetSlice(1)->GetBuffer());
    a.FreeMemory();
    EXPECT_TRUE(a.OwnsPixelData());
    EXPECT_EQ(mine.GetSigned8()->GetSlice(1)->At(0, 0), -3);

    Volume out;
    ASSERT_TRUE(c.MovePixelDataTo(out));
    EXPECT_EQ(out.GetDepth(), 4);
    EXPECT_EQ(c.GetSizeInBytes(), 0u);

    Volume view;
    ASSERT_TRUE(b.GetPixelDataByReference(view));
    EXPECT_EQ(view.GetUnsigned16()->GetSlice(0)->GetBuffer(), pFirst);
    EXPECT_EQ(view.GetMemoryPolicy(), MemoryPolicy::DOES_NOT_OWN_SLICES);
}

TEST(PixelDataTest, CopiesAreDeepAndComparisonCoversDescription)
{
    AttributePixelData a;
    ASSERT_TRUE(a.AllocateUnsigned16(2, 2, 2, 1, 0));
    for (int s = 0; s < 2; ++s) a.GetUnsigned16()->GetSlice(s)->Zero(static_cast<unsigned short>(s + 1));
    AttributePixelData b(a);
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.GetUnsigned16()->GetSlice(0)->GetBuffer(), b.GetUnsigned16()->GetSlice(0)->GetBuffer());
    b.GetImpl()->m_nHighBit = 11;
    EXPECT_FALSE(a == b);
    AttributePixelData c, d;
    EXPECT_FALSE(c == d); // no pixels on either side

    // A copy of pixels held by reference owns its own slices.
    Volume mine = MakeVolume(ImageDataBase::enumUnsigned8Bit, 3, 3, 1);
    mine.GetUnsigned8()->GetSlice(0)->Zero(5);
    AttributePixelData ref;
    ref.SetPixelDataByReference(mine, 1, 0);
    {
        AttributePixelData copy(ref);
        EXPECT_TRUE(copy.OwnsPixelData());
        EXPECT_NE(copy.GetUnsigned8()->GetSlice(0)->GetBuffer(), mine.GetUnsigned8()->GetSlice(0)->GetBuffer());
        EXPECT_TRUE(copy == ref);
    }
    EXPECT_EQ(mine.GetUnsigned8()->GetSlice(0)->At(2, 2), 5);
}

TEST(PixelDataTest, ManagerSharingPathsAreSound)
{
    // By reference into a manager, copied, deleted and freed: the caller's attribute survives.
    AttributePixelData pixels;
    pixels.AllocateUnsigned8(8, 8, 2, 1, 0);
    pixels.GetUnsigned8()->GetSlice(0)->Zero(1);
    pixels.GetUnsigned8()->GetSlice(1)->Zero(2);
    {
        AttributeManager m;
        ASSERT_TRUE(m.AddAttributeByReference(&pixels));
        AttributeManager copy(m);
        AttributeManager selective;
        m.CopyAttributes(AttributeManager::enumSelectUnused, selective);
        AttributePixelData* pSel = nullptr;
        ASSERT_TRUE(selective.FindAttribute(pSel));
        EXPECT_NE(pSel, &pixels);
        AttributePixelData* p = nullptr;
        ASSERT_TRUE(copy.FindAttribute(p));
        EXPECT_EQ(p, &pixels);
        m.DeletePixelData();
    }
    EXPECT_EQ(pixels.GetUnsigned8()->GetSlice(1)->At(7, 7), 2);

    // Move data on read: the module takes the pixels out of the manager's attribute.
    AttributeManager m;
    m.AddAttribute(pixels);
    AttributePixelData* pHeld = nullptr;
    ASSERT_TRUE(m.FindAttribute(pHeld));
    AttributePixelData taken;
    ASSERT_TRUE(taken.MoveData(*pHeld));
    EXPECT_EQ(pHeld->GetSizeInBytes(), 0u);
    EXPECT_EQ(taken.GetUnsigned8()->GetSlice(1)->At(0, 0), 2);
    AttributePixelData got;
    EXPECT_TRUE(m.GetAttribute(got)); // an empty attribute copies as empty
    EXPECT_EQ(got.GetSizeInBytes(), 0u);
}

TEST(PixelDataTest, MemoryManagerTravelsWithThePixels)
{
    CountingManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        // A wide attribute read from a stream with the pool: emulate with its allocation.
        AttributePixelData32Bit a;
        ASSERT_TRUE(a.GetImpl()->Allocate(ImageDataBase::enumUnsigned32Bit, 4, 4, 3, 1, 0, &pool));
        EXPECT_FALSE(a.OwnsPixelData());
        EXPECT_EQ(pool.m_nAllocated, 3);
        AttributePixelData32Bit b;
        ASSERT_TRUE(b.MoveData(a));
        Volume final;
        ASSERT_TRUE(b.MovePixelDataTo(final));
        EXPECT_EQ(final.GetMemoryManager(), &pool);
        EXPECT_EQ(final.GetMemoryPolicy(), MemoryPolicy::DOES_NOT_OWN_SLICES);
        EXPECT_EQ(pool.m_nReturned, 0);
        final.FreeMemory();
        EXPECT_EQ(pool.m_nReturned, 3);
    }
    EXPECT_TRUE(pool.m_Live.empty());

    // A declining pool: the toolkit allocates every block itself and owns it.
    CountingManager declining(MemoryBuffer::enumPolicy_DoesNotOwnData, true);
    {
        AttributePixelData64Bit a;
        ASSERT_TRUE(a.GetImpl()->Allocate(ImageDataBase::enumSigned64Bit, 2, 2, 2, 1, 0, &declining));
        EXPECT_TRUE(a.OwnsPixelData());
        EXPECT_EQ(a.GetVolume()->GetDepth(), 2);
    }
    // An owning policy hands the blocks to the volume.
    CountingManager owning(MemoryBuffer::enumPolicy_OwnsData);
    {
        AttributePixelData32BitFloat a;
        ASSERT_TRUE(a.GetImpl()->Allocate(ImageDataBase::enumFloat, 2, 2, 2, 1, 0, &owning));
        EXPECT_TRUE(a.OwnsPixelData());
    }
    EXPECT_EQ(owning.m_nReturned, 0);
}

TEST(PixelDataConversionTest, ArraysInAndOut)
{
    AttributePixelData a;
    Array2D<unsigned short> img(4, 3);
    img.Zero(7);
    ASSERT_TRUE(a.SetPixelData(img));
    EXPECT_EQ(Text(a.GetVR()), "OW");
    EXPECT_EQ(a.GetColumns(), 4);
    EXPECT_EQ(a.GetRows(), 3);
    EXPECT_EQ(a.GetNumberOfFrames(), 1u);
    EXPECT_EQ(a.GetBitsAllocated(), 16);
    EXPECT_EQ(a.GetBitsStored(), 16);
    EXPECT_EQ(a.GetHighBit(), 15);
    EXPECT_TRUE(a.IsUnsigned());
    EXPECT_EQ(a.GetPlanarConfiguration(), 0);
    EXPECT_EQ(a.GetSamplesPerPixel(), 1u);

    Array2D<signed char> wrong(2, 2);
    EXPECT_FALSE(a.GetPixelData(wrong));
    EXPECT_EQ(wrong.GetWidth(), 0u);

    Array2D<unsigned char> u8(2, 1);
    u8.At(0, 0) = 200;
    u8.At(1, 0) = 3;
    a.SetPixelData(u8);
    Array2D<unsigned short> wide;
    ASSERT_TRUE(a.GetPixelData(wide));
    EXPECT_EQ(wide.At(0, 0), 200);

    Array2D<signed char> s8(1, 1);
    s8.At(0, 0) = -5;
    a.SetPixelData(s8);
    Array2D<short> swide;
    ASSERT_TRUE(a.GetPixelData(swide));
    EXPECT_EQ(swide.At(0, 0), -5);

    Array3DLarge<unsigned char> frames;
    frames.Allocate(2, 2, 3);
    for (std::uint32_t i = 0; i < 3; ++i) frames.GetSlice(i)->Zero(static_cast<unsigned char>(250 + i));
    ASSERT_TRUE(a.SetPixelData(frames));
    EXPECT_EQ(a.GetNumberOfFrames(), 3u);
    Array3DLarge<unsigned short> out16;
    ASSERT_TRUE(a.GetPixelData(out16));
    ASSERT_EQ(out16.GetDepth(), 3u);
    EXPECT_EQ(out16.GetSlice(2)->At(1, 1), 252);
    Array3DLarge<unsigned char> out8;
    ASSERT_TRUE(a.GetPixelData(out8));
    EXPECT_TRUE(out8 == frames);
    Array3DLarge<short> outSigned;
    EXPECT_FALSE(a.GetPixelData(outSigned));
}

TEST(PixelDataConversionTest, ColourBuffers)
{
    AttributePixelData a;
    MemoryBuffer wrongSize;
    wrongSize.GrowTo(10);
    EXPECT_FALSE(a.SetPixelData3Samples(wrongSize, 2, 2, 0));

    MemoryBuffer frame;
    frame.GrowTo(12);
    for (int i = 0; i < 12; ++i) frame[i] = static_cast<unsigned char>(i);
    ASSERT_TRUE(a.SetPixelData3Samples(frame, 2, 2, 0));
    MemoryBuffer back;
    std::uint16_t c = 0, r = 0, p = 9;
    ASSERT_TRUE(a.GetPixelData3Samples(back, c, r, p));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(p, 0);
    EXPECT_TRUE(back == frame);
    EXPECT_FALSE(a.GetPixelData4Samples(back, c, r, p));

    // Two planar RGB frames: six plane buffers; interleaved: two frame buffers.
    Array1D<MemoryBuffer> planes(6);
    for (std::uint32_t i = 0; i < 6; ++i) {
        planes[i].GrowTo(4);
        for (int j = 0; j < 4; ++j) planes[i][j] = static_cast<unsigned char>(10 * i + j);
    }
    ASSERT_TRUE(a.SetPixelData3Samples(planes, 2, 2, 1));
    EXPECT_EQ(a.GetNumberOfFrames(), 2u);
    Array1D<MemoryBuffer> out;
    ASSERT_TRUE(a.GetPixelData3Samples(out, c, r, p));
    ASSERT_EQ(out.GetSize(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_TRUE(out[i] == planes[i]) << i;
    MemoryBuffer gathered;
    ASSERT_TRUE(a.GetPixelData3Samples(gathered, c, r, p));
    EXPECT_EQ(gathered.GetSize(), 12u);
    EXPECT_EQ(gathered[4], 10);

    Array1D<MemoryBuffer> frames(2);
    for (std::uint32_t i = 0; i < 2; ++i) frames[i].GrowTo(12);
    ASSERT_TRUE(a.SetPixelData3Samples(frames, 2, 2, 0));
    ASSERT_TRUE(a.GetPixelData3Samples(out, c, r, p));
    EXPECT_EQ(out.GetSize(), 2u);
    EXPECT_EQ(out[0].GetSize(), 12u);

    Array1D<MemoryBuffer> five(5);
    for (std::uint32_t i = 0; i < 5; ++i) five[i].GrowTo(4);
    EXPECT_FALSE(a.SetPixelData3Samples(five, 2, 2, 1));
    Array1D<MemoryBuffer> none;
    EXPECT_TRUE(a.SetPixelData4Samples(none, 2, 2, 0));
    EXPECT_EQ(a.GetNumberOfFrames(), 0u);
}

TEST(PixelDataConversionTest, UnpackBits)
{
    struct Row {
        std::uint16_t allocated, stored, high;
        bool bUnsigned;
        std::vector<unsigned char> src;
        std::uint64_t count;
        std::vector<std::uint16_t> expected;
    } rows[] = {
        {12, 12, 11, false, {0xFF, 0x0F, 0x00}, 2, {0xFFFF, 0x0000}},
        {12, 12, 11, true, {0xFF, 0x0F, 0x00}, 2, {0x0FFF, 0x0000}},
        {16, 12, 15, true, {0x30, 0x12}, 1, {0x0123}},
        {16, 12, 11, true, {0x23, 0xF1}, 1, {0xF123}},
        {16, 12, 11, false, {0x23, 0x11}, 1, {0xF123}},
        {10, 10, 9, true, {0xFF, 0x03, 0x00, 0x00}, 3, {0x3FF, 0, 0}},
    };
    for (const Row& r : rows) {
        AttributePixelData a;
        AttributePixelData::ImplAttributePixelData* p = a.GetImpl();
        p->m_nBitsAllocated = r.allocated;
        p->m_nBitsStored = r.stored;
        p->m_nHighBit = r.high;
        p->m_bUnsigned = r.bUnsigned;
        MemoryBuffer src, dst;
        src.GrowTo(r.src.size());
        std::memcpy(src.GetData(), r.src.data(), r.src.size());
        p->UnpackBits(dst, src, r.count);
        ASSERT_GE(dst.GetSize(), r.count * 2);
        for (std::uint64_t i = 0; i < r.count; ++i) {
            std::uint16_t v = 0;
            std::memcpy(&v, dst.GetData() + 2 * i, 2);
            EXPECT_EQ(v, r.expected[i]) << r.allocated << "/" << r.stored << " sample " << i;
        }
        EXPECT_EQ(p->m_nBitsAllocated, 16);
        EXPECT_EQ(p->m_nBitsStored, 16);
        EXPECT_EQ(p->m_nHighBit, 15);
    }

    AttributePixelData a;
    a.GetImpl()->m_nBitsAllocated = 16;
    a.GetImpl()->m_nBitsStored = 16;
    MemoryBuffer src, dst;
    src.GrowTo(8);
    const unsigned char* pBytes = src.GetData();
    ASSERT_TRUE(a.GetImpl()->ConvertPackedData(dst, src));
    EXPECT_EQ(dst.GetData(), pBytes);
    EXPECT_EQ(src.GetSize(), 0u);
}

TEST(WidePixelDataTest, NewAttributesAndTags)
{
    AttributePixelData64Bit a64;
    EXPECT_EQ(Text(a64.GetVR()), "OD");
    EXPECT_EQ(a64.GetSamplesPerPixel(), 1u);
    EXPECT_EQ(a64.GetPlanarConfiguration(), 0);
    EXPECT_EQ(a64.GetColumns(), 0);
    EXPECT_EQ(a64.GetRows(), 0);
    EXPECT_EQ(a64.GetNumberOfFrames(), 0);
    EXPECT_TRUE(a64.IsUnsigned());
    AttributePixelData32BitFloat af;
    EXPECT_EQ(Text(af.GetVR()), "OF");
    AttributePixelData32Bit a32;
    EXPECT_EQ(Text(a32.GetVR()), "OL");
    EXPECT_FALSE(a32.SetTag(0x0010, 0x0010));
    EXPECT_FALSE(a32.SetTag(Tag(1, 1)));
    EXPECT_EQ(a32.GetTag(), Tag(0x7FE0, 0x0011));
    EXPECT_EQ(a64.GetTag(), Tag(0x7FE0, 0x0012));
    EXPECT_EQ(af.GetTag(), Tag(0x7FE0, 0x0013));
}

TEST(WidePixelDataTest, MovesAndDerivedDimensions)
{
    Volume f = MakeVolume(ImageDataBase::enumFloat, 2, 2, 1);
    AttributePixelData32Bit a32;
    EXPECT_FALSE(a32.MovePixelData(f, 1, 0));
    AttributePixelData32BitFloat af;
    ASSERT_TRUE(af.MovePixelData(f, 1, 0));
    EXPECT_EQ(f.GetImageDataType(), ImageDataBase::enumUndefinedDataType);

    Volume v = MakeVolume(ImageDataBase::enumSigned32Bit, 30, 20, 4);
    ASSERT_TRUE(a32.MovePixelData(v, 3, 0));
    EXPECT_EQ(a32.GetColumns(), 10);
    EXPECT_EQ(a32.GetRows(), 20);
    EXPECT_EQ(a32.GetNumberOfFrames(), 4);
    EXPECT_TRUE(a32.IsSigned());
    Volume planar = MakeVolume(ImageDataBase::enumSigned32Bit, 30, 20, 4);
    ASSERT_TRUE(a32.MovePixelData(planar, 3, 1));
    EXPECT_EQ(a32.GetColumns(), 30);
    EXPECT_EQ(a32.GetNumberOfFrames(), 1);

    AttributePixelData32Bit copy(a32);
    EXPECT_TRUE(copy == a32);
    Volume byRef = MakeVolume(ImageDataBase::enumUnsigned64Bit, 2, 2, 2);
    AttributePixelData64Bit ref;
    ASSERT_TRUE(ref.SetPixelDataByReference(byRef, 1, 0));
    EXPECT_FALSE(ref.OwnsPixelData());
    ref.FreeMemory();
    EXPECT_EQ(byRef.GetDepth(), 2);
    Volume view;
    ASSERT_TRUE(copy.GetPixelDataByReference(view));
    EXPECT_EQ(view.GetDepth(), 4);
}

namespace {

// Every byte of every slice of vol set to b.
void FillBytes(const Volume& vol, unsigned char b)
{
    for (std::int32_t i = 0; i < vol.GetDepth(); ++i) {
        MemoryBufferConst mb;
        ASSERT_TRUE(vol.GetSliceAsBuffer(mb, static_cast<std::uint32_t>(i)));
        std::memset(const_cast<unsigned char*>(mb.GetData()), b, mb.GetSize());
    }
}

// The last byte of slice nSlice of vol.
unsigned char LastByte(const Volume& vol, std::uint32_t nSlice)
{
    MemoryBufferConst mb;
    if (!vol.GetSliceAsBuffer(mb, nSlice) || mb.GetSize() == 0) return 0;
    return mb.GetData()[mb.GetSize() - 1];
}

// Pixels shared by reference stay their owner's: neither the volume that refers to an
// attribute's slices nor the attribute that refers to a volume's slices hands them to a
// memory manager. Attributes read through a pool hold the pool's blocks.
template <class Attr>
void CheckByReferenceGivesNoForeignBlocks(ImageDataBase::IMAGE_DATA_TYPE nType)
{
    CountingManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
    {
        // Get: the volume's own pool slices go back; the attribute's stay the attribute's.
        Attr first, second;
        ASSERT_TRUE(first.GetImpl()->Allocate(nType, 4, 3, 2, 1, 0, &pool));
        ASSERT_TRUE(second.GetImpl()->Allocate(nType, 4, 3, 2, 1, 0, &pool));
        FillBytes(*second.GetVolume(), 0x5A);
        Volume vol;
        ASSERT_TRUE(first.MovePixelDataTo(vol));
        ASSERT_EQ(vol.GetMemoryManager(), &pool);
        ASSERT_TRUE(second.GetPixelDataByReference(vol));
        EXPECT_EQ(pool.m_nReturned, 2);
        EXPECT_EQ(vol.GetMemoryManager(), nullptr);
        vol.FreeMemory();
        EXPECT_EQ(pool.m_nReturned, 2);
        EXPECT_EQ(LastByte(*second.GetVolume(), 1), 0x5A);
        second.FreeMemory();
        EXPECT_EQ(pool.m_nReturned, 4);
    }
    {
        // Set: the attribute's own pool slices go back; the volume's stay the volume's.
        Attr attr, source;
        ASSERT_TRUE(attr.GetImpl()->Allocate(nType, 4, 3, 2, 1, 0, &pool));
        ASSERT_TRUE(source.GetImpl()->Allocate(nType, 4, 3, 1, 1, 0, &pool));
        Volume vol;
        ASSERT_TRUE(source.MovePixelDataTo(vol));
        FillBytes(vol, 0x3C);
        ASSERT_TRUE(attr.SetPixelDataByReference(vol, 1, 0));
        EXPECT_EQ(pool.m_nReturned, 6);
        EXPECT_EQ(attr.GetVolume()->GetMemoryManager(), nullptr);
        attr.FreeMemory();
        EXPECT_EQ(pool.m_nReturned, 6);
        EXPECT_EQ(LastByte(vol, 0), 0x3C);
        vol.FreeMemory();
        EXPECT_EQ(pool.m_nReturned, 7);
    }
    EXPECT_EQ(pool.m_nAllocated, 7);
    EXPECT_TRUE(pool.m_Live.empty());
}

} // namespace

TEST(WidePixelDataTest, ByReferenceGivesNoForeignBlocksToAManager)
{
    {
        SCOPED_TRACE("OL");
        CheckByReferenceGivesNoForeignBlocks<AttributePixelData32Bit>(ImageDataBase::enumSigned32Bit);
    }
    {
        SCOPED_TRACE("OD");
        CheckByReferenceGivesNoForeignBlocks<AttributePixelData64Bit>(ImageDataBase::enumUnsigned64Bit);
    }
    {
        SCOPED_TRACE("OF");
        CheckByReferenceGivesNoForeignBlocks<AttributePixelData32BitFloat>(ImageDataBase::enumFloat);
    }
}

TEST(WidePixelDataTest, WriteAndReadElements)
{
    struct Row {
        const char* ts;
        bool explicitVR;
        int endian;
    } rows[] = {{"1.2.840.10008.1.2.1", true, 0},
                {"1.2.840.10008.1.2", false, 0},
                {"1.2.840.10008.1.2.1.64", true, 0},
                {"1.2.840.10008.1.2.2", true, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ts);
        AttributeManager m;
        m.AddAttribute(MakeString(0x0002, 0x0010, r.ts, AttributeString::enumUI));
        for (auto e : {std::make_pair(0x0100, 32), std::make_pair(0x0101, 32), std::make_pair(0x0103, 1),
                       std::make_pair(0x0010, 2), std::make_pair(0x0011, 3), std::make_pair(0x0002, 1)})
            m.AddAttribute(MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(0x0028, e.first,
                                                                                  {static_cast<unsigned short>(e.second)}));
        AttributePixelData32Bit a;
        ASSERT_TRUE(a.AllocateSigned(3, 2, 1, 1, 0));
        for (int i = 0; i < 6; ++i) a.GetSigned32()->GetSlice(0)->GetBuffer()[i] = -100000 * i;
        ErrorLog log;
        MemoryFile file;
        OpenStream(file, r.endian);
        ASSERT_TRUE(a.Write(file, log, r.explicitVR, m)) << Text(log.GetErrorLog());
        const std::vector<unsigned char> bytes = StreamBytes(file);
        const std::size_t nHeader = r.explicitVR ? (std::string(r.ts) == "1.2.840.10008.1.2.1.64" ? 16 : 12) : 8;
        EXPECT_EQ(bytes.size(), nHeader + 24);
        if (r.explicitVR) {
            EXPECT_EQ(bytes[4], 'O');
            EXPECT_EQ(bytes[5], 'L');
            EXPECT_EQ(bytes[6], 0);
            EXPECT_EQ(bytes[7], 0);
        }
        file.SeekToBeginning();
        AttributePixelData32Bit b;
        ASSERT_TRUE(b.ReadWithVRCheck(file, log, r.explicitVR, &m)) << Text(log.GetErrorLog());
        EXPECT_TRUE(a == b);
        EXPECT_TRUE(b.IsSigned());
    }

    // OD: no reserved field and an 8-byte length.
    AttributeManager m;
    m.AddAttribute(MakeString(0x0002, 0x0010, "1.2.840.10008.1.2.1", AttributeString::enumUI));
    AttributePixelData64Bit od;
    od.AllocateUnsigned(1, 1, 1, 1, 0);
    od.GetUnsigned64()->GetSlice(0)->At(0, 0) = 0x0102030405060708UL;
    ErrorLog log;
    MemoryFile file;
    OpenStream(file);
    ASSERT_TRUE(od.Write(file, log, true, m));
    const std::vector<unsigned char> bytes = StreamBytes(file);
    ASSERT_EQ(bytes.size(), 14u + 8u);
    EXPECT_EQ(bytes[6], 8);
    for (int i = 7; i < 14; ++i) EXPECT_EQ(bytes[i], 0);

    // OF in RLE is refused; OD and OL in RLE are written uncompressed, and OL reads back.
    m.DeleteAttribute(0x0002, 0x0010);
    m.GetImpl()->SetTransferSyntaxText(DcsString(""));
    m.AddAttribute(MakeString(0x0002, 0x0010, "1.2.840.10008.1.2.5", AttributeString::enumUI));
    AttributePixelData32BitFloat of;
    of.Allocate(1, 1, 1, 1, 0);
    MemoryFile f2;
    OpenStream(f2);
    ErrorLog log2;
    EXPECT_FALSE(of.Write(f2, log2, true, m));
    EXPECT_NE(Text(log2.GetErrorLog()).find("Use uncompressed transfer syntax for writing 32 bit pixel data"),
              std::string::npos);
    MemoryFile f3;
    OpenStream(f3);
    EXPECT_TRUE(od.Write(f3, log2, true, m));
    AttributePixelData32Bit ol;
    ol.AllocateSigned(2, 1, 1, 1, 0);
    ol.GetSigned32()->GetSlice(0)->At(0, 0) = -7;
    ol.GetSigned32()->GetSlice(0)->At(1, 0) = 0x01020304;
    MemoryFile f5;
    OpenStream(f5);
    ErrorLog log5;
    ASSERT_TRUE(ol.Write(f5, log5, true, m)) << Text(log5.GetErrorLog());
    const std::vector<unsigned char> olBytes = StreamBytes(f5);
    const std::vector<unsigned char> olExpected = {0xE0, 0x7F, 0x11, 0x00, 'O', 'L', 0, 0, 8, 0, 0, 0,
                                                   0xF9, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(olBytes, olExpected);
    f5.SeekToBeginning();
    for (auto e : {std::make_pair(0x0100, 32), std::make_pair(0x0101, 32), std::make_pair(0x0103, 1),
                   std::make_pair(0x0010, 1), std::make_pair(0x0011, 2), std::make_pair(0x0002, 1)})
        m.AddAttribute(MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(0x0028, e.first,
                                                                              {static_cast<unsigned short>(e.second)}));
    AttributePixelData32Bit olBack;
    ASSERT_TRUE(olBack.ReadWithVRCheck(f5, log5, true, &m)) << Text(log5.GetErrorLog());
    EXPECT_TRUE(olBack == ol);

    // Header VR "OW" read into an OL attribute.
    MemoryFile f4;
    StreamFrom(f4, {0xE0, 0x7F, 0x11, 0x00, 'O', 'W', 0, 0, 0, 0, 0, 0});
    AttributePixelData32Bit wrong;
    ErrorLog log3;
    EXPECT_FALSE(wrong.ReadWithVRCheck(f4, log3, true, &m));
    EXPECT_NE(Text(log3.GetErrorLog()).find("VR must be OL"), std::string::npos);
}

TEST(WidePixelDataTest, ManagerSharingPathsAreSound)
{
    AttributePixelData32Bit p32;
    p32.AllocateUnsigned(4, 4, 2, 1, 0);
    p32.GetUnsigned32()->GetSlice(1)->Zero(42);
    AttributePixelData64Bit p64;
    p64.AllocateSigned(2, 2, 1, 1, 0);
    p64.GetSigned64()->GetSlice(0)->Zero(-1);
    AttributePixelData32BitFloat pf;
    pf.Allocate(2, 2, 1, 1, 0);
    pf.GetFloat()->GetSlice(0)->Zero(0.5f);
    {
        AttributeManager m;
        ASSERT_TRUE(m.AddAttributeByReference(&p32));
        ASSERT_TRUE(m.AddAttributeByReference(&p64));
        ASSERT_TRUE(m.AddAttributeByReference(&pf));
        AttributeManager copy(m);
        AttributeManager selective;
        m.CopyAttributes(AttributeManager::enumSelectAll, selective);
        EXPECT_TRUE(copy == m);
        AttributePixelData32Bit got;
        ASSERT_TRUE(m.GetAttribute(got));
        EXPECT_TRUE(got == p32);
        EXPECT_NE(got.GetUnsigned32()->GetSlice(1)->GetBuffer(), p32.GetUnsigned32()->GetSlice(1)->GetBuffer());
        m.DeletePixelData32Bit();
        m.FreeMemory();
    }
    EXPECT_EQ(p32.GetUnsigned32()->GetSlice(1)->At(3, 3), 42u);
    EXPECT_EQ(p64.GetSigned64()->GetSlice(0)->At(1, 1), -1);

    // Owned copies in a manager, moved out with MoveData (move data on read).
    AttributeManager owned;
    owned.AddAttribute(pf);
    AttributePixelData32BitFloat* pHeld = nullptr;
    ASSERT_TRUE(owned.FindAttribute(pHeld));
    AttributePixelData32BitFloat taken;
    ASSERT_TRUE(taken.MoveData(*pHeld));
    EXPECT_EQ(pHeld->GetSizeInBytes(), 0u);
    EXPECT_EQ(taken.GetFloat()->GetSlice(0)->At(1, 1), 0.5f);
}
