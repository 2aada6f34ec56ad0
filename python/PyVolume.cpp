// Volume for Python: construction, allocation, sizes, its slice iterator, and the
// voxels as numpy arrays.
// The buffer protocol exports a volume whose slices are one block in place (counted:
// Allocate, set_data and FreeMemory raise BufferError while such a view lives).
// get_data hands a volume whose slices are one block to numpy without a copy: the
// array refers to the block and holds a reference of it, so the array stays valid
// when the volume is freed, reallocated or gone. Other volumes are copied, and so is
// what numpy.asarray gets of them (through __array__, once the buffer is refused).

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "core/PixelBlock.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/Volume.h"
#include "memory/VolumeImpl.h"

#include "Steps.h"
#include "common/ArrayBuffers.h"
#include "common/Binding.h"
#include "common/Buffer.h"
#include "common/Registry.h"

using namespace ZORVA;

namespace pyzorva {

namespace {

// The data argument of set_data: an ndarray as it is, or the array numpy makes of any
// other object (nested lists too) that it can turn into unsigned 16-bit values. An
// object it cannot (None, text that is no number, an object without an array form)
// fits no signature: the binding layer's TypeError. The values are then checked as an
// array's are.
struct VoxelData
{
    py::array array;
};

} // namespace

} // namespace pyzorva

namespace pybind11 {
namespace detail {

template <> struct type_caster<pyzorva::VoxelData>
{
    static constexpr auto name = const_name("numpy.ndarray[numpy.uint16]");
    template <typename U> using cast_op_type = pyzorva::VoxelData&;

    bool load(handle src, bool convert)
    {
        if (isinstance<array>(src))
        {
            m_value.array = reinterpret_borrow<array>(src);
            return true;
        }
        if (!convert)
            return false;
        array natural = array::ensure(src); // numpy's own conversion, values as they came
        if (!natural)
            return false;
        // Numbers convert whatever their type; other elements (objects, text) only when
        // numpy's forced conversion takes them.
        const char kind = natural.dtype().kind();
        if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f' && kind != 'c' &&
            !array_t<std::uint16_t, array::forcecast>::ensure(natural))
            return false;
        m_value.array = std::move(natural);
        return true;
    }
    operator pyzorva::VoxelData&() { return m_value; }

private:
    pyzorva::VoxelData m_value;
};

} // namespace detail
} // namespace pybind11

namespace pyzorva {

namespace {

template <typename T> Array3DLarge<T>* Typed(Volume& vol);
template <> Array3DLarge<signed char>* Typed(Volume& v) { return v.GetSigned8(); }
template <> Array3DLarge<unsigned char>* Typed(Volume& v) { return v.GetUnsigned8(); }
template <> Array3DLarge<short>* Typed(Volume& v) { return v.GetSigned16(); }
template <> Array3DLarge<unsigned short>* Typed(Volume& v) { return v.GetUnsigned16(); }
template <> Array3DLarge<int>* Typed(Volume& v) { return v.GetSigned32(); }
template <> Array3DLarge<unsigned int>* Typed(Volume& v) { return v.GetUnsigned32(); }
template <> Array3DLarge<long>* Typed(Volume& v) { return v.GetSigned64(); }
template <> Array3DLarge<unsigned long>* Typed(Volume& v) { return v.GetUnsigned64(); }
template <> Array3DLarge<float>* Typed(Volume& v) { return v.GetFloat(); }

py::object GetData(Volume& vol)
{
    py::object result = py::none();
    const std::uint32_t nDepth = static_cast<std::uint32_t>(vol.GetDepth());
    const std::uint32_t nHeight = static_cast<std::uint32_t>(vol.GetHeight());
    const std::uint32_t nWidth = static_cast<std::uint32_t>(vol.GetWidth());
    DispatchDataType(vol.GetImageDataType(), [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        Array3DLarge<T>* pArray = Typed<T>(vol);
        if (!pArray)
            return;
        const std::vector<py::ssize_t> shape = {py::ssize_t(nDepth), py::ssize_t(nHeight), py::ssize_t(nWidth)};
        const void* pFirst = nullptr;
        std::uint64_t nStride = 0;
        if (vol.GetPixelBlock(pFirst, nStride) && PixelBlock::AddReference(pFirst))
        {
            // The capsule holds one reference of the block for the array's lifetime.
            py::capsule keeper(pFirst, [](void* pPart) { PixelBlock::ReleaseIfPart(pPart); });
            const std::vector<py::ssize_t> strides = {py::ssize_t(nStride), py::ssize_t(nWidth * sizeof(T)),
                                                      py::ssize_t(sizeof(T))};
            result = py::array(py::dtype::of<T>(), shape, strides, pFirst, keeper);
            return;
        }
        // Slices that live apart: a copy, slice by slice.
        py::array_t<T> copy(shape);
        T* pOut = copy.mutable_data();
        const std::size_t nSlice = std::size_t(nWidth) * nHeight;
        for (std::uint32_t k = 0; k < nDepth; ++k)
        {
            const Array2D<T>* pSlice = pArray->GetSlice(k);
            if (pSlice && pSlice->GetBuffer() && pSlice->GetWidth() == nWidth && pSlice->GetHeight() == nHeight)
                std::memcpy(pOut + k * nSlice, pSlice->GetBuffer(), nSlice * sizeof(T));
            else
                std::memset(pOut + k * nSlice, 0, nSlice * sizeof(T));
        }
        result = copy;
    });
    return result;
}

// numpy's conversion of a volume (numpy.asarray, numpy.array): it asks for the buffer
// first, which a volume whose slices lie apart refuses, and then for __array__, which
// gives the voxels as a copy, so that numpy never wraps the volume as an object.
// copy=False (numpy 2) is refused when only a copy can be made, as numpy expects.
py::object ToNumpy(Volume& vol, const py::object& dtype, const py::object& copy)
{
    if (!DispatchDataType(vol.GetImageDataType(), [](auto*) {}))
        throw py::buffer_error("The volume has no element type: there is nothing to hand to numpy.");
    const void* pFirst = nullptr;
    std::uint64_t nStride = 0;
    const bool bInPlace = vol.GetDepth() == 0 || vol.GetPixelBlock(pFirst, nStride);
    const bool bCopyAsked = !copy.is_none() && copy.cast<bool>();
    if (!copy.is_none() && !bCopyAsked && !bInPlace)
        throw py::value_error("The slices of this volume do not lie in one block: numpy can have its voxels "
                              "only as a copy.");
    py::object result = GetData(vol);
    if (result.is_none())
    {
        // A type but no slices: an empty array of that type.
        DispatchDataType(vol.GetImageDataType(), [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            result = py::array_t<T>(std::vector<py::ssize_t>{0, 0, 0});
        });
    }
    if (!dtype.is_none())
        result = result.attr("astype")(dtype, py::arg("copy") = false);
    if (bCopyAsked && bInPlace)
        result = result.attr("copy")();
    return result;
}

// The buffer export of a volume: its voxels as one (depth, height, width) array in
// place, which the slices allow only when they lie in one block at one stride.
void DescribeVolume(py::handle self, BufferDescription& out)
{
    Volume& vol = Unwrap<Volume>(self);
    bool bTyped = false;
    DispatchDataType(vol.GetImageDataType(), [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        bTyped = true;
        const Array3DLarge<T>* pArray = Typed<T>(vol);
        const std::uint32_t nDepth = pArray ? pArray->GetDepth() : 0;
        const void* pFirst = nullptr;
        std::uint64_t nStride = 0;
        out.pOwner = &vol;
        out.nItemSize = static_cast<py::ssize_t>(sizeof(T));
        out.format = BufferFormat<T>();
        out.bReadOnly = false;
        if (nDepth == 0)
        {
            out.pData = EmptyStorage();
            out.shape = {0, 0, 0};
            out.strides = {py::ssize_t(sizeof(T)), py::ssize_t(sizeof(T)), py::ssize_t(sizeof(T))};
            return;
        }
        if (!vol.GetPixelBlock(pFirst, nStride))
            throw py::buffer_error("The slices of this volume do not lie in one block at one stride: "
                                   "export its slice views one by one.");
        const std::uint64_t nWidth = pArray->GetWidth(), nHeight = pArray->GetHeight();
        out.pData = const_cast<void*>(pFirst);
        out.shape = {py::ssize_t(nDepth), py::ssize_t(nHeight), py::ssize_t(nWidth)};
        out.strides = {py::ssize_t(nStride), py::ssize_t(nWidth * sizeof(T)), py::ssize_t(sizeof(T))};
    });
    if (!bTyped)
        throw py::buffer_error("The volume has no element type: there is nothing to export.");
}

// True when every value of `data` (any dtype numpy converts) is an integer in 0..65535.
bool FitsUnsigned16(const py::array& data)
{
    if (data.size() == 0)
        return true;
    py::module_ np = py::module_::import("numpy");
    py::array values = data;
    const char kind = data.dtype().kind();
    if (kind == 'b')
        return true;
    if (kind != 'i' && kind != 'u' && kind != 'f')
    {
        if (kind != 'O')
            return false;
        try
        {
            values = py::reinterpret_steal<py::array>(np.attr("asarray")(data, "float64").release());
        }
        catch (const py::error_already_set&)
        {
            return false;
        }
    }
    if (values.dtype().kind() == 'f' &&
        !(np.attr("isfinite")(values).attr("all")().cast<bool>() &&
          np.attr("array_equal")(np.attr("floor")(values), values).cast<bool>()))
        return false;
    return values.attr("min")().cast<double>() >= 0 && values.attr("max")().cast<double>() <= 65535;
}

void SetData(Ref<Volume> v, const py::array& input)
{
    Volume& vol = *v;
    if (input.ndim() != 3)
        throw py::value_error("Input array must have three dimensions.");
    const py::ssize_t nDepth = input.shape(0), nHeight = input.shape(1), nWidth = input.shape(2);
    if (nDepth > 0xFFFFFFFFll || nHeight > 0xFFFFFFFFll || nWidth > 0xFFFFFFFFll ||
        !Array2D<unsigned short>::IsSizeSupported(static_cast<std::uint32_t>(nWidth), static_cast<std::uint32_t>(nHeight)))
        throw py::value_error("Input array is too large for a volume.");
    if (vol.GetMemoryPolicy() != MemoryPolicy::OWNS_SLICES)
        throw py::value_error("set_data needs a volume that owns its slices.");
    // Other element types pass when numpy's conversion keeps every value. Its forced
    // cast alone would store values the caller never gave, reported as success: 1.5
    // becomes 1, -1 becomes 65535 and 70000 becomes 4464.
    using U16 = py::array_t<std::uint16_t, py::array::c_style | py::array::forcecast>;
    if (!input.dtype().equal(py::dtype::of<std::uint16_t>()) && !FitsUnsigned16(input))
        throw py::value_error("Input array must have uint16_t data type.");
    const U16 data = U16::ensure(input); // no copy for C-contiguous uint16
    if (!data)
        throw py::error_already_set();
    RequireNoExports(&vol);
    BumpGeneration(&vol);
    vol.Allocate(ImageDataBase::enumUnsigned16Bit, static_cast<std::uint32_t>(nWidth),
                 static_cast<std::uint32_t>(nHeight), static_cast<std::uint32_t>(nDepth));
    if (!vol.GetUnsigned16() || vol.GetUnsigned16()->GetDepth() != std::uint32_t(nDepth))
    {
        vol.FreeMemory();
        throw std::bad_alloc(); // MemoryError in Python
    }
    Array3DLarge<unsigned short>* pArray = vol.GetUnsigned16();
    const std::size_t nSlice = std::size_t(nWidth) * std::size_t(nHeight);
    const std::uint16_t* pIn = data.data();
    bool bComplete = true;
    WithoutGil({&vol}, [&] {
        for (std::uint32_t k = 0; k < std::uint32_t(nDepth) && nSlice > 0; ++k)
        {
            Array2D<unsigned short>* pSlice = pArray->GetSlice(k);
            if (!pSlice || !pSlice->GetBuffer() || pSlice->GetWidth() != std::uint32_t(nWidth) ||
                pSlice->GetHeight() != std::uint32_t(nHeight))
            {
                bComplete = false;
                return;
            }
            std::memcpy(pSlice->GetBuffer(), pIn + k * nSlice, nSlice * sizeof(std::uint16_t));
        }
    });
    if (!bComplete)
    {
        vol.FreeMemory();
        throw std::bad_alloc(); // MemoryError in Python
    }
}

// A slice iterator as Python holds it: with the volume it walks. Its wrapper is a view
// of that volume (it keeps the volume alive and goes stale when the volume's slices are
// freed or rebuilt), and so is every slice it hands out. InitBegin with another volume
// makes the wrapper a view of that one.
struct PySliceIterator : Volume::SliceIterator
{
    const Volume* pVolume = nullptr;
};

// A new wrapper of `it`, a view of its volume.
py::object Track(PySliceIterator&& it)
{
    const Volume* pVolume = it.pVolume;
    return OwnedValue(std::move(it), pVolume);
}

// The current slice as a view of the volume, lent while the view lives (its storage
// cannot be replaced through it). None past the end or for another element type.
template <typename T> py::object SliceView(PySliceIterator& it, Array2D<T>* pSlice)
{
    if (!pSlice || !it.pVolume)
        return py::none();
    py::object view = py::cast(pSlice, py::return_value_policy::reference);
    RegisterView(view, it.pVolume, WrapperOf(it.pVolume));
    LendWhileAlive(view, pSlice);
    return view;
}

void Step(Ref<PySliceIterator> it, std::int64_t n)
{
    if (n < INT32_MIN || n > INT32_MAX)
        throw py::index_error("step out of range");
    *it += static_cast<std::int32_t>(n);
}

void RegisterSliceIterator(py::module_& m)
{
    using R = Ref<PySliceIterator>;
    using CR = Ref<const PySliceIterator>;
    py::class_<PySliceIterator> cls(m, "SliceIterator", "A position in the slices of a volume");
    cls.def(py::init<>(), "An empty iterator")
        .def(
            "__init__",
            [](py::detail::value_and_holder& vh, Ref<Volume> v) {
                auto* p = new PySliceIterator();
                p->InitBegin(*v);
                p->pVolume = v.get();
                vh.value_ptr() = p;
                RegisterView(py::handle(reinterpret_cast<PyObject*>(vh.inst)), v.get(), v.wrapper());
            },
            py::detail::is_new_style_constructor(), py::arg("vol"), "An iterator at the first slice of vol")
        .def("__copy__", [](CR it) { return Track(PySliceIterator(*it)); }, "A copy at the same slice")
        .def("__deepcopy__", [](CR it, py::dict) { return Track(PySliceIterator(*it)); }, "A copy at the same slice")
        .def(
            "InitBegin",
            [](R it, Ref<Volume> v) {
                if (!it->InitBegin(*v))
                    return false;
                if (it->pVolume != v.get())
                {
                    // Now a view of vol, which it keeps alive; the other volume is let go.
                    ForgetView(it.wrapper());
                    RegisterView(it.wrapper(), v.get(), v.wrapper());
                    it->pVolume = v.get();
                }
                return true;
            },
            py::arg("vol"),
            "Places the iterator at the first slice of vol, also an iterator of another volume (it then keeps vol "
            "alive instead); False when vol has no element type")
        .def("GetVolumeDataType", [](CR it) { return it->GetVolumeDataType(); }, "The element type of the volume")
        .def("GetCurrentSlice", [](CR it) { return it->GetCurrentSlice(); }, "The current slice; -1 past the end");
    cls.def("__eq__", [](CR a, CR b) { return *a == *b; }, py::is_operator(), "True at the same position")
        .def("__ne__", [](CR a, CR b) { return *a != *b; }, py::is_operator(), "True at different positions")
        .def(
            "__next__",
            [](R it) {
                ++*it;
                return py::reinterpret_borrow<py::object>(it.wrapper());
            },
            "Moves this iterator one slice on and returns it")
        .def(
            "__next__",
            [](CR it, int) {
                PySliceIterator next(*it);
                ++next;
                return Track(std::move(next));
            },
            "A copy one slice on; this iterator stays")
        .def(
            "__iadd__",
            [](R it, std::int64_t n) {
                Step(it, n);
                return py::reinterpret_borrow<py::object>(it.wrapper());
            },
            "Moves this iterator n slices on (past the end at most) and returns it")
        .def(
            "__isub__",
            [](R it, std::int64_t n) {
                Step(it, n == INT64_MIN ? n : -n);
                return py::reinterpret_borrow<py::object>(it.wrapper());
            },
            "Moves this iterator n slices back and returns it");
#define ZORVA_PY_SLICE_ACCESSOR(Name)                                                                       \
    cls.def(#Name, [](R it) { return SliceView(*it, it->Name()); },                                         \
            "The current slice of this element type (a view of the volume); None past the end or for another type")
    ZORVA_PY_SLICE_ACCESSOR(AsUnsigned8);
    ZORVA_PY_SLICE_ACCESSOR(AsUnsigned16);
    ZORVA_PY_SLICE_ACCESSOR(AsUnsigned32);
    ZORVA_PY_SLICE_ACCESSOR(AsUnsigned64);
    ZORVA_PY_SLICE_ACCESSOR(AsSigned8);
    ZORVA_PY_SLICE_ACCESSOR(AsSigned16);
    ZORVA_PY_SLICE_ACCESSOR(AsSigned32);
    ZORVA_PY_SLICE_ACCESSOR(AsSigned64);
    ZORVA_PY_SLICE_ACCESSOR(AsFloat);
#undef ZORVA_PY_SLICE_ACCESSOR
}

// The volume's slice stack of one element type as a view of the volume (None for
// another type): it keeps the volume alive and goes stale when the volume's slices are
// freed or rebuilt.
template <typename T> py::object StackView(const Ref<Volume>& v, Array3DLarge<T>* pStack)
{
    if (!pStack)
        return py::none();
    py::object view = py::cast(pStack, py::return_value_policy::reference);
    RegisterView(view, v.get(), v.wrapper());
    return view;
}

[[noreturn]] void NoStackClass(const char* pElement)
{
    throw py::type_error(std::string("Unable to convert function return value to a Python type! Array3DLarge<") +
                         pElement + "> has no Python class: export the volume (numpy.asarray) or walk its slices");
}

constexpr const char* kStackDoc =
    "The volume's slices as a stack of this element type (a view that keeps the volume alive); None for another type";
constexpr const char* kNoStackDoc =
    "Raises TypeError: stacks of this element type have no Python class (the volume's buffer export covers it)";

} // namespace

void RegisterVolume(py::module_& m)
{
    RegisterSliceIterator(m);
    Enumeration<ImageDataBase::IMAGE_DATA_TYPE, Signedness::Signed>(
        m, "IMAGE_DATA_TYPE", "The element type of image data",
        {{"enumUndefinedDataType", ImageDataBase::enumUndefinedDataType},
         {"enumSigned8Bit", ImageDataBase::enumSigned8Bit},
         {"enumUnsigned8Bit", ImageDataBase::enumUnsigned8Bit},
         {"enumSigned16Bit", ImageDataBase::enumSigned16Bit},
         {"enumUnsigned16Bit", ImageDataBase::enumUnsigned16Bit},
         {"enumSigned32Bit", ImageDataBase::enumSigned32Bit},
         {"enumUnsigned32Bit", ImageDataBase::enumUnsigned32Bit},
         {"enumSigned64Bit", ImageDataBase::enumSigned64Bit},
         {"enumUnsigned64Bit", ImageDataBase::enumUnsigned64Bit},
         {"enumFloat", ImageDataBase::enumFloat}})
        .export_values();
    py::class_<ImageDataBase>(m, "ImageDataBase", "The base of image data: its element type");
    using V = Ref<Volume>;
    using CV = Ref<const Volume>;
    py::class_<Volume, ImageDataBase> volume(m, "Volume", py::dynamic_attr(), "A stack of slices of one element type");
    BindModuleAttributes(volume, m, {"VOLUME_MEMORY_POLICY", "IMAGE_DATA_TYPE"});
    BindEquality<Volume>(volume, "True when both volumes hold the same type, sizes and voxels",
                         "True when the volumes differ in type, sizes or voxels");
    volume
        .def(py::init<>(), "An empty volume that owns its slices")
        .def(py::init<ImageDataBase::IMAGE_DATA_TYPE, MemoryPolicy::VOLUME_MEMORY_POLICY>(),
             py::arg("nDataType") = ImageDataBase::enumUndefinedDataType,
             py::arg("nMemoryPolicy") = MemoryPolicy::OWNS_SLICES, "An empty volume of the element type and policy")
        .def("__copy__", [](CV v) { return Volume(*v); }, "A copy of the volume and its voxels")
        .def("__deepcopy__", [](CV v, py::dict) { return Volume(*v); }, "A copy of the volume and its voxels")
        .def(
            "Allocate",
            [](V v, ImageDataBase::IMAGE_DATA_TYPE t) {
                RequireNoExports(v.get());
                BumpGeneration(v.get());
                return v->Allocate(t);
            },
            py::arg("nDataType"), "Sets the element type, freeing the voxels")
        .def(
            "Allocate",
            [](V v, ImageDataBase::IMAGE_DATA_TYPE t, std::uint32_t w, std::uint32_t h, std::uint32_t d) {
                RequireNoExports(v.get());
                BumpGeneration(v.get());
                return v->Allocate(t, w, h, d);
            },
            py::arg("nDataType"), py::arg("nWidth"), py::arg("nHeight"), py::arg("nDepth"),
            "Allocates width x height x depth voxels of the element type")
        .def(
            "FreeMemory",
            [](V v) {
                RequireNoExports(v.get());
                BumpGeneration(v.get());
                v->FreeMemory();
            },
            "Frees the voxels")
        .def("GetSigned8", [](V v) { return StackView(v, v->GetSigned8()); }, kStackDoc)
        .def("GetSigned16", [](V v) { return StackView(v, v->GetSigned16()); }, kStackDoc)
        .def("GetSigned32", [](V) { NoStackClass("int"); }, kNoStackDoc)
        .def("GetSigned64", [](V) { NoStackClass("long"); }, kNoStackDoc)
        .def("GetUnSigned8", [](V v) { return StackView(v, v->GetUnSigned8()); }, kStackDoc)
        .def("GetUnSigned16", [](V v) { return StackView(v, v->GetUnSigned16()); }, kStackDoc)
        .def("GetUnSigned32", [](V) { NoStackClass("unsigned int"); }, kNoStackDoc)
        .def("GetUnSigned64", [](V) { NoStackClass("unsigned long"); }, kNoStackDoc)
        .def("GetFloat", [](V v) { return StackView(v, v->GetFloat()); }, kStackDoc)
        .def("GetUnsigned8", [](V v) { return StackView(v, v->GetUnsigned8()); }, kStackDoc)
        .def("GetUnsigned16", [](V v) { return StackView(v, v->GetUnsigned16()); }, kStackDoc)
        .def("GetUnsigned32", [](V) { NoStackClass("unsigned int"); }, kNoStackDoc)
        .def("GetUnsigned64", [](V) { NoStackClass("unsigned long"); }, kNoStackDoc)
        .def("GetImageDataType", [](CV v) { return v->GetImageDataType(); }, "The element type")
        .def("GetMemoryPolicy", [](CV v) { return v->GetMemoryPolicy(); }, "Whether the volume owns its slices")
        .def("GetWidth", [](CV v) { return v->GetWidth(); }, "The width of a slice")
        .def("GetHeight", [](CV v) { return v->GetHeight(); }, "The height of a slice")
        .def("GetDepth", [](CV v) { return v->GetDepth(); }, "The number of slices")
        .def("GetSliceSize", [](CV v) { return v->GetSliceSize(); }, "The number of voxels of a slice")
        .def("GetSliceSizeInBytes", [](CV v) { return v->GetSliceSizeInBytes(); }, "The bytes of a slice")
        .def("GetSizeInBytes", [](CV v) { return v->GetSizeInBytes(); }, "The bytes of all slices")
        .def("GetCapacity", [](CV v) { return v->GetCapacity(); }, "The number of slices room is reserved for")
        .def(
            "AddSlices",
            [](V v, V src) {
                RequireNoExports(src.get());
                BumpGeneration(src.get());
                return v->AddSlices(*src, Array3DLargeBase::EARLY_OUT);
            },
            py::arg("src"),
            "Appends the slices of another volume (taken over when both own their slices, referred to otherwise)")
        .def(
            "Begin",
            [](V v) {
                PySliceIterator it;
                static_cast<Volume::SliceIterator&>(it) = v->Begin();
                it.pVolume = v.get();
                return Track(std::move(it));
            },
            "An iterator at the first slice (it keeps the volume alive)")
        .def(
            "End",
            [](V v) {
                PySliceIterator it;
                static_cast<Volume::SliceIterator&>(it) = v->End();
                return Track(std::move(it));
            },
            "The iterator past the last slice")
        .def(
            "IsOneBlock",
            [](CV v) {
                const void* p = nullptr;
                std::uint64_t n = 0;
                return v->GetPixelBlock(p, n);
            },
            "True when the slices are one block at a fixed stride (get_data then copies nothing)")
        .def(
            "get_data", [](V v) { return GetData(*v); },
            "The voxels as a NumPy array (depth, height, width): shares the volume's memory, and keeps it alive, "
            "when the slices are one block; a copy otherwise. None for a volume without type.")
        .def(
            "__array__", [](V v, const py::object& dtype, const py::object& copy) { return ToNumpy(*v, dtype, copy); },
            py::arg("dtype") = py::none(), py::arg("copy") = py::none(),
            "The voxels for numpy (depth, height, width): a copy when the slices lie apart (numpy takes the "
            "buffer in place otherwise)")
        .def_static(
            "set_data", [](V v, const VoxelData& data) { SetData(v, data.array); }, py::arg("volume"),
            py::arg("data"), "Set volume data from NumPy array");
    EnableCountedBuffer(volume, &DescribeVolume);
}

} // namespace pyzorva
