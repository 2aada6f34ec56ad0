// The Frame Content macro: its ten values on a field table; the condition on the
// Image Frame Type Sequence, the dimension count, the read's result and the checks
// that depend on them by hand.
#include "modules/FrameContentMacro.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class FrameContentMacro::FrameContentMacroImpl {
public:
    uint16_t m_nFrameAcquisitionNumber = 0;  // (0020,9156)
    bool m_bHasFrameAcquisitionNumber = false;
    DcsString m_strFrameReferenceDateTime;    // (0018,9151), DT text
    DcsString m_strFrameAcquisitionDateTime;  // (0018,9074), DT text
    double m_fFrameAcquisitionDuration = 0.0;  // (0018,9220)
    bool m_bHasFrameAcquisitionDuration = false;
    Array1D<unsigned int> m_arrayDimensionIndexValues;  // (0020,9157)
    uint32_t m_nTemporalPositionIndex = 0;              // (0020,9128), 0: not set
    DcsString m_strStackID;                              // (0020,9056)
    uint32_t m_nInStackPositionNumber = 0;               // (0020,9057), 0: not set
    DcsString m_strFrameComments;                        // (0020,9158)
    DcsString m_strFrameLabel;                           // (0020,9453)
};

namespace {

using namespace ModuleFields;
using ModuleFields::enumType1C;
using ModuleFields::enumType3;
typedef FrameContentMacro::FrameContentMacroImpl Impl;

const uint16_t kFrameContentGroup = 0x0020;
const uint16_t kFrameContentElement = 0x9111;

// A date-time kept as the text it was read or composed as: read as any text, written
// unchecked under the field's VR (DT), checked by hand.
struct DateTimeText {
    typedef DcsString ReadAs;
    typedef DcsUnlimitedText WriteAs;
    static void Save(const DcsString& held, DcsUnlimitedText& wire) { wire = DcsUnlimitedText(held); }
};

// Written only when set: the two index numbers are not set at 0, the texts and the
// list when empty.
bool HasReferenceDateTime(const Impl& r) { return !r.m_strFrameReferenceDateTime.IsEmpty(); }
bool HasAcquisitionDateTime(const Impl& r) { return !r.m_strFrameAcquisitionDateTime.IsEmpty(); }
bool HasDimensionIndexValues(const Impl& r) { return r.m_arrayDimensionIndexValues.GetSize() != 0; }
bool HasTemporalPositionIndex(const Impl& r) { return r.m_nTemporalPositionIndex != 0; }
bool HasInStackPositionNumber(const Impl& r) { return r.m_nInStackPositionNumber != 0; }

// A stack member needs its position in the stack.
bool ValidateInStackPositionNumber(const Impl& r, ErrorLog& errorlog)
{
    if (r.m_strStackID.IsEmpty() || r.m_nInStackPositionNumber != 0)
        return true;
    errorlog.AddError(DcsString("UL"), Tag(0x0020, 0x9057), DcsString("In-Stack Position Number is required"));
    return false;
}

// Every value of the item: exactly one value each (the dimension index values: one or
// more), empty attributes refused. Type 1C marks the values a read may require; it
// passes the requirement as its strictness.
constexpr FieldOf<Impl, uint16_t> kAcquisitionNumber(
    &Impl::m_nFrameAcquisitionNumber,
    {0x0020, 0x9156, "Frame Acquisition Number", "US", enumType3, enumReadCheckVM, enumWriteValue, enumValidateNone,
     {nullptr, "Frame Acquisition Number must have 1 value", "Unable to save Frame Acquisition Number to manager",
      "Frame Acquisition Number is invalid"}},
    {&Impl::m_bHasFrameAcquisitionNumber});
constexpr FieldOf<Impl, double> kAcquisitionDuration(
    &Impl::m_fFrameAcquisitionDuration,
    {0x0018, 0x9220, "Frame Acquisition Duration", "FD", enumType1C, enumReadCheckVM, enumWriteValue,
     enumValidateNone,
     {"Missing required attribute Frame Acquisition Duration", "Frame Acquisition Duration must have 1 value",
      "Unable to save Frame Acquisition Duration to manager", "Frame Acquisition Duration is invalid"}},
    {&Impl::m_bHasFrameAcquisitionDuration});
constexpr FieldOf<Impl, DcsString, DateTimeText> kReferenceDateTime(
    &Impl::m_strFrameReferenceDateTime,
    {0x0018, 0x9151, "Frame Reference DateTime", "DT", enumType1C, enumReadCheckVM, enumWriteUnchecked,
     enumValidateNone,
     {"Missing required attribute Frame Reference Date And Time", "Frame Reference Date And Time must have 1 value",
      "Unable to save Frame Reference Date And Time to manager"}},
    {nullptr, nullptr, nullptr, false, &HasReferenceDateTime});
constexpr FieldOf<Impl, DcsString, DateTimeText> kAcquisitionDateTime(
    &Impl::m_strFrameAcquisitionDateTime,
    {0x0018, 0x9074, "Frame Acquisition DateTime", "DT", enumType1C, enumReadCheckVM, enumWriteUnchecked,
     enumValidateNone,
     {"Missing required attribute Frame Acquisition Date And Time",
      "Frame Acquisition Date And Time must have 1 value", "Unable to save Frame Acquisition Date And Time to manager"}},
    {nullptr, nullptr, nullptr, false, &HasAcquisitionDateTime});
// Read by hand: the count must match the Dimension Index Sequence.
constexpr FieldOf<Impl, Array1D<unsigned int>> kDimensionIndexValues(
    &Impl::m_arrayDimensionIndexValues,
    {0x0020, 0x9157, "Dimension Index Values", "UL", enumType1C, enumReadNone, enumWriteValue, enumValidateNone,
     {"Missing required attribute Dimension Index Values", "Dimension Index Values must have at least 1 value",
      "Unable to save Dimension Index Values to manager", "Dimension Index Values is invalid"}},
    {nullptr, nullptr, nullptr, false, &HasDimensionIndexValues});
constexpr FieldOf<Impl, uint32_t> kTemporalPositionIndex(
    &Impl::m_nTemporalPositionIndex,
    {0x0020, 0x9128, "Temporal Position Index", "UL", enumType3, enumReadCheckVM, enumWriteValue, enumValidateNone,
     {nullptr, "Temporal Position Index must have 1 value", "Unable to save Temporal Position Index to manager",
      "Temporal Position Index is invalid"}},
    {nullptr, nullptr, nullptr, false, &HasTemporalPositionIndex});
constexpr FieldOf<Impl, DcsString, AsVR<DcsShortString>> kStackID(
    &Impl::m_strStackID,
    {0x0020, 0x9056, "Stack ID", "SH", enumType3, enumReadCheckVM, enumWriteUnchecked, enumValidateValue,
     {nullptr, "Stack ID must have 1 value", "Unable to save Stack ID to manager", nullptr, nullptr,
      "Stack ID is invalid"}});
constexpr FieldOf<Impl, uint32_t> kInStackPositionNumber(
    &Impl::m_nInStackPositionNumber,
    {0x0020, 0x9057, "In-Stack Position Number", "UL", enumType1C, enumReadCheckVM, enumWriteValue,
     enumValidateNone,
     {"Missing required attribute In-Stack Position Number", "In-Stack Position Number must have 1 value",
      "Unable to save In-Stack Position Number to manager", "In-Stack Position Number is invalid"}},
    {nullptr, nullptr, nullptr, false, &HasInStackPositionNumber, &ValidateInStackPositionNumber});
constexpr FieldOf<Impl, DcsString, AsVR<DcsLongText>> kFrameComments(
    &Impl::m_strFrameComments,
    {0x0020, 0x9158, "Frame Comments", "LT", enumType3, enumReadCheckVM, enumWriteUnchecked, enumValidateValue,
     {nullptr, "Frame Comments must have 1 value", "Unable to save Frame Comments to manager", nullptr, nullptr,
      "Frame Comments is invalid"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsLongString>> kFrameLabel(
    &Impl::m_strFrameLabel,
    {0x0020, 0x9453, "Frame Label", "LO", enumType3, enumReadCheckVM, enumWriteUnchecked, enumValidateValue,
     {nullptr, "Frame Label must have 1 value", "Unable to save Frame Label to manager", nullptr, nullptr,
      "Frame Label is invalid"}});

// Read, written, compared and released in this order.
constexpr const Field<Impl>* kFields[] = {&kAcquisitionNumber,     &kAcquisitionDuration, &kReferenceDateTime,
                                          &kAcquisitionDateTime,   &kDimensionIndexValues, &kTemporalPositionIndex,
                                          &kStackID,               &kInStackPositionNumber, &kFrameComments,
                                          &kFrameLabel};
constexpr FieldTable<Impl> kTable(kFields);
// The checks that need nothing but the record (the others depend on the manager).
constexpr const Field<Impl>* kCheckedFields[] = {&kStackID, &kInStackPositionNumber, &kFrameComments, &kFrameLabel};
constexpr FieldTable<Impl> kChecked(kCheckedFields);

// A date-time text that is set, parses and passes the DT check.
bool IsUsableDateTime(const DcsString& strText)
{
    if (strText.IsEmpty())
        return false;
    DcsDateTime dateTime;
    return dateTime.Set(strText) && dateTime.IsValid();
}

DcsDateTime ParsedDateTime(const DcsString& strText)
{
    DcsDateTime dateTime;
    if (!dateTime.Set(strText))
        return DcsDateTime();
    return dateTime;
}

}  // namespace

FrameContentMacro::FrameContentMacro() = default;

FrameContentMacro::FrameContentMacro(const FrameContentMacro& macro) = default;

FrameContentMacro::~FrameContentMacro() = default;

FrameContentMacro& FrameContentMacro::operator=(const FrameContentMacro& macro)
{
    if (this != &macro)
        m_pImpl = macro.m_pImpl;
    return *this;
}

bool FrameContentMacro::operator==(const FrameContentMacro& macro) const
{
    return kTable.Equal(*m_pImpl, *macro.m_pImpl);
}

bool FrameContentMacro::operator!=(const FrameContentMacro& macro) const
{
    return !(*this == macro);
}

void FrameContentMacro::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

// ---- Module operations --------------------------------------------------------------

bool FrameContentMacro::IsConditionMet(AttributeManager& manager, ErrorLog& errorlog)
{
    const Tag sequenceTag(0x0018, 0x9329);
    AttributeSequence* pSequence = nullptr;
    if (!AttributeAccessDetail::Find(manager, sequenceTag, pSequence, false))
        return false;
    AttributeManager* pItem = pSequence->GetNumberOfItems() == 1 ? (*pSequence)[0] : nullptr;
    if (!pItem) {
        errorlog.AddError(DcsString("SQ"), sequenceTag,
                          DcsString("Image Frame Type Sequence must have one item (Frame Content Macro conditional check)"));
        return false;
    }
    AttributeString* pFrameType = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(Tag(0x0008, 0x9007), DcsString("CS"), 4, pFrameType, *pItem, errorlog,
                                               false, "Missing required attribute Frame Type",
                                               "Frame Type must have 4 values", false, false, false))
        return false;
    const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pFrameType);
    return pFirst && *pFirst == "ORIGINAL";
}

uint32_t FrameContentMacro::GetDimensionIndexSequenceCount(AttributeManager& manager, ErrorLog& /*errorlog*/)
{
    // The functional group item lies in a sequence of the data set; the Dimension Index
    // Sequence is one of the data set's own attributes. The walk up the parents is
    // bounded so that a damaged chain cannot loop.
    AttributeManager* pTop = &manager;
    for (int nDepth = 0; nDepth < 4096; ++nDepth) {
        AttributeManager* pParent = pTop->GetParent();
        if (!pParent || pParent == pTop)
            break;
        pTop = pParent;
    }
    AttributeSequence* pSequence = nullptr;
    if (!AttributeAccessDetail::Find(*pTop, Tag(0x0020, 0x9222), pSequence, false))
        return 0;
    const uint64_t nItems = pSequence->GetNumberOfItems();
    return nItems > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(nItems);
}

bool FrameContentMacro::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool FrameContentMacro::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool FrameContentMacro::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& impl = *m_pImpl;
    const bool bConditionMet = IsConditionMet(manager, errorlog);
    const uint32_t nDims = GetDimensionIndexSequenceCount(manager, errorlog);

    const Tag sequenceTag(kFrameContentGroup, kFrameContentElement);
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(sequenceTag, DcsString("SQ"), 1, pSequence, manager, errorlog, bStrict,
                                                 "Missing required attribute Frame Content Sequence",
                                                 "Frame Content Sequence must have 1 value", false, false, false))
        return false;
    AttributeManager* pItem = pSequence->GetNumberOfItems() == 1 ? (*pSequence)[0] : nullptr;
    if (!pItem) {
        errorlog.AddError(DcsString("SQ"), sequenceTag, DcsString("Frame Content Sequence must have 1 item"));
        return false;
    }
    ErrorLogPathScope path(errorlog, sequenceTag);
    AttributeManager& item = *pItem;

    // A value the read requires fails it when it cannot be used; the others only log.
    const bool bRequired = bConditionMet && bStrict;
    kAcquisitionNumber.Read(impl, item, errorlog, false);
    bool bResult = kAcquisitionDuration.Read(impl, item, errorlog, bRequired) || !bRequired;
    if (!kReferenceDateTime.Read(impl, item, errorlog, bRequired) && bRequired)
        bResult = false;
    if (!kAcquisitionDateTime.Read(impl, item, errorlog, bRequired) && bRequired)
        bResult = false;

    // One dimension index value per item of the Dimension Index Sequence; a list of
    // another length is not taken.
    const bool bDimensionsRequired = bStrict && nDims != 0;
    const FieldSpec& dims = kDimensionIndexValues.Spec();
    AttributeUnsignedInt32Bit* pValues = nullptr;
    if (FindAttributeCheckVM<AttributeUnsignedInt32Bit>(kDimensionIndexValues.GetTag(), DcsString(dims.pVR), 1, pValues,
                                                        item, errorlog, bDimensionsRequired, dims.texts.pNotFound,
                                                        dims.texts.pValueCount, true, false, false)) {
        const uint32_t nValues = pValues->GetNumberOfValues();
        if (nValues != nDims) {
            errorlog.AddError(DcsString(dims.pVR), kDimensionIndexValues.GetTag(),
                              DcsString("The number of Dimension Index Values must equal the number of items in "
                                        "Dimension Index Sequence (0020, 9222)"));
            bResult = false;
        } else {
            Array1D<unsigned int>& values = impl.m_arrayDimensionIndexValues;
            if (values.GetSize() != nValues && !values.SetSize(nValues, false)) {
                errorlog.AddError(DcsString("Failed allocating memory"));
                bResult = false;
            } else {
                for (uint32_t i = 0; i < nValues; ++i) {
                    unsigned int nValue = 0;
                    pValues->GetValue(i, nValue);
                    values[i] = nValue;
                }
            }
        }
    } else if (bDimensionsRequired) {
        bResult = false;
    }

    kTemporalPositionIndex.Read(impl, item, errorlog, false);
    kStackID.Read(impl, item, errorlog, false);
    const bool bPositionRequired = bStrict && !impl.m_strStackID.IsEmpty();
    if (!kInStackPositionNumber.Read(impl, item, errorlog, bPositionRequired) && bPositionRequired)
        bResult = false;
    kFrameComments.Read(impl, item, errorlog, false);
    kFrameLabel.Read(impl, item, errorlog, false);
    return bResult;
}

bool FrameContentMacro::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const Tag sequenceTag(kFrameContentGroup, kFrameContentElement);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(sequenceTag, pSequence, true, false) || !pSequence) {
        errorlog.AddError(DcsString("SQ"), sequenceTag, DcsString("Unable to save Frame Content Sequence to manager"));
        return false;
    }
    if (!pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        errorlog.AddError(DcsString("SQ"), sequenceTag, DcsString("Failed allocating memory"));
        return false;
    }
    ErrorLogPathScope path(errorlog, sequenceTag);
    AttributeManager& item = *(*pSequence)[0];
    const Impl& impl = *m_pImpl;
    // An attribute that cannot be created is logged without failing the write; only a
    // refused number fails it. Nothing in the fresh item can block a creation, so a
    // number whose write fails was refused.
    bool bResult = true;
    for (size_t i = 0; i < kTable.GetSize(); ++i) {
        const Field<Impl>& field = kTable[i];
        if (!field.IsPresent(impl) || !field.WriteApplies(impl))
            continue;
        const bool bNumber = &field == &kAcquisitionNumber || &field == &kAcquisitionDuration;
        if (!field.Write(impl, item, errorlog) && bNumber)
            bResult = false;
    }
    return bResult;
}

bool FrameContentMacro::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const Impl& impl = *m_pImpl;
    const bool bConditionMet = IsConditionMet(manager, errorlog);
    const uint32_t nDims = GetDimensionIndexSequenceCount(manager, errorlog);
    ErrorLogPathScope path(errorlog, Tag(kFrameContentGroup, kFrameContentElement));

    bool bValid = true;
    if (bConditionMet) {
        if (!IsUsableDateTime(impl.m_strFrameReferenceDateTime)) {
            errorlog.AddError(DcsString("DT"), kReferenceDateTime.GetTag(),
                              DcsString("Frame Reference Date And Time is not set or invalid"));
            bValid = false;
        }
        if (!IsUsableDateTime(impl.m_strFrameAcquisitionDateTime)) {
            errorlog.AddError(DcsString("DT"), kAcquisitionDateTime.GetTag(),
                              DcsString("Frame Acquisition Date And Time is not set or invalid"));
            bValid = false;
        }
        if (!impl.m_bHasFrameAcquisitionDuration) {
            errorlog.AddError(DcsString("FD"), kAcquisitionDuration.GetTag(),
                              DcsString("Frame Acquisition Duration is required"));
            bValid = false;
        }
    }
    if (nDims != 0) {
        const uint32_t nValues = impl.m_arrayDimensionIndexValues.GetSize();
        if (nValues == 0) {
            errorlog.AddError(DcsString("UL"), kDimensionIndexValues.GetTag(),
                              DcsString("Dimension Index Value is required"));
            bValid = false;
        }
        if (nValues != nDims) {
            errorlog.AddError(DcsString("UL"), kDimensionIndexValues.GetTag(),
                              DcsString("Dimension Index Value must have the same number of values as items in "
                                        "Dimension Index Sequence (0020, 9222)"));
            bValid = false;
        }
    }
    if (!kChecked.Validate(impl, errorlog).AllFieldsOk())
        bValid = false;
    return bValid;
}

// ---- Values -------------------------------------------------------------------------

bool FrameContentMacro::SetFrameAcquisitionNumber(uint16_t nNumber)
{
    m_pImpl->m_nFrameAcquisitionNumber = nNumber;
    m_pImpl->m_bHasFrameAcquisitionNumber = true;
    return true;
}

uint16_t FrameContentMacro::GetFrameAcquisitionNumber() const
{
    return m_pImpl->m_bHasFrameAcquisitionNumber ? m_pImpl->m_nFrameAcquisitionNumber : 0;
}

void FrameContentMacro::DeleteFrameAcquisitionNumber()
{
    kAcquisitionNumber.Free(*m_pImpl);
}

bool FrameContentMacro::SetFrameReferenceDateTime(const DcsDateTime& dateTime)
{
    DcsString strText;
    const bool bComposed = dateTime.Get(strText);
    m_pImpl->m_strFrameReferenceDateTime = strText;
    return bComposed;
}

DcsDateTime FrameContentMacro::GetFrameReferenceDateTime() const
{
    return ParsedDateTime(m_pImpl->m_strFrameReferenceDateTime);
}

void FrameContentMacro::DeleteFrameReferenceDateTime()
{
    m_pImpl->m_strFrameReferenceDateTime.FreeMemory();
}

bool FrameContentMacro::SetFrameAcquisitionDateTime(const DcsDateTime& dateTime)
{
    DcsString strText;
    const bool bComposed = dateTime.Get(strText);
    m_pImpl->m_strFrameAcquisitionDateTime = strText;
    return bComposed;
}

DcsDateTime FrameContentMacro::GetFrameAcquisitionDateTime() const
{
    return ParsedDateTime(m_pImpl->m_strFrameAcquisitionDateTime);
}

void FrameContentMacro::DeleteFrameAcquisitionDateTime()
{
    m_pImpl->m_strFrameAcquisitionDateTime.FreeMemory();
}

bool FrameContentMacro::SetFrameAcquisitionDuration(double fDuration)
{
    m_pImpl->m_fFrameAcquisitionDuration = fDuration;
    m_pImpl->m_bHasFrameAcquisitionDuration = true;
    return true;
}

double FrameContentMacro::GetFrameAcquisitionDuration() const
{
    return m_pImpl->m_bHasFrameAcquisitionDuration ? m_pImpl->m_fFrameAcquisitionDuration : 0.0;
}

void FrameContentMacro::DeleteFrameAcquisitionDuration()
{
    kAcquisitionDuration.Free(*m_pImpl);
}

bool FrameContentMacro::SetDimensionIndexValues(const Array1D<unsigned int>& values)
{
    m_pImpl->m_arrayDimensionIndexValues = values;
    return m_pImpl->m_arrayDimensionIndexValues.GetSize() == values.GetSize();
}

bool FrameContentMacro::GetDimensionIndexValues(Array1D<unsigned int>& values) const
{
    values = m_pImpl->m_arrayDimensionIndexValues;
    return true;
}

Array1D<unsigned int>& FrameContentMacro::GetDimensionIndexValues()
{
    return m_pImpl->m_arrayDimensionIndexValues;
}

const Array1D<unsigned int>& FrameContentMacro::GetDimensionIndexValues() const
{
    return m_pImpl->m_arrayDimensionIndexValues;
}

void FrameContentMacro::DeleteDimensionIndexValues()
{
    m_pImpl->m_arrayDimensionIndexValues.FreeMemory();
}

bool FrameContentMacro::SetTemporalPositionIndex(uint32_t nIndex)
{
    m_pImpl->m_nTemporalPositionIndex = nIndex;
    return true;
}

uint32_t FrameContentMacro::GetTemporalPositionIndex() const
{
    return m_pImpl->m_nTemporalPositionIndex;
}

void FrameContentMacro::DeleteTemporalPositionIndex()
{
    m_pImpl->m_nTemporalPositionIndex = 0;
}

bool FrameContentMacro::SetStackID(const DcsString& strStackID)
{
    m_pImpl->m_strStackID = strStackID;
    return true;
}

DcsString FrameContentMacro::GetStackID() const
{
    return m_pImpl->m_strStackID;
}

void FrameContentMacro::DeleteStackID()
{
    m_pImpl->m_strStackID.FreeMemory();
}

bool FrameContentMacro::SetInStackPositionNumber(uint32_t nNumber)
{
    m_pImpl->m_nInStackPositionNumber = nNumber;
    return true;
}

uint32_t FrameContentMacro::GetInStackPositionNumber() const
{
    return m_pImpl->m_nInStackPositionNumber;
}

void FrameContentMacro::DeleteInStackPositionNumber()
{
    m_pImpl->m_nInStackPositionNumber = 0;
}

bool FrameContentMacro::SetFrameComments(const DcsString& strComments)
{
    m_pImpl->m_strFrameComments = strComments;
    return true;
}

DcsString FrameContentMacro::GetFrameComments() const
{
    return m_pImpl->m_strFrameComments;
}

void FrameContentMacro::DeleteFrameComments()
{
    m_pImpl->m_strFrameComments.FreeMemory();
}

bool FrameContentMacro::SetFrameLabel(const DcsString& strLabel)
{
    m_pImpl->m_strFrameLabel = strLabel;
    return true;
}

DcsString FrameContentMacro::GetFrameLabel() const
{
    return m_pImpl->m_strFrameLabel;
}

void FrameContentMacro::DeleteFrameLabel()
{
    m_pImpl->m_strFrameLabel.FreeMemory();
}

}  // namespace ZORVA
