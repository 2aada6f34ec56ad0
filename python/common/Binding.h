// What every binding of the module uses for its arguments, enumerations and
// assignments (the non-template machinery is in Registry.h):
//
// - Ref<T>: self and every reference argument. None is refused with the binding
//   layer's TypeError for incompatible arguments (a member pointer bound directly
//   takes self as a pointer and would call the toolkit on null), a stale view raises
//   RuntimeError and an object busy in another thread's blocking call too. Bind
//   methods as lambdas taking Ref<T> first, never by member pointer, and never take a
//   bound object as a plain T& or through py::self operators: those would reach the
//   object of a stale view. Unwrap<T> gives the object of a py::handle the same way.
// - ConcurrentRef<T>: self of a call the toolkit lets another thread make while a
//   blocking call uses the object (DicosFileListing::Cancel during a search): as Ref<T>,
//   but an object busy in another thread passes. For those calls only.
// - BindEquality<T>: `__eq__` and `__ne__` as operators (NotImplemented for an operand
//   of another type, None included; `__hash__` becomes None).
// - Enumeration<E>: toolkit enumerations are unsigned 32-bit (IMAGE_DATA_TYPE alone
//   is signed and opts in), also those whose toolkit type is a signed 32-bit int (a
//   toolkit -1, such as a failed getter's, reads 4294967295); the names are given
//   verbatim by the caller, and the members are exported into the scope the caller
//   names, or nowhere.
// - BindAssign<T>: `__assign__` copies the operand and returns self.
// - BindCopying<T>: the copying family of a value class: the default and the copying
//   `__init__`, `__copy__` and, where the class has it, `__deepcopy__(memo)`; a copy is
//   always of the class registered for T, whatever Python subclass it was made from.
// - BindCopyMethods<T>: `__copy__` and `__deepcopy__` alone (for the `ZORVA::` class of
//   an overridable class, whose Python class adds the constructors).
// And, for every group:
// - trampolines call Python through ZORVA_PY_OVERRIDE (ScanTrampoline.h), which takes the interpreter
//   lock, so that toolkit threads may call them;
// - the methods of an overridable class are bound on its `ZORVA::` class, the Python
//   class adds its constructors and inherits the rest;
// - an Array1D of a type that has a class but no array class of its own crosses as a
//   Python list; types without a class stay unreachable (`IODCommon::MODALITY` aside);
// - every class, method and function gets a docstring (the module's tests check it).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <pybind11/pybind11.h>

#include "Registry.h"

namespace pyzorva {

template <typename T> class Ref
{
public:
    Ref() = default;
    explicit Ref(T* p, py::handle wrapper = py::handle()) : m_p(p), m_wrapper(wrapper) {}
    T& operator*() const { return *m_p; }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    // The Python object the argument came from (borrowed for the call).
    py::handle wrapper() const { return m_wrapper; }

private:
    T* m_p = nullptr;
    py::handle m_wrapper;
};

template <typename T> class ConcurrentRef : public Ref<T>
{
public:
    using Ref<T>::Ref;
};

// Copies the members of `enumClass` into `scope` (defined in Registry.cpp) (as the binding layer's
// export_values does into the enumeration's own scope).
void ExportEnumMembers(py::handle enumClass, py::handle scope);

// Static read-only properties of `cls`, one per name, each returning the attribute of
// that name of module `m`, looked up on every access.
template <typename Class>
void BindModuleAttributes(Class& cls, const py::module_& m, std::initializer_list<const char*> names)
{
    const std::string moduleName = py::str(m.attr("__name__"));
    for (const char* name : names)
    {
        const std::string attr = name;
        // The getter carries the docstring: the binding layer's static property type
        // shadows a docstring of the property itself.
        py::cpp_function getter(
            [moduleName, attr](const py::object&) -> py::object {
                return py::module_::import(moduleName.c_str()).attr(attr.c_str());
            },
            py::doc("The module's enumeration of this name (looked up on every access)"));
        cls.def_property_readonly_static(name, getter);
    }
}

enum class Signedness { Unsigned32, Signed };

// The integer face of an enumeration whose toolkit type is signed 32-bit but which
// crosses as unsigned 32-bit: construction and pickling take 0..4294967295, and `value`,
// `int()` and `__index__` give the value's bits as an unsigned number (a toolkit -1 reads
// 4294967295 and equals no member). Replaces the binding layer's signed face.
template <typename E> void UnsignedFace(py::enum_<E>& e)
{
    using U = std::uint32_t;
    auto toEnum = [](U v) { return static_cast<E>(static_cast<std::int32_t>(v)); };
    e.attr("__init__") = py::cpp_function(
        [toEnum](py::detail::value_and_holder& vh, U value) { vh.value_ptr() = new E(toEnum(value)); },
        py::detail::is_new_style_constructor(), py::name("__init__"), py::is_method(e), py::arg("value"));
    e.attr("__setstate__") = py::cpp_function(
        [toEnum](py::detail::value_and_holder& vh, U state) { vh.value_ptr() = new E(toEnum(state)); },
        py::detail::is_new_style_constructor(), py::name("__setstate__"), py::is_method(e), py::arg("state"));
    py::cpp_function asInt([](E v) { return static_cast<U>(static_cast<std::int32_t>(v)); }, py::is_method(e));
    e.attr("__int__") = asInt;
    e.attr("__index__") = asInt;
    e.attr("value") = py::module_::import("builtins").attr("property")(asInt);
}

template <typename E, Signedness S = Signedness::Unsigned32>
py::enum_<E> Enumeration(py::handle scope, const char* name, const char* doc,
                         std::initializer_list<std::pair<const char*, E>> values)
{
    using Underlying = std::underlying_type_t<E>;
    static_assert(sizeof(Underlying) == 4, "toolkit enumerations cross as 32-bit values");
    py::enum_<E> e(scope, name, doc);
    if constexpr (S == Signedness::Unsigned32 && std::is_signed_v<Underlying>)
        UnsignedFace(e);
    for (const auto& v : values)
        e.value(v.first, v.second);
    return e;
}

} // namespace pyzorva

namespace pybind11 {
namespace detail {

// Ref<T>, and ConcurrentRef<T> (bConcurrent: busy objects pass).
template <typename T, typename R, bool bConcurrent> struct RefCaster
{
    using Base = make_caster<std::remove_const_t<T>>;
    static constexpr auto name = Base::name;
    template <typename U> using cast_op_type = R&;

    bool load(handle src, bool convert)
    {
        if (src.is_none())
            return false;
        if (!m_base.load(src, convert))
            return false;
        pyzorva::CheckUsable(src, bConcurrent ? nullptr : m_base.value);
        if (m_base.value == nullptr)
            return false;
        m_value = R(static_cast<T*>(m_base.value), src);
        return true;
    }
    operator R&() { return m_value; }

private:
    Base m_base;
    R m_value;
};

template <typename T> struct type_caster<pyzorva::Ref<T>> : RefCaster<T, pyzorva::Ref<T>, false>
{
};
template <typename T>
struct type_caster<pyzorva::ConcurrentRef<T>> : RefCaster<T, pyzorva::ConcurrentRef<T>, true>
{
};

} // namespace detail
} // namespace pybind11

namespace pyzorva {

// The object of `h` under the rules of Ref<T>; TypeError when `h` is not one.
template <typename T> T& Unwrap(py::handle h)
{
    py::detail::make_caster<Ref<T>> caster;
    if (!caster.load(h, false))
        throw py::type_error("incompatible object");
    return *py::detail::cast_op<Ref<T>&>(caster);
}

// The Python object of `p`: the one that exists, else a new one that does not own it.
template <typename T> py::object WrapperOf(const T* p)
{
    return py::cast(const_cast<T*>(p), py::return_value_policy::reference);
}

// A new Python object holding `value` (such as an iterator of `pOwner`): a view of the
// owner, which it keeps alive (RegisterView); a plain object when the owner is null.
template <typename T, typename Owner> py::object OwnedValue(T&& value, const Owner* pOwner)
{
    py::object o = py::cast(std::forward<T>(value));
    if (pOwner != nullptr)
        RegisterView(o, pOwner, WrapperOf(pOwner));
    return o;
}

template <typename T, typename Class> void BindAssign(Class& cls, const char* doc)
{
    cls.def(
        "__assign__",
        [](Ref<T> self, Ref<const T> other) {
            *self = *other;
            return py::reinterpret_borrow<py::object>(self.wrapper());
        },
        doc);
}

template <typename T, typename Class> void BindEquality(Class& cls, const char* docEq, const char* docNe)
{
    cls.def("__eq__", [](Ref<const T> a, Ref<const T> b) { return *a == *b; }, py::is_operator(), docEq);
    cls.def("__ne__", [](Ref<const T> a, Ref<const T> b) { return *a != *b; }, py::is_operator(), docNe);
}

// Where the copying `__init__` takes its operand by position only, `copyArgName` is null.
enum class DeepCopy { No, Yes };

// `__copy__` and, where the class has it, `__deepcopy__(memo)`: a copy is always of the
// class registered for T (for an overridable class, its `ZORVA::` class).
template <typename T, typename Class> void BindCopyMethods(Class& cls, DeepCopy deep)
{
    cls.def("__copy__", [](Ref<const T> self) { return std::make_unique<T>(*self); }, "An independent copy");
    if (deep == DeepCopy::Yes)
        cls.def(
            "__deepcopy__", [](Ref<const T> self, const py::dict&) { return std::make_unique<T>(*self); },
            "An independent copy (the memo dict is not used)");
}

template <typename T, typename Class>
void BindCopying(Class& cls, const char* copyArgName, DeepCopy deep)
{
    // Built in place and handed over whole: a value is copied once.
    cls.def(py::init([] { return new T(); }), "A default value");
    auto copy = [](Ref<const T> other) { return new T(*other); };
    if (copyArgName != nullptr)
        cls.def(py::init(copy), py::arg(copyArgName), "An independent copy of the operand");
    else
        cls.def(py::init(copy), "An independent copy of the operand");
    BindCopyMethods<T>(cls, deep);
}

} // namespace pyzorva
