// The module aggregate of one DICOS TDR object (threat detection report): the
// modules of ScannerCommon, then TDR series, frame of reference, general report,
// threat detection report, additional inspection selection criteria and threat
// sequence, all always present. The SOP Class UID is the TDR one.
//
// The reads and the write succeed when the base part and every member succeeded
// and the TDR part logged no error.
#ifndef ZORVA_MODALITY_AGGREGATES_TDRMODULE_H
#define ZORVA_MODALITY_AGGREGATES_TDRMODULE_H

#include "core/ImplHolder.h"
#include "modality/aggregates/AggregateOperations.h"
#include "modality/aggregates/ScannerCommon.h"
#include "modality/tdr/AdditionalSelectionCriteria.h"
#include "modality/tdr/ThreatDetectionReport.h"
#include "modality/tdr/ThreatSequence.h"
#include "modules/FrameOfReferenceModule.h"
#include "modules/GeneralReportModule.h"
#include "modules/TDRSeries.h"

namespace ZORVA {

class TDRModule : public ScannerCommon, public AggregateOperations<TDRModule, false, false> {
public:
    class TDRModuleImpl;

    // Default members, SOP Class UID "1.2.840.10008.5.1.4.1.1.501.3".
    TDRModule();
    // A complete copy, the source's SOP Class UID included, so that a copy equals
    // its source.
    TDRModule(const TDRModule& module);
    ~TDRModule() override;

    TDRModule& operator=(const TDRModule& module);
    bool operator==(const TDRModule& module) const;
    bool operator!=(const TDRModule& module) const;

    // FreeMemory, then the strict read: base part, then the six members in order
    // (they run even when the base part failed).
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The lenient read, releasing nothing first.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Base part, the six members, then the SOP Class UID must be the TDR one.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Releases everything and stores the TDR SOP Class UID again.
    virtual void FreeMemory();
    // Empties the manager, writes and validates into it; false leaves it empty.
    virtual bool GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog);

    // Reads from a filled manager through the virtual SetAttributes.
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog);

    bool SetSeries(const TDRTypes::TDRSeries& series);
    bool GetSeries(TDRTypes::TDRSeries& series) const;
    TDRTypes::TDRSeries& GetSeries();
    const TDRTypes::TDRSeries& GetSeries() const;

    bool SetFrameOfReference(const FrameOfReferenceModule& frame);
    bool GetFrameOfReference(FrameOfReferenceModule& frame) const;
    FrameOfReferenceModule& GetFrameOfReference();
    const FrameOfReferenceModule& GetFrameOfReference() const;

    bool SetGeneralReport(const GeneralReportModule& report);
    bool GetGeneralReport(GeneralReportModule& report) const;
    GeneralReportModule& GetGeneralReport();
    const GeneralReportModule& GetGeneralReport() const;

    bool SetThreatDetectionReport(const TDRTypes::ThreatDetectionReport& report);
    bool GetThreatDetectionReport(TDRTypes::ThreatDetectionReport& report) const;
    TDRTypes::ThreatDetectionReport& GetThreatDetectionReport();
    const TDRTypes::ThreatDetectionReport& GetThreatDetectionReport() const;

    bool SetAdditionalInspectionSelectionCriteria(const TDRTypes::AdditionalInspectionSelectionCriteria& criteria);
    bool GetAdditionalInspectionSelectionCriteria(TDRTypes::AdditionalInspectionSelectionCriteria& criteria) const;
    TDRTypes::AdditionalInspectionSelectionCriteria& GetAdditionalInspectionSelectionCriteria();
    const TDRTypes::AdditionalInspectionSelectionCriteria& GetAdditionalInspectionSelectionCriteria() const;

    bool SetThreatSequence(const TDRTypes::ThreatSequence& threats);
    bool GetThreatSequence(TDRTypes::ThreatSequence& threats) const;
    TDRTypes::ThreatSequence& GetThreatSequence();
    const TDRTypes::ThreatSequence& GetThreatSequence() const;

    // No SOP Class UID is chosen before a write: true.
    bool SelectSopClassUIDForWrite() { return true; }

private:
    ImplHolder<TDRModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_TDRMODULE_H
