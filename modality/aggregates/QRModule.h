// The module aggregate of one DICOS QR object (measurements of detected target
// materials): the modules of ScannerCommon, then QR series, inspection
// selection criteria, QR measurements and acquisition context, always present,
// and a TIP image when the object has one. The SOP Class UID is the QR one.
#ifndef ZORVA_MODALITY_AGGREGATES_QRMODULE_H
#define ZORVA_MODALITY_AGGREGATES_QRMODULE_H

#include "core/ImplHolder.h"
#include "modality/aggregates/AggregateOperations.h"
#include "modality/aggregates/ScannerCommon.h"
#include "modality/qr/QRMeasurements.h"
#include "modules/AcquisitionContextSequence.h"
#include "modules/QRSeries.h"
#include "modules/SelectionCriteriaModule.h"
#include "modules/TipImage.h"

namespace ZORVA {

class QRModule : public ScannerCommon, public AggregateOperations<QRModule, false, true> {
public:
    class QRModuleImpl;

    // Default members, no TIP image, SOP Class UID "1.2.840.10008.5.1.4.1.1.501.6".
    QRModule();
    // A complete copy, the source's SOP Class UID included.
    QRModule(const QRModule& module);
    ~QRModule() override;

    QRModule& operator=(const QRModule& module);
    bool operator==(const QRModule& module) const;
    bool operator!=(const QRModule& module) const;

    // FreeMemory, then the base part's strict read; the QR part (series, inspection
    // selection criteria, measurements, acquisition context, then the TIP image when
    // (4010,1039) is present) only when the base part succeeded.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base part, then the QR part only when the base part succeeded.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // As SetAttributes without releasing anything first, with the lenient reads.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base part, the QR part, then the SOP Class UID must be the QR one.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Releases everything and stores the QR SOP Class UID again.
    virtual void FreeMemory();
    // Empties the manager, writes and validates into it; false leaves it empty.
    virtual bool GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog);

    bool SetSeries(const QRTypes::QRSeries& series);
    bool GetSeries(QRTypes::QRSeries& series) const;
    QRTypes::QRSeries& GetSeries();
    const QRTypes::QRSeries& GetSeries() const;

    bool SetInspectionSelectionCriteria(const InspectionSelectionCriteria& criteria);
    bool GetInspectionSelectionCriteria(InspectionSelectionCriteria& criteria) const;
    InspectionSelectionCriteria& GetInspectionSelectionCriteria();
    const InspectionSelectionCriteria& GetInspectionSelectionCriteria() const;

    bool SetMeasurements(const QRTypes::QRMeasurements& measurements);
    bool GetMeasurements(QRTypes::QRMeasurements& measurements) const;
    QRTypes::QRMeasurements& GetMeasurements();
    const QRTypes::QRMeasurements& GetMeasurements() const;

    bool SetAcquisitionContext(const AcquisitionContextSequence& context);
    bool GetAcquisitionContext(AcquisitionContextSequence& context) const;
    AcquisitionContextSequence& GetAcquisitionContext();
    const AcquisitionContextSequence& GetAcquisitionContext() const;

    // The TIP image: copy in creates it; copy out is false when absent; the access
    // forms are null when absent and never create it.
    bool SetTipImage(const TipImage& tip);
    bool GetTipImage(TipImage& tip) const;
    TipImage* GetTipImage();
    const TipImage* GetTipImage() const;
    void AllocateTipImage();
    void DeleteTipImage();

    // No SOP Class UID is chosen before a write: true.
    bool SelectSopClassUIDForWrite() { return true; }

private:
    ImplHolder<QRModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_QRMODULE_H
