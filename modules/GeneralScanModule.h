// The General Scan module of one object: the scan it belongs to (Scan Instance UID and
// Scan ID), when the scan was made, whether it was operational, an optional
// description, the optional numbers of views and energies in the scan, and the
// optional list of other scans it refers to (Referenced Scans Sequence (0008,1110),
// required of a TDR object from DICOS V03 on).
//
// Texts are held as given (the setters of the UID, date, time and ID store without a
// check) and checked with their VR's value class when validated or written. The reads,
// the write and the check return true when they added no error to the log (warnings
// do not count); the check looks at the manager's Modality.
#ifndef ZORVA_MODULES_GENERALSCANMODULE_H
#define ZORVA_MODULES_GENERALSCANMODULE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class GeneralScanModule {
public:
    class ImplGeneralScan;

    enum SCAN_TYPE : std::uint32_t {
        enumUnknownScanType = 0,
        enumOperational = 1,    // "OPERATIONAL"
        enumNonOperational = 2  // "NON_OPERATIONAL"
    };

    // Texts empty, no description, no referenced scans, no numbers.
    GeneralScanModule();
    GeneralScanModule(const GeneralScanModule& module);
    virtual ~GeneralScanModule();
    GeneralScanModule& operator=(const GeneralScanModule& module);

    // The five Type 1 texts equal; the description, the referenced scans (element by
    // element, in order) and the two numbers each absent on both sides or present on
    // both with equal values.
    bool operator==(const GeneralScanModule& module) const;
    bool operator!=(const GeneralScanModule& module) const;

    // Module operations.
    // Back to the new state.
    virtual void FreeMemory();
    // FreeMemory, then the read with the Type 1 attributes required, and the
    // referenced scans too when the data set's Modality is "TDR" and its DICOS version
    // is V03 (under V02 and V02A their absence is only a warning).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the five Type 1 values (empty ones as empty attributes) and the optional
    // values that are present; present referenced scans as one item each.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read without requirements and without the version; only what the manager
    // holds changes (a present sequence of as many items as the list updates the
    // elements in place).
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The Type 1 texts non-empty and valid, a present description valid, present
    // referenced scans each valid; referenced scans required when the manager's
    // Modality is "TDR".
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Accessors.
    // Stored without a check; true.
    bool SetScanInstanceUID(const DcsUniqueIdentifier& strUID);
    DcsString GetScanInstanceUID() const;
    // Both stored without a check; true.
    bool SetScanDateAndTime(const DcsDate& date, const DcsTime& time);
    DcsDate GetScanDate() const;
    DcsTime GetScanTime() const;
    // 1 and 2; other numbers return false and change nothing.
    bool SetScanType(SCAN_TYPE nType);
    SCAN_TYPE GetScanType() const;  // 0 for any text but the two defined terms
    DcsString GetScanTypeAsString() const;

    // Stored only when it passes its own check.
    bool SetScanDescription(const DcsLongString& strDescription);
    DcsString GetScanDescription() const;  // "" when absent
    void DeleteScanDescription();

    // Copies the list and marks it present; true.
    bool SetReferencedScans(const Array1D<SopInstanceReference>& references);
    // The list when present, else an empty array; true.
    bool GetReferencedScans(Array1D<SopInstanceReference>& references) const;
    // The held list for editing; both forms mark it present.
    Array1D<SopInstanceReference>& GetReferencedScans();
    const Array1D<SopInstanceReference>& GetReferencedScans() const;
    bool HasReferencedScans() const;
    void DeleteReferencedScans();

    // Stored without a check; true.
    bool SetScanID(const DcsShortString& strID);
    DcsString GetScanID() const;

    // Any value; true.
    bool SetNumberOfViews(const uint16_t& nViews);
    int32_t GetNumberOfViews() const;  // -1 when absent
    bool HasNumberOfViews() const;
    void DeleteNumberOfViews();
    bool SetNumberOfEnergies(const uint16_t& nEnergies);
    int32_t GetNumberOfEnergies() const;  // -1 when absent
    bool HasNumberOfEnergies() const;
    void DeleteNumberOfEnergies();

    // Conversions: 1 and 2, their two texts; any other text 0, any other number "".
    static bool IsValidScanType(SCAN_TYPE nType);
    static bool IsValidScanType(const DcsString& strType);
    static SCAN_TYPE ScanTypeFromString(const DcsString& strType);
    static DcsString ScanTypeToString(SCAN_TYPE nType);

    ImplGeneralScan* GetImpl();
    const ImplGeneralScan* GetImpl() const;

private:
    bool ReadScan(AttributeManager& manager, ErrorLog& errorlog, bool bRequired);
    void ReadReferencedScans(AttributeManager& manager, ErrorLog& errorlog, bool bRequired);

    ImplHolder<ImplGeneralScan> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_GENERALSCANMODULE_H
