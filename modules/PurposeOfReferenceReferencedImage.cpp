// Purposes of reference to a referenced image (context group 7201).
#include "modules/PurposeOfReferenceReferencedImage.h"

namespace ZORVA {

namespace {

// Row i + 1 of the group's table.
const PurposeOfReferenceRows::Row kRowList[] = {
    {"121311", "Localizer"},
    {"121312", "Biopsy localizer"},
    {"121313", "Other partial views"},
    {"121314", "Other image of biplane pair"},
    {"121315", "Other image of stereoscopic pair"},
    {"121316", "Images related to standalone object"},
    {"121317", "Spectroscopy"},
    {"121338", "Anatomic image"},
    {"121339", "Functional image"},
    {"121340", "Spectral filtered image"},
    {"121341", "Device localizer"},
    {"121346", "Acquisition frames corresponding to volume"},
    {"121347", "Volume corresponding to spatially-related acquisition frames"},
    {"121348", "Temporal predecessor"},
    {"121349", "Temporal successor"}};
const PurposeOfReferenceRows::Group kGroup = {"7201", "Context ID must be 7201",
                                               {kRowList, sizeof(kRowList) / sizeof(kRowList[0])}};

}  // namespace

PurposeOfReferenceReferencedImage::PurposeOfReferenceReferencedImage()
    : PurposeOfReferenceCode(kGroup)
{
}

PurposeOfReferenceReferencedImage::PurposeOfReferenceReferencedImage(const PurposeOfReferenceReferencedImage& entry) = default;
PurposeOfReferenceReferencedImage& PurposeOfReferenceReferencedImage::operator=(const PurposeOfReferenceReferencedImage& entry) = default;
PurposeOfReferenceReferencedImage::~PurposeOfReferenceReferencedImage() = default;

bool PurposeOfReferenceReferencedImage::SetPurpose(PURPOSE_OF_REFERENCE nPurpose)
{
    return SetRow(nPurpose);
}

void PurposeOfReferenceReferencedImage::GetPurposeList(Array1D<PURPOSE_OF_REFERENCE>& purposes, Array1D<DcsString>& meanings)
{
    PurposeOfReferenceRows::FillList(kGroup.rows, purposes, meanings);
}

}  // namespace ZORVA
