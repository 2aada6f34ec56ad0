// Baggage representations: the item read over the machine/CT mass rule, the resolution
// texts, the V02A parent read and the version requirement; the module's sequence rules;
// setters, write, check and comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThreatTestUtil.h"
#include "modality/tdr/BaggageTDR.h"

using namespace ZORVA;
using namespace ThreatTest;

// This file's helpers and tests, apart from those of the other files of the program.
namespace baggage_tdr_test {
namespace {

typedef TDRTypes::BaggageSpecificTDR Module;
typedef Module::PTORepresentationSequenceItem Item;

const char* const kDX = "1.2.840.10008.5.1.4.1.1.501.2";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.31.2";

struct Report {
    AttributeManager top;
    AttributeManager* pThreat = nullptr;
    Report(const std::string& tdrType, const std::string& version = "V03")
    {
        Put(top, {0x4010, 0x1042, "CS", {"BAGGAGE"}});
        if (!version.empty())
            Put(top, {0x4010, 0x103A, "CS", {version}});
        pThreat = &ThreatItem(top, {tdrType});
    }
    // A representation item with a reference of this class and a region.
    AttributeManager& Representation(const std::vector<Elem>& elements, const char* pClass = kCT, size_t nItems = 1)
    {
        AttributeSequence* pSequence =
            AddSequence(*pThreat, 0x4010, 0x1037, std::vector<std::vector<Elem>>(nItems, elements));
        for (size_t i = 0; i < nItems; ++i) {
            AttributeManager& item = SeqItem(pSequence, static_cast<uint32_t>(i));
            AddSequence(item, 0x0008, 0x114A,
                        {{{0x0008, 0x1150, "UI", {pClass}}, {0x0008, 0x1155, "UI", {kInstance}}}});
            AddRoi(item, {{0x4010, 0x1004, "FL", {"0", "0", "0"}}, {0x4010, 0x1005, "FL", {"4", "4", "0"}}}, 2);
        }
        return SeqItem(pSequence, 0);
    }
};

std::string Value(bool bSet, float f)
{
    return bSet ? NumberText(f) : "-";
}

std::string Describe(const Item& item)
{
    DcsString bb, roi;
    item.GetBoundingBoxResolution(bb);
    item.GetROIResolution(roi);
    float x = 0, y = 0, z = 0;
    const bool bCenter = item.GetCenterOfMass(x, y, z);
    return Value(item.HasMass(), item.GetMass()) + "|" + Value(item.HasDensity(), item.GetDensity()) + "|" +
           Value(item.HasZEffective(), item.GetZEffective()) + "|" + Value(item.HasVolume(), item.GetVolume()) + "|" +
           Value(item.HasRho(), item.GetRho()) + "|" + Value(item.HasZeffAlternative(), item.GetZeffAlternative()) +
           "|" + Text(bb) + "/" + std::to_string(item.GetBoundingBoxResolution()) + "|" + Text(roi) + "/" +
           std::to_string(item.GetROIResolution()) + "|" + (bCenter ? NumberText(z) : "-");
}

const Elem kMass{0x4010, 0x1017, "FL", {"1250.5"}};
const Elem kDensity{0x4010, 0x1018, "FL", {"1.5"}};
const Elem kRoiResolution{0x4010, 0x1247, "CS", {"LARGEST BB"}};

}  // namespace

TEST(BaggageSpecificTDR, ItemReadTable)
{
    struct Case {
        const char* pName;
        std::string tdrType;
        std::string version;
        std::vector<Elem> item;
        std::vector<Elem> threat;  // in the threat item (the item's parent)
        const char* pClass;
        bool bStrict;
        bool bResult;
        std::string described;
        std::vector<std::string> errors;
    };
    const std::string kNone = "-|-|-|-|-|-|/4|/4|-";
    const Case cases[] = {
        {"machine CT report needs mass and density",
         "MACHINE",
         "V03",
         {},
         {},
         kCT,
         true,
         false,
         kNone,
         {E("Missing required attribute Mass of PTO"), E("Missing required attribute Density of PTO")}},
        {"machine report about a DX image does not", "MACHINE", "V03", {}, {}, kDX, true, true, kNone, {}},
        {"operator report does not", "OPERATOR", "V03", {}, {}, kCT, true, true, kNone, {}},
        {"lenient read does not", "MACHINE", "V03", {}, {}, kCT, false, true, kNone, {}},
        {"every measurement",
         "MACHINE",
         "V03",
         {kMass,
          kDensity,
          {0x4010, 0x1019, "FL", {"7.5"}},
          {0x4010, 0x1023, "FL", {"800"}},
          {0x6100, 0x8000, "FL", {"1.25"}},
          {0x6100, 0x8002, "FL", {"8.5"}},
          {0x4010, 0x101B, "FL", {"1", "2", "3"}}},
         {},
         kCT,
         true,
         true,
         "1250.5|1.5|7.5|800|1.25|8.5|/4|/4|3",
         {}},
        {"OTHER needs the bounding box method",
         "OPERATOR",
         "V03",
         {{0x4010, 0x1147, "CS", {"OTHER"}}, kRoiResolution},
         {},
         kCT,
         true,
         false,
         "-|-|-|-|-|-|OTHER/3|LARGEST BB/1|-",
         {E("Missing required attribute Aggregated Method for Bounding Box")}},
        {"OTHER with its method",
         "OPERATOR",
         "V03",
         {{0x4010, 0x1147, "CS", {"OTHER"}}, {0x4010, 0x1149, "LT", {"union"}}, kRoiResolution},
         {},
         kCT,
         true,
         true,
         "-|-|-|-|-|-|OTHER/3|LARGEST BB/1|-",
         {}},
        {"SUMMATION needs no method",
         "OPERATOR",
         "V03",
         {{0x4010, 0x1147, "CS", {"SUMMATION"}}, kRoiResolution},
         {},
         kCT,
         true,
         true,
         "-|-|-|-|-|-|SUMMATION/0|LARGEST BB/1|-",
         {}},
        {"bounding box resolution needs the ROI resolution",
         "OPERATOR",
         "V03",
         {{0x4010, 0x1147, "CS", {"HIGHEST AP"}}},
         {},
         kCT,
         true,
         false,
         "-|-|-|-|-|-|HIGHEST AP/2|/4|-",
         {E("Missing required attribute ROI Resolution")}},
        {"also on a lenient read",
         "OPERATOR",
         "V03",
         {{0x4010, 0x1147, "CS", {"HIGHEST AP"}}},
         {},
         kCT,
         false,
         false,
         "-|-|-|-|-|-|HIGHEST AP/2|/4|-",
         {E("Missing required attribute ROI Resolution")}},
        {"ROI resolution alone",
         "OPERATOR",
         "V03",
         {kRoiResolution},
         {},
         kCT,
         true,
         true,
         "-|-|-|-|-|-|/4|LARGEST BB/1|-",
         {}},
        {"ROI resolution OTHER needs its method",
         "OPERATOR",
         "V03",
         {{0x4010, 0x1247, "CS", {"OTHER"}}},
         {},
         kCT,
         true,
         false,
         "-|-|-|-|-|-|/4|OTHER/3|-",
         {E("Missing required attribute Aggregated Method of ROI Resolution")}},
        {"other in lower case is kept and unknown",
         "OPERATOR",
         "V03",
         {{0x4010, 0x1147, "CS", {"other"}}, kRoiResolution},
         {},
         kCT,
         true,
         true,
         "-|-|-|-|-|-|other/4|LARGEST BB/1|-",
         {}},
        {"two masses",
         "OPERATOR",
         "V03",
         {{0x4010, 0x1017, "FL", {"1", "2"}}},
         {},
         kCT,
         true,
         false,
         kNone,
         {E("Mass of PTO must have 1 value")}},
        {"center of mass of two values",
         "OPERATOR",
         "V03",
         {{0x4010, 0x101B, "FL", {"1", "2"}}},
         {},
         kCT,
         true,
         false,
         kNone,
         {E("Center of Mass must have 3 values")}},
        {"V02A takes the measurements from the threat item",
         "MACHINE",
         "V02A",
         {kMass},
         {{0x4010, 0x1017, "FL", {"99"}}, kDensity, {0x6100, 0x8000, "FL", {"2"}}},
         kCT,
         true,
         true,
         "99|1.5|-|-|2|-|/4|/4|-",
         {}},
        {"V02A does not see the item's mass",
         "MACHINE",
         "V02A",
         {kMass, kDensity},
         {},
         kCT,
         true,
         false,
         kNone,
         {E("Missing required attribute Mass of PTO"), E("Missing required attribute Density of PTO")}},
        {"a lenient read of V02A data reads the item",
         "MACHINE",
         "V02A",
         {kMass},
         {},
         kCT,
         false,
         true,
         "1250.5|-|-|-|-|-|/4|/4|-",
         {}},
        {"no DICOS Version",
         "OPERATOR",
         "",
         {kMass},
         {},
         kCT,
         true,
         false,
         kNone,
         {E("Missing required attribute DICOS Version")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Report report(c.tdrType, c.version);
        Fill(*report.pThreat, c.threat);
        AttributeManager& representation = report.Representation(c.item, c.pClass);
        Item item;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? item.SetAttributes(representation, log) : item.UpdateAttributes(representation, log),
                  c.bResult);
        EXPECT_EQ(Describe(item), c.described);
        EXPECT_EQ(ErrorTexts(log), c.errors) << Joined(Errors(log));
        for (const std::string& line : Errors(log))
            EXPECT_NE(line.find("SQ (4010, 1037)"), std::string::npos) << line;
        EXPECT_EQ(log.GetPathDepth(), 0u);
        EXPECT_EQ(item.GetSopInstanceReferences().GetSize(), 1u);
    }
}

TEST(BaggageSpecificTDR, ModuleSequenceRules)
{
    struct Case {
        const char* pName;
        std::string tdrType;
        int nItems;  // -1: no sequence
        bool bStrict;
        bool bResult;
        uint32_t nRead;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"machine report without the sequence",
         "MACHINE",
         -1,
         true,
         false,
         0,
         {E("Missing required attribute PTO Representation Sequence")}},
        {"machine report, empty sequence",
         "MACHINE",
         0,
         true,
         false,
         0,
         {E("PTO Representation Sequence must have at least 1 value")}},
        {"operator report without the sequence", "OPERATOR", -1, true, true, 0, {}},
        {"a threat item's own TDR Type does not count", "OPERATOR", -1, true, true, 0, {}},
        {"lenient read", "MACHINE", -1, false, true, 0, {}},
        {"two items", "MACHINE", 2, true, true, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Report report(c.tdrType);
        if (std::string(c.pName).find("own TDR Type") != std::string::npos)
            Put(*report.pThreat, {0x4010, 0x1027, "CS", {"MACHINE"}});
        if (c.nItems == 0)
            AddSequence(*report.pThreat, 0x4010, 0x1037, {});
        else if (c.nItems > 0)
            report.Representation({kMass, kDensity}, kCT, static_cast<size_t>(c.nItems));
        Module module;
        ErrorLog log;
        EXPECT_EQ(
            c.bStrict ? module.SetAttributes(*report.pThreat, log) : module.UpdateAttributes(*report.pThreat, log),
            c.bResult);
        EXPECT_EQ(module.GetPTORepresentationSequence().GetSize(), c.nRead);
        EXPECT_EQ(ErrorTexts(log), c.errors) << Joined(Errors(log));
    }

    // A lenient read of as many items keeps what the data set does not carry.
    Report report("MACHINE");
    report.Representation({kMass, kDensity}, kCT, 1);
    Module module;
    ErrorLog log;
    ASSERT_TRUE(module.SetAttributes(*report.pThreat, log)) << Joined(Errors(log));
    module.GetPTORepresentationSequence()[0].SetVolume(12);
    EXPECT_TRUE(module.UpdateAttributes(*report.pThreat, log));
    EXPECT_EQ(module.GetPTORepresentationSequence()[0].GetVolume(), 12.0f);
    EXPECT_EQ(module.GetPTORepresentationSequence()[0].GetMass(), 1250.5f);

    // The module check: a machine report needs a representation.
    Module empty;
    ErrorLog checkLog;
    EXPECT_FALSE(empty.IsValid(*report.pThreat, checkLog));
    EXPECT_EQ(ErrorTexts(checkLog),
              std::vector<std::string>{E("Missing required attribute PTO Representation Sequence")});
    Report operatorReport("OPERATOR");
    EXPECT_TRUE(empty.IsValid(*operatorReport.pThreat, checkLog));
}

TEST(BaggageSpecificTDR, SettersWriteCheckAndCompare)
{
    Item item;
    EXPECT_TRUE(item.SetMass(5));
    EXPECT_FALSE(item.SetMass(-1));
    EXPECT_TRUE(item.HasMass());  // a refused value leaves the earlier one
    EXPECT_EQ(item.GetMass(), 5.0f);
    EXPECT_TRUE(item.SetMass(0));
    item.DeleteMass();
    EXPECT_FALSE(item.HasMass());
    EXPECT_FALSE(item.SetBoundingBoxResolution(static_cast<Module::RESOLUTION_METHOD>(7)));
    EXPECT_FALSE(item.HasBoundingBoxResolution());
    EXPECT_FALSE(item.SetROIResolution(static_cast<Module::RESOLUTION_METHOD>(-1)));
    EXPECT_EQ(item.GetROIResolution(), Module::enumUnknownResolutionMethod);

    // Nothing set: only the common part is written.
    AttributeManager bare;
    ErrorLog log;
    EXPECT_TRUE(Item().GetAttributes(bare, log));
    EXPECT_EQ(Dump(bare), "(4010,1001) SQ ");

    Report report("MACHINE");
    AttributeManager& representation = report.Representation({kMass, kDensity});
    Item full;
    ASSERT_TRUE(full.SetAttributes(representation, log)) << Joined(Errors(log));
    full.SetZEffective(7.5f);
    full.SetVolume(800);
    full.SetRho(1.25f);
    full.SetZeffAlternative(8.5f);
    full.SetCenterOfMass(1, 2, 3);
    full.SetBoundingBoxResolution(Module::enumOther);
    full.SetAggregatedMethodForBoundingBox(DcsLongText("union of views"));
    full.SetROIResolution(Module::enumOther);
    full.SetAggregatedMethodOfROIResolution(DcsLongText("largest"));
    AttributeManager& written = SeqItem(AddSequence(*report.pThreat, 0x4010, 0x1037, {{}}), 0);
    ASSERT_TRUE(full.GetAttributes(written, log)) << Joined(Errors(log));
    const std::string dump = Dump(written);
    for (const char* pPart :
         {"(4010,1017) FL 1250.5", "(4010,1018) FL 1.5", "(4010,1019) FL 7.5", "(4010,1023) FL 800",
          "(6100,8000) FL 1.25", "(6100,8002) FL 8.5", "(4010,1147) CS OTHER", "(4010,1149) LT union of views",
          "(4010,1247) CS OTHER", "(4010,1249) LT largest", "(4010,101B) FL 1\\2\\3"})
        EXPECT_NE(dump.find(pPart), std::string::npos) << pPart << "\n" << dump;
    Item back;
    ASSERT_TRUE(back.SetAttributes(written, log)) << Joined(Errors(log));
    EXPECT_TRUE(back == full);
    EXPECT_TRUE(back.IsValid(*report.pThreat, log)) << Joined(Errors(log));

    // The check over the same rules as the read.
    Item unchecked(full);
    unchecked.DeleteMass();
    unchecked.DeleteAggregatedMethodForBoundingBox();
    unchecked.DeleteAggregatedMethodOfROIResolution();
    ErrorLog checkLog;
    EXPECT_FALSE(unchecked.IsValid(*report.pThreat, checkLog));
    EXPECT_EQ(ErrorTexts(checkLog),
              (std::vector<std::string>{E("Missing required attribute Mass of PTO"),
                                        E("Missing required attribute Aggregated Method for Bounding Box"),
                                        E("Missing required attribute Aggregated Method of ROI Resolution")}));

    // Comparison within 1e-5; centers of mass exactly apart are not equal.
    Item a(full), b(full);
    b.SetMass(1250.500001f);
    EXPECT_TRUE(a == b);
    b.SetCenterOfMass(1, 2, 4);
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a == b);
    b.DeleteRho();
    EXPECT_TRUE(a != b);
    Module m1, m2;
    m1.GetPTORepresentationSequence().Add(a);
    EXPECT_TRUE(m1 != m2);
    m2 = m1;
    EXPECT_TRUE(m1 == m2);
}

}  // namespace baggage_tdr_test
