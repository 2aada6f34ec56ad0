// Sections for Python: SectionCommon (no constructor, no method), ZORVA::Section (the
// toolkit's section, the class of every section a scan lends and of every copy) with
// all the methods, Section (the overridable section Python constructs and subclasses:
// its constructors only, the rest inherited), and the enumeration FILTER_MATERIAL.
// The list of filter materials crosses as a Python list of FILTER_MATERIAL values; the
// image description values and the filter type have no Python class, so their setters
// and getters cannot be called (TypeError).
// GetPixelData lends the section's volume: a view that keeps the section alive and goes
// stale when the section frees its voxels or its scan rebuilds its sections.

#include <cstdint>
#include <new>

#include <pybind11/pybind11.h>

#include "memory/Point3D.h"
#include "memory/VolumeImpl.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/CommonImageDescription.h"
#include "userapi/Section.h"

#include "Steps.h"
#include "common/Binding.h"
#include "common/Registry.h"
#include "ct_group.h"

using namespace ZORVA;

namespace pyzorva {

namespace {

// The section Python constructs: its FreeMemory reaches a Python override, from Python
// and from the toolkit (the override runs with the interpreter lock taken).
class PySection : public Section
{
public:
    using Section::Section;
    void FreeMemory() override
    {
        {
            py::gil_scoped_acquire gil;
            if (py::function override = py::get_override(static_cast<const PySection*>(this), "FreeMemory"))
            {
                override();
                return;
            }
        }
        Section::FreeMemory();
    }
};

template <typename T> const Array3DLarge<T>* TypedArray(const Volume& vol);
#define ZORVA_PY_TYPED_ARRAY(T, Getter)                                                                     \
    template <> const Array3DLarge<T>* TypedArray<T>(const Volume& vol) { return vol.Getter(); }
ZORVA_PY_TYPED_ARRAY(signed char, GetSigned8)
ZORVA_PY_TYPED_ARRAY(unsigned char, GetUnsigned8)
ZORVA_PY_TYPED_ARRAY(short, GetSigned16)
ZORVA_PY_TYPED_ARRAY(unsigned short, GetUnsigned16)
ZORVA_PY_TYPED_ARRAY(int, GetSigned32)
ZORVA_PY_TYPED_ARRAY(unsigned int, GetUnsigned32)
ZORVA_PY_TYPED_ARRAY(long, GetSigned64)
ZORVA_PY_TYPED_ARRAY(unsigned long, GetUnsigned64)
ZORVA_PY_TYPED_ARRAY(float, GetFloat)
#undef ZORVA_PY_TYPED_ARRAY

py::object VolumeView(Ref<Section> s)
{
    Volume* pVolume = &s->GetPixelData();
    py::object view = py::cast(pVolume, py::return_value_policy::reference);
    RegisterView(view, s.get(), s.wrapper());
    return view;
}

void BindSectionMethods(py::module_& m, py::class_<Section>& cls)
{
    using R = Ref<Section>;
    using CR = Ref<const Section>;
    using FM = CTTypes::CTXRayDetails::FILTER_MATERIAL;
    BindModuleAttributes(cls, m, {"FILTER_MATERIAL"});
    BindEquality<Section>(cls, "True when both sections hold the same values and voxels",
                          "True when the sections differ in a value or a voxel");
    cls.def("__copy__", [](CR s) { return std::make_unique<Section>(*s); },
            "An independent copy of the section and its voxels (a ZORVA::Section)")
        .def("__deepcopy__", [](CR s, const py::dict&) { return std::make_unique<Section>(*s); },
             "An independent copy of the section and its voxels (a ZORVA::Section; the memo is not used)")
        .def("SetRescaleSlope", [](R s, float f) { s->SetRescaleSlope(f); }, py::arg("fSlope"),
             "Sets the rescale slope")
        .def("GetRescaleSlope", [](CR s) { return s->GetRescaleSlope(); }, "The rescale slope")
        .def("SetRescaleIntercept", [](R s, float f) { s->SetRescaleIntercept(f); }, py::arg("fIntercept"),
             "Sets the rescale intercept")
        .def("GetRescaleIntercept", [](CR s) { return s->GetRescaleIntercept(); }, "The rescale intercept")
        .def("SetRescaleType", [](R s, Ref<const DcsLongString> t) { s->SetRescaleType(*t); }, py::arg("strType"),
             "Sets the rescale type (the text is copied)")
        // A copy: a view that does not keep the section alive would dangle once the
        // section goes (a read of freed memory).
        .def("GetRescaleType", [](CR s) { return DcsLongString(s->GetRescaleType()); },
             "A copy of the rescale type")
        .def("SetFilterMaterial", [](R s, CTTypes::CTXRayDetails::FILTER_MATERIAL n) { s->SetFilterMaterial(n); },
             py::arg("nFilterMaterial"), "Sets the one filter material")
        .def("GetFilterMaterial", [](CR s) { return s->GetFilterMaterial(); },
             "The first filter material (the unknown member when there is none)")
        .def(
            "SetFilterMaterials",
            [](R s, const py::list& vFilterMaterial) {
                Array1D<FM> materials;
                if (!materials.SetSize(static_cast<std::uint32_t>(vFilterMaterial.size()), false))
                    throw std::bad_alloc();
                for (std::uint32_t i = 0; i < materials.GetSize(); ++i)
                {
                    if (!py::isinstance<FM>(vFilterMaterial[i]))
                        throw py::type_error("vFilterMaterial holds FILTER_MATERIAL values only");
                    materials[i] = vFilterMaterial[i].cast<FM>();
                }
                s->SetFilterMaterials(materials);
            },
            py::arg("vFilterMaterial"), "Sets the filter materials from a list of FILTER_MATERIAL values")
        .def(
            "GetFilterMaterials",
            [](CR s) {
                const Array1D<FM>& materials = s->GetFilterMaterials();
                py::list list;
                for (std::uint32_t i = 0; i < materials.GetSize(); ++i)
                    list.append(py::cast(materials[i]));
                return list;
            },
            "A new list of the filter materials (FILTER_MATERIAL values)")
        // The image description and filter type have no Python class: as registered,
        // the setters match no argument and the getters raise TypeError on their result.
        .def("SetImagePixelPresentation",
             [](R s, CommonImageDescription::PIXEL_PRESENTATION n) { s->SetImagePixelPresentation(n); },
             py::arg("nPresentation"), "Sets the pixel presentation (no Python class for the value: not callable)")
        .def("GetImagePixelPresentation", [](CR s) { return s->GetImagePixelPresentation(); },
             "The pixel presentation (no Python class for the value: raises TypeError)")
        .def("SetImageVolumeBasedCalculationTechnique",
             [](R s, CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE n) {
                 s->SetImageVolumeBasedCalculationTechnique(n);
             },
             py::arg("nTechnique"),
             "Sets the volume-based calculation technique (no Python class for the value: not callable)")
        .def("GetImageVolumeBasedCalculationTechnique",
             [](CR s) { return s->GetImageVolumeBasedCalculationTechnique(); },
             "The volume-based calculation technique (no Python class for the value: raises TypeError)")
        .def("SetImageVolumetricProperties",
             [](R s, CommonImageDescription::VOLUMETRIC_PROPERTIES n) { s->SetImageVolumetricProperties(n); },
             py::arg("nProperties"), "Sets the volumetric properties (no Python class for the value: not callable)")
        .def("GetImageVolumetricProperties", [](CR s) { return s->GetImageVolumetricProperties(); },
             "The volumetric properties (no Python class for the value: raises TypeError)")
        .def("SetFilterType", [](R s, CTTypes::CTXRayDetails::FILTER_TYPE n) { s->SetFilterType(n); },
             py::arg("nFilterType"), "Sets the filter type (no Python class for the value: not callable)")
        .def("GetFilterType", [](CR s) { return s->GetFilterType(); },
             "The filter type (no Python class for the value: raises TypeError)")
        .def("GetPixelDataType", [](CR s) { return s->GetPixelDataType(); }, "The element type of the voxels")
        .def("SetFocalSpotSizeInMM", [](R s, float f) { s->SetFocalSpotSizeInMM(f); },
             py::arg("fNominalDimension"), "Sets one nominal focal spot size in millimetres")
        .def("GetFocalSpotSize", [](CR s) { return s->GetFocalSpotSize(); },
             "The first focal spot size (0 when there is none)")
        // Python floats cannot be written into, so the two sizes come back as a tuple:
        // returning None would make this getter deliver nothing at all.
        .def(
            "GetFocalSpotSize",
            [](CR s, float, float) {
                float fSmall = 0, fLarge = 0;
                s->GetFocalSpotSize(fSmall, fLarge);
                return py::make_tuple(fSmall, fLarge);
            },
            py::arg("fSmallSize"), py::arg("fLargeSize"),
            "The two focal spot sizes as (small, large), zeros unless there are two (the arguments are not read)")
        .def("HasOneFocalSpotSize", [](CR s) { return s->HasOneFocalSpotSize(); }, "True for one focal spot size")
        .def("SetFocalSpotSizesInMM", [](R s, float a, float b) { s->SetFocalSpotSizesInMM(a, b); },
             py::arg("fSmallSize"), py::arg("fLargeSize"), "Sets the two focal spot sizes in millimetres")
        .def("GetFocalSpotSmallSize", [](CR s) { return s->GetFocalSpotSmallSize(); },
             "The small one of two focal spot sizes (0 unless there are two)")
        .def("GetFocalSpotLargeSize", [](CR s) { return s->GetFocalSpotLargeSize(); },
             "The large one of two focal spot sizes (0 unless there are two)")
        .def("HasTwoFocalSpotSizes", [](CR s) { return s->HasTwoFocalSpotSizes(); }, "True for two focal spot sizes")
        .def("SetKVP", [](R s, float f) { s->SetKVP(f); }, py::arg("fKVP"), "Sets the peak kilovoltage")
        .def("GetKVP", [](CR s) { return s->GetKVP(); }, "The peak kilovoltage")
        .def("ApplyRescaleToImage", [](R s) { s->ApplyRescaleToImage(); },
             "Applies the rescale slope and intercept to the voxels")
        .def(
            "FreeMemory",
            [](R s) {
                RequireVolumeUnexported(s->GetPixelData());
                BumpGeneration(s.get());
                s->FreeMemory();
            },
            "Frees the voxels and values (a Python override of a Section subclass runs instead); "
            "BufferError while the voxels are exported")
        .def(
            "SetPlaneOrientation",
            [](R s, Ref<const Vector3D<float>> r, Ref<const Vector3D<float>> c) { s->SetPlaneOrientation(*r, *c); },
            py::arg("ptRowOrientation"), py::arg("ptColumnOrientation"), "Sets the row and column directions")
        .def("GetRowOrientation", [](CR s) { return Vector3D<float>(s->GetRowOrientation()); },
             "A copy of the row direction")
        .def("GetColumnOrientation", [](CR s) { return Vector3D<float>(s->GetColumnOrientation()); },
             "A copy of the column direction")
        .def("SetSlicingDirection", [](R s, bool b) { s->SetSlicingDirection(b); }, py::arg("bPositive"),
             "Sets whether slices follow the slice normal")
        .def("GetPixelData", &VolumeView,
             "The section's voxels: a Volume that refers to them and keeps the section alive")
        .def("SetPositionInMM", [](R s, float x, float y, float z) { s->SetPositionInMM(x, y, z); }, py::arg("fX"),
             py::arg("fY"), py::arg("fZ"), "Sets the position of the first voxel in millimetres")
        .def("SetPositionInMM", [](R s, Ref<const Point3D<float>> pt) { s->SetPositionInMM(*pt); }, py::arg("pt"),
             "Sets the position of the first voxel in millimetres")
        .def("SetSpacingInMM", [](R s, float c, float r, float sl) { s->SetSpacingInMM(c, r, sl); },
             py::arg("fColumn"), py::arg("fRow"), py::arg("fSlice"), "Sets the voxel spacing in millimetres")
        .def("SetSliceThickness", [](R s, float f) { s->SetSliceThickness(f); }, py::arg("fSliceThickness"),
             "Sets the slice thickness in millimetres")
        .def("GetWidth", [](CR s) { return static_cast<std::uint32_t>(s->GetWidth()); }, "The width of a slice")
        .def("GetHeight", [](CR s) { return static_cast<std::uint32_t>(s->GetHeight()); }, "The height of a slice")
        .def("GetDepth", [](CR s) { return static_cast<std::uint32_t>(s->GetDepth()); }, "The number of slices");
}

} // namespace

py::object SectionView(Section* pSection, const void* owner, py::handle ownerObject)
{
    if (!pSection)
        return py::none();
    py::object view = py::cast(pSection, py::return_value_policy::reference);
    RegisterView(view, owner, ownerObject);
    return view;
}

void RequireVolumeUnexported(Volume& vol)
{
    RequireNoExports(&vol);
    DispatchDataType(vol.GetImageDataType(), [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const Array3DLarge<T>* pArray = TypedArray<T>(vol);
        for (std::uint32_t k = 0; pArray && k < pArray->GetDepth(); ++k)
            RequireNoExports(pArray->GetSlice(k));
    });
}

void RegisterSection(py::module_& m)
{
    py::class_<SectionCommon>(m, "SectionCommon", "The part of a section every scan kind shares");
    py::class_<Section> zsection(m, "ZORVA::Section", "A section of a CT scan: one volume with its geometry");
    py::class_<PySection, Section, SectionCommon> section(
        m, "Section", "A section of a CT scan that Python constructs or subclasses (FreeMemory can be overridden)");
    using FM = CTTypes::CTXRayDetails::FILTER_MATERIAL;
    ExportEnumMembers(Enumeration<FM>(m, "FILTER_MATERIAL", "The material of an X-ray filter",
                                                          {{" enumUnknownFilterMaterial", FM::enumUnknownFilterMaterial},
                                                           {"enumMolybdenum", FM::enumMolybdenum},
                                                           {"enumAluminum", FM::enumAluminum},
                                                           {"enumCopper", FM::enumCopper},
                                                           {"enumRhodium", FM::enumRhodium},
                                                           {"enumNiobium", FM::enumNiobium},
                                                           {"enumEuropium", FM::enumEuropium},
                                                           {"enumLead", FM::enumLead},
                                                           {"enumMixed", FM::enumMixed}}),
                      m);
    zsection.def(py::init<>(), "An empty section");
    BindSectionMethods(m, zsection);
    section.def(py::init<>(), "An empty section")
        .def(py::init([](std::uint32_t nId) { return new PySection(static_cast<int>(nId)); }), py::arg("sectionId"),
             "An empty section with this identifier");
}

} // namespace pyzorva
