// GeneralEquipmentModule: strict and lenient reads (the lenient read changes only what
// the data set carries), the write with its upload rules, validation, the setters'
// rules and value semantics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EquipmentTestUtil.h"

using namespace ZORVA;
using namespace EquipmentTest;

namespace {

const char* const kNoSopClass = "Error: SOP Class UID not found [UI (0008, 0016)]";

// A module holding a value of most kinds, for the lenient reads.
GEM Held()
{
    GEM m;
    m.SetManufacturer(DcsLongString("Old"));
    m.SetClusterID(9);
    m.SetFeedMode(GEM::enumFeedManual);
    m.SetHoldMode(GEM::enumHoldYes);
    m.SetShowMode(DcsLongString("held"));
    m.SetOperatorTimeout(3);
    m.SetMachineTimeout(5);
    m.SetBarCodeType(DcsLongString("bc"));
    m.SetPrinterName(DcsLongString("P0"));
    m.SetScannerIPAndPort(DcsLongString("1.1.1.1"), DcsString("1"));
    m.SetPixelPaddingValue(static_cast<unsigned short>(7));
    return m;
}

const char* const kHeld = "MF=Old PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1";
const char* const kHeldRead = "PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1";

}  // namespace

TEST(GeneralEquipmentModule, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> dataSet;  // besides the mandatory texts
        std::vector<std::string> strictErrors;
        std::string strStrict;  // Extra() after the strict read
        std::vector<std::string> lenientErrors;
        std::string strLenient;  // Extra() of Held() after the lenient read (its manufacturer replaced)
    };
    const Case cases[] = {
        {"mandatory texts only", {SopClass(kCT16)}, {}, "", {}, kHeldRead},
        {"no SOP class", {}, {kNoSopClass}, "", {}, kHeldRead},
        {"optional texts and gantry",
         {SopClass(kCT16), {0x0008, 0x1040, "LO", {"Bay 4"}}, {0x0018, 0x1008, "LO", {"G1"}},
          {0x4010, 0x1008, "CS", {"STATIONARY"}}, {0x0018, 0x1050, "DS", {"0.75"}}},
         {}, "SL=Bay 4 GID=G1 GT=STATIONARY/2 SR=0.75", {},
         "SL=Bay 4 GID=G1 GT=STATIONARY/2 SR=0.75 PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc "
         "PN=[P0] IP=1.1.1.1:1"},
        {"a gantry type of another text", {SopClass(kCT16), {0x4010, 0x1008, "CS", {"MOBILE"}}}, {}, "GT=MOBILE/0",
         {}, "GT=MOBILE/0 PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"every group 0060 value",
         {SopClass(kCT16), {0x0060, 0x7012, "US", {"4"}}, {0x0060, 0x7014, "SS", {"-2"}},
          {0x0060, 0x7016, "SS", {"3"}}, {0x0060, 0x7018, "CS", {"AUTOMATIC"}}, {0x0060, 0x7020, "CS", {"UNKNOWN"}},
          {0x0060, 0x7022, "CS", {"NO"}}, {0x0060, 0x7024, "CS", {"SCAN"}}, {0x0060, 0x7026, "LO", {"fast"}},
          {0x0060, 0x7028, "CS", {"MACHINE"}}, {0x0060, 0x7030, "US", {"30"}}, {0x0060, 0x7032, "FL", {"2.5"}},
          {0x0060, 0x7034, "LO", {"P1", "P2"}}, {0x0060, 0x7036, "LO", {"QR"}},
          {0x0060, 0x7038, "LO", {"10.0.0.1:104", "10.0.0.2:11112"}}},
         {},
         "CID=4 BRP=-2 BIP=3 FM=AUTOMATIC DCM=UNKNOWN HM=NO/2 OM=SCAN SM=fast TM=MACHINE OT=30 MT=2.5 BC=QR "
         "PN=[P1\\P2] IP=10.0.0.1:104\\10.0.0.2:11112",
         {},
         "PPV=US 7 CID=4 BRP=-2 BIP=3 FM=AUTOMATIC DCM=UNKNOWN HM=NO/2 OM=SCAN SM=fast TM=MACHINE OT=30 MT=2.5 "
         "BC=QR PN=[P1\\P2] IP=10.0.0.1:104\\10.0.0.2:11112"},
        {"feed mode in lower case", {SopClass(kCT16), {0x0060, 0x7018, "CS", {"manual"}}},
         {"Error: Feed Mode must have a valid value [CS (0060, 7018)]"}, "",
         {"Error: Feed Mode must have a valid value [CS (0060, 7018)]"},
         "PPV=US 7 CID=9 HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"two cluster IDs", {SopClass(kCT16), {0x0060, 0x7012, "US", {"1", "2"}}},
         {"Error: Cluster ID must have 1 value [US (0060, 7012)]"}, "",
         {"Error: Cluster ID must have 1 value [US (0060, 7012)]"}, kHeldRead},
        {"hold mode of any text", {SopClass(kCT16), {0x0060, 0x7022, "CS", {"MAYBE"}}}, {}, "HM=MAYBE/0", {},
         "PPV=US 7 CID=9 FM=MANUAL HM=MAYBE/0 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"two machine timeouts", {SopClass(kCT16), {0x0060, 0x7032, "FL", {"1", "2"}}},
         {"Error: Machine Timeout must have 1 value [FL (0060, 7032)]"}, "",
         {"Error: Machine Timeout must have 1 value [FL (0060, 7032)]"},
         "PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"an empty show mode", {SopClass(kCT16), {0x0060, 0x7026, "LO", {}}}, {}, "", {},
         "PPV=US 7 CID=9 FM=MANUAL HM=YES/1 OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"a bad scanner entry", {SopClass(kCT16), {0x0060, 0x7038, "LO", {"10.0.0.1:104", "host", ":104"}}},
         {"Error: Scanner IP and Port, index: 1 is invalid: host [LO (0060, 7038)]",
          "Error: Scanner IP and Port, index: 2 is invalid: :104 [LO (0060, 7038)]"},
         "",
         {"Error: Scanner IP and Port, index: 1 is invalid: host [LO (0060, 7038)]",
          "Error: Scanner IP and Port, index: 2 is invalid: :104 [LO (0060, 7038)]"},
         "PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0]"},
        {"signed 16-bit padding", {SopClass(kCT16), {0x0028, 0x0120, "SS", {"-5"}}}, {}, "PPV=SS -5", {},
         "PPV=SS -5 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"16-bit padding in a 32-bit class", {SopClass(kCT32), {0x0028, 0x0120, "US", {"5"}}},
         {"Error: Pixel Padding Value must be 32bit [UL (0028, 1120)]"}, "PPV=US 5", {},
         "PPV=US 5 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"padding of another VR", {SopClass(kCT16), {0x0028, 0x0120, "FL", {"5"}}},
         {"Error: Invalid VR. Expected SS or US. [US (0028, 0120)]",
          "Error: Pixel Padding Value must be 16bit [US (0028, 0120)]"},
         "", {"Error: Invalid VR. Expected SS or US. [US (0028, 0120)]"},
         "CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"two float paddings", {SopClass(kCTFloat), {0x0028, 0x3120, "FL", {"1", "2"}}},
         {"Error: Pixel Padding Value (float) must have 1 value [FL (0028, 3120)]",
          "Error: Pixel Padding Value must be 32 or 64 bit float [FL (0028, 3120)]"},
         "", {"Error: Pixel Padding Value (float) must have 1 value [FL (0028, 3120)]"}, kHeldRead},
        {"range limits without a value", {SopClass(kCT16), {0x0028, 0x1121, "UL", {"1"}}, {0x0028, 0x3121, "FL", {"1"}}},
         {"Error: Pixel Padding Value (32bit) is required [UL (0028, 1121)]"}, "", {}, kHeldRead},
        {"padding of two widths: each read on its own",
         {SopClass(kCT64), {0x0028, 0x2120, "SD", {"-9"}}, {0x0028, 0x3120, "FL", {"0.5"}}}, {}, "PPV=SD -9 PPV=FL 0.5",
         {}, "PPV=US 7 PPV=SD -9 PPV=FL 0.5 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, Join(Mandatory(), c.dataSet));

        GEM strict = Held();
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.strictErrors.empty());
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(Extra(strict), c.strStrict);
        // The strict read starts from a fresh record: a failed machine timeout is -1.
        EXPECT_FALSE(strict.HasMachineTimeout() && c.strStrict.find("MT=") == std::string::npos);

        GEM lenient = Held();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.lenientErrors.empty());
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Extra(lenient), c.strLenient);
    }
}

// Missing mandatory texts: each one is reported by the strict read and kept by the
// lenient one.
TEST(GeneralEquipmentModule, MissingMandatoryTexts)
{
    AttributeManager manager;
    Fill(manager, {SopClass(kTDR), {0x0008, 0x0081, "ST", {"1 Dock Road"}}});
    GEM strict;
    ErrorLog log;
    EXPECT_FALSE(strict.SetAttributes(manager, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Error: Manufacturer: Unable to find mandatory attribute. [LO (0008, 0070)]",
                               "Error: Machine Location: Unable to find mandatory attribute. [LO (0008, 0080)]",
                               "Error: Machine ID: Unable to find mandatory attribute. [SH (0008, 1010)]",
                               "Error: Model Name: Unable to find mandatory attribute. [LO (0008, 1090)]",
                               "Error: Serial Number: Unable to find mandatory attribute. [LO (0018, 1000)]",
                               "Error: Software Versions: Unable to find mandatory attribute. [LO (0018, 1020)]",
                               "Error: Calibration Date: Unable to find mandatory attribute. [DA (0018, 1200)]",
                               "Error: Calibration Time: Unable to find mandatory attribute. [TM (0018, 1201)]"}));
    EXPECT_EQ(Describe(strict), "MA=1 Dock Road");

    GEM lenient = Held();
    ErrorLog lenientLog;
    EXPECT_TRUE(lenient.UpdateAttributes(manager, lenientLog));
    EXPECT_EQ(Text(lenient.GetManufacturer()), "Old");
    EXPECT_EQ(Text(lenient.GetMachineAddress()), "1 Dock Road");

    // A text that fails its VR check is not taken.
    AttributeManager bad;
    Fill(bad, Join(Mandatory(), {SopClass(kTDR), {0x0008, 0x0070, "LO", {std::string(65, 'x')}}}));
    GEM m;
    ErrorLog badLog;
    EXPECT_FALSE(m.SetAttributes(bad, badLog));
    EXPECT_EQ(Errors(badLog),
              std::vector<std::string>{"Error: Manufacturer: Fetched attribute fails IsValid(). [LO (0008, 0070)]"});
    EXPECT_EQ(Text(m.GetManufacturer()), "");
}

TEST(GeneralEquipmentModule, WriteTable)
{
    struct Case {
        const char* pName;
        void (*build)(GEM&);
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::string strWritten;  // the attributes besides the nine mandatory ones
    };
    const Case cases[] = {
        {"mandatory only", [](GEM&) {}, true, {}, {}, ""},
        {"rotating gantry and optional texts",
         [](GEM& m) {
             m.SetGantryType(GEM::enumRotating);
             m.SetSubLocation(DcsLongString("Bay 4"));
             m.SetSpatialResolution(2.5f);
         },
         true, {}, {}, "(0008,1040) LO Bay 4|(0018,1050) DS 2.500000e+00|(4010,1008) CS ROTATING"},
        {"unknown gantry set by number", [](GEM& m) { m.SetGantryType(GEM::enumUnknownGantryType); }, true, {}, {},
         ""},
        {"every group 0060 value",
         [](GEM& m) {
             m.SetClusterID(4);
             m.SetBagRawPath(-2);
             m.SetBagImagePath(3);
             m.SetFeedMode(GEM::enumFeedOther);
             m.SetDataCollectionMode(GEM::enumDataCollectionYes);
             m.SetHoldMode(GEM::enumHoldNo);
             m.SetOperationMode(GEM::enumOperationOther);
             m.SetShowMode(DcsLongString("fast"));
             m.SetTimeoutMode(GEM::enumTimeoutOther);
             m.SetOperatorTimeout(30);
             m.SetMachineTimeout(0);
             m.SetBarCodeType(DcsLongString("QR"));
             m.SetPrinterName(DcsLongString("P1"));
             m.AddPrinterName(DcsLongString("P2"));
             m.AddScannerIPAndPort(DcsLongString("10.1.2.3"), DcsString("5000"));
         },
         true, {}, {},
         "(0060,7012) US 4|(0060,7014) SS -2|(0060,7016) SS 3|(0060,7018) CS OTHER|(0060,7020) CS YES|"
         "(0060,7022) CS NO|(0060,7024) CS OTHER|(0060,7026) LO fast|(0060,7028) CS OTHER|(0060,7030) US 30|"
         "(0060,7032) FL 0|(0060,7034) LO P1\\P2|(0060,7036) LO QR|(0060,7038) LO 10.1.2.3:5000"},
        {"empty printer list", [](GEM& m) { m.SetPrinterNames(Array1D<DcsLongString>()); }, true, {}, {},
         "(0060,7034) LO "},
        {"16-bit then 32-bit padding",
         [](GEM& m) {
             m.SetPixelPaddingValue(static_cast<unsigned short>(5));
             m.SetPixelPaddingValue(-3);
         },
         true, {}, {}, "(0028,1120) SL -3"},
        {"float padding", [](GEM& m) { m.SetPixelPaddingValue(1.5f); }, true, {}, {}, "(0028,3120) FL 1.5"},
        {"64-bit padding", [](GEM& m) { m.SetPixelPaddingValue(static_cast<unsigned long>(1) << 40); }, true, {}, {},
         "(0028,2120) UD 1099511627776"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        Fill(source, Join(Mandatory(), {SopClass(kCT16)}));
        GEM m;
        ErrorLog readLog;
        ASSERT_TRUE(m.SetAttributes(source, readLog));
        c.build(m);
        AttributeManager target;
        ErrorLog log;
        EXPECT_EQ(m.GetAttributes(target, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        AttributeManager mandatory;
        Fill(mandatory, Mandatory());
        const std::string strMandatory = Dump(mandatory);
        std::string strAll = Dump(target);
        // Every mandatory text is written as read; the rest is compared.
        std::string strExtra;
        size_t nStart = 0;
        while (nStart <= strAll.size()) {
            size_t nEnd = strAll.find('|', nStart);
            if (nEnd == std::string::npos)
                nEnd = strAll.size();
            const std::string item = strAll.substr(nStart, nEnd - nStart);
            if (!item.empty() && ("|" + strMandatory + "|").find("|" + item + "|") == std::string::npos)
                strExtra += (strExtra.empty() ? "" : "|") + item;
            nStart = nEnd + 1;
        }
        EXPECT_EQ(strExtra, c.strWritten);
    }
}

// A new module writes nothing and reports each empty mandatory text; a gantry type
// text that names no type is a warning and is not written.
TEST(GeneralEquipmentModule, WriteFailures)
{
    GEM m;
    AttributeManager target;
    ErrorLog log;
    EXPECT_FALSE(m.GetAttributes(target, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [LO (0008, 0070)]",
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [LO (0008, 0080)]",
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [ST (0008, 0081)]",
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [SH (0008, 1010)]",
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [LO (0008, 1090)]",
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [LO (0018, 1000)]",
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [LO (0018, 1020)]",
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [DA (0018, 1200)]",
                               "Error: UploadToAttrManager: Mandatory Attribute has VM=0 [TM (0018, 1201)]"}));
    EXPECT_EQ(Dump(target), "");

    AttributeManager source;
    Fill(source, Join(Mandatory(), {SopClass(kCT16), {0x4010, 0x1008, "CS", {"PARTIAL"}}}));
    GEM partial;
    ErrorLog readLog;
    ASSERT_TRUE(partial.SetAttributes(source, readLog));
    EXPECT_EQ(partial.GetGantryType(), GEM::enumUnknownGantryType);
    AttributeManager written;
    ErrorLog writeLog;
    EXPECT_TRUE(partial.GetAttributes(written, writeLog));
    EXPECT_EQ(Warnings(writeLog), std::vector<std::string>{"Warning: GEM: Unknown Gantry Type PARTIAL [CS (4010, 1008)]"});
    EXPECT_FALSE(written.HasAttribute(Tag(0x4010, 0x1008)));

    // A stored text that fails its check leaves its attribute without values, silently.
    GEM bad = partial;
    AttributeManager holdSource;
    Fill(holdSource, {{0x0060, 0x7022, "LO", {"not a code"}}});
    ASSERT_TRUE(bad.UpdateAttributes(holdSource, readLog));
    AttributeManager badTarget;
    ErrorLog badLog;
    EXPECT_TRUE(bad.GetAttributes(badTarget, badLog));
    AttributeString* pHold = nullptr;
    ASSERT_TRUE(badTarget.FindAttribute(Tag(0x0060, 0x7022), pHold, false) && pHold);
    EXPECT_EQ(pHold->GetSize(), 0u);
    AttributeManager context;
    Fill(context, {SopClass(kTDR)});
    ErrorLog validLog;
    EXPECT_FALSE(bad.IsValid(context, validLog));
    EXPECT_EQ(Errors(validLog),
              std::vector<std::string>{"Error: Hold Mode is invalid. Must be in [YES, NO] [CS (0060, 7022)]"});
}

TEST(GeneralEquipmentModule, ValidateTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> dataSet;  // besides the mandatory texts, read strictly or leniently
        void (*change)(GEM&);
        std::vector<Elem> context;  // the data set IsValid sees
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"valid, no padding", {SopClass(kCT16)}, [](GEM&) {},
         {SopClass(kCT16), {0x0028, 0x0103, "US", {"0"}}, {0x0028, 0x0004, "CS", {"MONOCHROME2"}}}, {}},
        {"no SOP class", {SopClass(kCT16)}, [](GEM&) {}, {}, {kNoSopClass}},
        {"non-image class needs nothing more", {SopClass(kCT16)}, [](GEM&) {}, {SopClass(kTDR)}, {}},
        {"no pixel representation", {SopClass(kCT16)}, [](GEM&) {},
         {SopClass(kCT16), {0x0028, 0x0004, "CS", {"MONOCHROME2"}}},
         {"Error: Pixel representation not found [US (0028, 0103)]",
          "Error: Missing required attribute Pixel Representation [US (0028, 0103)]"}},
        {"two pixel representations", {SopClass(kCT16)}, [](GEM&) {},
         {SopClass(kCT16), {0x0028, 0x0103, "US", {"0", "1"}}, {0x0028, 0x0004, "CS", {"MONOCHROME2"}}},
         {"Error: Pixel Representation must have 1 value [US (0028, 0103)]",
          "Error: Missing required attribute Pixel Representation [US (0028, 0103)]"}},
        {"float class: pixel representation optional", {SopClass(kCT16)}, [](GEM&) {},
         {SopClass(kCTFloat), {0x0028, 0x0103, "US", {"0", "1"}}, {0x0028, 0x0004, "CS", {"MONOCHROME2"}}},
         {"Error: Pixel Representation must have 1 value [US (0028, 0103)]"}},
        {"no photometric interpretation", {SopClass(kCT16)}, [](GEM&) {},
         {SopClass(kCT16), {0x0028, 0x0103, "US", {"0"}}},
         {"Error: Photometric Interpretation not found [CS (0028, 0004)]"}},
        // A Machine ID read as LO passes the read and fails the SH check here.
        {"bad texts and values",
         {SopClass(kCT16), {0x0008, 0x1010, "LO", {"M1", "ABCDEFGHIJKLMNOPQ"}}, {0x0008, 0x0070, "LO", {}},
          {0x0060, 0x7022, "CS", {"MAYBE"}}},
         [](GEM& m) {
             m.SetFeedMode(static_cast<GEM::FEED_MODE>(2));
             Array1D<DcsLongString> entries;
             entries.Add(DcsLongString("10.1.2.3"));
             m.SetScannerIPAndPorts(entries);
         },
         {SopClass(kTDR)},
         {"Error: String Attribute size is 0 [LO (0008, 0070)]",
          "Error: String Attribute is not valid. Check DICOS Spec. [LO (0008, 1010)]",
          "Error: Hold Mode is invalid. Must be in [YES, NO] [CS (0060, 7022)]",
          "Error: Scanner IP and Port, index 0 is invalid: 10.1.2.3 [LO (0060, 7038)]"}},
        // The 16-bit holder still holds 5 after the 32-bit value was set, but its flag
        // is down: a range limit then asks for the value.
        {"16-bit holder after a 32-bit value", {SopClass(kCT16)},
         [](GEM& m) {
             m.SetPixelPaddingValue(static_cast<unsigned short>(5));
             m.SetPixelPaddingValue(-3);
         },
         {SopClass(kCT16), {0x0028, 0x0103, "US", {"0"}}, {0x0028, 0x0004, "CS", {"MONOCHROME2"}},
          {0x0028, 0x0121, "US", {"9"}}},
         {"Error: Missing required attribute Pixel Padding Value [US (0028, 0120)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        Fill(source, Join(Mandatory(), c.dataSet));
        GEM m;
        ErrorLog readLog;
        m.UpdateAttributes(source, readLog);
        c.change(m);
        AttributeManager context;
        Fill(context, c.context);
        ErrorLog log;
        EXPECT_EQ(m.IsValid(context, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
    // A new module: the nine empty texts before the data set is looked at.
    GEM fresh;
    ErrorLog log;
    EXPECT_FALSE(fresh.IsValid(*std::make_unique<AttributeManager>(), log));
    ASSERT_EQ(log.NumErrors(), 10);
    EXPECT_EQ(Errors(log).back(), kNoSopClass);
}

TEST(GeneralEquipmentModule, SettersTable)
{
    struct Case {
        const char* pName;
        bool (*set)(GEM&);
        bool bResult;
        std::string strAfter;  // Describe() of a module that held Held() before
    };
    const Case cases[] = {
        {"feed mode 4", [](GEM& m) { return m.SetFeedMode(static_cast<GEM::FEED_MODE>(4)); }, false,
         "MF=Old PPV=US 7 CID=9 HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"operation mode 3", [](GEM& m) { return m.SetOperationMode(static_cast<GEM::OPERATION_MODE>(3)); }, false,
         kHeld},
        {"timeout mode 3", [](GEM& m) { return m.SetTimeoutMode(GEM::enumTimeoutOther); }, true,
         "MF=Old PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held TM=OTHER OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"hold mode 0", [](GEM& m) { return m.SetHoldMode(GEM::enumUnknownHoldMode); }, false,
         "MF=Old PPV=US 7 CID=9 FM=MANUAL SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"machine timeout -1", [](GEM& m) { m.SetMachineTimeout(-1); return true; }, true,
         "MF=Old PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"show mode too long", [](GEM& m) { return m.SetShowMode(DcsLongString(std::string(65, 's').c_str())); },
         false, "MF=Old PPV=US 7 CID=9 FM=MANUAL HM=YES/1 OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        // The setters that replace a list check the value before they let the old one go.
        {"printer name too long", [](GEM& m) { return m.SetPrinterName(DcsLongString(std::string(65, 'p').c_str())); },
         false, kHeld},
        {"printer name", [](GEM& m) { return m.SetPrinterName(DcsLongString("P9")); }, true,
         "MF=Old PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P9] IP=1.1.1.1:1"},
        {"add an invalid printer name",
         [](GEM& m) { return m.AddPrinterName(DcsLongString(std::string(65, 'p').c_str())); }, false, kHeld},
        {"add a scanner entry",
         [](GEM& m) { return m.AddScannerIPAndPort(DcsLongString("10.1.2.3"), DcsString("5000")); }, true,
         "MF=Old PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1\\10.1.2.3:5000"},
        {"scanner entry with an empty port",
         [](GEM& m) { return m.SetScannerIPAndPort(DcsLongString("10.1.2.3"), DcsString("")); }, false, kHeld},
        {"scanner entry", [](GEM& m) { return m.SetScannerIPAndPort(DcsLongString("10.1.2.3"), DcsString("7")); },
         true, "MF=Old PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=10.1.2.3:7"},
        {"no scanner entries", [](GEM& m) { return m.SetScannerIPAndPorts(Array1D<DcsLongString>()); }, false, kHeld},
        {"spatial resolution 0", [](GEM& m) { return m.SetSpatialResolution(0); }, false, kHeld},
        {"spatial resolution 3", [](GEM& m) { return m.SetSpatialResolution(3); }, true,
         "MF=Old SR=3 PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"software version too long",
         [](GEM& m) {
             m.SetSoftwareVersion(DcsLongString("4.0"));
             return m.SetSoftwareVersion(DcsLongString(std::string(65, 'v').c_str()));
         },
         false, "MF=Old SV=4.0 PPV=US 7 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"two dates, one time",
         [](GEM& m) {
             Array1D<DcsDate> dates;
             dates.Add(DcsDate("20260101"));
             dates.Add(DcsDate("20260102"));
             Array1D<DcsTime> times;
             times.Add(DcsTime("101500"));
             return m.SetCalibrationDatesAndTimes(dates, times);
         },
         false, kHeld},
        {"an invalid time", [](GEM& m) { return m.SetCalibrationDateAndTime(DcsDate("20260101"), DcsTime("25")); },
         false, kHeld},
        {"delete padding", [](GEM& m) { return m.DeletePixelPaddingValue(); }, true,
         "MF=Old CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
        {"signed 16-bit padding", [](GEM& m) { return m.SetPixelPaddingValue(static_cast<short>(-1)); }, true,
         "MF=Old PPV=SS -1 CID=9 FM=MANUAL HM=YES/1 SM=held OT=3 MT=5 BC=bc PN=[P0] IP=1.1.1.1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GEM m = Held();
        EXPECT_EQ(c.set(m), c.bResult);
        EXPECT_EQ(Describe(m), c.strAfter);
    }

    GEM m = Held();
    m.SetScannerIPAndPort(DcsLongString("10.1.2.3"), DcsString("5000"));
    EXPECT_EQ(Text(m.GetScannerIP()), "10.1.2.3");
    EXPECT_EQ(Text(m.GetScannerPort()), "5000");
    Array1D<DcsLongString> entries;
    entries.Add(DcsLongString("10.1.2.3"));
    EXPECT_TRUE(m.SetScannerIPAndPorts(entries));
    EXPECT_EQ(Text(m.GetScannerIP()), "");
    EXPECT_EQ(Text(m.GetScannerPort()), "");
    unsigned short nValue = 1;
    m.SetPixelPaddingValue(2);
    EXPECT_FALSE(m.GetPixelPaddingValue(nValue));
    EXPECT_EQ(nValue, 1);
}

TEST(GeneralEquipmentModule, CopyCompareFree)
{
    const GEM held = Held();
    struct Case {
        const char* pName;
        void (*change)(GEM&);
    };
    const Case cases[] = {
        {"cluster ID deleted, number kept", [](GEM& m) { m.DeleteClusterID(); }},
        {"manufacturer", [](GEM& m) { m.SetManufacturer(DcsLongString("old")); }},
        {"padding of the other sign", [](GEM& m) { m.SetPixelPaddingValue(static_cast<short>(7)); }},
        {"padding deleted", [](GEM& m) { m.DeletePixelPaddingValue(); }},
        {"machine timeout", [](GEM& m) { m.SetMachineTimeout(5.5f); }},
        {"second printer", [](GEM& m) { m.AddPrinterName(DcsLongString("P0")); }},
        {"show mode case", [](GEM& m) { m.SetShowMode(DcsLongString("Held")); }},
        {"gantry ID", [](GEM& m) { m.SetGantryID(DcsLongString("G")); }},
        {"bar code deleted", [](GEM& m) { m.DeleteBarCodeType(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GEM copy(held);
        EXPECT_TRUE(copy == held);
        c.change(copy);
        EXPECT_TRUE(copy != held);
        EXPECT_FALSE(copy == held);
        GEM assigned;
        assigned = copy;
        EXPECT_TRUE(assigned == copy);
    }
    GEM freed = Held();
    freed.SetGantryType(GEM::enumStationary);
    freed.FreeMemory();
    EXPECT_EQ(Describe(freed), "");
    EXPECT_EQ(freed.GetGantryType(), GEM::enumUnknownGantryType);
    EXPECT_TRUE(freed == GEM());
}
