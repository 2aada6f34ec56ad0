// The series modules of CT, AIT3D and AIT2D objects: the fixed modality, the CT
// SDI/CDI Data Type and the AIT2D Presentation Intent Type over tables of data sets
// (strict and lenient reads, write, validation), the setters' refusals, copying and
// comparison.
#include <gtest/gtest.h>

#include <climits>

#include "../CtTestUtil.h"
#include "core/ErrorLog.h"
#include "modality/ait/AIT2DSeries.h"
#include "modality/ait/AIT3DSeries.h"
#include "modality/ct/CTSeries.h"

using namespace ZORVA;
using namespace CtTest;
using AIT2DTypes::AIT2DSeries;
using AIT3DTypes::AIT3DSeries;
using CTTypes::CTSeries;

namespace {

// A General Series data set that reads and validates without a message.
std::vector<Elem> SeriesElements(const char* pModality)
{
    return {{0x4010, 0x103A, "CS", {"V03"}},
            {0x0020, 0x000E, "UI", {"1.2.826.0.1.3680043.2.1125.25.1"}},
            {0x0008, 0x0021, "DA", {"20261213"}},
            {0x0008, 0x0031, "TM", {"101500"}},
            {0x0008, 0x0060, "CS", {pModality}},
            {0x4010, 0x1044, "CS", {"SUCCESSFUL"}}};
}

const int kRefused[] = {-1, 13, INT_MAX};

}  // namespace

TEST(CTSeries, DataTypeReadsTable)
{
    const std::string kNotSdiCdi = "CT Series Module SDI/CDI Data Type is not SDI or CDI Value=";
    struct Case {
        const char* pName;
        std::vector<Elem> extra;
        bool bRead;
        std::vector<std::string> errors;
        bool bHas;
        CTSeries::SDI_CDI_DATA_TYPE nType;
        bool bKeptWhenInvalid;  // the attribute fails its VR check: the record is not touched
    };
    const std::vector<Case> cases = {
        {"absent", {}, true, {}, false, CTSeries::enumUnknownSdiCdiDataType, false},
        {"SDI", {{0x4010, 0x0012, "CS", {"SDI"}}}, true, {}, true, CTSeries::enumSDI, false},
        {"CDI", {{0x4010, 0x0012, "CS", {"CDI"}}}, true, {}, true, CTSeries::enumCDI, false},
        {"XYZ",
         {{0x4010, 0x0012, "CS", {"XYZ"}}},
         false,
         {Err(kNotSdiCdi + "XYZ", "CS", 0x4010, 0x0012)},
         false,
         CTSeries::enumUnknownSdiCdiDataType,
         false},
        {"empty",
         {{0x4010, 0x0012, "CS", {}}},
         false,
         {Err("CT Series Module SDI/CDI Data Type is present but empty", "CS", 0x4010, 0x0012),
          Err(kNotSdiCdi, "CS", 0x4010, 0x0012)},
         false,
         CTSeries::enumUnknownSdiCdiDataType,
         false},
        {"lower case",
         {{0x4010, 0x0012, "CS", {"sdi"}}},
         false,
         {Err("SDI/CDI Data Type attribute fails IsValid", "CS", 0x4010, 0x0012)},
         false,
         CTSeries::enumUnknownSdiCdiDataType,
         true},
    };
    for (const Case& c : cases) {
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(std::string(c.pName) + (bStrict ? " strict" : " lenient"));
            AttributeManager manager = Manager(Join(SeriesElements("CT"), c.extra));
            CTSeries series;
            ASSERT_TRUE(series.SetDataType(CTSeries::enumCDI));  // what a lenient read may keep
            ErrorLog log;
            EXPECT_EQ(bStrict ? series.SetAttributes(manager, log) : series.UpdateAttributes(manager, log), c.bRead);
            EXPECT_EQ(Errors(log), c.errors);
            const bool bKept = !bStrict && (c.extra.empty() || c.bKeptWhenInvalid);
            EXPECT_EQ(series.HasDataType(), bKept ? true : c.bHas);
            EXPECT_EQ(series.GetDataType(), bKept ? CTSeries::enumCDI : c.nType);
            if (!bKept && !c.bHas) {
                EXPECT_EQ(Text(series.GetDataTypeAsString()), "");
            }
            EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumCT);
        }
    }
}

TEST(CTSeries, WriteValidateAndModality)
{
    // The data type is written back as read, with VR CS; nothing is written without it.
    for (const char* pType : {"SDI", "CDI", ""}) {
        SCOPED_TRACE(pType);
        const bool bHas = *pType != '\0';
        std::vector<Elem> elements = SeriesElements("CT");
        if (bHas)
            elements.push_back({0x4010, 0x0012, "CS", {pType}});
        AttributeManager source = Manager(elements);
        CTSeries series;
        ErrorLog log;
        ASSERT_TRUE(series.SetAttributes(source, log));
        AttributeManager target;
        EXPECT_TRUE(series.GetAttributes(target, log));
        EXPECT_TRUE(series.IsValid(target, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        std::string vr;
        EXPECT_EQ(Values(target, 0x4010, 0x0012, &vr), bHas ? std::vector<std::string>{pType} : std::vector<std::string>());
        EXPECT_EQ(vr, bHas ? "CS" : "");
        EXPECT_EQ(Values(target, 0x0008, 0x0060), std::vector<std::string>{"CT"});
    }

    // Another modality reads, fails the check, and FreeMemory brings "CT" back.
    AttributeManager tdr = Manager(SeriesElements("TDR"));
    CTSeries series;
    ErrorLog log;
    EXPECT_TRUE(series.SetAttributes(tdr, log));
    EXPECT_EQ(Text(series.GetModalityAsString()), "TDR");
    EXPECT_FALSE(series.IsValid(tdr, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{Err("Modality must be CT", "CS", 0x0008, 0x0060)});
    series.FreeMemory();
    EXPECT_EQ(Text(series.GetModalityAsString()), "CT");

    // A held text other than the two fails the check (one set through the record).
    CTSeries held;
    held.GetDataTypeValue()->m_strDataType = DcsCodeString("RAW");
    held.GetDataTypeValue()->m_bPresent = true;
    ErrorLog heldLog;
    AttributeManager valid = Manager(SeriesElements("CT"));
    ASSERT_TRUE(held.UpdateAttributes(valid, heldLog));
    EXPECT_FALSE(held.IsValid(valid, heldLog));
    EXPECT_EQ(Errors(heldLog), std::vector<std::string>{Err("SDI/CDI Data Type is invalid", "CS", 0x4010, 0x0012)});

    // A value the attribute refuses is reported and fails the write.
    held.GetDataTypeValue()->m_strDataType = DcsCodeString("raw");
    AttributeManager target;
    ErrorLog writeLog;
    EXPECT_FALSE(held.GetAttributes(target, writeLog));
    EXPECT_EQ(Errors(writeLog), std::vector<std::string>{Err("SDI/CDI Data type must be valid", "CS", 0x4010, 0x0012)});
}

TEST(CTSeries, FailedBaseReadKeepsTheDataType)
{
    // Without the DICOS version the base read fails first: the data type stays.
    AttributeManager manager = Manager({{0x4010, 0x0012, "CS", {"CDI"}}});
    CTSeries series;
    ASSERT_TRUE(series.SetDataType(CTSeries::enumSDI));
    ErrorLog log;
    EXPECT_FALSE(series.SetAttributes(manager, log));
    EXPECT_EQ(series.GetDataType(), CTSeries::enumSDI);
    EXPECT_TRUE(series.HasDataType());
}

TEST(CTSeries, SettersRefuseCodesOutsideTheirTables)
{
    for (int n : kRefused) {
        SCOPED_TRACE(n);
        CTSeries series;
        ASSERT_TRUE(series.SetDataType(CTSeries::enumSDI));
        EXPECT_FALSE(series.SetDataType(static_cast<CTSeries::SDI_CDI_DATA_TYPE>(n)));
        EXPECT_EQ(series.GetDataType(), CTSeries::enumSDI);
        EXPECT_FALSE(series.SetModality(static_cast<GeneralSeriesModule::MODALITY>(n)));
        EXPECT_EQ(Text(CTSeries::SdiCdiDataTypeToText(static_cast<CTSeries::SDI_CDI_DATA_TYPE>(n))), "");
    }
    CTSeries series;
    EXPECT_FALSE(series.SetDataType(CTSeries::enumUnknownSdiCdiDataType));
    EXPECT_FALSE(series.SetDataType(static_cast<CTSeries::SDI_CDI_DATA_TYPE>(3)));
    EXPECT_FALSE(series.HasDataType());
    EXPECT_FALSE(series.SetModality(GeneralSeriesModule::enumAIT));
    EXPECT_EQ(Text(series.GetModalityAsString()), "CT");
    EXPECT_TRUE(series.SetModality(GeneralSeriesModule::enumCT));
    EXPECT_TRUE(series.SetDataType(CTSeries::enumCDI));
    EXPECT_EQ(Text(series.GetDataTypeAsString()), "CDI");
    series.DeleteDataType();
    EXPECT_FALSE(series.HasDataType());
    EXPECT_EQ(CTSeries::SdiCdiDataTypeFromText(DcsString("sdi")), CTSeries::enumUnknownSdiCdiDataType);
    EXPECT_EQ(CTSeries::SdiCdiDataTypeFromText(DcsString("SDI")), CTSeries::enumSDI);
    EXPECT_FALSE(CTSeries::IsValidSdiCdiDataType(DcsString("")));
}

TEST(CTSeries, CopyAndCompare)
{
    CTSeries a;
    CTSeries b;
    EXPECT_TRUE(a == b);  // both without data type
    ASSERT_TRUE(a.SetDataType(CTSeries::enumCDI));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == b);

    // A copy gets its own record and the modality "CT", whatever the source holds.
    AttributeManager tdr = Manager(SeriesElements("TDR"));
    ErrorLog log;
    a.UpdateAttributes(tdr, log);
    CTSeries copy(a);
    EXPECT_EQ(Text(copy.GetModalityAsString()), "CT");
    EXPECT_EQ(copy.GetDataType(), CTSeries::enumCDI);
    copy.DeleteDataType();
    EXPECT_TRUE(a.HasDataType());
    b = a;
    EXPECT_TRUE(b == a);
    EXPECT_EQ(Text(b.GetModalityAsString()), "TDR");
    CTSeries& same = b;
    b = same;
    EXPECT_TRUE(b == a);
}

TEST(AIT2DSeries, PresentationIntentTypeTable)
{
    const char* const kMissing = "Missing required attribute Presentation Intent Type";
    const char* const kCount = "Presentation Intent Type must have 1 value";
    struct Case {
        const char* pName;
        std::vector<Elem> extra;
        bool bStrictRead;
        std::vector<std::string> strictErrors;
        std::vector<std::string> lenientErrors;
        const char* pStrict;   // the held text after the strict read
        bool bLenientTakes;    // the lenient read takes the attribute's value
        bool bValid;           // after the strict read
    };
    const std::vector<Case> cases = {
        {"processing", {{0x0008, 0x0068, "CS", {"FOR PROCESSING"}}}, true, {}, {}, "FOR PROCESSING", true, true},
        {"presentation", {{0x0008, 0x0068, "CS", {"FOR PRESENTATION"}}}, true, {}, {}, "FOR PRESENTATION", true, true},
        {"absent", {}, false, {Err(kMissing, "CS", 0x0008, 0x0068)}, {}, "", false, false},
        {"empty", {{0x0008, 0x0068, "CS", {}}}, false, {Err(kCount, "CS", 0x0008, 0x0068)}, {}, "", false, false},
        {"two values",
         {{0x0008, 0x0068, "CS", {"FOR PROCESSING", "FOR PRESENTATION"}}},
         false,
         {Err(kCount, "CS", 0x0008, 0x0068)},
         {Err(kCount, "CS", 0x0008, 0x0068)},
         "",
         false,
         false},
        {"other text", {{0x0008, 0x0068, "CS", {"FOR VIEWING"}}}, true, {}, {}, "FOR VIEWING", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = Manager(Join(SeriesElements("AIT"), c.extra));
        AIT2DSeries strict;
        ASSERT_TRUE(strict.SetPresentationIntentType(AIT2DSeries::enumPresentation));
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.bStrictRead);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(Text(strict.GetPresentationIntentTypeAsString()), c.pStrict);
        ErrorLog validLog;
        EXPECT_EQ(strict.IsValid(manager, validLog), c.bValid);
        if (!c.bValid) {
            EXPECT_EQ(Errors(validLog),
                      std::vector<std::string>{Err("Presentation Intent Type is invalid", "CS", 0x0008, 0x0068)});
        }

        AIT2DSeries lenient;
        ASSERT_TRUE(lenient.SetPresentationIntentType(AIT2DSeries::enumPresentation));
        ErrorLog lenientLog;
        EXPECT_TRUE(lenient.UpdateAttributes(manager, lenientLog));
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Text(lenient.GetPresentationIntentTypeAsString()), c.bLenientTakes ? c.pStrict : "FOR PRESENTATION");

        // Always written, also when empty.
        AttributeManager target;
        ErrorLog writeLog;
        EXPECT_TRUE(strict.GetAttributes(target, writeLog));
        EXPECT_EQ(Errors(writeLog), std::vector<std::string>());
        EXPECT_TRUE(target.HasAttribute(Tag(0x0008, 0x0068)));
        const std::vector<std::string> written = Values(target, 0x0008, 0x0068);
        EXPECT_EQ(written.empty() ? std::string() : written[0], c.pStrict);
        EXPECT_EQ(Values(target, 0x0008, 0x0060), std::vector<std::string>{"AIT"});
    }
}

TEST(AIT2DSeries, ModalitySettersCopyAndCompare)
{
    for (const char* pModality : {"AIT2D", "AIT3D"}) {
        SCOPED_TRACE(pModality);
        AttributeManager manager =
            Manager(Join(SeriesElements(pModality), {{0x0008, 0x0068, "CS", {"FOR PROCESSING"}}}));
        AIT2DSeries series;
        ErrorLog log;
        EXPECT_TRUE(series.SetAttributes(manager, log));
        EXPECT_FALSE(series.IsValid(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>{Err("Modality must be AIT", "CS", 0x0008, 0x0060)});
        // A copy gets "AIT"; an assignment takes the source's modality.
        AIT2DSeries copy(series);
        EXPECT_EQ(Text(copy.GetModalityAsString()), "AIT");
        EXPECT_EQ(copy.GetPresentationIntentType(), AIT2DSeries::enumProcessing);
        AIT2DSeries assigned;
        assigned = series;
        EXPECT_TRUE(assigned == series);
        EXPECT_EQ(Text(assigned.GetModalityAsString()), pModality);
        EXPECT_TRUE(series.SetModality(GeneralSeriesModule::enumCT));
        EXPECT_EQ(Text(series.GetModalityAsString()), "AIT");
        series.FreeMemory();
        EXPECT_EQ(Text(series.GetPresentationIntentTypeAsString()), "");
        EXPECT_EQ(Text(series.GetModalityAsString()), "AIT");
    }
    for (int n : kRefused) {
        SCOPED_TRACE(n);
        AIT2DSeries series;
        ASSERT_TRUE(series.SetPresentationIntentType(AIT2DSeries::enumProcessing));
        EXPECT_FALSE(series.SetPresentationIntentType(static_cast<AIT2DSeries::PRESENTATION_INTENT_TYPE>(n)));
        EXPECT_EQ(series.GetPresentationIntentType(), AIT2DSeries::enumProcessing);
        EXPECT_EQ(Text(AIT2DSeries::PresentationIntentTypeToText(
                      static_cast<AIT2DSeries::PRESENTATION_INTENT_TYPE>(n))),
                  "");
        EXPECT_TRUE(series.SetModality(static_cast<GeneralSeriesModule::MODALITY>(n)));
        EXPECT_EQ(Text(series.GetModalityAsString()), "AIT");
    }
    AIT2DSeries a;
    AIT2DSeries b;
    EXPECT_TRUE(a == b);
    a.SetPresentationIntentType(AIT2DSeries::enumPresentation);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(AIT2DSeries().SetPresentationIntentType(AIT2DSeries::enumUnknownPresentationIntentType));
    EXPECT_EQ(AIT2DSeries::PresentationIntentTypeFromText(DcsString("for processing")),
              AIT2DSeries::enumUnknownPresentationIntentType);
}

TEST(AIT3DSeries, ModalityCopyAndValidation)
{
    AttributeManager ait = Manager(SeriesElements("AIT"));
    AIT3DSeries series;
    ErrorLog log;
    EXPECT_TRUE(series.SetAttributes(ait, log));
    EXPECT_TRUE(series.IsValid(ait, log));
    AttributeManager target;
    EXPECT_TRUE(series.GetAttributes(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_EQ(Values(target, 0x0008, 0x0060), std::vector<std::string>{"AIT"});

    AttributeManager ait3d = Manager(SeriesElements("AIT3D"));
    EXPECT_TRUE(series.SetAttributes(ait3d, log));
    EXPECT_FALSE(series.IsValid(ait3d, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{Err("Modality must be AIT", "CS", 0x0008, 0x0060)});
    // A copy keeps the source's modality.
    AIT3DSeries copy(series);
    EXPECT_EQ(Text(copy.GetModalityAsString()), "AIT3D");
    EXPECT_TRUE(copy == series);
    for (int n : {-1, 0, 1, 13, INT_MAX}) {
        EXPECT_TRUE(copy.SetModality(static_cast<GeneralSeriesModule::MODALITY>(n)));
        EXPECT_EQ(Text(copy.GetModalityAsString()), "AIT");
    }
    EXPECT_TRUE(copy != series);
    series.FreeMemory();
    EXPECT_EQ(Text(series.GetModalityAsString()), "AIT");
    EXPECT_EQ(Text(series.GetSeriesInstanceUID()), "");
}
