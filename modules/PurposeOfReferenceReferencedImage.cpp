// Purposes of reference to a referenced image (context group 7201).
#include "modules/PurposeOfReferenceReferencedImage.h"

#include "modules/PurposeOfReferenceRows.h"

namespace ZORVA {

namespace {

const char* const kContextID = "7201";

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
const PurposeOfReferenceRows::Table kRows = {kRowList, sizeof(kRowList) / sizeof(kRowList[0])};

}  // namespace

PurposeOfReferenceReferencedImage::PurposeOfReferenceReferencedImage()
{
    PurposeOfReferenceRows::ApplyFixedValues(*this, kContextID);
}

PurposeOfReferenceReferencedImage::PurposeOfReferenceReferencedImage(const PurposeOfReferenceReferencedImage& entry) = default;
PurposeOfReferenceReferencedImage& PurposeOfReferenceReferencedImage::operator=(const PurposeOfReferenceReferencedImage& entry) = default;
PurposeOfReferenceReferencedImage::~PurposeOfReferenceReferencedImage() = default;

bool PurposeOfReferenceReferencedImage::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bFixed = PurposeOfReferenceRows::CheckFixedValues(*this, kContextID, "Context ID must be 7201", errorlog);
    const bool bBase = CodeSequence::IsValid(manager, errorlog);
    return bFixed && bBase;
}

void PurposeOfReferenceReferencedImage::FreeMemory()
{
    CodeSequence::FreeMemory();
    PurposeOfReferenceRows::ApplyFixedValues(*this, kContextID);
}

bool PurposeOfReferenceReferencedImage::SetSchemeDesignator(const DcsShortString& strDesignator)
{
    return CodeSequenceCommon::SetSchemeDesignator(strDesignator);
}

bool PurposeOfReferenceReferencedImage::SetContextID(const DcsCodeString& strContextID)
{
    return CodeSequenceCommon::SetContextID(strContextID);
}

bool PurposeOfReferenceReferencedImage::SetCodeValue(const DcsShortString& strCodeValue)
{
    return CodeSequence::SetCodeValue(strCodeValue);
}

bool PurposeOfReferenceReferencedImage::SetCodeMeaning(const DcsLongString& strCodeMeaning)
{
    return CodeSequence::SetCodeMeaning(strCodeMeaning);
}

bool PurposeOfReferenceReferencedImage::SetPurpose(PURPOSE_OF_REFERENCE nPurpose)
{
    const PurposeOfReferenceRows::Row* pRow = PurposeOfReferenceRows::Find(kRows, nPurpose);
    if (!pRow)
        return false;
    SetCodeValue(DcsShortString(pRow->pCodeValue));
    SetCodeMeaning(DcsLongString(pRow->pCodeMeaning));
    return true;
}

void PurposeOfReferenceReferencedImage::GetPurposeList(Array1D<PURPOSE_OF_REFERENCE>& purposes, Array1D<DcsString>& meanings)
{
    PurposeOfReferenceRows::FillList(kRows, purposes, meanings);
}

}  // namespace ZORVA
