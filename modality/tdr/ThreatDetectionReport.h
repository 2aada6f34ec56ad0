// The report level of a threat detection report: the kind of report and who or what
// produced it, the overall alarm decision and its time, whether processing was
// aborted and why, the algorithm, the object counts and the processing time. An
// OPERATOR report carries the operator's identification in the Operator
// Identification Sequence (0008,1072).
#ifndef ZORVA_MODALITY_TDR_THREATDETECTIONREPORT_H
#define ZORVA_MODALITY_TDR_THREATDETECTIONREPORT_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDateTime.h"
#include "core/DcsPersonName.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"
#include "modules/IdentificationEncodingType.h"
#include "modules/PersonIdentificationMacro.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace TDRTypes {

class ThreatDetectionReport {
public:
    // Unsigned 32-bit enumerations: callers may pass any number; the setters refuse
    // the numbers past each table.
    enum TDR_TYPE : std::uint32_t {
        enumUnknownTDRType = 0,
        enumMachine = 1,       // "MACHINE" (also read from "ATR")
        enumOperator = 2,      // "OPERATOR"
        enumGroundTruth = 3,   // "GROUND TRUTH"
        enumAggregate = 4,     // "AGGREGATE"
        enumModAggregate = 5,  // "MOD_AGGREGATE"
        enumUndefined = 6      // "UNDEFINED"
    };
    enum ALARM_DECISION : std::uint32_t { enumUnknownAlarmDecision = 0, enumAlarm = 1, enumClear = 2 };
    enum ABORT_FLAG : std::uint32_t { enumUnknownAbortFlag = 0, enumAbort = 1, enumSuccess = 2 };
    enum ABORT_REASON : std::uint32_t {
        enumUnknownAbortReason = 0,
        enumOversizeBag = 1,
        enumClippedBag = 2,
        enumIncompleteScan = 3,
        enumFailedRecon = 4,
        enumTimeout = 5,
        enumNotReviewed = 6,
        enumUnknownDataType = 7,
        enumUserInterrupt = 8,
        enumOutOfBounds = 9
    };

    // The operator of an OPERATOR report: code item 1 holds the operator's id (Code
    // Value), its issuer (Coding Scheme Designator) and name (Code Meaning); code item
    // 2 the identification encoding type of context DCS4. Organization Name and the
    // Organization Code Sequence ("ORG", "DICOS") hold the issuer.
    class OperatorIdentification : public PersonIdentificationMacro {
    public:
        class ImplOperatorIdentification;

        // Two empty code items, encoding type 0.
        OperatorIdentification();
        OperatorIdentification(const OperatorIdentification& identification);
        ~OperatorIdentification() override;
        OperatorIdentification& operator=(const OperatorIdentification& identification);
        bool operator==(const OperatorIdentification& identification) const;
        bool operator!=(const OperatorIdentification& identification) const;

        // Read from, written into and checked under the Operator Identification
        // Sequence of the given manager; true when no error was added. SetAttributes
        // starts from FreeMemory.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
        // No code items remain; encoding type 0.
        void FreeMemory() override;
        // Always false: the codes are not replaced as a whole.
        bool SetPersonIdentificationCodeSequence(const Array1D<CodeSequence>& codes) override;
        using PersonIdentificationMacro::AddPersonIdentificationCode;
        using PersonIdentificationMacro::GetPersonIdentificationCodeSequence;

        ImplOperatorIdentification* GetImpl();
        const ImplOperatorIdentification* GetImpl() const;

        // Stores the encoding type; then fills both code items and the organisation
        // (false, only the type stored, when a code item is missing).
        bool SetIdentification(const DcsShortString& strId, const DcsShortString& strIssuer,
                               const DcsPersonName& name,
                               IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType);
        // False without a first code item.
        bool GetIdentification(DcsString& strId, DcsString& strIssuer, DcsString& strName,
                               IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE& nType) const;
        // False unless both code items exist.
        bool GetIdentificationCodes(CodeSequence& id, CodeSequence& type) const;
        IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE GetEncodingType() const;

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ImplOperatorIdentification> m_pOperatorImpl;
    };

    class ImplThreatDetectionReport;

    ThreatDetectionReport();
    ThreatDetectionReport(const ThreatDetectionReport& report);
    virtual ~ThreatDetectionReport();
    ThreatDetectionReport& operator=(const ThreatDetectionReport& report);
    // Every value equal; floating values compared exactly (a NaN never equals).
    bool operator==(const ThreatDetectionReport& report) const;
    bool operator!=(const ThreatDetectionReport& report) const;

    // Module operations, true when the call added no error to the log. SetAttributes
    // starts from FreeMemory, needs the DICOS Version and reads strictly;
    // UpdateAttributes reads leniently into what is held and requires only the Total
    // Processing Time.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Back to the defaults.
    void FreeMemory();

    ImplThreatDetectionReport* GetImpl();
    const ImplThreatDetectionReport* GetImpl() const;

    // Refuses numbers outside the table (false, nothing changed).
    bool SetTDRType(TDR_TYPE nType);
    TDR_TYPE GetTDRType() const;
    // Empty for 0.
    DcsString GetTDRTypeAsString() const;

    bool SetOperatorIdentification(const DcsShortString& strId, const DcsShortString& strIssuer,
                                   const DcsPersonName& name,
                                   IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType);
    bool SetOperatorIdentification(const OperatorIdentification& identification);
    bool GetOperatorIdentification(OperatorIdentification& identification) const;
    OperatorIdentification* GetOperatorIdentification();
    const OperatorIdentification* GetOperatorIdentification() const;

    // Any value; only one greater than 0 is written.
    bool SetImageScaleRepresentation(double fScale);
    double GetImageScaleRepresentation() const;

    bool SetAlarmDecisionDateTime(const DcsDateTime& dateTime);
    // The result of DcsDateTime::Set with the three values.
    bool SetAlarmDecisionDateTime(const DcsDate& date, const DcsTime& time, int16_t nUtcOffset);
    DcsDateTime GetAlarmDecisionDateTime() const;
    bool GetAlarmDecisionDateTime(DcsDateTime& dateTime) const;
    bool GetAlarmDecisionDateTime(DcsDate& date, DcsTime& time, int16_t& nUtcOffset) const;

    // Refuses numbers outside the table (false, nothing changed).
    bool SetAlarmDecision(ALARM_DECISION nDecision);
    ALARM_DECISION GetAlarmDecision() const;
    // "UNKNOWN", "ALARM" or "CLEAR".
    DcsString GetAlarmDecisionAsString() const;

    // Refuses numbers outside the table (false, nothing changed).
    bool SetAbortFlag(ABORT_FLAG nFlag);
    ABORT_FLAG GetAbortFlag() const;

    // Refuses numbers outside the table (false, nothing changed).
    bool SetAbortReason(ABORT_REASON nReason);
    ABORT_REASON GetAbortReason() const;
    // Empty for 0.
    DcsString GetAbortReasonAsString() const;

    // Values 1 and 2 are the algorithm's manufacturer and version, the others its
    // parameters in order.
    bool SetThreatDetectionAlgorithmAndVersion(const DcsLongString& strManufacturer, const DcsLongString& strVersion,
                                               const Array1D<DcsLongString>& vParameters);
    // False when fewer than two values are held.
    bool GetThreatDetectionAlgorithmAndVersion(DcsString& strManufacturer, DcsString& strVersion,
                                               Array1D<DcsString>& vParameters) const;
    void DeleteThreatDetectionAlgorithmAndVersion();

    bool SetNumberOfTotalObjects(uint16_t nObjects);
    uint16_t GetNumberOfTotalObjects() const;
    bool SetNumberOfAlarmObjects(uint16_t nObjects);
    uint16_t GetNumberOfAlarmObjects() const;

    // Refuses a value below 0 (false, value unchanged).
    bool SetTotalProcessingTime(float fTime);
    float GetTotalProcessingTime() const;
    void DeleteTotalProcessingTime();

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplThreatDetectionReport> m_pImpl;
};

}  // namespace TDRTypes
}  // namespace ZORVA

#endif
