// The module aggregate of one DICOS AIT 2D image object: the modules of
// ScannerCommon, then series, inspection selection criteria, image, functional
// group macros and acquisition context, always present, and frame of reference,
// overlay planes, image histogram and TIP image under presence flags. A member
// whose flag is clear is neither written, validated nor returned by the pointer
// getters.
//
// Every module operation runs all members and is true exactly when every member
// succeeded and no error was added to the log.
#ifndef ZORVA_MODALITY_AGGREGATES_AIT2DMODULE_H
#define ZORVA_MODALITY_AGGREGATES_AIT2DMODULE_H

#include "core/ImplHolder.h"
#include "modality/ait/AIT2DFunctionalGroupMacros.h"
#include "modality/ait/AIT2DImage.h"
#include "modality/ait/AIT2DSeries.h"
#include "modality/aggregates/AggregateOperations.h"
#include "modality/aggregates/ScannerCommon.h"
#include "modules/AcquisitionContextSequence.h"
#include "modules/FrameOfReferenceModule.h"
#include "modules/ImageHistogramModule.h"
#include "modules/OverlayPlaneModule.h"
#include "modules/SelectionCriteriaModule.h"
#include "modules/TipImage.h"

namespace ZORVA {

class AIT2DModule : public ScannerCommon, public AggregateOperations<AIT2DModule, true, true> {
public:
    class AIT2DModuleImpl;

    // Default members, no optional member, SOP Class UID "1.2.840.10008.5.1.4.1.1.501.4".
    AIT2DModule();
    AIT2DModule(const AIT2DModule& module);
    ~AIT2DModule() override;

    AIT2DModule& operator=(const AIT2DModule& module);
    // Optional members whose flags are clear on both sides are not compared.
    bool operator==(const AIT2DModule& module) const;
    bool operator!=(const AIT2DModule& module) const;

    // FreeMemory, then the strict read; the frame of reference is present when
    // (0020,0052) or (0020,1040) is, the overlay planes when a group 6000 to 601E is,
    // the histogram with (0060,3000) and the TIP image with (4010,1039).
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Selects the SOP Class UID from the image's pixel format, then writes.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The lenient read; an optional member is read, and marked present, when its
    // trigger attributes are there; otherwise member and flag stay as they were.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The members, then the SOP Class UID must be an AIT 2D one.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Copies the module in, then stores the plain AIT 2D SOP Class UID again.
    bool SetSopCommon(const SopCommonModule& module) override;

    // Releases everything and stores the plain AIT 2D SOP Class UID again.
    virtual void FreeMemory();
    virtual bool GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog);

    // Stores the AIT 2D SOP Class UID of the image's pixel format: float, 8 or 16,
    // 32 or 64 bits; false, nothing stored, for any other Bits Allocated.
    static bool SelectSopClassUID(SopCommonModule& sopCommon, const AIT2DTypes::AIT2DImage& image);
    bool SelectSopClassUIDForWrite();

    bool SetSeries(const AIT2DTypes::AIT2DSeries& module);
    bool GetSeries(AIT2DTypes::AIT2DSeries& module) const;
    AIT2DTypes::AIT2DSeries& GetSeries();
    const AIT2DTypes::AIT2DSeries& GetSeries() const;
    AIT2DTypes::AIT2DSeries& GetSeriesModule();
    const AIT2DTypes::AIT2DSeries& GetSeriesModule() const;
    bool SetInspectionSelectionCriteria(const InspectionSelectionCriteria& module);
    bool GetInspectionSelectionCriteria(InspectionSelectionCriteria& module) const;
    InspectionSelectionCriteria& GetInspectionSelectionCriteria();
    const InspectionSelectionCriteria& GetInspectionSelectionCriteria() const;
    bool SetImage(const AIT2DTypes::AIT2DImage& module);
    bool GetImage(AIT2DTypes::AIT2DImage& module) const;
    AIT2DTypes::AIT2DImage& GetImage();
    const AIT2DTypes::AIT2DImage& GetImage() const;
    bool SetFunctionalGroupMacros(const AIT2DTypes::AIT2DFunctionalGroupMacros& module);
    bool GetFunctionalGroupMacros(AIT2DTypes::AIT2DFunctionalGroupMacros& module) const;
    AIT2DTypes::AIT2DFunctionalGroupMacros& GetFunctionalGroupMacros();
    const AIT2DTypes::AIT2DFunctionalGroupMacros& GetFunctionalGroupMacros() const;
    bool SetAcquisitionContext(const AcquisitionContextSequence& module);
    bool GetAcquisitionContext(AcquisitionContextSequence& module) const;
    AcquisitionContextSequence& GetAcquisitionContext();
    const AcquisitionContextSequence& GetAcquisitionContext() const;

    // Optional members: copy in marks present; copy out is false (nothing copied)
    // when absent; the pointer forms are null when absent; Allocate marks present;
    // Delete marks absent and frees the member's values.
    bool SetFrameOfReference(const FrameOfReferenceModule& module);
    bool GetFrameOfReference(FrameOfReferenceModule& module) const;
    FrameOfReferenceModule* GetFrameOfReference();
    const FrameOfReferenceModule* GetFrameOfReference() const;
    void AllocateFrameOfReference();
    void DeleteFrameOfReference();
    bool SetOverlay(const OverlayPlaneModule& module);
    bool GetOverlay(OverlayPlaneModule& module) const;
    OverlayPlaneModule* GetOverlay();
    const OverlayPlaneModule* GetOverlay() const;
    void AllocateOverlay();
    void DeleteOverlay();
    bool SetImageHistogram(const ImageHistogramModule& module);
    bool GetImageHistogram(ImageHistogramModule& module) const;
    ImageHistogramModule* GetImageHistogram();
    const ImageHistogramModule* GetImageHistogram() const;
    void AllocateImageHistogram();
    void DeleteImageHistogram();
    bool SetTipImage(const TipImage& module);
    bool GetTipImage(TipImage& module) const;
    TipImage* GetTipImage();
    const TipImage* GetTipImage() const;
    void AllocateTipImage();
    void DeleteTipImage();

private:
    ImplHolder<AIT2DModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_AIT2DMODULE_H
