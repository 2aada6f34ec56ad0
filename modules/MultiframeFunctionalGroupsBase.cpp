// The multi-frame functional groups module's own values on field tables: one for the
// read (the concatenation attributes twice, required only beside a Concatenation
// UID) and one for the write, comparison and release. Number of Frames (US or IS
// text) and the first-failure check by hand.
#include "modules/MultiframeFunctionalGroupsBase.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/DcsNumeric.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class MultiframeFunctionalGroupsBase::MultiframeFunctionalGroupsBaseImpl {
public:
    DcsString m_strInstanceNumber;   // (0020,0013) IS
    DcsString m_strContentDate;      // (0008,0023) DA
    DcsString m_strContentTime;      // (0008,0033) TM
    uint16_t m_nNumberOfFrames = 0;  // (0028,0008) US
    bool m_bNumberOfFramesSet = false;
    DcsString m_strConcatenationUID;                 // (0020,9161) UI
    uint32_t m_nConcatenationFrameOffsetNumber = 0;  // (0020,9228) UL
    bool m_bHasConcatenationFrameOffsetNumber = false;
    uint16_t m_nRepresentativeFrameNumber = 0;           // (0028,6010) US, 0: absent
    DcsString m_strSopInstanceUIDOfConcatenationSource;  // (0020,0242) UI
    uint16_t m_nInConcatenationNumber = 0;               // (0020,9162) US, 0: absent
    uint16_t m_nInConcatenationTotalNumber = 0;          // (0020,9163) US, 0: absent

    // Every value unset; the record stays. A second release changes nothing.
    void FreeMemory();
};

namespace {

using namespace ModuleFields;
using ModuleFields::enumType1;
using ModuleFields::enumType1C;
using ModuleFields::enumType3;
typedef MultiframeFunctionalGroupsBase::MultiframeFunctionalGroupsBaseImpl Impl;

bool HasConcatenation(const Impl& r)
{
    return !r.m_strConcatenationUID.IsEmpty();
}
bool HasNoConcatenation(const Impl& r)
{
    return r.m_strConcatenationUID.IsEmpty();
}
bool HasInstanceNumber(const Impl& r)
{
    return !r.m_strInstanceNumber.IsEmpty();
}
bool HasContentDate(const Impl& r)
{
    return !r.m_strContentDate.IsEmpty();
}
bool HasContentTime(const Impl& r)
{
    return !r.m_strContentTime.IsEmpty();
}
bool HasRepresentativeFrame(const Impl& r)
{
    return r.m_nRepresentativeFrameNumber != 0;
}
bool HasInConcatenationNumber(const Impl& r)
{
    return r.m_nInConcatenationNumber != 0;
}
bool HasInConcatenationTotal(const Impl& r)
{
    return r.m_nInConcatenationTotalNumber != 0;
}

// Texts are read as exactly one value and written as they stand, under their VR.
constexpr FieldOf<Impl, DcsString, AsVR<DcsInteger>> kInstanceNumber(&Impl::m_strInstanceNumber,
    {0x0020, 0x0013, "Instance Number", "IS", enumType1, enumReadOneValue, enumWriteUnchecked, enumValidateNone,
        {"Missing required attribute Instance Number", "Instance Number must have 1 value",
            "Unable to save attribute Instance Number to manager"}},
    {nullptr, nullptr, nullptr, false, &HasInstanceNumber});
constexpr FieldOf<Impl, DcsString, AsVR<DcsDate>> kContentDate(&Impl::m_strContentDate,
    {0x0008, 0x0023, "Content Date", "DA", enumType1, enumReadOneValue, enumWriteUnchecked, enumValidateNone,
        {"Missing required attribute Content Date", "Content Date must have 1 value",
            "Unable to save attribute Content Date to manager"}},
    {nullptr, nullptr, nullptr, false, &HasContentDate});
constexpr FieldOf<Impl, DcsString, AsVR<DcsTime>> kContentTime(&Impl::m_strContentTime,
    {0x0008, 0x0033, "Content Time", "TM", enumType1, enumReadOneValue, enumWriteUnchecked, enumValidateNone,
        {"Missing required attribute Content Time", "Content Time must have 1 value",
            "Unable to save attribute Content Time to manager"}},
    {nullptr, nullptr, nullptr, false, &HasContentTime});
// Read by hand (US, or IS text); always written as US.
constexpr FieldOf<Impl, uint16_t> kNumberOfFrames(&Impl::m_nNumberOfFrames,
    {0x0028, 0x0008, "Number Of Frames", "US", enumType3, enumReadNone, enumWriteValue, enumValidateNone,
        {"Missing required attribute Number of Frames", "Number of Frames must have 1 value",
            "Unable to save attribute Number of Frames to manager"}},
    {&Impl::m_bNumberOfFramesSet});
constexpr FieldOf<Impl, DcsString, AsVR<DcsUniqueIdentifier>> kConcatenationUID(&Impl::m_strConcatenationUID,
    {0x0020, 0x9161, "Concatenation UID", "UI", enumType3, enumReadOneValue, enumWriteUnchecked, enumValidateNone,
        {nullptr, "Concatenation UID must have 1 value", "Unable to save attribute Concatenation UID to manager"}});

// The concatenation values; the first three are required beside a Concatenation UID,
// so the read takes each through one of two fields on the same member.
constexpr FieldSpec FrameOffsetSpec(FIELD_TYPE nType)
{
    return {0x0020, 0x9228, "Concatenation Frame Offset Number", "UL", nType, enumReadOneValue, enumWriteValue,
        enumValidateNone,
        {"Missing required attribute Concatenation Frame Offset Number",
            "Concatenation Frame Offset Number must have 1 value",
            "Unable to save attribute Concatenation Frame Offset Number to manager"}};
}
constexpr FieldSpec SourceUIDSpec(FIELD_TYPE nType)
{
    return {0x0020, 0x0242, "SOP Instance UID of Concatenation Source", "UI", nType, enumReadOneValue,
        enumWriteUnchecked, enumValidateNone,
        {"Missing required attribute SOP Instance UID of Concatenation Source",
            "SOP Instance UID of Concatenation Source must have 1 value",
            "Unable to save attribute SOP Instance UID of Concatenation Source to manager"}};
}
constexpr FieldSpec InConcatenationSpec(FIELD_TYPE nType)
{
    return {0x0020, 0x9162, "In-concatenation Number", "US", nType, enumReadOneValue, enumWriteValue, enumValidateNone,
        {"Missing required attribute In-concatenation Number", "In-concatenation Number must have 1 value",
            "Unable to save attribute In-concatenation Number to manager"}};
}

constexpr FieldOf<Impl, uint32_t> kFrameOffset(&Impl::m_nConcatenationFrameOffsetNumber, FrameOffsetSpec(enumType3),
    {&Impl::m_bHasConcatenationFrameOffsetNumber});
constexpr FieldOf<Impl, uint32_t> kFrameOffsetIfConcatenation(&Impl::m_nConcatenationFrameOffsetNumber,
    FrameOffsetSpec(enumType1C), {&Impl::m_bHasConcatenationFrameOffsetNumber, &HasConcatenation});
constexpr FieldOf<Impl, uint32_t> kFrameOffsetIfNoConcatenation(&Impl::m_nConcatenationFrameOffsetNumber,
    FrameOffsetSpec(enumType3), {&Impl::m_bHasConcatenationFrameOffsetNumber, &HasNoConcatenation});
constexpr FieldOf<Impl, uint16_t> kRepresentativeFrame(&Impl::m_nRepresentativeFrameNumber,
    {0x0028, 0x6010, "Representative Frame Number", "US", enumType3, enumReadOneValue, enumWriteValue, enumValidateNone,
        {nullptr, "Representative Frame Number must have 1 value",
            "Unable to save attribute Representative Frame Number to manager"}},
    {nullptr, nullptr, nullptr, false, &HasRepresentativeFrame});
constexpr FieldOf<Impl, DcsString, AsVR<DcsUniqueIdentifier>> kSourceUID(
    &Impl::m_strSopInstanceUIDOfConcatenationSource, SourceUIDSpec(enumType3));
constexpr FieldOf<Impl, DcsString, AsVR<DcsUniqueIdentifier>> kSourceUIDIfConcatenation(
    &Impl::m_strSopInstanceUIDOfConcatenationSource, SourceUIDSpec(enumType1C), {nullptr, &HasConcatenation});
constexpr FieldOf<Impl, DcsString, AsVR<DcsUniqueIdentifier>> kSourceUIDIfNoConcatenation(
    &Impl::m_strSopInstanceUIDOfConcatenationSource, SourceUIDSpec(enumType3), {nullptr, &HasNoConcatenation});
constexpr FieldOf<Impl, uint16_t> kInConcatenation(&Impl::m_nInConcatenationNumber, InConcatenationSpec(enumType3),
    {nullptr, nullptr, nullptr, false, &HasInConcatenationNumber});
constexpr FieldOf<Impl, uint16_t> kInConcatenationIfConcatenation(
    &Impl::m_nInConcatenationNumber, InConcatenationSpec(enumType1C), {nullptr, &HasConcatenation});
constexpr FieldOf<Impl, uint16_t> kInConcatenationIfNoConcatenation(
    &Impl::m_nInConcatenationNumber, InConcatenationSpec(enumType3), {nullptr, &HasNoConcatenation});
constexpr FieldOf<Impl, uint16_t> kInConcatenationTotal(&Impl::m_nInConcatenationTotalNumber,
    {0x0020, 0x9163, "In-concatenation Total Number", "US", enumType3, enumReadOneValue, enumWriteValue,
        enumValidateNone,
        {nullptr, "In-concatenation Total Number must have 1 value",
            "Unable to save attribute In-concatenation Total Number to manager"}},
    {nullptr, nullptr, nullptr, false, &HasInConcatenationTotal});

// Written, compared and released in this order.
constexpr const Field<Impl>* kFields[] = {&kInstanceNumber, &kContentDate, &kContentTime, &kNumberOfFrames,
    &kConcatenationUID, &kFrameOffset, &kRepresentativeFrame, &kSourceUID, &kInConcatenation, &kInConcatenationTotal};
constexpr FieldTable<Impl> kTable(kFields);
// Read before Number of Frames, and after it (a Concatenation UID read here decides
// what the later fields require).
constexpr const Field<Impl>* kHeadFields[] = {&kInstanceNumber, &kContentDate, &kContentTime};
constexpr FieldTable<Impl> kHead(kHeadFields);
constexpr const Field<Impl>* kTailFields[] = {&kConcatenationUID, &kFrameOffsetIfConcatenation,
    &kFrameOffsetIfNoConcatenation, &kRepresentativeFrame, &kSourceUIDIfConcatenation, &kSourceUIDIfNoConcatenation,
    &kInConcatenationIfConcatenation, &kInConcatenationIfNoConcatenation, &kInConcatenationTotal};
constexpr FieldTable<Impl> kTail(kTailFields);

// Number of Frames held as one IS text: it must be a whole number from 0 to 65535
// (a larger one would not fit the 16-bit count). True when it was taken; a US
// attribute, or any other form, is left to AttributeUtils::GetNumberOfFrames.
enum FRAMES_TEXT { enumFramesNotText, enumFramesTaken, enumFramesRefused };

FRAMES_TEXT ReadFramesText(Impl& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const Tag tag(0x0028, 0x0008);
    AttributeString* pText = nullptr;
    if (!manager.FindAttribute(tag, pText, false) || !pText || pText->GetSize() != 1)
        return enumFramesNotText;
    const DcsString* pValue = (*pText)[0];
    const char* p = pValue ? pValue->Get() : nullptr;
    if (!p || !*p) {
        if (!bStrict)
            return enumFramesRefused;  // an empty optional value: nothing to take
        errorlog.AddError(DcsString("IS"), tag, DcsString("Number of Frames must have 1 value"));
        return enumFramesRefused;
    }
    errno = 0;
    char* pEnd = nullptr;
    const long nValue = std::strtol(p, &pEnd, 10);
    while (pEnd && *pEnd == ' ')
        ++pEnd;
    if (errno != 0 || pEnd == p || !pEnd || *pEnd != '\0' || nValue < 0 || nValue > 65535) {
        DcsString message;
        FormatString(message, "Number of Frames must be a whole number from 0 to 65535 Value=%s", p);
        errorlog.AddError(DcsString("IS"), tag, message);
        return enumFramesRefused;
    }
    record.m_nNumberOfFrames = static_cast<uint16_t>(nValue);
    record.m_bNumberOfFramesSet = true;
    return enumFramesTaken;
}

void LogInvalid(ErrorLog& errorlog, const char* pVR, uint16_t nGroup, uint16_t nElement, const DcsString& message)
{
    errorlog.AddError(DcsString(pVR), nGroup, nElement, message);
}

}  // namespace

void MultiframeFunctionalGroupsBase::MultiframeFunctionalGroupsBaseImpl::FreeMemory()
{
    kTable.Free(*this);
}

MultiframeFunctionalGroupsBase::MultiframeFunctionalGroupsBase() = default;

MultiframeFunctionalGroupsBase::MultiframeFunctionalGroupsBase(const MultiframeFunctionalGroupsBase& module) = default;

MultiframeFunctionalGroupsBase::~MultiframeFunctionalGroupsBase()
{
    m_pImpl->FreeMemory();
}

MultiframeFunctionalGroupsBase& MultiframeFunctionalGroupsBase::operator=(const MultiframeFunctionalGroupsBase& module)
{
    if (this != &module) {
        m_pImpl->FreeMemory();
        *m_pImpl = *module.m_pImpl;
    }
    return *this;
}

bool MultiframeFunctionalGroupsBase::operator==(const MultiframeFunctionalGroupsBase& module) const
{
    return kTable.Equal(*m_pImpl, *module.m_pImpl);
}

bool MultiframeFunctionalGroupsBase::operator!=(const MultiframeFunctionalGroupsBase& module) const
{
    return !(*this == module);
}

void MultiframeFunctionalGroupsBase::FreeMemory()
{
    m_pImpl->FreeMemory();
}

bool MultiframeFunctionalGroupsBase::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    m_pImpl->FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool MultiframeFunctionalGroupsBase::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool MultiframeFunctionalGroupsBase::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    Impl& record = *m_pImpl;
    kHead.Read(record, manager, errorlog, bStrict);
    if (ReadFramesText(record, manager, errorlog, bStrict) == enumFramesNotText) {
        uint16_t nFrames = 0;
        if (AttributeUtils::GetNumberOfFrames(manager, errorlog, nFrames, bStrict)) {
            record.m_nNumberOfFrames = nFrames;
            record.m_bNumberOfFramesSet = true;
        }
    }
    kTail.Read(record, manager, errorlog, bStrict);
    return errorlog.NumErrors() == nErrors;
}

bool MultiframeFunctionalGroupsBase::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    // Every value that is set is written; a failed attribute is logged and the rest
    // still written, for the derived modules to go on with their own parts.
    kTable.Write(*m_pImpl, manager, errorlog);
    return true;
}

bool MultiframeFunctionalGroupsBase::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const Impl& r = *m_pImpl;
    if (r.m_strInstanceNumber.IsEmpty()) {
        DcsString message;
        FormatString(message, "Instance Number is invalid Value=%s",
            r.m_strInstanceNumber.Get() ? r.m_strInstanceNumber.Get() : "");
        LogInvalid(errorlog, "IS", 0x0020, 0x0013, message);
        return false;
    }
    if (r.m_strContentDate.IsEmpty() || !DcsDate(r.m_strContentDate).IsValid()) {
        LogInvalid(errorlog, "DA", 0x0008, 0x0023, DcsString("Content Date is invalid"));
        return false;
    }
    if (r.m_strContentTime.IsEmpty() || !DcsTime(r.m_strContentTime).IsValid()) {
        LogInvalid(errorlog, "TM", 0x0008, 0x0033, DcsString("Content Time is invalid"));
        return false;
    }
    if (!r.m_bNumberOfFramesSet) {
        LogInvalid(errorlog, "US", 0x0028, 0x0008, DcsString("Number of Frames must be set"));
        return false;
    }
    const bool bConcatenation = !r.m_strConcatenationUID.IsEmpty();
    if (bConcatenation && !DcsUniqueIdentifier(r.m_strConcatenationUID).IsValid()) {
        LogInvalid(errorlog, "UI", 0x0020, 0x9161, DcsString("Concatenation UID is invalid"));
        return false;
    }
    if (bConcatenation && !r.m_bHasConcatenationFrameOffsetNumber) {
        LogInvalid(errorlog, "UL", 0x0020, 0x9228, DcsString("Concatenation Frame Offset Number is required"));
        return false;
    }
    if (bConcatenation || !r.m_strSopInstanceUIDOfConcatenationSource.IsEmpty()) {
        if (!DcsUniqueIdentifier(r.m_strSopInstanceUIDOfConcatenationSource).IsValid()) {
            LogInvalid(
                errorlog, "UI", 0x0020, 0x0242, DcsString("SOP Instance UID of Concatenation Source is invalid"));
            return false;
        }
        if (r.m_strSopInstanceUIDOfConcatenationSource.IsEmpty()) {
            LogInvalid(
                errorlog, "UI", 0x0020, 0x0242, DcsString("SOP Instance UID of Concatenation Source is required"));
            return false;
        }
    }
    if (bConcatenation && r.m_nInConcatenationNumber == 0) {
        LogInvalid(errorlog, "US", 0x0020, 0x9162, DcsString("In-concatenation Number is required"));
        return false;
    }
    return true;
}

bool MultiframeFunctionalGroupsBase::SetInstanceNumber(int32_t nInstanceNumber)
{
    m_pImpl->m_strInstanceNumber = DcsInteger(nInstanceNumber);
    return true;
}

int32_t MultiframeFunctionalGroupsBase::GetInstanceNumber() const
{
    int32_t n = 0;
    if (!m_pImpl->m_strInstanceNumber.GetAsInt32(n))
        return 0;
    return n;
}

DcsString MultiframeFunctionalGroupsBase::GetInstanceNumberAsString() const
{
    return m_pImpl->m_strInstanceNumber;
}

bool MultiframeFunctionalGroupsBase::SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    m_pImpl->m_strContentDate = strDate;
    m_pImpl->m_strContentTime = strTime;
    return true;
}

DcsDate MultiframeFunctionalGroupsBase::GetContentDate() const
{
    return DcsDate(m_pImpl->m_strContentDate);
}

DcsTime MultiframeFunctionalGroupsBase::GetContentTime() const
{
    return DcsTime(m_pImpl->m_strContentTime);
}

bool MultiframeFunctionalGroupsBase::SetNumberOfFrames(uint16_t nNumberOfFrames)
{
    m_pImpl->m_nNumberOfFrames = nNumberOfFrames;
    m_pImpl->m_bNumberOfFramesSet = true;
    return true;
}

uint16_t MultiframeFunctionalGroupsBase::GetNumberOfFrames() const
{
    return m_pImpl->m_bNumberOfFramesSet ? m_pImpl->m_nNumberOfFrames : 0;
}

bool MultiframeFunctionalGroupsBase::SetConcatenationUID(const DcsUniqueIdentifier& strUID)
{
    m_pImpl->m_strConcatenationUID = strUID;
    return true;
}

DcsString MultiframeFunctionalGroupsBase::GetConcatenationUID() const
{
    return m_pImpl->m_strConcatenationUID;
}

void MultiframeFunctionalGroupsBase::DeleteConcatenationUID()
{
    m_pImpl->m_strConcatenationUID.FreeMemory();
}

bool MultiframeFunctionalGroupsBase::SetConcatenationFrameOffsetNumber(uint32_t nOffset)
{
    m_pImpl->m_nConcatenationFrameOffsetNumber = nOffset;
    m_pImpl->m_bHasConcatenationFrameOffsetNumber = true;
    return true;
}

uint32_t MultiframeFunctionalGroupsBase::GetConcatenationFrameOffsetNumber() const
{
    return m_pImpl->m_bHasConcatenationFrameOffsetNumber ? m_pImpl->m_nConcatenationFrameOffsetNumber : 0xFFFFFFFFu;
}

void MultiframeFunctionalGroupsBase::DeleteConcatenationFrameOffsetNumber()
{
    m_pImpl->m_nConcatenationFrameOffsetNumber = 0;
    m_pImpl->m_bHasConcatenationFrameOffsetNumber = false;
}

bool MultiframeFunctionalGroupsBase::SetRepresentativeFrameNumber(uint16_t nFrame)
{
    m_pImpl->m_nRepresentativeFrameNumber = nFrame;
    return true;
}

uint16_t MultiframeFunctionalGroupsBase::GetRepresentativeFrameNumber() const
{
    return m_pImpl->m_nRepresentativeFrameNumber;
}

void MultiframeFunctionalGroupsBase::DeleteRepresentativeFrameNumber()
{
    m_pImpl->m_nRepresentativeFrameNumber = 0;
}

bool MultiframeFunctionalGroupsBase::SetSopInstanceUIDOfConcatenationSource(const DcsUniqueIdentifier& strUID)
{
    m_pImpl->m_strSopInstanceUIDOfConcatenationSource = strUID;
    return true;
}

DcsString MultiframeFunctionalGroupsBase::GetSopInstanceUIDOfConcatenationSource() const
{
    return m_pImpl->m_strSopInstanceUIDOfConcatenationSource;
}

void MultiframeFunctionalGroupsBase::DeleteSopInstanceUIDOfConcatenationSource()
{
    m_pImpl->m_strSopInstanceUIDOfConcatenationSource.FreeMemory();
}

bool MultiframeFunctionalGroupsBase::SetInConcatenationNumber(uint16_t nNumber)
{
    m_pImpl->m_nInConcatenationNumber = nNumber;
    return true;
}

uint16_t MultiframeFunctionalGroupsBase::GetInConcatenationNumber() const
{
    return m_pImpl->m_nInConcatenationNumber;
}

void MultiframeFunctionalGroupsBase::DeleteInConcatenationNumber()
{
    m_pImpl->m_nInConcatenationNumber = 0;
}

bool MultiframeFunctionalGroupsBase::SetInConcatenationTotalNumber(uint16_t nNumber)
{
    m_pImpl->m_nInConcatenationTotalNumber = nNumber;
    return true;
}

uint16_t MultiframeFunctionalGroupsBase::GetInConcatenationTotalNumber() const
{
    return m_pImpl->m_nInConcatenationTotalNumber;
}

void MultiframeFunctionalGroupsBase::DeleteInConcatenationTotalNumber()
{
    m_pImpl->m_nInConcatenationTotalNumber = 0;
}

}  // namespace ZORVA
