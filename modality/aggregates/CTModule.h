// The module aggregate of one DICOS CT image object: the modules of
// ScannerCommon, then CT series, frame of reference, CT image, X-ray equipment,
// CT multiframe functional groups and acquisition context, always present, and
// multiframe dimension and TIP image when the object has them. The SOP Class UID
// follows the series' SDI/CDI data type and the image's pixel format; a new
// CTModule has "1.2.840.10008.5.1.4.1.1.501.1".
//
// The module operations run every member even after an earlier one failed, so
// that every problem is logged, and return the conjunction of the members'
// results; the only message of the aggregate's own is the SOP Class UID rule of
// IsValid.
#ifndef ZORVA_MODALITY_AGGREGATES_CTMODULE_H
#define ZORVA_MODALITY_AGGREGATES_CTMODULE_H

#include "core/ImplHolder.h"
#include "modality/aggregates/AggregateOperations.h"
#include "modality/aggregates/ScannerCommon.h"
#include "modality/ct/CTImage.h"
#include "modality/ct/CTMultiframeFunctionalGroups.h"
#include "modality/ct/CTSeries.h"
#include "modality/dx/XRayEquipmentModule.h"
#include "modules/AcquisitionContextSequence.h"
#include "modules/FrameOfReferenceModule.h"
#include "modules/MultiframeDimensionModule.h"
#include "modules/TipImage.h"

namespace ZORVA {

class CTModule : public ScannerCommon, public AggregateOperations<CTModule, true, true> {
public:
    class CTModuleImpl;

    // Default members, no optional module, SOP Class UID "1.2.840.10008.5.1.4.1.1.501.1".
    CTModule();
    CTModule(const CTModule& module);
    ~CTModule() override;

    CTModule& operator=(const CTModule& module);
    // Optional modules: both absent is equal, one absent is unequal.
    bool operator==(const CTModule& module) const;
    bool operator!=(const CTModule& module) const;

    // FreeMemory, then the strict read: base part, the six always-present modules,
    // the multiframe dimension when (0020,9221) or (0020,9222) is present and the
    // TIP image when (4010,1039) is.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // SOP Class UID selection (result ignored), then base part and CT part.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The lenient read; nothing is released, an optional module not triggered keeps
    // its values.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Base part, CT part, then the SOP Class UID must be a CT one.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Releases everything and stores "1.2.840.10008.5.1.4.1.1.501.1" again.
    virtual void FreeMemory();
    virtual bool GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog);

    // Stores the CT SOP Class UID of the image's pixel format and the series' data
    // type (SetCTSopClassUID); false, nothing stored, when Bits Allocated is none of
    // 8, 16, 32, 64 and the pixel data is not float.
    bool SelectSopClassUIDForWrite();

    bool SetSeries(const CTTypes::CTSeries& module);
    bool GetSeries(CTTypes::CTSeries& module) const;
    CTTypes::CTSeries& GetSeries();
    const CTTypes::CTSeries& GetSeries() const;
    bool SetFrameOfReference(const FrameOfReferenceModule& module);
    bool GetFrameOfReference(FrameOfReferenceModule& module) const;
    FrameOfReferenceModule& GetFrameOfReference();
    const FrameOfReferenceModule& GetFrameOfReference() const;
    bool SetXRayEquipment(const XRayEquipmentModule& module);
    bool GetXRayEquipment(XRayEquipmentModule& module) const;
    XRayEquipmentModule& GetXRayEquipment();
    const XRayEquipmentModule& GetXRayEquipment() const;
    bool SetImage(const CTTypes::CTImage& module);
    bool GetImage(CTTypes::CTImage& module) const;
    CTTypes::CTImage& GetImage();
    const CTTypes::CTImage& GetImage() const;
    bool SetMultiframeFunctionalGroups(const CTTypes::CTMultiframeFunctionalGroups& module);
    bool GetMultiframeFunctionalGroups(CTTypes::CTMultiframeFunctionalGroups& module) const;
    CTTypes::CTMultiframeFunctionalGroups& GetMultiframeFunctionalGroups();
    const CTTypes::CTMultiframeFunctionalGroups& GetMultiframeFunctionalGroups() const;
    bool SetAcquisitionContext(const AcquisitionContextSequence& module);
    bool GetAcquisitionContext(AcquisitionContextSequence& module) const;
    AcquisitionContextSequence& GetAcquisitionContext();
    const AcquisitionContextSequence& GetAcquisitionContext() const;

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
    ImplHolder<CTModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_CTMODULE_H
