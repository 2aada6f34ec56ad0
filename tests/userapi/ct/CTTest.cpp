// The user-level CT: defaults and CT values, the section list and its iterator, the
// SOP class of the pixel data, copies and equality, and sections added from a
// caller's pixels without copying them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CTTestUtil.h"

using namespace ZORVA;
using namespace CTTest;

namespace ct_test {

TEST(CTTest, DefaultsAndInitialize)
{
    CT ct;
    EXPECT_EQ(ct.GetNumberOfSections(), 0u);
    EXPECT_EQ(ct.GetNumberOfFilesToCreate(), 0u);
    EXPECT_TRUE(ct.GetSopClassUID().IsEmpty());
    EXPECT_EQ(ct.GetPhotometricInterpretation(), ImagePixelMacro::enumUnknownPhotometricInterpretation);
    EXPECT_TRUE(ct.IsStandard());
    EXPECT_EQ(ct.GetImageFlavor(), CTTypes::CTImage::enumUnknownImageFlavor);
    EXPECT_EQ(ct.GetInstanceNumber(), 0);
    EXPECT_TRUE(ct.GetImageAcquisitionDate().IsEmpty());
    EXPECT_EQ(ct.GetCoordinateSystem(), ImageCommon::enumLHS);
    EXPECT_EQ(ct.GetImageOrigin(), ImageCommon::enumMachine);
    EXPECT_EQ(ct.GetModality(), IODCommon::enumCT);

    CT made(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
            CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
    DcsDate today;
    today.SetToday();
    EXPECT_TRUE(made.GetImageAcquisitionDate() == today);
    EXPECT_TRUE(made.GetContentDate() == today);
    EXPECT_EQ(made.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
    EXPECT_EQ(made.GetImageFlavor(), CTTypes::CTImage::enumVolume);
    EXPECT_EQ(made.GetOOIImageCharacteristics(), ImageCharacteristics::enumHighEnergy);
    EXPECT_EQ(made.GetOOIType(), ObjectOfInspectionModule::enumTypeBaggage);
}

TEST(CTTest, Values)
{
    CT ct;
    ct.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    EXPECT_FALSE(ct.SetPhotometricInterpretation(static_cast<ImagePixelMacro::PHOTOMETRIC_INTERPRETATION>(11)));
    EXPECT_EQ(ct.GetPhotometricInterpretation(), ImagePixelMacro::enumUnknownPhotometricInterpretation);
    EXPECT_TRUE(ct.SetImageAcquisitionDuration(3.0));
    EXPECT_FALSE(ct.SetImageAcquisitionDuration(-1.0));
    EXPECT_DOUBLE_EQ(ct.GetImageAcquisitionDuration(), 3.0);
    EXPECT_FALSE(ct.SetImageAcquisitionDateAndTime(DcsDate("20261314"), DcsTime("101500")));
    EXPECT_FALSE(ct.SetContentDateAndTime(DcsDate(), DcsTime("101500")));
    ct.SetSDI();
    EXPECT_TRUE(ct.IsSDI());
    EXPECT_FALSE(ct.IsCDI());
    ct.SetStandard();
    EXPECT_FALSE(ct.IsSDI());
    EXPECT_TRUE(ct.IsStandard());
}

// The SOP class follows the first section's pixel type and the SDI/CDI data type.
TEST(CTTest, SopClassUID)
{
    struct Case {
        ImageDataBase::IMAGE_DATA_TYPE m_nType;
        int m_nDataType;  // 0 standard, 1 CDI, 2 SDI
        const char* m_pUID;
    };
    const Case cases[] = {
        {ImageDataBase::enumUnsigned16Bit, 0, "1.2.840.10008.5.1.4.1.1.501.1"},
        {ImageDataBase::enumSigned8Bit, 0, "1.2.840.10008.5.1.4.1.1.501.1"},
        {ImageDataBase::enumSigned32Bit, 0, "1.2.840.10008.5.1.4.1.1.501.1.1"},
        {ImageDataBase::enumUnsigned64Bit, 0, "1.2.840.10008.5.1.4.1.1.501.1.2"},
        {ImageDataBase::enumFloat, 0, "1.2.840.10008.5.1.4.1.1.501.1.3"},
    };
    for (const Case& c : cases) {
        CT ct;
        ASSERT_NE(ct.AddSection(2, 2, 1, c.m_nType), nullptr);
        ct.AddSection(2, 2, 1, ImageDataBase::enumFloat);
        EXPECT_STREQ(ct.GetSopClassUID().Get(), c.m_pUID) << c.m_nType;
    }
    // SDI and CDI choose from the same table as the aggregate.
    CT sdi;
    sdi.AddSection(2, 2, 1, ImageDataBase::enumUnsigned16Bit);
    sdi.SetSDI();
    CTModule module;
    module.GetSeries().SetDataType(CTTypes::CTSeries::enumSDI);
    module.SetImage(AggregateTest::CTImageOf<unsigned short>());
    module.SelectSopClassUIDForWrite();
    EXPECT_STREQ(sdi.GetSopClassUID().Get(), module.GetSopCommonModule().GetSopClassUID().Get());
    EXPECT_STRNE(sdi.GetSopClassUID().Get(), "1.2.840.10008.5.1.4.1.1.501.1");
}

TEST(CTTest, SectionList)
{
    CT ct;
    EXPECT_EQ(ct.AddSection(0, 512, 10, ImageDataBase::enumUnsigned16Bit), nullptr);
    EXPECT_EQ(ct.GetNumberOfSections(), 0u);
    Section* pFirst = ct.AddSection(8, 8, 10, ImageDataBase::enumUnsigned16Bit);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetDepth(), 10);
    ct.AddSection(8, 8, 1, ImageDataBase::enumUnsigned16Bit);
    ct.AddSection(4, 4, 1, ImageDataBase::enumUnsigned16Bit);
    EXPECT_EQ(ct.GetNumberOfFilesToCreate(), 2u);
    EXPECT_EQ(ct.GetSectionByIndex(-1), nullptr);
    EXPECT_EQ(ct.GetSectionByIndex(3), nullptr);

    Section* pInserted = ct.InsertSection(1);
    ASSERT_NE(pInserted, nullptr);
    EXPECT_EQ(ct.GetSectionByIndex(1), pInserted);
    EXPECT_NE(ct.InsertSection(4), nullptr);
    EXPECT_EQ(ct.InsertSection(6), nullptr);
    EXPECT_TRUE(ct.HasSection(pInserted));
    EXPECT_TRUE(ct.DeleteSection(pInserted));
    EXPECT_FALSE(ct.HasSection(pInserted));
    EXPECT_FALSE(ct.DeleteSection(5u));
    EXPECT_EQ(ct.GetSectionByIndex(0), pFirst);

    std::vector<int> vIndices;
    for (CT::Iterator it = ct.Begin(); it != ct.End(); ++it) {
        ASSERT_NE(*it, nullptr);
        vIndices.push_back(it.GetIndex());
    }
    EXPECT_EQ(vIndices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ct.End().GetIndex(), -1);
    EXPECT_EQ(CT::Iterator(ct, ITERATION_DIRECTION_BACKWARD).GetIndex(), 0);

    ct.SetNumberOfSections(3);
    EXPECT_EQ(ct.GetNumberOfSections(), 3u);
    EXPECT_EQ(ct.GetSectionByIndex(0)->GetDepth(), 0);
    ct.DeleteAllSections();
    EXPECT_TRUE(ct.Begin() == ct.End());
}

// Copies hold equal sections; the order of the sections does not matter to equality,
// but each section of one side matches its own section of the other.
TEST(CTTest, CopyAndEquality)
{
    CT ct;
    MakeValidCT(ct);
    AddPatternSection(ct, 4, 3, 2, 0.0f, 0);
    AddPatternSection(ct, 4, 3, 2, 5.0f, 1000);
    CT copy(ct);
    EXPECT_TRUE(copy == ct);
    EXPECT_EQ(Voxel<unsigned short>(*copy.GetSectionByIndex(1), 0, 0), 1000);

    CT reversed;
    MakeValidCT(reversed);
    AddPatternSection(reversed, 4, 3, 2, 5.0f, 1000);
    AddPatternSection(reversed, 4, 3, 2, 0.0f, 0);
    EXPECT_TRUE(reversed == ct);

    CT twice;
    MakeValidCT(twice);
    AddPatternSection(twice, 4, 3, 2, 0.0f, 0);
    AddPatternSection(twice, 4, 3, 2, 0.0f, 0);
    EXPECT_FALSE(twice == ct);
    EXPECT_FALSE(ct == twice);

    copy.FreeMemory();
    EXPECT_EQ(copy.GetNumberOfSections(), 0u);
    EXPECT_EQ(copy.GetImageOrigin(), ImageCommon::enumMachine);
}

// A section from the caller's volume by reference or by ownership transfer lies over
// the caller's own pixel memory: no pixel is copied.
TEST(CTTest, AddSectionCopiesNoPixel)
{
    for (MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy : {MemoryPolicy::DOES_NOT_OWN_SLICES, MemoryPolicy::OWNS_SLICES}) {
        Array3DLarge<unsigned short> frames = Frames<unsigned short>(4, 3, 3);
        std::vector<const unsigned short*> vBuffers;
        for (uint32_t f = 0; f < 3; ++f)
            vBuffers.push_back(frames.GetSlice(f)->GetBuffer());
        CT ct;
        Section* pSection = ct.AddSection(frames, nPolicy, Array3DLargeBase::EARLY_OUT);
        ASSERT_NE(pSection, nullptr);
        const Array3DLarge<unsigned short>* pHeld = pSection->GetPixelData().GetUnsigned16();
        ASSERT_NE(pHeld, nullptr);
        for (uint32_t f = 0; f < 3; ++f) {
            EXPECT_EQ(pHeld->GetSlice(f)->GetBuffer(), vBuffers[f]) << nPolicy;
            EXPECT_EQ(frames.GetSlice(f)->OwnsData(), nPolicy == MemoryPolicy::DOES_NOT_OWN_SLICES) << nPolicy;
        }

        Volume vol;
        vol.Allocate(ImageDataBase::enumSigned16Bit, 4, 3, 2);
        const short* pBuffer = vol.GetSigned16()->GetSlice(1)->GetBuffer();
        Section* pFromVolume = ct.AddSection(vol, nPolicy, Array3DLargeBase::EARLY_OUT);
        ASSERT_NE(pFromVolume, nullptr);
        EXPECT_EQ(pFromVolume->GetPixelData().GetSigned16()->GetSlice(1)->GetBuffer(), pBuffer) << nPolicy;
    }
}

// Part of an array: the slices from one iterator up to another, in its direction.
TEST(CTTest, AddSectionFromSliceRange)
{
    Array3DLarge<unsigned short> frames = Frames<unsigned short>(4, 3, 5);
    CT ct;
    Array3DLarge<unsigned short>::Iterator itStart(frames);
    ++itStart;
    Array3DLarge<unsigned short>::Iterator itEnd(frames);
    itEnd += 4;
    Section* pSection = ct.AddSection(itStart, itEnd, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    ASSERT_NE(pSection, nullptr);
    ASSERT_EQ(pSection->GetDepth(), 3);
    EXPECT_EQ(Voxel<unsigned short>(*pSection, 0, 0), 100);
    EXPECT_EQ(Voxel<unsigned short>(*pSection, 2, 0), 300);

    // A slice of another size in the range: a debug slice in its place, of zeros when
    // no fill value is given.
    Array3DLarge<unsigned short> mixed = Frames<unsigned short>(4, 3, 4, 1);
    mixed.GetSlice(2)->SetSize(5, 3);
    {
        // Memory left dirty for the allocations to come.
        std::vector<unsigned short*> vDirty;
        for (int i = 0; i < 8; ++i)
            vDirty.push_back(new unsigned short[12]);
        for (unsigned short* p : vDirty) {
            std::fill(p, p + 12, static_cast<unsigned short>(0xABCD));
            delete[] p;
        }
    }
    Section* pDebug = ct.AddSection(Array3DLarge<unsigned short>::Iterator(mixed), Array3DLarge<unsigned short>::Iterator(),
                                    MemoryPolicy::OWNS_SLICES, Array3DLargeBase::ADD_DEBUG_SLICE);
    ASSERT_NE(pDebug, nullptr);
    ASSERT_EQ(pDebug->GetDepth(), 4);
    EXPECT_EQ(Voxel<unsigned short>(*pDebug, 3, 0), 301);
    for (uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(Voxel<unsigned short>(*pDebug, 2, i), 0) << i;
    }

    Array3DLarge<unsigned short>::Iterator itEmpty(frames);
    Section* pEmpty = ct.AddSection(itEmpty, itEmpty, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetDepth(), 0);
}

}  // namespace ct_test
