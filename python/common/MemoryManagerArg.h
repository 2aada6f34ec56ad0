// The optional memory manager argument (`pMemMgr`) of the file reads: None, or an
// object of a registered IMemoryManager class. It crosses as a Python object both ways
// (into bound reads and into overrides of Read), because the binding layer refuses None
// for a pointer to a class that no Python class is registered for yet.
#pragma once

#include <string>

#include <pybind11/pybind11.h>

#include "memory/IMemoryManager.h"

namespace pyzorva {

inline ZORVA::IMemoryManager* MemoryManagerArg(const pybind11::object& pMemMgr)
{
    if (pMemMgr.is_none())
        return nullptr;
    pybind11::detail::make_caster<ZORVA::IMemoryManager*> caster;
    if (!caster.load(pMemMgr, true))
        throw pybind11::type_error("pMemMgr: an IMemoryManager or None is expected, not " +
                                   std::string(pybind11::str(pybind11::type::of(pMemMgr).attr("__name__"))));
    return pybind11::detail::cast_op<ZORVA::IMemoryManager*>(caster);
}

// The manager handed to a Python override: None for none, else its Python object (a
// reference; the caller keeps the manager alive). Called with the interpreter lock held.
inline pybind11::object MemoryManagerObject(ZORVA::IMemoryManager* pMemMgr)
{
    if (pMemMgr == nullptr)
        return pybind11::none();
    pybind11::object o = pybind11::cast(pMemMgr, pybind11::return_value_policy::reference);
    if (!o)
        throw pybind11::error_already_set();
    return o;
}

} // namespace pyzorva
