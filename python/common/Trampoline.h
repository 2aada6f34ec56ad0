// How toolkit threads call Python: the trampolines of the receive and authentication
// callbacks route a virtual operation to the Python method of its name.
//
// - Route takes the interpreter lock (a server thread gets a thread state for the call),
//   looks the override up and calls it with the arguments that `makeArgs` builds under
//   the lock; without an override it lets the lock go and runs `body`.
// - An exception of the override (or a result that is not a truth value) propagates
//   when Python itself made the call: at once when the calling thread held the lock,
//   or, when a blocking call of that thread reached it (DcsServer.IsValidUserName asking
//   the authentication callback), from that call once it returns, the toolkit having
//   seen a false answer. On a server thread it goes to sys.unraisablehook, a check
//   answers false and the thread goes on.
// - `pLent`, when given, is the owner of views that `makeArgs` handed out: they go
//   stale when the call returns, whatever way it returns.
// - At interpreter exit, QuiesceCallbacks waits for the calls in flight and makes
//   every later call from a toolkit thread run `body` without touching Python.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include <pybind11/pybind11.h>

#include "Registry.h"

namespace pyzorva {

// Counts a toolkit thread's call into Python; false once the interpreter is exiting.
bool EnterCallback();
void LeaveCallback();
// Called once at exit with the interpreter lock held: no toolkit thread calls Python
// after it returns.
void QuiesceCallbacks();
// Reports the pending exception, or a C++ error of the binding layer, of the override
// `name` to sys.unraisablehook.
void ReportUnraisable(const char* name, const char* what);

// In a handler of Route, an override's failure: rethrown to Python when Python made the
// call, kept for the blocking call that reached it, else reported by `report`; the
// toolkit then sees the default result.
template <typename Ret, typename Report> Ret CallbackFailed(bool bFromPython, bool bDeferred, Report&& report)
{
    if (bFromPython)
        throw;
    if (bDeferred)
        DeferException(std::current_exception());
    else
        report();
    if constexpr (std::is_void_v<Ret>)
        return;
    else
        return Ret();
}

template <typename Ret, typename Base, typename MakeArgs, typename Body>
Ret Route(const Base* self, const char* name, MakeArgs&& makeArgs, Body&& body, const void* pLent = nullptr)
{
    const bool bFromPython = PyGILState_Check() != 0;
    // A Python call that let the lock go (a blocking call) reached this on its own thread.
    const bool bDeferred = !bFromPython && InBlockingCall();
    if (!bFromPython && !EnterCallback())
        return body();
    struct Leave
    {
        bool bCounted;
        ~Leave()
        {
            if (bCounted)
                LeaveCallback();
        }
    } leave{!bFromPython};
    {
        py::gil_scoped_acquire gil;
        struct Stale
        {
            const void* p;
            ~Stale()
            {
                if (p != nullptr)
                    BumpGeneration(p);
            }
        } stale{pLent};
        try
        {
            py::function override = py::get_override(self, name);
            if (override)
            {
                py::object result = override(*makeArgs());
                if constexpr (std::is_void_v<Ret>)
                    return;
                else
                    return result.template cast<Ret>();
            }
        }
        catch (py::error_already_set& e)
        {
            return CallbackFailed<Ret>(bFromPython, bDeferred, [&] {
                e.restore();
                ReportUnraisable(name, nullptr);
            });
        }
        catch (const py::cast_error& e)
        {
            return CallbackFailed<Ret>(bFromPython, bDeferred, [&] { ReportUnraisable(name, e.what()); });
        }
    }
    return body();
}

} // namespace pyzorva
