// Additional inspection selection criteria of a threat detection report: whether
// additional screening was performed (4010,106D), why the object of inspection was
// selected for it (4010,106E) and the coded additional inspection methods
// (4010,106F). A RANDOM selection in a machine report needs at least one method.
#ifndef ZORVA_MODALITY_TDR_ADDITIONALSELECTIONCRITERIA_H
#define ZORVA_MODALITY_TDR_ADDITIONALSELECTIONCRITERIA_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modules/AitSecondaryMethodCodeSequence.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace TDRTypes {

class AdditionalInspectionSelectionCriteria {
public:
    // Unsigned 32-bit: callers may pass any number; the setter refuses those past the list.
    enum ADDITIONAL_INSPECTION_SELECTION_CRITERIA : std::uint32_t {
        enumUnknownSelectionCriteria = 0,
        enumRandom = 1,
        enumBehavioral = 2,
        enumAll = 3,
        enumOwnerRisk = 4,
        enumFlightRisk = 5,
        enumThreatLevel = 6
    };

    class ImplAdditionalInspectionSelectionCriteria;

    // Screening not performed, criterion 0, no methods.
    AdditionalInspectionSelectionCriteria();
    AdditionalInspectionSelectionCriteria(const AdditionalInspectionSelectionCriteria& criteria);
    virtual ~AdditionalInspectionSelectionCriteria();
    AdditionalInspectionSelectionCriteria& operator=(const AdditionalInspectionSelectionCriteria& criteria);
    // Equal flag, criterion and methods in order.
    bool operator==(const AdditionalInspectionSelectionCriteria& criteria) const;
    bool operator!=(const AdditionalInspectionSelectionCriteria& criteria) const;

    // Module operations: true when the call added no error to the log. SetAttributes
    // starts from FreeMemory and reads strictly; UpdateAttributes reads leniently into
    // what is held and requires nothing.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Back to the defaults.
    void FreeMemory();

    ImplAdditionalInspectionSelectionCriteria* GetImpl();
    const ImplAdditionalInspectionSelectionCriteria* GetImpl() const;

    bool SetAdditionalScreeningPerformed(bool bPerformed);
    bool GetAdditionalScreeningPerformed() const;
    // "YES" or "NO".
    DcsString GetAdditionalScreeningPerformedAsString() const;

    // Stores one of the codes 0 to 6; any other number is refused (false, nothing changed).
    bool SetAdditionalInspectionSelectionCriteria(ADDITIONAL_INSPECTION_SELECTION_CRITERIA nCriteria);
    ADDITIONAL_INSPECTION_SELECTION_CRITERIA GetAdditionalInspectionSelectionCriteria() const;
    // The criterion's text; empty for 0.
    DcsString GetAdditionalInspectionSelectionCriteriaAsString() const;
    void DeleteAdditionalInspectionSelectionCriteria();

    // Copies the methods in and out (unchecked); true.
    bool SetAdditionalInspectionMethodSequence(const Array1D<AitSecondaryInspectionCodeSequence>& vMethods);
    bool GetAdditionalInspectionMethodSequence(Array1D<AitSecondaryInspectionCodeSequence>& vMethods) const;
    void DeleteAdditionalInspectionMethodSequence();

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplAdditionalInspectionSelectionCriteria> m_pImpl;
};

}  // namespace TDRTypes
}  // namespace ZORVA

#endif
