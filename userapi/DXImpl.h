// DX::DXImpl: the values of a DX beside its mix-ins, and their copies into and out of
// a DXModule. Private to userapi/.
#ifndef ZORVA_USERAPI_DXIMPL_H
#define ZORVA_USERAPI_DXIMPL_H

#include <tuple>

#include "modules/AcquisitionContextSequence.h"
#include "userapi/DX.h"

namespace ZORVA {

class DX::DXImpl {
public:
    // The defaults (content date and time now).
    DXImpl();
    // Every value but the three descriptive texts; reported pixel spacings within 1e-5.
    bool operator==(const DXImpl& impl) const;
    // The values compared exactly with their own operator== (the number lists are
    // compared by length and values in operator==).
    auto Tie() const
    {
        return std::tie(m_nPresentationIntent, m_bHasFrameOfReference, m_nPixelDataCharacteristics,
                        m_nOOIImageCharacteristics, m_nPhotometric, m_nPresentationLUTShape,
                        m_nPixelIntensityRelationship, m_nPixelIntensityRelationshipSign, m_rescaleType,
                        m_nAspectVertical, m_nAspectHorizontal, m_vWindowExplanations, m_vVoiLutItems, m_nInstanceNumber, m_contentDate, m_contentTime,
                        m_bHasAcquisitionNumber, m_bHasAcquisitionDateTime, m_bHasAcquisitionDuration,
                        m_bBurnedInAnnotation, m_acquisitionContext, m_pixelSpacingDescription, m_image);
    }
    // The shape of the photometric interpretation: MONOCHROME1 INVERSE, MONOCHROME2
    // IDENTITY; any other keeps the held one.
    void DeriveLUTShape();

    // The record into the aggregate and back; each refusal logged, every step run.
    void WriteTo(DXModule& dx, ErrorLog& errorlog);
    void ReadFrom(DXModule& dx, ErrorLog& errorlog, bool bMoveData);

    PRESENTATION_INTENT_TYPE m_nPresentationIntent;
    bool m_bHasFrameOfReference;
    ImageType::PIXEL_DATA_CHARACTERISTICS m_nPixelDataCharacteristics;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS m_nOOIImageCharacteristics;
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION m_nPhotometric;
    GeneralImageModule::PRESENTATION_LUT_SHAPE m_nPresentationLUTShape;
    DcsShortText m_derivationDescription;
    bool m_bHasDerivationDescription;
    DcsLongString m_processingDescription;
    bool m_bHasProcessingDescription;
    DcsLongString m_processingCode;
    bool m_bHasProcessingCode;
    PIXEL_INTENSITY_RELATIONSHIP m_nPixelIntensityRelationship;
    PIXEL_INTENSITY_RELATIONSHIP_SIGN m_nPixelIntensityRelationshipSign;
    DcsLongString m_rescaleType;
    std::int32_t m_nAspectVertical;
    std::int32_t m_nAspectHorizontal;
    Array1D<float> m_vWindowCenters;
    Array1D<float> m_vWindowWidths;
    Array1D<DcsLongString> m_vWindowExplanations;
    Array1D<VoiLut::VoiLutItem> m_vVoiLutItems;
    std::int32_t m_nInstanceNumber;
    DcsDate m_contentDate;
    DcsTime m_contentTime;
    std::int32_t m_nAcquisitionNumber;
    bool m_bHasAcquisitionNumber;
    DcsDateTime m_acquisitionDateTime;
    bool m_bHasAcquisitionDateTime;
    double m_fAcquisitionDuration;
    bool m_bHasAcquisitionDuration;
    bool m_bBurnedInAnnotation;
    Array1D<float> m_vReportedPixelSpacing;
    AcquisitionContextSequence m_acquisitionContext;
    Array1D<float> m_vPixelSpacing;
    DcsLongString m_pixelSpacingDescription;
    Image2D m_image;
    Array1D<unsigned char> m_vRed;
    Array1D<unsigned char> m_vGreen;
    Array1D<unsigned char> m_vBlue;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_DXIMPL_H
