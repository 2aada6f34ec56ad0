// AIT2D::ImplAIT2D: the values of an AIT2D beside its mix-ins. Private to userapi/.
#ifndef ZORVA_USERAPI_AIT2DIMPL_H
#define ZORVA_USERAPI_AIT2DIMPL_H

#include <tuple>

#include "core/DcsTextValues.h"
#include "userapi/AIT2D.h"

namespace ZORVA {

class AIT2D::ImplAIT2D {
public:
    ImplAIT2D();
    // Every value but the frame-of-reference flag and the presentation LUT shape.
    bool operator==(const ImplAIT2D& impl) const;
    // The values compared exactly; the three optional texts, which count only when
    // present, are left to operator==.
    auto Tie() const
    {
        return std::tie(m_nPresentationIntent, m_nInspectionSelectionCriteria, m_nInstanceNumber, m_contentDate,
                        m_contentTime, m_bBurnedInAnnotation, m_nPixelDataCharacteristics, m_nImageCharacteristics,
                        m_nDeviceType, m_nPhotometric, m_nPixelIntensityRelationship,
                        m_nPixelIntensityRelationshipSign, m_bCalibrationImage, m_fWindowCenter, m_fWindowWidth,
                        m_vVoiLutItems, m_image, m_vRed, m_vGreen, m_vBlue);
    }

    int m_nPresentationIntent;
    int m_nInspectionSelectionCriteria;
    bool m_bHasFrameOfReference;
    int m_nInstanceNumber;
    DcsDate m_contentDate;
    DcsTime m_contentTime;
    bool m_bBurnedInAnnotation;
    int m_nPixelDataCharacteristics;
    int m_nImageCharacteristics;
    int m_nDeviceType;
    int m_nPresentationLUTShape;
    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION m_nPhotometric;
    int m_nPixelIntensityRelationship;
    int m_nPixelIntensityRelationshipSign;
    DcsShortText m_derivationDescription;
    bool m_bHasDerivationDescription;
    DcsLongString m_processingDescription;
    bool m_bHasProcessingDescription;
    DcsLongString m_processingCode;
    bool m_bHasProcessingCode;
    bool m_bCalibrationImage;
    float m_fWindowCenter;
    float m_fWindowWidth;
    Array1D<VoiLut::VoiLutItem> m_vVoiLutItems;
    Image2D m_image;
    Array1D<unsigned char> m_vRed;
    Array1D<unsigned char> m_vGreen;
    Array1D<unsigned char> m_vBlue;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_AIT2DIMPL_H
