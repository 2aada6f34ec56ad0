// Section: one section of a user-level CT scan, a SectionCommon (volume and
// geometry) with the pixel presentation, rescale and X-ray values of its slices.
#ifndef ZORVA_USERAPI_SECTION_H
#define ZORVA_USERAPI_SECTION_H

#include "core/Array1D.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/CommonImageDescription.h"
#include "userapi/SectionCommon.h"

namespace ZORVA {

class Section : public SectionCommon {
public:
    class SectionImpl;

    Section();
    explicit Section(int sectionId);
    // The copy's section id is 0.
    Section(const Section& section);
    ~Section() override;

    Section& operator=(const Section& section);
    bool operator==(const Section& section) const;
    bool operator!=(const Section& section) const;

    // SectionCommon's FreeMemory, then every value below back to its default.
    void FreeMemory() override;

    void SetImagePixelPresentation(CommonImageDescription::PIXEL_PRESENTATION nPresentation);
    CommonImageDescription::PIXEL_PRESENTATION GetImagePixelPresentation() const;
    void SetImageVolumeBasedCalculationTechnique(CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE nTechnique);
    CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE GetImageVolumeBasedCalculationTechnique() const;
    void SetImageVolumetricProperties(CommonImageDescription::VOLUMETRIC_PROPERTIES nProperties);
    CommonImageDescription::VOLUMETRIC_PROPERTIES GetImageVolumetricProperties() const;

    void SetRescaleSlope(float fSlope);
    float GetRescaleSlope() const;
    void SetRescaleIntercept(float fIntercept);
    float GetRescaleIntercept() const;
    void SetRescaleType(const DcsLongString& strType);
    const DcsLongString& GetRescaleType() const;

    void SetFilterMaterial(CTTypes::CTXRayDetails::FILTER_MATERIAL nFilterMaterial);
    // The first material, or enumUnknownFilterMaterial without one.
    CTTypes::CTXRayDetails::FILTER_MATERIAL GetFilterMaterial() const;
    void SetFilterMaterials(const Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>& vFilterMaterial);
    Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>& GetFilterMaterials();
    const Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>& GetFilterMaterials() const;
    void SetFilterType(CTTypes::CTXRayDetails::FILTER_TYPE nFilterType);
    CTTypes::CTXRayDetails::FILTER_TYPE GetFilterType() const;

    // One nominal focal spot size, or a small and a large one.
    void SetFocalSpotSizeInMM(float fNominalDimension);
    float GetFocalSpotSize() const;
    bool HasOneFocalSpotSize() const;
    void SetFocalSpotSizesInMM(float fSmallSize, float fLargeSize);
    // Both 0.0 unless the section has exactly two sizes.
    void GetFocalSpotSize(float& fSmallSize, float& fLargeSize) const;
    float GetFocalSpotSmallSize() const;
    float GetFocalSpotLargeSize() const;
    bool HasTwoFocalSpotSizes() const;
    const Array1D<float>& GetFocalSpotSizes() const;

    void SetKVP(float fKVP);
    float GetKVP() const;

    // Applies slope and intercept to the pixels and makes the rescale the identity.
    // Nothing changes when the rescale is the identity already, or when some rescaled
    // value would not fit the volume's element type (NaN and infinite voxels of a float
    // volume fit; a finite one fits when its result lies in the float range).
    void ApplyRescaleToImage();

private:
    ImplHolder<SectionImpl> m_pSectionImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_SECTION_H
