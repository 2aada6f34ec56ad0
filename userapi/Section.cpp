// Section: a CT section's presentation, rescale and X-ray values.
#include "userapi/Section.h"

#include <cmath>
#include <limits>

#include "memory/Array3DLarge.h"

namespace ZORVA {

namespace {

const float kSectionTolerance = 0.00001f;

bool Near(float a, float b)
{
    return std::fabs(a - b) <= kSectionTolerance;
}

// True when every element v of the array gives v x fSlope + fIntercept inside T's range.
// A NaN or infinite float element fits: its result is one too, which a float holds.
template <typename T>
bool RescaleFits(const Array3DLarge<T>* pArray, float fSlope, float fIntercept)
{
    if (!pArray)
        return true;
    const double dLow = std::numeric_limits<T>::is_integer ? double(std::numeric_limits<T>::lowest())
                                                           : -double(std::numeric_limits<T>::max());
    const double dHigh = double(std::numeric_limits<T>::max());
    for (std::uint32_t d = 0; d < pArray->GetDepth(); ++d) {
        const Array2D<T>* pSlice = pArray->GetSlice(d);
        if (!pSlice || !pSlice->GetBuffer())
            continue;
        const std::uint64_t n = std::uint64_t(pSlice->GetWidth()) * pSlice->GetHeight();
        const T* p = pSlice->GetBuffer();
        for (std::uint64_t i = 0; i < n; ++i) {
            if constexpr (!std::numeric_limits<T>::is_integer) {
                if (!std::isfinite(p[i]))
                    continue;
            }
            const double v = double(p[i]) * double(fSlope) + double(fIntercept);
            if (!(v >= dLow && v <= dHigh))
                return false;
        }
    }
    return true;
}

bool VolumeRescaleFits(const Volume& vol, float fSlope, float fIntercept)
{
    return RescaleFits(vol.GetSigned8(), fSlope, fIntercept) && RescaleFits(vol.GetUnsigned8(), fSlope, fIntercept) &&
           RescaleFits(vol.GetSigned16(), fSlope, fIntercept) && RescaleFits(vol.GetUnsigned16(), fSlope, fIntercept) &&
           RescaleFits(vol.GetSigned32(), fSlope, fIntercept) && RescaleFits(vol.GetUnsigned32(), fSlope, fIntercept) &&
           RescaleFits(vol.GetSigned64(), fSlope, fIntercept) && RescaleFits(vol.GetUnsigned64(), fSlope, fIntercept) &&
           RescaleFits(vol.GetFloat(), fSlope, fIntercept);
}

}  // namespace

class Section::SectionImpl {
public:
    SectionImpl() { FreeMemory(); }
    SectionImpl(const SectionImpl&) = default;
    SectionImpl& operator=(const SectionImpl&) = default;
    virtual ~SectionImpl() = default;

    virtual void FreeMemory()
    {
        m_nPresentation = CommonImageDescription::enumPresentationMonochrome;
        m_nTechnique = CommonImageDescription::enumTechniqueNone;
        m_nProperties = CommonImageDescription::enumPropertiesVolume;
        m_fSlope = 1.0f;
        m_fIntercept = 0.0f;
        m_strRescaleType = DcsLongString("unknown");
        m_vFilterMaterials.SetSize(0, false);
        m_nFilterType = CTTypes::CTXRayDetails::enumNone;
        m_vFocalSpotSizes.SetSize(1, false);
        m_vFocalSpotSizes[0] = 0.0f;
        m_fKVP = 0.0f;
    }

    bool operator==(const SectionImpl& o) const
    {
        if (!Near(m_fSlope, o.m_fSlope) || !Near(m_fIntercept, o.m_fIntercept))
            return false;
        if (m_strRescaleType != o.m_strRescaleType)
            return false;
        if (m_vFocalSpotSizes.GetSize() != o.m_vFocalSpotSizes.GetSize())
            return false;
        for (std::uint32_t i = 0; i < m_vFocalSpotSizes.GetSize(); ++i) {
            if (!Near(m_vFocalSpotSizes[i], o.m_vFocalSpotSizes[i]))
                return false;
        }
        if (m_vFilterMaterials.GetSize() != o.m_vFilterMaterials.GetSize())
            return false;
        for (std::uint32_t i = 0; i < m_vFilterMaterials.GetSize(); ++i) {
            if (m_vFilterMaterials[i] != o.m_vFilterMaterials[i])
                return false;
        }
        if (m_nFilterType != o.m_nFilterType || m_nPresentation != o.m_nPresentation ||
            m_nTechnique != o.m_nTechnique || m_nProperties != o.m_nProperties)
            return false;
        return Near(m_fKVP, o.m_fKVP);
    }

    CommonImageDescription::PIXEL_PRESENTATION m_nPresentation;
    CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE m_nTechnique;
    CommonImageDescription::VOLUMETRIC_PROPERTIES m_nProperties;
    float m_fSlope;
    float m_fIntercept;
    DcsLongString m_strRescaleType;
    Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL> m_vFilterMaterials;
    CTTypes::CTXRayDetails::FILTER_TYPE m_nFilterType;
    Array1D<float> m_vFocalSpotSizes;
    float m_fKVP;
};

Section::Section() {}

Section::Section(int sectionId) : SectionCommon(sectionId) {}

Section::Section(const Section& section) : SectionCommon(section), m_pSectionImpl(section.m_pSectionImpl) {}

Section::~Section() { m_pSectionImpl->FreeMemory(); }

Section& Section::operator=(const Section& section)
{
    if (this != &section) {
        SectionCommon::operator=(section);
        *m_pSectionImpl = *section.m_pSectionImpl;
    }
    return *this;
}

bool Section::operator==(const Section& section) const
{
    return SectionCommon::operator==(section) && *m_pSectionImpl == *section.m_pSectionImpl;
}

bool Section::operator!=(const Section& section) const { return !(*this == section); }

void Section::FreeMemory()
{
    SectionCommon::FreeMemory();
    m_pSectionImpl->FreeMemory();
}

void Section::SetImagePixelPresentation(CommonImageDescription::PIXEL_PRESENTATION nPresentation)
{
    m_pSectionImpl->m_nPresentation = nPresentation;
}
CommonImageDescription::PIXEL_PRESENTATION Section::GetImagePixelPresentation() const
{
    return m_pSectionImpl->m_nPresentation;
}
void Section::SetImageVolumeBasedCalculationTechnique(CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE nTechnique)
{
    m_pSectionImpl->m_nTechnique = nTechnique;
}
CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE Section::GetImageVolumeBasedCalculationTechnique() const
{
    return m_pSectionImpl->m_nTechnique;
}
void Section::SetImageVolumetricProperties(CommonImageDescription::VOLUMETRIC_PROPERTIES nProperties)
{
    m_pSectionImpl->m_nProperties = nProperties;
}
CommonImageDescription::VOLUMETRIC_PROPERTIES Section::GetImageVolumetricProperties() const
{
    return m_pSectionImpl->m_nProperties;
}

void Section::SetRescaleSlope(float fSlope) { m_pSectionImpl->m_fSlope = fSlope; }
float Section::GetRescaleSlope() const { return m_pSectionImpl->m_fSlope; }
void Section::SetRescaleIntercept(float fIntercept) { m_pSectionImpl->m_fIntercept = fIntercept; }
float Section::GetRescaleIntercept() const { return m_pSectionImpl->m_fIntercept; }
void Section::SetRescaleType(const DcsLongString& strType) { m_pSectionImpl->m_strRescaleType = strType; }
const DcsLongString& Section::GetRescaleType() const { return m_pSectionImpl->m_strRescaleType; }

void Section::SetFilterMaterial(CTTypes::CTXRayDetails::FILTER_MATERIAL nFilterMaterial)
{
    m_pSectionImpl->m_vFilterMaterials.SetSize(1, false);
    m_pSectionImpl->m_vFilterMaterials[0] = nFilterMaterial;
}
CTTypes::CTXRayDetails::FILTER_MATERIAL Section::GetFilterMaterial() const
{
    const Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>& v = m_pSectionImpl->m_vFilterMaterials;
    return v.GetSize() > 0 ? v[0] : CTTypes::CTXRayDetails::enumUnknownFilterMaterial;
}
void Section::SetFilterMaterials(const Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>& vFilterMaterial)
{
    m_pSectionImpl->m_vFilterMaterials = vFilterMaterial;
}
Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>& Section::GetFilterMaterials()
{
    return m_pSectionImpl->m_vFilterMaterials;
}
const Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>& Section::GetFilterMaterials() const
{
    return m_pSectionImpl->m_vFilterMaterials;
}
void Section::SetFilterType(CTTypes::CTXRayDetails::FILTER_TYPE nFilterType)
{
    m_pSectionImpl->m_nFilterType = nFilterType;
}
CTTypes::CTXRayDetails::FILTER_TYPE Section::GetFilterType() const { return m_pSectionImpl->m_nFilterType; }

void Section::SetFocalSpotSizeInMM(float fNominalDimension)
{
    m_pSectionImpl->m_vFocalSpotSizes.SetSize(1, false);
    m_pSectionImpl->m_vFocalSpotSizes[0] = fNominalDimension;
}
float Section::GetFocalSpotSize() const
{
    const Array1D<float>& v = m_pSectionImpl->m_vFocalSpotSizes;
    return v.GetSize() > 0 ? v[0] : 0.0f;
}
bool Section::HasOneFocalSpotSize() const { return m_pSectionImpl->m_vFocalSpotSizes.GetSize() == 1; }
void Section::SetFocalSpotSizesInMM(float fSmallSize, float fLargeSize)
{
    m_pSectionImpl->m_vFocalSpotSizes.SetSize(2, false);
    m_pSectionImpl->m_vFocalSpotSizes[0] = fSmallSize;
    m_pSectionImpl->m_vFocalSpotSizes[1] = fLargeSize;
}
void Section::GetFocalSpotSize(float& fSmallSize, float& fLargeSize) const
{
    fSmallSize = GetFocalSpotSmallSize();
    fLargeSize = GetFocalSpotLargeSize();
}
float Section::GetFocalSpotSmallSize() const { return HasTwoFocalSpotSizes() ? m_pSectionImpl->m_vFocalSpotSizes[0] : 0.0f; }
float Section::GetFocalSpotLargeSize() const { return HasTwoFocalSpotSizes() ? m_pSectionImpl->m_vFocalSpotSizes[1] : 0.0f; }
bool Section::HasTwoFocalSpotSizes() const { return m_pSectionImpl->m_vFocalSpotSizes.GetSize() == 2; }
const Array1D<float>& Section::GetFocalSpotSizes() const { return m_pSectionImpl->m_vFocalSpotSizes; }

void Section::SetKVP(float fKVP) { m_pSectionImpl->m_fKVP = fKVP; }
float Section::GetKVP() const { return m_pSectionImpl->m_fKVP; }

void Section::ApplyRescaleToImage()
{
    SectionImpl& impl = *m_pSectionImpl;
    if (std::fabs(impl.m_fSlope - 1.0f) <= kSectionTolerance && std::fabs(impl.m_fIntercept) <= kSectionTolerance)
        return;
    if (!VolumeRescaleFits(GetPixelData(), impl.m_fSlope, impl.m_fIntercept))
        return;
    GetPixelData().ApplyRescale(impl.m_fSlope, impl.m_fIntercept);
    impl.m_fSlope = 1.0f;
    impl.m_fIntercept = 0.0f;
}

}  // namespace ZORVA
