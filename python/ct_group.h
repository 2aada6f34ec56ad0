// What the units of the CT group share (section.cpp, ct_class.cpp, ct_methods.cpp):
// the Python form of a scan's iterator, the section and volume views a scan lends, and
// the guards of the calls that free or rebuild a scan's sections.
//
// A section that a scan (or a scan's iterator) hands to Python is a view of the scan:
// it keeps the scan's Python object alive and goes stale when the scan frees or
// rebuilds its sections (Read, Initialize, FreeMemory, SetNumberOfSections). The
// volume of a section is a view of the section in the same way, so it goes stale with
// it. Those calls raise BufferError while a buffer of the scan's pixels is exported.
#pragma once

#include <pybind11/pybind11.h>

#include "memory/Volume.h"
#include "userapi/CT.h"
#include "userapi/Section.h"

namespace pyzorva {

namespace py = pybind11;

// A scan iterator as Python holds it: with the scan it walks (null for an iterator
// made without one). Its wrapper is a view of that scan.
struct PyCTIterator : ZORVA::CT::Iterator
{
    PyCTIterator() = default;
    PyCTIterator(const ZORVA::CT::Iterator& it, const ZORVA::CT* pScan) : ZORVA::CT::Iterator(it), pCT(pScan) {}
    const ZORVA::CT* pCT = nullptr;
};

// A new wrapper of `it`, a view of its scan (which it keeps alive) (ct_class.cpp).
py::object TrackIterator(PyCTIterator&& it);

// The Python object of `pSection` (the one that exists, or a new non-owning one of its
// dynamic class), a view of `owner` that keeps `ownerObject` alive; None for null.
py::object SectionView(ZORVA::Section* pSection, const void* owner, py::handle ownerObject);

// BufferError while the volume's voxels or one of its slices are exported or lent.
void RequireVolumeUnexported(ZORVA::Volume& vol);

// Before a call that frees or rebuilds the sections of `ct`: BufferError while a buffer
// of its pixels is exported, else every view it lent goes stale. ScanRebuilt, after the
// call, releases the sources the scan no longer refers to.
void ScanRebuilding(ZORVA::CT& ct);
void ScanRebuilt(ZORVA::CT& ct);

// The methods of the scan, bound on the class of the toolkit's CT (ct_methods.cpp).
void BindCTMethods(py::module_& m, py::class_<ZORVA::CT>& cls);

} // namespace pyzorva
