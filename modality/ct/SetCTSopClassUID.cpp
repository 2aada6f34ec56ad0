// The CT SOP class choice as a table: one row per kind of pixel data, one column per
// SDI/CDI data type.
#include "modality/ct/SetCTSopClassUID.h"

#include "core/DcsUniqueIdentifier.h"
#include "modality/ct/CTImage.h"
#include "modules/ImagePixelMacro.h"
#include "modules/SopClassUID.h"
#include "modules/SopCommonModule.h"

namespace ZORVA {

namespace {

// The series' SDI/CDI data type codes.
const int32_t kDataTypeCDI = 1;
const int32_t kDataTypeSDI = 2;

typedef DcsString (*UIDGetter)();

struct Row {
    UIDGetter pSDI;    // data type 2
    UIDGetter pCDI;    // data type 1
    UIDGetter pPlain;  // any other data type
};

const Row kFloatRow = {&GetCTRaw32BitFloat, &GetCTCorrected32BitFloat, &GetCT32BitFloat};
const Row k16BitRow = {&GetCTRaw, &GetCTCorrected, &GetCT};
const Row k32BitRow = {&GetCTRaw32Bit, &GetCTCorrected32Bit, &GetCT32Bit};
const Row k64BitRow = {&GetCTRaw64Bit, &GetCTCorrected64Bit, &GetCT64Bit};

// The row of the image's pixel data; null when there is none.
const Row* RowOf(const ImagePixelMacro& image)
{
    if (image.HasFloatPixelData())
        return &kFloatRow;
    switch (image.GetBitsAllocated()) {
    case 8:
    case 16:
        return &k16BitRow;
    case 32:
        return &k32BitRow;
    case 64:
        return &k64BitRow;
    default:
        return nullptr;
    }
}

}  // namespace

bool SetCTSopClassUID(SopCommonModule& sopCommon, const CTTypes::CTImage& image, int32_t nDataType)
{
    const Row* pRow = RowOf(image);
    if (!pRow)
        return false;
    const UIDGetter pGetter = nDataType == kDataTypeSDI   ? pRow->pSDI
                              : nDataType == kDataTypeCDI ? pRow->pCDI
                                                          : pRow->pPlain;
    sopCommon.SetSopClassUID(DcsUniqueIdentifier(pGetter()));
    return true;
}

}  // namespace ZORVA
