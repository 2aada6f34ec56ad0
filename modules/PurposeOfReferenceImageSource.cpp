// Purposes of reference to a source image (context group 7202).
#include "modules/PurposeOfReferenceImageSource.h"

namespace ZORVA {

namespace {

// Row i + 1 of the group's table.
const PurposeOfReferenceRows::Row kRowList[] = {
    {"121320", "Uncompressed predecessor"},
    {"121321", "Mask image for image processing operation"},
    {"121322", "Source image for image processing operation"},
    {"121329", "Source image montage"},
    {"121330", "Lossy compressed predecessor"},
    {"121358", "For Processing predecessor"}};
const PurposeOfReferenceRows::Group kGroup = {"7202", "Context ID must be 7202",
                                               {kRowList, sizeof(kRowList) / sizeof(kRowList[0])}};

}  // namespace

PurposeOfReferenceImageSource::PurposeOfReferenceImageSource()
    : PurposeOfReferenceCode(kGroup)
{
}

PurposeOfReferenceImageSource::PurposeOfReferenceImageSource(const PurposeOfReferenceImageSource& entry) = default;
PurposeOfReferenceImageSource& PurposeOfReferenceImageSource::operator=(const PurposeOfReferenceImageSource& entry) = default;
PurposeOfReferenceImageSource::~PurposeOfReferenceImageSource() = default;

bool PurposeOfReferenceImageSource::SetPurpose(PURPOSE_OF_REFERENCE nPurpose)
{
    return SetRow(nPurpose);
}

void PurposeOfReferenceImageSource::GetPurposeList(Array1D<PURPOSE_OF_REFERENCE>& purposes, Array1D<DcsString>& meanings)
{
    PurposeOfReferenceRows::FillList(kGroup.rows, purposes, meanings);
}

}  // namespace ZORVA
