#include "modality/aggregates/ScannerCommon.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {

namespace {

template <class T>
void CopyOptional(std::unique_ptr<T>& target, const std::unique_ptr<T>& source)
{
    if (source)
        target.reset(new T(*source));
    else
        target.reset();
}

template <class T>
bool OptionalEqual(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

bool HasItineraryAttribute(const AttributeManager& manager)
{
    return manager.HasAttribute(Tag(0x4010, 0x1051)) || manager.HasAttribute(Tag(0x4010, 0x1052)) ||
           manager.HasAttribute(Tag(0x4010, 0x1053)) || manager.HasAttribute(Tag(0x4010, 0x100A));
}

}  // namespace

class ScannerCommon::ScannerCommonImpl {
public:
    ScannerCommonImpl() {}
    ScannerCommonImpl(const ScannerCommonImpl& other) { *this = other; }
    ScannerCommonImpl& operator=(const ScannerCommonImpl& other)
    {
        if (this == &other)
            return *this;
        FreeMemory();
        m_ObjectOfInspection = other.m_ObjectOfInspection;
        m_GeneralScan = other.m_GeneralScan;
        m_GeneralEquipment = other.m_GeneralEquipment;
        m_SopCommon = other.m_SopCommon;
        m_CommonInstanceReference = other.m_CommonInstanceReference;
        CopyOptional(m_pOOIOwner, other.m_pOOIOwner);
        CopyOptional(m_pItinerary, other.m_pItinerary);
        return *this;
    }
    bool operator==(const ScannerCommonImpl& other) const
    {
        return m_ObjectOfInspection == other.m_ObjectOfInspection && m_GeneralScan == other.m_GeneralScan &&
               m_GeneralEquipment == other.m_GeneralEquipment && m_SopCommon == other.m_SopCommon &&
               m_CommonInstanceReference == other.m_CommonInstanceReference &&
               OptionalEqual(m_pOOIOwner, other.m_pOOIOwner) && OptionalEqual(m_pItinerary, other.m_pItinerary);
    }

    void FreeMemory()
    {
        m_ObjectOfInspection.FreeMemory();
        m_GeneralScan.FreeMemory();
        m_GeneralEquipment.FreeMemory();
        m_SopCommon.FreeMemory();
        m_CommonInstanceReference.FreeMemory();
        m_pOOIOwner.reset();
        m_pItinerary.reset();
    }

    // bStrict: each member's SetAttributes, else its UpdateAttributes.
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        bool bResult = true;
        if (bStrict) {
            bResult = m_ObjectOfInspection.SetAttributes(manager, errorlog) && bResult;
            bResult = m_GeneralScan.SetAttributes(manager, errorlog) && bResult;
            bResult = m_GeneralEquipment.SetAttributes(manager, errorlog) && bResult;
            bResult = m_SopCommon.SetAttributes(manager, errorlog) && bResult;
            bResult = m_CommonInstanceReference.SetAttributes(manager, errorlog) && bResult;
        } else {
            bResult = m_ObjectOfInspection.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_GeneralScan.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_GeneralEquipment.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_SopCommon.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_CommonInstanceReference.UpdateAttributes(manager, errorlog) && bResult;
        }
        if (manager.HasAttribute(Tag(0x4010, 0x1047))) {
            OOIOwnerModule* pOwner = GetOOIOwner(true);
            bResult = (bStrict ? pOwner->SetAttributes(manager, errorlog) : pOwner->UpdateAttributes(manager, errorlog)) &&
                      bResult;
        }
        if (HasItineraryAttribute(manager)) {
            ItineraryModule* pItinerary = GetItinerary(true);
            bResult = (bStrict ? pItinerary->SetAttributes(manager, errorlog)
                               : pItinerary->UpdateAttributes(manager, errorlog)) &&
                      bResult;
        }
        return bResult;
    }

    bool Write(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_ObjectOfInspection.GetAttributes(manager, errorlog);
        bResult = m_GeneralScan.GetAttributes(manager, errorlog) && bResult;
        bResult = m_GeneralEquipment.GetAttributes(manager, errorlog) && bResult;
        bResult = m_SopCommon.GetAttributes(manager, errorlog) && bResult;
        bResult = m_CommonInstanceReference.GetAttributes(manager, errorlog) && bResult;
        if (m_pOOIOwner)
            bResult = m_pOOIOwner->GetAttributes(manager, errorlog) && bResult;
        if (m_pItinerary)
            bResult = m_pItinerary->GetAttributes(manager, errorlog) && bResult;
        return bResult;
    }

    bool Validate(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_ObjectOfInspection.IsValid(manager, errorlog);
        bResult = m_GeneralScan.IsValid(manager, errorlog) && bResult;
        bResult = m_GeneralEquipment.IsValid(manager, errorlog) && bResult;
        bResult = m_SopCommon.IsValid(manager, errorlog) && bResult;
        bResult = m_CommonInstanceReference.IsValid(manager, errorlog) && bResult;
        if (m_pOOIOwner)
            bResult = m_pOOIOwner->IsValid(manager, errorlog) && bResult;
        if (m_pItinerary)
            bResult = m_pItinerary->IsValid(manager, errorlog) && bResult;
        return bResult;
    }

    OOIOwnerModule* GetOOIOwner(bool bCreate)
    {
        if (!m_pOOIOwner && bCreate)
            m_pOOIOwner.reset(new OOIOwnerModule());
        return m_pOOIOwner.get();
    }
    ItineraryModule* GetItinerary(bool bCreate)
    {
        if (!m_pItinerary && bCreate)
            m_pItinerary.reset(new ItineraryModule());
        return m_pItinerary.get();
    }

    ObjectOfInspectionModule m_ObjectOfInspection;
    GeneralScanModule m_GeneralScan;
    GeneralEquipmentModule m_GeneralEquipment;
    SopCommonModule m_SopCommon;
    CommonInstanceReferenceModule m_CommonInstanceReference;
    std::unique_ptr<OOIOwnerModule> m_pOOIOwner;
    std::unique_ptr<ItineraryModule> m_pItinerary;
};

ScannerCommon::ScannerCommon() {}

ScannerCommon::ScannerCommon(const ScannerCommon& common) : m_pImpl(common.m_pImpl) {}

ScannerCommon::~ScannerCommon() { m_pImpl->FreeMemory(); }

ScannerCommon& ScannerCommon::operator=(const ScannerCommon& common)
{
    if (this != &common)
        *m_pImpl = *common.m_pImpl;
    return *this;
}

bool ScannerCommon::operator==(const ScannerCommon& common) const { return *m_pImpl == *common.m_pImpl; }

bool ScannerCommon::operator!=(const ScannerCommon& common) const { return !(*this == common); }

bool ScannerCommon::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->Read(manager, errorlog, true);
}

bool ScannerCommon::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->Write(manager, errorlog);
}

bool ScannerCommon::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->Read(manager, errorlog, false);
}

bool ScannerCommon::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->Validate(manager, errorlog);
}

bool ScannerCommon::SetOOIOwnerIdentification(const OOIOwnerModule& module)
{
    *m_pImpl->GetOOIOwner(true) = module;
    return true;
}

bool ScannerCommon::SetObjectOfInspection(const ObjectOfInspectionModule& module)
{
    m_pImpl->m_ObjectOfInspection = module;
    return true;
}

bool ScannerCommon::SetItinerary(const ItineraryModule& module)
{
    *m_pImpl->GetItinerary(true) = module;
    return true;
}

bool ScannerCommon::SetGeneralScan(const GeneralScanModule& module)
{
    m_pImpl->m_GeneralScan = module;
    return true;
}

bool ScannerCommon::SetGeneralEquipment(const GeneralEquipmentModule& module)
{
    m_pImpl->m_GeneralEquipment = module;
    return true;
}

bool ScannerCommon::SetSopCommon(const SopCommonModule& module)
{
    m_pImpl->m_SopCommon = module;
    return true;
}

bool ScannerCommon::SetCommonInstanceReference(const CommonInstanceReferenceModule& module)
{
    m_pImpl->m_CommonInstanceReference = module;
    return true;
}

void ScannerCommon::FreeMemory() { m_pImpl->FreeMemory(); }

bool ScannerCommon::GetOOIOwnerIdentification(OOIOwnerModule& module) const
{
    if (!m_pImpl->m_pOOIOwner)
        return false;
    module = *m_pImpl->m_pOOIOwner;
    return true;
}

bool ScannerCommon::GetObjectOfInspection(ObjectOfInspectionModule& module) const
{
    module = m_pImpl->m_ObjectOfInspection;
    return true;
}

bool ScannerCommon::GetItinerary(ItineraryModule& module) const
{
    if (!m_pImpl->m_pItinerary)
        return false;
    module = *m_pImpl->m_pItinerary;
    return true;
}

bool ScannerCommon::GetGeneralScan(GeneralScanModule& module) const
{
    module = m_pImpl->m_GeneralScan;
    return true;
}

bool ScannerCommon::GetGeneralEquipment(GeneralEquipmentModule& module) const
{
    module = m_pImpl->m_GeneralEquipment;
    return true;
}

bool ScannerCommon::GetSopCommon(SopCommonModule& module) const
{
    module = m_pImpl->m_SopCommon;
    return true;
}

bool ScannerCommon::GetCommonInstanceReference(CommonInstanceReferenceModule& module) const
{
    module = m_pImpl->m_CommonInstanceReference;
    return true;
}

ObjectOfInspectionModule& ScannerCommon::GetObjectOfInspectionModule() { return m_pImpl->m_ObjectOfInspection; }
const ObjectOfInspectionModule& ScannerCommon::GetObjectOfInspectionModule() const
{
    return m_pImpl->m_ObjectOfInspection;
}
GeneralScanModule& ScannerCommon::GetGeneralScanModule() { return m_pImpl->m_GeneralScan; }
const GeneralScanModule& ScannerCommon::GetGeneralScanModule() const { return m_pImpl->m_GeneralScan; }
GeneralEquipmentModule& ScannerCommon::GetGeneralEquipmentModule() { return m_pImpl->m_GeneralEquipment; }
const GeneralEquipmentModule& ScannerCommon::GetGeneralEquipmentModule() const { return m_pImpl->m_GeneralEquipment; }
SopCommonModule& ScannerCommon::GetSopCommonModule() { return m_pImpl->m_SopCommon; }
const SopCommonModule& ScannerCommon::GetSopCommonModule() const { return m_pImpl->m_SopCommon; }
CommonInstanceReferenceModule& ScannerCommon::GetCommonInstanceReferenceModule()
{
    return m_pImpl->m_CommonInstanceReference;
}
const CommonInstanceReferenceModule& ScannerCommon::GetCommonInstanceReferenceModule() const
{
    return m_pImpl->m_CommonInstanceReference;
}
OOIOwnerModule* ScannerCommon::GetOOIOwnerModule() { return m_pImpl->m_pOOIOwner.get(); }
const OOIOwnerModule* ScannerCommon::GetOOIOwnerModule() const { return m_pImpl->m_pOOIOwner.get(); }
ItineraryModule* ScannerCommon::GetItineraryModule() { return m_pImpl->m_pItinerary.get(); }
const ItineraryModule* ScannerCommon::GetItineraryModule() const { return m_pImpl->m_pItinerary.get(); }

void ScannerCommon::AllocateOOIOwnerModule() { m_pImpl->GetOOIOwner(true); }
void ScannerCommon::DeleteOOIOwnerModule() { m_pImpl->m_pOOIOwner.reset(); }
void ScannerCommon::AllocateItineraryModule() { m_pImpl->GetItinerary(true); }
void ScannerCommon::DeleteItineraryModule() { m_pImpl->m_pItinerary.reset(); }

}  // namespace ZORVA
