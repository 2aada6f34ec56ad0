// The Threat Sequence (4010,1011) of a threat detection report: one ThreatItem per
// potential threat object (PTO), with its Potential Threat Object ID (4010,1010), the
// Originating TDR Type (4010,1027) of an aggregated report, the software versions
// (0060,7008), the Dynamic Screening Flag (0060,7010), the start, end and total time of
// its analysis (4010,1080/1081/1082) and the per-threat modules: the assessments, the
// referenced PTOs and the baggage- or person-specific representations.
//
// The sequence's operations take the whole data set; each item reads and writes with
// the manager of its own sequence item and is validated with the data set. The OOI
// Type (4010,1042) of the report chooses baggage or person data.
#ifndef ZORVA_MODALITY_TDR_THREATSEQUENCE_H
#define ZORVA_MODALITY_TDR_THREATSEQUENCE_H

#include <cstdint>

#include "core/DcsDateTime.h"
#include "modality/tdr/AssessmentSequence.h"
#include "modality/tdr/BaggageTDR.h"
#include "modality/tdr/PersonTDR.h"
#include "modules/ReferencedPTOItem.h"

namespace ZORVA {
namespace TDRTypes {

class ThreatSequence {
public:
    class ThreatItem {
    public:
        enum ORIGINATING_TDR_TYPE : int {
            enumUnknownOriginatingTDRType = -1,
            enumOriginatingMachine = 1,      // "MACHINE"
            enumOriginatingOperator = 2,     // "OPERATOR"
            enumOriginatingGroundTruth = 3,  // "GROUND TRUTH"
            enumOriginatingUndefined = 4     // "UNDEFINED"
        };
        enum DYNAMIC_SCREENING_FLAG : int {
            enumUnknownDynamicScreeningFlag = 0,
            enumDynamicScreeningBHS = 1,    // "BHS"
            enumDynamicScreeningSTIP = 2,   // "STIP"
            enumDynamicScreeningOther = 3,  // "OTHER"
            enumDynamicScreeningNone = 4    // "NONE"
        };

        class ImplThreatItem;

        ThreatItem();
        ThreatItem(const ThreatItem& item);
        ~ThreatItem();
        ThreatItem& operator=(const ThreatItem& item);

        // Every value equal (the total time within 1e-5); both items' baggage and person
        // flags equal, and the data behind a set flag equal.
        bool operator==(const ThreatItem& item) const;
        bool operator!=(const ThreatItem& item) const;

        // Back to the defaults.
        void FreeMemory();

        // Strict read of one sequence item into the current values (needs the DICOS
        // Version for the times); lenient read; write; check with the data set. True
        // when no error was added.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool IsValid(AttributeManager& dataSet, ErrorLog& errorlog);

        // Refuses values outside 1 to 4 (false, text kept).
        bool SetOriginatingTDRType(ORIGINATING_TDR_TYPE nType);
        ORIGINATING_TDR_TYPE GetOriginatingTDRType() const;
        DcsCodeString GetOriginatingTDRTypeAsString() const;
        bool HasOriginatingTDRType() const;
        void DeleteOriginatingTDRType();

        bool SetPotentialThreatObjectID(unsigned short nID);
        unsigned short GetPotentialThreatObjectID() const;

        // Refuse a date-time that is not valid (an empty one included).
        bool SetProcessingStartTime(const DcsDateTime& dateTime);
        bool SetProcessingEndTime(const DcsDateTime& dateTime);
        DcsDateTime GetProcessingStartTime() const;
        DcsDateTime GetProcessingEndTime() const;
        // Refuses a value below 0.
        bool SetTotalProcessingTimeInMS(float fTime);
        float GetTotalProcessingTimeInMS() const;

        bool SetReferencedPotentialThreatObject(const ReferencedPotentialThreatObject& ptos);
        bool GetReferencedPotentialThreatObject(ReferencedPotentialThreatObject& ptos) const;
        ReferencedPotentialThreatObject& GetReferencedPotentialThreatObject();
        const ReferencedPotentialThreatObject& GetReferencedPotentialThreatObject() const;

        bool SetAssessment(const AssessmentSequence& assessments);
        bool GetAssessment(AssessmentSequence& assessments) const;
        AssessmentSequence& GetAssessment();
        const AssessmentSequence& GetAssessment() const;

        Array1D<DcsLongString>& GetSignalGenerationSoftwareVersions();
        const Array1D<DcsLongString>& GetSignalGenerationSoftwareVersions() const;
        void AddSignalGenerationSoftwareVersion(const DcsLongString& strVersion);
        bool HasSignalGenerationSoftwareVersions() const;
        void DeleteSignalGenerationSoftwareVersions();

        // Stores the text of 1 to 4, an empty text for any other value; present either
        // way (an empty one fails validation). True.
        bool SetDynamicScreeningFlag(DYNAMIC_SCREENING_FLAG nFlag);
        // The value of the stored text, present or not (0 for none).
        DYNAMIC_SCREENING_FLAG GetDynamicScreeningFlag() const;
        // The stored text while present, else "".
        DcsString GetDynamicScreeningFlagAsString() const;
        bool HasDynamicScreeningFlag() const;
        void DeleteDynamicScreeningFlag();

        // Setting one kind of representation clears the other's flag; the data behind
        // a cleared flag stay until deleted.
        bool SetHasBaggageSpecificTDR(bool bHas);
        bool SetBaggageSpecificTDR(const BaggageSpecificTDR& baggage);
        bool GetBaggageSpecificTDR(BaggageSpecificTDR& baggage) const;
        BaggageSpecificTDR& GetBaggageSpecificTDR();
        const BaggageSpecificTDR& GetBaggageSpecificTDR() const;
        bool HasBaggageSpecificTDR() const;
        void DeleteBaggageSpecificTDR();

        bool SetHasPersonSpecificTDR(bool bHas);
        bool SetPersonSpecificTDR(const PersonSpecificTDR& person);
        bool GetPersonSpecificTDR(PersonSpecificTDR& person) const;
        PersonSpecificTDR& GetPersonSpecificTDR();
        const PersonSpecificTDR& GetPersonSpecificTDR() const;
        bool HasPersonSpecificTDR() const;
        void DeletePersonSpecificTDR();

    private:
        void ReadTimes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool bOldVersion);
        void ReadRepresentations(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
        bool ReadItem(AttributeManager& manager, ErrorLog& errorlog, bool bSet);

        ImplHolder<ImplThreatItem> m_pImpl;
    };

    // An empty list.
    ThreatSequence();
    ThreatSequence(const ThreatSequence& sequence);
    ~ThreatSequence();
    ThreatSequence& operator=(const ThreatSequence& sequence);

    bool operator==(const ThreatSequence& sequence) const;
    bool operator!=(const ThreatSequence& sequence) const;

    // All take the data set. The sequence is required (with items) when the report's
    // Alarm Decision is ALARM; it is always written, also without items.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Deletes all items.
    void FreeMemory();

    Array1D<ThreatItem>& GetThreatItems();
    const Array1D<ThreatItem>& GetThreatItems() const;
    unsigned int GetNumberOfThreatItems() const;
    bool SetThreatItems(const Array1D<ThreatItem>& items);
    bool GetThreatItems(Array1D<ThreatItem>& items) const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<Array1D<ThreatItem>> m_pItems;
};

}  // namespace TDRTypes
}  // namespace ZORVA

#endif
