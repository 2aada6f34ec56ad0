// The CT X-ray details item: KVP and filter type on a field table; the focal spot
// sizes and materials (value ranges, written unchecked), the sequence around the item
// and the requirements that follow the Frame Type are written by hand.
#include "modality/ct/CTXRayDetails.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsNumeric.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "modality/dx/DXValueLists.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace CTTypes {

class CTXRayDetails::ImplCTXRayDetails {
public:
    DcsDecimal m_strKVP;                   // (0018,0060)
    DcsDecimal m_strFocalSpotSize;         // (0018,1190) value 1
    DcsDecimal m_strSecondFocalSpotSize;   // (0018,1190) value 2
    DcsShortString m_strFilterType;        // (0018,1160)
    Array1D<DcsString> m_vFilterMaterials;  // (0018,7050)
};

namespace {

using namespace ModuleFields;
typedef CTXRayDetails::ImplCTXRayDetails Impl;

const Tag kSequenceTag(0x0018, 0x9325);
const Tag kFocalSpotTag(0x0018, 0x1190);
const Tag kMaterialTag(0x0018, 0x7050);

constexpr const char* kTypes[] = {"WEDGE", "BUTTERFLY", "MULTIPLE", "FLAT", "SHAPED", "NONE", nullptr};
constexpr const char* kMaterials[] = {"MOLYBDENUM", "ALUMINUM", "COPPER", "RHODIUM",
                                      "NIOBIUM",    "EUROPIUM", "LEAD",   "MIXED",  nullptr};

bool HasKVP(const Impl& record)
{
    return !record.m_strKVP.IsEmpty();
}
bool HasFilterType(const Impl& record)
{
    return !record.m_strFilterType.IsEmpty();
}

constexpr FieldOf<Impl, DcsDecimal> kKVP(
    &Impl::m_strKVP,
    {0x0018, 0x0060, "KVP", "DS", enumType1, enumReadCheckVM, enumWriteValue, enumValidateNone,
     {"Missing required attribute KVP", "KVP must have 1 value", "Unable to save KVP to manager", "KVP is invalid"}},
    {nullptr, nullptr, nullptr, false, HasKVP});
constexpr FieldOf<Impl, DcsDecimal> kFocalSpotSize(
    &Impl::m_strFocalSpotSize,
    {0x0018, 0x1190, "Focal Nominal Spot Size", "DS", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}});
constexpr FieldOf<Impl, DcsDecimal> kSecondFocalSpotSize(
    &Impl::m_strSecondFocalSpotSize,
    {0x0018, 0x1190, "Focal Nominal Spot Size", "DS", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}});
constexpr FieldOf<Impl, DcsShortString> kFilterType(
    &Impl::m_strFilterType,
    {0x0018, 0x1160, "XRay Filtration Type", "SH", enumType1, enumReadCheckVM, enumWriteValue, enumValidateNone,
     {"Missing required attribute Filter Type", "Filter Type must have 1 value", "Unable to save Filter Type to manager",
      "Filter Type is invalid"}},
    {nullptr, nullptr, nullptr, false, HasFilterType});
constexpr const Field<Impl>* kFields[] = {&kKVP, &kFocalSpotSize, &kSecondFocalSpotSize, &kFilterType};
constexpr FieldTable<Impl> kTable(kFields);
// The materials, a list of texts written unchecked, are compared and released beside
// the table.
typedef Detail::ValueOps<Array1D<DcsString>> ListOps;

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& message)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(message.c_str()));
}

// A text attribute of the tag whose number of values lies in [nMin, nMax] (nMax 0:
// no upper bound). Unlike FindAttributeCheckVM<T>, a present attribute without values
// is reported also when it is not required.
bool FindAttributeCheckVMRange(const Tag& tag, const char* pVR, uint32_t nMin, uint32_t nMax,
                               AttributeManager& manager, ErrorLog& errorlog, bool bRequired, const char* pMissing,
                               const char* pCount, AttributeString*& pAttribute)
{
    pAttribute = nullptr;
    if (!bRequired && !manager.HasAttribute(tag))
        return false;
    if (!manager.FindAttribute(tag, pAttribute, false) || !pAttribute) {
        pAttribute = nullptr;
        AddError(errorlog, pVR, tag, pMissing);
        return false;
    }
    const uint32_t nValues = pAttribute->GetSize();
    if (nValues < nMin || (nMax != 0 && nValues > nMax)) {
        AddError(errorlog, pVR, tag, pCount);
        return false;
    }
    return true;
}

DcsString ValueAt(const AttributeString& attribute, uint32_t nIndex)
{
    const DcsString* pValue = attribute[nIndex];
    return pValue ? *pValue : DcsString();
}

// Stores the texts under the tag with the VR, unchecked; false when no text attribute
// can be had.
bool WriteTexts(AttributeManager& manager, const Tag& tag, const Array1D<DcsString>& values,
                AttributeString::STRING_VR nVR)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute)
        return false;
    return pAttribute->SetValue(values, nVR);
}

float ToFloat(const DcsDecimal& value)
{
    return DXValueLists::ToFloat(value);
}

}  // namespace

CTXRayDetails::CTXRayDetails() = default;
CTXRayDetails::CTXRayDetails(const CTXRayDetails& details) = default;
CTXRayDetails::~CTXRayDetails() = default;

CTXRayDetails& CTXRayDetails::operator=(const CTXRayDetails& details)
{
    if (this != &details)
        m_pImpl = details.m_pImpl;
    return *this;
}

bool CTXRayDetails::operator==(const CTXRayDetails& details) const
{
    return kTable.Equal(*m_pImpl, *details.m_pImpl) &&
           ListOps::Equal(m_pImpl->m_vFilterMaterials, details.m_pImpl->m_vFilterMaterials);
}

bool CTXRayDetails::operator!=(const CTXRayDetails& details) const
{
    return !(*this == details);
}

bool CTXRayDetails::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    kTable.Free(*m_pImpl);
    m_pImpl->m_vFilterMaterials.FreeMemory();
    return Read(manager, errorlog, true);
}

bool CTXRayDetails::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool CTXRayDetails::IsFrameTypeOriginal(AttributeManager& manager, ErrorLog& errorlog)
{
    const Tag frameTypeTag(0x0008, 0x9007);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(Tag(0x0018, 0x9329), pSequence, false) || !pSequence)
        return false;
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0]) {
        AddError(errorlog, "SQ", Tag(0x0018, 0x9329), "CT Image Frame Type Sequence must have one item");
        return false;
    }
    AttributeString* pFrameType = nullptr;
    if (!(*pSequence)[0]->FindAttribute(frameTypeTag, pFrameType, false) || !pFrameType) {
        AddError(errorlog, "CS", frameTypeTag, "Frame Type not found");
        return false;
    }
    if (pFrameType->GetSize() != 4) {
        AddError(errorlog, "CS", frameTypeTag, "Frame Type must have 4 values");
        return false;
    }
    return ValueAt(*pFrameType, 0) == "ORIGINAL";
}

bool CTXRayDetails::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const bool bOriginal = IsFrameTypeOriginal(manager, errorlog);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kSequenceTag, pSequence, false) || !pSequence) {
        if (!bStrict)
            return true;
        AddError(errorlog, "SQ", kSequenceTag, "Missing required attribute CT X-Ray Details Sequence");
        return false;
    }
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0]) {
        AddError(errorlog, "SQ", kSequenceTag, "CT X-Ray Details Sequence must have 1 item");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kSequenceTag);
    Impl& impl = *m_pImpl;
    const bool bRequired = bOriginal && bStrict;
    bool bResult = true;

    if (!kKVP.Read(impl, item, errorlog, bRequired) && bRequired)
        bResult = false;

    AttributeString* pAttribute = nullptr;
    if (FindAttributeCheckVMRange(kFocalSpotTag, "DS", 1, 2, item, errorlog, bRequired,
                                  "Missing required attribute Focal Spot Size",
                                  "Focal Spot Size must have 1 or 2 values", pAttribute)) {
        impl.m_strFocalSpotSize = DcsDecimal(ValueAt(*pAttribute, 0));
        if (pAttribute->GetSize() == 2)
            impl.m_strSecondFocalSpotSize = DcsDecimal(ValueAt(*pAttribute, 1));
        else
            impl.m_strSecondFocalSpotSize.FreeMemory();  // one size read: no second one
    } else if (bRequired) {
        bResult = false;
    }

    if (!kFilterType.Read(impl, item, errorlog, bRequired) && bRequired)
        bResult = false;

    const bool bMaterialsRequired = bRequired && !(impl.m_strFilterType == "NONE");
    if (FindAttributeCheckVMRange(kMaterialTag, "CS", 1, 0, item, errorlog, bMaterialsRequired,
                                  "Missing required attribute Filter Material",
                                  "Filter Material must have at least 1 value", pAttribute)) {
        Array1D<DcsString>& materials = impl.m_vFilterMaterials;
        if (DXValueLists::SizeList(materials, pAttribute->GetSize()))
            for (uint32_t i = 0; i < materials.GetSize(); ++i)
                materials[i] = ValueAt(*pAttribute, i);
    } else if (bMaterialsRequired) {
        bResult = false;
    }
    return bResult;
}

bool CTXRayDetails::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kSequenceTag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        AddError(errorlog, "SQ", kSequenceTag, "Missing required attribute CT X-Ray Details Sequence");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kSequenceTag);
    const Impl& impl = *m_pImpl;

    if (HasKVP(impl))
        kKVP.Write(impl, item, errorlog);

    if (!impl.m_strFocalSpotSize.IsEmpty()) {
        Array1D<DcsString> sizes;
        sizes.Add(impl.m_strFocalSpotSize);
        if (!impl.m_strSecondFocalSpotSize.IsEmpty())
            sizes.Add(impl.m_strSecondFocalSpotSize);
        if (!WriteTexts(item, kFocalSpotTag, sizes, AttributeString::enumDS))
            AddError(errorlog, "DS", kFocalSpotTag, "Unable to save Focal Spot Size to manager");
    }

    if (HasFilterType(impl))
        kFilterType.Write(impl, item, errorlog);

    if (impl.m_vFilterMaterials.GetSize() != 0 &&
        !WriteTexts(item, kMaterialTag, impl.m_vFilterMaterials, AttributeString::enumCS))
        AddError(errorlog, "CS", kMaterialTag, "Unable to save Filter Material to manager");
    return errorlog.NumErrors() == nErrors;
}

bool CTXRayDetails::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const Impl& impl = *m_pImpl;
    bool bValid = true;
    if (IsFrameTypeOriginal(manager, errorlog)) {
        if (impl.m_strKVP.IsEmpty()) {
            AddError(errorlog, "DS", Tag(0x0018, 0x0060), "KVP is required");
            bValid = false;
        }
        if (impl.m_strFocalSpotSize.IsEmpty()) {
            AddError(errorlog, "DS", kFocalSpotTag, "Focal Spot Size is required");
            bValid = false;
        }
        if (!IsValidFilterType(impl.m_strFilterType)) {
            AddError(errorlog, "SH", Tag(0x0018, 0x1160), "Filter Type is required");
            bValid = false;
        }
        if (!(impl.m_strFilterType == "NONE") && impl.m_vFilterMaterials.GetSize() == 0) {
            DcsString message;
            FormatString(message,
                         "Filter Material is required is Frame Type is ORIGINAL and Filter Type is not NONE. "
                         "Filter Type=%s",
                         impl.m_strFilterType.Get());
            errorlog.AddError(DcsString("CS"), kMaterialTag, message);
            bValid = false;
        }
    }
    // A material outside the table fails the check without a message of its own.
    for (uint32_t i = 0; i < impl.m_vFilterMaterials.GetSize(); ++i) {
        if (!IsValidFilterMaterial(impl.m_vFilterMaterials[i]))
            bValid = false;
    }
    return bValid;
}

bool CTXRayDetails::SetKVP(float fKVP)
{
    m_pImpl->m_strKVP = DcsDecimal(fKVP);
    return true;
}

bool CTXRayDetails::SetFocalSpotSize(float fSize)
{
    m_pImpl->m_strSecondFocalSpotSize.FreeMemory();
    m_pImpl->m_strFocalSpotSize = DcsDecimal(fSize);
    return true;
}

bool CTXRayDetails::SetFocalSpotSizes(float fSmall, float fLarge)
{
    m_pImpl->m_strFocalSpotSize = DcsDecimal(fSmall);
    m_pImpl->m_strSecondFocalSpotSize = DcsDecimal(fLarge);
    return true;
}

bool CTXRayDetails::SetFilterType(FILTER_TYPE nType)
{
    if (!IsValidFilterType(nType))
        return false;
    m_pImpl->m_strFilterType = DcsShortString(FilterTypeToText(nType));
    return true;
}

bool CTXRayDetails::SetFilterMaterial(FILTER_MATERIAL nMaterial)
{
    if (!IsValidFilterMaterial(nMaterial))
        return false;
    Array1D<DcsString>& materials = m_pImpl->m_vFilterMaterials;
    if (!DXValueLists::SizeList(materials, 1))
        return false;
    materials[0] = FilterMaterialToText(nMaterial);
    return true;
}

bool CTXRayDetails::SetFilterMaterials(const Array1D<FILTER_MATERIAL>& vMaterials)
{
    for (uint32_t i = 0; i < vMaterials.GetSize(); ++i)
        if (!IsValidFilterMaterial(vMaterials[i]))
            return false;
    return DXValueLists::ConvertList(m_pImpl->m_vFilterMaterials, vMaterials,
                                     [](FILTER_MATERIAL nMaterial) { return FilterMaterialToText(nMaterial); });
}

float CTXRayDetails::GetKVP() const
{
    return ToFloat(m_pImpl->m_strKVP);
}

DcsString CTXRayDetails::GetKVPAsString() const
{
    return DcsString(m_pImpl->m_strKVP);
}

float CTXRayDetails::GetFocalSpotSize() const
{
    return ToFloat(m_pImpl->m_strFocalSpotSize);
}

DcsString CTXRayDetails::GetFocalSpotSizeAsString() const
{
    return DcsString(m_pImpl->m_strFocalSpotSize);
}

bool CTXRayDetails::HasOneFocalSpotSize() const
{
    return !m_pImpl->m_strFocalSpotSize.IsEmpty() && m_pImpl->m_strSecondFocalSpotSize.IsEmpty();
}

bool CTXRayDetails::HasTwoFocalSpotSizes() const
{
    return !m_pImpl->m_strFocalSpotSize.IsEmpty() && !m_pImpl->m_strSecondFocalSpotSize.IsEmpty();
}

bool CTXRayDetails::GetFocalSpotSizes(float& fSmall, float& fLarge) const
{
    fSmall = 0.0f;
    fLarge = 0.0f;
    if (!HasTwoFocalSpotSizes())
        return false;
    fSmall = ToFloat(m_pImpl->m_strFocalSpotSize);
    fLarge = ToFloat(m_pImpl->m_strSecondFocalSpotSize);
    return true;
}

bool CTXRayDetails::GetFocalSpotSizes(DcsString& strSmall, DcsString& strLarge) const
{
    strSmall = m_pImpl->m_strFocalSpotSize;
    strLarge = m_pImpl->m_strSecondFocalSpotSize;
    return HasTwoFocalSpotSizes();
}

CTXRayDetails::FILTER_TYPE CTXRayDetails::GetFilterType() const
{
    return FilterTypeFromText(m_pImpl->m_strFilterType);
}

DcsString CTXRayDetails::GetFilterTypeAsString() const
{
    return DcsString(m_pImpl->m_strFilterType);
}

bool CTXRayDetails::GetFilterMaterials(Array1D<FILTER_MATERIAL>& vMaterials) const
{
    DXValueLists::ConvertList(vMaterials, m_pImpl->m_vFilterMaterials,
                              [](const DcsString& strMaterial) { return FilterMaterialFromText(strMaterial); });
    return true;
}

const Array1D<DcsString>& CTXRayDetails::GetFilterMaterialsAsString() const
{
    return m_pImpl->m_vFilterMaterials;
}

void CTXRayDetails::DeleteKVP()
{
    kKVP.Free(*m_pImpl);
}

void CTXRayDetails::DeleteFocalSpotSize()
{
    kFocalSpotSize.Free(*m_pImpl);
    kSecondFocalSpotSize.Free(*m_pImpl);
}

void CTXRayDetails::DeleteFilterType()
{
    kFilterType.Free(*m_pImpl);
}

void CTXRayDetails::DeleteFilterMaterials()
{
    m_pImpl->m_vFilterMaterials.FreeMemory();
}

DcsString CTXRayDetails::FilterTypeToText(FILTER_TYPE nType)
{
    return DXValueLists::CodedText(kTypes, nType);
}

CTXRayDetails::FILTER_TYPE CTXRayDetails::FilterTypeFromText(const DcsString& strType)
{
    return static_cast<FILTER_TYPE>(DXValueLists::CodedValue(kTypes, strType));
}

DcsString CTXRayDetails::FilterMaterialToText(FILTER_MATERIAL nMaterial)
{
    return DXValueLists::CodedText(kMaterials, nMaterial);
}

CTXRayDetails::FILTER_MATERIAL CTXRayDetails::FilterMaterialFromText(const DcsString& strMaterial)
{
    return static_cast<FILTER_MATERIAL>(DXValueLists::CodedValue(kMaterials, strMaterial));
}

bool CTXRayDetails::IsValidFilterType(FILTER_TYPE nType)
{
    return DXValueLists::IsCoded(kTypes, nType);
}

bool CTXRayDetails::IsValidFilterType(const DcsString& strType)
{
    return FilterTypeFromText(strType) != enumUnknownFilterType;
}

bool CTXRayDetails::IsValidFilterMaterial(FILTER_MATERIAL nMaterial)
{
    return DXValueLists::IsCoded(kMaterials, nMaterial);
}

bool CTXRayDetails::IsValidFilterMaterial(const DcsString& strMaterial)
{
    return FilterMaterialFromText(strMaterial) != enumUnknownFilterMaterial;
}

CTXRayDetails::ImplCTXRayDetails* CTXRayDetails::GetImpl()
{
    return m_pImpl.Get();
}

const CTXRayDetails::ImplCTXRayDetails* CTXRayDetails::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace CTTypes
}  // namespace ZORVA
