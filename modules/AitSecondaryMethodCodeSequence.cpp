// AIT secondary inspection codes (context group DCS3).
#include "modules/AitSecondaryMethodCodeSequence.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/FixedContextCode.h"

namespace ZORVA {

namespace {

const char* const kContextID = "DCS3";
const char* const kScheme = "TSA";

// The group version: the date of year 1, month 1, day 1 with the time 0.
DcsDateTime GroupVersion()
{
    return DcsDateTime(DcsDate(1, 1, 1), DcsTime(0, 0, 0, 0));
}

void LogValue(ErrorLog& errorlog, const char* pVR, uint16_t nElement, const char* pFormat, const DcsString& value)
{
    AttributeAccessDetail::LogError(errorlog, DcsString(pVR), Tag(0x0008, nElement), pFormat,
                                    AttributeAccessDetail::ValueText(value).c_str());
}

}  // namespace

AitSecondaryInspectionCodeSequence::AitSecondaryInspectionCodeSequence()
{
    ApplyFixedValues();
}

AitSecondaryInspectionCodeSequence::AitSecondaryInspectionCodeSequence(
    const AitSecondaryInspectionCodeSequence& entry) = default;
AitSecondaryInspectionCodeSequence& AitSecondaryInspectionCodeSequence::operator=(
    const AitSecondaryInspectionCodeSequence& entry) = default;
AitSecondaryInspectionCodeSequence::~AitSecondaryInspectionCodeSequence() = default;

void AitSecondaryInspectionCodeSequence::ApplyFixedValues()
{
    FixedContextCode::Apply(*this, kContextID, kScheme, GroupVersion());
}

bool AitSecondaryInspectionCodeSequence::Correct(ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const DcsCodeString strContextID = GetContextID();
    if (strContextID != kContextID) {
        LogValue(errorlog, "CS", 0x010F,
                 "Ait Secondary Inspection Code Sequence fetched Context ID Value=%s. Will be set to 'DCS3'",
                 strContextID);
        CodeSequenceCommon::SetContextID(DcsCodeString(kContextID));
    }
    const DcsShortString strScheme = GetSchemeDesignator();
    if (strScheme != kScheme) {
        LogValue(errorlog, "SH", 0x0102,
                 "Ait Secondary Inspection Code Sequence fetched Scheme Designator Value=%s. Will be set to 'TSA'",
                 strScheme);
        CodeSequenceCommon::SetSchemeDesignator(DcsShortString(kScheme));
    }
    return errorlog.NumErrors() == nErrors;
}

bool AitSecondaryInspectionCodeSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    AitSecondaryInspectionCodeSequence::FreeMemory();
    const bool bRead = CodeSequence::SetAttributes(manager, errorlog);
    const bool bCorrect = Correct(errorlog);
    return bRead && bCorrect;
}

bool AitSecondaryInspectionCodeSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return CodeSequence::GetAttributes(manager, errorlog);
}

bool AitSecondaryInspectionCodeSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bRead = CodeSequence::UpdateAttributes(manager, errorlog);
    const bool bCorrect = Correct(errorlog);
    return bRead && bCorrect;
}

bool AitSecondaryInspectionCodeSequence::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = CodeSequence::IsValid(manager, errorlog);
    const int nErrors = errorlog.NumErrors();
    const DcsCodeString strContextID = GetContextID();
    if (strContextID != kContextID)
        LogValue(errorlog, "CS", 0x010F,
                 "Ait Secondary Inspection Code Sequence Context ID is not valid. Must be 'DCS3' Value=%s",
                 strContextID);
    const DcsShortString strScheme = GetSchemeDesignator();
    if (strScheme != kScheme)
        LogValue(errorlog, "SH", 0x0102,
                 "Ait Secondary Inspection Code Sequence Scheme Designator is not valid. Must be 'TSA' Value=%s",
                 strScheme);
    return bBase && errorlog.NumErrors() == nErrors;
}

bool AitSecondaryInspectionCodeSequence::IsValid()
{
    if (!CodeSequence::IsValid())
        return false;
    return GetContextID() == kContextID && GetSchemeDesignator() == kScheme;
}

void AitSecondaryInspectionCodeSequence::FreeMemory()
{
    CodeSequence::FreeMemory();
    ApplyFixedValues();
}

bool AitSecondaryInspectionCodeSequence::SetSchemeDesignator(const DcsShortString& /*strDesignator*/)
{
    CodeSequenceCommon::SetSchemeDesignator(DcsShortString(kScheme));
    return true;
}

bool AitSecondaryInspectionCodeSequence::SetContextID(const DcsCodeString& /*strContextID*/)
{
    CodeSequenceCommon::SetContextID(DcsCodeString(kContextID));
    return true;
}

}  // namespace ZORVA
