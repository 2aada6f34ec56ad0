// The registration steps of the module, one function per step or group of steps,
// defined in the unit of its class group (python/*.cpp, python/arrays/*.cpp). The
// entry (pyZorva.cpp) runs them in its step table's order.
#pragma once

#include <pybind11/pybind11.h>

namespace pyzorva {

namespace py = pybind11;

void RegisterMemoryManager(py::module_& m);     // step 1 (memorymanager.cpp)
void RegisterErrorLog(py::module_& m);          // step 2 (errorlog_paths.cpp)
void RegisterFolderAndFilename(py::module_& m); // step 3 (errorlog_paths.cpp)
void RegisterDicosFileListing(py::module_& m);  // step 4 (listing.cpp)
void RegisterSection(py::module_& m);         // step 5 (section.cpp)
void RegisterCT(py::module_& m);              // step 6 (ct_class.cpp, ct_methods.cpp)
void RegisterCTEnumerations(py::module_& m); // step 6, the enumerations of RegisterCT (ct_enums.cpp)
// The six base classes of the scan classes with IODCommon.MODALITY (scan_bases.cpp); part of
// step 6, after the CT iterator and before the class ZORVA::CT, shared by DX and TDR.
void RegisterScanBases(py::module_& m);
void RegisterDcsValueTypes(py::module_& m); // step 7 (values.cpp)
void RegisterMemoryBuffer(py::module_& m);  // step 8 (memorybuffer.cpp; also the body of example_module)
void RegisterArray1DDcsLongString(py::module_& m);       // step 19 (arrays/array1d_strings.cpp)
void RegisterCustomArray1DDcsLongString(py::module_& m); // step 22 (arrays/array1d_strings.cpp)
void RegisterVolume(py::module_& m);        // step 42 (PyVolume.cpp)

// Steps 9-13, 14-18, 20-21: the classes "Array1D" + suffix of Array1D<T> (arrays/array1d_numbers.cpp),
// "Array1DPoint3D" + suffix (arrays/array1d_points.cpp), "Array1DArray2D" + suffix (arrays/array1d_objects.cpp).
template <typename T> void RegisterArray1D(py::module_& m, const char* suffix);
template <typename T> void RegisterArray1DPoint3D(py::module_& m, const char* suffix);
template <typename T> void RegisterArray1DArray2D(py::module_& m, const char* suffix);
// Steps 23-31: the class "Array2D" + suffix of Array2D<T> (arrays/array2d_*.cpp).
template <typename T> void RegisterArray2D(py::module_& m, const char* suffix);
// Steps 43-47: the class "Array3DLarge" + suffix of Array3DLarge<T> (arrays/array3d.cpp).
template <typename T> void RegisterArray3DLarge(py::module_& m, const char* suffix);
// Steps 32-41: the classes "Point3D" + suffix and "Vector3D" + suffix (arrays/points_vectors.cpp).
template <typename T> void RegisterPoint3D(py::module_& m, const char* suffix);
template <typename T> void RegisterVector3D(py::module_& m, const char* suffix);
void RegisterDX(py::module_& m);              // step 48 (dx.cpp)
void RegisterTDR(py::module_& m);             // step 49 (tdr_class.cpp)
void RegisterTDRMethods(py::module_& m);      // part of step 49, the methods of ZORVA::TDR (tdr_methods.cpp)
void RegisterImage2D(py::module_& m);         // step 50 (image2d_bitmap.cpp)
void RegisterBitmap(py::module_& m);          // step 51 (image2d_bitmap.cpp)
void RegisterDcsGUID(py::module_& m);         // step 52 (guid_series.cpp)
void RegisterSopClassGetters(py::module_& m); // step 53 (pyZorva.cpp)
void RegisterGeneralSeriesModule(py::module_& m); // step 54 (guid_series.cpp)
void RegisterDcsClient(py::module_& m);  // step 55 (client.cpp)
void RegisterIDcsServer(py::module_& m); // step 56 (server.cpp)
void RegisterDcsServer(py::module_& m);  // step 57 (server.cpp)
// Step 58 (callbacks.cpp): the records, the received-data classes and the receive-callback interface.
void RegisterIReceiveCallback(py::module_& m);
void RegisterDataProcessingMultipleConnections(py::module_& m);       // step 59 (callbacks.cpp)
void RegisterIClientAuthenticationCallback(py::module_& m);           // step 60 (authentication.cpp)
void RegisterAuthenticationCallbackConnectsSpecificClientApps(py::module_& m); // step 61 (authentication.cpp)
void RegisterDataProcessingConnectsSpecificClientApps(py::module_& m);         // step 62 (callbacks.cpp)
// Steps 63-65 (authentication.cpp).
void RegisterAuthenticationCallbackConnectionsFromClientsValidUserName(py::module_& m);
void RegisterAuthenticationCallbackClientsPresentValidUserNamePasscode(py::module_& m);
void RegisterAuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode(py::module_& m);

} // namespace pyzorva
