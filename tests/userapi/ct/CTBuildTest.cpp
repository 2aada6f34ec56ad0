// Sections built from the frames of CT aggregates: runs of even spacing, slow drift,
// groups per plane orientation, several aggregates interleaved, an oblique stack, and
// the pixel data moved or copied.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "CTTestUtil.h"
#include "modality/aggregates/CTModule.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"
#include "userapi/BuildSections.h"

using namespace ZORVA;
using namespace CTTest;

namespace ct_build_test {

// FrameGroup::AddFrame: the normal decides membership, the shared orientation wins over
// the frame's own, and a frame lies at the shared position stepped by the slice
// thickness along the normal, else at its own position.
TEST(CTBuildTest, FrameGroupAddFrame)
{
    using Macros = CTTypes::CTMultiframeFunctionalGroupMacros;
    const auto own = [](const Macros* p) { return p->GetPlaneOrientation(); };
    PlaneOrientation axial, coronal;
    axial.SetImageOrientation(1, 0, 0, 0, 1, 0);
    coronal.SetImageOrientation(1, 0, 0, 0, 0, -1);
    PlanePosition origin;
    origin.SetImagePosition(1, 2, 3);
    PixelMeasurement measurement;
    measurement.SetSliceThickness(2.5f);
    Macros frame;
    frame.SetPlaneOrientation(coronal);
    PlanePosition ownPosition;
    ownPosition.SetImagePosition(7, 8, 9);
    frame.SetPlanePosition(ownPosition);

    SectionBuilding::FrameGroup group;
    ASSERT_TRUE(group.AddFrame(&axial, &origin, &measurement, &frame, 2, 5, own));
    ASSERT_EQ(group.m_vFrames.size(), 1u);
    EXPECT_EQ(group.m_vFrames[0].m_nFrame, 2u);
    EXPECT_EQ(group.m_vFrames[0].m_nModule, 5u);
    EXPECT_FLOAT_EQ(group.m_normal.z, 1.0f);
    EXPECT_FLOAT_EQ(group.m_vFrames[0].m_position.z, 3.0f + 2 * 2.5f);
    EXPECT_FLOAT_EQ(group.m_vFrames[0].m_position.x, 1.0f);

    // Without a shared orientation the frame's own (coronal) one counts: another normal.
    EXPECT_FALSE(group.AddFrame<PlaneOrientation>(nullptr, &origin, &measurement, &frame, 3, 5, own));
    EXPECT_EQ(group.m_vFrames.size(), 1u);

    SectionBuilding::FrameGroup coronalGroup;
    ASSERT_TRUE(coronalGroup.AddFrame<PlaneOrientation>(nullptr, nullptr, nullptr, &frame, 0, 1, own));
    EXPECT_FLOAT_EQ(coronalGroup.m_normal.y, 1.0f);
    EXPECT_FLOAT_EQ(coronalGroup.m_vFrames[0].m_position.x, 7.0f);
    EXPECT_FLOAT_EQ(coronalGroup.m_vFrames[0].m_position.z, 9.0f);

    // No orientation at all: the default axial plane; no position: the origin.
    ASSERT_TRUE((group.AddFrame<PlaneOrientation, Macros>(nullptr, nullptr, nullptr, nullptr, 4, 0, own)));
    EXPECT_FLOAT_EQ(group.m_vFrames[1].m_position.z, 0.0f);
}

struct Orientation {
    float m_row[3];
    float m_column[3];
};

const Orientation kAxial = {{1, 0, 0}, {0, 1, 0}};
const Orientation kCoronal = {{1, 0, 0}, {0, 0, -1}};

// A CT aggregate of one 4 x 3 unsigned 16-bit frame per position (frame f holds the
// pattern from f * 100). With bSharedOrientation the orientation of the first frame
// is shared; otherwise the shared macro is empty and each frame has its own.
CTModule ModuleOf(const std::vector<Point3D<float> >& vPositions, const std::vector<Orientation>& vOrientations,
                  bool bSharedOrientation, uint32_t nFirst = 0)
{
    CTModule module = AggregateTest::ValidCT();
    const uint32_t n = uint32_t(vPositions.size());
    module.GetImage().SetImageInfo(3, 4, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
    module.GetImage().SetPixelData(Frames<unsigned short>(4, 3, n, nFirst));
    CTTypes::CTMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    groups.SetNumberOfFrames(uint16_t(n));
    CTTypes::CTMultiframeFunctionalGroupMacros* pShared = groups.GetSharedFunctionalGroups();
    pShared->DeletePlaneOrientation();
    pShared->AllocatePlaneOrientation();
    if (bSharedOrientation) {
        const Orientation& o = vOrientations[0];
        pShared->GetPlaneOrientation()->SetImageOrientation(o.m_row[0], o.m_row[1], o.m_row[2], o.m_column[0],
                                                            o.m_column[1], o.m_column[2]);
    }
    Array1D<CTTypes::CTMultiframeFunctionalGroupMacros> frames(n);
    for (uint32_t f = 0; f < n; ++f) {
        frames[f].AllocatePlanePosition();
        frames[f].GetPlanePosition()->SetImagePosition(vPositions[f].x, vPositions[f].y, vPositions[f].z);
        if (!bSharedOrientation) {
            const Orientation& o = vOrientations[f % vOrientations.size()];
            frames[f].AllocatePlaneOrientation();
            frames[f].GetPlaneOrientation()->SetImageOrientation(o.m_row[0], o.m_row[1], o.m_row[2], o.m_column[0],
                                                                 o.m_column[1], o.m_column[2]);
        }
    }
    groups.SetPerFrameFunctionalGroups(frames);
    return module;
}

std::vector<Point3D<float> > AlongZ(const std::vector<float>& vZ)
{
    std::vector<Point3D<float> > v;
    for (float z : vZ)
        v.push_back(Point3D<float>(-1.0f, -1.0f, z));
    return v;
}

// What one section should be: its frames (first pattern value / 100), spacing,
// direction and Z of its position.
struct ExpectedSection {
    std::vector<uint32_t> m_vFrames;
    float m_fSpacing;
    bool m_bPositive;
    float m_fZ;
};

struct RunCase {
    const char* m_pName;
    std::vector<float> m_vZ;
    std::vector<ExpectedSection> m_vSections;
};

void ExpectSections(const CT& ct, const std::vector<ExpectedSection>& vExpected, const std::string& strCase)
{
    ASSERT_EQ(ct.GetNumberOfSections(), vExpected.size()) << strCase;
    for (uint32_t s = 0; s < vExpected.size(); ++s) {
        const Section& section = *ct.GetSectionByIndex(int(s));
        const ExpectedSection& e = vExpected[s];
        ASSERT_EQ(section.GetDepth(), int(e.m_vFrames.size())) << strCase << " section " << s;
        for (uint32_t i = 0; i < e.m_vFrames.size(); ++i) {
            EXPECT_EQ(Voxel<unsigned short>(section, i, 0), e.m_vFrames[i] * 100) << strCase << " section " << s;
        }
        EXPECT_NEAR(section.GetSliceSpacing(), e.m_fSpacing, 1e-4) << strCase << " section " << s;
        EXPECT_EQ(section.GetSlicingDirection(), e.m_bPositive) << strCase << " section " << s;
        EXPECT_NEAR(section.GetPositionZ(), e.m_fZ, 1e-4) << strCase << " section " << s;
    }
}

TEST(CTBuildTest, RunsOfOneAggregate)
{
    const RunCase cases[] = {
        {"even", {0, 1, 2, 3}, {{{0, 1, 2, 3}, 1, true, 0}}},
        {"against the normal", {9, 8, 7}, {{{0, 1, 2}, 1, false, 9}}},
        {"two spacings", {0, 1, 2, 3, 5, 7, 9}, {{{0, 1, 2, 3}, 1, true, 0}, {{4, 5, 6}, 2, true, 5}}},
        {"a lone last frame", {0, 1, 2, 10}, {{{0, 1, 2}, 1, true, 0}, {{3}, 8, true, 10}}},
        {"slow drift", {0, 1.0f, 2.008f, 3.024f, 4.048f}, {{{0, 1, 2, 3, 4}, 1.024f, true, 0}}},
        {"one frame", {4}, {{{0}, 0, true, 4}}},
    };
    for (const RunCase& c : cases) {
        for (bool bMove : {true, false}) {
            CTModule module = ModuleOf(AlongZ(c.m_vZ), {kAxial}, true);
            std::vector<CTModule*> vSeries(1, &module);
            CT ct;
            ErrorLog log;
            EXPECT_TRUE(ct.Initialize(vSeries, log, bMove)) << c.m_pName << log.GetErrorLog().Get();
            ExpectSections(ct, c.m_vSections, std::string(c.m_pName) + (bMove ? " moved" : " copied"));
            Volume left;
            EXPECT_EQ(module.GetImage().GetPixelData(left), !bMove) << c.m_pName;
        }
    }
}

// The plane distance, not the largest coordinate step: a stack tilted by 30 degrees
// whose slices lie 2 mm apart along the normal is one section of spacing 2, and it is
// written back at the same positions.
TEST(CTBuildTest, ObliqueStack)
{
    const float c30 = std::cos(float(M_PI) / 6), s30 = std::sin(float(M_PI) / 6);
    const Orientation tilted = {{1, 0, 0}, {0, c30, s30}};
    const Vector3D<float> n(0, -s30, c30);
    std::vector<Point3D<float> > vPositions;
    for (int i = 0; i < 4; ++i)
        vPositions.push_back(Point3D<float>(5, 2 * i * n.y + 1, 2 * i * n.z - 3));
    CTModule module = ModuleOf(vPositions, {tilted}, true);
    std::vector<CTModule*> vSeries(1, &module);
    CT ct;
    ErrorLog log;
    ASSERT_TRUE(ct.Initialize(vSeries, log, true));
    ASSERT_EQ(ct.GetNumberOfSections(), 1u);
    const Section& section = *ct.GetSectionByIndex(0);
    EXPECT_EQ(section.GetDepth(), 4);
    EXPECT_NEAR(section.GetSliceSpacing(), 2.0f, 1e-4);
    EXPECT_TRUE(section.GetSlicingDirection());

    // The aggregate's values make the CT valid as read.
    CTModule written;
    ASSERT_TRUE(WriteAndReadModule(ct, written));
    const Array1D<CTTypes::CTMultiframeFunctionalGroupMacros>& frames =
        written.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups();
    ASSERT_EQ(frames.GetSize(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        float x = 0, y = 0, z = 0;
        ASSERT_TRUE(frames[i].GetPlanePosition()->GetImagePosition(x, y, z));
        EXPECT_NEAR(x, vPositions[i].x, 1e-3) << i;
        EXPECT_NEAR(y, vPositions[i].y, 1e-3) << i;
        EXPECT_NEAR(z, vPositions[i].z, 1e-3) << i;
    }
}

// Frames whose own orientations alternate make one group per orientation, the group
// of frame 0 first, each in file order and cut into runs of its own.
TEST(CTBuildTest, AlternatingOrientations)
{
    std::vector<Point3D<float> > vPositions;
    for (int i = 0; i < 6; ++i)
        vPositions.push_back(i % 2 == 0 ? Point3D<float>(0, 0, float(i)) : Point3D<float>(0, float(i), 0));
    CTModule module = ModuleOf(vPositions, {kAxial, kCoronal}, false);
    std::vector<CTModule*> vSeries(1, &module);
    CT ct;
    ErrorLog log;
    ASSERT_TRUE(ct.Initialize(vSeries, log, true));
    ASSERT_EQ(ct.GetNumberOfSections(), 2u);
    const Section& axial = *ct.GetSectionByIndex(0);
    const Section& coronal = *ct.GetSectionByIndex(1);
    ASSERT_EQ(axial.GetDepth(), 3);
    ASSERT_EQ(coronal.GetDepth(), 3);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Voxel<unsigned short>(axial, i, 0), 200 * i);
        EXPECT_EQ(Voxel<unsigned short>(coronal, i, 0), 200 * i + 100);
    }
    EXPECT_NEAR(axial.GetSliceSpacing(), 2.0f, 1e-4);
    EXPECT_NEAR(coronal.GetSliceSpacing(), 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(coronal.GetColumnOrientation().z, -1.0f);
    // The coronal normal is (0, 1, 0): frames at y 1, 3, 5 follow it.
    EXPECT_TRUE(coronal.GetSlicingDirection());
}

// Two aggregates of one instance whose frames interleave: one section, ordered along
// the normal, the second aggregate's slices first.
TEST(CTBuildTest, InterleavedAggregates)
{
    CTModule a = ModuleOf(AlongZ({10, 11, 12}), {kAxial}, true, 0);
    CTModule b = ModuleOf(AlongZ({7, 8, 9}), {kAxial}, true, 1000);
    std::vector<CTModule*> vSeries = {&a, &b};
    CT ct;
    ErrorLog log;
    ASSERT_TRUE(ct.Initialize(vSeries, log, true)) << log.GetErrorLog().Get();
    ASSERT_EQ(ct.GetNumberOfSections(), 1u);
    const Section& section = *ct.GetSectionByIndex(0);
    ASSERT_EQ(section.GetDepth(), 6);
    const unsigned short expected[] = {1000, 1100, 1200, 0, 100, 200};
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Voxel<unsigned short>(section, i, 0), expected[i]) << i;
    }
    EXPECT_FLOAT_EQ(section.GetPositionZ(), 7.0f);
    EXPECT_FLOAT_EQ(section.GetSliceSpacing(), 1.0f);
}

// An aggregate without pixel data among several fails the build before any section is
// made, whether the pixel data are moved or viewed.
TEST(CTBuildTest, AnAggregateWithoutPixelDataMakesNoSection)
{
    for (bool bMove : {true, false}) {
        SCOPED_TRACE(bMove ? "moved" : "viewed");
        CTModule a = ModuleOf(AlongZ({10, 11, 12}), {kAxial}, true, 0);
        CTModule b = ModuleOf(AlongZ({7, 8, 9}), {kAxial}, true, 1000);
        b.GetImage().DeletePixelData();
        std::vector<CTModule*> vSeries = {&a, &b};
        CT ct;
        ErrorLog log;
        EXPECT_FALSE(ct.Initialize(vSeries, log, bMove));
        EXPECT_EQ(ct.GetNumberOfSections(), 0u);
    }
}

// Aggregates of different instances are refused, whichever of the three texts differs,
// and so is no aggregate at all: false, nothing logged, the CT as it was. A build that
// cannot place the frames fails silently too; Initialize appends to the sections the
// CT holds.
TEST(CTBuildTest, RefusalsAreSilentAndLeaveTheCT)
{
    CT ct;
    ct.AddSection();
    ct.AddSection();
    ErrorLog emptyLog;
    std::vector<CTModule*> vNone;
    EXPECT_FALSE(ct.Initialize(vNone, emptyLog, true));
    EXPECT_EQ(UserTest::Errors(emptyLog), std::vector<std::string>{});
    EXPECT_EQ(ct.GetNumberOfSections(), 2u);

    const std::vector<std::pair<const char*, std::function<void(CTModule&)>>> differences = {
        {"OOI ID",
         [](CTModule& m) { m.GetObjectOfInspectionModule().GetIdInfo().SetID(DcsLongString("OTHER-OOI")); }},
        {"Scan Instance UID",
         [](CTModule& m) { m.GetGeneralScanModule().SetScanInstanceUID(DcsUniqueIdentifier("1.2.3.5")); }},
        {"Series Instance UID",
         [](CTModule& m) { m.GetSeries().SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.3.4")); }}};
    for (const auto& difference : differences) {
        SCOPED_TRACE(difference.first);
        CTModule a = ModuleOf(AlongZ({0, 1}), {kAxial}, true);
        CTModule b = ModuleOf(AlongZ({2, 3}), {kAxial}, true);
        difference.second(b);
        std::vector<CTModule*> vSeries = {&a, &b};
        ErrorLog log;
        EXPECT_FALSE(ct.Initialize(vSeries, log, true));
        EXPECT_EQ(UserTest::Errors(log), std::vector<std::string>{});
        EXPECT_EQ(ct.GetNumberOfSections(), 2u);
    }

    CTModule module = ModuleOf(AlongZ({0, 1, 2}), {kAxial}, true);
    std::vector<CTModule*> vSeries(1, &module);
    ErrorLog log;
    ASSERT_TRUE(ct.Initialize(vSeries, log, true));
    EXPECT_EQ(ct.GetNumberOfSections(), 3u);

    // Frames placed only by the shared record, which has no orientation.
    CTModule bare = ModuleOf(AlongZ({0, 1, 2}), {kAxial}, true);
    bare.GetMultiframeFunctionalGroups().GetSharedFunctionalGroups()->DeletePlaneOrientation();
    bare.GetMultiframeFunctionalGroups().DeletePerFrameFunctionalGroups();
    std::vector<CTModule*> vBare(1, &bare);
    ErrorLog bareLog;
    EXPECT_FALSE(ct.Initialize(vBare, bareLog, true));
    EXPECT_EQ(UserTest::Errors(bareLog), std::vector<std::string>{});
    EXPECT_EQ(ct.GetNumberOfSections(), 3u);
}

// More frame records than pixel slices: the frames without a slice fail the build
// (silently); the slices that are there still reach their section.
TEST(CTBuildTest, FramesBeyondThePixels)
{
    CTModule module = ModuleOf(AlongZ({0, 1, 2, 3, 4}), {kAxial}, true);
    module.GetImage().SetPixelData(Frames<unsigned short>(4, 3, 3));
    for (bool bMove : {true, false}) {
        CTModule copy(module);
        std::vector<CTModule*> vSeries(1, &copy);
        CT ct;
        ErrorLog log;
        EXPECT_FALSE(ct.Initialize(vSeries, log, bMove)) << bMove;
        EXPECT_EQ(UserTest::Errors(log), std::vector<std::string>{});
        ASSERT_EQ(ct.GetNumberOfSections(), 1u) << bMove;
        EXPECT_EQ(Voxel<unsigned short>(*ct.GetSectionByIndex(0), 2, 0), 200) << bMove;
    }
}

// Frame orientations that are not numbers count as absent: the frames take the
// default plane and stay one group, however many there are.
TEST(CTBuildTest, OrientationsThatAreNotNumbers)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Orientation broken = {{fNaN, 0, 0}, {0, 1, 0}};
    CTModule module = ModuleOf(AlongZ({0, 1, 2, 3}), {broken}, false);
    Vector3D<float> row(0, 0, 0), column(0, 0, 0);
    const auto& frames = module.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups();
    if (!frames[0].GetPlaneOrientation()->GetImageOrientation(row, column) || !std::isnan(row.x))
        GTEST_SKIP() << "the orientation macro keeps no NaN";
    std::vector<CTModule*> vSeries(1, &module);
    CT ct;
    ErrorLog log;
    ASSERT_TRUE(ct.Initialize(vSeries, log, true));
    ASSERT_EQ(ct.GetNumberOfSections(), 1u);
    EXPECT_EQ(ct.GetSectionByIndex(0)->GetDepth(), 4);
}

}  // namespace ct_build_test
