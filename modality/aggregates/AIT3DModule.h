// The module aggregate of one DICOS AIT3D object, a three-dimensional image whose
// slices are the frames of one multiframe image: the modules of ScannerCommon,
// then AIT3D series, inspection selection criteria, frame of reference,
// multiframe functional groups, acquisition context and AIT3D image, always
// present, and the multiframe dimension and TIP image modules when the object has
// them. The SOP Class UID follows the image's pixel format.
//
// The module operations run every member even after an earlier one failed, so
// that every problem is logged, and return the conjunction of the results.
#ifndef ZORVA_MODALITY_AGGREGATES_AIT3DMODULE_H
#define ZORVA_MODALITY_AGGREGATES_AIT3DMODULE_H

#include "core/ImplHolder.h"
#include "modality/ait/AIT3DImage.h"
#include "modality/ait/AIT3DMultiframeFunctionalGroups.h"
#include "modality/ait/AIT3DSeries.h"
#include "modality/aggregates/AggregateOperations.h"
#include "modality/aggregates/ScannerCommon.h"
#include "modules/AcquisitionContextSequence.h"
#include "modules/FrameOfReferenceModule.h"
#include "modules/MultiframeDimensionModule.h"
#include "modules/SelectionCriteriaModule.h"
#include "modules/TipImage.h"

namespace ZORVA {

class AIT3DModule : public ScannerCommon, public AggregateOperations<AIT3DModule, true, true> {
public:
    class AIT3DModuleImpl;

    // Empty modules, no optional module, SOP Class UID "1.2.840.10008.5.1.4.1.1.501.5".
    AIT3DModule();
    AIT3DModule(const AIT3DModule& module);
    ~AIT3DModule() override;

    AIT3DModule& operator=(const AIT3DModule& module);
    // An optional module present on one side only makes the aggregates unequal.
    bool operator==(const AIT3DModule& module) const;
    bool operator!=(const AIT3DModule& module) const;

    // FreeMemory, then the strict read: base part, the six always-present modules,
    // then the multiframe dimension when (0020,9221) or (0020,9222) is present and
    // the TIP image when (4010,1039) is.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // SOP Class UID selection (result ignored), then base part and AIT3D part.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The lenient read; nothing is released, an optional module not triggered keeps
    // its values.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Base part, AIT3D part, then the SOP Class UID must be an AIT3D one.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Releases everything and stores the plain AIT3D SOP Class UID again.
    virtual void FreeMemory();
    virtual bool GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog);

    // Stores the AIT3D SOP Class UID of the image's pixel format: float, 8 or 16,
    // 32 or 64 bits; false, nothing stored, for any other Bits Allocated.
    static bool SelectSopClassUID(SopCommonModule& sopCommon, const AIT3DTypes::AIT3DImage& image);
    bool SelectSopClassUIDForWrite();

    bool SetSeries(const AIT3DTypes::AIT3DSeries& module);
    bool GetSeries(AIT3DTypes::AIT3DSeries& module) const;
    AIT3DTypes::AIT3DSeries& GetSeries();
    const AIT3DTypes::AIT3DSeries& GetSeries() const;
    bool SetInspectionSelectionCriteria(const InspectionSelectionCriteria& module);
    bool GetInspectionSelectionCriteria(InspectionSelectionCriteria& module) const;
    InspectionSelectionCriteria& GetInspectionSelectionCriteria();
    const InspectionSelectionCriteria& GetInspectionSelectionCriteria() const;
    bool SetFrameOfReference(const FrameOfReferenceModule& module);
    bool GetFrameOfReference(FrameOfReferenceModule& module) const;
    FrameOfReferenceModule& GetFrameOfReference();
    const FrameOfReferenceModule& GetFrameOfReference() const;
    bool SetMultiframeFunctionalGroups(const AIT3DTypes::AIT3DMultiframeFunctionalGroups& module);
    bool GetMultiframeFunctionalGroups(AIT3DTypes::AIT3DMultiframeFunctionalGroups& module) const;
    AIT3DTypes::AIT3DMultiframeFunctionalGroups& GetMultiframeFunctionalGroups();
    const AIT3DTypes::AIT3DMultiframeFunctionalGroups& GetMultiframeFunctionalGroups() const;
    bool SetAcquisitionContext(const AcquisitionContextSequence& module);
    bool GetAcquisitionContext(AcquisitionContextSequence& module) const;
    AcquisitionContextSequence& GetAcquisitionContext();
    const AcquisitionContextSequence& GetAcquisitionContext() const;
    bool SetImage(const AIT3DTypes::AIT3DImage& module);
    bool GetImage(AIT3DTypes::AIT3DImage& module) const;
    AIT3DTypes::AIT3DImage& GetImage();
    const AIT3DTypes::AIT3DImage& GetImage() const;

    // Optional modules: copy in creates; copy out is false (argument untouched) when
    // absent; the access forms are null when absent and never create; Allocate
    // creates when absent; Delete removes.
    bool SetMultiframeDimension(const MultiframeDimensionModule& module);
    bool GetMultiframeDimension(MultiframeDimensionModule& module) const;
    MultiframeDimensionModule* GetMultiframeDimension();
    const MultiframeDimensionModule* GetMultiframeDimension() const;
    void AllocateMultiframeDimension();
    void DeleteMultiframeDimension();
    bool SetTipImage(const TipImage& module);
    bool GetTipImage(TipImage& module) const;
    TipImage* GetTipImage();
    const TipImage* GetTipImage() const;
    void AllocateTipImage();
    void DeleteTipImage();

private:
    ImplHolder<AIT3DModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_AIT3DMODULE_H
