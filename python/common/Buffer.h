// The buffer protocol of bound classes, with every export counted in the registry
// (Registry.h): while a view of an owner's storage lives, the calls that would
// replace that storage raise BufferError. A class enables it once after its
// registration, with a function that describes an instance's storage. A request that
// asks for a layout (no strides, C, Fortran or any contiguous order) is granted only
// when the described storage has it; otherwise it raises BufferError.
#pragma once

#include <string>
#include <vector>

#include <pybind11/pybind11.h>

namespace pyzorva {

namespace py = pybind11;

struct BufferDescription
{
    void* pData = nullptr;
    const void* pOwner = nullptr; // whose exports count this view (the toolkit object)
    py::ssize_t nItemSize = 0;
    std::string format;           // struct-module format of one element ("H", "f", ...)
    std::vector<py::ssize_t> shape;
    std::vector<py::ssize_t> strides; // in bytes
    bool bReadOnly = false;
};

// Fills `out` for `self`, or raises (a Python exception of the binding layer's kind,
// for example py::buffer_error) when `self` has no storage to export.
using DescribeBuffer = void (*)(py::handle self, BufferDescription& out);

// Gives the class `cls` (and its Python subclasses) the counted buffer protocol.
void EnableCountedBuffer(py::handle cls, DescribeBuffer describe);

} // namespace pyzorva
