// The shared parts of the purpose-of-reference entries.
#include "modules/PurposeOfReferenceRows.h"

#include "core/ErrorLog.h"

namespace ZORVA {

PurposeOfReferenceCode::PurposeOfReferenceCode(const PurposeOfReferenceRows::Group& group)
    : m_pGroup(&group)
{
    ApplyFixedValues();
}

PurposeOfReferenceCode::PurposeOfReferenceCode(const PurposeOfReferenceCode& entry) = default;
PurposeOfReferenceCode& PurposeOfReferenceCode::operator=(const PurposeOfReferenceCode& entry) = default;
PurposeOfReferenceCode::~PurposeOfReferenceCode() = default;

void PurposeOfReferenceCode::ApplyFixedValues()
{
    DcsDateTime dtVersion;
    dtVersion.Set(DcsString("0000"));
    SetContextID(DcsCodeString(m_pGroup->pContextID));
    SetSchemeDesignator(DcsShortString("DCM"));
    SetGroupVersion(dtVersion);
    SetMappingResource(DcsCodeString("DCMR"));
}

bool PurposeOfReferenceCode::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bFixed = true;
    if (GetContextID() != m_pGroup->pContextID) {
        errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x010F), DcsString(m_pGroup->pContextMessage));
        bFixed = false;
    }
    if (GetSchemeDesignator() != "DCM") {
        errorlog.AddError(DcsString("SH"), Tag(0x0008, 0x0102), DcsString("Scheme designator must be DCM"));
        bFixed = false;
    }
    const bool bBase = CodeSequence::IsValid(manager, errorlog);
    return bFixed && bBase;
}

void PurposeOfReferenceCode::FreeMemory()
{
    CodeSequence::FreeMemory();
    ApplyFixedValues();
}

bool PurposeOfReferenceCode::SetSchemeDesignator(const DcsShortString& strDesignator)
{
    return CodeSequenceCommon::SetSchemeDesignator(strDesignator);
}

bool PurposeOfReferenceCode::SetContextID(const DcsCodeString& strContextID)
{
    return CodeSequenceCommon::SetContextID(strContextID);
}

bool PurposeOfReferenceCode::SetCodeValue(const DcsShortString& strCodeValue)
{
    return CodeSequence::SetCodeValue(strCodeValue);
}

bool PurposeOfReferenceCode::SetCodeMeaning(const DcsLongString& strCodeMeaning)
{
    return CodeSequence::SetCodeMeaning(strCodeMeaning);
}

bool PurposeOfReferenceCode::SetRow(int nPurpose)
{
    const PurposeOfReferenceRows::Table& rows = m_pGroup->rows;
    if (nPurpose < 1 || static_cast<size_t>(nPurpose) > rows.nRows)
        return false;
    const PurposeOfReferenceRows::Row& row = rows.pRows[nPurpose - 1];
    SetCodeValue(DcsShortString(row.pCodeValue));
    SetCodeMeaning(DcsLongString(row.pCodeMeaning));
    return true;
}

}  // namespace ZORVA
