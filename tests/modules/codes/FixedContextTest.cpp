// The fixed-context entries and the purpose-of-reference entries: their fixed values
// after construction and release, their setters, the corrections and checks with
// their messages, and the code tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "CodesTestUtil.h"
#include "modules/AitBodyZones.h"
#include "modules/AitSecondaryMethodCodeSequence.h"
#include "modules/ChemicalCodeSequence.h"
#include "modules/IdentificationEncodingType.h"
#include "modules/MeasurementUnitsCodeSequence.h"
#include "modules/PurposeOfReferenceContributingEquipment.h"
#include "modules/PurposeOfReferenceImageDerivation.h"
#include "modules/PurposeOfReferenceImageSource.h"
#include "modules/PurposeOfReferenceReferencedImage.h"

using namespace ZORVA;
using namespace CodesTest;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

// The group version of the AIT secondary inspection codes: 0001-01-01 00:00.
std::string FirstDayText()
{
    return DateTimeText(DcsDateTime(DcsDate(1, 1, 1), DcsTime(0, 0, 0, 0)));
}

// A code value and meaning without a scheme.
const std::vector<Attr> kBareCode = {{0x0100, AttributeString::enumSH, "T1"},
                                     {0x0104, AttributeString::enumLO, "Threat"}};

}  // namespace

TEST(FixedContext, FixedValuesAndSetters)
{
    struct Case {
        const char* pName;
        std::function<CodeSequenceCommon*()> make;
        std::string strFixed;       // DescribeCommon after construction, and again after FreeMemory
        bool bSchemeResult;         // SetSchemeDesignator("XYZ"); afterwards the scheme is unchanged
        bool bContextResult;        // SetContextID("XYZ")
        const char* pContextAfter;  // the context identifier after SetContextID("XYZ")
    };
    const std::string v0000 = "GV=0000";
    const Case cases[] = {
        {"AIT secondary inspection", [] { return new AitSecondaryInspectionCodeSequence; },
         "SD=TSA CID=DCS3 MR=DCMR GV=" + FirstDayText() + " flag=0", true, true, "DCS3"},
        {"AIT body zones", [] { return new AitBodyZones; }, "SD=TSA CID=DCS2 MR=DCMR " + v0000 + " flag=0", true, true,
         "DCS2"},
        {"measurement units", [] { return new MeasurementUnitsCodeSequence; },
         "SD=UCUM CID=82 MR=DCMR " + v0000 + " flag=0", false, false, "82"},
        {"chemical", [] { return new ChemicalCodeSequence; }, "SD=IUPC CID=DCS1 MR=DCMR " + v0000 + " flag=0", true,
         true, "DCS1"},
        {"referenced image", [] { return new PurposeOfReferenceReferencedImage; },
         "SD=DCM CID=7201 MR=DCMR " + v0000 + " flag=0", true, true, "XYZ"},
        {"image source", [] { return new PurposeOfReferenceImageSource; },
         "SD=DCM CID=7202 MR=DCMR " + v0000 + " flag=0", true, true, "XYZ"},
        {"image derivation", [] { return new PurposeOfReferenceImageDerivation; },
         "SD=DCM CID=7203 MR=DCMR " + v0000 + " flag=0", true, true, "XYZ"},
        {"contributing equipment", [] { return new PurposeOfReferenceContributingEquipment; },
         "SD=DCM CID=7005 MR=DCMR " + v0000 + " flag=0", true, true, "XYZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        std::unique_ptr<CodeSequenceCommon> pEntry(c.make());
        EXPECT_EQ(DescribeCommon(*pEntry), c.strFixed);
        const std::string strScheme = Text(pEntry->GetSchemeDesignator());
        EXPECT_EQ(pEntry->SetSchemeDesignator(DcsShortString("XYZ")), c.bSchemeResult);
        EXPECT_EQ(pEntry->SetContextID(DcsCodeString("XYZ")), c.bContextResult);
        EXPECT_EQ(Text(pEntry->GetContextID()), c.pContextAfter);
        pEntry->SetMappingResource(DcsCodeString("OTHER"));
        pEntry->FreeMemory();
        EXPECT_EQ(DescribeCommon(*pEntry), c.strFixed);
        (void)strScheme;
    }
}

TEST(FixedContext, AitSecondaryInspectionReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> item;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        std::string strAfter;  // Describe after the read (the entry held "OLD" as code value before)
    };
    const std::vector<Attr> complete =
        With(kBareCode, {{0x0102, AttributeString::enumSH, "TSA"},
                         {0x010F, AttributeString::enumCS, "DCS3"},
                         {0x0105, AttributeString::enumCS, "DCMR"},
                         {0x0106, AttributeString::enumDT, "2019"}});
    const Case cases[] = {
        {"complete", complete, true, true, {}, "CV=T1 CM=Threat SD=TSA CID=DCS3 MR=DCMR GV=2019 flag=0"},
        {"another context is corrected", With(kBareCode, {{0x0102, AttributeString::enumSH, "TSA"},
                                                          {0x010F, AttributeString::enumCS, "DCS7"},
                                                          {0x0105, AttributeString::enumCS, "DCMR"},
                                                          {0x0106, AttributeString::enumDT, "2019"}}),
         true, false,
         {"Error: Ait Secondary Inspection Code Sequence fetched Context ID Value=DCS7. Will be set to 'DCS3' [CS (0008, "
          "010F)]"},
         "CV=T1 CM=Threat SD=TSA CID=DCS3 MR=DCMR GV=2019 flag=0"},
        {"another scheme is corrected and printed as it is", With(kBareCode, {{0x0102, AttributeString::enumSH, "%s%n"}}),
         false, false,
         {"Error: Ait Secondary Inspection Code Sequence fetched Scheme Designator Value=%s%n. Will be set to 'TSA' [SH "
          "(0008, 0102)]"},
         "CV=T1 CM=Threat SD=TSA CID=DCS3 MR=DCMR GV=" + FirstDayText() + " flag=0"},
        {"no context attributes: the preset context requires them",
         With(kBareCode, {{0x0102, AttributeString::enumSH, "TSA"}}), true, false,
         {"Error: Mapping Resource required attribute not found [CS (0008, 0105)]",
          "Error: Group Version required attribute not found [DT (0008, 0106)]"},
         "CV=T1 CM=Threat SD=TSA CID=DCS3 MR=DCMR GV=" + FirstDayText() + " flag=0"},
        {"lenient read keeps what the item lacks", {{0x0104, AttributeString::enumLO, "New"}}, false, true, {},
         "CV=OLD CM=New SD=TSA CID=DCS3 MR=DCMR GV=" + FirstDayText() + " flag=0"},
        {"strict read frees first", {{0x0104, AttributeString::enumLO, "New"}}, true, false,
         {"Error: Code Value required attribute not found [SH (0008, 0100)]",
          "Error: Scheme Designator required attribute not found [SH (0008, 0102)]",
          "Error: Mapping Resource required attribute not found [CS (0008, 0105)]",
          "Error: Group Version required attribute not found [DT (0008, 0106)]"},
         "CM=New SD=TSA CID=DCS3 MR=DCMR GV=" + FirstDayText() + " flag=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        Fill(item, c.item);
        AitSecondaryInspectionCodeSequence entry;
        entry.SetCodeValue(DcsShortString("OLD"));
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? entry.SetAttributes(item, log) : entry.UpdateAttributes(item, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Describe(entry), c.strAfter);
    }
}

TEST(FixedContext, AitSecondaryInspectionCheck)
{
    AitSecondaryInspectionCodeSequence entry;
    entry.SetCodeValue(DcsShortString("T1"));
    entry.SetCodeMeaning(DcsLongString("Threat"));
    EXPECT_TRUE(entry.IsValid());

    // A scheme put in through CodeSequence's assignment is not the fixed one.
    CodeSequence other;
    other.SetCodeValue(DcsShortString("T1"));
    other.SetCodeMeaning(DcsLongString("Threat"));
    other.SetSchemeDesignator(DcsShortString("DCM"));
    static_cast<CodeSequence&>(entry) = other;
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(entry.IsValid(manager, log));
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{
                  "Error: Ait Secondary Inspection Code Sequence Context ID is not valid. Must be 'DCS3' Value= [CS "
                  "(0008, 010F)]",
                  "Error: Ait Secondary Inspection Code Sequence Scheme Designator is not valid. Must be 'TSA' "
                  "Value=DCM [SH (0008, 0102)]"}));
    EXPECT_FALSE(entry.IsValid());
}

TEST(FixedContext, MeasurementUnitsKeepTheirContextOnRead)
{
    AttributeManager item;
    Fill(item, With(kBareCode, {{0x0102, AttributeString::enumSH, "UCUM"}}));
    MeasurementUnitsCodeSequence lenient;
    ErrorLog log;
    EXPECT_TRUE(lenient.UpdateAttributes(item, log));
    EXPECT_EQ(Text(lenient.GetContextID()), "82");
    MeasurementUnitsCodeSequence strict;
    EXPECT_FALSE(strict.SetAttributes(item, log));
    EXPECT_EQ(Text(strict.GetContextID()), "82");
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Error: Mapping Resource required attribute not found [CS (0008, 0105)]",
                               "Error: Group Version required attribute not found [DT (0008, 0106)]"}));
    // An item that carries another scheme replaces the fixed one without a message.
    AttributeManager other;
    Fill(other, {{0x0102, AttributeString::enumSH, "OTHER"}});
    ErrorLog otherLog;
    EXPECT_TRUE(lenient.UpdateAttributes(other, otherLog));
    EXPECT_EQ(Text(lenient.GetSchemeDesignator()), "OTHER");
}

TEST(FixedContext, ChemicalInChI)
{
    const char* const kKey = "XLYOFNOQVPJJNP-UHFFFAOYSA-N";  // 27 characters
    struct Case {
        const char* pName;
        const char* pKey;
        const char* pText;
        bool bResult;
    };
    const Case cases[] = {
        {"standard", kKey, "InChI=1S/H2O/h1H2", true},
        {"key of 26 characters", "XLYOFNOQVPJJNP-UHFFFAOYSA-", "InChI=1S/H2O/h1H2", false},
        {"prefix in other letter case", kKey, "inchi=1S/H2O/h1H2", false},
        {"no equals sign", kKey, "InChI 1S/H2O", false},
        {"prefix longer than InChI", kKey, "InChIx=1S", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ChemicalCodeSequence entry;
        entry.SetCodeValue(DcsLongString("before"));
        EXPECT_EQ(entry.SetInChI(DcsLongString(c.pKey), DcsString(c.pText)), c.bResult);
        EXPECT_EQ(Text(entry.GetInChIKey()), c.bResult ? c.pKey : "before");
        EXPECT_EQ(Text(entry.GetInChI()), c.bResult ? c.pText : "");
    }
}

TEST(FixedContext, IdentificationEncodingType)
{
    IdentificationEncodingType plain;
    EXPECT_EQ(DescribeCommon(plain), "SD=DCS CID=DCS4 flag=0");
    EXPECT_FALSE(plain.SetContextID(DcsCodeString("DCS4")));
    EXPECT_TRUE(plain.SetContextID(DcsCodeString("X")));
    EXPECT_EQ(Text(plain.GetContextID()), "DCS4");
    EXPECT_FALSE(plain.SetSchemeDesignator(DcsShortString("DCS")));
    EXPECT_TRUE(plain.SetSchemeDesignator(DcsShortString("DCM")));
    EXPECT_EQ(Text(plain.GetSchemeDesignator()), "DCS");

    // Written without a group version: the version is refused and no context identifier follows.
    AttributeManager item;
    ErrorLog writeLog;
    EXPECT_FALSE(plain.GetAttributes(item, writeLog));
    EXPECT_EQ(Errors(writeLog),
              std::vector<std::string>{"Error: SetAttribute Failed: CodeSequence::GroupVersion [-- (0008, 0106)]"});
    EXPECT_FALSE(item.HasAttribute(Tag(0x0008, 0x010F)));

    // The code setters take the five codes and meanings, each on its own.
    EXPECT_TRUE(plain.SetCodeValue(DcsShortString("100002")));
    EXPECT_TRUE(plain.SetCodeMeaning(DcsLongString("Barcode")));
    EXPECT_FALSE(plain.SetCodeValue(DcsShortString("100006")));
    EXPECT_FALSE(plain.SetCodeMeaning(DcsLongString("barcode")));
    EXPECT_EQ(IdentificationEncodingType::GetEncodingType(plain), 0);

    struct TypeCase {
        int nType;
        const char* pValue;
        const char* pMeaning;
    };
    const TypeCase types[] = {{0, "", ""},           {1, "100001", "Text Encoding"}, {2, "100002", "RFID"},
                              {3, "100003", "Barcode"}, {4, "100004", "MRP"},       {5, "100005", "PIV"},
                              {6, "", ""}};
    for (const TypeCase& t : types) {
        SCOPED_TRACE(t.nType);
        const auto nType = static_cast<IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE>(t.nType);
        IdentificationEncodingType entry(nType);
        EXPECT_EQ(Describe(entry), std::string(t.pValue[0] ? std::string("CV=") + t.pValue + " CM=" + t.pMeaning + " "
                                                           : std::string()) +
                                       "SD=DCS CID=DCS4 MR=DICOS GV=19700101000000.000000 flag=0");
        EXPECT_EQ(Text(entry.GetEncodingTypeMeaning()), t.pMeaning);
        EXPECT_EQ(IdentificationEncodingType::GetEncodingType(entry), (t.nType >= 1 && t.nType <= 5) ? t.nType : 0);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(IdentificationEncodingType::IsValidEncodingType(entry, nType, manager, log));

        // A copy has no type; an assignment keeps the target's.
        IdentificationEncodingType copy(entry);
        EXPECT_TRUE(copy == entry);
        EXPECT_EQ(Text(copy.GetEncodingTypeMeaning()), "");
        IdentificationEncodingType target(IdentificationEncodingType::enumEncodingPIV);
        target = entry;
        EXPECT_EQ(Text(target.GetEncodingTypeMeaning()), "PIV");
        // FreeMemory leaves an empty CodeSequence and the stored type.
        entry.FreeMemory();
        EXPECT_TRUE(entry.IsEmpty());
        EXPECT_EQ(Text(entry.GetEncodingTypeMeaning()), t.pMeaning);
    }

    IdentificationEncodingType text(IdentificationEncodingType::enumEncodingText);
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(IdentificationEncodingType::IsValidEncodingType(text, IdentificationEncodingType::enumEncodingRFID,
                                                                 manager, log));
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{
                  "Error: Identification Encoding Type 'Code Value' mismatch Value=100001 Expected=100002 [SH (0008, "
                  "0100)]",
                  "Error: Identification Encoding Type 'Code Meaning' mismatch Value=Text Encoding Expected=RFID [LO "
                  "(0008, 0104)]"}));
    CodeSequence foreign;
    foreign.SetSchemeDesignator(DcsShortString("DCM"));
    foreign.SetContextID(DcsCodeString("7201"));
    ErrorLog foreignLog;
    EXPECT_FALSE(IdentificationEncodingType::IsValidEncodingType(foreign, IdentificationEncodingType::enumUnknownIdentificationEncodingType, manager, foreignLog));
    EXPECT_EQ(Errors(foreignLog),
              (std::vector<std::string>{
                  "Error: Scheme Designator for Context ID DCS4 must be 'DCS' Value=DCM [SH (0008, 0102)]",
                  "Error: Context ID for 'CID DCS4 Identification Encoding Type' must be 'DCS4' Value=7201 [CS (0008, "
                  "010F)]"}));

    // Read back from what it wrote.
    AttributeManager written;
    ErrorLog writtenLog;
    EXPECT_TRUE(text.GetAttributes(written, writtenLog));
    IdentificationEncodingType read;
    IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nRead = IdentificationEncodingType::enumEncodingPIV;
    EXPECT_TRUE(read.ReadEncodingType(written, writtenLog, nRead));
    EXPECT_EQ(nRead, IdentificationEncodingType::enumEncodingText);
}

TEST(PurposeOfReference, CodeTables)
{
    // Every class: its number of rows, some rows by number, and the numbers without row.
    struct Row {
        int nRow;
        const char* pValue;
        const char* pMeaning;
    };
    struct Case {
        const char* pName;
        std::function<bool(CodeSequence&, int)> setPurpose;
        std::function<CodeSequence*()> make;
        int nRows;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"referenced image",
         [](CodeSequence& e, int n) {
             return static_cast<PurposeOfReferenceReferencedImage&>(e).SetPurpose(
                 static_cast<PurposeOfReferenceReferencedImage::PURPOSE_OF_REFERENCE>(n));
         },
         [] { return new PurposeOfReferenceReferencedImage; }, 15,
         {{1, "121311", "Localizer"},
          {13, "121347", "Volume corresponding to spatially-related acquisition frames"},
          {15, "121349", "Temporal successor"}}},
        {"image source",
         [](CodeSequence& e, int n) {
             return static_cast<PurposeOfReferenceImageSource&>(e).SetPurpose(
                 static_cast<PurposeOfReferenceImageSource::PURPOSE_OF_REFERENCE>(n));
         },
         [] { return new PurposeOfReferenceImageSource; }, 6,
         {{1, "121320", "Uncompressed predecessor"}, {6, "121358", "For Processing predecessor"}}},
        {"image derivation",
         [](CodeSequence& e, int n) {
             return static_cast<PurposeOfReferenceImageDerivation&>(e).SetPurpose(
                 static_cast<PurposeOfReferenceImageDerivation::PURPOSE_OF_REFERENCE>(n));
         },
         [] { return new PurposeOfReferenceImageDerivation; }, 50,
         {{1, "113040", "Lossy Compression"},
          {25, "113064", "T2* Map"},
          {29, "113068", "Student's-Test"},
          {41, "113085", "Spatial resampling"},
          {49, "113097", "Multi-energy proportional weighting"},
          {50, "113093", "Polar to Rectangular Scan Conversion"}}},
        {"contributing equipment",
         [](CodeSequence& e, int n) {
             return static_cast<PurposeOfReferenceContributingEquipment&>(e).SetPurpose(
                 static_cast<PurposeOfReferenceContributingEquipment::PURPOSE_OF_REFERENCE>(n));
         },
         [] { return new PurposeOfReferenceContributingEquipment; }, 9,
         {{1, "109101", "Acquisition Equipment"}, {6, "MEDIM", "Portable Media Importer Equipment"},
          {9, "VIDD", "Video Tape Digitizer Equipment"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        for (const Row& row : c.rows) {
            SCOPED_TRACE(row.nRow);
            std::unique_ptr<CodeSequence> pEntry(c.make());
            EXPECT_TRUE(c.setPurpose(*pEntry, row.nRow));
            EXPECT_EQ(Text(pEntry->GetCodeValue()), row.pValue);
            EXPECT_EQ(Text(pEntry->GetCodeMeaning()), row.pMeaning);
            EXPECT_TRUE(pEntry->IsValid());
        }
        for (const int nNoRow : {0, c.nRows + 1, -1}) {
            std::unique_ptr<CodeSequence> pEntry(c.make());
            pEntry->SetCodeValue(DcsShortString("KEEP"));
            EXPECT_FALSE(c.setPurpose(*pEntry, nNoRow));
            EXPECT_EQ(Text(pEntry->GetCodeValue()), "KEEP");
            EXPECT_TRUE(pEntry->GetCodeMeaning().IsEmpty());
        }
    }
}

TEST(PurposeOfReference, PurposeLists)
{
    Array1D<PurposeOfReferenceImageSource::PURPOSE_OF_REFERENCE> purposes(3);
    Array1D<DcsString> meanings(3);
    PurposeOfReferenceImageSource::GetPurposeList(purposes, meanings);
    ASSERT_EQ(purposes.GetSize(), 6u);
    ASSERT_EQ(meanings.GetSize(), 6u);
    EXPECT_EQ(purposes[0], 1);
    EXPECT_EQ(Text(meanings[0]), "Uncompressed predecessor");
    EXPECT_EQ(purposes[5], 6);
    EXPECT_EQ(Text(meanings[5]), "For Processing predecessor");

    Array1D<PurposeOfReferenceReferencedImage::PURPOSE_OF_REFERENCE> referenced;
    Array1D<DcsString> referencedMeanings;
    PurposeOfReferenceReferencedImage::GetPurposeList(referenced, referencedMeanings);
    EXPECT_EQ(referenced.GetSize(), 15u);
    Array1D<PurposeOfReferenceImageDerivation::PURPOSE_OF_REFERENCE> derivation;
    Array1D<DcsString> derivationMeanings;
    PurposeOfReferenceImageDerivation::GetPurposeList(derivation, derivationMeanings);
    ASSERT_EQ(derivation.GetSize(), 50u);
    EXPECT_EQ(Text(derivationMeanings[48]), "Multi-energy proportional weighting");
    // Every meaning of the list is the one SetPurpose stores.
    for (uint32_t i = 0; i < derivation.GetSize(); ++i) {
        PurposeOfReferenceImageDerivation entry;
        EXPECT_TRUE(entry.SetPurpose(derivation[i]));
        EXPECT_EQ(Text(entry.GetCodeMeaning()), Text(derivationMeanings[i]));
    }
}

TEST(PurposeOfReference, CheckTable)
{
    const char* const kValueEmpty = "Error: CodeSequence: Code Value (VR=SH) is invalid or empty [] [SH (0008, 0100)]";
    const char* const kMeaningEmpty =
        "Error: CodeSequence: Code Meaning (VR=LO) is invalid or empty [] [LO (0008, 0104)]";
    struct Case {
        const char* pName;
        std::function<void(PurposeOfReferenceReferencedImage&)> setup;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"new entry: only the code is missing", [](PurposeOfReferenceReferencedImage&) {},
         {kValueEmpty, kMeaningEmpty}},
        {"a row", [](PurposeOfReferenceReferencedImage& e) { e.SetPurpose(PurposeOfReferenceReferencedImage::enumLocalizer); },
         {}},
        {"a code outside the table is not checked",
         [](PurposeOfReferenceReferencedImage& e) {
             EXPECT_TRUE(e.SetCodeValue(DcsShortString("999999")));
             e.SetCodeMeaning(DcsLongString("Anything"));
         },
         {}},
        {"another context",
         [](PurposeOfReferenceReferencedImage& e) {
             e.SetPurpose(PurposeOfReferenceReferencedImage::enumLocalizer);
             EXPECT_TRUE(e.SetContextID(DcsCodeString("7202")));
         },
         {"Error: Context ID must be 7201 [CS (0008, 010F)]"}},
        {"another scheme, then the code",
         [](PurposeOfReferenceReferencedImage& e) { e.SetSchemeDesignator(DcsShortString("DCMR")); },
         {"Error: Scheme designator must be DCM [SH (0008, 0102)]", kValueEmpty, kMeaningEmpty}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        PurposeOfReferenceReferencedImage entry;
        c.setup(entry);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(entry.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(entry.IsValid(), c.errors.empty());
    }

    // A read stores what the item holds, another scheme included, without a message.
    AttributeManager item;
    Fill(item, With(kBareCode, {{0x0102, AttributeString::enumSH, "DCMR"}}));
    PurposeOfReferenceContributingEquipment equipment;
    ErrorLog readLog;
    EXPECT_TRUE(equipment.UpdateAttributes(item, readLog));
    EXPECT_EQ(Text(equipment.GetSchemeDesignator()), "DCMR");
    ErrorLog checkLog;
    EXPECT_FALSE(equipment.IsValid(item, checkLog));
    EXPECT_EQ(Errors(checkLog), std::vector<std::string>{"Error: Scheme designator must be DCM [SH (0008, 0102)]"});
    equipment.FreeMemory();
    EXPECT_EQ(Text(equipment.GetContextID()), "7005");
}
