// Inspection Selection Criteria (4010,107C, CS: RANDOM, BEHAVIORAL or ALL) with the
// Secondary Inspection Method sequence (4010,107D) of AIT secondary inspection codes.
// A random selection in a data set whose TDR Type (4010,1027, looked up in the given
// manager, then in its top-level manager) is MACHINE needs at least one method.
#ifndef ZORVA_MODULES_SELECTIONCRITERIAMODULE_H
#define ZORVA_MODULES_SELECTIONCRITERIAMODULE_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modules/AitSecondaryMethodCodeSequence.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class InspectionSelectionCriteria {
public:
    // Int-valued: a code read from a stored object outside the list is kept as 0.
    enum INSPECTION_SELECTION_CRITERIA : int {
        enumUnknownInspectionSelectionCriteria = 0,
        enumRandom = 1,
        enumBehavioral = 2,
        enumAll = 3
    };

    class ImplInspectionSelectionCriteria;

    // Code 0, no methods.
    InspectionSelectionCriteria();
    InspectionSelectionCriteria(const InspectionSelectionCriteria& criteria);
    ~InspectionSelectionCriteria();
    InspectionSelectionCriteria& operator=(const InspectionSelectionCriteria& criteria);
    // Equal codes and equal methods in order.
    bool operator==(const InspectionSelectionCriteria& criteria) const;
    bool operator!=(const InspectionSelectionCriteria& criteria) const;

    // Back to code 0 without methods.
    virtual void FreeMemory();

    ImplInspectionSelectionCriteria* GetImpl();
    const ImplInspectionSelectionCriteria* GetImpl() const;

    // Stores one of the codes 0 to 3; any other code is refused (false, nothing changed).
    bool SetInspectionSelectionCriteria(INSPECTION_SELECTION_CRITERIA nCriteria);
    INSPECTION_SELECTION_CRITERIA GetInspectionSelectionCriteria() const;
    // "RANDOM", "BEHAVIORAL", "ALL"; empty for any other code.
    DcsString GetInspectionSelectionCriteriaAsString() const;

    // Copies the methods in and out (unchecked); true.
    bool SetSecondaryInspectionMethod(const Array1D<AitSecondaryInspectionCodeSequence>& vMethods);
    bool GetSecondaryInspectionMethod(Array1D<AitSecondaryInspectionCodeSequence>& vMethods) const;
    Array1D<AitSecondaryInspectionCodeSequence>& GetSecondaryInspectionMethod();
    const Array1D<AitSecondaryInspectionCodeSequence>& GetSecondaryInspectionMethod() const;
    void DeleteSecondaryInspectionMethod();

    // A known code and every method valid; logs nothing, the TDR Type rule not applied.
    bool IsValid() const;

    // Module operations: true when the call added no error to the log. SetAttributes
    // starts from FreeMemory and reads strictly; UpdateAttributes reads leniently into
    // what is held.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplInspectionSelectionCriteria> m_pImpl;
};

}  // namespace ZORVA

#endif
