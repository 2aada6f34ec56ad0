// The modules every DICOS object carries, whatever its kind: object of
// inspection, general scan, general equipment, SOP common and common instance
// reference, and, only when the object has them, the OOI owner and the
// itinerary. It is the common base of the module aggregates (CTModule,
// DXModule, AIT2DModule, AIT3DModule, TDRModule, QRModule), each of which adds
// the modules of its kind and keeps the SOP Class UID in step with it.
//
// The module operations run every member even after an earlier one failed, so
// that every problem is logged, and return the conjunction of the members'
// results. The base adds no message of its own.
#ifndef ZORVA_MODALITY_AGGREGATES_SCANNERCOMMON_H
#define ZORVA_MODALITY_AGGREGATES_SCANNERCOMMON_H

#include "core/ImplHolder.h"
#include "modules/CommonInstanceReferenceModule.h"
#include "modules/GeneralEquipmentModule.h"
#include "modules/GeneralScanModule.h"
#include "modules/ItineraryModule.h"
#include "modules/OOIModule.h"
#include "modules/OOIOwnerModule.h"
#include "modules/SopCommonModule.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

// The OOI owner module under the name the aggregates use.
typedef ObjectOfInspectionOwnerModule OOIOwnerModule;

class ScannerCommon {
public:
    class ScannerCommonImpl;

    ScannerCommon();
    ScannerCommon(const ScannerCommon& common);
    virtual ~ScannerCommon();

    ScannerCommon& operator=(const ScannerCommon& common);
    bool operator==(const ScannerCommon& common) const;
    bool operator!=(const ScannerCommon& common) const;

    // Strict read and lenient read: the five always-present modules in the order
    // object of inspection, general scan, general equipment, SOP common, common
    // instance reference; then the OOI owner when (4010,1047) is present and the
    // itinerary when one of (4010,1051), (4010,1052), (4010,1053), (4010,100A) is.
    // Nothing is released first: an OOI owner or itinerary that finds none of its
    // attributes keeps its values.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the five modules, then the OOI owner and the itinerary when present.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Validates the five modules, then the OOI owner and the itinerary when present.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Copy in: creates an absent optional module first; true.
    virtual bool SetOOIOwnerIdentification(const OOIOwnerModule& module);
    virtual bool SetObjectOfInspection(const ObjectOfInspectionModule& module);
    virtual bool SetItinerary(const ItineraryModule& module);
    virtual bool SetGeneralScan(const GeneralScanModule& module);
    virtual bool SetGeneralEquipment(const GeneralEquipmentModule& module);
    virtual bool SetSopCommon(const SopCommonModule& module);
    virtual bool SetCommonInstanceReference(const CommonInstanceReferenceModule& module);

    // Returns the base part to the state of a new object (the SOP Class UID is
    // emptied with the SOP common module). Each aggregate's FreeMemory calls it.
    void FreeMemory();

    // Copy out: false, with the argument untouched, when an optional module is absent.
    bool GetOOIOwnerIdentification(OOIOwnerModule& module) const;
    bool GetObjectOfInspection(ObjectOfInspectionModule& module) const;
    bool GetItinerary(ItineraryModule& module) const;
    bool GetGeneralScan(GeneralScanModule& module) const;
    bool GetGeneralEquipment(GeneralEquipmentModule& module) const;
    bool GetSopCommon(SopCommonModule& module) const;
    bool GetCommonInstanceReference(CommonInstanceReferenceModule& module) const;

    // Access; never creates a module. The optional ones are null when absent.
    ObjectOfInspectionModule& GetObjectOfInspectionModule();
    const ObjectOfInspectionModule& GetObjectOfInspectionModule() const;
    GeneralScanModule& GetGeneralScanModule();
    const GeneralScanModule& GetGeneralScanModule() const;
    GeneralEquipmentModule& GetGeneralEquipmentModule();
    const GeneralEquipmentModule& GetGeneralEquipmentModule() const;
    SopCommonModule& GetSopCommonModule();
    const SopCommonModule& GetSopCommonModule() const;
    CommonInstanceReferenceModule& GetCommonInstanceReferenceModule();
    const CommonInstanceReferenceModule& GetCommonInstanceReferenceModule() const;
    OOIOwnerModule* GetOOIOwnerModule();
    const OOIOwnerModule* GetOOIOwnerModule() const;
    ItineraryModule* GetItineraryModule();
    const ItineraryModule* GetItineraryModule() const;

    // Create a default module when absent (a present one is left alone) / delete it.
    void AllocateOOIOwnerModule();
    void DeleteOOIOwnerModule();
    void AllocateItineraryModule();
    void DeleteItineraryModule();

private:
    ImplHolder<ScannerCommonImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_SCANNERCOMMON_H
