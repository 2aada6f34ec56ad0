// SectionAIT: one section of a user-level AIT3D scan, a SectionCommon (volume and
// geometry) with the PRCS-to-RCS orientation, the frame type values and the image
// description of its frames.
#ifndef ZORVA_USERAPI_SECTIONAIT_H
#define ZORVA_USERAPI_SECTIONAIT_H

#include "core/ImplHolder.h"
#include "memory/Point3D.h"
#include "userapi/SectionCommon.h"

namespace ZORVA {

class SectionAIT : public SectionCommon {
public:
    struct SectionAITImpl {
        bool m_bHasPRCS = false;
        float m_fPRCS[6] = {0, 0, 0, 0, 0, 0};
        int m_nImageType[4] = {1, 1, 2, 9};
        int m_nPixelPresentation = 2;
        int m_nVolumetricProperties = 1;
        int m_nTechnique = 7;
        bool operator==(const SectionAITImpl& o) const;
    };

    SectionAIT();
    explicit SectionAIT(int sectionId);
    // The copy's section id is 0.
    SectionAIT(const SectionAIT& section);
    ~SectionAIT() override;

    SectionAIT& operator=(const SectionAIT& section);
    bool operator==(const SectionAIT& section) const;
    bool operator!=(const SectionAIT& section) const;

    // The values below back to their defaults; volume and geometry stay.
    void FreeMemory() override;

    bool SetPRCSToRCSOrientation(const Vector3D<float>& row, const Vector3D<float>& col);
    bool SetPRCSToRCSOrientation(float fRowX, float fRowY, float fRowZ, float fColX, float fColY, float fColZ);
    bool GetPRCSToRCSOrientation(Vector3D<float>& row, Vector3D<float>& col) const;
    bool HasPRCSToRCSOrientation() const;
    void DeletePRCSToRCSOrientation();

    // The four Frame Type values, as the AIT3D image type codes (no range test).
    bool SetImageType(int nPixelDataCharacteristics, int nImageCharacteristics, int nImageFlavor, int nPixelContrast);
    int GetPixelDataCharacteristics() const;
    int GetImageCharacteristics() const;
    int GetImageFlavor() const;
    int GetPixelContrast() const;

    bool SetImageDescription(int nPixelPresentation, int nVolumetricProperties, int nTechnique);
    bool SetImagePixelPresentation(int nPixelPresentation);
    int GetImagePixelPresentation() const;
    bool SetImageVolumetricProperties(int nVolumetricProperties);
    int GetImageVolumetricProperties() const;
    bool SetImageVolumeBasedCalculationTechnique(int nTechnique);
    int GetImageVolumeBasedCalculationTechnique() const;

    SectionAITImpl* GetImpl();
    const SectionAITImpl* GetImpl() const;

private:
    ImplHolder<SectionAITImpl> m_pSectionAITImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_SECTIONAIT_H
