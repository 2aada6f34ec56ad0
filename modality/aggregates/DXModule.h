// The module aggregate of one DICOS DX (digital X-ray) image object: the modules
// of ScannerCommon, then DX series, DX image, DX detector, X-ray generation,
// acquisition context and X-ray equipment, always present, and frame of
// reference, DX positioning, X-ray filtration, image histogram, overlay, TIP
// image and basic pixel spacing calibration when the object has them. The SOP
// Class UID follows the series' presentation intent and the image's pixel
// format; a new DXModule has none.
#ifndef ZORVA_MODALITY_AGGREGATES_DXMODULE_H
#define ZORVA_MODALITY_AGGREGATES_DXMODULE_H

#include "core/ImplHolder.h"
#include "modality/aggregates/AggregateOperations.h"
#include "modality/aggregates/ScannerCommon.h"
#include "modality/dx/DXDetector.h"
#include "modality/dx/DXImage.h"
#include "modality/dx/DXPositioning.h"
#include "modality/dx/DXSeries.h"
#include "modality/dx/XRayEquipmentModule.h"
#include "modality/dx/XRayFiltration.h"
#include "modality/dx/XRayGeneration.h"
#include "modules/AcquisitionContextSequence.h"
#include "modules/BasicPixelSpacingCalibrationMacro.h"
#include "modules/FrameOfReferenceModule.h"
#include "modules/ImageHistogramModule.h"
#include "modules/OverlayPlaneModule.h"
#include "modules/TipImage.h"

namespace ZORVA {

class DXModule : public ScannerCommon, public AggregateOperations<DXModule, true, false> {
public:
    class DXModuleImpl;

    DXModule();
    DXModule(const DXModule& module);
    ~DXModule() override;

    DXModule& operator=(const DXModule& module);
    bool operator==(const DXModule& module) const;
    bool operator!=(const DXModule& module) const;

    // FreeMemory, then the strict read: base part, the six always-present modules,
    // then each optional module whose trigger attributes the manager holds.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // SOP Class UID selection (result ignored), then base part and DX part.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The lenient read; nothing is released, an optional module not triggered keeps
    // its values.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Base part, DX part, then the SOP Class UID rules.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Releases everything; the SOP Class UID stays empty.
    virtual void FreeMemory();
    virtual bool GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog);

    // Store the plain presentation (processing) SOP Class UID and set the series'
    // presentation intent to match.
    void SetForPresentation();
    void SetForProcessing();

    // Stores the DX SOP Class UID of the image's pixel format and the intent (the
    // presentation column for enumPresentation, the processing one otherwise); false,
    // nothing stored, when Bits Allocated is none of 8, 16, 32, 64.
    static bool SelectSopClassUID(SopCommonModule& sopCommon, const DXTypes::DXImage& image,
                                  DXTypes::DXSeries::PRESENTATION_INTENT_TYPE nIntent);
    bool SelectSopClassUIDForWrite();

    bool SetSeries(const DXTypes::DXSeries& module);
    bool GetSeries(DXTypes::DXSeries& module) const;
    DXTypes::DXSeries& GetSeries();
    const DXTypes::DXSeries& GetSeries() const;
    bool SetImage(const DXTypes::DXImage& module);
    bool GetImage(DXTypes::DXImage& module) const;
    DXTypes::DXImage& GetImage();
    const DXTypes::DXImage& GetImage() const;
    bool SetDetector(const DXTypes::DXDetector& module);
    bool GetDetector(DXTypes::DXDetector& module) const;
    DXTypes::DXDetector& GetDetector();
    const DXTypes::DXDetector& GetDetector() const;
    bool SetXRayGeneration(const DXTypes::XRayGeneration& module);
    bool GetXRayGeneration(DXTypes::XRayGeneration& module) const;
    DXTypes::XRayGeneration& GetXRayGeneration();
    const DXTypes::XRayGeneration& GetXRayGeneration() const;
    bool SetAcquisitionContext(const AcquisitionContextSequence& module);
    bool GetAcquisitionContext(AcquisitionContextSequence& module) const;
    AcquisitionContextSequence& GetAcquisitionContext();
    const AcquisitionContextSequence& GetAcquisitionContext() const;
    bool SetXRayEquipment(const XRayEquipmentModule& module);
    bool GetXRayEquipment(XRayEquipmentModule& module) const;
    XRayEquipmentModule& GetXRayEquipment();
    const XRayEquipmentModule& GetXRayEquipment() const;

    // Optional modules: copy in creates; copy out is false when absent; the access
    // forms are null when absent and never create; Allocate creates when absent.
    bool SetFrameOfReference(const FrameOfReferenceModule& module);
    bool GetFrameOfReference(FrameOfReferenceModule& module) const;
    FrameOfReferenceModule* GetFrameOfReference();
    const FrameOfReferenceModule* GetFrameOfReference() const;
    void AllocateFrameOfReference();
    bool SetPositioning(const DXTypes::DXPositioning& module);
    bool GetPositioning(DXTypes::DXPositioning& module) const;
    DXTypes::DXPositioning* GetPositioning();
    const DXTypes::DXPositioning* GetPositioning() const;
    void AllocatePositioning();
    bool SetXRayFiltration(const DXTypes::XRayFiltration& module);
    bool GetXRayFiltration(DXTypes::XRayFiltration& module) const;
    DXTypes::XRayFiltration* GetXRayFiltration();
    const DXTypes::XRayFiltration* GetXRayFiltration() const;
    void AllocateXRayFiltration();
    bool SetImageHistogram(const ImageHistogramModule& module);
    bool GetImageHistogram(ImageHistogramModule& module) const;
    ImageHistogramModule* GetImageHistogram();
    const ImageHistogramModule* GetImageHistogram() const;
    void AllocateImageHistogram();
    bool SetOverlay(const OverlayPlaneModule& module);
    bool GetOverlay(OverlayPlaneModule& module) const;
    OverlayPlaneModule* GetOverlay();
    const OverlayPlaneModule* GetOverlay() const;
    void AllocateOverlay();
    bool SetTipImage(const TipImage& module);
    bool GetTipImage(TipImage& module) const;
    TipImage* GetTipImage();
    const TipImage* GetTipImage() const;
    void AllocateTipImage();
    bool SetBasicPixelSpacingCalibration(const BasicPixelSpacingCalibrationMacro& module);
    bool GetBasicPixelSpacingCalibration(BasicPixelSpacingCalibrationMacro& module) const;
    BasicPixelSpacingCalibrationMacro* GetBasicPixelSpacingCalibration();
    const BasicPixelSpacingCalibrationMacro* GetBasicPixelSpacingCalibration() const;
    void AllocateBasicPixelSpacingCalibration();

private:
    ImplHolder<DXModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_DXMODULE_H
