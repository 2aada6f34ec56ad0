// SectionCommon and Section: defaults, the geometry setters' normalisation and slicing
// direction, copies and ids, equality within tolerances, focal spots, filters and the
// rescale applied to the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "CTTestUtil.h"

using namespace ZORVA;
using namespace CTTest;

namespace section_test {

void ExpectVector(const Vector3D<float>& v, float x, float y, float z, const char* pWhat)
{
    EXPECT_NEAR(v.x, x, 1e-6) << pWhat;
    EXPECT_NEAR(v.y, y, 1e-6) << pWhat;
    EXPECT_NEAR(v.z, z, 1e-6) << pWhat;
}

TEST(SectionTest, Defaults)
{
    Section section(7);
    EXPECT_EQ(section.GetSectionId(), 7);
    EXPECT_EQ(section.GetWidth(), 0);
    EXPECT_EQ(section.GetDepth(), 0);
    EXPECT_EQ(section.GetPixelDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_FLOAT_EQ(section.GetColumnSpacing(), 1.0f);
    EXPECT_FLOAT_EQ(section.GetSliceSpacing(), 1.0f);
    EXPECT_FLOAT_EQ(section.GetSliceThickness(), 1.0f);
    ExpectVector(section.GetRowOrientation(), 1, 0, 0, "row");
    ExpectVector(section.GetColumnOrientation(), 0, 1, 0, "column");
    EXPECT_TRUE(section.GetSlicingDirection());
    EXPECT_EQ(section.GetImagePixelPresentation(), CommonImageDescription::enumPresentationMonochrome);
    EXPECT_EQ(section.GetImageVolumeBasedCalculationTechnique(), CommonImageDescription::enumTechniqueNone);
    EXPECT_EQ(section.GetImageVolumetricProperties(), CommonImageDescription::enumPropertiesVolume);
    EXPECT_STREQ(section.GetRescaleType().Get(), "unknown");
    EXPECT_EQ(section.GetFilterMaterial(), CTTypes::CTXRayDetails::enumUnknownFilterMaterial);
    EXPECT_EQ(section.GetFilterType(), CTTypes::CTXRayDetails::enumNone);
    EXPECT_TRUE(section.HasOneFocalSpotSize());
    EXPECT_FALSE(section.HasTwoFocalSpotSizes());
    EXPECT_FLOAT_EQ(section.GetFocalSpotSize(), 0.0f);
}

TEST(SectionTest, PlaneOrientationAndSlicingDirection)
{
    SectionCommon section;
    section.SetPlaneOrientation(Vector3D<float>(2, 0, 0), Vector3D<float>(0, 3, 0));
    ExpectVector(section.GetRowOrientation(), 1, 0, 0, "row");
    ExpectVector(section.GetColumnOrientation(), 0, 1, 0, "column");
    ExpectVector(section.GetSliceNormal(), 0, 0, 1, "normal");
    section.SetSlicingDirection(false);
    ExpectVector(section.GetSliceNormal(), 0, 0, -1, "negative");
    EXPECT_TRUE(section.IsSlicingDirectionNegative());
    section.SetSlicingDirection(true);
    ExpectVector(section.GetSliceNormal(), 0, 0, 1, "positive");
    section.SetSlicingDirection(false);
    section.SetPlaneOrientation(Vector3D<float>(0, 1, 0), Vector3D<float>(0, 0, 1));
    EXPECT_TRUE(section.GetSlicingDirection());
    ExpectVector(section.GetSliceNormal(), 1, 0, 0, "new plane");

    // Too short to normalise: stored as given; parallel vectors leave a normal of length 0.
    section.SetPlaneOrientation(Vector3D<float>(0, 0, 0), Vector3D<float>(0, 2, 0));
    ExpectVector(section.GetRowOrientation(), 0, 0, 0, "zero row");
    ExpectVector(section.GetColumnOrientation(), 0, 1, 0, "column");
    section.SetPlaneOrientation(Vector3D<float>(1, 0, 0), Vector3D<float>(2, 0, 0));
    ExpectVector(section.GetSliceNormal(), 0, 0, 0, "parallel");
}

TEST(SectionTest, CopyAssignmentAndFreeMemory)
{
    CT ct;
    Section& source = *AddPatternSection(ct, 4, 3, 2, 5.0f);
    source.SetSectionId(3);
    source.SetFocalSpotSizesInMM(0.5f, 1.2f);
    Section copy(source);
    EXPECT_EQ(copy.GetSectionId(), 0);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(Voxel<unsigned short>(copy, 1, 2), 102);

    Section assigned(9);
    assigned = source;
    EXPECT_EQ(assigned.GetSectionId(), 9);
    EXPECT_TRUE(assigned == source);

    assigned.FreeMemory();
    EXPECT_EQ(assigned.GetSectionId(), 9);
    EXPECT_EQ(assigned.GetDepth(), 0);
    EXPECT_TRUE(assigned == Section());
}

// Each case changes one value of b; the sections then compare as said.
TEST(SectionTest, Equality)
{
    struct Case {
        const char* m_pName;
        std::function<void(Section&)> m_change;
        bool m_bEqual;
    };
    const Case cases[] = {
        {"section id", [](Section& s) { s.SetSectionId(4); }, true},
        {"spacing by 0.00005", [](Section& s) { s.SetSpacingInMM(1.00005f, 1, 1); }, true},
        {"spacing by 0.001", [](Section& s) { s.SetSpacingInMM(1.001f, 1, 1); }, false},
        {"slice thickness by 0.00005", [](Section& s) { s.SetSliceThickness(1.00005f); }, false},
        {"position NaN", [](Section& s) { s.SetPositionInMM(std::numeric_limits<float>::quiet_NaN(), 0, 0); }, false},
        {"slicing direction", [](Section& s) { s.SetSlicingDirection(false); }, false},
        {"KVP 120.000001", [](Section& s) { s.SetKVP(120.000001f); }, true},
        {"rescale type", [](Section& s) { s.SetRescaleType(DcsLongString("HU")); }, false},
        {"two filter materials",
         [](Section& s) {
             Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL> v;
             v.Add(CTTypes::CTXRayDetails::enumCopper);
             v.Add(CTTypes::CTXRayDetails::enumAluminum);
             s.SetFilterMaterials(v);
         },
         false},
        {"focal spots", [](Section& s) { s.SetFocalSpotSizesInMM(0.5f, 1.2f); }, false},
        {"pixels", [](Section& s) { s.GetPixelData().Allocate(ImageDataBase::enumSigned16Bit, 2, 2, 1); }, false},
    };
    for (const Case& c : cases) {
        Section a, b;
        a.SetKVP(120.0f);
        b.SetKVP(120.0f);
        a.SetFilterMaterial(CTTypes::CTXRayDetails::enumCopper);
        b.SetFilterMaterial(CTTypes::CTXRayDetails::enumCopper);
        c.m_change(b);
        EXPECT_EQ(a == b, c.m_bEqual) << c.m_pName;
        EXPECT_EQ(a != b, !c.m_bEqual) << c.m_pName;
    }
}

TEST(SectionTest, FocalSpotsAndFilters)
{
    Section section;
    section.SetFocalSpotSizesInMM(0.5f, 1.2f);
    EXPECT_TRUE(section.HasTwoFocalSpotSizes());
    EXPECT_FLOAT_EQ(section.GetFocalSpotSize(), 0.5f);
    EXPECT_FLOAT_EQ(section.GetFocalSpotLargeSize(), 1.2f);
    section.SetFocalSpotSizeInMM(0.8f);
    EXPECT_TRUE(section.HasOneFocalSpotSize());
    float fSmall = -1, fLarge = -1;
    section.GetFocalSpotSize(fSmall, fLarge);
    EXPECT_FLOAT_EQ(fSmall, 0.0f);
    EXPECT_FLOAT_EQ(fLarge, 0.0f);
    EXPECT_FLOAT_EQ(section.GetFocalSpotSmallSize(), 0.0f);

    Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL> three(3);
    three[0] = CTTypes::CTXRayDetails::enumLead;
    section.SetFilterMaterials(three);
    EXPECT_EQ(section.GetFilterMaterial(), CTTypes::CTXRayDetails::enumLead);
    section.SetFilterMaterial(CTTypes::CTXRayDetails::enumCopper);
    EXPECT_EQ(section.GetFilterMaterials().GetSize(), 1u);
    section.SetFilterMaterials(Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>());
    EXPECT_EQ(section.GetFilterMaterial(), CTTypes::CTXRayDetails::enumUnknownFilterMaterial);
}

// The rescale applied: the identity (within 0.00001) changes nothing; a rescale that
// fits changes the voxels and becomes the identity; one that would not fit the element
// type changes nothing at all.
TEST(SectionTest, ApplyRescaleToImage)
{
    struct Case {
        const char* m_pName;
        float m_fSlope;
        float m_fIntercept;
        short m_nExpected;  // voxel 100 afterwards
        bool m_bApplied;
    };
    const Case cases[] = {
        {"identity", 1.000001f, 0.000001f, 100, false},
        {"fits", 2.0f, -1024.0f, -824, true},
        {"beyond the type", 400.0f, 0.0f, 100, false},
    };
    for (const Case& c : cases) {
        Section section;
        section.GetPixelData().Allocate(ImageDataBase::enumSigned16Bit, 2, 1, 1);
        section.GetPixelData().GetSigned16()->GetSlice(0)->GetBuffer()[0] = 100;
        section.GetPixelData().GetSigned16()->GetSlice(0)->GetBuffer()[1] = 1;
        section.SetRescaleSlope(c.m_fSlope);
        section.SetRescaleIntercept(c.m_fIntercept);
        section.ApplyRescaleToImage();
        EXPECT_EQ(Voxel<short>(section, 0, 0), c.m_nExpected) << c.m_pName;
        EXPECT_EQ(section.GetRescaleSlope() == 1.0f && section.GetRescaleIntercept() == 0.0f, c.m_bApplied)
            << c.m_pName;
        section.ApplyRescaleToImage();
        EXPECT_EQ(Voxel<short>(section, 0, 0), c.m_nExpected) << c.m_pName << " twice";
    }
}

// A float volume: NaN and infinite voxels fit a float and are rescaled with the rest; a
// finite voxel whose result lies beyond the float range stops the rescale.
TEST(SectionTest, ApplyRescaleToAFloatImage)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* m_pName;
        float m_fOther;     // voxel 1 (voxel 0 is 3)
        float m_fExpected;  // voxel 1 afterwards
        bool m_bApplied;
    };
    const Case cases[] = {
        {"finite", 5.0f, 11.0f, true},
        {"NaN", fNaN, fNaN, true},
        {"infinite", fInf, fInf, true},
        {"negative infinite", -fInf, -fInf, true},
        {"beyond the float range", 3e38f, 3e38f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pName);
        Section section;
        ASSERT_TRUE(section.GetPixelData().Allocate(ImageDataBase::enumFloat, 2, 1, 1));
        section.GetPixelData().GetFloat()->GetSlice(0)->GetBuffer()[0] = 3.0f;
        section.GetPixelData().GetFloat()->GetSlice(0)->GetBuffer()[1] = c.m_fOther;
        section.SetRescaleSlope(2.0f);
        section.SetRescaleIntercept(1.0f);
        section.ApplyRescaleToImage();
        EXPECT_EQ(Voxel<float>(section, 0, 0), c.m_bApplied ? 7.0f : 3.0f);
        const float fAfter = Voxel<float>(section, 0, 1);
        if (std::isnan(c.m_fExpected))
            EXPECT_TRUE(std::isnan(fAfter)) << fAfter;
        else
            EXPECT_EQ(fAfter, c.m_fExpected);
        EXPECT_EQ(section.GetRescaleSlope() == 1.0f && section.GetRescaleIntercept() == 0.0f, c.m_bApplied);
    }
}

TEST(SectionTest, CompareByPositionZ)
{
    SectionCommon a, b, c;
    a.SetPositionInMM(0, 0, 1);
    b.SetPositionInMM(0, 0, 5);
    c.SetPositionInMM(0, 0, 3);
    std::vector<const SectionCommon*> v = {&a, &b, &c};
    std::sort(v.begin(), v.end(), SectionCommon::CompareByPositionZ);
    EXPECT_EQ(v, (std::vector<const SectionCommon*>{&b, &c, &a}));
}

}  // namespace section_test
