// Purposes of reference to a source image (context group 7202).
#include "modules/PurposeOfReferenceImageSource.h"

#include "modules/PurposeOfReferenceRows.h"

namespace ZORVA {

namespace {

const char* const kContextID = "7202";

// Row i + 1 of the group's table.
const PurposeOfReferenceRows::Row kRowList[] = {
    {"121320", "Uncompressed predecessor"},
    {"121321", "Mask image for image processing operation"},
    {"121322", "Source image for image processing operation"},
    {"121329", "Source image montage"},
    {"121330", "Lossy compressed predecessor"},
    {"121358", "For Processing predecessor"}};
const PurposeOfReferenceRows::Table kRows = {kRowList, sizeof(kRowList) / sizeof(kRowList[0])};

}  // namespace

PurposeOfReferenceImageSource::PurposeOfReferenceImageSource()
{
    PurposeOfReferenceRows::ApplyFixedValues(*this, kContextID);
}

PurposeOfReferenceImageSource::PurposeOfReferenceImageSource(const PurposeOfReferenceImageSource& entry) = default;
PurposeOfReferenceImageSource& PurposeOfReferenceImageSource::operator=(const PurposeOfReferenceImageSource& entry) = default;
PurposeOfReferenceImageSource::~PurposeOfReferenceImageSource() = default;

bool PurposeOfReferenceImageSource::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bFixed = PurposeOfReferenceRows::CheckFixedValues(*this, kContextID, "Context ID must be 7202", errorlog);
    const bool bBase = CodeSequence::IsValid(manager, errorlog);
    return bFixed && bBase;
}

void PurposeOfReferenceImageSource::FreeMemory()
{
    CodeSequence::FreeMemory();
    PurposeOfReferenceRows::ApplyFixedValues(*this, kContextID);
}

bool PurposeOfReferenceImageSource::SetSchemeDesignator(const DcsShortString& strDesignator)
{
    return CodeSequenceCommon::SetSchemeDesignator(strDesignator);
}

bool PurposeOfReferenceImageSource::SetContextID(const DcsCodeString& strContextID)
{
    return CodeSequenceCommon::SetContextID(strContextID);
}

bool PurposeOfReferenceImageSource::SetCodeValue(const DcsShortString& strCodeValue)
{
    return CodeSequence::SetCodeValue(strCodeValue);
}

bool PurposeOfReferenceImageSource::SetCodeMeaning(const DcsLongString& strCodeMeaning)
{
    return CodeSequence::SetCodeMeaning(strCodeMeaning);
}

bool PurposeOfReferenceImageSource::SetPurpose(PURPOSE_OF_REFERENCE nPurpose)
{
    const PurposeOfReferenceRows::Row* pRow = PurposeOfReferenceRows::Find(kRows, nPurpose);
    if (!pRow)
        return false;
    SetCodeValue(DcsShortString(pRow->pCodeValue));
    SetCodeMeaning(DcsLongString(pRow->pCodeMeaning));
    return true;
}

void PurposeOfReferenceImageSource::GetPurposeList(Array1D<PURPOSE_OF_REFERENCE>& purposes, Array1D<DcsString>& meanings)
{
    PurposeOfReferenceRows::FillList(kRows, purposes, meanings);
}

}  // namespace ZORVA
