// GeneralSeriesModule: strict and lenient reads with their messages and version rules,
// writes, validation, comparison, the accessors' rules and the enumerations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScanTestUtil.h"
#include "modules/GeneralSeriesModule.h"

namespace general_series_module_test {

using namespace ZORVA;
using namespace ScanTest;

namespace {

const char* const kUID = "1.2.826.0.1.3680043.2.1125.7.1";

const std::vector<Attr> kTypeOne = {{0x0020, 0x000E, "UI", {kUID}},
                                    {0x0008, 0x0021, "DA", {"20261213"}},
                                    {0x0008, 0x0031, "TM", {"101500"}},
                                    {0x0008, 0x0060, "CS", {"CT"}},
                                    {0x4010, 0x1044, "CS", {"SUCCESSFUL"}}};
const std::vector<Attr> kSeries = With({kV03}, kTypeOne);
const std::vector<Attr> kOptional = {{0x0008, 0x103E, "LO", {"Bag scan"}},
                                     {0x4010, 0x1046, "CS", {"OTK"}},
                                     {0x0020, 0x0011, "IS", {"7"}},
                                     {0x6100, 0x0024, "US", {"2"}},
                                     {0x6100, 0x0026, "LO", {"Side"}},
                                     {0x6100, 0x0030, "US", {"65535"}},
                                     {0x6100, 0x0031, "LO", {"High"}}};

const char* const kDescribedSeries = "UID=1.2.826.0.1.3680043.2.1125.7.1 DA=20261213 TM=101500 MOD=CT ACQ=SUCCESSFUL";

// The values as one line: the five texts, then each optional value that is present.
std::string Describe(const GeneralSeriesModule& m)
{
    std::string s = "UID=" + Text(m.GetSeriesInstanceUID()) + " DA=" + Text(m.GetSeriesDate()) +
                    " TM=" + Text(m.GetSeriesTime()) + " MOD=" + Text(m.GetModalityAsString()) +
                    " ACQ=" + Text(m.GetAcquisitionStatusAsString());
    if (m.HasSeriesDescription())
        s += " DESC=" + Text(m.GetSeriesDescription());
    if (m.HasTestArticleType())
        s += " TA=" + Text(m.GetTestArticleTypeAsString());
    if (m.HasSeriesNumber())
        s += " NUM=" + Text(m.GetSeriesNumber());
    if (m.HasSeriesView())
        s += " VIEW=" + std::to_string(m.GetSeriesView());
    if (m.HasSeriesViewDescription())
        s += " VDESC=" + Text(m.GetSeriesViewDescription());
    if (m.HasSeriesEnergy())
        s += " EN=" + std::to_string(m.GetSeriesEnergy());
    if (m.HasSeriesEnergyDescription())
        s += " EDESC=" + Text(m.GetSeriesEnergyDescription());
    return s;
}

// A module holding other values than every test data set, all optional ones present.
GeneralSeriesModule Held()
{
    GeneralSeriesModule m;
    m.SetSeriesInstanceUID(DcsUniqueIdentifier("9.9"));
    m.SetSeriesDateAndTime(DcsDate("19991231"), DcsTime("2359"));
    m.SetModality(GeneralSeriesModule::enumQR);
    m.SetAcquisitionStatus(GeneralSeriesModule::enumJam);
    m.SetSeriesDescription(DcsLongString("old"));
    m.SetTestArticleType(GeneralSeriesModule::enumGIQ);
    m.SetSeriesNumber(DcsInteger(static_cast<int32_t>(1)));
    m.SetSeriesView(1);
    m.SetSeriesViewDescription(DcsLongString("old view"));
    m.SetSeriesEnergy(1);
    m.SetSeriesEnergyDescription(DcsLongString("old energy"));
    return m;
}

const std::string kOldOptional = " DESC=old TA=GIQ NUM=1 VIEW=1 VDESC=old view EN=1 EDESC=old energy";
const char* const kDescribedHeld =
    "UID=9.9 DA=19991231 TM=2359 MOD=QR ACQ=JAM DESC=old TA=GIQ NUM=1 VIEW=1 VDESC=old view EN=1 EDESC=old energy";

std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const size_t n = s.find(from);
    if (n != std::string::npos)
        s.replace(n, from.size(), to);
    return s;
}

}  // namespace

// ---- Reading -------------------------------------------------------------------------

TEST(GeneralSeriesModule, ReadTable)
{
    const std::string kNoVersion = Err("Missing required attribute DICOS Version", "CS", 0x4010, 0x103A);
    struct Case {
        const char* pName;
        std::vector<Attr> data;
        bool bStrict;                        // the strict read's result
        std::vector<std::string> errors;     // of the strict read
        std::vector<std::string> warnings;   // of the strict read
        std::string strStrict;               // Describe after the strict read of a held module
        std::vector<std::string> lenientErrors;
        std::string strLenient;              // Describe after the lenient read of Held() (always true)
    };
    const std::string kAll = std::string(kDescribedSeries) +
                             " DESC=Bag scan TA=OTK NUM=7 VIEW=2 VDESC=Side EN=65535 EDESC=High";
    const Case cases[] = {
        {"the five Type 1 values", kSeries, true, {}, {}, kDescribedSeries, {},
         std::string(kDescribedSeries) + kOldOptional},
        {"every value", With(kSeries, kOptional), true, {}, {}, kAll, {}, kAll},
        {"no DICOS version: nothing is read", kTypeOne, false, {kNoVersion}, {}, "UID= DA= TM= MOD= ACQ=", {},
         std::string(kDescribedSeries) + kOldOptional},
        {"empty manager", {}, false, {kNoVersion}, {}, "UID= DA= TM= MOD= ACQ=", {}, kDescribedHeld},
        {"only the version",
         {kV03},
         false,
         {Err("Missing required attribute Series Instance UID", "UI", 0x0020, 0x000E),
          Err("Missing required attribute Series Date", "DA", 0x0008, 0x0021),
          Err("Missing required attribute Series Time", "TM", 0x0008, 0x0031),
          Err("Missing required attribute Series Modality", "CS", 0x0008, 0x0060),
          Err("Missing required attribute Series Acquisition Status", "CS", 0x4010, 0x1044)},
         {},
         "UID= DA= TM= MOD= ACQ=",
         {},
         kDescribedHeld},
        {"Type 1 values without value, or with two",
         With({kV03}, {{0x0020, 0x000E, "UI", {}},
                       {0x0008, 0x0021, "DA", {"20261213", "20261214"}},
                       {0x0008, 0x0031, "TM", {}},
                       {0x0008, 0x0060, "CS", {"CT", "QR"}},
                       {0x4010, 0x1044, "CS", {}}}),
         false,
         {Err("Series Instance ID must have 1 value", "UI", 0x0020, 0x000E),
          Err("Series Date must have 1 value", "DA", 0x0008, 0x0021),
          Err("Series Time must have 1 value", "TM", 0x0008, 0x0031),
          Err("Series Modality must have 1 value", "CS", 0x0008, 0x0060),
          Err("Series Acquisition Status must have 1 value", "CS", 0x4010, 0x1044)},
         {},
         "UID= DA= TM= MOD= ACQ=",
         {Err("Series Date must have 1 value", "DA", 0x0008, 0x0021),
          Err("Series Modality must have 1 value", "CS", 0x0008, 0x0060)},
         kDescribedHeld},
        {"Modality held by a number attribute counts as missing",
         With(Without(kSeries, 0x0008, 0x0060), {{0x0008, 0x0060, "US", {"1"}}}),
         false,
         {Err("Missing required attribute Series Modality", "CS", 0x0008, 0x0060)},
         {},
         "UID=1.2.826.0.1.3680043.2.1125.7.1 DA=20261213 TM=101500 MOD= ACQ=SUCCESSFUL",
         {},
         Replace(kDescribedSeries, "MOD=CT", "MOD=QR") + kOldOptional},
        {"optional values with two values are skipped, the read still succeeds",
         With(kSeries, {{0x0008, 0x103E, "LO", {"a", "b"}},
                        {0x4010, 0x1046, "CS", {"OTK", "GIQ"}},
                        {0x0020, 0x0011, "IS", {"1", "2"}},
                        {0x6100, 0x0024, "US", {"1", "2"}},
                        {0x6100, 0x0026, "LO", {"a", "b"}},
                        {0x6100, 0x0030, "US", {"1", "2"}},
                        {0x6100, 0x0031, "LO", {"a", "b"}}}),
         true,
         {Err("Series Description must have 1 value", "LO", 0x0008, 0x103E),
          Err("Test Article Type must have 1 value", "CS", 0x4010, 0x1046),
          Err("Series Number Type must have 1 value", "IS", 0x0020, 0x0011),
          Err("Series View must have 1 value", "US", 0x6100, 0x0024),
          Err("Series View Description must have 1 value", "LO", 0x6100, 0x0026),
          Err("Series Energy must have 1 value", "US", 0x6100, 0x0030),
          Err("Series View Description Energy have 1 value", "LO", 0x6100, 0x0031)},
         {},
         kDescribedSeries,
         {Err("Series Description must have 1 value", "LO", 0x0008, 0x103E),
          Err("Test Article Type must have 1 value", "CS", 0x4010, 0x1046),
          Err("Series Number Type must have 1 value", "IS", 0x0020, 0x0011),
          Err("Series View must have 1 value", "US", 0x6100, 0x0024),
          Err("Series View Description must have 1 value", "LO", 0x6100, 0x0026),
          Err("Series Energy must have 1 value", "US", 0x6100, 0x0030),
          Err("Series View Description Energy have 1 value", "LO", 0x6100, 0x0031)},
         std::string(kDescribedSeries) + kOldOptional},
        {"optional values without value are skipped silently",
         With(kSeries, {{0x0008, 0x103E, "LO", {}}, {0x6100, 0x0024, "US", {}}, {0x0020, 0x0011, "SL", {}}}), true,
         {}, {}, kDescribedSeries, {},
         std::string(kDescribedSeries) + kOldOptional},
        {"Modality DX is stored as XRAY",
         With(Without(kSeries, 0x0008, 0x0060), {{0x0008, 0x0060, "CS", {"DX"}}}), true, {}, {},
         Replace(kDescribedSeries, "MOD=CT", "MOD=XRAY"), {},
         Replace(kDescribedSeries, "MOD=CT", "MOD=XRAY") + kOldOptional},
        {"SUCCESSFULL stays as read",
         With(Without(kSeries, 0x4010, 0x1044), {{0x4010, 0x1044, "CS", {"SUCCESSFULL"}}}), true, {}, {},
         Replace(kDescribedSeries, "ACQ=SUCCESSFUL", "ACQ=SUCCESSFULL"), {}, ""},
        {"V02A: Test Article NIST becomes NIST_SAT in the strict read",
         With(With({kV02A}, kTypeOne), {{0x4010, 0x1046, "CS", {"NIST"}}}), true, {},
         {"Warning: Test Article Type NIST removed in V03, set to NIST_SAT"},
         std::string(kDescribedSeries) + " TA=NIST_SAT", {}, ""},
        {"V03: Test Article NIST stays", With(kSeries, {{0x4010, 0x1046, "CS", {"NIST"}}}), true, {}, {},
         std::string(kDescribedSeries) + " TA=NIST", {}, ""},
        {"Series Number as SL", With(kSeries, {{0x0020, 0x0011, "SL", {"42"}}}), true, {}, {},
         std::string(kDescribedSeries) + " NUM=42", {}, ""},
        {"Series Number as SL with two values",
         With(kSeries, {{0x0020, 0x0011, "SL", {"42", "43"}}}), true,
         {Err("Series Number Type must have 1 value", "SL", 0x0020, 0x0011)}, {}, kDescribedSeries,
         {Err("Series Number Type must have 1 value", "SL", 0x0020, 0x0011)}, ""},
        {"Series Number of another number class is not read", With(kSeries, {{0x0020, 0x0011, "US", {"5"}}}), true,
         {}, {}, kDescribedSeries, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.data);

        GeneralSeriesModule strict = Held();
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Describe(strict), c.strStrict);

        GeneralSeriesModule lenient = Held();
        ErrorLog lenientLog;
        EXPECT_TRUE(lenient.UpdateAttributes(manager, lenientLog));
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(lenientLog.NumWarnings(), 0);
        if (!c.strLenient.empty()) {
            EXPECT_EQ(Describe(lenient), c.strLenient);
        }
    }
}

// The lenient read does not read the version: NIST is kept, and reported as no defined term.
TEST(GeneralSeriesModule, LenientReadKeepsNistAndDX)
{
    AttributeManager manager;
    Fill(manager, With(With({kV02A}, Without(kTypeOne, 0x0008, 0x0060)),
                       {{0x4010, 0x1046, "CS", {"NIST"}}, {0x0008, 0x0060, "CS", {"DX"}}}));
    GeneralSeriesModule m;
    ErrorLog log;
    EXPECT_TRUE(m.UpdateAttributes(manager, log));
    EXPECT_EQ(log.NumWarnings(), 0);
    EXPECT_EQ(Text(m.GetTestArticleTypeAsString()), "NIST");
    EXPECT_EQ(m.GetTestArticleType(), GeneralSeriesModule::enumUnknownTestArticleType);
    EXPECT_EQ(Text(m.GetModalityAsString()), "XRAY");
    EXPECT_EQ(m.GetModality(), GeneralSeriesModule::enumDX);
}

// The attributes are read from the given item only; the version may come from its data set.
TEST(GeneralSeriesModule, ReadsTheItemButTheVersionOfItsDataSet)
{
    AttributeManager dataset;
    Fill(dataset, kSeries);
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(dataset.FindOrCreateAttribute(Tag(0x0008, 0x1115), pSequence, true, false) && pSequence);
    ASSERT_TRUE(pSequence->Allocate(1, &dataset));
    AttributeManager& item = *(*pSequence)[0];
    Fill(item, With(Without(kTypeOne, 0x0008, 0x0060), {{0x0008, 0x0060, "CS", {"TDR"}}}));

    GeneralSeriesModule m;
    ErrorLog log;
    EXPECT_TRUE(m.SetAttributes(item, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_EQ(Text(m.GetModalityAsString()), "TDR");

    AttributeManager emptyItemParent;
    Fill(emptyItemParent, kSeries);
    ASSERT_TRUE(emptyItemParent.FindOrCreateAttribute(Tag(0x0008, 0x1115), pSequence, true, false) && pSequence);
    ASSERT_TRUE(pSequence->Allocate(1, &emptyItemParent));
    ErrorLog emptyLog;
    EXPECT_FALSE(m.SetAttributes(*(*pSequence)[0], emptyLog));
    EXPECT_EQ(emptyLog.NumErrors(), 5);  // the five Type 1 attributes, not the version
}

// ---- Writing -------------------------------------------------------------------------

TEST(GeneralSeriesModule, WriteTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> read;      // read leniently into a fresh module first
        void (*pSet)(GeneralSeriesModule&);
        std::vector<Attr> manager;   // what the manager holds before the write
        std::vector<std::string> errors;
        std::vector<std::string> contents;  // Content of the twelve tags after the write
    };
    const std::vector<std::string> kFresh = {"UI", "DA", "TM", "CS", "CS", "-", "-", "-", "-", "-", "-", "-"};
    const Case cases[] = {
        {"a new module writes the five Type 1 attributes empty", {}, nullptr, {}, {}, kFresh},
        {"every value", With(kTypeOne, kOptional), nullptr, {}, {},
         {"UI 1.2.826.0.1.3680043.2.1125.7.1", "DA 20261213", "TM 101500", "CS CT", "CS SUCCESSFUL", "LO Bag scan",
          "CS OTK", "IS 7", "US 2", "LO Side", "US 65535", "LO High"}},
        {"Series Number read as SL is written as IS", {{0x0020, 0x0011, "SL", {"-3"}}}, nullptr, {}, {},
         {"UI", "DA", "TM", "CS", "CS", "-", "-", "IS -3", "-", "-", "-", "-"}},
        {"Series Number is written without a check", {{0x0020, 0x0011, "IS", {"4x"}}}, nullptr, {}, {},
         {"UI", "DA", "TM", "CS", "CS", "-", "-", "IS 4x", "-", "-", "-", "-"}},
        {"invalid values read are refused with their messages",
         {{0x0020, 0x000E, "UI", {"1.2.abc"}},
          {0x0008, 0x0021, "DA", {"2026-12-13"}},
          {0x0008, 0x0031, "TM", {"25:61"}},
          {0x0008, 0x0060, "CS", {"ct"}},
          {0x4010, 0x1044, "CS", {"jam"}},
          {0x0008, 0x103E, "LO", {std::string(65, 'd')}},
          {0x4010, 0x1046, "CS", {"otk"}},
          {0x6100, 0x0026, "LO", {std::string(65, 'v')}},
          {0x6100, 0x0031, "LO", {std::string(65, 'e')}}},
         nullptr,
         {},
         {Err("Series Instance ID is invalid. Only [0-9] and '.' are allowed. 1.2.abc", "UI", 0x0020, 0x000E),
          Err("Series Data is invalid. 2026-12-13", "DA", 0x0008, 0x0021),
          Err("Series Time is invalid", "TM", 0x0008, 0x0031), Err("Series Modality is invalid", "CS", 0x0008, 0x0060),
          Err("Series Acquisition Status is invalid", "CS", 0x4010, 0x1044),
          Err("Series Description is invalid", "LO", 0x0008, 0x103E),
          Err("Test Article Type is invalid", "CS", 0x4010, 0x1046),
          Err("Series View Description is invalid", "LO", 0x6100, 0x0026),
          Err("Series Energy Description is invalid", "LO", 0x6100, 0x0031)},
         {"", "", "", "", "", "", "", "-", "-", "", "-", ""}},
        {"tags held by other attribute classes cannot be saved", With(kTypeOne, kOptional), nullptr,
         {{0x0008, 0x0060, "US", {"1"}},
          {0x0020, 0x0011, "US", {"1"}},
          {0x6100, 0x0024, "LO", {"x"}},
          {0x6100, 0x0031, "SL", {"1"}}},
         {Err("Unable to save Series Modality in manager", "CS", 0x0008, 0x0060),
          Err("Unable to save Series Number in manager", "IS", 0x0020, 0x0011),
          Err("Unable to save Series View in manager", "US", 0x6100, 0x0024),
          Err("Unable to save Series Energy Description in manager", "LO", 0x6100, 0x0031)},
         {"UI 1.2.826.0.1.3680043.2.1125.7.1", "DA 20261213", "TM 101500", "US 1", "CS SUCCESSFUL", "LO Bag scan",
          "CS OTK", "US 1", "LO x", "LO Side", "US 65535", "SL 1"}},
        {"an energy description stored without a check is refused when written", {},
         [](GeneralSeriesModule& m) { m.SetSeriesEnergyDescription(DcsLongString(std::string(65, 'e').c_str())); },
         {},
         {Err("Series Energy Description is invalid", "LO", 0x6100, 0x0031)},
         {"UI", "DA", "TM", "CS", "CS", "-", "-", "-", "-", "-", "-", ""}},
    };
    const uint16_t tags[][2] = {{0x0020, 0x000E}, {0x0008, 0x0021}, {0x0008, 0x0031}, {0x0008, 0x0060},
                                {0x4010, 0x1044}, {0x0008, 0x103E}, {0x4010, 0x1046}, {0x0020, 0x0011},
                                {0x6100, 0x0024}, {0x6100, 0x0026}, {0x6100, 0x0030}, {0x6100, 0x0031}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GeneralSeriesModule m;
        AttributeManager source;
        Fill(source, c.read);
        ErrorLog readLog;
        m.UpdateAttributes(source, readLog);
        if (c.pSet)
            c.pSet(m);
        AttributeManager manager;
        Fill(manager, c.manager);
        ErrorLog log;
        EXPECT_EQ(m.GetAttributes(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        std::vector<std::string> contents;
        for (const auto& t : tags)
            contents.push_back(Content(manager, t[0], t[1]));
        EXPECT_EQ(contents, c.contents);
    }
}

// ---- Validation ----------------------------------------------------------------------

TEST(GeneralSeriesModule, ValidateTable)
{
    const std::vector<std::string> kFiveTypeOne = {
        Err("Series Instance ID must have a valid value", "UI", 0x0020, 0x000E),
        Err("Series Date must have a valid value", "DA", 0x0008, 0x0021),
        Err("Series Time must have a valid value", "TM", 0x0008, 0x0031),
        Err("Series Modality must have a valid value", "CS", 0x0008, 0x0060),
        Err("Series Acquisition Status must have a valid value", "CS", 0x4010, 0x1044)};
    struct Case {
        const char* pName;
        std::vector<Attr> read;
        void (*pSet)(GeneralSeriesModule&);
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"a new module", {}, nullptr, kFiveTypeOne},
        {"every value valid", With(kTypeOne, kOptional), nullptr, {}},
        {"defined terms play no part, nor the numbers",
         {{0x0020, 0x000E, "UI", {"1.2"}}, {0x0008, 0x0021, "DA", {"20260101"}}, {0x0008, 0x0031, "TM", {"00"}},
          {0x0008, 0x0060, "CS", {"NOT_A_MODALITY"}}, {0x4010, 0x1044, "CS", {"NOPE"}},
          {0x4010, 0x1046, "CS", {"NIST"}}, {0x0020, 0x0011, "IS", {"x"}}},
         nullptr,
         {}},
        {"invalid texts",
         {{0x0020, 0x000E, "UI", {"1.2.abc"}}, {0x0008, 0x0021, "DA", {"2026"}}, {0x0008, 0x0031, "TM", {"9999"}},
          {0x0008, 0x0060, "CS", {"ct"}}, {0x4010, 0x1044, "CS", {std::string(17, 'A')}},
          {0x0008, 0x103E, "LO", {std::string(65, 'd')}}, {0x4010, 0x1046, "CS", {"o t k"}},
          {0x6100, 0x0026, "LO", {std::string(65, 'v')}}},
         nullptr,
         {Err("Series Instance ID must have a valid value", "UI", 0x0020, 0x000E),
          Err("Series Date must have a valid value", "DA", 0x0008, 0x0021),
          Err("Series Time must have a valid value", "TM", 0x0008, 0x0031),
          Err("Series Modality must have a valid value", "CS", 0x0008, 0x0060),
          Err("Series Acquisition Status must have a valid value", "CS", 0x4010, 0x1044),
          Err("Series Description must have a valid value", "LO", 0x0008, 0x103E),
          Err("Test Article Type must have a valid value", "CS", 0x4010, 0x1046),
          Err("Series View Description must have a valid value", "LO", 0x6100, 0x0026)}},
        {"empty optional texts pass, except the energy description", kTypeOne,
         [](GeneralSeriesModule& m) {
             m.SetSeriesDescription(DcsLongString(""));
             m.SetSeriesViewDescription(DcsLongString(""));
             m.SetSeriesEnergyDescription(DcsLongString(""));
         },
         {Err("Series Energy Description must have a valid value", "LO", 0x6100, 0x0031)}},
        {"an invalid energy description", kTypeOne,
         [](GeneralSeriesModule& m) { m.SetSeriesEnergyDescription(DcsLongString(std::string(65, 'e').c_str())); },
         {Err("Series Energy Description must have a valid value", "LO", 0x6100, 0x0031)}},
        {"deleted values are not examined", With(kTypeOne, {{0x0008, 0x103E, "LO", {std::string(65, 'd')}}}),
         [](GeneralSeriesModule& m) { m.DeleteSeriesDescription(); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GeneralSeriesModule m;
        AttributeManager source;
        Fill(source, c.read);
        ErrorLog readLog;
        m.UpdateAttributes(source, readLog);
        if (c.pSet)
            c.pSet(m);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(m.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
}

// ---- Comparison, copy and release ----------------------------------------------------

TEST(GeneralSeriesModule, CompareTable)
{
    struct Case {
        const char* pName;
        void (*pChange)(GeneralSeriesModule&);
    };
    const Case cases[] = {
        {"UID", [](GeneralSeriesModule& m) { m.SetSeriesInstanceUID(DcsUniqueIdentifier("9.9.1")); }},
        {"time", [](GeneralSeriesModule& m) { m.SetSeriesDateAndTime(DcsDate("19991231"), DcsTime("235900")); }},
        {"modality", [](GeneralSeriesModule& m) { m.SetModality(GeneralSeriesModule::enumCT); }},
        {"status", [](GeneralSeriesModule& m) { m.SetAcquisitionStatus(GeneralSeriesModule::enumCut); }},
        {"description text", [](GeneralSeriesModule& m) { m.SetSeriesDescription(DcsLongString("OLD")); }},
        {"description absent", [](GeneralSeriesModule& m) { m.DeleteSeriesDescription(); }},
        {"test article", [](GeneralSeriesModule& m) { m.SetTestArticleType(GeneralSeriesModule::enumOTK); }},
        {"test article absent", [](GeneralSeriesModule& m) { m.DeleteTestArticleType(); }},
        {"series number", [](GeneralSeriesModule& m) { m.SetSeriesNumber(DcsInteger("01")); }},
        {"series number absent", [](GeneralSeriesModule& m) { m.DeleteSeriesNumber(); }},
        {"view", [](GeneralSeriesModule& m) { m.SetSeriesView(2); }},
        {"view absent", [](GeneralSeriesModule& m) { m.DeleteSeriesView(); }},
        {"view description absent", [](GeneralSeriesModule& m) { m.DeleteSeriesViewDescription(); }},
        {"energy absent, same number held", [](GeneralSeriesModule& m) { m.DeleteSeriesEnergy(); }},
        {"energy description", [](GeneralSeriesModule& m) { m.SetSeriesEnergyDescription(DcsLongString("x")); }},
        {"energy description absent", [](GeneralSeriesModule& m) { m.DeleteSeriesEnergyDescription(); }},
    };
    const GeneralSeriesModule base = Held();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GeneralSeriesModule changed(base);
        EXPECT_TRUE(changed == base);
        c.pChange(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_TRUE(changed != base);
        // Assignment copies every value and flag back.
        changed = base;
        EXPECT_TRUE(changed == base);
        EXPECT_EQ(Describe(changed), kDescribedHeld);
    }
    // Absent values compare equal whatever they held before.
    GeneralSeriesModule a = Held(), b = Held();
    a.SetSeriesEnergy(5);
    a.DeleteSeriesEnergy();
    b.DeleteSeriesEnergy();
    EXPECT_TRUE(a == b);
}

TEST(GeneralSeriesModule, FreeMemoryEmptiesEverything)
{
    GeneralSeriesModule m = Held();
    m.FreeMemory();
    EXPECT_EQ(Describe(m), "UID= DA= TM= MOD= ACQ=");
    EXPECT_TRUE(m == GeneralSeriesModule());
    EXPECT_EQ(m.GetSeriesView(), -1);
    EXPECT_EQ(Text(m.GetSeriesNumber()), "-1");
    EXPECT_EQ(Text(m.GetSeriesEnergyDescription()), "");
    // Self-assignment keeps the values.
    GeneralSeriesModule h = Held();
    GeneralSeriesModule& alias = h;
    h = alias;
    EXPECT_EQ(Describe(h), kDescribedHeld);
}

// ---- Accessors and enumerations ------------------------------------------------------

TEST(GeneralSeriesModule, SettersRefuseWithoutChange)
{
    GeneralSeriesModule m = Held();
    EXPECT_FALSE(m.SetModality(GeneralSeriesModule::enumUnknownModality));
    EXPECT_FALSE(m.SetModality(static_cast<GeneralSeriesModule::MODALITY>(13)));
    EXPECT_FALSE(m.SetAcquisitionStatus(static_cast<GeneralSeriesModule::ACQUISITION_STATUS>(9)));
    EXPECT_FALSE(m.SetTestArticleType(static_cast<GeneralSeriesModule::TEST_ARTICLE_TYPE>(7)));
    EXPECT_FALSE(m.SetSeriesInstanceUID(DcsUniqueIdentifier("1.a")));
    EXPECT_FALSE(m.SetSeriesDateAndTime(DcsDate("20260101"), DcsTime("99")));
    EXPECT_FALSE(m.SetSeriesDateAndTime(DcsDate("2026-01-01"), DcsTime("1200")));
    EXPECT_FALSE(m.SetSeriesDescription(DcsLongString(std::string(65, 'd').c_str())));
    EXPECT_FALSE(m.SetSeriesViewDescription(DcsLongString(std::string(65, 'x').c_str())));
    EXPECT_FALSE(m.SetSeriesNumber(DcsInteger("12a")));
    EXPECT_EQ(Describe(m), kDescribedHeld);

    GeneralSeriesModule empty;
    EXPECT_EQ(empty.GetSeriesView(), -1);
    EXPECT_EQ(empty.GetSeriesEnergy(), -1);
    EXPECT_EQ(Text(empty.GetSeriesNumber()), "-1");
    EXPECT_EQ(empty.GetTestArticleType(), GeneralSeriesModule::enumUnknownTestArticleType);
    EXPECT_TRUE(empty.SetSeriesView(65535));
    EXPECT_EQ(empty.GetSeriesView(), 65535);
    EXPECT_TRUE(empty.SetSeriesEnergy(0));
    EXPECT_EQ(empty.GetSeriesEnergy(), 0);
    EXPECT_TRUE(empty.SetModality(GeneralSeriesModule::enumDX));
    EXPECT_EQ(Text(empty.GetModalityAsString()), "XRAY");
}

TEST(GeneralSeriesModule, EnumerationTables)
{
    struct Row {
        int nNumber;
        const char* pWritten;
    };
    const Row modalities[] = {{1, "CT"},   {2, "XRAY"},  {3, "TDR"},  {4, "AIT"},  {5, "AIT2D"}, {6, "AIT3D"},
                              {7, "QR"},   {8, "HDAIT"}, {9, "WAIT"}, {10, "ETD"}, {11, "DPC"},  {12, "XRD"}};
    for (const Row& r : modalities) {
        SCOPED_TRACE(r.pWritten);
        const auto n = static_cast<GeneralSeriesModule::MODALITY>(r.nNumber);
        EXPECT_EQ(Text(GeneralSeriesModule::ModalityToString(n)), r.pWritten);
        EXPECT_EQ(GeneralSeriesModule::ModalityFromString(DcsString(r.pWritten)), n);
        EXPECT_TRUE(GeneralSeriesModule::IsValidModality(n));
        EXPECT_TRUE(GeneralSeriesModule::IsValidModality(DcsString(r.pWritten)));
    }
    const Row statuses[] = {{1, "SUCCESSFUL"}, {2, "JAM"}, {3, "OVERSIZE"}, {4, "SLIP"},
                            {5, "INCOMPLETE"}, {6, "CUT"}, {7, "MERGED"},   {8, "STITCHED"}};
    for (const Row& r : statuses) {
        SCOPED_TRACE(r.pWritten);
        const auto n = static_cast<GeneralSeriesModule::ACQUISITION_STATUS>(r.nNumber);
        EXPECT_EQ(Text(GeneralSeriesModule::AcquisitionStatusToString(n)), r.pWritten);
        EXPECT_EQ(GeneralSeriesModule::AcquisitionStatusFromString(DcsString(r.pWritten)), n);
        EXPECT_TRUE(GeneralSeriesModule::IsValidAcquisitionStatus(n));
    }
    const Row articles[] = {{1, "NIST_FAT"}, {2, "NIST_SAT"}, {3, "OTK"}, {4, "CTIQ"}, {5, "CALIBRATION"}, {6, "GIQ"}};
    for (const Row& r : articles) {
        SCOPED_TRACE(r.pWritten);
        const auto n = static_cast<GeneralSeriesModule::TEST_ARTICLE_TYPE>(r.nNumber);
        EXPECT_EQ(Text(GeneralSeriesModule::TestArticleTypeToString(n)), r.pWritten);
        EXPECT_EQ(GeneralSeriesModule::TestArticleTypeFromString(DcsString(r.pWritten)), n);
        EXPECT_TRUE(GeneralSeriesModule::IsValidTestArticleType(DcsString(r.pWritten)));
    }
    // Read-only spellings, and texts that are no term: exact and case-sensitive.
    EXPECT_EQ(GeneralSeriesModule::ModalityFromString(DcsString("DX")), GeneralSeriesModule::enumDX);
    EXPECT_FALSE(GeneralSeriesModule::IsValidModality(DcsString("DX")));
    EXPECT_EQ(GeneralSeriesModule::AcquisitionStatusFromString(DcsString("SUCCESSFULL")),
              GeneralSeriesModule::enumSuccessful);
    EXPECT_TRUE(GeneralSeriesModule::IsValidAcquisitionStatus(DcsString("SUCCESSFULL")));
    for (const char* p : {"", "ct", "CT ", "NIST", "Successful"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(GeneralSeriesModule::ModalityFromString(DcsString(p)), GeneralSeriesModule::enumUnknownModality);
        EXPECT_EQ(GeneralSeriesModule::AcquisitionStatusFromString(DcsString(p)),
                  GeneralSeriesModule::enumUnknownAcquisitionStatus);
        EXPECT_EQ(GeneralSeriesModule::TestArticleTypeFromString(DcsString(p)),
                  GeneralSeriesModule::enumUnknownTestArticleType);
    }
    for (int n : {0, 13, -1}) {
        EXPECT_FALSE(GeneralSeriesModule::IsValidModality(static_cast<GeneralSeriesModule::MODALITY>(n)));
        EXPECT_EQ(Text(GeneralSeriesModule::ModalityToString(static_cast<GeneralSeriesModule::MODALITY>(n))), "");
    }
    EXPECT_FALSE(GeneralSeriesModule::IsValidAcquisitionStatus(static_cast<GeneralSeriesModule::ACQUISITION_STATUS>(9)));
    EXPECT_FALSE(GeneralSeriesModule::IsValidTestArticleType(static_cast<GeneralSeriesModule::TEST_ARTICLE_TYPE>(7)));
    EXPECT_EQ(Text(GeneralSeriesModule::TestArticleTypeToString(
                  static_cast<GeneralSeriesModule::TEST_ARTICLE_TYPE>(0))),
              "");
}

}  // namespace general_series_module_test
