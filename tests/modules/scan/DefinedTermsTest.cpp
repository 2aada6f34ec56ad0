// The defined-term texts and the object-of-inspection identifier types.
#include <gtest/gtest.h>

#include <string>

#include "ScanTestUtil.h"
#include "modules/DefinedTerms.h"
#include "modules/DicosVersionIsV02OrV02A.h"
#include "modules/OOIIdType.h"

using namespace ZORVA;
using ScanTest::Text;

TEST(DefinedTerms, TextsAndStablePointers)
{
    struct Row {
        const char* (*pGetter)();
        const char* pText;
    };
    const Row rows[] = {
        {DefinedTerms::GetModalityCT, "CT"},          {DefinedTerms::GetModalityXRay, "XRAY"},
        {DefinedTerms::GetModalityDX, "DX"},          {DefinedTerms::GetModalityTDR, "TDR"},
        {DefinedTerms::GetModalityAIT, "AIT"},        {DefinedTerms::GetModalityAIT2D, "AIT2D"},
        {DefinedTerms::GetModalityAIT3D, "AIT3D"},    {DefinedTerms::GetModalityQR, "QR"},
        {DefinedTerms::GetModalityHDAIT, "HDAIT"},    {DefinedTerms::GetModalityWAIT, "WAIT"},
        {DefinedTerms::GetModalityETD, "ETD"},        {DefinedTerms::GetModalityDPC, "DPC"},
        {DefinedTerms::GetModalityXRD, "XRD"},        {DefinedTerms::GetNistFat, "NIST_FAT"},
        {DefinedTerms::GetNistSat, "NIST_SAT"},       {DefinedTerms::GetOTK, "OTK"},
        {DefinedTerms::GetCTIQ, "CTIQ"},              {DefinedTerms::GetCalibration, "CALIBRATION"},
        {DefinedTerms::GetGIQ, "GIQ"},                {DefinedTerms::GetPassiveMMW, "PASSIVE_MMW"},
        {DefinedTerms::GetActiveMMW, "ACTIVE_MMW"},   {DefinedTerms::GetXBS, "XBS"},
        {DefinedTerms::GetTX, "TX"},                  {DefinedTerms::GetTHZ, "THZ"},
        {DefinedTerms::GetActiveIR, "ACTIVE_IR"},     {DefinedTerms::GetPassiveIR, "PASSIVE_IR"},
        {DefinedTerms::GetHDActiveMMW, "HD_ACTIVE_MMW"}, {DefinedTerms::GetWTActiveMMW, "WT_ACTIVE_MMW"},
        {DefinedTerms::GetIdentity, "IDENTITY"},      {DefinedTerms::GetOne, "1"},
        {DefinedTerms::GetZero, "0"},                 {DefinedTerms::GetCntAmp, "CNT_AMP"},
        {DefinedTerms::GetCntCpxAmp, "CNT_CPX_AMP"},  {DefinedTerms::GetMachine, "MACHINE"},
        {DefinedTerms::GetOperator, "OPERATOR"},      {DefinedTerms::GetGroundTruth, "GROUND TRUTH"},
        {DefinedTerms::GetAggregate, "AGGREGATE"},    {DefinedTerms::GetModAggregate, "MOD_AGGREGATE"},
        {DefinedTerms::GetUndefined, "UNDEFINED"},    {DefinedTerms::GetAbort, "ABORT"},
        {DefinedTerms::GetSuccess, "SUCCESS"},        {DefinedTerms::GetUnknown, "UNKNOWN"},
        {DefinedTerms::GetAlarm, "ALARM"},            {DefinedTerms::GetClear, "CLEAR"},
        {DefinedTerms::GetOversizeBag, "OVERSIZE_BAG"}, {DefinedTerms::GetClippedBag, "CLIPPED_BAG"},
        {DefinedTerms::GetIncompleteScan, "INCOMPLETE_SCAN"}, {DefinedTerms::GetFailedRecon, "FAILED_RECON"},
        {DefinedTerms::GetTimeout, "TIMEOUT"},        {DefinedTerms::GetNotReviewed, "NOT_REVIEWED"},
        {DefinedTerms::GetUnknownDataType, "UNKNOWN_DATATYPE"}, {DefinedTerms::GetUserInterrupt, "USER_INTERRUPT"},
        {DefinedTerms::GetOutOfBounds, "OUT_OF_BOUNDS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pText);
        const char* p = r.pGetter();
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p, r.pText);
        EXPECT_EQ(r.pGetter(), p);
    }
}

TEST(ObjectOfInspectionIdType, Conversions)
{
    typedef ObjectOfInspectionIdTypes T;
    struct Row {
        T::OBJECT_OF_INSPECTION_ID_TYPE nType;
        int32_t nCode;
        const char* pValue;
        const char* pMeaning;
    };
    const Row rows[] = {{T::enumText, 100001, "100001", "TEXT"},
                        {T::enumRFID, 100002, "100002", "RFID"},
                        {T::enumBarcode, 100003, "100003", "BARCODE"},
                        {T::enumMRP, 100004, "100004", "MRP"},
                        {T::enumPIV, 100005, "100005", "PIV"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pMeaning);
        EXPECT_EQ(IdTypeFromCode(r.nCode), r.nType);
        EXPECT_EQ(IdTypeFromCodeValue(DcsString(r.pValue)), r.nType);
        EXPECT_EQ(IdTypeFromCodeMeaning(DcsString(r.pMeaning)), r.nType);
        EXPECT_EQ(Text(IdTypeToCodeValue(r.nType)), r.pValue);
        EXPECT_EQ(Text(IdTypeToCodeMeaning(r.nType)), r.pMeaning);
        EXPECT_TRUE(IsValidIdType(r.nType));
    }
    // Meanings ignore the case of letters; the whole text must match.
    struct Text_ {
        const char* pText;
        T::OBJECT_OF_INSPECTION_ID_TYPE nType;
    };
    const Text_ meanings[] = {{"Barcode", T::enumBarcode}, {"rfid", T::enumRFID},
                              {"BARCODE ", T::enumUnknownObjectOfInspectionIdType},
                              {" TEXT", T::enumUnknownObjectOfInspectionIdType},
                              {"", T::enumUnknownObjectOfInspectionIdType},
                              {"Text Encoding", T::enumUnknownObjectOfInspectionIdType}};
    for (const Text_& m : meanings) {
        SCOPED_TRACE(m.pText);
        EXPECT_EQ(IdTypeFromCodeMeaning(DcsString(m.pText)), m.nType);
    }
    for (const char* p : {"100000", "100006", "1000010", "", " 100001"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(IdTypeFromCodeValue(DcsString(p)), T::enumUnknownObjectOfInspectionIdType);
    }
    for (int32_t n : {0, 100000, 100006, -100001}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(IdTypeFromCode(n), T::enumUnknownObjectOfInspectionIdType);
    }
    for (int n : {0, 6, -1}) {
        SCOPED_TRACE(n);
        const auto nType = static_cast<T::OBJECT_OF_INSPECTION_ID_TYPE>(n);
        EXPECT_FALSE(IsValidIdType(nType));
        EXPECT_EQ(Text(IdTypeToCodeValue(nType)), "");
        EXPECT_EQ(Text(IdTypeToCodeMeaning(nType)), "");
    }
}

TEST(DicosVersionIsV02OrV02A, ExactTexts)
{
    EXPECT_TRUE(DicosVersionIsV02OrV02A(DcsString("V02")));
    EXPECT_TRUE(DicosVersionIsV02OrV02A(DcsString("V02A")));
    for (const char* p : {"V03", "", "v02", "V02 ", "V02B", "V0"}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(DicosVersionIsV02OrV02A(DcsString(p)));
    }
}
