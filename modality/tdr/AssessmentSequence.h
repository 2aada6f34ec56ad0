// Assessment Sequence (4010,1038) of one threat item: one AssessmentItem per sequence
// item, each an assessment of the potential threat object (Threat Category (4010,1012),
// Ability Assessment (4010,1014), Assessment Flag (4010,1015), Threat Category
// Description (4010,1013) and Assessment Probability (4010,1016)).
//
// The threat item calls the module's operations with its own sequence-item manager.
// Threat Category is required when the report is a machine report (TDR Type of the
// top-level manager). Category texts of older DICOS versions are brought up to the
// current set on every read, with a warning for each change.
#ifndef ZORVA_MODALITY_TDR_ASSESSMENTSEQUENCE_H
#define ZORVA_MODALITY_TDR_ASSESSMENTSEQUENCE_H

#include "attributes/AttributeManager.h"
#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/ImplHolder.h"

namespace ZORVA {
namespace TDRTypes {

class AssessmentSequence {
public:
    class AssessmentItem {
    public:
        enum THREAT_CATEGORY : std::uint32_t {
            enumUnknownThreatCategory = 0,
            enumExplosive = 1,         // "EXPLOSIVE"
            enumProhibitedItem = 2,    // "PI" (also read from "LIQUID" and "WEAPON")
            enumContraband = 3,        // "CONTRABAND"
            enumAnomaly = 4,           // "ANOMALY"
            enumLaptop = 5,            // "LAPTOP"
            enumOther = 6,             // "OTHER"
            enumPharmaceutical = 7     // "PHARMACEUTICAL"
        };
        enum ABILITY_ASSESSMENT : std::uint32_t {
            enumUnknownAbilityAssessment = 0,
            enumNoInterference = 1,  // "NO_INTERFERENCE"
            enumShield = 2           // "SHIELD"
        };
        enum ASSESSMENT_FLAG : std::uint32_t {
            enumUnknownAssessmentFlag = 0,
            enumHighThreat = 1,  // "HIGH_THREAT"
            enumThreat = 2,      // "THREAT"
            enumNoThreat = 3,    // "NO_THREAT"
            enumUnknown = 4      // "UNKNOWN"
        };

        class ImplAssessmentItem;

        // Empty texts, no probability.
        AssessmentItem();
        AssessmentItem(const AssessmentItem& item);
        ~AssessmentItem();
        AssessmentItem& operator=(const AssessmentItem& item);

        // The four texts exactly; the probabilities both absent or within 1e-5.
        bool operator==(const AssessmentItem& item) const;
        bool operator!=(const AssessmentItem& item) const;

        // Setters of the enumerations refuse values outside their tables (false,
        // nothing changed); getters give 0 for a text no value matches.
        bool SetThreatCategory(THREAT_CATEGORY nCategory);
        THREAT_CATEGORY GetThreatCategory() const;
        DcsString GetThreatCategoryAsString() const;

        bool SetAbilityAssessment(ABILITY_ASSESSMENT nAbility);
        ABILITY_ASSESSMENT GetAbilityAssessment() const;
        DcsString GetAbilityAssessmentAsString() const;

        bool SetAssessmentFlag(ASSESSMENT_FLAG nFlag);
        ASSESSMENT_FLAG GetAssessmentFlag() const;
        DcsString GetAssessmentFlagAsString() const;

        bool SetThreatCategoryDescription(const DcsLongText& strDescription);
        DcsString GetThreatCategoryDescription() const;
        void DeleteThreatCategoryDescription();

        // From 0 to 1 inclusive; -1 when none is stored.
        bool SetAssessmentProbability(float fProbability);
        float GetAssessmentProbability() const;
        void DeleteAssessmentProbability();

        // Strict read (empties the record first) and lenient read of one sequence item.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // True when no error was added.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The manager answers the machine-report condition of Threat Category.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
        void Empty();

        ImplHolder<ImplAssessmentItem> m_pImpl;
    };

    // An empty list.
    AssessmentSequence();
    AssessmentSequence(const AssessmentSequence& module);
    virtual ~AssessmentSequence();
    AssessmentSequence& operator=(const AssessmentSequence& module);

    bool operator==(const AssessmentSequence& module) const;
    bool operator!=(const AssessmentSequence& module) const;

    // Strict read: deletes all items first; the sequence is required.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence (nothing for an empty list); false when an error was added.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: an absent sequence leaves the list; a sequence of as many items as
    // the list updates the items in place.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The list must not be empty; every item is validated.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Deletes all items.
    void FreeMemory();

    // Appends a copy; false (list unchanged) when the list cannot grow.
    bool AddAssessment(const AssessmentItem& item);
    bool SetAssessments(const Array1D<AssessmentItem>& items);
    bool GetAssessments(Array1D<AssessmentItem>& items) const;
    Array1D<AssessmentItem>& GetAssessments();
    const Array1D<AssessmentItem>& GetAssessments() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<Array1D<AssessmentItem>> m_pItems;
};

// True when the report's TDR Type (the top-level one, never a threat item's
// Originating TDR Type) holds exactly one value and it is "MACHINE". Only reads: it
// logs nothing and marks nothing as used.
bool IsMachineTDR(const AttributeManager& manager);

// The text to store for a Threat Category read from a data set: the categories of
// older DICOS versions are mapped to the current ones, each change with a warning.
DcsString NormalizeThreatCategory(const DcsString& strCategory, ErrorLog& errorlog);

}  // namespace TDRTypes
}  // namespace ZORVA

#endif
