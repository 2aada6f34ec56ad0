// The rules every binding of the module follows for objects that lend memory or
// children to Python, and for calls that run without the interpreter lock.
//
// One registry, reached only with the interpreter lock held, keeps per owner (a
// toolkit object, by address):
// - exports: buffer views of its storage (numpy arrays and memoryviews);
// - views: Python wrappers of children it lends (a slice, a section, an element);
// - lent: its objects that another object holds (a slice a stack keeps);
// - a generation, bumped by every call that frees or rebuilds the owner's children.
// A view keeps its owner alive. After a bump, the views made before it are stale: a
// call through one raises RuntimeError, and the wrapper is detached from its object,
// so that a new object at the same address gets a new wrapper. A call that would
// replace storage that is exported raises BufferError.
//
// Blocking calls (file I/O, folder searches, client and server calls) release the
// lock through BlockingCall, which marks their self and reference arguments busy for
// the call: another thread's call on a busy object raises RuntimeError. Two kinds of
// call pass nonetheless: those the toolkit lets another thread make during the
// blocking call (a listing's Cancel, see ConcurrentRef in Binding.h), and an override
// that a toolkit thread working for the blocking call runs (ActingFor).
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <thread>
#include <type_traits>
#include <vector>

#include <pybind11/pybind11.h>

namespace pyzorva {

namespace py = pybind11;

// Records `view` (the wrapper of a child that `owner` lends) at the owner's current
// generation; the view keeps `ownerObject` (the owner's wrapper) alive while it lives.
void RegisterView(py::handle view, const void* owner, py::handle ownerObject);
// `view` is no longer a view: its owner is let go (for a wrapper that moves to another
// owner, registered again with RegisterView). Nothing for a wrapper that is none.
void ForgetView(py::handle view);

// Makes every view of `owner` made so far stale (its children were freed or rebuilt).
void BumpGeneration(const void* owner);
std::uint64_t Generation(const void* owner);

// Buffer exports and lent objects of `owner`, counted while they live.
void AddExport(const void* owner);
void ReleaseExport(const void* owner);
void AddLent(const void* owner);
void ReleaseLent(const void* owner);
// For as long as the Python object `holder` lives: `lent` counts as lent (AddLent),
// `exported` as exported (AddExport: its storage is referred to from elsewhere), and
// `kept` is kept alive (released after `holder`'s object is gone); each when given.
void LendWhileAlive(py::handle holder, const void* lent, py::object kept = py::object(),
                    const void* exported = nullptr);
unsigned ExportCount(const void* owner);
unsigned ViewCount(const void* owner);
unsigned LentCount(const void* owner);

// Throw BufferError "Existing exports of data: object cannot be re-sized" while
// `owner` has buffer exports or lent objects, or a child it lends (a live view's
// object, and so on down) has buffer exports (RequireNoExports), or also element
// views (RequireNoExportsOrViews): called before replacing storage that these reach.
// Calls that free or rebuild children whose views may go stale bump the generation
// instead.
void RequireNoExports(const void* owner);
void RequireNoExportsOrViews(const void* owner);

// `object` keeps `kept` alive for as long as it lives; when `object` is a view, the
// object that owns what it shows keeps it (a view may die before its owner). Used where
// the toolkit stores a plain pointer to an object that Python owns, such as a memory
// manager given to an image or a scan. None for `kept` does nothing.
void KeepAliveWith(py::handle object, py::handle kept);

// Throws RuntimeError when `wrapper` is a stale view, or when `object` is busy in a
// blocking call of another thread. Called for every self and reference argument.
void CheckUsable(py::handle wrapper, const void* object);
bool IsStale(py::handle wrapper);

// For its lifetime, the calling thread acts for the thread whose blocking call holds
// `object` busy (none when it is not busy, or when `object` is null): the objects of
// that call are usable here as on that thread. Built, with the interpreter lock held,
// around the Python override of `object` that a toolkit thread runs on behalf of the
// call, such as a memory manager's OnAllocate called by the threads that decode the
// frames of a read (the toolkit serialises those calls). A thread that held the lock
// when the toolkit called the override is a Python thread of its own: it passes null.
class ActingFor
{
public:
    explicit ActingFor(const void* object);
    ~ActingFor();
    ActingFor(const ActingFor&) = delete;
    ActingFor& operator=(const ActingFor&) = delete;

private:
    std::thread::id m_previous;
};

// Releases the interpreter lock for its lifetime, with `objects` marked busy. Built
// with the lock held; throws RuntimeError (nothing marked) when one of them is busy
// in another thread.
class BlockingCall
{
public:
    explicit BlockingCall(std::initializer_list<const void*> objects);
    explicit BlockingCall(const std::vector<const void*>& objects);
    ~BlockingCall();
    BlockingCall(const BlockingCall&) = delete;
    BlockingCall& operator=(const BlockingCall&) = delete;

private:
    std::vector<const void*> m_objects;
    PyThreadState* m_pState = nullptr;
};

// A blocking call may reach a Python override on its own thread (a server's check that
// asks its authentication callback): the override's exception cannot cross the toolkit
// code between them, so it is kept and raised when the call has the lock again.
// True on a thread inside a BlockingCall.
bool InBlockingCall();
// Keeps the first exception of such an override (later ones are dropped).
void DeferException(std::exception_ptr error);
// Raises the kept exception, if any; called with the interpreter lock held.
void RethrowDeferred();

// Runs `f` without the interpreter lock, `objects` busy meanwhile; then raises the
// exception of an override that `f` reached on this thread.
template <typename F> auto WithoutGil(std::initializer_list<const void*> objects, F&& f) -> decltype(f())
{
    if constexpr (std::is_void_v<decltype(f())>)
    {
        {
            BlockingCall call(objects);
            f();
        }
        RethrowDeferred();
    }
    else
    {
        decltype(f()) result = [&]() -> decltype(f()) {
            BlockingCall call(objects);
            return f();
        }();
        RethrowDeferred();
        return result;
    }
}

} // namespace pyzorva
