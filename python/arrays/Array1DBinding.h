// What the Array1D classes share (numbers, points, slices): sizing, capacities and the
// refused caller buffer, bound in the order of their class tables. Included by the
// units that register the Array1D classes, each instantiating its own element types.
//
// Storage lent to Python (a buffer view of the numbers, the element view GetBuffer
// gives of a point or a slice) makes the calls that replace it raise BufferError while
// it lives: SetSize to another size, Reserve, Extend with a non-zero count and
// SetOverlay. A caller buffer cannot come from Python: SetOverlay returns False and
// changes nothing. Element reads check the index (IndexError at or beyond the size) and
// hand out a new copy on every call, also while a view of element 0 lives: otherwise
// element 0 alone would come back as that live view when one happens to exist, and a
// write through the result would change the array or not depending on that accident.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "core/Array1D.h"

namespace pyzorva {

namespace array1d {

using u32 = std::uint32_t;

// Exchanges the storage, sizes and ownership of two arrays (the toolkit's arrays have
// no swap of their own).
template <typename E> struct Exchange : ZORVA::Array1D<E>
{
    static void Swap(ZORVA::Array1D<E>& a, ZORVA::Array1D<E>& b)
    {
        auto pBuffer = &Exchange::m_pBuffer;
        auto pSize = &Exchange::m_nSize;
        auto pCapacity = &Exchange::m_nCapacity;
        auto pOwns = &Exchange::m_bOwnsBuffer;
        std::swap(a.*pBuffer, b.*pBuffer);
        std::swap(a.*pSize, b.*pSize);
        std::swap(a.*pCapacity, b.*pCapacity);
        std::swap(a.*pOwns, b.*pOwns);
    }
};

template <typename E> bool HasElementZero(const ZORVA::Array1D<E>& a)
{
    return a.GetBuffer() != nullptr && a.GetCapacity() > 0;
}

[[noreturn]] inline void ThrowIndex(u32 n, u32 nSize)
{
    throw py::index_error("index " + std::to_string(n) + " out of range for an array of size " +
                          std::to_string(nSize));
}

template <typename E> const E& Element(const ZORVA::Array1D<E>& a, u32 n)
{
    if (n >= a.GetSize() || a.GetBuffer() == nullptr)
        ThrowIndex(n, a.GetSize());
    return a[n];
}

// SetSize with extra room refuses a capacity that does not fit in 32 bits and keeps
// the array as it was.
inline bool ExtraCapacityFits(u32 nSize, bool bExtra)
{
    return !bExtra || nSize < 2 || std::uint64_t(nSize) + nSize / 2 <= 0xFFFFFFFFull;
}

template <typename E> bool ExtendInPlace(ZORVA::Array1D<E>& a, u32 numAdditionalElements)
{
    return a.Extend(numAdditionalElements);
}

// Empty, Clear, SetSize (bAllocateExtraCapacity defaulting to False when bDefaultExtra),
// Reserve, Extend (through extend, called for a non-zero count) and SetOverlay.
template <typename E, typename Class>
void BindSizing(Class& cls, bool bDefaultExtra, bool (*extend)(ZORVA::Array1D<E>&, u32) = &ExtendInPlace<E>)
{
    using A = ZORVA::Array1D<E>;
    cls.def("Empty", [](Ref<const A> a) { return a->Empty(); }, "True when the size is 0")
        .def(
            "Clear", [](Ref<A> a) { a->Clear(); }, "Sets the size to 0, keeping the storage and the capacity");
    auto setSize = [](Ref<A> a, u32 nSize, bool bExtra) {
        if (nSize == a->GetSize())
            return true;
        RequireNoExportsOrViews(a.get());
        if (!ExtraCapacityFits(nSize, bExtra))
            return false;
        return a->SetSize(nSize, bExtra);
    };
    const char* setSizeDoc = "New storage of nSize elements, the former elements gone (kept when the size is "
                             "unchanged); with bAllocateExtraCapacity room for half as many more. False and an "
                             "empty array when the storage cannot be allocated";
    if (bDefaultExtra)
        cls.def("SetSize", setSize, py::arg("nSize"), py::arg("bAllocateExtraCapacity") = false, setSizeDoc);
    else
        cls.def("SetSize", setSize, py::arg("nSize"), py::arg("bAllocateExtraCapacity"), setSizeDoc);
    cls.def(
        "Reserve",
        [](Ref<A> a, u32 reserveCapacity) {
            RequireNoExportsOrViews(a.get());
            return a->Reserve(reserveCapacity);
        },
        py::arg("reserveCapacity"),
        "New storage of reserveCapacity elements, keeping the elements when all fit (else the size becomes 0); "
        "False and the array unchanged when it cannot be allocated");
    cls.def(
        "Extend",
        [extend](Ref<A> a, u32 numAdditionalElements) {
            if (numAdditionalElements == 0)
                return true;
            RequireNoExportsOrViews(a.get());
            return extend(*a, numAdditionalElements);
        },
        py::arg("numAdditionalElements"),
        "Grows the capacity by numAdditionalElements keeping the elements in use; False and the array unchanged "
        "when the storage (or an element's copy) cannot be allocated or the capacity would pass 4294967295");
    cls.def(
        "SetOverlay",
        [](Ref<A> a, std::uint8_t, u32) {
            RequireNoExportsOrViews(a.get());
            return false;
        },
        py::arg("pBuf"), py::arg("nSize"),
        "A caller buffer cannot be supplied from Python: returns False and leaves the array unchanged");
}

// GetSize, GetCapacity (each also in the form with an argument, which returns None)
// and GetNumUnusedElements.
template <typename E, typename Class> void BindQueries(Class& cls)
{
    using A = Ref<const ZORVA::Array1D<E>>;
    cls.def("GetSize", [](A a) { return a->GetSize(); }, "The number of elements in use")
        .def(
            "GetSize", [](A a, u32 nSize) { a->GetSize(nSize); }, py::arg("nSize"),
            "Returns None (the size is read with GetSize())")
        .def("GetCapacity", [](A a) { return a->GetCapacity(); }, "The number of elements the storage holds")
        .def(
            "GetCapacity", [](A a, u32 nCapacity) { a->GetCapacity(nCapacity); }, py::arg("nCapacity"),
            "Returns None (the capacity is read with GetCapacity())")
        .def(
            "GetNumUnusedElements", [](A a) { return a->GetNumUnusedElements(); },
            "The capacity beyond the size");
}

// The three constructors: empty, of a size, a copy (capacity = the source's size).
template <typename E, typename Class> void BindConstructors(Class& cls, const char* sizeDoc)
{
    using A = ZORVA::Array1D<E>;
    cls.def(py::init<>(), "An empty array without storage")
        .def(py::init<u32>(), py::arg("size"), sizeDoc)
        .def(py::init([](Ref<const A> src) { return A(*src); }),
             "A copy of another array of the same class (its capacity is the source's size)");
}

// Element 0 of the storage handed out in place: a view that keeps the array alive and
// counts as one of its views. None when the storage has no element 0.
template <typename E> py::object ElementView(ZORVA::Array1D<E>& a)
{
    if (!HasElementZero(a))
        return py::none();
    py::object self = py::cast(&a, py::return_value_policy::reference); // the array's own wrapper
    py::object view = py::cast(&a[0], py::return_value_policy::reference);
    RegisterView(view, &a, self);
    return view;
}

} // namespace array1d

} // namespace pyzorva
