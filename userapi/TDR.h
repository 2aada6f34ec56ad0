// TDR: the user-level object of one DICOS threat detection report. Beside the values
// every DICOS object shares (IODCommon) and its frame of reference, it holds the
// report-level values (instance number, content date and time, TDR type, the detection
// algorithm, the operator, image scale, alarm decision, abort flag, the two object
// counts, processing time, additional inspection) and an ordered map of potential
// threat objects (PTOs), each kept under its 16-bit identifier with the threat item
// that carries its assessments and its baggage or person representations.
//
// PTO identifiers, representation and assessment indices are taken as int and only
// their low 16 bits are used (65543 names PTO 7). Every PTO operation fails (false, 0
// or the value its comment gives) for an identifier that is not in the map or an index
// that is not below its count, and changes nothing then.
//
// The number of PTOs and the number of alarm objects (PTOs with at least one HIGH_THREAT
// or THREAT assessment) follow every change of the PTOs and their assessments; a read
// takes both from the file, where they may differ from the PTOs read until the next change.
//
// Reads, writes and Validate go through a fresh TDRModule from AllocateModule; a read
// whose data set cannot be read leaves the object as it was; otherwise the read (and
// Initialize from a module) starts from FreeMemory.
#ifndef ZORVA_USERAPI_TDR_H
#define ZORVA_USERAPI_TDR_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsDateTime.h"
#include "core/DcsPersonName.h"
#include "memory/Bitmap.h"
#include "memory/Point3D.h"
#include "modality/aggregates/TDRModule.h"
#include "modules/AitBodyZones.h"
#include "modules/IdentificationEncodingType.h"
#include "modules/SopInstanceReference.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/IODCommon.h"

namespace ZORVA {

// The float values of a baggage representation, each with Set, Get, Has and Delete:
// 0 or more accepted (a refused value clears the stored one); Get gives 0 when the
// value is absent and the failure value when the PTO or representation is not found.
// X(Stem, failure value)
#define ZORVA_TDR_BAGGAGE_FLOATS(X) \
    X(Mass, 0.0f)                   \
    X(Density, 0.0f)                \
    X(Volume, 0.0f)                 \
    X(Rho, -1.0f)                   \
    X(ZeffAlternative, -1.0f)

class TDR : public IODCommon, public FrameOfReferenceUser {
public:
    class TDRImpl;

    // How a PTO was added: person or baggage data.
    enum ThreatType { enumThreatTypeUnknown = 0, enumThreatTypePerson = 1, enumThreatTypeBaggage = 2 };

    // One additional inspection method: written as the code value and code meaning of
    // an inspection method code item.
    class AdditionalInspectionData {
    public:
        AdditionalInspectionData() = default;
        AdditionalInspectionData(const AdditionalInspectionData& data) = default;
        AdditionalInspectionData& operator=(const AdditionalInspectionData& data) = default;
        bool operator==(const AdditionalInspectionData& data) const;
        bool operator!=(const AdditionalInspectionData& data) const;

        DcsShortString m_strMethod;
        DcsLongString m_strDescription;
    };

    // A PTO of another report: its identifier and that report's SOP Instance UID.
    class ReferencedPTO {
    public:
        ReferencedPTO() = default;
        ReferencedPTO(const ReferencedPTO& pto) = default;
        ReferencedPTO& operator=(const ReferencedPTO& pto) = default;
        bool operator==(const ReferencedPTO& pto) const;
        bool operator!=(const ReferencedPTO& pto) const;

        std::uint16_t m_nPTOIdentifier = 0;
        DcsUniqueIdentifier m_strTDRSopInstanceUID;
    };

    // ---- Life cycle ----------------------------------------------------------------------

    // Instance number 0, today and now for the content and the alarm decision, TDR type 0,
    // algorithm manufacturer and version "unknown", abort flag SUCCESS, no PTOs.
    TDR();
    TDR(const TDR& tdr);
    // The OOI type (IODCommon::Initialize), then the TDR type and the instance number
    // as given (a negative number is stored too).
    TDR(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, TDRTypes::ThreatDetectionReport::TDR_TYPE nTDRType,
        int nInstanceNumber);
    // The same; a negative instance number leaves 0, and the content date and time are
    // stored when both are valid.
    TDR(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, TDRTypes::ThreatDetectionReport::TDR_TYPE nTDRType,
        int nInstanceNumber, const DcsDate& contentCreationDate, const DcsTime& contentCreationTime);
    // A person of the given gender, then as the previous one.
    TDR(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender,
        TDRTypes::ThreatDetectionReport::TDR_TYPE nTDRType, int nInstanceNumber, const DcsDate& contentCreationDate,
        const DcsTime& contentCreationTime);
    // Initialize with the identification values.
    TDR(const DcsLongString& OOIIdentifier, const ObjectOfInspectionModule::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE& IdType,
        const DcsLongString& OOIIdentifierIssuer, ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE OOIType,
        TDRTypes::ThreatDetectionReport::TDR_TYPE tdrType, int instanceNumber);
    ~TDR() override;

    // Values and PTOs copied (each PTO with a threat item of its own); the counts as stored.
    TDR& operator=(const TDR& tdr);
    // The shared values, the frame of reference, every report value and the PTOs
    // (identifiers, stored threat types and items) equal.
    bool operator==(const TDR& tdr) const;
    bool operator!=(const TDR& tdr) const;

    using IODCommon::Initialize;
    // The virtual FreeMemory, the OOI type (IODCommon::Initialize, which runs FreeMemory
    // a second time), then the OOI ID, its authority and ID type (each ignored when
    // refused), the TDR type and a non-negative instance number. True.
    bool Initialize(const DcsLongString& OOIIdentifier,
                    const ObjectOfInspectionModule::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE& IdType,
                    const DcsLongString& OOIIdentifierIssuer, ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE OOIType,
                    TDRTypes::ThreatDetectionReport::TDR_TYPE tdrType, int instanceNumber);
    // The report of an aggregate the caller keeps: FreeMemory, then every value (copied;
    // bMoveData changes nothing). True when nothing was logged.
    bool Initialize(const TDRModule& module, ErrorLog& errorlog, bool bMoveData);

    // Every value back to its default, every PTO deleted.
    void FreeMemory() override;

    using IODCommon::Read;
    using IODCommon::Write;
    // The file into a fresh aggregate; when that succeeds, FreeMemory, the read hook,
    // the shared values and the frame of reference, and the report members only when
    // all of those read (a failed hook skips the shared values).
    bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr) override;
    bool Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    bool Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override;
    // The buffer is emptied first, whatever the outcome.
    virtual bool Write(MemoryBuffer& memorybuffer, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax);
    using IODCommon::SendOverNetwork;
    // The aggregates as Write builds them, through a connected client or to every client
    // of a manager; nothing is sent when Write would refuse to encode.
    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog) override;
    int SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes) override;
    // The aggregate as Write fills it, checked without encoding: true exactly when Write
    // would encode. The aggregate's own checks run only when it was filled without a
    // failure, so a report Write refuses gets the messages Write gives.
    bool Validate(ErrorLog& errorlog) override;
    MODALITY GetModality() const override;
    // "1.2.840.10008.5.1.4.1.1.501.3".
    DcsUniqueIdentifier GetSopClassUID() const override;

    // The scratch aggregate of every read, write and Validate; the caller deletes it.
    virtual TDRModule* AllocateModule() const;
    virtual bool WriteDerived_internal(TDRModule& module, ErrorLog& errorlog);
    // Runs first on every read and Initialize. False fails both; a read then stops
    // before the shared values and the report (the frame of reference is still read),
    // while Initialize fills everything it can.
    virtual bool ReadDerived_internal(const TDRModule& module, ErrorLog& errorlog);

    // ---- Report values ---------------------------------------------------------------------
    // Enumerations are stored unchecked; the write reports values the aggregate refuses.

    // Negative: false, unchanged.
    bool SetInstanceNumber(int nInstanceNumber);
    int GetInstanceNumber() const;
    // Both must be valid, else false and nothing changes.
    bool SetContentDateAndTime(const DcsDate& contentCreationDate, const DcsTime& contentCreationTime);
    DcsDate GetContentDate() const;
    DcsTime GetContentTime() const;
    bool SetTDRType(TDRTypes::ThreatDetectionReport::TDR_TYPE tdrType);
    TDRTypes::ThreatDetectionReport::TDR_TYPE GetTDRType() const;
    // Manufacturer and version must be valid LO texts; the parameters are copied
    // unchecked. The TDR type is not changed.
    bool SetTDRTypeATR(const DcsLongString& atrManufacturer, const DcsLongString& atrVersion,
                       const Array1D<DcsLongString>& atrParameters);
    bool GetATRInfo(DcsLongString& atrManufacturer, DcsLongString& atrVersion,
                    Array1D<DcsLongString>& atrParameters) const;
    // The identifier and issuer must be valid SH texts (their written VR), the name a
    // valid person name; else false and nothing changes.
    bool SetOperatorTDR(const DcsLongString& operatorId, const DcsLongString& IdIssuer,
                        const DcsPersonName& operatorFullName,
                        IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE IdType);
    bool GetOperatorTDR(DcsLongString& operatorId, DcsLongString& IdIssuer, DcsPersonName& operatorFullName,
                        IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE& IdType) const;
    // Below 0: false. Written only when above 0; 0 is a report without one, which a
    // machine or ground-truth report about a person may not be (its write is refused).
    bool SetImageScaleRepresentation(double imageScale);
    double GetImageScaleRepresentation() const;
    bool SetAlarmDecision(TDRTypes::ThreatDetectionReport::ALARM_DECISION alarmDecision);
    TDRTypes::ThreatDetectionReport::ALARM_DECISION GetAlarmDecision() const;
    bool SetAlarmDecisionDateTime(const DcsDate& alarmDecisionDate, const DcsTime& alarmDecisionTime);
    bool GetAlarmDecisionDateTime(DcsDate& alarmDecisionDate, DcsTime& alarmDecisionTime) const;
    // The reason is written only with the flag ABORT.
    bool SetAbortFlag(TDRTypes::ThreatDetectionReport::ABORT_FLAG abortFlag,
                      TDRTypes::ThreatDetectionReport::ABORT_REASON abortReason);
    bool GetAbortFlag(TDRTypes::ThreatDetectionReport::ABORT_FLAG& abortFlag,
                      TDRTypes::ThreatDetectionReport::ABORT_REASON& abortReason) const;
    TDRTypes::ThreatDetectionReport::ABORT_FLAG GetAbortFlag() const;
    TDRTypes::ThreatDetectionReport::ABORT_REASON GetAbortReason() const;
    bool GetNumberOfObjects(unsigned short& numPTOs, unsigned short& numAlarmObjects) const;
    int GetNumPTOs() const;
    int GetNumAlarmObjects() const;
    // Any value; written only when above 0.
    bool SetTotalProcessingTimeInMS(float processingTime);
    float GetTotalProcessingTimeInMS() const;
    // One method (none when both texts are empty), or a list of them; nothing checked.
    bool SetAdditionalInspectionCriteria(
        bool additionalInspectionPerformed,
        TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA selectionCriteria,
        const DcsShortString& additionalInspectionMethod, const DcsLongString& inspectionMethodDescription);
    bool SetAdditionalInspectionCriteria(
        bool additionalInspectionPerformed,
        TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA selectionCriteria,
        const Array1D<AdditionalInspectionData>& vAdditionalInspectionMethods);
    // False while no additional inspection was performed (outputs untouched). The first
    // method, or two empty texts without one.
    bool GetAdditionalInspectionCriteria(
        TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA& selectionCriteria,
        DcsShortString& additionalInspectionMethod, DcsLongString& inspectionMethodDescription) const;
    // Empties the list first; false while no additional inspection was performed.
    bool GetAdditionalInspectionCriteria(
        TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA& selectionCriteria,
        Array1D<AdditionalInspectionData>& vAdditionalInspectionMethods) const;

    // ---- The PTO set -----------------------------------------------------------------------

    // A new PTO with nNumPTORepresentations default representations (low 16 bits, not
    // 0): baggage for enumThreatTypeBaggage, person data for any other type (the type is
    // kept as given). An identifier already present: true, nothing changed.
    bool AddPotentialThreatObject(int PTOIdentifier, ThreatType threatType, int nNumPTORepresentations);
    bool DeletePotentialThreatObject(int PTOIdentifier);
    void DeleteAllPTOs();
    bool HasPTO(int PTOIdentifier) const;
    // The identifiers in ascending order (the array sized exactly).
    bool GetPTOIds(Array1D<unsigned short>& vPTOIds) const;
    // The representations of the list the item's flags choose.
    unsigned short GetNumPTORepresentations(int PTOIdentifier) const;
    // From the item's flags: 2 baggage, 1 person, else 0.
    ThreatType GetThreatType(int PTOIdentifier) const;

    // ---- Values of a PTO's threat item ---------------------------------------------------

    bool SetPTOOriginatingTDRType(int PTOIdentifier, TDRTypes::ThreatDetectionReport::TDR_TYPE tdrType);
    // -1 when empty, unrecognised or failing.
    TDRTypes::ThreatDetectionReport::TDR_TYPE GetPTOOriginatingTDRType(int PTOIdentifier) const;
    bool HasPTOOriginatingTDRType(int PTOIdentifier) const;
    bool DeletePTOOriginatingTDRType(int PTOIdentifier);
    bool HasReferencedPTOs(int PTOIdentifier) const;
    bool DeleteReferencedPTOs(int PTOIdentifier);
    // Entries of other reports: the TDR SOP class with each entry's UID.
    bool SetReferencedPTOs(int PTOIdentifier, const Array1D<ReferencedPTO>& vReferencedPTOs);
    bool GetReferencedPTOs(int PTOIdentifier, Array1D<ReferencedPTO>& vReferencedPTOs) const;
    bool SetSignalGenerationSoftwareVersions(int PTOIdentifier, const Array1D<DcsLongString>& versions);
    // Empties the output first.
    bool GetSignalGenerationSoftwareVersions(int PTOIdentifier, Array1D<DcsLongString>& versions) const;
    bool HasSignalGenerationSoftwareVersions(int PTOIdentifier) const;
    bool DeleteSignalGenerationSoftwareVersions(int PTOIdentifier);
    bool SetDynamicScreeningFlag(int PTOIdentifier, int flag);
    int GetDynamicScreeningFlag(int PTOIdentifier) const;
    bool HasDynamicScreeningFlag(int PTOIdentifier) const;
    bool DeleteDynamicScreeningFlag(int PTOIdentifier);

    // Processing times of a PTO: the date-times must be valid, the time not negative.
    bool SetProcessingStartTime(int PTOIdentifier, const DcsDateTime& startTime);
    bool SetProcessingEndTime(int PTOIdentifier, const DcsDateTime& endTime);
    bool GetProcessingStartTime(int PTOIdentifier, DcsDateTime& startTime) const;
    bool GetProcessingEndTime(int PTOIdentifier, DcsDateTime& endTime) const;
    // Start, then end, then the time: a refusal leaves what was set before it.
    bool SetPTOProcessingTime(int PTOIdentifier, const DcsDateTime& startTime, const DcsDateTime& endTime,
                              float processingTime);
    bool GetPTOProcessingTime(int PTOIdentifier, DcsDateTime& startTime, DcsDateTime& endTime,
                              float& processingTime) const;

    // ---- Assessments -----------------------------------------------------------------------

    // Appends one: flag, category and ability must be accepted, a non-empty description
    // valid, a probability that is not negative from 0 to 1 (a negative one sets none).
    bool AddPTOAssessment(int PTOIdentifier, TDRTypes::AssessmentSequence::AssessmentItem::ASSESSMENT_FLAG assessmentFlag,
                          TDRTypes::AssessmentSequence::AssessmentItem::THREAT_CATEGORY threatCategory,
                          TDRTypes::AssessmentSequence::AssessmentItem::ABILITY_ASSESSMENT ability,
                          const DcsLongText& threatDescription, float assessmentProbability);
    // Replaces every assessment by one; refused values are left unset. True.
    bool SetPTOAssessment(int PTOIdentifier, TDRTypes::AssessmentSequence::AssessmentItem::ASSESSMENT_FLAG assessmentFlag,
                          TDRTypes::AssessmentSequence::AssessmentItem::THREAT_CATEGORY threatCategory,
                          TDRTypes::AssessmentSequence::AssessmentItem::ABILITY_ASSESSMENT ability,
                          const DcsLongText& threatDescription, float assessmentProbability);
    bool GetPTOAssessments(int PTOIdentifier, Array1D<TDRTypes::AssessmentSequence::AssessmentItem>& vAssessments) const;
    void DeleteAssessments(int PTOIdentifier);
    // The values of one assessment: 0 on failure (-1.0 for the probability, also when
    // the assessment has none; an empty text for the description). Without arguments:
    // the first assessment of the PTO with the smallest identifier.
    TDRTypes::AssessmentSequence::AssessmentItem::ASSESSMENT_FLAG GetPTOAssessmentFlag(int PTOIdentifier,
                                                                                       int nAssessment) const;
    TDRTypes::AssessmentSequence::AssessmentItem::THREAT_CATEGORY GetPTOAssessmentThreatCategory(int PTOIdentifier,
                                                                                                int nAssessment) const;
    TDRTypes::AssessmentSequence::AssessmentItem::ABILITY_ASSESSMENT GetPTOAssessmentAbility(int PTOIdentifier,
                                                                                            int nAssessment) const;
    float GetPTOAssessmentProbability(int PTOIdentifier, int nAssessment) const;
    DcsLongText GetPTOAssessmentDescription(int PTOIdentifier, int nAssessment) const;
    TDRTypes::AssessmentSequence::AssessmentItem::ASSESSMENT_FLAG GetPTOAssessmentFlag() const;
    TDRTypes::AssessmentSequence::AssessmentItem::THREAT_CATEGORY GetPTOAssessmentThreatCategory() const;
    TDRTypes::AssessmentSequence::AssessmentItem::ABILITY_ASSESSMENT GetPTOAssessmentAbility() const;
    float GetPTOAssessmentProbability() const;
    DcsLongText GetPTOAssessmentDescription() const;

    // ---- Representations -------------------------------------------------------------------
    // The polygon and the region are set on the list the item's flags choose; the
    // region and the referenced instances are read from the list the stored type chooses.

    bool SetThreatBoundingPolygon(int PTOIdentifier, const Array1D<Point3D<float>>& controlPoints, int nRepresentation);
    // Empties the output first.
    bool GetThreatBoundingPolygon(int PTOIdentifier, Array1D<Point3D<float>>& controlPoints,
                                  int nRepresentation) const;
    bool SetThreatRegionOfInterest(int PTOIdentifier, const Point3D<float>& ptoBase, const Point3D<float>& ptoExtents,
                                   const Bitmap& ptoMask, int nRepresentation);
    // True when base, extents and mask are all delivered.
    bool GetThreatRegionOfInterest(int PTOIdentifier, Point3D<float>& PTOBase, Point3D<float>& PTOExtents,
                                   Bitmap& bitmap, int nRepresentation) const;
    bool GetReferencedInstances(int PTOIdentifier, Array1D<SopInstanceReference>& vReferencedInstances,
                                int nRepresentation) const;
    // Both UIDs valid: appended to the representation and, once, to the report's
    // referenced SOP instances.
    bool AddReferencedInstance(int PTOIdentifier, const DcsUniqueIdentifier& sopClassUID,
                               const DcsUniqueIdentifier& sopInstanceUID, int nRepresentation);
    // The report's referenced SOP instances rebuilt from the PTOs' referenced instances,
    // one per SOP Instance UID, in UID order.
    void UpdateReferencedSopInstances();

    // ---- Baggage representation values (PTOs added as baggage) ---------------------------

#define ZORVA_TDR_DECLARE_BAGGAGE_FLOAT(Stem, fFailure)                          \
    bool SetBaggagePTO##Stem(int PTOIdentifier, float fValue, int nRepresentation); \
    float GetBaggagePTO##Stem(int PTOIdentifier, int nRepresentation) const;       \
    bool HasBaggagePTO##Stem(int PTOIdentifier, int nRepresentation) const;        \
    bool DeleteBaggagePTO##Stem(int PTOIdentifier, int nRepresentation);
    ZORVA_TDR_BAGGAGE_FLOATS(ZORVA_TDR_DECLARE_BAGGAGE_FLOAT)
#undef ZORVA_TDR_DECLARE_BAGGAGE_FLOAT
    bool SetBaggagePTOZEffective(int PTOIdentifier, float zEffective, int nRepresentation);
    // The stored value (0 when absent) delivered; true when its magnitude is above 1e-5.
    bool GetBaggagePTOZEffective(int PTOIdentifier, float& zEffective, int nRepresentation) const;
    bool HasBaggagePTOZEffective(int PTOIdentifier, int nRepresentation) const;
    bool DeleteBaggagePTOZEffective(int PTOIdentifier, int nRepresentation);
    // The mass, then (only when accepted) the density: the density's result.
    bool SetBaggagePTODetails(int PTOIdentifier, float PTOMassInGrams, float PTODensityInGramsPerCC,
                              int nRepresentation);
    // True, both written, only when mass and density are present.
    bool GetBaggagePTODetails(int PTOIdentifier, float& PTOMass, float& PTODensity, int nRepresentation) const;
    bool SetBaggagePTOCenter(int PTOIdentifier, const Point3D<float>& center, int nRepresentation);
    Point3D<float> GetBaggagePTOCenter(int PTOIdentifier, int nRepresentation) const;
    bool HasBaggagePTOCenter(int PTOIdentifier, int nRepresentation) const;
    bool DeleteBaggagePTOCenter(int PTOIdentifier, int nRepresentation);
    bool SetBaggagePTOCenterOfMass(int PTOIdentifier, const Point3D<float>& center, int nRepresentation);
    Point3D<float> GetBaggagePTOCenterOfMass(int PTOIdentifier, int nRepresentation) const;
    bool HasBaggagePTOCenterOfMass(int PTOIdentifier, int nRepresentation) const;
    bool DeleteBaggagePTOCenterOfMass(int PTOIdentifier, int nRepresentation);
    // 0 SUMMATION, 1 LARGEST BB, 2 HIGHEST AP, 3 OTHER; another value clears it and
    // gives false. 4 when absent or failing.
    bool SetBaggagePTOBoundingBoxResolution(int PTOIdentifier, int nMethod, int nRepresentation);
    int GetBaggagePTOBoundingBoxResolution(int PTOIdentifier, int nRepresentation) const;
    bool HasBaggagePTOBoundingBoxResolution(int PTOIdentifier, int nRepresentation) const;
    void DeleteBaggagePTOBoundingBoxResolution(int PTOIdentifier, int nRepresentation);
    bool SetBaggagePTOROIResolution(int PTOIdentifier, int nMethod, int nRepresentation);
    int GetBaggagePTOROIResolution(int PTOIdentifier, int nRepresentation) const;
    bool HasBaggagePTOROIResolution(int PTOIdentifier, int nRepresentation) const;
    void DeleteBaggagePTOROIResolution(int PTOIdentifier, int nRepresentation);
    bool SetBaggagePTOBoundingBoxAggregatedMethod(int PTOIdentifier, const DcsLongText& strMethod, int nRepresentation);
    DcsLongText GetBaggagePTOBoundingBoxAggregatedMethod(int PTOIdentifier, int nRepresentation) const;
    bool HasBaggagePTOBoundingBoxAggregatedMethod(int PTOIdentifier, int nRepresentation) const;
    void DeleteBaggagePTOBoundingBoxAggregatedMethod(int PTOIdentifier, int nRepresentation);
    bool SetBaggagePTOROIResolutionAggregatedMethod(int PTOIdentifier, const DcsLongText& strMethod,
                                                    int nRepresentation);
    DcsLongText GetBaggagePTOROIResolutionAggregatedMethod(int PTOIdentifier, int nRepresentation) const;
    bool HasBaggagePTOROIResolutionAggregatedMethod(int PTOIdentifier, int nRepresentation) const;
    void DeleteBaggagePTOROIResolutionAggregatedMethod(int PTOIdentifier, int nRepresentation);
    bool SetBaggagePTOLocationDescription(int PTOIdentifier, const DcsShortText& dsDescription, int nRepresentation);
    DcsString GetBaggagePTOLocationDescription(int PTOIdentifier, int nRepresentation) const;
    bool HasBaggagePTOLocationDescription(int PTOIdentifier, int nRepresentation) const;
    bool DeleteBaggagePTOLocationDescription(int PTOIdentifier, int nRepresentation);

    // ---- Person representation values (PTOs added as person) -----------------------------

    bool SetPersonPTOLocationDescription(int PTOIdentifier, const DcsShortText& dsDescription, int nRepresentation);
    DcsString GetPersonPTOLocationDescription(int PTOIdentifier, int nRepresentation) const;
    bool GetPersonPTOLocationDescription(int PTOIdentifier, DcsShortText& dsDescription, int nRepresentation) const;
    bool HasPersonPTOLocationDescription(int PTOIdentifier, int nRepresentation) const;
    bool DeletePersonPTOLocationDescription(int PTOIdentifier, int nRepresentation);
    // (0, 0, 0) when absent or failing.
    bool SetPersonPTOCenter(int PTOIdentifier, const Point3D<float>& center, int nRepresentation);
    Point3D<float> GetPersonPTOCenter(int PTOIdentifier, int nRepresentation) const;
    bool HasPersonPTOCenter(int PTOIdentifier, int nRepresentation) const;
    bool DeletePersonPTOCenter(int PTOIdentifier, int nRepresentation);
    // The centre and the description (an invalid one keeps the old); true.
    bool SetPersonPTODetails(int PTOIdentifier, const DcsShortText& dsDescription, const Point3D<float>& center,
                             int nRepresentation);
    // The description; the centre only when it holds three values.
    bool GetPersonPTODetails(int PTOIdentifier, DcsShortText& dsDescription, Point3D<float>& center,
                             int nRepresentation) const;
    bool AddAnomalyLocatorIndicators(int PTOIdentifier, const Array1D<Point3D<float>>& vPoints, int nRepresentation);
    bool AddAnomalyLocatorIndicator(int PTOIdentifier, const Point3D<float>& point, int nRepresentation);
    // False, output untouched, without indicators.
    bool GetAnomalyLocatorIndicators(int PTOIdentifier, Array1D<Point3D<float>>& vPoints, int nRepresentation) const;
    bool HasAnomalyLocatorIndicators(int PTOIdentifier, int nRepresentation) const;
    bool DeleteAnomalyLocatorIndicators(int PTOIdentifier, int nRepresentation);
    bool SetPTORegions(int PTOIdentifier, const Array1D<AitBodyZones>& regions, int nRepresentation);
    bool GetPTORegions(int PTOIdentifier, Array1D<AitBodyZones>& regions, int nRepresentation) const;
    bool HasPTORegions(int PTOIdentifier, int nRepresentation) const;
    bool DeletePTORegions(int PTOIdentifier, int nRepresentation);

    TDRImpl* GetImpl();
    const TDRImpl* GetImpl() const;

private:
    // Hook, shared values, frame of reference and the report into a fresh aggregate;
    // true when every step succeeded and nothing was logged. The report is converted
    // after a failed hook or shared write only with bConvertAlways (Validate, which
    // reports every problem).
    bool FillModule(TDRModule& module, ErrorLog& errorlog, bool bConvertAlways);
    // The object from an aggregate Read has read.
    bool ReadModule(const TDRModule& module, ErrorLog& errorlog);
    template <class Target>
    bool WriteTo(Target& target, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax);

    ImplHolder<TDRImpl> m_pTDRImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_TDR_H
