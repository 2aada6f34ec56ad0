#include "modality/aggregates/ScannerCommon.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modality/aggregates/AggregateParts.h"

namespace ZORVA {

namespace {

bool HasOOIOwner(const AttributeManager& manager) { return manager.HasAttribute(Tag(0x4010, 0x1047)); }

bool HasItinerary(const AttributeManager& manager)
{
    return AggregateDetail::HasAnyOf(manager, {Tag(0x4010, 0x1051), Tag(0x4010, 0x1052), Tag(0x4010, 0x1053),
                                               Tag(0x4010, 0x100A)});
}

}  // namespace

namespace AggregateDetail {

struct ScannerCommonParts {
    // The five always-present modules, then the OOI owner and the itinerary when
    // the object has them.
    static auto List()
    {
        return std::make_tuple(Part(&ScannerCommonParts::m_ObjectOfInspection),
                               Part(&ScannerCommonParts::m_GeneralScan),
                               Part(&ScannerCommonParts::m_GeneralEquipment),
                               Part(&ScannerCommonParts::m_SopCommon),
                               Part(&ScannerCommonParts::m_CommonInstanceReference),
                               Part(&ScannerCommonParts::m_pOOIOwner, HasOOIOwner),
                               Part(&ScannerCommonParts::m_pItinerary, HasItinerary));
    }

    ObjectOfInspectionModule m_ObjectOfInspection;
    GeneralScanModule m_GeneralScan;
    GeneralEquipmentModule m_GeneralEquipment;
    SopCommonModule m_SopCommon;
    CommonInstanceReferenceModule m_CommonInstanceReference;
    std::unique_ptr<OOIOwnerModule> m_pOOIOwner;
    std::unique_ptr<ItineraryModule> m_pItinerary;
};

}  // namespace AggregateDetail

class ScannerCommon::ScannerCommonImpl : public AggregateDetail::PartsRecord<AggregateDetail::ScannerCommonParts> {};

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
    *AggregateDetail::OptionalGet(m_pImpl->m_pOOIOwner, true) = module;
    return true;
}

bool ScannerCommon::SetObjectOfInspection(const ObjectOfInspectionModule& module)
{
    m_pImpl->m_ObjectOfInspection = module;
    return true;
}

bool ScannerCommon::SetItinerary(const ItineraryModule& module)
{
    *AggregateDetail::OptionalGet(m_pImpl->m_pItinerary, true) = module;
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

void ScannerCommon::AllocateOOIOwnerModule() { AggregateDetail::OptionalGet(m_pImpl->m_pOOIOwner, true); }
void ScannerCommon::DeleteOOIOwnerModule() { m_pImpl->m_pOOIOwner.reset(); }
void ScannerCommon::AllocateItineraryModule() { AggregateDetail::OptionalGet(m_pImpl->m_pItinerary, true); }
void ScannerCommon::DeleteItineraryModule() { m_pImpl->m_pItinerary.reset(); }

}  // namespace ZORVA
