#include "Trampoline.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace pyzorva {

namespace {

std::atomic<bool> g_bExiting{false};
std::atomic<int> g_nInFlight{0};

} // namespace

bool EnterCallback()
{
    if (g_bExiting.load())
        return false;
    ++g_nInFlight;
    if (g_bExiting.load())
    {
        --g_nInFlight;
        return false;
    }
    return true;
}

void LeaveCallback() { --g_nInFlight; }

void QuiesceCallbacks()
{
    g_bExiting = true;
    // The calls in flight need the lock to finish.
    py::gil_scoped_release release;
    while (g_nInFlight.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ReportUnraisable(const char* name, const char* what)
{
    if (what != nullptr)
        PyErr_SetString(PyExc_RuntimeError, what);
    const std::string context = std::string("the Python override ") + name + " called by the server";
    py::str text(context);
    PyErr_WriteUnraisable(text.ptr());
}

} // namespace pyzorva
