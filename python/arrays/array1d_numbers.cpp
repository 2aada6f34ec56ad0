// The Array1D classes of numbers (unsigned and signed 16-bit and 8-bit integers,
// float), with their elements exported through the counted buffer protocol.

#include <string>

#include "arrays/Array1DBinding.h"
#include "common/ArrayBuffers.h"

namespace pyzorva {

namespace {

template <typename T> void Describe(py::handle self, BufferDescription& out)
{
    ZORVA::Array1D<T>& a = Unwrap<ZORVA::Array1D<T>>(self);
    DescribeVector(out, a.GetBuffer(), &a, a.GetSize(), sizeof(T), BufferFormat<T>());
}

} // namespace

template <typename T> void RegisterArray1D(py::module_& m, const char* suffix)
{
    using A = ZORVA::Array1D<T>;
    using array1d::u32;
    const std::string name = std::string("Array1D") + suffix;
    py::class_<A> cls(m, name.c_str(), py::buffer_protocol(),
                      "A growable array of numbers; numpy reads and writes them in place through the buffer "
                      "protocol");
    array1d::BindConstructors<T>(cls, "An array of size elements, not initialised (as numpy.empty)");
    array1d::BindSizing<T>(cls, false);
    cls.def(
        "Zero", [](Ref<A> a, T zero) { a->Zero(zero); }, py::arg("zero"),
        "Sets every element in use to the value");
    array1d::BindQueries<T>(cls);
    cls.def(
           "__getitem__", [](Ref<const A> a, u32 n) { return array1d::Element(*a, n); }, py::arg("n"),
           "The value of element n (IndexError at or beyond the size)")
        .def(
            "GetBuffer",
            [](Ref<const A> a) -> py::object {
                if (!array1d::HasElementZero(*a))
                    return py::none();
                return py::cast(a->GetBuffer()[0]);
            },
            "The value of element 0 of the storage (also after Clear); None when the storage has no element");
    EnableCountedBuffer(cls, &Describe<T>);
}

template void RegisterArray1D<unsigned short>(py::module_&, const char*);
template void RegisterArray1D<short>(py::module_&, const char*);
template void RegisterArray1D<unsigned char>(py::module_&, const char*);
template void RegisterArray1D<signed char>(py::module_&, const char*);
template void RegisterArray1D<float>(py::module_&, const char*);

} // namespace pyzorva
