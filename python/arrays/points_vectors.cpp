// The Point3D and Vector3D classes, one of each per element type (float, 16-bit and
// 8-bit integers). A vector class is not a Python subclass of the point class: it takes
// a point only in its third constructor.

#include <string>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "memory/Point3D.h"

namespace pyzorva {

namespace {

// Read-write components x, y, z, converted as arguments of the element type. The
// vector classes have them too: without them a vector the toolkit hands to Python (a
// section's row and column orientation) would carry values Python could never read.
template <typename P, typename T, typename Class> void BindComponents(Class& cls)
{
    cls.def_property(
        "x", [](Ref<const P> p) { return p->x; }, [](Ref<P> p, T v) { p->x = v; }, "The first component");
    cls.def_property(
        "y", [](Ref<const P> p) { return p->y; }, [](Ref<P> p, T v) { p->y = v; }, "The second component");
    cls.def_property(
        "z", [](Ref<const P> p) { return p->z; }, [](Ref<P> p, T v) { p->z = v; }, "The third component");
}

} // namespace

template <typename T> void RegisterPoint3D(py::module_& m, const char* suffix)
{
    using P = ZORVA::Point3D<T>;
    const std::string name = std::string("Point3D") + suffix;
    py::class_<P> cls(m, name.c_str(), "A point of three components x, y, z");
    cls.def(py::init<>(), "The point (0, 0, 0)")
        .def(py::init<T, T, T>(), py::arg("cx") = 0, py::arg("cy") = 0, py::arg("cz") = 0,
             "The point (cx, cy, cz)")
        .def(py::init([](Ref<const P> p) { return P(*p); }), "A copy of another point")
        .def(
            "Set", [](Ref<P> p, T cx, T cy, T cz) { p->Set(cx, cy, cz); }, py::arg("cx"), py::arg("cy"),
            py::arg("cz"), "Sets the three components")
        .def("__copy__", [](Ref<const P> p) { return P(*p); }, "A copy of the point")
        .def("__deepcopy__", [](Ref<const P> p, py::dict) { return P(*p); }, "A copy of the point");
    BindEquality<P>(cls,
                    "True when the components are equal (float: every difference at most 1e-5, NaN never equal)",
                    "True when a component differs (float: by more than 1e-5)");
    BindComponents<P, T>(cls);
}

template <typename T> void RegisterVector3D(py::module_& m, const char* suffix)
{
    using P = ZORVA::Point3D<T>;
    using V = ZORVA::Vector3D<T>;
    const std::string name = std::string("Vector3D") + suffix;
    py::class_<V> cls(m, name.c_str(), "A vector of three components x, y, z");
    cls.def(py::init<T, T, T>(), py::arg("cx") = 0, py::arg("cy") = 0, py::arg("cz") = 0,
            "The vector (cx, cy, cz)")
        .def(py::init<T>(), "The vector (cx, 0, 0) from one value")
        .def(py::init([](Ref<const P> p) { return V(*p); }), "The vector with the components of a point")
        .def("__copy__", [](Ref<const V> v) { return V(*v); }, "A copy of the vector");
    BindEquality<V>(cls,
                    "True when the components are equal (float: every difference at most 1e-5, NaN never equal)",
                    "True when a component differs (float: by more than 1e-5)");
    cls.def(
        "Set", [](Ref<V> v, T cx, T cy, T cz) { v->Set(cx, cy, cz); }, py::arg("cx"), py::arg("cy"), py::arg("cz"),
        "Sets the three components");
    BindComponents<V, T>(cls);
}

template void RegisterPoint3D<float>(py::module_&, const char*);
template void RegisterPoint3D<unsigned short>(py::module_&, const char*);
template void RegisterPoint3D<short>(py::module_&, const char*);
template void RegisterPoint3D<unsigned char>(py::module_&, const char*);
template void RegisterPoint3D<signed char>(py::module_&, const char*);
template void RegisterVector3D<float>(py::module_&, const char*);
template void RegisterVector3D<unsigned short>(py::module_&, const char*);
template void RegisterVector3D<short>(py::module_&, const char*);
template void RegisterVector3D<unsigned char>(py::module_&, const char*);
template void RegisterVector3D<signed char>(py::module_&, const char*);

} // namespace pyzorva
