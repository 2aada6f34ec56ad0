// The Python module pyZorva: the entry point and the registration steps in their
// fixed order. Every class is registered after its Python bases, and every
// enumeration that serves as a default argument before the methods that use it; the
// binding layer refuses the import otherwise. A step whose class group is not bound
// yet has no function and registers nothing; its row stays, so that the group's
// unit fills its own step.

#include <cstddef>
#include <string>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/ModuleEntry.h"
#include "modules/SopClassUID.h"

namespace pyzorva {

namespace {

struct Step
{
    int nStep;
    const char* pRegistration; // what the step registers
    void (*pfnRegister)(py::module_&);
};

// clang-format off
constexpr Step kSteps[] = {
    {1, "RegisterMemoryManager", &RegisterMemoryManager},
    {2, "RegisterErrorLog", &RegisterErrorLog},
    {3, "RegisterFolderAndFilename", &RegisterFolderAndFilename},
    {4, "RegisterDicosFileListing", &RegisterDicosFileListing},
    {5, "RegisterSection", &RegisterSection},
    {6, "RegisterCT", &RegisterCT},
    {7, "RegisterDcsValueTypes", &RegisterDcsValueTypes},
    {8, "RegisterMemoryBuffer", &RegisterMemoryBuffer},
    {9, "RegisterArray1D<S_UINT16>", [](py::module_& m) { RegisterArray1D<unsigned short>(m, "S_UINT16"); }},
    {10, "RegisterArray1D<S_INT16>", [](py::module_& m) { RegisterArray1D<short>(m, "S_INT16"); }},
    {11, "RegisterArray1D<S_UINT8>", [](py::module_& m) { RegisterArray1D<unsigned char>(m, "S_UINT8"); }},
    {12, "RegisterArray1D<S_INT8>", [](py::module_& m) { RegisterArray1D<signed char>(m, "S_INT8"); }},
    {13, "RegisterArray1D<float>", [](py::module_& m) { RegisterArray1D<float>(m, "float"); }},
    {14, "RegisterArray1DPoint3D<float>", [](py::module_& m) { RegisterArray1DPoint3D<float>(m, "float"); }},
    {15, "RegisterArray1DPoint3D<S_UINT16>", [](py::module_& m) { RegisterArray1DPoint3D<unsigned short>(m, "S_UINT16"); }},
    {16, "RegisterArray1DPoint3D<S_INT16>", [](py::module_& m) { RegisterArray1DPoint3D<short>(m, "S_INT16"); }},
    {17, "RegisterArray1DPoint3D<S_UINT8>", [](py::module_& m) { RegisterArray1DPoint3D<unsigned char>(m, "S_UINT8"); }},
    {18, "RegisterArray1DPoint3D<S_INT8>", [](py::module_& m) { RegisterArray1DPoint3D<signed char>(m, "S_INT8"); }},
    {19, "RegisterArray1DDcsLongString", &RegisterArray1DDcsLongString},
    {20, "RegisterArray1DArray2D<float>", [](py::module_& m) { RegisterArray1DArray2D<float>(m, "float"); }},
    {21, "RegisterArray1DArray2D<S_UINT16>", [](py::module_& m) { RegisterArray1DArray2D<unsigned short>(m, "S_UINT16"); }},
    {22, "RegisterCustomArray1DDcsLongString", &RegisterCustomArray1DDcsLongString},
    {23, "RegisterArray2D<S_UINT8>", [](py::module_& m) { RegisterArray2D<unsigned char>(m, "S_UINT8"); }},
    {24, "RegisterArray2D<S_UINT16>", [](py::module_& m) { RegisterArray2D<unsigned short>(m, "S_UINT16"); }},
    {25, "RegisterArray2D<S_UINT32>", [](py::module_& m) { RegisterArray2D<unsigned int>(m, "S_UINT32"); }},
    {26, "RegisterArray2D<S_UINT64>", [](py::module_& m) { RegisterArray2D<unsigned long>(m, "S_UINT64"); }},
    {27, "RegisterArray2D<S_INT8>", [](py::module_& m) { RegisterArray2D<signed char>(m, "S_INT8"); }},
    {28, "RegisterArray2D<S_INT16>", [](py::module_& m) { RegisterArray2D<short>(m, "S_INT16"); }},
    {29, "RegisterArray2D<S_INT32>", [](py::module_& m) { RegisterArray2D<int>(m, "S_INT32"); }},
    {30, "RegisterArray2D<S_INT64>", [](py::module_& m) { RegisterArray2D<long>(m, "S_INT64"); }},
    {31, "RegisterArray2D<float>", [](py::module_& m) { RegisterArray2D<float>(m, "float"); }},
    {32, "RegisterPoint3D<float>", [](py::module_& m) { RegisterPoint3D<float>(m, "float"); }},
    {33, "RegisterPoint3D<S_UINT16>", [](py::module_& m) { RegisterPoint3D<unsigned short>(m, "S_UINT16"); }},
    {34, "RegisterPoint3D<S_INT16>", [](py::module_& m) { RegisterPoint3D<short>(m, "S_INT16"); }},
    {35, "RegisterPoint3D<S_UINT8>", [](py::module_& m) { RegisterPoint3D<unsigned char>(m, "S_UINT8"); }},
    {36, "RegisterPoint3D<S_INT8>", [](py::module_& m) { RegisterPoint3D<signed char>(m, "S_INT8"); }},
    {37, "RegisterVector3D<float>", [](py::module_& m) { RegisterVector3D<float>(m, "float"); }},
    {38, "RegisterVector3D<S_UINT16>", [](py::module_& m) { RegisterVector3D<unsigned short>(m, "S_UINT16"); }},
    {39, "RegisterVector3D<S_INT16>", [](py::module_& m) { RegisterVector3D<short>(m, "S_INT16"); }},
    {40, "RegisterVector3D<S_UINT8>", [](py::module_& m) { RegisterVector3D<unsigned char>(m, "S_UINT8"); }},
    {41, "RegisterVector3D<S_INT8>", [](py::module_& m) { RegisterVector3D<signed char>(m, "S_INT8"); }},
    {42, "RegisterVolume", &RegisterVolume},
    {43, "RegisterArray3DLarge<float>", [](py::module_& m) { RegisterArray3DLarge<float>(m, "float"); }},
    {44, "RegisterArray3DLarge<S_UINT16>", [](py::module_& m) { RegisterArray3DLarge<unsigned short>(m, "S_UINT16"); }},
    {45, "RegisterArray3DLarge<S_INT16>", [](py::module_& m) { RegisterArray3DLarge<short>(m, "S_INT16"); }},
    {46, "RegisterArray3DLarge<S_UINT8>", [](py::module_& m) { RegisterArray3DLarge<unsigned char>(m, "S_UINT8"); }},
    {47, "RegisterArray3DLarge<S_INT8>", [](py::module_& m) { RegisterArray3DLarge<signed char>(m, "S_INT8"); }},
    {48, "RegisterDX", &RegisterDX},
    {49, "RegisterTDR", &RegisterTDR},
    {50, "RegisterImage2D", &RegisterImage2D},
    {51, "RegisterBitmap", &RegisterBitmap},
    {52, "RegisterDcsGUID", &RegisterDcsGUID},
    {53, "the SOP class getters", &RegisterSopClassGetters},
    {54, "RegisterGeneralSeriesModule", &RegisterGeneralSeriesModule},
    {55, "RegisterDcsClient", &RegisterDcsClient},
    {56, "RegisterIDcsServer", &RegisterIDcsServer},
    {57, "RegisterDcsServer", &RegisterDcsServer},
    {58, "RegisterIReceiveCallback", &RegisterIReceiveCallback},
    {59, "RegisterDataProcessingMultipleConnections", &RegisterDataProcessingMultipleConnections},
    {60, "IClientAuthenticationCallback", &RegisterIClientAuthenticationCallback},
    {61, "RegisterAuthenticationCallbackConnectsSpecificClientApps", &RegisterAuthenticationCallbackConnectsSpecificClientApps},
    {62, "RegisterDataProcessingConnectsSpecificClientApps", &RegisterDataProcessingConnectsSpecificClientApps},
    {63, "RegisterAuthenticationCallbackConnectionsFromClientsValidUserName", &RegisterAuthenticationCallbackConnectionsFromClientsValidUserName},
    {64, "RegisterAuthenticationCallbackClientsPresentValidUserNamePasscode", &RegisterAuthenticationCallbackClientsPresentValidUserNamePasscode},
    {65, "RegisterAuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode", &RegisterAuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode},
};
// clang-format on

constexpr bool StepsInOrder()
{
    for (std::size_t i = 0; i < sizeof(kSteps) / sizeof(kSteps[0]); ++i)
        if (kSteps[i].nStep != static_cast<int>(i) + 1)
            return false;
    return true;
}
static_assert(sizeof(kSteps) / sizeof(kSteps[0]) == 65 && StepsInOrder(), "one row per step, in order");

void RunSteps(py::module_& m)
{
    for (const Step& step : kSteps)
        if (step.pfnRegister)
            step.pfnRegister(m);
}

} // namespace

void RegisterSopClassGetters(py::module_& m)
{
    // Each call returns a new DcsString, moved into a new Python object.
    m.def("GetCT", [] { return ZORVA::GetCT(); }, "The SOP class UID of CT images");
    m.def("GetCTRaw", [] { return ZORVA::GetCTRaw(); }, "The SOP class UID of raw CT data (SDI)");
    m.def("GetCTCorrected", [] { return ZORVA::GetCTCorrected(); }, "The SOP class UID of corrected CT data (CDI)");
    m.def("GetDXProcessing", [] { return ZORVA::GetDXProcessing(); },
          "The SOP class UID of DX images for processing");
}

} // namespace pyzorva

// The entry point: the interpreter check, then the module and its steps.
extern "C" PYBIND11_EXPORT PyObject* PyInit_pyZorva()
{
    static PyModuleDef s_definition;
    return pyzorva::InitModule("pyZorva", &s_definition, &pyzorva::RunSteps);
}
