// Real World Value Mapping Sequence: the plain values of an item on field specs, the
// 16-bit first and last value mapped, the version rule, the units code and the
// sequence by hand.
#include "modules/RealWorldValueMappingSequence.h"

#include <cmath>
#include <cstdint>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "attributes/DicosVersionText.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"
#include "modules/CodeSequence.h"
#include "modules/ItemLists.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class RealWorldValueMappingSequence::RealWorldValueItem::RealWorldValueItemImpl {
public:
    RealWorldValueItemImpl() { ResetValueMapped(); }

    // Each holder: an empty unsigned attribute carrying its tag.
    void ResetValueMapped();

    unsigned short m_nMappedValueRepresentation = 0;  // (0060,7006): 0 unsigned, 1 signed
    bool m_bMappedValueRepresentationSet = false;
    AttributeUtils::Attribute16Bit m_FirstValueMapped;  // (0040,9216), SS or US
    AttributeUtils::Attribute16Bit m_LastValueMapped;   // (0040,9211), SS or US
    double m_fSlope = 0.0;                              // (0040,9225)
    bool m_bSlopeSet = false;
    double m_fIntercept = 0.0;  // (0040,9224)
    bool m_bInterceptSet = false;
    Array1D<double> m_arrayLUTData;                    // (0040,9212)
    DcsString m_strLUTExplanation;                     // (0028,3003), LO
    DcsString m_strLUTLabel;                           // (0040,9210), SH
    MeasurementUnitsCodeSequence m_MeasurementUnits;  // (0040,08EA), one item
};

class RealWorldValueMappingSequence::ImplRealWorldValueMappingSequence {
public:
    Array1D<RealWorldValueMappingSequence::RealWorldValueItem> m_vItems;  // (0040,9096), one item each
};

namespace {

using namespace ModuleFields;
typedef RealWorldValueMappingSequence::RealWorldValueItem::RealWorldValueItemImpl Impl;

const Tag kSequenceTag(0x0040, 0x9096);
const Tag kFirstTag(0x0040, 0x9216);
const Tag kLastTag(0x0040, 0x9211);
const Tag kUnitsTag(0x0040, 0x08EA);
const Tag kDicosVersionTag(0x4010, 0x103A);
const Tag kPixelRepresentationTag(0x0028, 0x0103);
const double kTolerance = 1e-8;

constexpr FieldOf<Impl, unsigned short> kMappedValueRepresentation(
    &Impl::m_nMappedValueRepresentation,
    {0x0060, 0x7006, "Mapped Value Representation", "US", enumType1C, enumReadOneValue, enumWriteValue,
     enumValidateNone,
     {"Missing required attribute Mapped Value Representation", "Mapped Value Representation must have 1 value",
      "Failed to save to Mapped Value Representation manager", nullptr, nullptr, nullptr}},
    {&Impl::m_bMappedValueRepresentationSet});
// Never required; an empty table counts as absent.
constexpr FieldOf<Impl, Array1D<double>> kLUTData(
    &Impl::m_arrayLUTData,
    {0x0040, 0x9212, "Real World Value LUT Data", "FD", enumType3, enumReadCheckVM, enumWriteValue,
     enumValidateNone,
     {nullptr, nullptr, "Unable to save Real World Value LUT Data to manager", nullptr, nullptr, nullptr},
     1, true});
// Required (strict read) only while the table holds no value.
constexpr FieldOf<Impl, double> kSlope(
    &Impl::m_fSlope,
    {0x0040, 0x9225, "Real World Value Slope", "FD", enumType1C, enumReadOneValue, enumWriteValue, enumValidateNone,
     {"Missing required attribute Real World Value Slope", "Real World Value Slope must have 1 value",
      "Unable to save Real World Value Slope to manager", nullptr, nullptr, nullptr}},
    {&Impl::m_bSlopeSet});
constexpr FieldOf<Impl, double> kIntercept(
    &Impl::m_fIntercept,
    {0x0040, 0x9224, "Real World Value Intercept", "FD", enumType1C, enumReadOneValue, enumWriteValue,
     enumValidateNone,
     {"Missing required attribute Real World Value Intercept", "Real World Value Intercept must have 1 value",
      "Unable to save Real World Value Intercept to manager", nullptr, nullptr, nullptr}},
    {&Impl::m_bInterceptSet});
// Both texts are written always, also when empty, without a check.
constexpr FieldOf<Impl, DcsString, AsVR<DcsLongString>> kExplanation(
    &Impl::m_strLUTExplanation,
    {0x0028, 0x3003, "LUT Explanation", "LO", enumType1, enumReadOneValue, enumWriteUnchecked, enumValidateNone,
     {"Missing required attribute LUT Explanation", "LUT Explanation must have 1 value",
      "Unable to save LUT Explanation to manager", nullptr, nullptr, nullptr}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsShortString>> kLabel(
    &Impl::m_strLUTLabel,
    {0x0040, 0x9210, "Real World Value LUT Label", "SH", enumType1, enumReadOneValue, enumWriteUnchecked,
     enumValidateNone,
     {"Missing required attribute LUT Label", "LUT Label must have 1 value", "Unable to save LUT Label to manager",
      nullptr, nullptr, nullptr}});

// Written after the representation and the two values mapped, in this order.
constexpr const Field<Impl>* kWriteFields[] = {&kLUTData, &kSlope, &kIntercept, &kExplanation, &kLabel};
constexpr FieldTable<Impl> kWriteTable(kWriteFields);

void LogError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

bool HasValue(const AttributeUtils::Attribute16Bit& holder)
{
    if (holder.GetSigned())
        return holder.GetSigned()->GetSize() > 0;
    if (holder.GetUnsigned())
        return holder.GetUnsigned()->GetSize() > 0;
    return false;
}

// Adds a copy of the held attribute (signed form first); false when neither is held.
bool WriteHolder(const AttributeUtils::Attribute16Bit& holder, AttributeManager& manager)
{
    if (holder.GetSigned())
        return manager.AddAttribute(*holder.GetSigned());
    if (holder.GetUnsigned())
        return manager.AddAttribute(*holder.GetUnsigned());
    return false;
}

// The signedness rule: r 0 wants the unsigned form, r 1 the signed one.
void CheckSignedness(const Impl& record, unsigned short nRepresentation, ErrorLog& errorlog)
{
    if (nRepresentation == 0) {
        if (!record.m_FirstValueMapped.GetUnsigned())
            LogError(errorlog, "US", kFirstTag, "Real World First Value Mapped must be unsigned");
        if (!record.m_LastValueMapped.GetUnsigned())
            LogError(errorlog, "US", kLastTag, "Real World Last Value Mapped must be unsigned");
    } else if (nRepresentation == 1) {
        if (!record.m_FirstValueMapped.GetSigned())
            LogError(errorlog, "SS", kFirstTag, "Real World First Value Mapped must be signed");
        if (!record.m_LastValueMapped.GetSigned())
            LogError(errorlog, "SS", kLastTag, "Real World Last Value Mapped must be signed");
    }
}

// "DICOS Version" of the object (this manager, then the top-level one): true when it
// was found, with the text.
bool FindDicosVersion(AttributeManager& manager, ErrorLog& errorlog, DcsString& strVersion)
{
    AttributeString* pVersion = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(kDicosVersionTag, DcsString("CS"), 1, pVersion, manager, errorlog, true,
                                               "Missing required attribute DICOS Version",
                                               "DICOS Version must have 1 value", false, true, false) ||
        !pVersion || !pVersion->GetValue(strVersion))
        return false;
    return true;
}

// "Pixel Representation" of a "V02" object (this manager, then the top-level one).
bool FindV02PixelRepresentation(AttributeManager& manager, ErrorLog& errorlog, unsigned short& nRepresentation)
{
    AttributeUnsignedInt16Bit* pRepresentation = nullptr;
    return FindAttributeCheckVM<AttributeUnsignedInt16Bit>(
               kPixelRepresentationTag, DcsString("US"), 1, pRepresentation, manager, errorlog, true,
               "V02: Missing required attribute Pixel Representation", "V02: Pixel Representation must have 1 value",
               false, true, false) &&
           pRepresentation && pRepresentation->GetValue(nRepresentation);
}

bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= kTolerance;
}

}  // namespace

void RealWorldValueMappingSequence::RealWorldValueItem::RealWorldValueItemImpl::ResetValueMapped()
{
    m_FirstValueMapped.FreeMemory();
    m_FirstValueMapped.SetUnsigned();
    if (AttributeUnsignedInt16Bit* pFirst = m_FirstValueMapped.GetUnsigned())
        pFirst->SetTag(TagInfo(kFirstTag, "Real World Value First Value Mapped", "US/SS"));
    m_LastValueMapped.FreeMemory();
    m_LastValueMapped.SetUnsigned();
    if (AttributeUnsignedInt16Bit* pLast = m_LastValueMapped.GetUnsigned())
        pLast->SetTag(TagInfo(kLastTag, "Real World Value Last Value Mapped", "US/SS"));
}

// ---- RealWorldValueItem ----------------------------------------------------------------

RealWorldValueMappingSequence::RealWorldValueItem::RealWorldValueItem() = default;
RealWorldValueMappingSequence::RealWorldValueItem::RealWorldValueItem(const RealWorldValueItem& item) = default;
RealWorldValueMappingSequence::RealWorldValueItem::~RealWorldValueItem() = default;

RealWorldValueMappingSequence::RealWorldValueItem& RealWorldValueMappingSequence::RealWorldValueItem::operator=(
    const RealWorldValueItem& item)
{
    if (this != &item)
        *m_pImpl = *item.m_pImpl;
    return *this;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::operator==(const RealWorldValueItem& item) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *item.m_pImpl;
    if (a.m_bSlopeSet != b.m_bSlopeSet || (a.m_bSlopeSet && !NearlyEqual(a.m_fSlope, b.m_fSlope)))
        return false;
    if (a.m_bInterceptSet != b.m_bInterceptSet || (a.m_bInterceptSet && !NearlyEqual(a.m_fIntercept, b.m_fIntercept)))
        return false;
    if (a.m_FirstValueMapped != b.m_FirstValueMapped || a.m_LastValueMapped != b.m_LastValueMapped)
        return false;
    if (a.m_arrayLUTData.GetSize() != b.m_arrayLUTData.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_arrayLUTData.GetSize(); ++i)
        if (!NearlyEqual(a.m_arrayLUTData[i], b.m_arrayLUTData[i]))
            return false;
    if (!(a.m_strLUTExplanation == b.m_strLUTExplanation) || !(a.m_strLUTLabel == b.m_strLUTLabel))
        return false;
    if (!(a.m_MeasurementUnits == b.m_MeasurementUnits))
        return false;
    return a.m_bMappedValueRepresentationSet == b.m_bMappedValueRepresentationSet &&
           (!a.m_bMappedValueRepresentationSet || a.m_nMappedValueRepresentation == b.m_nMappedValueRepresentation);
}

bool RealWorldValueMappingSequence::RealWorldValueItem::operator!=(const RealWorldValueItem& item) const
{
    return !(*this == item);
}

bool RealWorldValueMappingSequence::RealWorldValueItem::SetFirstAndLastValueMapped(short nFirst, short nLast)
{
    Impl& record = *m_pImpl;
    record.m_nMappedValueRepresentation = 1;
    record.m_bMappedValueRepresentationSet = true;
    record.m_FirstValueMapped.SetSigned();
    record.m_LastValueMapped.SetSigned();
    AttributeSignedInt16Bit* pFirst = record.m_FirstValueMapped.GetSigned();
    AttributeSignedInt16Bit* pLast = record.m_LastValueMapped.GetSigned();
    if (!pFirst || !pLast)
        return false;
    pFirst->SetTag(kFirstTag);  // also after a read that left the holders without a form
    pLast->SetTag(kLastTag);
    if (!pFirst->SetValue(nFirst))
        return false;
    return pLast->SetValue(nLast);
}

bool RealWorldValueMappingSequence::RealWorldValueItem::SetFirstAndLastValueMapped(unsigned short nFirst,
                                                                                   unsigned short nLast)
{
    Impl& record = *m_pImpl;
    record.m_nMappedValueRepresentation = 0;
    record.m_bMappedValueRepresentationSet = true;
    record.m_FirstValueMapped.SetUnsigned();
    record.m_LastValueMapped.SetUnsigned();
    AttributeUnsignedInt16Bit* pFirst = record.m_FirstValueMapped.GetUnsigned();
    AttributeUnsignedInt16Bit* pLast = record.m_LastValueMapped.GetUnsigned();
    if (!pFirst || !pLast)
        return false;
    pFirst->SetTag(kFirstTag);
    pLast->SetTag(kLastTag);
    if (!pFirst->SetValue(nFirst))
        return false;
    return pLast->SetValue(nLast);
}

bool RealWorldValueMappingSequence::RealWorldValueItem::GetFirstAndLastValueMapped(short& nFirst, short& nLast) const
{
    const AttributeSignedInt16Bit* pFirst = m_pImpl->m_FirstValueMapped.GetSigned();
    const AttributeSignedInt16Bit* pLast = m_pImpl->m_LastValueMapped.GetSigned();
    if (!pFirst || !pLast || !pFirst->GetValue(nFirst))
        return false;
    return pLast->GetValue(nLast);
}

bool RealWorldValueMappingSequence::RealWorldValueItem::GetFirstAndLastValueMapped(unsigned short& nFirst,
                                                                                   unsigned short& nLast) const
{
    const AttributeUnsignedInt16Bit* pFirst = m_pImpl->m_FirstValueMapped.GetUnsigned();
    const AttributeUnsignedInt16Bit* pLast = m_pImpl->m_LastValueMapped.GetUnsigned();
    if (!pFirst || !pLast || !pFirst->GetValue(nFirst))
        return false;
    return pLast->GetValue(nLast);
}

bool RealWorldValueMappingSequence::RealWorldValueItem::IsSigned() const
{
    return m_pImpl->m_FirstValueMapped.GetSigned() && m_pImpl->m_LastValueMapped.GetSigned();
}

bool RealWorldValueMappingSequence::RealWorldValueItem::IsUnsigned() const
{
    return m_pImpl->m_FirstValueMapped.GetUnsigned() && m_pImpl->m_LastValueMapped.GetUnsigned();
}

unsigned short RealWorldValueMappingSequence::RealWorldValueItem::GetMappedValueRepresentation() const
{
    return m_pImpl->m_bMappedValueRepresentationSet ? m_pImpl->m_nMappedValueRepresentation : 0;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::HasMappedValueRepresentation() const
{
    return m_pImpl->m_bMappedValueRepresentationSet;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::SetSlopeAndIntercept(double fSlope, double fIntercept)
{
    m_pImpl->m_fSlope = fSlope;
    m_pImpl->m_bSlopeSet = true;
    m_pImpl->m_fIntercept = fIntercept;
    m_pImpl->m_bInterceptSet = true;
    return true;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::GetSlopeAndIntercept(double& fSlope, double& fIntercept) const
{
    if (!m_pImpl->m_bSlopeSet || !m_pImpl->m_bInterceptSet)
        return false;
    fSlope = m_pImpl->m_fSlope;
    fIntercept = m_pImpl->m_fIntercept;
    return true;
}

double RealWorldValueMappingSequence::RealWorldValueItem::GetSlope() const
{
    return m_pImpl->m_bSlopeSet ? m_pImpl->m_fSlope : 0.0;
}

double RealWorldValueMappingSequence::RealWorldValueItem::GetIntercept() const
{
    return m_pImpl->m_bInterceptSet ? m_pImpl->m_fIntercept : 0.0;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::SetLUTData(const Array1D<double>& vData)
{
    if (&vData != &m_pImpl->m_arrayLUTData)
        m_pImpl->m_arrayLUTData = vData;
    return true;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::GetLUTData(Array1D<double>& vData) const
{
    if (&vData != &m_pImpl->m_arrayLUTData)
        vData = m_pImpl->m_arrayLUTData;
    return true;
}

Array1D<double>& RealWorldValueMappingSequence::RealWorldValueItem::GetLUTData()
{
    return m_pImpl->m_arrayLUTData;
}

const Array1D<double>& RealWorldValueMappingSequence::RealWorldValueItem::GetLUTData() const
{
    return m_pImpl->m_arrayLUTData;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::SetLUTExplanation(const DcsString& strExplanation)
{
    m_pImpl->m_strLUTExplanation = strExplanation;
    return true;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::SetLUTLabel(const DcsString& strLabel)
{
    m_pImpl->m_strLUTLabel = strLabel;
    return true;
}

DcsString RealWorldValueMappingSequence::RealWorldValueItem::GetLUTExplanation() const
{
    return m_pImpl->m_strLUTExplanation;
}

DcsString RealWorldValueMappingSequence::RealWorldValueItem::GetLUTLabel() const
{
    return m_pImpl->m_strLUTLabel;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::SetMeasurementUnits(const CodeSequence& units)
{
    // Every field of the entry, the fixed scheme fields included.
    static_cast<CodeSequence&>(m_pImpl->m_MeasurementUnits) = units;
    return true;
}

MeasurementUnitsCodeSequence& RealWorldValueMappingSequence::RealWorldValueItem::GetMeasurementUnits()
{
    return m_pImpl->m_MeasurementUnits;
}

const MeasurementUnitsCodeSequence& RealWorldValueMappingSequence::RealWorldValueItem::GetMeasurementUnits() const
{
    return m_pImpl->m_MeasurementUnits;
}

void RealWorldValueMappingSequence::RealWorldValueItem::FreeMemory()
{
    Impl& record = *m_pImpl;
    record.m_nMappedValueRepresentation = 0;
    record.m_bMappedValueRepresentationSet = false;
    record.ResetValueMapped();
    record.m_fSlope = 0.0;
    record.m_bSlopeSet = false;
    record.m_fIntercept = 0.0;
    record.m_bInterceptSet = false;
    record.m_arrayLUTData.FreeMemory();
    record.m_strLUTExplanation.FreeMemory();
    record.m_strLUTLabel.FreeMemory();
    record.m_MeasurementUnits.FreeMemory();
}

bool RealWorldValueMappingSequence::RealWorldValueItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool RealWorldValueMappingSequence::RealWorldValueItem::UpdateAttributes(AttributeManager& manager,
                                                                         ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool RealWorldValueMappingSequence::RealWorldValueItem::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog,
                                                                       bool bStrict)
{
    Impl& record = *m_pImpl;
    const int nErrors = errorlog.NumErrors();

    // Where the signedness comes from: in a "V02" object (strict read only) the
    // object's Pixel Representation, otherwise the item's own representation.
    bool bFromPixelRepresentation = false;
    if (bStrict) {
        DcsString strVersion;
        if (FindDicosVersion(manager, errorlog, strVersion) && strVersion == GetDicosVersionV02()) {
            bFromPixelRepresentation = true;
            unsigned short nRepresentation = 0;
            if (FindV02PixelRepresentation(manager, errorlog, nRepresentation)) {
                record.m_nMappedValueRepresentation = nRepresentation;
                record.m_bMappedValueRepresentationSet = true;
            }
        }
    }
    if (!bFromPixelRepresentation)
        kMappedValueRepresentation.Read(record, manager, errorlog, bStrict);

    static const TagInfo kFirstInfo(kFirstTag, "Real World Value First Value Mapped", "US/SS");
    static const TagInfo kLastInfo(kLastTag, "Real World Value Last Value Mapped", "US/SS");
    static const DcsString kFirstMissing("Missing required attribute Real World First Value Mapped");
    static const DcsString kLastMissing("Missing required attribute Real World Last Value Mapped");
    if (!bStrict) {
        if (manager.HasAttribute(kFirstTag))
            record.m_FirstValueMapped.ReadFromManager(kFirstInfo, manager, errorlog, kFirstMissing);
        if (manager.HasAttribute(kLastTag))
            record.m_LastValueMapped.ReadFromManager(kLastInfo, manager, errorlog, kLastMissing);
    } else {
        const unsigned short nRepresentation =
            record.m_bMappedValueRepresentationSet ? record.m_nMappedValueRepresentation : 0;
        if (nRepresentation <= 1) {
            record.m_FirstValueMapped.ReadFromManager(kFirstInfo, manager, errorlog, kFirstMissing);
            record.m_LastValueMapped.ReadFromManager(kLastInfo, manager, errorlog, kLastMissing);
            CheckSignedness(record, nRepresentation, errorlog);
        }
    }

    kLUTData.Read(record, manager, errorlog, false);
    const bool bLinearRequired = bStrict && record.m_arrayLUTData.GetSize() == 0;
    kSlope.Read(record, manager, errorlog, bLinearRequired);
    kIntercept.Read(record, manager, errorlog, bLinearRequired);
    kExplanation.Read(record, manager, errorlog, bStrict);
    kLabel.Read(record, manager, errorlog, bStrict);

    AttributeSequence* pUnits = nullptr;
    if (FindAttributeCheckVM<AttributeSequence>(kUnitsTag, DcsString("SQ"), 1, pUnits, manager, errorlog, bStrict,
                                                "Missing required attribute Measurement Units Code Sequence",
                                                "Measurement Units Code Sequence must have 1 value", false, false,
                                                false) &&
        pUnits) {
        if (pUnits->GetNumberOfItems() == 1 && (*pUnits)[0]) {
            ErrorLogPathScope path(errorlog, kUnitsTag);
            AttributeManager& item = *(*pUnits)[0];
            if (bStrict)
                record.m_MeasurementUnits.SetAttributes(item, errorlog);
            else
                record.m_MeasurementUnits.UpdateAttributes(item, errorlog);
        } else {
            LogError(errorlog, "SQ", kUnitsTag, "Measurement Units Code Sequence must have 1 item");
        }
    }
    return errorlog.NumErrors() == nErrors;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& record = *m_pImpl;
    bool bResult = true;
    if (record.m_bMappedValueRepresentationSet && !kMappedValueRepresentation.Write(record, manager, errorlog))
        bResult = false;
    // A value mapped without any attribute fails the write without a message.
    if (!WriteHolder(record.m_LastValueMapped, manager))
        bResult = false;
    if (!WriteHolder(record.m_FirstValueMapped, manager))
        bResult = false;
    if (!kWriteTable.Write(record, manager, errorlog).AllFieldsOk())
        bResult = false;

    if (!record.m_MeasurementUnits.IsEmpty()) {
        AttributeSequence* pUnits = nullptr;
        if (!manager.FindOrCreateAttribute(kUnitsTag, pUnits, true, false) || !pUnits ||
            !pUnits->Allocate(1, &manager) || !(*pUnits)[0]) {
            LogError(errorlog, "SQ", kUnitsTag, "Unable to save Measurement Units Code Sequence to manager");
            bResult = false;
        } else {
            ErrorLogPathScope path(errorlog, kUnitsTag);
            if (!record.m_MeasurementUnits.GetAttributes(*(*pUnits)[0], errorlog))
                bResult = false;
        }
    }
    return bResult;
}

bool RealWorldValueMappingSequence::RealWorldValueItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& record = *m_pImpl;
    const int nErrors = errorlog.NumErrors();

    bool bRule = false;
    unsigned short nRepresentation = 0;
    DcsString strVersion;
    if (FindDicosVersion(manager, errorlog, strVersion) && strVersion == GetDicosVersionV02()) {
        bRule = FindV02PixelRepresentation(manager, errorlog, nRepresentation);
    } else if (record.m_bMappedValueRepresentationSet) {
        bRule = true;
        nRepresentation = record.m_nMappedValueRepresentation;
    } else {
        LogError(errorlog, "US", Tag(0x0060, 0x7006), "Missing required attribute Mapped Value Representation");
    }

    if (!HasValue(record.m_FirstValueMapped))
        LogError(errorlog, "US", kFirstTag, "Real World First Value Mapped must have a value");
    if (!HasValue(record.m_LastValueMapped))
        LogError(errorlog, "US", kLastTag, "Real World Last Value Mapped must have a value");
    if (bRule)
        CheckSignedness(record, nRepresentation, errorlog);

    if (record.m_arrayLUTData.GetSize() == 0) {
        if (!record.m_bSlopeSet)
            LogError(errorlog, "FD", Tag(0x0040, 0x9225),
                     "Real World Value Slope is required when Real World Value LUT Data is not set");
        if (!record.m_bInterceptSet)
            LogError(errorlog, "FD", Tag(0x0040, 0x9224),
                     "Real World Value Intercept is required when Real World Value LUT Data is not set");
    }
    if (record.m_strLUTExplanation.IsEmpty())
        LogError(errorlog, "LO", Tag(0x0028, 0x3003), "LUT Explanation is invalid");
    if (record.m_strLUTLabel.IsEmpty())
        LogError(errorlog, "SH", Tag(0x0040, 0x9210), "LUT Label is invalid");
    {
        ErrorLogPathScope path(errorlog, kUnitsTag);
        record.m_MeasurementUnits.IsValid(manager, errorlog);
    }
    return errorlog.NumErrors() == nErrors;
}

// ---- RealWorldValueMappingSequence -----------------------------------------------------

RealWorldValueMappingSequence::RealWorldValueMappingSequence() = default;
RealWorldValueMappingSequence::RealWorldValueMappingSequence(const RealWorldValueMappingSequence& sequence) = default;
RealWorldValueMappingSequence::~RealWorldValueMappingSequence() = default;

RealWorldValueMappingSequence& RealWorldValueMappingSequence::operator=(const RealWorldValueMappingSequence& sequence)
{
    if (this != &sequence)
        m_pImpl->m_vItems = sequence.m_pImpl->m_vItems;
    return *this;
}

bool RealWorldValueMappingSequence::operator==(const RealWorldValueMappingSequence& sequence) const
{
    return m_pImpl->m_vItems == sequence.m_pImpl->m_vItems;
}

bool RealWorldValueMappingSequence::operator!=(const RealWorldValueMappingSequence& sequence) const
{
    return !(*this == sequence);
}

bool RealWorldValueMappingSequence::SetRealWorldValueItems(const Array1D<RealWorldValueItem>& vItems)
{
    if (&vItems != &m_pImpl->m_vItems)
        m_pImpl->m_vItems = vItems;
    return true;
}

bool RealWorldValueMappingSequence::GetRealWorldValueItems(Array1D<RealWorldValueItem>& vItems) const
{
    if (&vItems != &m_pImpl->m_vItems)
        vItems = m_pImpl->m_vItems;
    return true;
}

Array1D<RealWorldValueMappingSequence::RealWorldValueItem>& RealWorldValueMappingSequence::GetRealWorldValueItems()
{
    return m_pImpl->m_vItems;
}

const Array1D<RealWorldValueMappingSequence::RealWorldValueItem>&
RealWorldValueMappingSequence::GetRealWorldValueItems() const
{
    return m_pImpl->m_vItems;
}

void RealWorldValueMappingSequence::FreeMemory()
{
    m_pImpl->m_vItems.FreeMemory();
}

bool RealWorldValueMappingSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool RealWorldValueMappingSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool RealWorldValueMappingSequence::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kSequenceTag, pSequence, false) || !pSequence)
        return true;
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0)
        return true;

    ErrorLogPathScope path(errorlog, kSequenceTag);
    return ItemLists::ReadItems(*pSequence, m_pImpl->m_vItems, errorlog, bStrict);
}

bool RealWorldValueMappingSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ItemLists::WriteSequence(manager, kSequenceTag, m_pImpl->m_vItems, errorlog,
                                    "Unable to save Real World Value Mapping Sequence to manager");
}

bool RealWorldValueMappingSequence::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Array1D<RealWorldValueItem>& items = m_pImpl->m_vItems;
    bool bResult = true;
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        bResult = items[i].IsValid(manager, errorlog) && bResult;
    return bResult;
}

}  // namespace ZORVA
