// The X-ray equipment values (group 4300) of a user-level DX or CT object acquired
// with gratings G0, G1 and G2: effective energy, grating types, mask characteristics,
// distances and periods, visibility, detector and reconstruction voxel sizes of the
// absorption, phase and dark images, and the reconstruction algorithms, from the
// X-Ray Equipment module.
//
// A new mix-in holds an empty module. Read, Write, copies, comparison and FreeMemory
// (every value released, every flag clear): see ModuleUser.
#ifndef ZORVA_USERAPI_XRAYEQUIPMENTUSER_H
#define ZORVA_USERAPI_XRAYEQUIPMENTUSER_H

#include "modality/dx/XRayEquipmentModule.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

// An optional value of the module: Set stores it and flags it present, Has tells the
// flag, Delete clears it; Get gives 0 when absent.
#define ZORVA_XRAY_EQUIPMENT_OPTIONAL(Entry, Stem, Type)          \
    Entry(bool, Set##Stem, (Type value), (value), , Set##Stem)    \
    Entry(Type, Get##Stem, (), (), const, Get##Stem)              \
    Entry(bool, Has##Stem, (), (), const, Has##Stem)              \
    Entry(void, Delete##Stem, (), (), , Delete##Stem)
// A coded one: the setter refuses 0 and numbers outside the list (false, nothing
// changed); the text form gives the stored text.
#define ZORVA_XRAY_EQUIPMENT_CODED(Entry, Stem, Type) \
    ZORVA_XRAY_EQUIPMENT_OPTIONAL(Entry, Stem, Type)  \
    Entry(DcsString, Get##Stem##AsString, (), (), const, Get##Stem##AsString)
// Sizes of two values (X, Y) and of three (X, Y, Z): Get gives 0 without values.
#define ZORVA_XRAY_EQUIPMENT_PAIR(Entry, Stem)                                     \
    Entry(bool, Set##Stem, (float fX, float fY), (fX, fY), , Set##Stem)            \
    Entry(float, Get##Stem##X, (), (), const, Get##Stem##First)                    \
    Entry(float, Get##Stem##Y, (), (), const, Get##Stem##Second)                   \
    Entry(bool, Has##Stem, (), (), const, Has##Stem)                               \
    Entry(void, Delete##Stem, (), (), , Delete##Stem)
#define ZORVA_XRAY_EQUIPMENT_TRIPLE(Entry, Stem)                                        \
    Entry(bool, Set##Stem, (float fX, float fY, float fZ), (fX, fY, fZ), , Set##Stem)   \
    Entry(float, Get##Stem##X, (), (), const, Get##Stem##First)                         \
    Entry(float, Get##Stem##Y, (), (), const, Get##Stem##Second)                        \
    Entry(float, Get##Stem##Z, (), (), const, Get##Stem##Third)                         \
    Entry(bool, Has##Stem, (), (), const, Has##Stem)                                    \
    Entry(void, Delete##Stem, (), (), , Delete##Stem)

// The mask characteristics refuse an empty text; the effective energy is required and
// has no presence flag.
#define ZORVA_XRAY_EQUIPMENT_USER_FORWARDS(X)                                                                      \
    X(bool, SetMaskCharacteristics, (const DcsShortText& strCharacteristics), (strCharacteristics), ,              \
      SetMaskCharacteristics)                                                                                      \
    X(DcsShortText, GetMaskCharacteristics, (), (), const, GetMaskCharacteristics)                                 \
    X(bool, HasMaskCharacteristics, (), (), const, HasMaskCharacteristics)                                         \
    X(void, DeleteMaskCharacteristics, (), (), , DeleteMaskCharacteristics)                                        \
    ZORVA_XRAY_EQUIPMENT_CODED(X, TypeOfG0, XRayEquipmentModule::TYPE_OF_G0)                                       \
    ZORVA_XRAY_EQUIPMENT_CODED(X, TypeOfG1, XRayEquipmentModule::TYPE_OF_G1)                                       \
    ZORVA_XRAY_EQUIPMENT_CODED(X, TypeOfG2, XRayEquipmentModule::TYPE_OF_G2)                                       \
    ZORVA_XRAY_EQUIPMENT_CODED(X, ReconstructionAlgorithmForPhaseImage,                                            \
                               XRayEquipmentModule::RECONSTRUCTION_ALGORITHM)                                      \
    ZORVA_XRAY_EQUIPMENT_CODED(X, ReconstructionAlgorithmForDarkImage, XRayEquipmentModule::RECONSTRUCTION_ALGORITHM) \
    X(bool, SetEffectiveEnergy, (float fEnergy), (fEnergy), , SetEffectiveEnergy)                                  \
    X(float, GetEffectiveEnergy, (), (), const, GetEffectiveEnergy)                                                \
    ZORVA_XRAY_EQUIPMENT_OPTIONAL(X, DistanceG0FromXRaySource, float)                                              \
    ZORVA_XRAY_EQUIPMENT_OPTIONAL(X, DistanceG1FromXRaySource, float)                                              \
    ZORVA_XRAY_EQUIPMENT_OPTIONAL(X, G0AbsorptionPeriod, float)                                                    \
    ZORVA_XRAY_EQUIPMENT_OPTIONAL(X, G1PhasePeriod, float)                                                         \
    ZORVA_XRAY_EQUIPMENT_OPTIONAL(X, G2AnalyzerPeriod, float)                                                      \
    ZORVA_XRAY_EQUIPMENT_OPTIONAL(X, Visibility, float)                                                            \
    ZORVA_XRAY_EQUIPMENT_PAIR(X, AbsorptionXRayDetectorSize)                                                       \
    ZORVA_XRAY_EQUIPMENT_PAIR(X, AbsorptionReconstructionVoxelSize)                                                \
    ZORVA_XRAY_EQUIPMENT_PAIR(X, PhaseXRayDetectorSize)                                                            \
    ZORVA_XRAY_EQUIPMENT_TRIPLE(X, PhaseReconstructionVoxelSize)                                                   \
    ZORVA_XRAY_EQUIPMENT_PAIR(X, DarkImageXRayDetectorSize)                                                        \
    ZORVA_XRAY_EQUIPMENT_TRIPLE(X, DarkImageReconstructionVoxelSize)

class XRayEquipmentUser : public VirtualModuleUser<XRayEquipmentModule> {
public:
    ZORVA_XRAY_EQUIPMENT_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_XRAYEQUIPMENTUSER_H
