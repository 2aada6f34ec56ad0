// The per-file error log list of the toolkit's multi-file operations (file searches, a
// scan read from the files of one SOP instance, a scan written one file per group) as
// Python holds it: a list of (Filename, ErrorLog) tuples, copies of the toolkit's pairs.
#pragma once

#include <cstdint>
#include <utility>

#include <pybind11/pybind11.h>

#include "Binding.h"
#include "core/Array1D.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"

namespace pyzorva {

using LogList = ZORVA::Array1D<std::pair<ZORVA::Filename, ZORVA::ErrorLog>>;

// Empties `target` and fills it with one (Filename, ErrorLog) tuple per pair of `logs`.
inline void FillLogList(py::list& target, const LogList& logs)
{
    py::list out;
    for (std::uint32_t i = 0; i < logs.GetSize(); ++i)
        out.append(py::make_tuple(py::cast(ZORVA::Filename(logs[i].first)), py::cast(ZORVA::ErrorLog(logs[i].second))));
    PyList_SetSlice(target.ptr(), 0, PyList_Size(target.ptr()), out.ptr());
}

// The pairs of a Python list of (Filename, ErrorLog) tuples (TypeError for another item).
inline void StoreLogList(const py::list& source, LogList& logs)
{
    logs.SetSize(static_cast<std::uint32_t>(py::len(source)), false);
    std::uint32_t i = 0;
    for (py::handle item : source)
    {
        py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
        if (!py::isinstance<py::tuple>(item) || pair.size() != 2)
            throw py::type_error("the per-file log list holds (Filename, ErrorLog) tuples");
        logs[i].first = Unwrap<ZORVA::Filename>(pair[0]);
        logs[i].second = Unwrap<ZORVA::ErrorLog>(pair[1]);
        ++i;
    }
}

} // namespace pyzorva
