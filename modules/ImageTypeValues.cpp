#include "modules/ImageTypeValues.h"

#include <cstdint>

#include "core/DcsString.h"
#include "core/ErrorLog.h"

namespace ZORVA {

namespace {

struct CodeText {
    int nCode;
    const char* pText;
};

// Value 3, in code order; the entry without text ends the table.
const CodeText g_aOOI[] = {
    {ImageCharacteristics::enumUnknownOOIImageCharacteristics, ""},
    {ImageCharacteristics::enumHighEnergy, "HIGH ENERGY"},
    {ImageCharacteristics::enumLowEnergy, "LOW ENERGY"},
    {ImageCharacteristics::enumZ_Effective, "Z_EFFECTIVE"},
    {ImageCharacteristics::enumBasisMaterial_1, "BASIS_MATERIAL_1"},
    {ImageCharacteristics::enumBasisMaterial_2, "BASIS_MATERIAL_2"},
    {ImageCharacteristics::enumCompton, "COMPTON"},
    {ImageCharacteristics::enumPhotoelectric, "PHOTOELECTRIC"},
    {ImageCharacteristics::enumDensity, "DENSITY"},
    {ImageCharacteristics::enumIntensity, "INTENSITY"},
    {ImageCharacteristics::enumMu, "MU"},
    {ImageCharacteristics::enumMultiEnergy, "MULTI ENERGY"},
    {0, nullptr},
};

const CodeText* FindCode(const CodeText* pTable, int nCode) {
    for (; pTable->pText; ++pTable)
        if (pTable->nCode == nCode) return pTable;
    return nullptr;
}

const CodeText* FindText(const CodeText* pTable, const DcsString& strText) {
    for (; pTable->pText; ++pTable)
        if (strText == pTable->pText) return pTable;
    return nullptr;
}

// Value 1 and value 2 share one shape: two texts for codes 1 and 2.
DcsString& PairToString(DcsString& out, int nCode, const char* pOne, const char* pTwo) {
    out = nCode == 1 ? pOne : nCode == 2 ? pTwo : "";
    return out;
}

int PairFromString(const DcsString& strText, const char* pOne, const char* pTwo) {
    if (strText == pOne) return 1;
    if (strText == pTwo) return 2;
    return 0;
}

}  // namespace

bool IsValidPixelDataCharacteristics(ImageType::PIXEL_DATA_CHARACTERISTICS nCode) {
    return nCode == ImageType::enumOriginal || nCode == ImageType::enumDerived;
}

DcsString& PixelDataCharacteristicsToString(DcsString& out, ImageType::PIXEL_DATA_CHARACTERISTICS nCode) {
    return PairToString(out, nCode, "ORIGINAL", "DERIVED");
}

ImageType::PIXEL_DATA_CHARACTERISTICS PixelDataCharacteristicsFromString(const DcsString& strText) {
    return static_cast<ImageType::PIXEL_DATA_CHARACTERISTICS>(PairFromString(strText, "ORIGINAL", "DERIVED"));
}

bool IsValidPrimarySecondary(int nCode) { return nCode == 1 || nCode == 2; }

DcsString& PrimarySecondaryToString(DcsString& out, int nCode) {
    return PairToString(out, nCode, "PRIMARY", "SECONDARY");
}

int PrimarySecondaryFromString(const DcsString& strText) { return PairFromString(strText, "PRIMARY", "SECONDARY"); }

DcsString& OOIImageCharacteristicsToString(DcsString& out, ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nCode) {
    const CodeText* pEntry = FindCode(g_aOOI, nCode);
    out = pEntry ? pEntry->pText : "";
    return out;
}

ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS OOIImageCharacteristicsFromString(const DcsString& strText) {
    const CodeText* pEntry = FindText(g_aOOI, strText);
    return pEntry ? static_cast<ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS>(pEntry->nCode)
                  : ImageCharacteristics::enumUnknownOOIImageCharacteristics;
}

bool IsValidOOIImageCharacteristics(ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nCode) {
    return nCode != ImageCharacteristics::enumUnknownOOIImageCharacteristics && FindCode(g_aOOI, nCode) != nullptr;
}

bool IsValidOOIImageCharacteristicsText(const DcsString& strText) {
    const CodeText* pEntry = FindText(g_aOOI, strText);
    return pEntry && pEntry->nCode != ImageCharacteristics::enumUnknownOOIImageCharacteristics;
}

DicosFile::TRANSFER_SYNTAX MakeTransferSyntaxCompatibleWithPixelData(ImageDataBase::IMAGE_DATA_TYPE nType,
                                                                     DicosFile::TRANSFER_SYNTAX nRequested,
                                                                     ErrorLog& errorlog) {
    const bool bCompressed = nRequested == DicosFile::enumLosslessJPEG || nRequested == DicosFile::enumLosslessRLE;
    // Types 0 to 3 are the 8- and 16-bit integers; the cast makes the undefined type large.
    if (!bCompressed || static_cast<std::uint32_t>(nType) <= 3u) return nRequested;
    errorlog.AddWarning(DcsString("Transfer Syntax made compatible with pixel data. Updated to Little Endian Explicit"));
    return DicosFile::enumLittleEndianExplicit;
}

}  // namespace ZORVA
