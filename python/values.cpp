// The DICOS value types: DcsString and its value-representation classes, the date, the
// time and the date-time.
//
// A Python str always reaches the toolkit as 8-bit UTF-8 text: every operation that
// has a wide form registers its 8-bit form first, which takes str, bytes, bytearray
// and (in the converting pass) None as a null text. The comparisons of the value
// classes are plain overloaded methods: an operand no overload takes raises TypeError.
// DcsString, DcsLongString and DcsApplicationEntity compare by identity.

#include <cstdint>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "core/DcsDate.h"
#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"

namespace pyzorva {

namespace {

using ZORVA::DcsDate;
using ZORVA::DcsDateTime;
using ZORVA::DcsString;
using ZORVA::DcsTime;
using u32 = std::uint32_t;

// The 8-bit text of a value as str (strict UTF-8), the empty str when it holds none.
py::str NarrowText(const DcsString& value)
{
    const char* p = value.Get();
    return py::str(p != nullptr ? p : "");
}

template <typename T> void BindTextInit(py::class_<T, DcsString>& cls)
{
    cls.def(py::init([](const char* p) { return T(p); }), py::arg("pstr"), "A value holding the text (UTF-8)");
    cls.def(py::init([](const wchar_t* p) { return T(p); }), py::arg("pstr"), "A value holding the wide text");
}

template <typename T> void BindOwnCopyInit(py::class_<T, DcsString>& cls, const char* name)
{
    cls.def(py::init([](Ref<const T> o) { return T(*o); }), py::arg(name), "A copy of another value");
}

template <typename T> void BindStringInit(py::class_<T, DcsString>& cls)
{
    cls.def(py::init([](Ref<const DcsString> o) { return T(*o); }), py::arg("dcsstring"),
            "A value holding the text of any DcsString");
}

// __eq__ then __ne__, each with the operands: 8-bit text, wide text, any DcsString (when
// `bAnyString`), the class itself.
template <typename T> void BindTextEquality(py::class_<T, DcsString>& cls, bool bAnyString)
{
    for (int ne = 0; ne < 2; ++ne)
    {
        const char* name = ne ? "__ne__" : "__eq__";
        const char* doc = ne ? "Whether the texts differ" : "Whether the texts are equal";
        const bool b = ne != 0;
        cls.def(name, [b](Ref<const T> s, const char* p) { return (*s == p) != b; }, doc);
        cls.def(name, [b](Ref<const T> s, const wchar_t* p) { return (*s == p) != b; }, doc);
        if (bAnyString)
            cls.def(name, [b](Ref<const T> s, Ref<const DcsString> o) { return (*s == *o) != b; }, doc);
        cls.def(name, [b](Ref<const T> s, Ref<const T> o) {
            return (*s == static_cast<const DcsString&>(*o)) != b; }, doc);
    }
}

// A class derived from DcsString with the five constructors (own copy before or after
// the DcsString one) and, when `bAssign`, `__assign__` from its own class.
template <typename T>
py::class_<T, DcsString> TextClass(py::module_& m, const char* name, const char* doc, const char* ownArg,
                                   bool bOwnCopyFirst, bool bAssign)
{
    py::class_<T, DcsString> cls(m, name, doc);
    cls.def(py::init<>(), "The empty value");
    BindTextInit(cls);
    if (bOwnCopyFirst)
    {
        BindOwnCopyInit(cls, ownArg);
        BindStringInit(cls);
    }
    else
    {
        BindStringInit(cls);
        BindOwnCopyInit(cls, ownArg);
    }
    if (bAssign)
        BindAssign<T>(cls, "Copies the other value's text into this one; returns this object");
    return cls;
}

// __assign__ of a date or time: 8-bit text, wide text, the class itself.
template <typename T> void BindDateAssign(py::class_<T, DcsString>& cls)
{
    const char* doc = "Replaces the text; returns this object";
    cls.def("__assign__", [](Ref<T> s, const char* p) { *s = p; return py::reinterpret_borrow<py::object>(s.wrapper()); }, doc);
    cls.def("__assign__", [](Ref<T> s, const wchar_t* p) { *s = p; return py::reinterpret_borrow<py::object>(s.wrapper()); }, doc);
    BindAssign<T>(cls, doc);
}

void RegisterDate(py::module_& m)
{
    py::class_<DcsDate, DcsString> cls(m, "DcsDate", "A date (DA): year, month and day as text");
    cls.def(py::init<>(), "The empty value");
    cls.def(py::init([](u32 y, u32 mo, u32 d) { return DcsDate(y, mo, d); }), py::arg("nYear"), py::arg("nMonth"),
            py::arg("nDay"), "The date of the numbers (empty when they are not a date)");
    BindTextInit(cls);
    BindOwnCopyInit(cls, "dcsdate");
    BindStringInit(cls);
    BindDateAssign(cls);
    BindTextEquality(cls, true);
    using Setter = bool (DcsDate::*)(u32, u32, u32);
    using Getter = bool (DcsDate::*)(u32&, u32&, u32&) const;
    const std::pair<const char*, Setter> setters[] = {
        {"Set", &DcsDate::Set}, {"SetStart", &DcsDate::SetStart}, {"SetEnd", &DcsDate::SetEnd}};
    const std::pair<const char*, Getter> getters[] = {
        {"Get", &DcsDate::Get}, {"GetStart", &DcsDate::GetStart}, {"GetEnd", &DcsDate::GetEnd}};
    for (int i = 0; i < 3; ++i)
    {
        Setter set = setters[i].second;
        Getter get = getters[i].second;
        cls.def(
            setters[i].first, [set](Ref<DcsDate> s, u32 y, u32 mo, u32 d) { return ((*s).*set)(y, mo, d); },
            py::arg("nYear"), py::arg("nMonth"), py::arg("nDay"),
            i == 0 ? "Sets the date; False when the numbers are no date"
                   : "Sets this end of the date range; False when the numbers are no date");
        cls.def(
            getters[i].first,
            [get](Ref<const DcsDate> s, u32 y, u32 mo, u32 d) {
                const bool ok = ((*s).*get)(y, mo, d);
                return py::make_tuple(ok, y, mo, d);
            },
            py::arg("nYear"), py::arg("nMonth"), py::arg("nDay"),
            i == 0 ? "(ok, year, month, day) of the date; the arguments are the starting values"
                   : "(ok, year, month, day) of this end of the range; the arguments are the starting values");
    }
    cls.def_static("Today", [] { return DcsDate::Today(); }, "A new value holding today's local date");
}

void RegisterTime(py::module_& m)
{
    py::class_<DcsTime, DcsString> cls(m, "DcsTime", "A time of day (TM): hour, minute, second and fraction");
    cls.def(py::init<>(), "The empty value");
    cls.def(py::init([](u32 h, u32 mi, u32 s, u32 f) { return DcsTime(h, mi, s, f); }), py::arg("nHour"),
            py::arg("nMinute"), py::arg("nSecond"), py::arg("nSecondFraction"),
            "The time of the numbers (empty when they are no time)");
    BindTextInit(cls);
    BindOwnCopyInit(cls, "dcstime");
    BindStringInit(cls);
    BindDateAssign(cls);
    BindTextEquality(cls, true);
    using Setter = bool (DcsTime::*)(u32, u32, u32, u32);
    using Getter = bool (DcsTime::*)(u32&, u32&, u32&, u32&) const;
    const std::pair<const char*, Setter> setters[] = {
        {"Set", &DcsTime::Set}, {"SetStart", &DcsTime::SetStart}, {"SetEnd", &DcsTime::SetEnd}};
    const std::pair<const char*, Getter> getters[] = {
        {"Get", &DcsTime::Get}, {"GetStart", &DcsTime::GetStart}, {"GetEnd", &DcsTime::GetEnd}};
    for (int i = 0; i < 3; ++i)
    {
        Setter set = setters[i].second;
        Getter get = getters[i].second;
        cls.def(
            setters[i].first,
            [set](Ref<DcsTime> s, u32 h, u32 mi, u32 se, u32 f) { return ((*s).*set)(h, mi, se, f); },
            py::arg("nHour"), py::arg("nMinute"), py::arg("nSecond"), py::arg("nSecondFraction"),
            i == 0 ? "Sets the time; False when the numbers are no time"
                   : "Sets this end of the time range; False when the numbers are no time");
        cls.def(
            getters[i].first,
            [get](Ref<const DcsTime> s, u32 h, u32 mi, u32 se, u32 f) {
                const bool ok = ((*s).*get)(h, mi, se, f);
                return py::make_tuple(ok, h, mi, se, f);
            },
            py::arg("nHour"), py::arg("nMinute"), py::arg("nSecond"), py::arg("nSecondFraction"),
            i == 0 ? "(ok, hour, minute, second, fraction) of the time; the arguments are the starting values"
                   : "(ok, hour, minute, second, fraction) of this end of the range; the arguments are the "
                     "starting values");
    }
    cls.def_static("Now", [] { return DcsTime::Now(); }, "A new value holding the local time now");
}

void RegisterDateTime(py::module_& m)
{
    using i16 = std::int16_t;
    py::class_<DcsDateTime> cls(m, "DcsDateTime", "A date-time (DT): a date, a time and an offset from UTC");
    cls.def(py::init<>(), "The empty value");
    cls.def(py::init([](Ref<const DcsDate> d, Ref<const DcsTime> t) { return DcsDateTime(*d, *t); }),
            py::arg("dcsDate"), py::arg("dcsTime"), "The date and time, offset 0");
    cls.def(py::init([](Ref<const DcsDateTime> o) { return DcsDateTime(*o); }), py::arg("dcsdatetime"),
            "A copy of another value");
    BindAssign<DcsDateTime>(cls, "Copies the other value into this one; returns this object");
    cls.def("__eq__", [](Ref<const DcsDateTime> a, Ref<const DcsDateTime> b) { return *a == *b; },
            "Whether the values are equal");
    cls.def("__ne__", [](Ref<const DcsDateTime> a, Ref<const DcsDateTime> b) { return *a != *b; },
            "Whether the values differ");
    cls.def("SetNow", [](Ref<DcsDateTime> s) { return s->SetNow(); }, "Sets the local date and time now");
    cls.def(
        "Set", [](Ref<DcsDateTime> s, Ref<const DcsDate> d, Ref<const DcsTime> t, i16 o) { return s->Set(*d, *t, o); },
        py::arg("dcsdate"), py::arg("dcsTime"), py::arg("nOffset"), "Sets the date, the time and the offset");
    cls.def(
        "Set", [](Ref<DcsDateTime> s, Ref<const DcsDate> d, Ref<const DcsTime> t) { return s->Set(*d, *t); },
        py::arg("dcsdate"), py::arg("dcsTime"), "Sets the date and the time");
    cls.def(
        "Set", [](Ref<DcsDateTime> s, Ref<const DcsDate> d, i16 o) { return s->Set(*d, o); }, py::arg("dcsdate"),
        py::arg("nOffset"), "Sets the date and the offset");
    cls.def(
        "Set", [](Ref<DcsDateTime> s, Ref<const DcsDate> d) { return s->Set(*d); }, py::arg("dcsdate"),
        "Sets the date");
    cls.def(
        "SetRangeStart",
        [](Ref<DcsDateTime> s, Ref<const DcsDate> d, Ref<const DcsTime> t, i16 o) { return s->SetRangeStart(*d, *t, o); },
        py::arg("dcsDateStart"), py::arg("dcsTimeStart"), py::arg("nOffsetStart"),
        "Sets the start of the range with its offset");
    cls.def(
        "SetRangeStart",
        [](Ref<DcsDateTime> s, Ref<const DcsDate> d, Ref<const DcsTime> t) { return s->SetRangeStart(*d, *t); },
        py::arg("dcsDateStart"), py::arg("dcsTimeStart"), "Sets the start of the range");
    cls.def(
        "SetRangeEnd",
        [](Ref<DcsDateTime> s, Ref<const DcsDate> d, Ref<const DcsTime> t, i16 o) { return s->SetRangeEnd(*d, *t, o); },
        py::arg("dcsDateEnd"), py::arg("dcsTimeEnd"), py::arg("nOffsetEnd"),
        "Sets the end of the range with its offset");
    cls.def(
        "SetRangeEnd",
        [](Ref<DcsDateTime> s, Ref<const DcsDate> d, Ref<const DcsTime> t) { return s->SetRangeEnd(*d, *t); },
        py::arg("dcsDateEnd"), py::arg("dcsTimeEnd"), "Sets the end of the range");
    cls.def(
        "Get",
        [](Ref<const DcsDateTime> s, Ref<DcsDate> d, Ref<DcsTime> t, i16 o) {
            const bool ok = s->Get(*d, *t, o);
            return py::make_tuple(ok, DcsDate(*d), DcsTime(*t), o);
        },
        py::arg("strDate"), py::arg("strTime"), py::arg("strOffsetFromUTC"),
        "(ok, date, time, offset): writes the parts into the date and time given, returns copies of them");
}

} // namespace

void RegisterDcsValueTypes(py::module_& m)
{
    using namespace ZORVA;
    py::class_<DcsString> str(m, "DcsString", "A DICOS text value");
    str.def(py::init<>(), "The empty value");
    str.def(py::init([](const char* p) { return DcsString(p); }), py::arg("pstr"), "A value holding the text (UTF-8)");
    str.def(py::init([](const wchar_t* p) { return DcsString(p); }), py::arg("pstr"), "A value holding the wide text");
    str.def(py::init([](Ref<const DcsString> o) { return DcsString(*o); }), py::arg("str"), "A copy of another value");
    str.def("Get", [](Ref<const DcsString> s) { return NarrowText(*s); },
            "The 8-bit text (empty when the value holds none)");
    str.def(
        "Get", [](Ref<const DcsString> s, char c, u32 n) { return s->Get(c, n); }, py::arg("str"), py::arg("nIndex"),
        "Whether the value holds 8-bit text with a character at nIndex");
    str.def(
        "Get", [](Ref<const DcsString> s, wchar_t c, u32 n) { return s->Get(c, n); }, py::arg("str"),
        py::arg("nIndex"), "Whether the value holds wide text with a character at nIndex");

    TextClass<DcsLongString>(m, "DcsLongString", "A long string (LO)", "dcslongstring", true, true);
    RegisterDate(m);
    RegisterTime(m);
    RegisterDateTime(m);

    auto uid = TextClass<DcsUniqueIdentifier>(m, "DcsUniqueIdentifier", "A unique identifier (UI)",
                                              "dcsuniqueidentifier", true, true);
    BindTextEquality(uid, true);
    uid.def("SetGUID", [](Ref<DcsUniqueIdentifier> s) { s->SetGUID(); },
            "Replaces the text by a newly generated decimal UID");
    uid.def_static("CreateGUID", [] { return DcsUniqueIdentifier::CreateGUID(); },
                   "A new identifier holding a newly generated decimal UID");

    auto lt = TextClass<DcsLongText>(m, "DcsLongText", "A long text (LT)", "dcslongtext", true, true);
    BindTextEquality(lt, true);
    auto st = TextClass<DcsShortText>(m, "DcsShortText", "A short text (ST)", "dcsshorttext", true, true);
    BindTextEquality(st, false);
    auto sh = TextClass<DcsShortString>(m, "DcsShortString", "A short string (SH)", "dcsshortstring", true, true);
    BindTextEquality(sh, true);
    TextClass<DcsApplicationEntity>(m, "DcsApplicationEntity", "An application entity title (AE)",
                                    "dcsapplicationentity", false, false);
}

} // namespace pyzorva
