// A memory-manager argument (`IMemoryManager` or None) of the calls that hand the
// toolkit a manager it keeps a plain pointer to: an image's SetMemoryManager, a scan's
// Read with pMemMgr (CT, DX, TDR). Take the argument as ManagerArg and, once the
// toolkit holds the pointer (or before the call), call KeepManager: the object then keeps the
// manager's Python object alive for as long as it lives (its own Python object, or the
// owner's when it is a view), so that pixels a pool handed out never outlive the pool.
// A manager replaced later stays alive too: pixels may still come from it. A getter
// of the manager returns ManagerObject(pointer); an override of a read receives
// OverrideManagerObject(pointer).
//
//     cls.def("SetMemoryManager", [](Ref<Image2D> self, ManagerArg pMemManager) {
//         self->SetMemoryManager(pMemManager.get());
//         KeepManager(self, pMemManager);
//     }, py::arg("pMemManager"), "...");
#pragma once

#include <pybind11/pybind11.h>

#include "Binding.h"
#include "OptionalArg.h"
#include "memory/IMemoryManager.h"

namespace pyzorva {

using ManagerArg = OptionalArg<ZORVA::IMemoryManager>;

// The Python object of a manager that Python made (the same object), None for null or
// for a manager that native code made (defined with the managers, memorymanager.cpp).
py::object ManagerObject(ZORVA::IMemoryManager* pManager);

template <typename T> void KeepManager(const Ref<T>& object, const ManagerArg& manager)
{
    if (manager.get() != nullptr)
        KeepAliveWith(object.wrapper(), manager.wrapper());
}

} // namespace pyzorva

namespace pyzorva {

// The manager handed to a Python override of a read: the manager's own Python object
// (ManagerObject), None for null; a manager that native code made crosses as a reference
// of its class, so that an override handing it on to the toolkit's body reads with it.
// Called with the interpreter lock held.
inline py::object OverrideManagerObject(ZORVA::IMemoryManager* pMemMgr)
{
    py::object o = ManagerObject(pMemMgr);
    if (o.is_none() && pMemMgr != nullptr)
        o = py::cast(pMemMgr, py::return_value_policy::reference);
    return o;
}

} // namespace pyzorva
