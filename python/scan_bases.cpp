// The toolkit base classes that the scan classes share (CT, DX, TDR): Python classes
// without constructors or methods of their own, so that a scan object passes where one
// of its bases is expected and `isinstance` answers as in C++. `IODCommon` carries the
// scan-kind enumeration `IODCommon.MODALITY` that every `GetModality` answers; its
// members stay in the class (the module-level `MODALITY` is the series modality).

#include <pybind11/pybind11.h>

#include "userapi/AcquisitionContextUser.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/IODCommon.h"
#include "userapi/ImageCommonUser.h"
#include "userapi/ScanCommon.h"
#include "userapi/XRayEquipmentUser.h"

#include "Steps.h"
#include "common/Binding.h"

using namespace ZORVA;

namespace pyzorva {

void RegisterScanBases(py::module_& m)
{
    py::class_<IODCommon> iod(m, "IODCommon", "The part every DICOS scan object shares (identity, series, equipment)");
    Enumeration<IODCommon::MODALITY>(iod, "MODALITY", "The kind of a scan object, as GetModality answers it",
                                     {{"enumAIT2D", IODCommon::enumAIT2D},
                                      {"enumAIT3D", IODCommon::enumAIT3D},
                                      {"enumCT", IODCommon::enumCT},
                                      {"enumDX", IODCommon::enumDX},
                                      {"enumQR", IODCommon::enumQR},
                                      {"enumTDR", IODCommon::enumTDR},
                                      {"enumCTBranch8", IODCommon::enumCTBranch8},
                                      {"enumBranch11", IODCommon::enumBranch11},
                                      {"enumCTBranch7", IODCommon::enumCTBranch7},
                                      {"enumUnknownModality", IODCommon::enumUnknownModality}});
    py::class_<ScanCommon>(m, "ScanCommon", "The part every image scan shares (scan module, memory release)");
    py::class_<AcquisitionContextUser>(m, "AcquisitionContextUser", "The acquisition context of a scan");
    py::class_<XRayEquipmentUser>(m, "XRayEquipmentUser", "The X-ray equipment of a scan");
    py::class_<ImageCommonUser>(m, "ImageCommonUser", "The image attributes every scan image shares");
    py::class_<FrameOfReferenceUser>(m, "FrameOfReferenceUser", "The frame of reference of a scan");
}

} // namespace pyzorva
