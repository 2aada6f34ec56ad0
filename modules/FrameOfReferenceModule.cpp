// The Frame of Reference module on its field table.
#include "modules/FrameOfReferenceModule.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class FrameOfReferenceModule::ImplFrameOfReference {
public:
    DcsUniqueIdentifier m_strFrameOfReferenceUID;    // (0020,0052)
    DcsLongString m_strPositionReferenceIndicator;  // (0020,1040)
};

namespace {

using namespace ModuleFields;
typedef FrameOfReferenceModule::ImplFrameOfReference Impl;

// The UID through the shared reader and writer, named "Frame Of Reference UID".
constexpr FieldOf<Impl, DcsUniqueIdentifier> kFrameOfReferenceUID(
    &Impl::m_strFrameOfReferenceUID,
    {0x0020, 0x0052, "Frame Of Reference UID", "UI", enumType1, enumReadValue, enumWriteTemplate, enumValidateByType,
     {}});
// The indicator: the first value of a text attribute, an empty one allowed.
constexpr FieldOf<Impl, DcsLongString> kPositionReferenceIndicator(
    &Impl::m_strPositionReferenceIndicator,
    {0x0020, 0x1040, "Position Reference Indicator", "LO", enumType2, enumReadFirstValue, enumWriteTemplate,
     enumValidateByType, {"Frame Of Reference Module 'Position Referenced Indicator' is required."}});
constexpr const Field<Impl>* kFields[] = {&kFrameOfReferenceUID, &kPositionReferenceIndicator};
constexpr FieldTable<Impl> kTable(kFields);

}  // namespace

FrameOfReferenceModule::FrameOfReferenceModule() = default;
FrameOfReferenceModule::FrameOfReferenceModule(const FrameOfReferenceModule& module) = default;
FrameOfReferenceModule::~FrameOfReferenceModule() = default;

FrameOfReferenceModule& FrameOfReferenceModule::operator=(const FrameOfReferenceModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool FrameOfReferenceModule::operator==(const FrameOfReferenceModule& module) const
{
    return kTable.Equal(*m_pImpl, *module.m_pImpl);
}

bool FrameOfReferenceModule::operator!=(const FrameOfReferenceModule& module) const
{
    return !(*this == module);
}

void FrameOfReferenceModule::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool FrameOfReferenceModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Read(*m_pImpl, manager, errorlog, true).NoNewErrors();
}

bool FrameOfReferenceModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Read(*m_pImpl, manager, errorlog, false).NoNewErrors();
}

bool FrameOfReferenceModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).NoNewErrors();
}

bool FrameOfReferenceModule::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return kTable.Validate(*m_pImpl, errorlog).NoNewErrors();
}

bool FrameOfReferenceModule::SetFrameOfReferenceUID(const DcsUniqueIdentifier& strUID)
{
    if (!strUID.IsValid())
        return false;
    m_pImpl->m_strFrameOfReferenceUID = strUID;
    return true;
}

DcsUniqueIdentifier FrameOfReferenceModule::GetFrameOfReferenceUID() const
{
    return m_pImpl->m_strFrameOfReferenceUID;
}

bool FrameOfReferenceModule::SetPositionReferenceIndicator(const DcsLongString& strIndicator)
{
    if (!strIndicator.IsValid())
        return false;
    m_pImpl->m_strPositionReferenceIndicator = strIndicator;
    return true;
}

DcsString FrameOfReferenceModule::GetPositionReferenceIndicator() const
{
    return DcsString(m_pImpl->m_strPositionReferenceIndicator);
}

FrameOfReferenceModule::ImplFrameOfReference* FrameOfReferenceModule::GetImpl()
{
    return m_pImpl.Get();
}

const FrameOfReferenceModule::ImplFrameOfReference* FrameOfReferenceModule::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace ZORVA
