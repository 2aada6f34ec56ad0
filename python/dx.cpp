// DX: the digital X-ray image, with its three enumerations and its four X-ray mix-ins.
// The methods are bound on `ZORVA::DX`, so that a copy (a plain toolkit DX) has them
// all; the Python class `DX` holds the trampoline PyDX, adds the constructors and
// inherits the rest. Its bases after `ZORVA::DX` follow the toolkit's base order
// without IODCommon. So a DX and its copy compare by content: comparing the Python
// classes first would call a faithful copy unequal to its source.
//
// The image (GetXRayData) and the three palette tables (GetRedLUT, GetGreenLUT,
// GetBlueLUT) cross as views: no copy, the DX stays alive while one lives. The
// palette views count as exports of the DX. Calls that free or rebuild the image and
// the tables (Initialize, Read, FreeMemory) raise BufferError while a palette view or
// an export of the image's pixels lives, and make the image views handed out before
// them stale. Read and Write run without the interpreter lock.

#include <cstdint>
#include <memory>

#include <pybind11/pybind11.h>

#include "core/Array1D.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryFile.h"
#include "memory/Array2D.h"
#include "memory/IMemoryManager.h"
#include "memory/Image2D.h"
#include "memory/Point3D.h"
#include "userapi/DX.h"

#include "Steps.h"
#include "common/Binding.h"
#include "common/MemoryManagerArg.h"
#include "common/ScanTrampoline.h"

using namespace ZORVA;

namespace pyzorva {

namespace {

using OOIType = ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE;
using IntentType = DX::PRESENTATION_INTENT_TYPE;
using PixelChars = ImageType::PIXEL_DATA_CHARACTERISTICS;
using Photometric = ImagePixelMacro::PHOTOMETRIC_INTERPRETATION;
using LutShape = GeneralImageModule::PRESENTATION_LUT_SHAPE;

// The trampoline: the operations a Python subclass of DX may override (Validate beside
// those every scan shares).
class PyDX final : public ScanTrampoline<DX, PyDX>
{
public:
    using ScanTrampoline::ScanTrampoline;

    bool Validate(ErrorLog& errorlog) override
    {
        ZORVA_PY_OVERRIDE(PyDX, bool, "bool", "Validate", errorlog);
        return DX::Validate(errorlog);
    }
};

// The typed array that holds the image's pixels (numpy views of them are counted on it).
const void* PixelStorage(const Image2D& image)
{
    const void* const arrays[] = {image.GetSigned8(),  image.GetUnsigned8(),  image.GetSigned16(),
                                  image.GetUnsigned16(), image.GetSigned32(), image.GetUnsigned32(),
                                  image.GetSigned64(),  image.GetUnsigned64(), image.GetFloat()};
    for (const void* p : arrays)
        if (p != nullptr)
            return p;
    return nullptr;
}

// Before a call frees or rebuilds the image and the palette tables.
void RequireReplaceable(DX& dx)
{
    RequireNoExports(&dx);
    RequireNoExports(&dx.GetXRayData());
    if (const void* pPixels = PixelStorage(dx.GetXRayData()))
        RequireNoExports(pPixels);
    RequireNoExports(&dx.GetRedLUT());
    RequireNoExports(&dx.GetGreenLUT());
    RequireNoExports(&dx.GetBlueLUT());
}

// After it, also when an override raised midway: the image views made before are stale.
struct StaleViewsOnExit
{
    const DX* pDX;
    ~StaleViewsOnExit() { BumpGeneration(pDX); }
};

py::object ImageView(const Ref<DX>& self, const Image2D& image)
{
    py::object view = py::cast(const_cast<Image2D*>(&image), py::return_value_policy::reference);
    if (!view)
        throw py::error_already_set(); // Image2D not registered
    RegisterView(view, self.get(), self.wrapper());
    return view;
}

// A palette table as a view, counted as an export of the DX while it lives.
py::object TableView(const Ref<DX>& self, const Array1D<unsigned char>& table)
{
    py::object view = py::cast(const_cast<Array1D<unsigned char>*>(&table), py::return_value_policy::reference);
    if (!view)
        throw py::error_already_set();
    RegisterView(view, self.get(), self.wrapper());
    const DX* pDX = self.get();
    AddExport(pDX);
    py::weakref(view, py::cpp_function([pDX](py::handle ref) {
                    ReleaseExport(pDX);
                    ref.dec_ref();
                }))
        .release();
    return view;
}

void BindConstruction(py::class_<DX>& base)
{
    BindCopyMethods<DX>(base, DeepCopy::Yes);
    BindEquality<DX>(base, "Whether every part of both images is equal", "Whether the images differ");
}

void BindFileMethods(py::class_<DX>& base)
{
    base.def(
        "Initialize",
        [](Ref<DX> self, OOIType nOOIType, IntentType presentationIntentType, PixelChars pixelDataCharacteristics,
           Photometric nPI) {
            RequireReplaceable(*self);
            StaleViewsOnExit stale{self.get()};
            return self->Initialize(nOOIType, presentationIntentType, pixelDataCharacteristics, nPI);
        },
        py::arg("nOOIType"), py::arg("presentationIntentType"), py::arg("pixelDataCharacteristics") = ImageType::enumOriginal,
        py::arg("nPI") = ImagePixelMacro::enumMonochrome2, "A new empty image of the given kind");
    base.def(
        "Initialize",
        [](Ref<DX> self, Ref<DXModule> dx, Ref<ErrorLog> errorlog, bool bMoveData) {
            RequireReplaceable(*self);
            StaleViewsOnExit stale{self.get()};
            return self->Initialize(*dx, *errorlog, bMoveData);
        },
        py::arg("dx"), py::arg("errorlog"), py::arg("bMoveData"),
        "The image of a DXModule (no Python class: unreachable from Python)");
    BindScanFileForms<DX>(base, "DX", &RequireReplaceable);
    BindGetModality<DX>(base);
    base.def(
        "Validate", [](Ref<DX> self, Ref<ErrorLog> errorlog) { return self->Validate(*errorlog); },
        py::arg("errorlog"), "Whether Write would encode the image; the problems go to errorlog");
    // Bound although Python code seldom needs it: a subclass's FreeMemory override, which
    // the toolkit's reads call, has no other way to run the toolkit's body, and one that
    // cannot chain leaves the earlier image's values to be written with the next.
    base.def(
        "FreeMemory",
        [](Ref<DX> self) {
            RequireReplaceable(*self);
            StaleViewsOnExit stale{self.get()};
            self->FreeMemory();
        },
        "Every part back to its default; the earlier image views go stale");
}

void BindImageMethods(py::class_<DX>& base)
{
    base.def(
        "GetXRayData", [](Ref<DX> self) { return ImageView(self, self->GetXRayData()); },
        "The DX's own image (a view, not a copy; it keeps the DX alive)");
    base.def(
        "GetXRayData", [](Ref<DX> self) { return ImageView(self, static_cast<const DX&>(*self).GetXRayData()); },
        "The DX's own image, read-only accessor (the same view)");
    base.def(
        "SetKVP", [](Ref<DX> self, float fKVP) { return self->SetKVP(fKVP); }, py::arg("fKVP"),
        "The peak kilovoltage");
    base.def(
        "SetImagePosition", [](Ref<DX> self, float fX, float fY, float fZ) { return self->SetImagePosition(fX, fY, fZ); },
        py::arg("fX"), py::arg("fY"), py::arg("fZ"), "The image position from three coordinates");
    base.def(
        "SetImagePosition",
        [](Ref<DX> self, Ref<const Point3D<float>> pos) { return self->SetImagePosition(*pos); }, py::arg("pos"),
        "The image position from a point");
    base.def(
        "SetImageOrientation",
        [](Ref<DX> self, float fDirectionCosinesRowX, float fDirectionCosinesRowY, float fDirectionCosinesRowZ,
           float fDirectionCosinesColumnX, float fDirectionCosinesColumnY, float fDirectionCosinesColumnZ) {
            return self->SetImageOrientation(fDirectionCosinesRowX, fDirectionCosinesRowY, fDirectionCosinesRowZ,
                                             fDirectionCosinesColumnX, fDirectionCosinesColumnY,
                                             fDirectionCosinesColumnZ);
        },
        py::arg("fDirectionCosinesRowX"), py::arg("fDirectionCosinesRowY"), py::arg("fDirectionCosinesRowZ"),
        py::arg("fDirectionCosinesColumnX"), py::arg("fDirectionCosinesColumnY"), py::arg("fDirectionCosinesColumnZ"),
        "The row and column direction cosines from six values");
    base.def(
        "SetImageOrientation",
        [](Ref<DX> self, Ref<const Vector3D<float>> ptRowOrientation, Ref<const Vector3D<float>> ptColumnOrientation) {
            return self->SetImageOrientation(*ptRowOrientation, *ptColumnOrientation);
        },
        py::arg("ptRowOrientation"), py::arg("ptColumnOrientation"), "The row and column direction cosines");
    base.def(
        "SetXRayTubeCurrent", [](Ref<DX> self, float fCurrent) { return self->SetXRayTubeCurrent(fCurrent); },
        py::arg("fCurrent"), "The X-ray tube current");
}

void BindWindowMethods(py::class_<DX>& base)
{
    base.def(
        "SetWindowCenterAndWidth",
        [](Ref<DX> self, Ref<const Array1D<float>> arrayCenter, Ref<const Array1D<float>> arrayWidth) {
            return self->SetWindowCenterAndWidth(*arrayCenter, *arrayWidth);
        },
        py::arg("arrayCenter"), py::arg("arrayWidth"), "Every window (equally long lists)");
    base.def(
        "SetWindowCenterAndWidth",
        [](Ref<DX> self, float fCenter, float fWidth) { return self->SetWindowCenterAndWidth(fCenter, fWidth); },
        py::arg("fCenter"), py::arg("fWidth"), "The first window (the lists get at least one entry)");
    base.def(
        "GetWindowCenterAndWidth",
        [](Ref<const DX> self, Ref<Array1D<float>> arrayCenter, Ref<Array1D<float>> arrayWidth) {
            RequireNoExportsOrViews(arrayCenter.get());
            RequireNoExportsOrViews(arrayWidth.get());
            const bool bOk = self->GetWindowCenterAndWidth(*arrayCenter, *arrayWidth);
            return py::make_tuple(bOk, Array1D<float>(*arrayCenter), Array1D<float>(*arrayWidth));
        },
        py::arg("arrayCenter"), py::arg("arrayWidth"),
        "(ok, centers, widths): fills both arrays and returns copies of them");
    base.def(
        "GetWindowCenterAndWidth",
        [](Ref<const DX> self, float fCenter, float fWidth) {
            const bool bOk = self->GetWindowCenterAndWidth(fCenter, fWidth);
            return py::make_tuple(bOk, fCenter, fWidth);
        },
        py::arg("fCenter"), py::arg("fWidth"), "(ok, center, width) of the first window (the floats only seed them)");
    base.def(
        "SetWindowCenterAndWidthExplanation",
        [](Ref<DX> self, Ref<const Array1D<DcsLongString>> strExplanation) {
            return self->SetWindowCenterAndWidthExplanation(*strExplanation);
        },
        py::arg("strExplanation"), "One explanation per window");
    base.def(
        "SetWindowCenterAndWidthExplanation",
        [](Ref<DX> self, Ref<const DcsLongString> strExplanation) {
            return self->SetWindowCenterAndWidthExplanation(*strExplanation);
        },
        py::arg("strExplanation"), "The explanation of the first window");
}

void BindLutMethods(py::class_<DX>& base)
{
    // The first value decides the row: 0 to 65535 the unsigned one, -32768 to -1 the signed.
    base.def(
        "SetLUTData",
        [](Ref<DX> self, Ref<const Array1D<unsigned short>> lutData, std::uint16_t nFirstValueMapped,
           std::uint16_t nBitsPerEntry) { return self->SetLUTData(*lutData, nFirstValueMapped, nBitsPerEntry); },
        py::arg("lutData"), py::arg("nFirstValueMapped"), py::arg("nBitsPerEntry") = 16,
        "The VOI LUT: unsigned entries, unsigned first value mapped");
    base.def(
        "SetLUTData",
        [](Ref<DX> self, Ref<const Array1D<short>> lutData, std::uint16_t nFirstValueMapped,
           std::uint16_t nBitsPerEntry) { return self->SetLUTData(*lutData, nFirstValueMapped, nBitsPerEntry); },
        py::arg("lutData"), py::arg("nFirstValueMapped"), py::arg("nBitsPerEntry") = 16,
        "The VOI LUT: signed entries, unsigned first value mapped");
    base.def(
        "SetLUTData",
        [](Ref<DX> self, Ref<const Array1D<unsigned short>> lutData, std::int16_t nFirstValueMapped,
           std::uint16_t nBitsPerEntry) { return self->SetLUTData(*lutData, nFirstValueMapped, nBitsPerEntry); },
        py::arg("lutData"), py::arg("nFirstValueMapped"), py::arg("nBitsPerEntry") = 16,
        "The VOI LUT: unsigned entries, signed first value mapped");
    base.def(
        "SetLUTData",
        [](Ref<DX> self, Ref<const Array1D<short>> lutData, std::int16_t nFirstValueMapped,
           std::uint16_t nBitsPerEntry) { return self->SetLUTData(*lutData, nFirstValueMapped, nBitsPerEntry); },
        py::arg("lutData"), py::arg("nFirstValueMapped"), py::arg("nBitsPerEntry") = 16,
        "The VOI LUT: signed entries, signed first value mapped");
    base.def(
        "GetLUTData",
        [](Ref<const DX> self, Ref<Array1D<unsigned short>> lutData) {
            RequireNoExportsOrViews(lutData.get());
            return self->GetLUTData(*lutData);
        },
        py::arg("lutData"), "Fills lutData with the VOI LUT entries; False without a LUT");
    base.def(
        "GetLUTData",
        [](Ref<const DX> self, Ref<Array1D<short>> lutData) {
            RequireNoExportsOrViews(lutData.get());
            return self->GetLUTData(*lutData);
        },
        py::arg("lutData"), "Fills lutData with the VOI LUT entries; False without a LUT");
    base.def(
        "GetRedLUT", [](Ref<DX> self) { return TableView(self, self->GetRedLUT()); },
        "The red palette table (a view; it keeps the DX alive and counts as an export)");
    base.def(
        "GetRedLUT", [](Ref<DX> self) { return TableView(self, static_cast<const DX&>(*self).GetRedLUT()); },
        "The red palette table, read-only accessor (the same view)");
    base.def(
        "GetGreenLUT", [](Ref<DX> self) { return TableView(self, self->GetGreenLUT()); },
        "The green palette table (a view; it keeps the DX alive and counts as an export)");
    base.def(
        "GetGreenLUT", [](Ref<DX> self) { return TableView(self, static_cast<const DX&>(*self).GetGreenLUT()); },
        "The green palette table, read-only accessor (the same view)");
    base.def(
        "GetBlueLUT", [](Ref<DX> self) { return TableView(self, self->GetBlueLUT()); },
        "The blue palette table (a view; it keeps the DX alive and counts as an export)");
    base.def(
        "GetBlueLUT", [](Ref<DX> self) { return TableView(self, static_cast<const DX&>(*self).GetBlueLUT()); },
        "The blue palette table, read-only accessor (the same view)");
    base.def(
        "SetPresentationLUTShape",
        [](Ref<DX> self, LutShape nLutShape) { return self->SetPresentationLUTShape(nLutShape); },
        py::arg("nLutShape"), "The presentation LUT shape (a monochrome image keeps its own)");
    base.def(
        "GetPresentationLUTShape", [](Ref<const DX> self) { return self->GetPresentationLUTShape(); },
        "The presentation LUT shape (a new value)");
}

} // namespace

void RegisterDX(py::module_& m)
{
    using DXS = DXTypes::DXSeries;
    ExportEnumMembers(Enumeration<IntentType>(
                          m, "PRESENTATION_INTENT_TYPE", "Whether a DX image is for presentation or processing",
                          {{"enumUnknownPresentationIntentType", DXS::enumUnknownPresentationIntentType},
                           {"enumPresentation", DXS::enumPresentation},
                           {"enumProcessing", DXS::enumProcessing}}),
                      m);
    ExportEnumMembers(Enumeration<PixelChars>(
                          m, "PIXEL_DATA_CHARACTERISTICS", "Whether pixel data are original or derived",
                          {{"enumUnknownPixelDataCharacteristics", ImageType::enumUnknownPixelDataCharacteristics},
                           {"enumOriginal", ImageType::enumOriginal},
                           {"enumDerived", ImageType::enumDerived}}),
                      m);
    ExportEnumMembers(Enumeration<LutShape>(m, "PRESENTATION_LUT_SHAPE", "The presentation LUT shape of an image",
                                            {{"enumUnknownPresentationLutShape",
                                              GeneralImageModule::enumUnknownPresentationLutShape},
                                             {"enumIdentity", GeneralImageModule::enumIdentity},
                                             {"enumInverse", GeneralImageModule::enumInverse}}),
                      m);

    py::class_<DXDetectorUser>(m, "DXDetectorUser", "The DX detector of an X-ray image");
    py::class_<DXPositioningUser>(m, "DXPositioningUser", "The DX positioning of an X-ray image");
    py::class_<XRayGenerationUser>(m, "XRayGenerationUser", "The X-ray generation of an image (kVp, tube current, position)");
    py::class_<XRayFiltrationUser>(m, "XRayFiltrationUser", "The X-ray filtration of an image");
    py::class_<DX> base(m, "ZORVA::DX", "A DX image the toolkit made (a copy): every method, no Python override");
    py::class_<PyDX, DX, ScanCommon, XRayEquipmentUser, ImageCommonUser, DXDetectorUser, DXPositioningUser,
               XRayGenerationUser, XRayFiltrationUser, FrameOfReferenceUser, AcquisitionContextUser>
        cls(m, "DX", "A DICOS digital X-ray image; subclasses may override Read, Write, Validate, GetModality, FreeMemory");
    BindModuleAttributes(cls, m, {"PRESENTATION_INTENT_TYPE", "PIXEL_DATA_CHARACTERISTICS", "PRESENTATION_LUT_SHAPE"});
    cls.def(py::init([] { return new PyDX(); }), "An empty image for processing");
    cls.def(py::init([](OOIType nOOIType, IntentType presentationIntentType, PixelChars pixelDataCharacteristics,
                        Photometric nPI) {
                return new PyDX(nOOIType, presentationIntentType, pixelDataCharacteristics, nPI);
            }),
            py::arg("nOOIType"), py::arg("presentationIntentType") = DXS::enumProcessing,
            py::arg("pixelDataCharacteristics") = ImageType::enumOriginal, py::arg("nPI") = ImagePixelMacro::enumMonochrome2,
            "An empty image of the given kind");
    BindConstruction(base);
    BindFileMethods(base);
    BindImageMethods(base);
    BindWindowMethods(base);
    BindLutMethods(base);
}

} // namespace pyzorva
