// The Array2D classes, one per element type: construction, copies, equality, sizing,
// element access and the buffer view of the elements. Included by the two units that
// instantiate RegisterArray2D<T> (unsigned types; signed types and float).
//
// Every call that replaces or frees the storage (SetSize to other dimensions,
// SetOverlay, both MoveData, FreeMemory) raises BufferError while a buffer view of it
// lives. Element access checks its indices (IndexError). A caller buffer cannot come
// from Python: SetOverlay returns False and MoveData(pSource, ...) raises ValueError,
// both leaving the array unchanged.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/ArrayBuffers.h"
#include "common/Binding.h"
#include "memory/Array2D.h"

namespace pyzorva {

namespace array2d {

template <typename T> const T& Element(const ZORVA::Array2D<T>& a, std::uint32_t i, std::uint32_t j)
{
    if (!a.GetBuffer() || i >= a.GetWidth() || j >= a.GetHeight())
        throw py::index_error("index (" + std::to_string(i) + ", " + std::to_string(j) + ") out of range for an array of " +
                              std::to_string(a.GetWidth()) + " x " + std::to_string(a.GetHeight()));
    return a.Get(i, j);
}

template <typename T> void Describe(py::handle self, BufferDescription& out)
{
    ZORVA::Array2D<T>& a = Unwrap<ZORVA::Array2D<T>>(self);
    DescribeGrid(out, a.GetBuffer(), &a, a.GetWidth(), a.GetHeight(), sizeof(T), BufferFormat<T>());
}

// Takes over the storage of src; storage that src borrows is copied into storage of
// the array's own (src ends empty either way).
template <typename T> void MoveFrom(ZORVA::Array2D<T>& dst, ZORVA::Array2D<T>& src)
{
    if (&dst == &src || src.OwnsData() || !src.GetBuffer())
    {
        dst.MoveData(src);
        return;
    }
    ZORVA::Array2D<T> copy(src);
    if (copy.GetWidth() != src.GetWidth() || copy.GetHeight() != src.GetHeight())
        throw std::bad_alloc(); // MemoryError; nothing changed
    dst.MoveData(copy);
    src.FreeMemory();
}

} // namespace array2d

template <typename T> void RegisterArray2D(py::module_& m, const char* suffix)
{
    using A = ZORVA::Array2D<T>;
    using R = Ref<A>;
    using CR = Ref<const A>;
    const std::string name = std::string("Array2D") + suffix;
    py::class_<A> cls(m, name.c_str(), py::buffer_protocol(),
                      "A two-dimensional array of elements, row after row (element (i, j) is column i of row j)");
    cls.def(py::init<>(), "An empty array (0 x 0, no storage)")
        .def(py::init<std::uint32_t, std::uint32_t>(), py::arg("nWidth"), py::arg("nHeight"),
             "An array of nWidth x nHeight elements, not initialised (empty when the storage cannot be allocated)")
        .def(py::init([](CR src) { return A(*src); }), "A copy of another array of the same element type")
        .def("__copy__", [](CR a) { return A(*a); }, "A copy of the array that owns its storage")
        .def("__deepcopy__", [](CR a, py::dict) { return A(*a); }, "A copy of the array that owns its storage");
    BindEquality<A>(cls, "True when both arrays have the same sizes and elements",
                    "True when the arrays differ in size or elements");
    cls.def(
           "SetSize",
           [](R a, std::uint32_t nWidth, std::uint32_t nHeight) {
               if (nWidth != a->GetWidth() || nHeight != a->GetHeight())
                   RequireNoExports(a.get());
               return a->SetSize(nWidth, nHeight);
           },
           py::arg("nWidth"), py::arg("nHeight"),
           "Sizes the array to nWidth x nHeight elements, not initialised (kept when the size is unchanged); "
           "False and an empty array when the storage cannot be allocated")
        .def(
            "SetOverlay",
            [](R a, std::uint8_t, std::uint32_t, std::uint32_t) {
                RequireNoExports(a.get());
                return false;
            },
            py::arg("pBuf"), py::arg("nWidth"), py::arg("nHeight"),
            "A caller buffer cannot be supplied from Python: returns False and leaves the array unchanged")
        .def(
            "MoveData",
            [](R a, T, std::uint32_t, std::uint32_t) {
                RequireNoExports(a.get());
                throw py::value_error("a caller buffer cannot be supplied from Python");
            },
            py::arg("pSource"), py::arg("nWidth"), py::arg("nHeight"),
            "A caller buffer cannot be supplied from Python: raises ValueError, the array unchanged")
        .def(
            "MoveData",
            [](R a, R src) {
                RequireNoExports(a.get());
                RequireNoExports(src.get());
                array2d::MoveFrom(*a, *src);
            },
            py::arg("vSrc"),
            "Takes over the storage and size of vSrc, which ends empty (storage that vSrc borrows is copied)")
        .def(
            "Zero", [](R a, T zero) { a->Zero(zero); }, py::arg("zero"), "Sets every element to the value")
        .def(
            "FreeMemory",
            [](R a) {
                RequireNoExports(a.get());
                a->FreeMemory();
            },
            "Releases the storage: the array becomes empty (0 x 0)")
        .def(
            "GetWidth", [](CR a) { return a->GetWidth(); }, "The number of columns")
        .def(
            "GetHeight", [](CR a) { return a->GetHeight(); }, "The number of rows")
        .def(
            "GetSize",
            [](CR a, std::uint32_t nW, std::uint32_t nH) { a->GetSize(nW, nH); }, py::arg("nW"), py::arg("nH"),
            "Returns None (the sizes are read with GetWidth and GetHeight)")
        .def(
            "Get", [](CR a, std::uint32_t i, std::uint32_t j) { return array2d::Element(*a, i, j); }, py::arg("i"),
            py::arg("j"), "The value of element (i, j), column i of row j (IndexError outside the array)")
        .def(
            "At", [](CR a, std::uint32_t i, std::uint32_t j) { return array2d::Element(*a, i, j); }, py::arg("i"),
            py::arg("j"), "The value of element (i, j), column i of row j (IndexError outside the array)")
        .def(
            "Set",
            [](R a, std::uint32_t i, std::uint32_t j, T obj) {
                array2d::Element(*a, i, j);
                a->Set(i, j, obj);
            },
            py::arg("i"), py::arg("j"), py::arg("obj"),
            "Stores a value into element (i, j), column i of row j (IndexError outside the array)")
        .def(
            "GetBuffer",
            [](CR a) -> py::object {
                if (!a->GetBuffer() || a->GetWidth() == 0 || a->GetHeight() == 0)
                    return py::none();
                return py::cast(a->GetBuffer()[0]);
            },
            "The value of the first element (column 0 of row 0); None when the array has no element");
    EnableCountedBuffer(cls, &array2d::Describe<T>);
}

} // namespace pyzorva
