// Purposes of reference to contributing equipment (context group 7005).
#include "modules/PurposeOfReferenceContributingEquipment.h"

#include "modules/PurposeOfReferenceRows.h"

namespace ZORVA {

namespace {

const char* const kContextID = "7005";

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
const PurposeOfReferenceRows::Table kRows = {kRowList, sizeof(kRowList) / sizeof(kRowList[0])};

}  // namespace

PurposeOfReferenceContributingEquipment::PurposeOfReferenceContributingEquipment()
{
    PurposeOfReferenceRows::ApplyFixedValues(*this, kContextID);
}

PurposeOfReferenceContributingEquipment::PurposeOfReferenceContributingEquipment(const PurposeOfReferenceContributingEquipment& entry) = default;
PurposeOfReferenceContributingEquipment& PurposeOfReferenceContributingEquipment::operator=(const PurposeOfReferenceContributingEquipment& entry) = default;
PurposeOfReferenceContributingEquipment::~PurposeOfReferenceContributingEquipment() = default;

bool PurposeOfReferenceContributingEquipment::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bFixed = PurposeOfReferenceRows::CheckFixedValues(*this, kContextID, "Context ID must be 7005", errorlog);
    const bool bBase = CodeSequence::IsValid(manager, errorlog);
    return bFixed && bBase;
}

void PurposeOfReferenceContributingEquipment::FreeMemory()
{
    CodeSequence::FreeMemory();
    PurposeOfReferenceRows::ApplyFixedValues(*this, kContextID);
}

bool PurposeOfReferenceContributingEquipment::SetSchemeDesignator(const DcsShortString& strDesignator)
{
    return CodeSequenceCommon::SetSchemeDesignator(strDesignator);
}

bool PurposeOfReferenceContributingEquipment::SetContextID(const DcsCodeString& strContextID)
{
    return CodeSequenceCommon::SetContextID(strContextID);
}

bool PurposeOfReferenceContributingEquipment::SetCodeValue(const DcsShortString& strCodeValue)
{
    return CodeSequence::SetCodeValue(strCodeValue);
}

bool PurposeOfReferenceContributingEquipment::SetCodeMeaning(const DcsLongString& strCodeMeaning)
{
    return CodeSequence::SetCodeMeaning(strCodeMeaning);
}

bool PurposeOfReferenceContributingEquipment::SetPurpose(PURPOSE_OF_REFERENCE nPurpose)
{
    const PurposeOfReferenceRows::Row* pRow = PurposeOfReferenceRows::Find(kRows, nPurpose);
    if (!pRow)
        return false;
    SetCodeValue(DcsShortString(pRow->pCodeValue));
    SetCodeMeaning(DcsLongString(pRow->pCodeMeaning));
    return true;
}

}  // namespace ZORVA
