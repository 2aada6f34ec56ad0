// A memory-manager argument (`IMemoryManager` or None) of the calls that hand the
// toolkit a manager it keeps a plain pointer to: an image's or a volume's
// SetMemoryManager, a scan's Read with pMemMgr. Take the argument as ManagerArg and,
// once the toolkit holds the pointer, call KeepManager: the object then keeps the
// manager's Python object alive for as long as it lives (its own Python object, or the
// owner's when it is a view), so that pixels a pool handed out never outlive the pool.
// A manager replaced later stays alive too: pixels may still come from it. A getter
// of the manager returns ManagerObject(pointer).
//
//     cls.def("SetMemoryManager", [](Ref<Volume> self, ManagerArg pMemManager) {
//         self->SetMemoryManager(pMemManager.get());
//         KeepManager(self, pMemManager);
//     }, py::arg("pMemManager"), "...");
#pragma once

#include <string>

#include <pybind11/pybind11.h>

#include "Binding.h"
#include "memory/IMemoryManager.h"

namespace pyzorva {

class ManagerArg
{
public:
    ManagerArg() = default;
    ManagerArg(ZORVA::IMemoryManager* p, py::handle wrapper) : m_p(p), m_wrapper(wrapper) {}
    ZORVA::IMemoryManager* get() const { return m_p; }
    py::handle wrapper() const { return m_wrapper; }

private:
    ZORVA::IMemoryManager* m_p = nullptr;
    py::handle m_wrapper; // null for None
};

// The Python object of a manager that Python made (the same object), None for null or
// for a manager that native code made (defined with the managers, memorymanager.cpp).
py::object ManagerObject(ZORVA::IMemoryManager* pManager);

template <typename T> void KeepManager(const Ref<T>& object, const ManagerArg& manager)
{
    if (manager.get() != nullptr)
        KeepAliveWith(object.wrapper(), manager.wrapper());
}

} // namespace pyzorva

namespace pybind11 {
namespace detail {

template <> struct type_caster<pyzorva::ManagerArg>
{
    static constexpr auto name = const_name("Optional[") + make_caster<ZORVA::IMemoryManager>::name + const_name("]");
    template <typename U> using cast_op_type = pyzorva::ManagerArg&;

    bool load(handle src, bool convert)
    {
        if (src.is_none())
        {
            m_value = pyzorva::ManagerArg();
            return true;
        }
        make_caster<pyzorva::Ref<ZORVA::IMemoryManager>> ref; // the rules of every object argument
        if (!ref.load(src, convert))
            return false;
        const pyzorva::Ref<ZORVA::IMemoryManager>& manager = ref;
        m_value = pyzorva::ManagerArg(manager.get(), manager.wrapper());
        return true;
    }
    operator pyzorva::ManagerArg&() { return m_value; }

private:
    pyzorva::ManagerArg m_value;
};

} // namespace detail
} // namespace pybind11

// The reads of DX and TDR take pMemMgr as a Python object (None or a manager) and hand
// overrides of Read the same: MemoryManagerArg and MemoryManagerObject.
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
