// Arrays of long strings: Array1DDcsLongString (the toolkit's Array1D<DcsLongString>)
// and CustomArray1DDcsLongString, the binding's subclass that writes an element at an
// index (SetBuffer; an index at or beyond the size changes nothing and raises nothing).
//
// Elements are values: __getitem__ hands out a new copy on every call. GetBuffer hands
// out element 0 in place, as a view that keeps the array alive and counts as one of its
// views: while it lives, the calls that would replace the storage (SetSize to another
// size, Reserve, Extend with a non-zero count, SetOverlay) raise BufferError. Python
// cannot hand over storage of constructed elements, so SetOverlay changes nothing and
// returns False. The arrays refuse every buffer request.

#include <cstdint>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "core/Array1D.h"
#include "core/DcsTextValues.h"

namespace pyzorva {

namespace {

using ZORVA::DcsLongString;
using u32 = std::uint32_t;
using StringArray = ZORVA::Array1D<DcsLongString>;

// The binding's array that Python fills element by element.
template <typename T> class CustomArray1D : public ZORVA::Array1D<T>
{
public:
    CustomArray1D() = default;
    explicit CustomArray1D(u32 size) : ZORVA::Array1D<T>(size) {}
    ~CustomArray1D() override = default;

    // Element i becomes a copy of value; false (nothing changed) at or beyond the size.
    bool SetBuffer(u32 i, const T& value)
    {
        if (i >= this->GetSize())
            return false;
        (*this)[i] = value;
        return true;
    }
};

using CustomStringArray = CustomArray1D<DcsLongString>;

const void* Owner(const StringArray& a) { return &a; }

// The methods both classes register (each on its own class, so that the subclass's
// names hide the base's).
template <typename A, typename Class> void BindStringArrayMethods(Class& cls)
{
    cls.def("Empty", [](Ref<const A> a) { return a->Empty(); }, "Whether the size is 0");
    cls.def("Clear", [](Ref<A> a) { a->Clear(); }, "Sets the size to 0; the storage and its values stay");
    cls.def(
        "SetSize",
        [](Ref<A> a, u32 nSize, bool bExtra) {
            if (nSize != a->GetSize())
                RequireNoExportsOrViews(Owner(*a));
            return a->SetSize(nSize, bExtra);
        },
        py::arg("nSize"), py::arg("bAllocateExtraCapacity"),
        "New storage of empty values for nSize elements (with half as much room again when asked); "
        "the same size changes nothing");
    cls.def(
        "Reserve",
        [](Ref<A> a, u32 n) {
            RequireNoExportsOrViews(Owner(*a));
            return a->Reserve(n);
        },
        py::arg("reserveCapacity"), "New storage for reserveCapacity elements, keeping the values when all fit (else the size becomes 0)");
    cls.def(
        "Extend",
        [](Ref<A> a, u32 n) {
            if (n != 0)
                RequireNoExportsOrViews(Owner(*a));
            return a->Extend(n);
        },
        py::arg("numAdditionalElements"), "Grows the capacity, keeping the values in use");
    cls.def(
        "SetOverlay",
        [](Ref<A> a, std::uint8_t, u32) {
            RequireNoExportsOrViews(Owner(*a));
            return false;
        },
        py::arg("pBuf"), py::arg("nSize"),
        "Python cannot lend storage of long-string values: changes nothing and returns False");
    cls.def(
        "Zero", [](Ref<A> a, Ref<const DcsLongString> zero) { a->Zero(*zero); }, py::arg("zero"),
        "Every element in use becomes a copy of zero");
    cls.def("GetSize", [](Ref<const A> a) { return a->GetSize(); }, "The number of elements in use");
    cls.def(
        "GetSize", [](Ref<const A>, u32) {}, py::arg("nSize"),
        "Returns None (Python cannot receive the size through the argument)");
    cls.def("GetCapacity", [](Ref<const A> a) { return a->GetCapacity(); }, "The number of elements of the storage");
    cls.def(
        "GetCapacity", [](Ref<const A>, u32) {}, py::arg("nCapacity"),
        "Returns None (Python cannot receive the capacity through the argument)");
    cls.def("GetNumUnusedElements", [](Ref<const A> a) { return a->GetNumUnusedElements(); },
            "The capacity beyond the size");
    cls.def(
        "__getitem__",
        [](Ref<const A> a, u32 n) {
            if (n >= a->GetSize())
                throw py::index_error("array index out of range");
            return DcsLongString((*a)[n]);
        },
        py::arg("n"), "A new copy of element n (IndexError at or beyond the size)");
    cls.def(
        "GetBuffer",
        [](Ref<A> a) -> py::object {
            if (a->GetBuffer() == nullptr || a->GetCapacity() == 0)
                return py::none();
            py::object view = py::cast(&(*a)[0], py::return_value_policy::reference);
            RegisterView(view, Owner(*a), a.wrapper());
            return view;
        },
        "Element 0 in place (None without one): a view that keeps the array alive; the calls that "
        "would replace the storage raise BufferError while it lives");
}

} // namespace

void RegisterArray1DDcsLongString(py::module_& m)
{
    py::class_<StringArray> cls(m, "Array1DDcsLongString", py::buffer_protocol(),
                                "An array of long strings (LO values)");
    cls.def(py::init<>(), "An empty array without storage");
    cls.def(py::init([](u32 size) { return new StringArray(size); }), py::arg("size"), "size empty values");
    cls.def(py::init([](Ref<const StringArray> other) { return new StringArray(*other); }),
            "A copy of the values in use of another array");
    BindStringArrayMethods<StringArray>(cls);
}

void RegisterCustomArray1DDcsLongString(py::module_& m)
{
    py::class_<CustomStringArray, StringArray> cls(m, "CustomArray1DDcsLongString",
                                                   "An array of long strings that Python fills by index");
    cls.def(py::init<>(), "An empty array without storage");
    cls.def(py::init([](u32 size) { return new CustomStringArray(size); }), py::arg("size"), "size empty values");
    BindStringArrayMethods<CustomStringArray>(cls);
    cls.def(
        "SetBuffer",
        [](Ref<CustomStringArray> a, u32 i, Ref<const DcsLongString> value) { a->SetBuffer(i, *value); },
        py::arg("i"), py::arg("value"),
        "Element i becomes a copy of value; at or beyond the size nothing changes and nothing is raised");
}

} // namespace pyzorva
