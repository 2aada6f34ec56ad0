// An optional object argument: an object of the bound class T, taken by the rules of
// every object argument (Ref<T>), or None. Anything else fits no signature, so a wrong
// argument gets the binding layer's TypeError listing the signatures. get() is null and
// wrapper() a null handle for None.
#pragma once

#include <pybind11/pybind11.h>

#include "Binding.h"

namespace pyzorva {

template <typename T> class OptionalArg
{
public:
    OptionalArg() = default;
    OptionalArg(T* p, py::handle wrapper) : m_p(p), m_wrapper(wrapper) {}
    T* get() const { return m_p; }
    py::handle wrapper() const { return m_wrapper; }

private:
    T* m_p = nullptr;
    py::handle m_wrapper; // null for None
};

} // namespace pyzorva

namespace pybind11 {
namespace detail {

template <typename T> struct type_caster<pyzorva::OptionalArg<T>>
{
    static constexpr auto name = const_name("Optional[") + make_caster<T>::name + const_name("]");
    template <typename U> using cast_op_type = pyzorva::OptionalArg<T>&;

    bool load(handle src, bool convert)
    {
        m_value = pyzorva::OptionalArg<T>();
        if (src.is_none())
            return true;
        make_caster<pyzorva::Ref<T>> ref; // the rules of every object argument
        if (!ref.load(src, convert))
            return false;
        const pyzorva::Ref<T>& object = ref;
        m_value = pyzorva::OptionalArg<T>(object.get(), object.wrapper());
        return true;
    }
    operator pyzorva::OptionalArg<T>&() { return m_value; }

private:
    pyzorva::OptionalArg<T> m_value;
};

} // namespace detail
} // namespace pybind11
