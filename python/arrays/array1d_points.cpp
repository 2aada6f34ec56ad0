// The Array1D classes of points (Point3D of float, 16-bit and 8-bit integers). New
// points are (0, 0, 0). Elements are read as copies and written with __setitem__;
// GetBuffer hands out point 0 in place. The classes refuse every buffer request.

#include <string>

#include "arrays/Array1DBinding.h"
#include "common/Buffer.h"
#include "memory/Point3D.h"

namespace pyzorva {

namespace {

void RefuseBuffer(py::handle, BufferDescription&)
{
    throw py::buffer_error("an array of points has no buffer: read its points with __getitem__");
}

} // namespace

template <typename C> void RegisterArray1DPoint3D(py::module_& m, const char* suffix)
{
    using P = ZORVA::Point3D<C>;
    using A = ZORVA::Array1D<P>;
    using array1d::u32;
    const std::string name = std::string("Array1DPoint3D") + suffix;
    py::class_<A> cls(m, name.c_str(), py::buffer_protocol(), "A growable array of points");
    array1d::BindConstructors<P>(cls, "An array of size points, each (0, 0, 0)");
    array1d::BindSizing<P>(cls, false);
    cls.def(
        "Zero", [](Ref<A> a, Ref<const P> zero) { a->Zero(*zero); }, py::arg("zero"),
        "Sets every point in use to the given point (which may be one of the array's own)");
    array1d::BindQueries<P>(cls);
    cls.def(
           "__setitem__",
           [](Ref<A> a, u32 n, Ref<const P> point) {
               array1d::Element(*a, n);
               (*a)[n] = *point;
           },
           "Writes a point at an index (IndexError at or beyond the size)")
        .def(
            "__getitem__", [](Ref<const A> a, u32 n) { return P(array1d::Element(*a, n)); }, py::arg("n"),
            "A copy of point n (IndexError at or beyond the size)")
        .def(
            "GetBuffer", [](Ref<A> a) { return array1d::ElementView(*a); },
            "Point 0 of the storage in place (also after Clear), keeping the array alive; None when the storage "
            "has no point. While it lives the storage cannot be replaced (BufferError)");
    EnableCountedBuffer(cls, &RefuseBuffer);
}

template void RegisterArray1DPoint3D<float>(py::module_&, const char*);
template void RegisterArray1DPoint3D<unsigned short>(py::module_&, const char*);
template void RegisterArray1DPoint3D<short>(py::module_&, const char*);
template void RegisterArray1DPoint3D<unsigned char>(py::module_&, const char*);
template void RegisterArray1DPoint3D<signed char>(py::module_&, const char*);

} // namespace pyzorva
