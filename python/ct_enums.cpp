// The CT group's enumerations: the types the scan, volume and image methods take and
// return. Registered before any class of the group, each at module level with its
// members exported into the module. All nine cross as unsigned 32-bit values: the
// unknown memory policy is 4294967295, and negative integers are refused.

#include <pybind11/pybind11.h>

#include "dicosfile/DicosFile.h"
#include "memory/Array3DLargeBase.h"
#include "memory/MemoryPolicy.h"
#include "modality/ct/CTImage.h"
#include "modules/GeneralScanModule.h"
#include "modules/ImageCharacteristics.h"
#include "modules/ImagePixelMacro.h"
#include "modules/OOIModule.h"

#include "Steps.h"
#include "common/Binding.h"

using namespace ZORVA;

namespace pyzorva {

void RegisterCTEnumerations(py::module_& m)
{
    using OOI = ObjectOfInspectionModule;
    ExportEnumMembers(Enumeration<OOI::OBJECT_OF_INSPECTION_TYPE>(
                          m, "OBJECT_OF_INSPECTION_TYPE", "The kind of object of inspection",
                          {{"enumUnknownObjectOfInspectionType", OOI::enumUnknownObjectOfInspectionType},
                           {"enumTypeBioSample", OOI::enumTypeBioSample},
                           {"enumTypeCargo", OOI::enumTypeCargo},
                           {"enumTypeBaggage", OOI::enumTypeBaggage},
                           {"enumTypeAnimal", OOI::enumTypeAnimal},
                           {"enumTypeOther", OOI::enumTypeOther},
                           {"enumTypePerson", OOI::enumTypePerson}}),
                      m);
    using IC = ImageCharacteristics;
    ExportEnumMembers(Enumeration<IC::OOI_IMAGE_CHARACTERISTICS>(
                          m, "OOI_IMAGE_CHARACTERISTICS", "What the pixel values of an image measure",
                          {{"enumUnknownOOIImageCharacteristics", IC::enumUnknownOOIImageCharacteristics},
                           {"enumHighEnergy", IC::enumHighEnergy},
                           {"enumLowEnergy", IC::enumLowEnergy},
                           {"enumZ_Effective", IC::enumZ_Effective},
                           {"enumBasisMaterial_1", IC::enumBasisMaterial_1},
                           {"enumBasisMaterial_2", IC::enumBasisMaterial_2},
                           {"enumCompton", IC::enumCompton},
                           {"enumPhotoelectric", IC::enumPhotoelectric},
                           {"enumDensity", IC::enumDensity},
                           {"enumIntensity", IC::enumIntensity},
                           {"enumMu", IC::enumMu},
                           {"enumMultiEnergy", IC::enumMultiEnergy}}),
                      m);
    using CTI = CTTypes::CTImage;
    ExportEnumMembers(Enumeration<CTI::IMAGE_FLAVOR>(m, "IMAGE_FLAVOR", "Whether a CT image is a projection or a volume",
                                                     {{"enumUnknownImageFlavor", CTI::enumUnknownImageFlavor},
                                                      {"enumProjection", CTI::enumProjection},
                                                      {"enumVolume", CTI::enumVolume}}),
                      m);
    using IPM = ImagePixelMacro;
    ExportEnumMembers(Enumeration<IPM::PHOTOMETRIC_INTERPRETATION>(
                          m, "PHOTOMETRIC_INTERPRETATION", "How pixel values are to be shown",
                          {{"enumUnknownPhotometricInterpretation", IPM::enumUnknownPhotometricInterpretation},
                           {"enumMonochrome1", IPM::enumMonochrome1},
                           {"enumMonochrome2", IPM::enumMonochrome2},
                           {"enumPaletteColor", IPM::enumPaletteColor},
                           {"enumRGB", IPM::enumRGB},
                           {"enumYBR_Full", IPM::enumYBR_Full},
                           {"enumYBR_Full_422", IPM::enumYBR_Full_422},
                           {"enumYBR_Partial_422", IPM::enumYBR_Partial_422},
                           {"enumYBR_Partial_420", IPM::enumYBR_Partial_420},
                           {"enumYBR_ICT", IPM::enumYBR_ICT},
                           {"enumYBR_RCT", IPM::enumYBR_RCT}}),
                      m);
    ExportEnumMembers(Enumeration<DicosFile::TRANSFER_SYNTAX>(
                          m, "TRANSFER_SYNTAX", "The transfer syntax a file is written in",
                          {{"enumLittleEndianExplicit", DicosFile::enumLittleEndianExplicit},
                           {"enumLittleEndianExplicitExtended", DicosFile::enumLittleEndianExplicitExtended},
                           {"enumLittleEndianImplicit", DicosFile::enumLittleEndianImplicit},
                           {"enumLosslessJPEG", DicosFile::enumLosslessJPEG},
                           {"enumLosslessRLE", DicosFile::enumLosslessRLE}}),
                      m);
    // Two names for each of 0 and 1: a member shows the name registered first.
    ExportEnumMembers(Enumeration<MemoryPolicy::VOLUME_MEMORY_POLICY>(
                          m, "VOLUME_MEMORY_POLICY", "Whether a volume owns its slices (an image its pixels)",
                          {{"DOES_NOT_OWN_SLICES", MemoryPolicy::DOES_NOT_OWN_SLICES},
                           {"OWNS_SLICES", MemoryPolicy::OWNS_SLICES},
                           {"DOES_NOT_OWN_DATA", MemoryPolicy::DOES_NOT_OWN_DATA},
                           {"OWNS_DATA", MemoryPolicy::OWNS_DATA},
                           {"MEMORY_POLICY_UNKNOWN", MemoryPolicy::MEMORY_POLICY_UNKNOWN}}),
                      m);
    ExportEnumMembers(Enumeration<Array3DLargeBase::ADD_SLICE_FAILURE_POLICY>(
                          m, "ADD_SLICE_FAILURE_POLICY", "What adding a slice of the wrong size does",
                          {{"EARLY_OUT", Array3DLargeBase::EARLY_OUT},
                           {"SKIP_AND_CONTINUE", Array3DLargeBase::SKIP_AND_CONTINUE},
                           {"ADD_DEBUG_SLICE", Array3DLargeBase::ADD_DEBUG_SLICE}}),
                      m);
    ExportEnumMembers(Enumeration<ITERATION_DIRECTION>(m, "ITERATION_DIRECTION", "The direction of an iterator",
                                                       {{"ITERATION_DIRECTION_FORWARD", ITERATION_DIRECTION_FORWARD},
                                                        {"ITERATION_DIRECTION_BACKWARD", ITERATION_DIRECTION_BACKWARD},
                                                        {"ITERATION_END", ITERATION_END}}),
                      m);
    using GS = GeneralScanModule;
    ExportEnumMembers(Enumeration<GS::SCAN_TYPE>(m, "SCAN_TYPE", "Whether a scan is operational",
                                                 {{"enumUnknownScanType", GS::enumUnknownScanType},
                                                  {"enumOperational", GS::enumOperational},
                                                  {"enumNonOperational", GS::enumNonOperational}}),
                      m);
}

} // namespace pyzorva
