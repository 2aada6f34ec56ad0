// The X-Ray Filtration module on its field table; the enumerations and the checks
// of the coded values are written by hand.
#include "modality/dx/XRayFiltration.h"

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "modality/dx/DXValueLists.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace DXTypes {

class XRayFiltration::XRayFiltrationImpl {
public:
    DcsShortString m_strFilterType;                // (0018,1160)
    Array1D<DcsCodeString> m_vFilterMaterials;     // (0018,7050)
    Array1D<DcsDecimal> m_vFilterThicknessMinimum;  // (0018,7052)
    Array1D<DcsDecimal> m_vFilterThicknessMaximum;  // (0018,7054)

    // Number <-> text; a number outside the table gives "", a text outside it (compared
    // exactly) gives 0.
    static bool IsValidFilterType(int nValue) { return DXValueLists::IsCoded(kTypes, nValue); }
    static bool IsValidFilterType(const DcsString& str) { return DXValueLists::CodedValue(kTypes, str) != 0; }
    static DcsString ConvertFilterType(int nValue) { return DXValueLists::CodedText(kTypes, nValue); }
    static int ConvertFilterType(const DcsString& str) { return DXValueLists::CodedValue(kTypes, str); }
    static bool IsValidFilterMaterial(int nValue) { return DXValueLists::IsCoded(kMaterials, nValue); }
    static bool IsValidFilterMaterial(const DcsString& str) { return DXValueLists::CodedValue(kMaterials, str) != 0; }
    static DcsString ConvertFilterMaterial(int nValue) { return DXValueLists::CodedText(kMaterials, nValue); }
    static int ConvertFilterMaterial(const DcsString& str) { return DXValueLists::CodedValue(kMaterials, str); }

private:
    static constexpr const char* kTypes[] = {"STRIP", "WEDGE", "BUTTERFLY", "MULTIPLE", "NONE", nullptr};
    static constexpr const char* kMaterials[] = {"MOLYBDENUM", "ALUMINUM", "COPPER", "RHODIUM",
                                                 "NIOBIUM",    "EUROPIUM", "LEAD",   nullptr};
};

namespace {

using namespace ModuleFields;
typedef XRayFiltration::XRayFiltrationImpl Impl;

void LogNumbered(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pFormat, uint32_t nIndex)
{
    DcsString message;
    FormatString(message, pFormat, int(nIndex + 1));
    errorlog.AddError(DcsString(pVR), tag, message);
}

// A type that is not empty must be one of the five texts and a valid SH text.
bool ValidateType(const Impl& record, ErrorLog& errorlog)
{
    const DcsShortString& type = record.m_strFilterType;
    if (type.IsEmpty() || (Impl::IsValidFilterType(type) && type.IsValid()))
        return true;
    errorlog.AddError(DcsString("SH"), Tag(0x0018, 0x1160), DcsString("Filter Type is invalid"));
    return false;
}

// Every material, empty ones included, must be one of the seven texts.
bool ValidateMaterials(const Impl& record, ErrorLog& errorlog)
{
    bool bValid = true;
    for (uint32_t i = 0; i < record.m_vFilterMaterials.GetSize(); ++i) {
        const DcsCodeString& material = record.m_vFilterMaterials[i];
        if (Impl::IsValidFilterMaterial(material) && material.IsValid())
            continue;
        LogNumbered(errorlog, "CS", Tag(0x0018, 0x7050), "Filter Material value %i is invalid", i);
        bValid = false;
    }
    return bValid;
}

// Every thickness that is not empty must be a valid DS text.
template <Array1D<DcsDecimal> Impl::*pList, uint16_t nElement>
bool ValidateThickness(const Impl& record, ErrorLog& errorlog)
{
    const Array1D<DcsDecimal>& values = record.*pList;
    bool bValid = true;
    for (uint32_t i = 0; i < values.GetSize(); ++i) {
        if (values[i].IsEmpty() || values[i].IsValid())
            continue;
        LogNumbered(errorlog, "DS", Tag(0x0018, nElement),
                    nElement == 0x7052 ? "Filter Thickness Minimum value %i is invalid"
                                       : "Filter Thickness Maximum value %i is invalid",
                    i);
        bValid = false;
    }
    return bValid;
}

constexpr FieldOf<Impl, DcsShortString> kFilterType(
    &Impl::m_strFilterType,
    {0x0018, 0x1160, "XRay Filtration Type", "SH", enumType3, enumReadCheckVM, enumWriteValue, enumValidateValue,
     {"Missing attribute Filter Type", "Filter Type must have 1 value", "Unable to save Filter Type",
      "Filter Type is invalid"}},
    {nullptr, nullptr, nullptr, false, nullptr, ValidateType});
constexpr FieldOf<Impl, Array1D<DcsCodeString>> kFilterMaterials(
    &Impl::m_vFilterMaterials,
    {0x0018, 0x7050, "XRay Filtration Material", "CS", enumType3, enumReadCheckVM, enumWriteValue, enumValidateValue,
     {"Missing attribute Filter Material", "Material Type must have at least 1 value", "Unable to save Filter Material",
      "Filter Material is invalid"},
     1, true},
    {nullptr, nullptr, nullptr, false, nullptr, ValidateMaterials});
constexpr FieldOf<Impl, Array1D<DcsDecimal>> kFilterThicknessMinimum(
    &Impl::m_vFilterThicknessMinimum,
    {0x0018, 0x7052, "XRay Filtration Thickness Min", "DS", enumType3, enumReadCheckVM, enumWriteValue,
     enumValidateValue,
     {"Missing attribute Filter Thickness Minimum", "Material Thickness Minimum must have at least 1 value",
      "Unable to save Filter Thickness Minimum", "Filter Thickness Minimum is invalid"},
     1, true},
    {nullptr, nullptr, nullptr, false, nullptr, ValidateThickness<&Impl::m_vFilterThicknessMinimum, 0x7052>});
constexpr FieldOf<Impl, Array1D<DcsDecimal>> kFilterThicknessMaximum(
    &Impl::m_vFilterThicknessMaximum,
    {0x0018, 0x7054, "XRay Filtration Thickness Max", "DS", enumType3, enumReadCheckVM, enumWriteValue,
     enumValidateValue,
     {"Missing attribute Filter Thickness Maximum", "Material Thickness Maximum must have at least 1 value",
      "Unable to save Filter Thickness Maximum", "Filter Thickness Maximum is invalid"},
     1, true},
    {nullptr, nullptr, nullptr, false, nullptr, ValidateThickness<&Impl::m_vFilterThicknessMaximum, 0x7054>});

constexpr const Field<Impl>* kFields[] = {&kFilterType, &kFilterMaterials, &kFilterThicknessMinimum,
                                          &kFilterThicknessMaximum};
constexpr FieldTable<Impl> kTable(kFields);

using DXValueLists::ConvertList;
using DXValueLists::ToFloat;

bool SetThickness(Array1D<DcsDecimal>& values, const Array1D<float>& vThickness)
{
    return ConvertList(values, vThickness);
}

bool GetThickness(const Array1D<DcsDecimal>& values, Array1D<float>& vThickness)
{
    return ConvertList(vThickness, values, ToFloat);
}

template <class V>
bool GetTexts(const Array1D<V>& values, Array1D<DcsString>& vTexts)
{
    return ConvertList(vTexts, values);
}

}  // namespace

XRayFiltration::XRayFiltration() = default;
XRayFiltration::XRayFiltration(const XRayFiltration& module) = default;
XRayFiltration::~XRayFiltration() = default;

XRayFiltration& XRayFiltration::operator=(const XRayFiltration& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool XRayFiltration::operator==(const XRayFiltration& module) const
{
    return kTable.Equal(*m_pImpl, *module.m_pImpl);
}

bool XRayFiltration::operator!=(const XRayFiltration& module) const
{
    return !(*this == module);
}

void XRayFiltration::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool XRayFiltration::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    kTable.Read(*m_pImpl, manager, errorlog, true);
    return true;
}

bool XRayFiltration::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).NoNewErrors();
}

bool XRayFiltration::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    kTable.Read(*m_pImpl, manager, errorlog, false);
    return true;
}

bool XRayFiltration::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return kTable.Validate(*m_pImpl, errorlog).NoNewErrors();
}

bool XRayFiltration::SetFilterType(FILTER_TYPE nType)
{
    if (!Impl::IsValidFilterType(nType))
        return false;
    m_pImpl->m_strFilterType = DcsShortString(Impl::ConvertFilterType(nType));
    return true;
}

XRayFiltration::FILTER_TYPE XRayFiltration::GetFilterType() const
{
    return static_cast<FILTER_TYPE>(Impl::ConvertFilterType(m_pImpl->m_strFilterType));
}

DcsString XRayFiltration::GetFilterTypeAsString() const
{
    return DcsString(m_pImpl->m_strFilterType);
}

void XRayFiltration::DeleteFilterType()
{
    kFilterType.Free(*m_pImpl);
}

// A material outside the table is stored as an empty text, which validation reports.
bool XRayFiltration::SetFilterMaterials(const Array1D<FILTER_MATERIAL>& vMaterials)
{
    return ConvertList(m_pImpl->m_vFilterMaterials, vMaterials,
                       [](FILTER_MATERIAL nMaterial) { return DcsCodeString(Impl::ConvertFilterMaterial(nMaterial)); });
}

bool XRayFiltration::SetFilterMaterial(FILTER_MATERIAL nMaterial)
{
    Array1D<FILTER_MATERIAL> materials;
    return materials.Add(nMaterial) && SetFilterMaterials(materials);
}

bool XRayFiltration::GetFilterMaterials(Array1D<FILTER_MATERIAL>& vMaterials) const
{
    return ConvertList(vMaterials, m_pImpl->m_vFilterMaterials, [](const DcsCodeString& strMaterial) {
        return static_cast<FILTER_MATERIAL>(Impl::ConvertFilterMaterial(strMaterial));
    });
}

bool XRayFiltration::GetFilterMaterials(Array1D<DcsString>& vMaterials) const
{
    return GetTexts(m_pImpl->m_vFilterMaterials, vMaterials);
}

bool XRayFiltration::GetFilterMaterial(FILTER_MATERIAL& nMaterial) const
{
    if (m_pImpl->m_vFilterMaterials.GetSize() == 0)
        return false;
    nMaterial = static_cast<FILTER_MATERIAL>(Impl::ConvertFilterMaterial(m_pImpl->m_vFilterMaterials[0]));
    return true;
}

bool XRayFiltration::GetFilterMaterial(DcsString& strMaterial) const
{
    if (m_pImpl->m_vFilterMaterials.GetSize() == 0)
        return false;
    strMaterial = m_pImpl->m_vFilterMaterials[0];
    return true;
}

void XRayFiltration::DeleteFilterMaterials()
{
    kFilterMaterials.Free(*m_pImpl);
}

bool XRayFiltration::SetFilterThicknessMinimum(const Array1D<float>& vThickness)
{
    return SetThickness(m_pImpl->m_vFilterThicknessMinimum, vThickness);
}

bool XRayFiltration::SetFilterThicknessMinimum(float fThickness)
{
    Array1D<float> values;
    return values.Add(fThickness) && SetThickness(m_pImpl->m_vFilterThicknessMinimum, values);
}

bool XRayFiltration::GetFilterThicknessMinimum(Array1D<float>& vThickness) const
{
    return GetThickness(m_pImpl->m_vFilterThicknessMinimum, vThickness);
}

bool XRayFiltration::GetFilterThicknessMinimum(Array1D<DcsString>& vThickness) const
{
    return GetTexts(m_pImpl->m_vFilterThicknessMinimum, vThickness);
}

bool XRayFiltration::GetFilterThicknessMinimum(float& fThickness) const
{
    if (m_pImpl->m_vFilterThicknessMinimum.GetSize() == 0)
        return false;
    fThickness = ToFloat(m_pImpl->m_vFilterThicknessMinimum[0]);
    return true;
}

bool XRayFiltration::GetFilterThicknessMinimum(DcsString& strThickness) const
{
    if (m_pImpl->m_vFilterThicknessMinimum.GetSize() == 0)
        return false;
    strThickness = m_pImpl->m_vFilterThicknessMinimum[0];
    return true;
}

void XRayFiltration::DeleteFilterThicknessMinimum()
{
    kFilterThicknessMinimum.Free(*m_pImpl);
}

bool XRayFiltration::SetFilterThicknessMaximum(const Array1D<float>& vThickness)
{
    return SetThickness(m_pImpl->m_vFilterThicknessMaximum, vThickness);
}

bool XRayFiltration::SetFilterThicknessMaximum(float fThickness)
{
    Array1D<float> values;
    return values.Add(fThickness) && SetThickness(m_pImpl->m_vFilterThicknessMaximum, values);
}

bool XRayFiltration::GetFilterThicknessMaximum(Array1D<float>& vThickness) const
{
    return GetThickness(m_pImpl->m_vFilterThicknessMaximum, vThickness);
}

bool XRayFiltration::GetFilterThicknessMaximum(Array1D<DcsString>& vThickness) const
{
    return GetTexts(m_pImpl->m_vFilterThicknessMaximum, vThickness);
}

bool XRayFiltration::GetFilterThicknessMaximum(float& fThickness) const
{
    if (m_pImpl->m_vFilterThicknessMaximum.GetSize() == 0)
        return false;
    fThickness = ToFloat(m_pImpl->m_vFilterThicknessMaximum[0]);
    return true;
}

bool XRayFiltration::GetFilterThicknessMaximum(DcsString& strThickness) const
{
    if (m_pImpl->m_vFilterThicknessMaximum.GetSize() == 0)
        return false;
    strThickness = m_pImpl->m_vFilterThicknessMaximum[0];
    return true;
}

void XRayFiltration::DeleteFilterThicknessMaximum()
{
    kFilterThicknessMaximum.Free(*m_pImpl);
}

XRayFiltration::XRayFiltrationImpl* XRayFiltration::GetImpl()
{
    return m_pImpl.Get();
}

const XRayFiltration::XRayFiltrationImpl* XRayFiltration::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace DXTypes
}  // namespace ZORVA
