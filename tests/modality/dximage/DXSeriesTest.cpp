// The DX series: the DX modality pinned by every path that could change it, the
// Presentation Intent Type over a table of data sets (strict and lenient reads, write,
// validation), copying and comparison.
#include <gtest/gtest.h>

#include "../ct/CtTestUtil.h"
#include "core/ErrorLog.h"
#include "modality/dx/DXSeries.h"

using namespace ZORVA;
using namespace CtTest;
using DXTypes::DXSeries;

namespace {

std::vector<Elem> SeriesElements(const char* pModality)
{
    return {{0x4010, 0x103A, "CS", {"V03"}},
            {0x0020, 0x000E, "UI", {"1.2.826.0.1.3680043.2.1125.29.1"}},
            {0x0008, 0x0021, "DA", {"20261213"}},
            {0x0008, 0x0031, "TM", {"101500"}},
            {0x0008, 0x0060, "CS", {pModality}},
            {0x4010, 0x1044, "CS", {"SUCCESSFUL"}}};
}

std::string IntentErr(const char* pText)
{
    return Err(pText, "CS", 0x0008, 0x0068);
}

}  // namespace

TEST(DXSeries, PresentationIntentReadsTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> extra;
        bool bStrictResult;
        std::vector<std::string> strictErrors;
        std::string strictText;
        std::vector<std::string> lenientErrors;
        std::string lenientText;  // read into a series holding "FOR PROCESSING"
        bool bValidAfterStrict;
    };
    const char* kOne = "Presentation Intent Type must have 1 value";
    const std::vector<Case> cases = {
        {"presentation", {{0x0008, 0x0068, "CS", {"FOR PRESENTATION"}}}, true, {}, "FOR PRESENTATION", {},
         "FOR PRESENTATION", true},
        {"processing", {{0x0008, 0x0068, "CS", {"FOR PROCESSING"}}}, true, {}, "FOR PROCESSING", {},
         "FOR PROCESSING", true},
        {"lower case", {{0x0008, 0x0068, "CS", {"for presentation"}}}, true, {}, "for presentation", {},
         "for presentation", false},
        {"absent", {}, false, {IntentErr("Missing required attribute Presentation Intent Type")}, "", {},
         "FOR PROCESSING", false},
        {"no value", {{0x0008, 0x0068, "CS", {}}}, false, {IntentErr(kOne)}, "", {}, "FOR PROCESSING", false},
        {"two values",
         {{0x0008, 0x0068, "CS", {"FOR PRESENTATION", "FOR PROCESSING"}}},
         false,
         {IntentErr(kOne)},
         "",
         {IntentErr(kOne)},
         "FOR PROCESSING",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = Manager(Join(SeriesElements("XRAY"), c.extra));
        DXSeries series;
        ASSERT_TRUE(series.SetPresentationIntentType(DXSeries::enumPresentation));
        ErrorLog log;
        EXPECT_EQ(series.SetAttributes(manager, log), c.bStrictResult);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(Text(series.GetPresentationIntentTypeAsString()), c.strictText);
        ErrorLog validation;
        EXPECT_EQ(series.IsValid(manager, validation), c.bValidAfterStrict);
        if (!c.bValidAfterStrict) {
            EXPECT_EQ(Errors(validation), std::vector<std::string>{IntentErr("Presentation Intent Type is invalid")});
        }

        DXSeries lenient;
        ASSERT_TRUE(lenient.SetPresentationIntentType(DXSeries::enumProcessing));
        ErrorLog lenientLog;
        EXPECT_TRUE(lenient.UpdateAttributes(manager, lenientLog));
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Text(lenient.GetPresentationIntentTypeAsString()), c.lenientText);
    }
}

TEST(DXSeries, ModalityStaysDX)
{
    DXSeries series;
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumDX);
    EXPECT_EQ(Text(series.GetModalityAsString()), "XRAY");
    EXPECT_TRUE(series.SetModality(GeneralSeriesModule::enumCT));
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumDX);

    // A CT data set reads; IsValid names the modality; FreeMemory or SetModality restore DX.
    AttributeManager manager =
        Manager(Join(SeriesElements("CT"), {{0x0008, 0x0068, "CS", {"FOR PROCESSING"}}}));
    ErrorLog log;
    EXPECT_TRUE(series.SetAttributes(manager, log));
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumCT);
    ErrorLog validation;
    EXPECT_FALSE(series.IsValid(manager, validation));
    EXPECT_EQ(Errors(validation), std::vector<std::string>{Err("Modality must be DX", "CS", 0x0008, 0x0060)});
    series.FreeMemory();
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumDX);
    EXPECT_EQ(series.GetPresentationIntentType(), DXSeries::enumUnknownPresentationIntentType);
    EXPECT_TRUE(series.SetAttributes(manager, log));
    EXPECT_TRUE(series.SetModality(GeneralSeriesModule::enumUnknownModality));
    EXPECT_EQ(Text(series.GetModalityAsString()), "XRAY");

    // "DX" is the DX code; the copy constructor stores "XRAY", assignment keeps "DX".
    AttributeManager dx = Manager(Join(SeriesElements("DX"), {{0x0008, 0x0068, "CS", {"FOR PROCESSING"}}}));
    DXSeries read;
    ErrorLog dxLog;
    ASSERT_TRUE(read.SetAttributes(dx, dxLog));
    EXPECT_TRUE(read.IsValid(dx, dxLog));
    EXPECT_TRUE(dxLog.NumErrors() == 0);
    DXSeries copy(read);
    EXPECT_EQ(Text(copy.GetModalityAsString()), "XRAY");
    EXPECT_EQ(copy.GetModality(), GeneralSeriesModule::enumDX);
    DXSeries assigned;
    assigned = read;
    EXPECT_EQ(Text(assigned.GetModalityAsString()), Text(read.GetModalityAsString()));
    EXPECT_TRUE(assigned == read);
}

TEST(DXSeries, SetterRefusesOutsideTable)
{
    DXSeries series;
    ErrorLog fresh;
    AttributeManager empty;
    EXPECT_FALSE(series.IsValid(empty, fresh));
    EXPECT_EQ(Text(series.GetPresentationIntentTypeAsString()), "");
    for (int n : {0, 3, -1, 0x7fffffff})
        EXPECT_FALSE(series.SetPresentationIntentType(static_cast<DXSeries::PRESENTATION_INTENT_TYPE>(n)));
    ASSERT_TRUE(series.SetPresentationIntentType(DXSeries::enumPresentation));
    for (int n : {0, 3, -1})
        EXPECT_FALSE(series.SetPresentationIntentType(static_cast<DXSeries::PRESENTATION_INTENT_TYPE>(n)));
    EXPECT_EQ(series.GetPresentationIntentType(), DXSeries::enumPresentation);
    EXPECT_EQ(Text(series.GetPresentationIntentTypeAsString()), "FOR PRESENTATION");

    DXSeries other(series);
    EXPECT_TRUE(other == series);
    ASSERT_TRUE(other.SetPresentationIntentType(DXSeries::enumProcessing));
    EXPECT_TRUE(other != series);
}

TEST(DXSeries, WriteAndReadBack)
{
    AttributeManager source =
        Manager(Join(SeriesElements("XRAY"), {{0x0008, 0x0068, "CS", {"FOR PRESENTATION"}}}));
    DXSeries series;
    ErrorLog log;
    ASSERT_TRUE(series.SetAttributes(source, log));
    AttributeManager written = Manager({{0x4010, 0x103A, "CS", {"V03"}}});
    EXPECT_TRUE(series.GetAttributes(written, log));
    DXSeries back;
    EXPECT_TRUE(back.SetAttributes(written, log));
    EXPECT_TRUE(back == series);
    EXPECT_EQ(log.NumErrors(), 0);

    // An empty text is written as one empty value, which reads back empty and fails IsValid.
    AttributeManager target = Manager({{0x4010, 0x103A, "CS", {"V03"}}});
    AttributeManager intentOnly = Manager(Join(SeriesElements("XRAY"), {{0x0008, 0x0068, "CS", {""}}}));
    DXSeries fromEmpty;
    ErrorLog readEmpty;
    EXPECT_TRUE(fromEmpty.SetAttributes(intentOnly, readEmpty));
    EXPECT_EQ(Text(fromEmpty.GetPresentationIntentTypeAsString()), "");
    EXPECT_TRUE(fromEmpty.GetAttributes(target, readEmpty));
    EXPECT_TRUE(target.HasAttribute(Tag(0x0008, 0x0068)));
    ErrorLog validation;
    EXPECT_FALSE(fromEmpty.IsValid(target, validation));
    EXPECT_EQ(Errors(validation), std::vector<std::string>{IntentErr("Presentation Intent Type is invalid")});
}
