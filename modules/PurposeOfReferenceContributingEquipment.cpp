// Purposes of reference to contributing equipment (context group 7005).
#include "modules/PurposeOfReferenceContributingEquipment.h"

namespace ZORVA {

namespace {

// Row i + 1 of the group's table.
const PurposeOfReferenceRows::Row kRowList[] = {
    {"109101", "Acquisition Equipment"},
    {"109102", "Processing Equipment"},
    {"109103", "Modifying Equipment"},
    {"109104", "De-identifying Equipment"},
    {"109105", "Frame Extracting Equipment"},
    {"MEDIM", "Portable Media Importer Equipment"},
    {"FILMD", "Film Digitizer"},
    {"DOCD", "Document Digitizer Equipment"},
    {"VIDD", "Video Tape Digitizer Equipment"}};
const PurposeOfReferenceRows::Group kGroup = {"7005", "Context ID must be 7005",
                                               {kRowList, sizeof(kRowList) / sizeof(kRowList[0])}};

}  // namespace

PurposeOfReferenceContributingEquipment::PurposeOfReferenceContributingEquipment()
    : PurposeOfReferenceCode(kGroup)
{
}

PurposeOfReferenceContributingEquipment::PurposeOfReferenceContributingEquipment(const PurposeOfReferenceContributingEquipment& entry) = default;
PurposeOfReferenceContributingEquipment& PurposeOfReferenceContributingEquipment::operator=(const PurposeOfReferenceContributingEquipment& entry) = default;
PurposeOfReferenceContributingEquipment::~PurposeOfReferenceContributingEquipment() = default;

bool PurposeOfReferenceContributingEquipment::SetPurpose(PURPOSE_OF_REFERENCE nPurpose)
{
    return SetRow(nPurpose);
}

}  // namespace ZORVA
