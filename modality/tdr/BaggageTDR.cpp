// The baggage representations of a threat item.
#include "modality/tdr/BaggageTDR.h"

#include <cmath>

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "dicosfile/AttributeHelpers.h"
#include "modality/ModalityLists.h"
#include "modules/AttributeAccess.h"
#include "modules/DicosVersionIsV02OrV02A.h"
#include "modules/ItemLists.h"

namespace ZORVA {
namespace TDRTypes {

typedef BaggageSpecificTDR::PTORepresentationSequenceItem BaggageItem;

namespace {

// One optional float of the baggage part.
struct Measure {
    float fValue = 0.0f;
    bool bSet = false;
};

// One optional text of the baggage part.
template <class V>
struct Text {
    V value;
    bool bSet = false;
};

}  // namespace

class BaggageItem::ImplBaggageItem {
public:
    ImplBaggageItem() : m_vCenterOfMass(3)
    {
        for (uint32_t i = 0; i < m_vCenterOfMass.GetSize(); ++i)
            m_vCenterOfMass[i] = 0.0f;
    }

    Text<DcsCodeString> m_boundingBoxResolution;  // (4010,1147)
    Text<DcsLongText> m_boundingBoxMethod;        // (4010,1149)
    Text<DcsCodeString> m_roiResolution;          // (4010,1247)
    Text<DcsLongText> m_roiMethod;                // (4010,1249)
    Array1D<float> m_vCenterOfMass;               // (4010,101B)
    bool m_bHasCenterOfMass = false;
    Measure m_mass;             // (4010,1017)
    Measure m_density;          // (4010,1018)
    Measure m_zEffective;       // (4010,1019)
    Measure m_volume;           // (4010,1023)
    Measure m_rho;              // (6100,8000)
    Measure m_zeffAlternative;  // (6100,8002)
};

namespace {

typedef BaggageItem::ImplBaggageItem Impl;

const Tag kRepresentationTag(0x4010, 0x1037);
const Tag kMassTag(0x4010, 0x1017);
const Tag kDensityTag(0x4010, 0x1018);
const Tag kBoundingBoxResolutionTag(0x4010, 0x1147);
const Tag kBoundingBoxMethodTag(0x4010, 0x1149);
const Tag kRoiResolutionTag(0x4010, 0x1247);
const Tag kRoiMethodTag(0x4010, 0x1249);
const Tag kCenterOfMassTag(0x4010, 0x101B);

const float kTolerance = 1e-5f;

const char* const kMethodTexts[] = {"SUMMATION", "LARGEST BB", "HIGHEST AP", "OTHER"};

struct MeasureField {
    Measure Impl::*pMember;
    uint16_t nGroup;
    uint16_t nElement;
    const char* pName;
    const char* pNotFound;
    const char* pValueCount;
    const char* pUnableToSave;
};

// In the order of the write.
const MeasureField kMass{&Impl::m_mass,
                         0x4010,
                         0x1017,
                         "Mass of PTO",
                         "Missing required attribute Mass of PTO",
                         "Mass of PTO must have 1 value",
                         "Mass of PTO unable to save to attribute manager"};
const MeasureField kDensity{&Impl::m_density,
                            0x4010,
                            0x1018,
                            "Density of PTO",
                            "Missing required attribute Density of PTO",
                            "Density of PTO must have 1 value",
                            "Density of PTO unable to save to attribute manager"};
const MeasureField kOptionalMeasures[] = {
    {&Impl::m_zEffective, 0x4010, 0x1019, "ZEffective", "Z Effective not found", "Z Effective must have 1 value",
     "Z Effective unable to save to attribute manager"},
    {&Impl::m_volume, 0x4010, 0x1023, "Volume of PTO", "Volume of PTO not found", "Volume of PTO must have 1 value",
     "Volume of PTO unable to save to attribute manager"},
    {&Impl::m_rho, 0x6100, 0x8000, "Rho", "Rho not found", "Rho must have 1 value",
     "Rho unable to save to attribute manager"},
    {&Impl::m_zeffAlternative, 0x6100, 0x8002, "Zeff Alternative", "Zeff Alternative not found",
     "Zeff Alternative must have 1 value", "Zeff Alternative unable to save to attribute manager"},
};

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

BaggageSpecificTDR::RESOLUTION_METHOD MethodOfText(const DcsString& text)
{
    for (int i = 0; i < 4; ++i)
        if (text == kMethodTexts[i])
            return static_cast<BaggageSpecificTDR::RESOLUTION_METHOD>(i);
    return BaggageSpecificTDR::enumUnknownResolutionMethod;
}

bool SetMethod(Text<DcsCodeString>& target, BaggageSpecificTDR::RESOLUTION_METHOD nMethod)
{
    const int n = static_cast<int>(nMethod);
    target.value = DcsCodeString(n >= 0 && n < 4 ? kMethodTexts[n] : "");
    target.bSet = !target.value.IsEmpty();
    return target.bSet;
}

bool IsOther(const Text<DcsCodeString>& text)
{
    return text.bSet && text.value == "OTHER";
}

bool SetMeasure(Measure& measure, float fValue)
{
    if (!(fValue >= 0.0f))
        return false;  // negative (or NaN): value and flag as they were
    measure.fValue = fValue;
    measure.bSet = true;
    return true;
}

bool MeasuresEqual(const Measure& a, const Measure& b)
{
    return a.bSet == b.bSet && (!a.bSet || std::fabs(a.fValue - b.fValue) <= kTolerance);
}

template <class V>
bool TextsEqual(const Text<V>& a, const Text<V>& b)
{
    return a.bSet == b.bSet &&
           (!a.bSet || static_cast<const DcsString&>(a.value) == static_cast<const DcsString&>(b.value));
}

void ReadMeasure(Impl& impl, const MeasureField& field, AttributeManager& source, ErrorLog& errorlog, bool bRequired)
{
    Measure& measure = impl.*(field.pMember);
    GetSingleValueAttribute<float>(TagInfo(Tag(field.nGroup, field.nElement), field.pName, "FL"), DcsString("FL"),
                                   measure.fValue, measure.bSet, source, errorlog, bRequired, false, field.pNotFound,
                                   field.pValueCount);
}

template <class V>
void ReadText(Text<V>& text, const Tag& tag, const char* pName, const char* pVR, AttributeManager& manager,
              ErrorLog& errorlog, bool bRequired, const char* pNotFound, const char* pValueCount)
{
    GetSingleValueAttribute<V>(TagInfo(tag, pName, pVR), DcsString(pVR), text.value, text.bSet, manager, errorlog,
                               bRequired, false, pNotFound, pValueCount);
}

void WriteMeasure(const Impl& impl, const MeasureField& field, AttributeManager& manager, ErrorLog& errorlog)
{
    const Measure& measure = impl.*(field.pMember);
    if (!measure.bSet)
        return;
    const Tag tag(field.nGroup, field.nElement);
    AttributeFloat* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute)
        AddError(errorlog, "FL", tag, field.pUnableToSave);
    else if (!pAttribute->SetValue(measure.fValue))
        errorlog.AddError(DcsString("FL"), tag, DcsString((std::string(field.pName) + " is invalid").c_str()));
}

template <class V>
void WriteText(const Text<V>& text, const Tag& tag, const char* pName, const char* pVR, AttributeManager& manager,
               ErrorLog& errorlog, const char* pUnableToSave)
{
    if (!text.bSet)
        return;
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute)
        AddError(errorlog, pVR, tag, pUnableToSave);
    else if (!pAttribute->SetValue(text.value))
        errorlog.AddError(DcsString(pVR), tag, DcsString((std::string(pName) + " is invalid").c_str()));
}

}  // namespace

// ---- Representation item ---------------------------------------------------------------

BaggageItem::PTORepresentationSequenceItem() = default;

BaggageItem::PTORepresentationSequenceItem(const PTORepresentationSequenceItem& item) = default;

BaggageItem::~PTORepresentationSequenceItem() = default;

BaggageItem& BaggageItem::operator=(const PTORepresentationSequenceItem& item)
{
    if (this != &item) {
        CommonSpecificTDR::operator=(item);
        *m_pBaggage = *item.m_pBaggage;
    }
    return *this;
}

bool BaggageItem::operator==(const PTORepresentationSequenceItem& item) const
{
    if (!CommonSpecificTDR::operator==(item))
        return false;
    const Impl& a = *m_pBaggage;
    const Impl& b = *item.m_pBaggage;
    if (!MeasuresEqual(a.m_mass, b.m_mass) || !MeasuresEqual(a.m_density, b.m_density) ||
        !MeasuresEqual(a.m_zEffective, b.m_zEffective) || !MeasuresEqual(a.m_volume, b.m_volume) ||
        !MeasuresEqual(a.m_rho, b.m_rho) || !MeasuresEqual(a.m_zeffAlternative, b.m_zeffAlternative))
        return false;
    if (a.m_bHasCenterOfMass != b.m_bHasCenterOfMass)
        return false;
    if (a.m_bHasCenterOfMass) {
        if (a.m_vCenterOfMass.GetSize() != b.m_vCenterOfMass.GetSize())
            return false;
        for (uint32_t i = 0; i < a.m_vCenterOfMass.GetSize(); ++i)
            if (!(std::fabs(a.m_vCenterOfMass[i] - b.m_vCenterOfMass[i]) <= kTolerance))
                return false;
    }
    return TextsEqual(a.m_boundingBoxResolution, b.m_boundingBoxResolution) &&
           TextsEqual(a.m_boundingBoxMethod, b.m_boundingBoxMethod) &&
           TextsEqual(a.m_roiResolution, b.m_roiResolution) && TextsEqual(a.m_roiMethod, b.m_roiMethod);
}

bool BaggageItem::operator!=(const PTORepresentationSequenceItem& item) const
{
    return !(*this == item);
}

void BaggageItem::FreeMemory()
{
    CommonSpecificTDR::FreeMemory();
    *m_pBaggage = Impl();
}

bool BaggageItem::ReadBaggage(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool bReferencesCT)
{
    Impl& impl = *m_pBaggage;
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kRepresentationTag);
    bool bOld = false;
    if (bStrict) {
        DcsString strVersion;
        if (!GetDicosVersion(manager, strVersion, errorlog))
            return false;
        bOld = DicosVersionIsV02OrV02A(strVersion);
    }
    // V02 and V02A kept the measurements in the threat item, the parent of this item.
    AttributeManager* pSource = bOld ? manager.GetParent() : &manager;
    if (pSource)
        for (const MeasureField& field : kOptionalMeasures)
            ReadMeasure(impl, field, *pSource, errorlog, false);
    ReadText(impl.m_boundingBoxResolution, kBoundingBoxResolutionTag, "Bounding Box Resolution", "CS", manager,
             errorlog, false, "Bounding Box Resolution not found", "Bounding Box Resolution must have 1 value");
    const bool bMachine = AttributeUtils::IsTDRTypeMachine(manager, errorlog);
    const bool bMassRequired = bStrict && bReferencesCT && bMachine;
    if (pSource) {
        ReadMeasure(impl, kMass, *pSource, errorlog, bMassRequired);
        ReadMeasure(impl, kDensity, *pSource, errorlog, bMassRequired);
    }
    ReadText(impl.m_boundingBoxMethod, kBoundingBoxMethodTag, "Aggrregated Method for Bounding Box", "LT", manager,
             errorlog, IsOther(impl.m_boundingBoxResolution),
             "Missing required attribute Aggregated Method for Bounding Box",
             "Aggregated Method for Bounding Box must have 1 value");
    ReadText(impl.m_roiResolution, kRoiResolutionTag, "ROI Resolution", "CS", manager, errorlog,
             impl.m_boundingBoxResolution.bSet, "Missing required attribute ROI Resolution",
             "ROI Resolution must have 1 value");
    ReadText(impl.m_roiMethod, kRoiMethodTag, "Aggregated Method of ROI Resolution", "LT", manager, errorlog,
             IsOther(impl.m_roiResolution), "Missing required attribute Aggregated Method of ROI Resolution",
             "Aggregated Method of ROI Resolution must have 1 value");
    AttributeFloat* pCenter = nullptr;
    if (manager.FindAttribute(kCenterOfMassTag, pCenter, false) && pCenter) {
        const uint32_t nValues = pCenter->GetNumberOfValues();
        Array1D<float> values;
        if (nValues == 3 && pCenter->GetValue(values) && values.GetSize() == 3) {
            impl.m_vCenterOfMass = values;
            impl.m_bHasCenterOfMass = true;
        } else if (nValues != 0) {
            AddError(errorlog, "FL", kCenterOfMassTag, "Center of Mass must have 3 values");
        }
    }
    return errorlog.NumErrors() == nErrors;
}

bool BaggageItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    FreeMemory();
    ReadCommon(manager, errorlog, true);
    ReadBaggage(manager, errorlog, true, ReferencesCTInstance());
    return errorlog.NumErrors() == nErrors;
}

bool BaggageItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ReadCommon(manager, errorlog, false);
    ReadBaggage(manager, errorlog, false, false);
    return errorlog.NumErrors() == nErrors;
}

bool BaggageItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    CommonSpecificTDR::GetAttributes(manager, errorlog);
    const Impl& impl = *m_pBaggage;
    WriteMeasure(impl, kMass, manager, errorlog);
    WriteMeasure(impl, kDensity, manager, errorlog);
    for (const MeasureField& field : kOptionalMeasures)
        WriteMeasure(impl, field, manager, errorlog);
    WriteText(impl.m_boundingBoxResolution, kBoundingBoxResolutionTag, "Bounding Box Resolution", "CS", manager,
              errorlog, "Bounding Box Resolution unable to save to attribute manager");
    WriteText(impl.m_boundingBoxMethod, kBoundingBoxMethodTag, "Aggregated Method for Bounding Box", "LT", manager,
              errorlog, "Method For Bounding Box unable to save to attribute manager");
    WriteText(impl.m_roiResolution, kRoiResolutionTag, "ROI Resolution", "CS", manager, errorlog,
              "ROI Resolution unable to save to attribute manager");
    WriteText(impl.m_roiMethod, kRoiMethodTag, "Aggregated Method of ROI Resolution", "LT", manager, errorlog,
              "Method Of ROI Resolution unable to save to attribute manager");
    if (impl.m_bHasCenterOfMass) {
        AttributeFloat* pCenter = nullptr;
        if (!manager.FindOrCreateAttribute(kCenterOfMassTag, pCenter, true, false) || !pCenter)
            AddError(errorlog, "FL", kCenterOfMassTag, "Center of Mass failed to save to attribute manager");
        else if (!pCenter->SetValue(impl.m_vCenterOfMass))
            AddError(errorlog, "FL", kCenterOfMassTag, "Center Of Mass is invalid");
    }
    return errorlog.NumErrors() == nErrors;
}

bool BaggageItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    // The common check's OOI Type messages do not count for the common part, but they
    // are errors of this check.
    CommonSpecificTDR::IsValid(manager, errorlog);
    const Impl& impl = *m_pBaggage;
    if (AttributeUtils::IsTDRTypeMachine(manager, errorlog) && ReferencesCTInstance()) {
        if (!impl.m_mass.bSet)
            AddError(errorlog, "FL", kMassTag, "Missing required attribute Mass of PTO");
        if (!impl.m_density.bSet)
            AddError(errorlog, "FL", kDensityTag, "Missing required attribute Density of PTO");
    }
    if (impl.m_boundingBoxResolution.bSet) {
        if (!impl.m_boundingBoxMethod.bSet && IsOther(impl.m_boundingBoxResolution))
            AddError(errorlog, "LT", kBoundingBoxMethodTag,
                     "Missing required attribute Aggregated Method for Bounding Box");
        if (!impl.m_roiResolution.bSet)
            AddError(errorlog, "CS", kRoiResolutionTag, "Missing required attribute ROI Resolution");
    }
    if (impl.m_roiResolution.bSet && !impl.m_roiMethod.bSet && IsOther(impl.m_roiResolution))
        AddError(errorlog, "LT", kRoiMethodTag, "Missing required attribute Aggregated Method of ROI Resolution");
    return errorlog.NumErrors() == nErrors;
}

#define ZORVA_BAGGAGE_MEASURE(Name, member)            \
    bool BaggageItem::Set##Name(float fValue)          \
    {                                                  \
        return SetMeasure(m_pBaggage->member, fValue); \
    }                                                  \
    float BaggageItem::Get##Name() const               \
    {                                                  \
        const Measure& m = m_pBaggage->member;         \
        return m.bSet ? m.fValue : 0.0f;               \
    }                                                  \
    bool BaggageItem::Has##Name() const                \
    {                                                  \
        return m_pBaggage->member.bSet;                \
    }                                                  \
    void BaggageItem::Delete##Name()                   \
    {                                                  \
        m_pBaggage->member = Measure();                \
    }

ZORVA_BAGGAGE_MEASURE(Mass, m_mass)
ZORVA_BAGGAGE_MEASURE(Density, m_density)
ZORVA_BAGGAGE_MEASURE(ZEffective, m_zEffective)
ZORVA_BAGGAGE_MEASURE(Volume, m_volume)
ZORVA_BAGGAGE_MEASURE(Rho, m_rho)
ZORVA_BAGGAGE_MEASURE(ZeffAlternative, m_zeffAlternative)

#undef ZORVA_BAGGAGE_MEASURE

bool BaggageItem::SetCenterOfMass(float x, float y, float z)
{
    Array1D<float>& center = m_pBaggage->m_vCenterOfMass;
    if (center.GetSize() != 3 && !center.SetSize(3, false))
        return false;
    center[0] = x;
    center[1] = y;
    center[2] = z;
    m_pBaggage->m_bHasCenterOfMass = true;
    return true;
}

bool BaggageItem::GetCenterOfMass(float& x, float& y, float& z) const
{
    const Array1D<float>& center = m_pBaggage->m_vCenterOfMass;
    if (!m_pBaggage->m_bHasCenterOfMass || center.GetSize() != 3)
        return false;
    x = center[0];
    y = center[1];
    z = center[2];
    return true;
}

bool BaggageItem::HasCenterOfMass() const
{
    return m_pBaggage->m_bHasCenterOfMass;
}

void BaggageItem::DeleteCenterOfMass()
{
    m_pBaggage->m_bHasCenterOfMass = false;
}

bool BaggageItem::SetBoundingBoxResolution(RESOLUTION_METHOD nMethod)
{
    return SetMethod(m_pBaggage->m_boundingBoxResolution, nMethod);
}

BaggageItem::RESOLUTION_METHOD BaggageItem::GetBoundingBoxResolution() const
{
    const Text<DcsCodeString>& text = m_pBaggage->m_boundingBoxResolution;
    return text.bSet ? MethodOfText(text.value) : BaggageSpecificTDR::enumUnknownResolutionMethod;
}

bool BaggageItem::GetBoundingBoxResolution(DcsString& strMethod) const
{
    const Text<DcsCodeString>& text = m_pBaggage->m_boundingBoxResolution;
    strMethod = text.bSet ? DcsString(text.value) : DcsString("");
    return text.bSet;
}

bool BaggageItem::HasBoundingBoxResolution() const
{
    return m_pBaggage->m_boundingBoxResolution.bSet;
}

void BaggageItem::DeleteBoundingBoxResolution()
{
    m_pBaggage->m_boundingBoxResolution.bSet = false;
}

bool BaggageItem::SetAggregatedMethodForBoundingBox(const DcsLongText& strMethod)
{
    m_pBaggage->m_boundingBoxMethod.value = strMethod;
    m_pBaggage->m_boundingBoxMethod.bSet = true;
    return true;
}

DcsLongText BaggageItem::GetAggregatedMethodForBoundingBox() const
{
    return m_pBaggage->m_boundingBoxMethod.bSet ? m_pBaggage->m_boundingBoxMethod.value : DcsLongText();
}

bool BaggageItem::HasAggregatedMethodForBoundingBox() const
{
    return m_pBaggage->m_boundingBoxMethod.bSet;
}

void BaggageItem::DeleteAggregatedMethodForBoundingBox()
{
    m_pBaggage->m_boundingBoxMethod.bSet = false;
}

bool BaggageItem::SetROIResolution(RESOLUTION_METHOD nMethod)
{
    return SetMethod(m_pBaggage->m_roiResolution, nMethod);
}

BaggageItem::RESOLUTION_METHOD BaggageItem::GetROIResolution() const
{
    const Text<DcsCodeString>& text = m_pBaggage->m_roiResolution;
    return text.bSet ? MethodOfText(text.value) : BaggageSpecificTDR::enumUnknownResolutionMethod;
}

bool BaggageItem::GetROIResolution(DcsString& strMethod) const
{
    const Text<DcsCodeString>& text = m_pBaggage->m_roiResolution;
    strMethod = text.bSet ? DcsString(text.value) : DcsString("");
    return text.bSet;
}

bool BaggageItem::HasROIResolution() const
{
    return m_pBaggage->m_roiResolution.bSet;
}

void BaggageItem::DeleteROIResolution()
{
    m_pBaggage->m_roiResolution.bSet = false;
}

bool BaggageItem::SetAggregatedMethodOfROIResolution(const DcsLongText& strMethod)
{
    m_pBaggage->m_roiMethod.value = strMethod;
    m_pBaggage->m_roiMethod.bSet = true;
    return true;
}

DcsLongText BaggageItem::GetAggregatedMethodOfROIResolution() const
{
    return m_pBaggage->m_roiMethod.bSet ? m_pBaggage->m_roiMethod.value : DcsLongText();
}

bool BaggageItem::HasAggregatedMethodOfROIResolution() const
{
    return m_pBaggage->m_roiMethod.bSet;
}

void BaggageItem::DeleteAggregatedMethodOfROIResolution()
{
    m_pBaggage->m_roiMethod.bSet = false;
}

// ---- Module ----------------------------------------------------------------------------

BaggageSpecificTDR::BaggageSpecificTDR() = default;

BaggageSpecificTDR::BaggageSpecificTDR(const BaggageSpecificTDR& module) = default;

BaggageSpecificTDR::~BaggageSpecificTDR() = default;

BaggageSpecificTDR& BaggageSpecificTDR::operator=(const BaggageSpecificTDR& module)
{
    if (this != &module)
        *m_pItems = *module.m_pItems;
    return *this;
}

bool BaggageSpecificTDR::operator==(const BaggageSpecificTDR& module) const
{
    return ModalityLists::ListsEqual(*m_pItems, *module.m_pItems);
}

bool BaggageSpecificTDR::operator!=(const BaggageSpecificTDR& module) const
{
    return !(*this == module);
}

void BaggageSpecificTDR::FreeMemory()
{
    m_pItems->FreeMemory();
}

Array1D<BaggageItem>& BaggageSpecificTDR::GetPTORepresentationSequence()
{
    return *m_pItems;
}

const Array1D<BaggageItem>& BaggageSpecificTDR::GetPTORepresentationSequence() const
{
    return *m_pItems;
}

bool BaggageSpecificTDR::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    const bool bRequired = bStrict && AttributeUtils::IsTDRTypeMachine(manager, errorlog);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kRepresentationTag, pSequence, false) || !pSequence) {
        if (bRequired)
            AddError(errorlog, "SQ", kRepresentationTag, "Missing required attribute PTO Representation Sequence");
        return errorlog.NumErrors() == nErrors;
    }
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        if (bRequired)
            AddError(errorlog, "SQ", kRepresentationTag, "PTO Representation Sequence must have at least 1 value");
        return errorlog.NumErrors() == nErrors;
    }
    // Each item reads under its own (4010,1037) path entry.
    ItemLists::ReadItems(*pSequence, *m_pItems, errorlog, bStrict);
    return errorlog.NumErrors() == nErrors;
}

bool BaggageSpecificTDR::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool BaggageSpecificTDR::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool BaggageSpecificTDR::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ItemLists::WriteSequence(manager, kRepresentationTag, *m_pItems, errorlog,
                             "PTO Representation Sequence unable to save to attribute manager");
    return errorlog.NumErrors() == nErrors;
}

bool BaggageSpecificTDR::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    Array1D<PTORepresentationSequenceItem>& items = *m_pItems;
    const bool bMachine = AttributeUtils::IsTDRTypeMachine(manager, errorlog);
    if (items.GetSize() == 0) {
        if (bMachine)
            AddError(errorlog, "SQ", kRepresentationTag, "Missing required attribute PTO Representation Sequence");
        return errorlog.NumErrors() == nErrors;
    }
    ErrorLogPathScope path(errorlog, kRepresentationTag);
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        items[i].IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

}  // namespace TDRTypes
}  // namespace ZORVA
