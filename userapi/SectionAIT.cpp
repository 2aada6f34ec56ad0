// SectionAIT: the AIT3D section's values beside its SectionCommon part.
#include "userapi/SectionAIT.h"

#include <cmath>

namespace ZORVA {

namespace {
const float kPRCSTolerance = 0.00001f;
}  // namespace

bool SectionAIT::SectionAITImpl::operator==(const SectionAITImpl& o) const
{
    if (m_bHasPRCS != o.m_bHasPRCS)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (!(std::fabs(m_fPRCS[i] - o.m_fPRCS[i]) <= kPRCSTolerance))
            return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (m_nImageType[i] != o.m_nImageType[i])
            return false;
    }
    return m_nPixelPresentation == o.m_nPixelPresentation && m_nVolumetricProperties == o.m_nVolumetricProperties &&
           m_nTechnique == o.m_nTechnique;
}

SectionAIT::SectionAIT() : SectionCommon(0) {}
SectionAIT::SectionAIT(int sectionId) : SectionCommon(sectionId) {}
SectionAIT::SectionAIT(const SectionAIT& section) : SectionCommon(section), m_pSectionAITImpl(section.m_pSectionAITImpl)
{
}
SectionAIT::~SectionAIT() = default;

SectionAIT& SectionAIT::operator=(const SectionAIT& section)
{
    if (this != &section) {
        SectionCommon::operator=(section);
        *m_pSectionAITImpl = *section.m_pSectionAITImpl;
    }
    return *this;
}

bool SectionAIT::operator==(const SectionAIT& section) const
{
    return SectionCommon::operator==(section) && *m_pSectionAITImpl == *section.m_pSectionAITImpl;
}
bool SectionAIT::operator!=(const SectionAIT& section) const { return !(*this == section); }

void SectionAIT::FreeMemory() { *m_pSectionAITImpl = SectionAITImpl(); }

bool SectionAIT::SetPRCSToRCSOrientation(const Vector3D<float>& row, const Vector3D<float>& col)
{
    return SetPRCSToRCSOrientation(row.x, row.y, row.z, col.x, col.y, col.z);
}

bool SectionAIT::SetPRCSToRCSOrientation(float fRowX, float fRowY, float fRowZ, float fColX, float fColY, float fColZ)
{
    const float v[6] = {fRowX, fRowY, fRowZ, fColX, fColY, fColZ};
    for (int i = 0; i < 6; ++i)
        m_pSectionAITImpl->m_fPRCS[i] = v[i];
    m_pSectionAITImpl->m_bHasPRCS = true;
    return true;
}

bool SectionAIT::GetPRCSToRCSOrientation(Vector3D<float>& row, Vector3D<float>& col) const
{
    const SectionAITImpl& r = *m_pSectionAITImpl;
    if (!r.m_bHasPRCS)
        return false;
    row = Vector3D<float>(r.m_fPRCS[0], r.m_fPRCS[1], r.m_fPRCS[2]);
    col = Vector3D<float>(r.m_fPRCS[3], r.m_fPRCS[4], r.m_fPRCS[5]);
    return true;
}

bool SectionAIT::HasPRCSToRCSOrientation() const { return m_pSectionAITImpl->m_bHasPRCS; }

void SectionAIT::DeletePRCSToRCSOrientation()
{
    m_pSectionAITImpl->m_bHasPRCS = false;
    for (float& f : m_pSectionAITImpl->m_fPRCS)
        f = 0;
}

bool SectionAIT::SetImageType(int nPixelDataCharacteristics, int nImageCharacteristics, int nImageFlavor,
                              int nPixelContrast)
{
    int* p = m_pSectionAITImpl->m_nImageType;
    p[0] = nPixelDataCharacteristics;
    p[1] = nImageCharacteristics;
    p[2] = nImageFlavor;
    p[3] = nPixelContrast;
    return true;
}
int SectionAIT::GetPixelDataCharacteristics() const { return m_pSectionAITImpl->m_nImageType[0]; }
int SectionAIT::GetImageCharacteristics() const { return m_pSectionAITImpl->m_nImageType[1]; }
int SectionAIT::GetImageFlavor() const { return m_pSectionAITImpl->m_nImageType[2]; }
int SectionAIT::GetPixelContrast() const { return m_pSectionAITImpl->m_nImageType[3]; }

bool SectionAIT::SetImageDescription(int nPixelPresentation, int nVolumetricProperties, int nTechnique)
{
    m_pSectionAITImpl->m_nPixelPresentation = nPixelPresentation;
    m_pSectionAITImpl->m_nVolumetricProperties = nVolumetricProperties;
    m_pSectionAITImpl->m_nTechnique = nTechnique;
    return true;
}
bool SectionAIT::SetImagePixelPresentation(int n)
{
    m_pSectionAITImpl->m_nPixelPresentation = n;
    return true;
}
int SectionAIT::GetImagePixelPresentation() const { return m_pSectionAITImpl->m_nPixelPresentation; }
bool SectionAIT::SetImageVolumetricProperties(int n)
{
    m_pSectionAITImpl->m_nVolumetricProperties = n;
    return true;
}
int SectionAIT::GetImageVolumetricProperties() const { return m_pSectionAITImpl->m_nVolumetricProperties; }
bool SectionAIT::SetImageVolumeBasedCalculationTechnique(int n)
{
    m_pSectionAITImpl->m_nTechnique = n;
    return true;
}
int SectionAIT::GetImageVolumeBasedCalculationTechnique() const { return m_pSectionAITImpl->m_nTechnique; }

SectionAIT::SectionAITImpl* SectionAIT::GetImpl() { return &*m_pSectionAITImpl; }
const SectionAIT::SectionAITImpl* SectionAIT::GetImpl() const { return &*m_pSectionAITImpl; }

}  // namespace ZORVA
