// The General Report module of a threat detection report: Instance Number
// (0020,0013, IS, held as a number), Content Date (0008,0023, DA) and Content Time
// (0008,0033, TM).
//
// The bool results of the reads, the write and the check are true when the operation
// added no error to the log (warnings do not count).
#ifndef ZORVA_MODULES_GENERALREPORTMODULE_H
#define ZORVA_MODULES_GENERALREPORTMODULE_H

#include <cstdint>

#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class GeneralReportModule {
public:
    class ImplGeneralReport;

    // Instance Number 0, empty date and time.
    GeneralReportModule();
    GeneralReportModule(const GeneralReportModule& module);
    ~GeneralReportModule();
    GeneralReportModule& operator=(const GeneralReportModule& module);

    // Equal numbers and exact date and time texts.
    bool operator==(const GeneralReportModule& module) const;
    bool operator!=(const GeneralReportModule& module) const;

    // Back to the defaults (0, empty, empty).
    void FreeMemory();
    // Strict read: all three attributes required; nothing is emptied first, a value
    // whose attribute is absent or unreadable keeps what it held.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: takes what is present, requires nothing.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes all three attributes, also an empty date or time; nothing is checked first.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Date and time as Type 1; the Instance Number is not examined, the manager not used.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    bool SetInstanceNumber(int32_t nInstanceNumber);
    int32_t GetInstanceNumber() const;
    // The number in decimal as IS text.
    DcsString GetInstanceNumberAsString() const;
    // Stores both without a check (IsValid reports invalid ones); true.
    bool SetContentDateAndTime(const DcsDate& date, const DcsTime& time);
    DcsDate GetContentDate() const;
    DcsTime GetContentTime() const;

    ImplGeneralReport* GetImpl();
    const ImplGeneralReport* GetImpl() const;

private:
    ImplHolder<ImplGeneralReport> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_GENERALREPORTMODULE_H
