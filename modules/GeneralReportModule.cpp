// The General Report module on its field table.
#include "modules/GeneralReportModule.h"

#include "attributes/AttributeManager.h"
#include "core/DcsNumeric.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class GeneralReportModule::ImplGeneralReport {
public:
    int32_t m_nInstanceNumber = 0;  // (0020,0013)
    DcsDate m_dateContent;          // (0008,0023)
    DcsTime m_timeContent;          // (0008,0033)
};

namespace {

using namespace ModuleFields;
typedef GeneralReportModule::ImplGeneralReport Impl;

// A number held as int32 and moved as IS text: read, it is taken when its text parses
// (an empty text leaves the number as it was); written, its decimal text.
struct IntegerAsIS {
    typedef DcsInteger ReadAs;
    typedef DcsInteger WriteAs;
    static void Load(const DcsInteger& wire, int32_t& held)
    {
        int32_t nValue = 0;
        if (wire.Get(nValue))
            held = nValue;
    }
    static void Save(const int32_t& held, DcsInteger& wire) { wire = held; }
};

constexpr FieldOf<Impl, int32_t, IntegerAsIS> kInstanceNumber(
    &Impl::m_nInstanceNumber,
    {0x0020, 0x0013, "Instance Number", "IS", enumType1, enumReadValue, enumWriteValue, enumValidateNone,
     {nullptr, nullptr, "General Report Module unable to get required attribute 'Instance Number'"}});
constexpr FieldOf<Impl, DcsDate> kContentDate(
    &Impl::m_dateContent,
    {0x0008, 0x0023, "Content Date", "DA", enumType1, enumReadValue, enumWriteTemplate, enumValidateByType, {}});
constexpr FieldOf<Impl, DcsTime> kContentTime(
    &Impl::m_timeContent,
    {0x0008, 0x0033, "Content Time", "TM", enumType1, enumReadValue, enumWriteTemplate, enumValidateByType, {}});
constexpr const Field<Impl>* kFields[] = {&kInstanceNumber, &kContentDate, &kContentTime};
constexpr FieldTable<Impl> kTable(kFields);

}  // namespace

GeneralReportModule::GeneralReportModule() = default;
GeneralReportModule::GeneralReportModule(const GeneralReportModule& module) = default;
GeneralReportModule::~GeneralReportModule() = default;

GeneralReportModule& GeneralReportModule::operator=(const GeneralReportModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool GeneralReportModule::operator==(const GeneralReportModule& module) const
{
    return kTable.Equal(*m_pImpl, *module.m_pImpl);
}

bool GeneralReportModule::operator!=(const GeneralReportModule& module) const
{
    return !(*this == module);
}

void GeneralReportModule::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool GeneralReportModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Read(*m_pImpl, manager, errorlog, true).NoNewErrors();
}

bool GeneralReportModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Read(*m_pImpl, manager, errorlog, false).NoNewErrors();
}

bool GeneralReportModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).NoNewErrors();
}

bool GeneralReportModule::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return kTable.Validate(*m_pImpl, errorlog).NoNewErrors();
}

bool GeneralReportModule::SetInstanceNumber(int32_t nInstanceNumber)
{
    m_pImpl->m_nInstanceNumber = nInstanceNumber;
    return true;
}

int32_t GeneralReportModule::GetInstanceNumber() const
{
    return m_pImpl->m_nInstanceNumber;
}

DcsString GeneralReportModule::GetInstanceNumberAsString() const
{
    return DcsString(DcsInteger(m_pImpl->m_nInstanceNumber));
}

bool GeneralReportModule::SetContentDateAndTime(const DcsDate& date, const DcsTime& time)
{
    m_pImpl->m_dateContent = date;
    m_pImpl->m_timeContent = time;
    return true;
}

DcsDate GeneralReportModule::GetContentDate() const
{
    return m_pImpl->m_dateContent;
}

DcsTime GeneralReportModule::GetContentTime() const
{
    return m_pImpl->m_timeContent;
}

GeneralReportModule::ImplGeneralReport* GeneralReportModule::GetImpl()
{
    return m_pImpl.Get();
}

const GeneralReportModule::ImplGeneralReport* GeneralReportModule::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace ZORVA
