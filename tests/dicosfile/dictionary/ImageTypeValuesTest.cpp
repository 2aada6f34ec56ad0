// Image Type value texts and the pixel-type rule for compressed transfer syntaxes.

#include <gtest/gtest.h>

#include <string>

#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "modules/ImageTypeValues.h"

using namespace ZORVA;

namespace {

std::string Utf8(const DcsString& s) { return ToUTF8(s); }

// Texts that look like defined ones but are not: case, spaces, joined values.
const char* const kNearMisses[] = {"original", "ORIGINAL ", " ORIGINAL", "PRIMARY\\SECONDARY", "mu", "MU ",
                                   "HIGH_ENERGY", "MULTI ENERGY\\MU"};

}  // namespace

TEST(ImageTypeValues, ValuesOneAndTwoConvertBothWays) {
    const struct {
        int nCode;
        const char* pValue1;
        const char* pValue2;
    } cases[] = {{0, "", ""}, {1, "ORIGINAL", "PRIMARY"}, {2, "DERIVED", "SECONDARY"}, {3, "", ""}, {-1, "", ""}};
    for (const auto& c : cases) {
        const auto nCode1 = static_cast<ImageType::PIXEL_DATA_CHARACTERISTICS>(c.nCode);
        DcsString out("stale");
        EXPECT_EQ(&PixelDataCharacteristicsToString(out, nCode1), &out);
        EXPECT_EQ(Utf8(out), c.pValue1) << c.nCode;
        out = "stale";
        EXPECT_EQ(&PrimarySecondaryToString(out, c.nCode), &out);
        EXPECT_EQ(Utf8(out), c.pValue2) << c.nCode;
        const bool bDefined = c.nCode == 1 || c.nCode == 2;
        EXPECT_EQ(IsValidPixelDataCharacteristics(nCode1), bDefined) << c.nCode;
        EXPECT_EQ(IsValidPrimarySecondary(c.nCode), bDefined) << c.nCode;
        EXPECT_EQ(PixelDataCharacteristicsFromString(DcsString(c.pValue1)), bDefined ? c.nCode : 0) << c.nCode;
        EXPECT_EQ(PrimarySecondaryFromString(DcsString(c.pValue2)), bDefined ? c.nCode : 0) << c.nCode;
    }
    for (const char* p : kNearMisses) {
        EXPECT_EQ(PixelDataCharacteristicsFromString(DcsString(p)), ImageType::enumUnknownPixelDataCharacteristics) << p;
        EXPECT_EQ(PrimarySecondaryFromString(DcsString(p)), 0) << p;
    }
}

TEST(ImageTypeValues, ValueThreeTable) {
    const char* const aTexts[] = {"HIGH ENERGY", "LOW ENERGY", "Z_EFFECTIVE", "BASIS_MATERIAL_1", "BASIS_MATERIAL_2",
                                  "COMPTON", "PHOTOELECTRIC", "DENSITY", "INTENSITY", "MU", "MULTI ENERGY"};
    for (int i = 0; i < 11; ++i) {
        const auto nCode = static_cast<ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS>(i + 1);
        DcsString out;
        EXPECT_EQ(Utf8(OOIImageCharacteristicsToString(out, nCode)), aTexts[i]);
        EXPECT_EQ(OOIImageCharacteristicsFromString(DcsString(aTexts[i])), nCode);
        EXPECT_TRUE(IsValidOOIImageCharacteristics(nCode)) << i + 1;
        EXPECT_TRUE(IsValidOOIImageCharacteristicsText(DcsString(aTexts[i]))) << aTexts[i];
    }
    EXPECT_EQ(OOIImageCharacteristicsFromString(DcsString("MU")), ImageCharacteristics::enumMu);
    // Codes and texts outside the table: empty text, code 0, validity refused.
    for (int nCode : {0, 12, -1, 1000}) {
        const auto n = static_cast<ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS>(nCode);
        DcsString out("stale");
        EXPECT_EQ(Utf8(OOIImageCharacteristicsToString(out, n)), "") << nCode;
        EXPECT_FALSE(IsValidOOIImageCharacteristics(n)) << nCode;
    }
    EXPECT_EQ(OOIImageCharacteristicsFromString(DcsString("")), ImageCharacteristics::enumUnknownOOIImageCharacteristics);
    EXPECT_FALSE(IsValidOOIImageCharacteristicsText(DcsString("")));
    for (const char* p : kNearMisses) {
        EXPECT_EQ(OOIImageCharacteristicsFromString(DcsString(p)), 0) << p;
        EXPECT_FALSE(IsValidOOIImageCharacteristicsText(DcsString(p))) << p;
    }
}

TEST(ImageTypeValues, CompressedSyntaxesCarryOnlyEightAndSixteenBitIntegers) {
    typedef ImageDataBase T;
    const DicosFile::TRANSFER_SYNTAX aSyntaxes[] = {
        DicosFile::enumLittleEndianExplicit, DicosFile::enumLittleEndianExplicitExtended,
        DicosFile::enumLittleEndianImplicit, DicosFile::enumLosslessJPEG, DicosFile::enumLosslessRLE};
    const T::IMAGE_DATA_TYPE aTypes[] = {T::enumUndefinedDataType, T::enumSigned8Bit,    T::enumUnsigned8Bit,
                                         T::enumSigned16Bit,       T::enumUnsigned16Bit, T::enumSigned32Bit,
                                         T::enumUnsigned32Bit,     T::enumSigned64Bit,   T::enumUnsigned64Bit,
                                         T::enumFloat};
    for (auto nSyntax : aSyntaxes) {
        for (auto nType : aTypes) {
            const bool bCompressed = nSyntax == DicosFile::enumLosslessJPEG || nSyntax == DicosFile::enumLosslessRLE;
            const bool bNarrow = nType >= T::enumSigned8Bit && nType <= T::enumUnsigned16Bit;
            ErrorLog log;
            const auto nResult = MakeTransferSyntaxCompatibleWithPixelData(nType, nSyntax, log);
            const bool bChanged = bCompressed && !bNarrow;
            EXPECT_EQ(nResult, bChanged ? DicosFile::enumLittleEndianExplicit : nSyntax) << nSyntax << "/" << nType;
            EXPECT_EQ(log.NumErrors(), 0);
            ASSERT_EQ(log.NumWarnings(), bChanged ? 1 : 0) << nSyntax << "/" << nType;
            if (bChanged) {
                EXPECT_NE(Utf8(log.GetWarning(0)).find(
                              "Transfer Syntax made compatible with pixel data. Updated to Little Endian Explicit"),
                          std::string::npos)
                    << Utf8(log.GetWarning(0));
            }
        }
    }
}
