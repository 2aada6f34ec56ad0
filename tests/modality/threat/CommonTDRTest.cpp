// The common part of a PTO representation: the region-of-interest read over sizes and
// extents a hostile file may carry, the reference, polygon and center reads with the
// machine-baggage condition, the write, the check, copies and comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ThreatTestUtil.h"
#include "modality/tdr/CommonTDR.h"

using namespace ZORVA;
using namespace ThreatTest;

// This file's helpers and tests, apart from those of the other files of the program.
namespace common_tdr_test {
namespace {

typedef TDRTypes::CommonSpecificTDR Common;
typedef Common::ThreatROI ROI;

const char* const kInstance = "1.2.826.0.1.3680043.2.1125.31.1";

Elem Base(std::vector<std::string> v = {"0", "0", "0"})
{
    return {0x4010, 0x1004, "FL", v};
}

Elem Extents(std::vector<std::string> v)
{
    return {0x4010, 0x1005, "FL", v};
}

std::string DimsOf(const Bitmap& mask)
{
    return std::to_string(mask.GetWidth()) + "x" + std::to_string(mask.GetHeight()) + "x" +
           std::to_string(mask.GetDepth()) + "/" + std::to_string(mask.GetSize());
}

// A representation item inside a threat item of a report with this OOI Type and TDR
// Type (empty: absent).
struct Report {
    AttributeManager top;
    AttributeManager* pItem = nullptr;
    Report(const std::string& ooi, const std::string& tdrType)
    {
        if (!ooi.empty())
            Put(top, {0x4010, 0x1042, "CS", {ooi}});
        AttributeManager& threat =
            ThreatItem(top, tdrType.empty() ? std::vector<std::string>{} : std::vector<std::string>{tdrType});
        pItem = &SeqItem(AddSequence(threat, 0x4010, 0x1037, {{}}), 0);
    }
};

void AddReference(AttributeManager& item, const char* pClass = kCT)
{
    AddSequence(item, 0x0008, 0x114A, {{{0x0008, 0x1150, "UI", {pClass}}, {0x0008, 0x1155, "UI", {kInstance}}}});
}

}  // namespace

TEST(ThreatROI, ReadOverMaskSizesAndExtents)
{
    const std::string kNaN = "nan";
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        long long nMask;  // bytes; -1: no mask attribute
        bool bStrict;
        bool bResult;
        std::string dims;  // of the mask afterwards
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"single slice, E bytes", {Base(), Extents({"10", "20", "0"})}, 25, true, true, "10x20x1/25", {}},
        {"single slice, E+1 bytes", {Base(), Extents({"10", "20", "0"})}, 26, true, true, "10x20x1/26", {}},
        {"single slice, E-1 bytes",
         {Base(), Extents({"10", "20", "0"})},
         24,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Bitmap size mismatch. Number of Bits = 200, Expected Size = 25, Actual Size = 24")}},
        {"single slice, E+2 bytes",
         {Base(), Extents({"10", "20", "0"})},
         27,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Bitmap size mismatch. Number of Bits = 200, Expected Size = 25, Actual Size = 27")}},
        {"two slices, E bytes", {Base(), Extents({"4", "4", "2"})}, 4, true, true, "4x4x2/4", {}},
        {"two slices, E+1 bytes", {Base(), Extents({"4", "4", "2"})}, 5, true, true, "4x4x2/5", {}},
        {"two slices, E-1 bytes",
         {Base(), Extents({"4", "4", "2"})},
         3,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Bitmap size mismatch. Number of Bits = 32, Expected Size = 4, Actual Size = 3")}},
        {"fractional extents truncate", {Base(), Extents({"3.9", "3.2", "1.5"})}, 2, true, true, "3x3x1/2", {}},
        {"z within 1e-5 of 0 is one slice", {Base(), Extents({"8", "1", "0.000001"})}, 1, true, true, "8x1x1/1", {}},
        {"z of one half makes no voxels",
         {Base(), Extents({"8", "1", "0.5"})},
         1,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Bitmap size mismatch. Number of Bits = 0, Expected Size = 0, Actual Size = 1")}},
        {"NaN extent",
         {Base(), Extents({kNaN, "4", "1"})},
         2,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Extents are not valid X=nan,Y=4.000000,Z=1.000000")}},
        {"infinite extent",
         {Base(), Extents({"4", "inf", "1"})},
         2,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Extents are not valid X=4.000000,Y=inf,Z=1.000000")}},
        {"negative extent",
         {Base(), Extents({"4", "4", "-2"})},
         4,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Extents are not valid X=4.000000,Y=4.000000,Z=-2.000000")}},
        {"extent of 2^32",
         {Base(), Extents({"4294967296", "1", "1"})},
         1,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Extents are not valid X=4294967296.000000,Y=1.000000,Z=1.000000")}},
        {"bit count past 64 bits",
         {Base(), Extents({"4000000000", "4000000000", "4000000000"})},
         1,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Extents are not valid X=4000000000.000000,Y=4000000000.000000,Z=4000000000.000000")}},
        {"huge bit count printed whole",
         {Base(), Extents({"4000000000", "4000000000", "0"})},
         1,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Bitmap size mismatch. Number of Bits = 16000000000000000000, Expected Size = "
            "2000000000000000000, Actual Size = 1")}},
        {"extents of two values keep their error and their values (z read as 0)",
         {Base(), Extents({"4", "4"})},
         2,
         true,
         false,
         "4x4x1/2",
         {E("Threat ROI Voxel Sequence 'Threat ROI Extents' attribute must have 3 elements. Size=2")}},
        {"base of four values",
         {Base({"0", "0", "0", "0"}), Extents({"4", "4", "0"})},
         2,
         true,
         false,
         "4x4x1/2",
         {E("Threat ROI Voxel Sequence 'Threat ROI Base' attribute must have 3 elements. Size=4")}},
        {"empty mask attribute leaves the mask", {Base(), Extents({"4", "4", "0"})}, 0, true, true, "0x0x0/0", {}},
        {"mask absent, strict",
         {Base(), Extents({"4", "4", "0"})},
         -1,
         true,
         false,
         "0x0x0/0",
         {E("Missing required attribute Threat ROI Bitmap")}},
        {"mask absent, lenient", {Base(), Extents({"4", "4", "0"})}, -1, false, true, "0x0x0/0", {}},
        {"base and extents absent, strict",
         {},
         2,
         true,
         false,
         "0x0x0/0",
         {E("Threat ROI Base required attribute not found"), E("Threat ROI Extents required attribute not found"),
          E("Threat ROI Bitmap size mismatch. Number of Bits = 0, Expected Size = 0, Actual Size = 2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        AddRoi(item, c.elements, c.nMask);
        ROI roi;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? roi.SetAttributes(item, log) : roi.UpdateAttributes(item, log), c.bResult);
        EXPECT_EQ(ErrorTexts(log), c.errors) << Joined(Errors(log));
        EXPECT_EQ(DimsOf(roi.GetBitmap()), c.dims);
        EXPECT_EQ(log.GetPathDepth(), 0u);
        if (c.dims != "0x0x0/0") {
            // The stored bytes themselves, pad byte included.
            const std::vector<unsigned char> expected = Pattern(static_cast<size_t>(c.nMask));
            const MemoryBuffer& bytes = roi.GetBitmap().GetBitmap();
            ASSERT_EQ(bytes.GetSize(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(bytes[i], expected[i]) << i;
        }
    }
}

// A base or extents list of a count other than three: both reads report it and fail,
// yet keep the values as read and flag them, so the region is written back as it came.
TEST(ThreatROI, ListOfWrongCountIsKeptAndFlagged)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        std::string error;
        bool bBase;                  // else the extents
        std::vector<float> getter;   // of GetBase or GetExtents
    };
    const Case cases[] = {
        {"base of four values",
         {Base({"1", "2", "3", "4"}), Extents({"4", "4", "0"})},
         E("Threat ROI Voxel Sequence 'Threat ROI Base' attribute must have 3 elements. Size=4"),
         true,
         {1, 2, 3}},
        {"extents of two values",
         {Base(), Extents({"4", "4"})},
         E("Threat ROI Voxel Sequence 'Threat ROI Extents' attribute must have 3 elements. Size=2"),
         false,
         {4, 4, 0}},
    };
    for (const Case& c : cases) {
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(std::string(c.pName) + (bStrict ? ", strict" : ", lenient"));
            AttributeManager item;
            AttributeManager* pSource = AddRoi(item, c.elements, 2);
            ASSERT_NE(pSource, nullptr);
            ROI roi;
            ErrorLog log;
            EXPECT_FALSE(bStrict ? roi.SetAttributes(item, log) : roi.UpdateAttributes(item, log));
            EXPECT_EQ(ErrorTexts(log), std::vector<std::string>{c.error});
            float x = -1, y = -1, z = -1;
            EXPECT_TRUE(c.bBase ? roi.GetBase(x, y, z) : roi.GetExtents(x, y, z));
            EXPECT_EQ((std::vector<float>{x, y, z}), c.getter);

            AttributeManager written;
            ErrorLog writeLog;
            EXPECT_TRUE(roi.GetAttributes(written, writeLog)) << Joined(Errors(writeLog));
            AttributeSequence* pSequence = nullptr;
            ASSERT_TRUE(written.FindAttribute(Tag(0x4010, 0x1001), pSequence, false));
            EXPECT_EQ(Dump(SeqItem(pSequence, 0)), Dump(*pSource));
        }
    }
}

TEST(ThreatROI, SequenceShapeAndErrorPaths)
{
    struct Case {
        const char* pName;
        size_t nItems;  // of the ROI sequence; 0 with bAbsent false: empty sequence
        bool bAbsent;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
    };
    const char* const kRequired = "Threat ROI Voxel Sequence attribute is required but was not found or has size != 1.";
    const Case cases[] = {
        {"absent, strict", 0, true, true, false, {E(kRequired)}},
        {"absent, lenient", 0, true, false, true, {}},
        {"no items, strict", 0, false, true, false, {E(kRequired)}},
        {"two items count as absent", 2, false, true, false, {E(kRequired)}},
        {"two items, lenient", 2, false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        if (!c.bAbsent)
            AddRoi(item, {Base(), Extents({"4", "4", "0"})}, 2, c.nItems);
        ROI roi;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? roi.SetAttributes(item, log) : roi.UpdateAttributes(item, log), c.bResult);
        EXPECT_EQ(ErrorTexts(log), c.errors);
        EXPECT_TRUE(roi == ROI());
    }
    // Messages about the item carry the sequence's path, popped afterwards.
    AttributeManager item;
    AddRoi(item, {Base(), Extents({"4", "4", "0"})}, 4);
    ROI roi;
    ErrorLog log;
    EXPECT_FALSE(roi.SetAttributes(item, log));
    ASSERT_EQ(Errors(log).size(), 1u);
    EXPECT_NE(Errors(log)[0].find("SQ (4010, 1001)"), std::string::npos) << Errors(log)[0];
    EXPECT_EQ(log.GetPathDepth(), 0u);
}

TEST(ThreatROI, WriteReadBackAndCheck)
{
    // A 5 x 3 x 2 mask with a few voxels set goes out and comes back byte for byte.
    ROI roi;
    roi.SetBase(1, 2, 3);
    roi.SetExtents(5, 3, 2);
    Bitmap mask;
    ASSERT_TRUE(mask.SetDims(5, 3, 2, false));
    mask.SetBit(0, 0, 0, true);
    mask.SetBit(4, 2, 1, true);
    mask.SetBit(2, 1, 0, true);
    roi.SetBitmap(mask);
    AttributeManager item;
    ErrorLog log;
    ASSERT_TRUE(roi.GetAttributes(item, log));
    ROI back;
    ASSERT_TRUE(back.SetAttributes(item, log)) << Joined(Errors(log));
    EXPECT_TRUE(back == roi);
    EXPECT_TRUE(back.GetBitmap().GetBit(4, 2, 1));
    EXPECT_FALSE(back.GetBitmap().GetBit(3, 2, 1));
    EXPECT_TRUE(back.IsValid(item, log));
    EXPECT_EQ(log.NumErrors(), 0);

    // A default region writes one item with an empty mask and neither base nor extents.
    AttributeManager empty;
    EXPECT_TRUE(ROI().GetAttributes(empty, log));
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(empty.FindAttribute(Tag(0x4010, 0x1001), pSequence, false));
    ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
    EXPECT_EQ(Dump(SeqItem(pSequence, 0)), "(4010,1006) OB ");

    struct Check {
        const char* pName;
        std::vector<float> base;     // empty: not set
        std::vector<float> extents;  // empty: not set
        std::vector<uint64_t> dims;  // of the mask; empty: no mask
        std::vector<std::string> errors;
    };
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const Check checks[] = {
        {"single slice", {0, 0, 0}, {5, 5, 0}, {5, 5, 1}, {}},
        {"extents z differs from the depth",
         {0, 0, 0},
         {5, 5, 2},
         {5, 5, 1},
         {E("Threat ROI Voxel Sequence Extents (5.000000,5.000000,2.000000) do not match ROI Bitmap Dimensions (5, 5, "
            "1)")}},
        {"zero height",
         {0, 0, 0},
         {5, 0, 1},
         {},
         {E("Threat ROI Extents are not valid X=5.000000,Y=0.000000,Z=1.000000")}},
        {"negative base",
         {-1, 0, 0},
         {5, 5, 0},
         {},
         {E("Threat ROI Base is not valid X=-1.000000,Y=0.000000,Z=0.000000")}},
        {"NaN extent",
         {0, 0, 0},
         {kNaN, 5, 0},
         {},
         {E("Threat ROI Extents are not valid X=nan,Y=5.000000,Z=0.000000")}},
        {"nothing set", {}, {}, {}, {E("Threat ROI Base is required"), E("Threat ROI Extents is required")}},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.pName);
        ROI r;
        if (!c.base.empty())
            r.SetBase(c.base[0], c.base[1], c.base[2]);
        if (!c.extents.empty())
            r.SetExtents(c.extents[0], c.extents[1], c.extents[2]);
        if (!c.dims.empty())
            r.GetBitmap().SetDims(c.dims[0], c.dims[1], c.dims[2], false);
        ErrorLog checkLog;
        EXPECT_EQ(r.IsValid(item, checkLog), c.errors.empty());
        EXPECT_EQ(ErrorTexts(checkLog), c.errors);
    }
}

TEST(ThreatROI, AccessorsAndEquality)
{
    ROI roi;
    float x = 7, y = 7, z = 7;
    EXPECT_FALSE(roi.GetBase(x, y, z));
    EXPECT_EQ(x, 7);
    EXPECT_FALSE(roi.HasBaseOrExtents());
    EXPECT_EQ(roi.GetExtentsVolume(), 0.0f);
    EXPECT_TRUE(roi.IsBitmapEmpty());
    roi.SetExtents(2, 3, 4);
    EXPECT_TRUE(roi.HasBaseOrExtents());
    EXPECT_EQ(roi.GetExtentsVolume(), 24.0f);

    ROI a, b;
    a.SetBase(1, 2, 3);
    b.SetBase(1, 2, 3.000001f);
    EXPECT_TRUE(a == b);
    b.SetBase(1, 2, 4);
    EXPECT_TRUE(a != b);
    ROI c(a);
    EXPECT_TRUE(c == a);
    c.GetBitmap().SetDims(2, 2, 1, false);
    EXPECT_TRUE(c != a);
    a = c;
    EXPECT_TRUE(a == c);
    a.FreeMemory();
    EXPECT_TRUE(a == ROI());
}

TEST(CommonSpecificTDR, ReadTable)
{
    struct Case {
        const char* pName;
        std::string ooi, tdrType;
        std::vector<Elem> elements;
        bool bReference;
        bool bRoi;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
    };
    const char* const kRequired = "Threat ROI Voxel Sequence attribute is required but was not found or has size != 1.";
    const Case cases[] = {
        {"machine baggage, complete", "BAGGAGE", "MACHINE", {}, true, true, true, true, {}},
        {"machine baggage needs the region", "BAGGAGE", "MACHINE", {}, true, false, true, false, {E(kRequired)}},
        {"ATR is not a machine report", "BAGGAGE", "ATR", {}, true, false, true, true, {}},
        {"operator report does not", "BAGGAGE", "OPERATOR", {}, true, false, true, true, {}},
        {"person report does not", "PERSON", "MACHINE", {}, true, false, true, true, {}},
        {"lenient read does not", "BAGGAGE", "MACHINE", {}, true, false, false, true, {}},
        {"no OOI Type", "", "MACHINE", {}, true, false, true, false, {E("Missing required attribute OOI Type")}},
        {"no references, strict",
         "PERSON",
         "OPERATOR",
         {},
         false,
         false,
         true,
         false,
         {E("SOP Instance References Sequence required sequence attribute not found")}},
        {"no references, lenient", "PERSON", "OPERATOR", {}, false, false, false, true, {}},
        {"polygon of one point",
         "PERSON",
         "OPERATOR",
         {{0x4010, 0x101D, "FL", {"1", "2", "3"}}},
         true,
         false,
         true,
         false,
         {E("Bounding Polygon must have at least 2 points. Num Points=1")}},
        {"polygon of seven values",
         "PERSON",
         "OPERATOR",
         {{0x4010, 0x101D, "FL", {"1", "2", "3", "4", "5", "6", "7"}}},
         true,
         false,
         true,
         false,
         {E("Bounding Polygon size is not a multiple of 3 floats. Size=7")}},
        {"center of two values",
         "PERSON",
         "OPERATOR",
         {{0x4010, 0x101C, "FL", {"1", "2"}}},
         true,
         false,
         true,
         false,
         {E("PTO Representation Sequence 'Center of PTO' must have exactly 3 values. Size=2")}},
        {"description and center",
         "PERSON",
         "OPERATOR",
         {{0x4010, 0x1078, "ST", {"left pocket"}}, {0x4010, 0x101C, "FL", {"1", "2", "3"}}},
         true,
         false,
         true,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Report report(c.ooi, c.tdrType);
        AttributeManager& item = *report.pItem;
        Fill(item, c.elements);
        if (c.bReference)
            AddReference(item);
        if (c.bRoi)
            AddRoi(item, {Base(), Extents({"4", "4", "0"})}, 2);
        Common common;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? common.SetAttributes(item, log) : common.UpdateAttributes(item, log), c.bResult);
        EXPECT_EQ(ErrorTexts(log), c.errors) << Joined(Errors(log));
        EXPECT_EQ(log.GetPathDepth(), 0u);
        for (const std::string& line : Errors(log)) {
            if (line.find("OOI Type") == std::string::npos) {
                EXPECT_NE(line.find("SQ (4010, 1037)"), std::string::npos) << line;
            }
        }
    }
    // A read inside a caller's path entry leaves that entry alone.
    Report report("BAGGAGE", "MACHINE");
    AddReference(*report.pItem);
    ErrorLog log;
    log.PushPath(Tag(0x4010, 0x1011));
    Common common;
    EXPECT_FALSE(common.SetAttributes(*report.pItem, log));
    EXPECT_EQ(log.GetPathDepth(), 1u);
    EXPECT_EQ(Text(log.PopPath()), "SQ (4010, 1011)");
}

TEST(CommonSpecificTDR, ValuesWriteCheckAndCompare)
{
    Common common;
    float x = 9, y = 9, z = 9;
    EXPECT_FALSE(common.GetCenterOfPTO(x, y, z));
    common.SetCenterOfPTO(1, 2, 3);
    common.DeleteCenterOfPTO();
    EXPECT_FALSE(common.GetCenterOfPTO(x, y, z));
    EXPECT_EQ(x, 9);
    EXPECT_FALSE(common.SetPTOLocationDescription(DcsShortText(std::string(1025, 'a').c_str())));
    EXPECT_FALSE(common.HasPTOLocationDescription());
    EXPECT_TRUE(common.SetPTOLocationDescription(DcsShortText("left pocket")));

    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(kInstance));
    Array1D<SopInstanceReference> references;
    references.Add(reference);
    common.SetSopInstanceReferences(references);
    Array1D<Point3D<float>> points;
    points.Add(Point3D<float>(1, 2, 3));
    common.SetBoundingPolygon(points);
    common.SetCenterOfPTO(4, 5, 6);
    common.GetThreatROI().SetBase(0, 0, 0);
    common.GetThreatROI().SetExtents(4, 4, 0);
    common.GetThreatROI().GetBitmap().SetDims(4, 4, 1, false);

    // One polygon point is accepted by the setter, reported by the check.
    Report report("BAGGAGE", "MACHINE");
    ErrorLog log;
    EXPECT_FALSE(common.IsValid(*report.pItem, log));
    EXPECT_EQ(ErrorTexts(log), std::vector<std::string>{E("Bounding Polygon must have at least 2 points.")});

    points.Add(Point3D<float>(4, 5, 6));
    common.SetBoundingPolygon(points);
    ErrorLog writeLog;
    ASSERT_TRUE(common.GetAttributes(*report.pItem, writeLog)) << Joined(Errors(writeLog));
    EXPECT_EQ(Dump(*report.pItem),
              "(0008,114A) SQ |(4010,1001) SQ |(4010,101C) FL 4\\5\\6|(4010,101D) FL 1\\2\\3\\4\\5\\6|(4010,1078) ST "
              "left pocket");
    Common back;
    EXPECT_TRUE(back.SetAttributes(*report.pItem, writeLog)) << Joined(Errors(writeLog));
    EXPECT_TRUE(back == common);
    EXPECT_TRUE(back.IsValid(*report.pItem, writeLog)) << Joined(Errors(writeLog));
    Common copy(back);
    EXPECT_TRUE(copy == back);
    copy.SetCenterOfPTO(4, 5, 6.0001f);
    EXPECT_TRUE(copy != back);
    back = copy;
    EXPECT_TRUE(copy == back);

    // No references: reported; the region is checked only for machine baggage or once set.
    Common bare;
    Report person("PERSON", "OPERATOR");
    ErrorLog bareLog;
    EXPECT_FALSE(bare.IsValid(*person.pItem, bareLog));
    EXPECT_EQ(ErrorTexts(bareLog),
              std::vector<std::string>{E("Referenced Instance Sequence must have at least 1 item")});
}

TEST(CommonSpecificTDR, ReadTDRType)
{
    typedef TDRTypes::ThreatDetectionReport Report;
    const std::pair<std::vector<std::string>, Report::TDR_TYPE> cases[] = {
        {{"MACHINE"}, Report::enumMachine},
        {{"machine"}, Report::enumMachine},
        {{"atr"}, Report::enumMachine},
        {{"Operator"}, Report::enumOperator},
        {{"GROUND TRUTH"}, Report::enumGroundTruth},
        {{"AGGREGATE"}, Report::enumAggregate},
        {{"mod_aggregate"}, Report::enumModAggregate},
        {{"UNDEFINED"}, Report::enumUndefined},
        {{"TRUTH"}, Report::enumUnknownTDRType},
        {{}, Report::enumUnknownTDRType},
    };
    for (const auto& c : cases) {
        AttributeManager manager;
        Put(manager, {0x4010, 0x1027, "CS", c.first});
        EXPECT_EQ(TDRTypes::ReadTDRType(manager), c.second) << (c.first.empty() ? "" : c.first[0]);
    }
    AttributeManager none;
    EXPECT_EQ(TDRTypes::ReadTDRType(none), Report::enumUnknownTDRType);
}

}  // namespace common_tdr_test
