// The TDR and QR series modules: the fixed modality after construction, release and
// SetModality; the TDR series' corrections in its reads, write and check; the QR
// series' reads that keep what the manager holds and its check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameContentTestUtil.h"
#include "modules/QRSeries.h"
#include "modules/TDRSeries.h"

using namespace ZORVA;
using namespace FrameContentTest;

namespace {

const char* const kUID = "1.2.826.0.1.3680043.2.1125.21.1";
const std::vector<Elem> kSeriesWithoutModality = {{0x4010, 0x103A, "CS", {"V03"}},
                                                  {0x0020, 0x000E, "UI", {kUID}},
                                                  {0x0008, 0x0021, "DA", {"20261213"}},
                                                  {0x0008, 0x0031, "TM", {"101500"}},
                                                  {0x4010, 0x1044, "CS", {"SUCCESSFUL"}}};

std::vector<Elem> SeriesWith(const char* pModality)
{
    std::vector<Elem> elements = kSeriesWithoutModality;
    if (pModality)
        elements.push_back({0x0008, 0x0060, "CS", {pModality}});
    return elements;
}

std::string ModalityErr(const std::string& text)
{
    return Err(text, "CS", 0x0008, 0x0060);
}

// The Modality the manager holds, dumped.
std::string WrittenModality(AttributeManager& manager)
{
    const std::string strAll = ModulesTest::Dump(manager);
    const size_t nAt = strAll.find("(0008,0060)");
    return nAt == std::string::npos ? "" : strAll.substr(nAt, strAll.find('|', nAt) - nAt);
}

const std::string kMissingModality = ModalityErr("Missing required attribute Series Modality");

// A general series module holding the given modality text.
GeneralSeriesModule SeriesHolding(const char* pModality)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, SeriesWith(pModality));
    GeneralSeriesModule series;
    ErrorLog log;
    series.SetAttributes(manager, log);
    return series;
}

}  // namespace

// ---- TDR -----------------------------------------------------------------------------

TEST(TDRSeries, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> data;
        bool bStrict;
        std::vector<std::string> strictErrors;
        bool bLenient;
        std::vector<std::string> lenientErrors;
    };
    const Case cases[] = {
        {"Modality TDR", SeriesWith("TDR"), true, {}, true, {}},
        {"Modality CT is corrected", SeriesWith("CT"), false,
         {ModalityErr("TDR Series Module must have Modality=TDR Value=CT. Setting Modality to TDR.")}, false,
         {ModalityErr("TDR Series Module must have Modality=TDR Value=CT. Updating Modality to TDR.")}},
        {"Modality missing", SeriesWith(nullptr), false,
         {kMissingModality, ModalityErr("TDR Series Module must have Modality=TDR Value=. Setting Modality to TDR.")},
         true, {}},
        {"Modality not a defined term", SeriesWith("TDRX"), false,
         {ModalityErr("TDR Series Module must have Modality=TDR Value=TDRX. Setting Modality to TDR.")}, false,
         {ModalityErr("TDR Series Module must have Modality=TDR Value=TDRX. Updating Modality to TDR.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ModulesTest::Fill(manager, c.data);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            TDRTypes::TDRSeries series;
            ErrorLog log;
            const bool bRead = bStrict ? series.SetAttributes(manager, log) : series.UpdateAttributes(manager, log);
            EXPECT_EQ(bRead, bStrict ? c.bStrict : c.bLenient);
            EXPECT_EQ(Errors(log), bStrict ? c.strictErrors : c.lenientErrors);
            EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumTDR);
            EXPECT_EQ(Text(series.GetModalityAsString()), "TDR");
            EXPECT_EQ(Text(series.GetSeriesInstanceUID()), kUID);
        }
    }
}

TEST(TDRSeries, WriteAndValidateTable)
{
    struct Case {
        const char* pName;
        const char* pHeld;                // the modality the series holds (set through the base)
        std::vector<Elem> manager;        // what the target manager holds before
        bool bWrite;
        std::vector<std::string> writeErrors;
        std::string strWritten;           // the written Modality
        bool bValid;
        std::vector<std::string> validErrors;
    };
    const Case cases[] = {
        {"TDR", "TDR", {}, true, {}, "(0008,0060) CS TDR", true, {}},
        {"CT: the manager gets TDR, the series keeps CT", "CT", {}, false,
         {ModalityErr("TDR Series Module must have Modality=TDR Value=CT. Getting Modality as TDR.")},
         "(0008,0060) CS TDR", false,
         {ModalityErr("TDR Series Module Modality is invalid. Expected Value=TDR Value=CT. ")}},
        {"CT into a manager whose Modality is a number", "CT", {{0x0008, 0x0060, "US", {"1"}}}, false,
         {ModalityErr("Unable to save Series Modality in manager"),
          ModalityErr("TDR Series Module must have Modality=TDR Value=CT. Getting Modality as TDR."),
          ModalityErr("TDR Series Module could not create Modality in GetAttributes.")},
         "(0008,0060) US 1", false,
         {ModalityErr("TDR Series Module Modality is invalid. Expected Value=TDR Value=CT. ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TDRTypes::TDRSeries series;
        static_cast<GeneralSeriesModule&>(series) = SeriesHolding(c.pHeld);
        AttributeManager manager;
        ModulesTest::Fill(manager, c.manager);
        ErrorLog log;
        EXPECT_EQ(series.GetAttributes(manager, log), c.bWrite);
        EXPECT_EQ(Errors(log), c.writeErrors);
        EXPECT_EQ(WrittenModality(manager), c.strWritten);
        EXPECT_EQ(Text(series.GetModalityAsString()), c.pHeld);

        ErrorLog check;
        EXPECT_EQ(series.IsValid(manager, check), c.bValid);
        EXPECT_EQ(Errors(check), c.validErrors);
    }
}

TEST(TDRSeries, ModalityStaysTDR)
{
    TDRTypes::TDRSeries series;
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumTDR);
    EXPECT_TRUE(series.SetModality(GeneralSeriesModule::enumCT));
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumTDR);
    GeneralSeriesModule& base = series;
    EXPECT_TRUE(base.SetModality(GeneralSeriesModule::enumQR));
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumTDR);

    // Release keeps the modality, and only it.
    static_cast<GeneralSeriesModule&>(series) = SeriesHolding("CT");
    series.SetSeriesDescription(DcsLongString("bag"));
    base.FreeMemory();
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumTDR);
    EXPECT_EQ(Text(series.GetSeriesInstanceUID()), "");
    EXPECT_FALSE(series.HasSeriesDescription());

    // Copies and comparisons are the base's.
    AttributeManager manager;
    ModulesTest::Fill(manager, SeriesWith("TDR"));
    ErrorLog log;
    ASSERT_TRUE(series.SetAttributes(manager, log));
    TDRTypes::TDRSeries copy(series);
    EXPECT_TRUE(copy == series);
    TDRTypes::TDRSeries assigned;
    EXPECT_TRUE(assigned != series);
    assigned = series;
    EXPECT_TRUE(assigned == series);
    EXPECT_FALSE(assigned != series);
    const TDRTypes::TDRSeries& self = assigned;
    assigned = self;
    EXPECT_TRUE(assigned == series);
}

// ---- QR ------------------------------------------------------------------------------

TEST(QRSeries, ReadWriteValidateTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> data;
        bool bStrict;
        std::vector<std::string> strictErrors;
        GeneralSeriesModule::MODALITY nAfterStrict;
        GeneralSeriesModule::MODALITY nAfterLenient;  // read over a fresh QR series
        std::string strWritten;                       // after the strict read
        bool bValid;                                  // after the strict read
    };
    const Case cases[] = {
        {"Modality QR", SeriesWith("QR"), true, {}, GeneralSeriesModule::enumQR, GeneralSeriesModule::enumQR,
         "(0008,0060) CS QR", true},
        {"Modality CT is kept", SeriesWith("CT"), true, {}, GeneralSeriesModule::enumCT, GeneralSeriesModule::enumCT,
         "(0008,0060) CS CT", false},
        {"Modality missing: the strict read leaves none", SeriesWith(nullptr), false, {kMissingModality},
         GeneralSeriesModule::enumUnknownModality, GeneralSeriesModule::enumQR, "(0008,0060) CS ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ModulesTest::Fill(manager, c.data);
        QRTypes::QRSeries lenient;
        ErrorLog lenientLog;
        EXPECT_TRUE(lenient.UpdateAttributes(manager, lenientLog));
        EXPECT_EQ(lenient.GetModality(), c.nAfterLenient);

        QRTypes::QRSeries series;
        ErrorLog log;
        EXPECT_EQ(series.SetAttributes(manager, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(series.GetModality(), c.nAfterStrict);

        AttributeManager written;
        ErrorLog writeLog;
        series.GetAttributes(written, writeLog);
        EXPECT_EQ(WrittenModality(written), c.strWritten);

        ErrorLog check;
        EXPECT_EQ(series.IsValid(written, check), c.bValid);
        const std::vector<std::string> errors = Errors(check);
        EXPECT_EQ(!errors.empty() && errors.back() == ModalityErr("Modality must be QR"), !c.bValid);
    }
}

TEST(QRSeries, ModalityAfterConstructionReleaseAndSetModality)
{
    QRTypes::QRSeries series;
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumQR);
    EXPECT_TRUE(series.SetModality(GeneralSeriesModule::enumCT));
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumQR);

    AttributeManager manager;
    ModulesTest::Fill(manager, SeriesWith("CT"));
    ErrorLog log;
    ASSERT_TRUE(series.SetAttributes(manager, log));
    // The copy takes the source's modality; assignment too.
    QRTypes::QRSeries copy(series);
    EXPECT_EQ(copy.GetModality(), GeneralSeriesModule::enumCT);
    EXPECT_TRUE(copy == series);
    QRTypes::QRSeries assigned;
    EXPECT_TRUE(assigned != series);
    assigned = series;
    EXPECT_EQ(assigned.GetModality(), GeneralSeriesModule::enumCT);
    EXPECT_TRUE(assigned == series);
    const QRTypes::QRSeries& self = assigned;
    assigned = self;
    EXPECT_EQ(Text(assigned.GetSeriesInstanceUID()), kUID);

    GeneralSeriesModule& base = series;
    base.FreeMemory();
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumQR);
    EXPECT_EQ(Text(series.GetSeriesInstanceUID()), "");
}
