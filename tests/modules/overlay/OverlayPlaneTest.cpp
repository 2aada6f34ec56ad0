// One overlay plane: reading the record of its group strictly and leniently, the
// fixed values, the data VRs, writing into its own group, validation and the bits.
#include <gtest/gtest.h>

#include <functional>

#include "OverlayTestUtil.h"

using namespace ZORVA;
using namespace OverlayTest;

typedef OverlayPlaneModule::Plane Plane;

namespace {

const uint16_t G = 0x6000;

struct ReadCase {
    const char* pName;
    std::function<void(AttributeManager&)> fill;
    bool bStrict;
    bool bResult;
    std::vector<std::string> errors;
};

}  // namespace

TEST(OverlayPlane, ReadsTheRecordOfItsGroup)
{
    const std::string kNoBitsAllocated = Err("Missing required attribute Overlay Bits Allocated", "US", G, 0x0100);
    const std::string kNoBitPosition = Err("Missing required attribute Overlay Bit Position", "US", G, 0x0102);
    const std::vector<std::string> kNoRoi = {Err("Missing required attribute ROI Area", "IS", G, 0x1301),
                                             Err("Missing required attribute ROI Mean", "DS", G, 0x1302),
                                             Err("Missing required attribute ROI Standard Deviation", "DS", G, 0x1303)};
    auto regionWithoutRoi = [](AttributeManager& m) {
        PutGraphics(m, G);
        m.DeleteAttribute(Tag(G, 0x0040));
        PutText(m, G, 0x0040, AttributeString::enumCS, {"R"});
    };
    std::vector<std::string> roiAndFixed = kNoRoi;
    const ReadCase cases[] = {
        {"complete graphics plane", [](AttributeManager& m) { PutGraphics(m, G); }, true, true, {}},
        {"only rows, strict",
         [](AttributeManager& m) { PutUS(m, G, 0x0010, {4}); },
         true,
         false,
         {Err("Missing required attribute Overlay Columns", "US", G, 0x0011),
          Err("Missing required attribute Overlay Type", "CS", G, 0x0040),
          Err("Missing required attribute Overlay Origin", "SS", G, 0x0050),
          Err("Missing required attribute Overlay Data", "OB", G, 0x3000), kNoBitsAllocated, kNoBitPosition}},
        {"only rows, lenient", [](AttributeManager& m) { PutUS(m, G, 0x0010, {4}); }, false, false,
         {kNoBitsAllocated, kNoBitPosition}},
        {"region without ROI values, strict", regionWithoutRoi, true, false, kNoRoi},
        {"region without ROI values, lenient", regionWithoutRoi, false, false, kNoRoi},
        {"wrong fixed values",
         [](AttributeManager& m) {
             PutGraphics(m, G);
             m.DeleteAttribute(Tag(G, 0x0100));
             m.DeleteAttribute(Tag(G, 0x0102));
             PutUS(m, G, 0x0100, {2});
             PutUS(m, G, 0x0102, {1});
         },
         false,
         false,
         {Err("Overlay Bits Allocated must be set to 1", "US", G, 0x0100),
          Err("Overlay Bit Position must be set to 0", "US", G, 0x0102)}},
        {"miscounted values",
         [](AttributeManager& m) {
             PutGraphics(m, G);
             for (uint16_t e : {0x0010, 0x0040, 0x0050, 0x0100, 0x1500, 0x1301})
                 m.DeleteAttribute(Tag(G, e));
             PutUS(m, G, 0x0010, {3, 3});
             PutText(m, G, 0x0040, AttributeString::enumCS, {"G", "R"});
             PutSS(m, G, 0x0050, {1});
             PutUS(m, G, 0x0100, {});
             PutText(m, G, 0x1500, AttributeString::enumLO, {"a", "b"});  // optional: silently passed over
             PutText(m, G, 0x1301, AttributeString::enumIS, {"1", "2"});
         },
         true,
         false,
         {Err("Overlay Rows must have 1 value", "US", G, 0x0010), Err("Overlay Type must have 1 value", "CS", G, 0x0040),
          Err("Overlay Origin must have 2 values", "SS", G, 0x0050), Err("ROI Area must have 1 value", "IS", G, 0x1301),
          Err("Overlay Bits Allocated must have 1 value", "US", G, 0x0100)}},
        {"overlay data of VR OF",
         [](AttributeManager& m) {
             PutGraphics(m, G);
             m.DeleteAttribute(Tag(G, 0x3000));
             PutData(m, G, {0, 0, 0, 0}, AttributeOther::enumOF);
         },
         true,
         false,
         {Err("Overlay Data VR must be OB or OW", "OB", G, 0x3000)}},
        {"rows held as SS count as absent",
         [](AttributeManager& m) {
             PutGraphics(m, G);
             m.DeleteAttribute(Tag(G, 0x0010));
             PutSS(m, G, 0x0010, {3});
         },
         true,
         false,
         {Err("Missing required attribute Overlay Rows", "US", G, 0x0010)}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        c.fill(m);
        Plane plane(G);
        ErrorLog log;
        const AttributeManager::OverlayAttributes group = GroupOf(m, G);
        EXPECT_EQ(c.bStrict ? plane.SetAttributes(group, log) : plane.UpdateAttributes(group, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(OverlayPlane, ReadKeepsWhatItCouldTake)
{
    AttributeManager m;
    PutGraphics(m, G);
    PutText(m, G, 0x0022, AttributeString::enumLO, {"desc"});
    PutText(m, G, 0x0045, AttributeString::enumLO, {"AUTOMATED"});
    m.DeleteAttribute(Tag(G, 0x0100));
    PutUS(m, G, 0x0100, {2});
    Plane plane(G);
    plane.SetOverlayLabel(DcsLongString("kept"));
    ErrorLog log;
    EXPECT_FALSE(plane.UpdateAttributes(GroupOf(m, G), log));
    EXPECT_EQ(plane.GetRows(), 3);
    EXPECT_EQ(plane.GetColumns(), 5);
    EXPECT_EQ(plane.GetOverlayType(), Plane::enumGraphics);
    short r = 0, c = 0;
    EXPECT_TRUE(plane.GetOverlayOrigin(r, c));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(Text(plane.GetOverlayDescription()), "desc");
    EXPECT_EQ(plane.GetOverlaySubtype(), Plane::enumAutomated);
    EXPECT_EQ(Text(plane.GetOverlayLabel()), "kept");  // lenient: absent values keep theirs
    EXPECT_EQ(Bits(plane), "100001000000001");
    // Written back, the fixed values are the plane's own.
    AttributeManager out;
    EXPECT_TRUE(plane.GetAttributes(out, log));
    EXPECT_EQ(Dump(out), (std::vector<std::string>{"6000,0010 US=3", "6000,0011 US=5", "6000,0022 LO=desc",
                                                   "6000,0040 CS=G", "6000,0045 LO=AUTOMATED", "6000,0050 SS=1\\1",
                                                   "6000,0100 US=1", "6000,0102 US=0", "6000,1500 LO=kept",
                                                   "6000,3000 OB=2140"}));
    // A strict read from the same record empties what the record lacks.
    ErrorLog strict;
    plane.SetAttributes(GroupOf(m, G), strict);
    EXPECT_EQ(Text(plane.GetOverlayLabel()), "");
}

TEST(OverlayPlane, DataOfVROWIsTakenByteForByteAndWrittenAsOB)
{
    AttributeManager m;
    PutGraphics(m, 0x6004);
    m.DeleteAttribute(Tag(0x6004, 0x3000));
    PutData(m, 0x6004, {0xA5, 0x01, 0x00, 0x80}, AttributeOther::enumOW);
    Plane plane(0x6004);
    ErrorLog log;
    ASSERT_TRUE(plane.SetAttributes(GroupOf(m, 0x6004), log)) << ::testing::PrintToString(Errors(log));
    EXPECT_EQ(plane.GetOverlayData().GetSize(), 4u);  // the attribute's length, not rows x columns
    AttributeManager out;
    ASSERT_TRUE(plane.GetAttributes(out, log));
    const std::vector<std::string> dump = Dump(out);
    ASSERT_EQ(dump.size(), 7u);
    EXPECT_EQ(dump.back(), "6004,3000 OB=A5010080");
}

TEST(OverlayPlane, WriteReportsWhatItCouldNotSave)
{
    // The manager holds rows and the label as other attribute classes: those two are
    // reported, everything else is written.
    AttributeManager m;
    PutText(m, 0x6002, 0x0010, AttributeString::enumLO, {"x"});
    PutUS(m, 0x6002, 0x1500, {7});
    Plane plane(0x6002);
    plane.SetSize(2, 2);
    plane.SetOverlayType(Plane::enumROI);
    plane.SetOverlayLabel(DcsLongString("label"));
    plane.SetRoiArea(4);
    plane.SetRoiMean(1.5f);
    plane.SetRoiStandardDeviation(0.25f);
    ErrorLog log;
    EXPECT_FALSE(plane.GetAttributes(m, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{Err("Unable to save Overlay Rows", "US", 0x6002, 0x0010),
                                                     Err("Unable to save Overlay Label", "LO", 0x6002, 0x1500)}));
    EXPECT_EQ(Dump(m), (std::vector<std::string>{"6002,0010 LO=x", "6002,0011 US=2", "6002,0040 CS=R",
                                                 "6002,0100 US=1", "6002,0102 US=0", "6002,1301 IS=4",
                                                 "6002,1302 DS=1.500000e+00", "6002,1303 DS=2.500000e-01", "6002,1500 US=7",
                                                 "6002,3000 OB=00"}));

    // A value its attribute refuses is not reported as written.
    AttributeManager refused;
    Plane tooLong(0x6000);
    tooLong.SetOverlayDescription(DcsLongString(std::string(70, 'x').c_str()));
    ErrorLog refusedLog;
    EXPECT_FALSE(tooLong.GetAttributes(refused, refusedLog));
    EXPECT_EQ(Errors(refusedLog),
              (std::vector<std::string>{Err("Unable to save Overlay Description", "LO", 0x6000, 0x0022)}));

    // A plane that has no overlay group writes nothing.
    AttributeManager none;
    Plane loose;
    ErrorLog looseLog;
    EXPECT_FALSE(loose.GetAttributes(none, looseLog));
    EXPECT_EQ(looseLog.NumErrors(), 1);
    EXPECT_EQ(none.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
}

TEST(OverlayPlane, Validation)
{
    struct Case {
        const char* pName;
        std::function<void(Plane&)> change;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"valid graphics plane", [](Plane&) {}, {}},
        {"no origin, no data",
         [](Plane& p) {
             Plane fresh(0x6000);
             fresh.SetOverlayType(Plane::enumGraphics);
             p = fresh;
         },
         {Err("Overlay Origin is required", "SS", G, 0x0050), Err("Overlay Data required", "OB", G, 0x3000)}},
        {"region without ROI values",
         [](Plane& p) { p.SetOverlayType(Plane::enumROI); },
         {Err("ROI Area is required", "IS", G, 0x1301), Err("ROI Mean is required", "DS", G, 0x1302),
          Err("ROI Standard Deviation is required", "DS", G, 0x1303)}},
        {"bad texts",
         [](Plane& p) {
             p.SetOverlayDescription(DcsLongString(std::string(65, 'd').c_str()));
             p.SetOverlayLabel(DcsLongString(std::string(65, 'l').c_str()));
         },
         {Err("Overlay Description is invalid", "LO", G, 0x0022), Err("Overlay Label is invalid", "LO", G, 0x1500)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Plane plane(G);
        plane.SetSize(3, 5);
        plane.SetOverlayType(Plane::enumGraphics);
        plane.SetOverlayOrigin(1, 1);
        c.change(plane);
        ErrorLog log;
        EXPECT_EQ(plane.IsValid(log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }

    // Texts read from a data set: a lower-case type, malformed ROI values.
    struct TextCase {
        const char* pType;
        const char* pArea;
        std::vector<std::string> errors;
    };
    const TextCase texts[] = {
        {"g", "12", {Err("Overlay Type is invalid", "CS", G, 0x0040)}},
        {"G", "1.5", {}},  // a graphics plane's ROI values are not checked
        {"R", "1.5", {Err("ROI Area is invalid", "IS", G, 0x1301), Err("ROI Mean is invalid", "DS", G, 0x1302)}},
    };
    for (const TextCase& t : texts) {
        SCOPED_TRACE(t.pType + std::string("/") + t.pArea);
        AttributeManager m;
        PutGraphics(m, G);
        m.DeleteAttribute(Tag(G, 0x0040));
        PutText(m, G, 0x0040, AttributeString::enumCS, {t.pType});
        PutText(m, G, 0x1301, AttributeString::enumIS, {t.pArea});
        PutText(m, G, 0x1302, AttributeString::enumDS, {"x"});
        PutText(m, G, 0x1303, AttributeString::enumDS, {"2"});
        Plane plane(G);
        ErrorLog readLog;
        plane.SetAttributes(GroupOf(m, G), readLog);
        ErrorLog log;
        EXPECT_EQ(plane.IsValid(log), t.errors.empty());
        EXPECT_EQ(Errors(log), t.errors);
    }
}

TEST(OverlayPlane, DataLengthAgainstRowsAndColumns)
{
    // The data must hold rows x columns bits rounded up to whole bytes.
    struct Case {
        uint16_t nRows, nColumns;
        uint32_t nBytes;
        bool bEmptyError, bSizeError;
    };
    const Case cases[] = {
        {3, 3, 1, false, true}, {3, 3, 2, false, false}, {3, 3, 3, false, false}, {3, 3, 0, true, true},
        {2, 3, 0, true, true},  {2, 4, 1, false, false}, {0, 0, 0, true, false},  {1, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nRows) + "x" + std::to_string(c.nColumns) + " in " + std::to_string(c.nBytes));
        AttributeManager m;
        PutGraphics(m, G);
        for (uint16_t e : {0x0010, 0x0011, 0x3000})
            m.DeleteAttribute(Tag(G, e));
        PutUS(m, G, 0x0010, {c.nRows});
        PutUS(m, G, 0x0011, {c.nColumns});
        if (c.nBytes)
            PutData(m, G, std::vector<unsigned char>(c.nBytes, 0xFF), AttributeOther::enumOB);
        Plane plane(G);
        ErrorLog readLog;
        plane.UpdateAttributes(GroupOf(m, G), readLog);
        ErrorLog log;
        std::vector<std::string> errors;
        if (c.bEmptyError)
            errors.push_back(Err("Overlay Data required", "OB", G, 0x3000));
        if (c.bSizeError)
            errors.push_back(Err("Overlay Data does not match size given by rows and columns", "OB", G, 0x3000));
        EXPECT_EQ(plane.IsValid(log), errors.empty());
        EXPECT_EQ(Errors(log), errors);
    }
}

TEST(OverlayPlane, PixelBitsAndSize)
{
    Plane plane(G);
    ASSERT_TRUE(plane.SetSize(10, 10));
    ASSERT_EQ(plane.GetOverlayData().GetSize(), 13u);
    EXPECT_EQ(Bits(plane), std::string(100, '0'));

    struct Pixel {
        uint16_t r, c;
        uint32_t nByte;
        unsigned char mask;
    };
    for (const Pixel& p : {Pixel{1, 0, 1, 0x04}, Pixel{2, 3, 2, 0x80}, Pixel{0, 0, 0, 0x01}, Pixel{9, 9, 12, 0x08}}) {
        SCOPED_TRACE(std::to_string(p.r) + "," + std::to_string(p.c));
        ASSERT_TRUE(plane.SetSize(10, 10));  // zeroes the kept buffer
        EXPECT_TRUE(plane.SetPixel(p.r, p.c, true));
        for (uint32_t i = 0; i < 13; ++i)
            EXPECT_EQ(plane.GetOverlayData()[i], i == p.nByte ? p.mask : 0) << "byte " << i;
        EXPECT_TRUE(plane.IsPixelSet(p.r, p.c));
        EXPECT_FALSE(plane.IsPixelClear(p.r, p.c));
        EXPECT_TRUE(plane.SetPixel(p.r, p.c, false));
        EXPECT_TRUE(plane.IsPixelClear(p.r, p.c));
    }
    // Out of range: nothing set, both tests false.
    for (auto rc : {std::make_pair(10, 0), std::make_pair(0, 10), std::make_pair(65535, 65535)}) {
        EXPECT_FALSE(plane.SetPixel(rc.first, rc.second, true));
        EXPECT_FALSE(plane.IsPixelSet(rc.first, rc.second));
        EXPECT_FALSE(plane.IsPixelClear(rc.first, rc.second));
    }
    // No rows: the buffer is released, every pixel fails.
    ASSERT_TRUE(plane.SetSize(0, 5));
    EXPECT_EQ(plane.GetRows(), 0);
    EXPECT_EQ(plane.GetColumns(), 5);
    EXPECT_EQ(plane.GetOverlayData().GetSize(), 0u);
    EXPECT_FALSE(plane.SetPixel(0, 0, true));
    EXPECT_FALSE(plane.IsPixelClear(0, 0));

    // A read buffer shorter than its rows and columns: pixels past it fail.
    AttributeManager m;
    PutGraphics(m, G);  // 3 x 5 in two bytes
    m.DeleteAttribute(Tag(G, 0x3000));
    PutData(m, G, {0xFF}, AttributeOther::enumOB);
    Plane shortPlane(G);
    ErrorLog log;
    shortPlane.SetAttributes(GroupOf(m, G), log);
    EXPECT_TRUE(shortPlane.IsPixelSet(1, 2));   // bit 7
    EXPECT_FALSE(shortPlane.IsPixelSet(1, 3));  // bit 8: beyond the buffer
    EXPECT_FALSE(shortPlane.IsPixelClear(1, 3));
    EXPECT_FALSE(shortPlane.SetPixel(2, 4, true));
}

TEST(OverlayPlane, ValuesCopiesAndEquality)
{
    Plane a(0x6000);
    a.SetSize(4, 4);
    a.SetPixel(3, 3, true);
    a.SetOverlayType(Plane::enumROI);
    a.SetOverlaySubtype(Plane::enumUser);
    a.SetOverlayOrigin(-2, 7);
    a.SetRoiArea(-12);
    a.SetRoiMean(2.5f);
    a.SetRoiStandardDeviation(0.5f);
    EXPECT_EQ(a.GetRoiArea(), -12);
    EXPECT_EQ(Text(a.GetRoiAreaAsString()), "-12");
    EXPECT_FLOAT_EQ(a.GetRoiMean(), 2.5f);
    EXPECT_FLOAT_EQ(a.GetRoiStandardDeviation(), 0.5f);
    EXPECT_EQ(Text(a.GetOverlaySubtypeAsString()), "USER");
    EXPECT_EQ(a.GetOverlayBitsAllocated(), 1);
    EXPECT_EQ(a.GetOverlayBitPosition(), 0);

    // Bad codes change nothing.
    EXPECT_FALSE(a.SetOverlayType(static_cast<Plane::OVERLAY_TYPE>(3)));
    EXPECT_FALSE(a.SetOverlaySubtype(Plane::enumUnknownOverlaySubtype));
    EXPECT_EQ(Text(a.GetOverlayTypeAsString()), "R");
    EXPECT_EQ(a.GetOverlaySubtype(), Plane::enumUser);

    // Planes of other groups compare by their values only; copies keep their own group.
    Plane b(0x6002);
    b = a;
    EXPECT_TRUE(a == b);
    Plane c(a);
    EXPECT_TRUE(c == a);
    AttributeManager m;
    ErrorLog log;
    EXPECT_TRUE(b.GetAttributes(m, log));
    EXPECT_TRUE(m.HasAttribute(Tag(0x6002, 0x0010)));
    EXPECT_FALSE(m.HasAttribute(Tag(0x6000, 0x0010)));
    EXPECT_FALSE(c.GetAttributes(m, log));  // the copy constructor's plane has no group

    // Each value on its own makes a difference.
    const std::vector<std::function<void(Plane&)>> changes = {
        [](Plane& p) { p.SetPixel(0, 0, true); },
        [](Plane& p) { p.SetOverlayType(Plane::enumGraphics); },
        [](Plane& p) { p.SetOverlaySubtype(Plane::enumAutomated); },
        [](Plane& p) { p.SetOverlayOrigin(-2, 8); },
        [](Plane& p) { p.SetOverlayDescription(DcsLongString("d")); },
        [](Plane& p) { p.SetOverlayLabel(DcsLongString("l")); },
        [](Plane& p) { p.SetRoiArea(12); },
        [](Plane& p) { p.SetRoiMean(2.0f); },
        [](Plane& p) { p.SetRoiStandardDeviation(1.0f); },
        [](Plane& p) { p.SetSize(2, 8); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        Plane d(a);
        changes[i](d);
        EXPECT_TRUE(d != a);
    }
    a.FreeMemory();
    EXPECT_EQ(a.GetRows(), 0);
    EXPECT_TRUE(a == Plane());
    short r = 5, col = 6;
    EXPECT_FALSE(a.GetOverlayOrigin(r, col));
    EXPECT_EQ(r, 5);
}
