#include "Registry.h"

#include "Binding.h"

#include <algorithm>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace pyzorva {

namespace {

struct OwnerRecord
{
    std::uint64_t nGeneration = 0;
    unsigned nExports = 0;
    unsigned nLent = 0;
    std::unordered_set<PyObject*> views;
};

struct ViewRecord
{
    const void* pOwner = nullptr;
    const void* pObject = nullptr; // the child the view refers to, itself an owner of views
    std::uint64_t nGeneration = 0;
    bool bStale = false;
    py::object owner;   // keeps the owner's wrapper alive
    py::object weakref; // its callback forgets the view
};

// Reached with the interpreter lock held only; never destroyed (wrappers may die
// during interpreter finalisation, after static destructors would have run).
struct State
{
    std::unordered_map<const void*, OwnerRecord> owners;
    std::unordered_map<PyObject*, ViewRecord> views;
    std::unordered_map<const void*, std::thread::id> busy;
};

State& Reg()
{
    static State* pState = new State;
    return *pState;
}

void ForgetOwnerIfIdle(const void* owner)
{
    auto it = Reg().owners.find(owner);
    if (it != Reg().owners.end() && it->second.nExports == 0 && it->second.nLent == 0 && it->second.views.empty())
        Reg().owners.erase(it);
}

// The wrapper leaves the binding layer's table of instances, so that no later object at
// that address is handed out as this wrapper. Its value pointer stays (the binding layer
// would allocate an uninitialised object for a null one): Ref arguments refuse the
// wrapper from now on. Only wrappers that do not own their object are views.
void Detach(PyObject* pView)
{
    auto* pInst = reinterpret_cast<py::detail::instance*>(pView);
    if (pInst->owned)
        return;
    for (auto vh : py::detail::values_and_holders(pInst))
    {
        if (vh && vh.instance_registered())
        {
            py::detail::deregister_instance(pInst, vh.value_ptr(), vh.type);
            vh.set_instance_registered(false);
        }
    }
}

} // namespace

void RegisterView(py::handle view, const void* owner, py::handle ownerObject)
{
    PyObject* pView = view.ptr();
    if (Reg().views.count(pView) != 0)
        return; // the same wrapper handed out again
    OwnerRecord& rec = Reg().owners[owner];
    ViewRecord vr;
    vr.pOwner = owner;
    for (auto vh : py::detail::values_and_holders(reinterpret_cast<py::detail::instance*>(pView)))
    {
        vr.pObject = vh.value_ptr();
        break;
    }
    vr.nGeneration = rec.nGeneration;
    vr.owner = py::reinterpret_borrow<py::object>(ownerObject);
    vr.weakref = py::weakref(view, py::cpp_function([pView](py::handle ref) {
                                 auto it = Reg().views.find(pView);
                                 if (it == Reg().views.end())
                                     return;
                                 const void* pOwner = it->second.pOwner;
                                 py::object keep = std::move(it->second.owner); // released after the erase
                                 Reg().views.erase(it);
                                 auto own = Reg().owners.find(pOwner);
                                 if (own != Reg().owners.end())
                                     own->second.views.erase(pView);
                                 ForgetOwnerIfIdle(pOwner);
                                 (void)ref;
                             }));
    rec.views.insert(pView);
    Reg().views.emplace(pView, std::move(vr));
}

void ForgetView(py::handle view)
{
    auto it = Reg().views.find(view.ptr());
    if (it == Reg().views.end())
        return;
    const void* pOwner = it->second.pOwner;
    // Released after the erase; a weak reference dropped before its object never calls back.
    py::object keep = std::move(it->second.owner);
    py::object weak = std::move(it->second.weakref);
    Reg().views.erase(it);
    auto own = Reg().owners.find(pOwner);
    if (own != Reg().owners.end())
        own->second.views.erase(view.ptr());
    ForgetOwnerIfIdle(pOwner);
}

void BumpGeneration(const void* owner)
{
    auto it = Reg().owners.find(owner);
    if (it == Reg().owners.end())
        return; // nothing lent: no view can go stale
    OwnerRecord& rec = it->second;
    ++rec.nGeneration;
    // A stale view's object is gone or rebuilt too: the views it lent go stale with it.
    std::vector<const void*> children;
    for (PyObject* pView : rec.views)
    {
        ViewRecord& vr = Reg().views.at(pView);
        if (!vr.bStale && vr.nGeneration < rec.nGeneration)
        {
            vr.bStale = true;
            Detach(pView);
            children.push_back(vr.pObject);
        }
    }
    for (const void* pChild : children)
        if (pChild != nullptr && pChild != owner)
            BumpGeneration(pChild);
}

namespace {

const OwnerRecord* Find(const void* owner)
{
    auto it = Reg().owners.find(owner);
    return it == Reg().owners.end() ? nullptr : &it->second;
}

void Release(const void* owner, unsigned OwnerRecord::*pCount)
{
    auto it = Reg().owners.find(owner);
    if (it != Reg().owners.end() && it->second.*pCount > 0)
        --(it->second.*pCount);
    ForgetOwnerIfIdle(owner);
}

} // namespace

std::uint64_t Generation(const void* owner)
{
    const OwnerRecord* pRec = Find(owner);
    return pRec ? pRec->nGeneration : 0;
}

void AddExport(const void* owner) { ++Reg().owners[owner].nExports; }
void ReleaseExport(const void* owner) { Release(owner, &OwnerRecord::nExports); }
void AddLent(const void* owner) { ++Reg().owners[owner].nLent; }
void ReleaseLent(const void* owner) { Release(owner, &OwnerRecord::nLent); }

void LendWhileAlive(py::handle holder, const void* lent, py::object kept, const void* exported)
{
    if (lent)
        AddLent(lent);
    if (exported)
        AddExport(exported);
    // The callback holds `kept`: it goes with the weak reference, after the callback ran.
    py::weakref(holder, py::cpp_function([lent, exported, kept](py::handle ref) {
                    if (lent)
                        ReleaseLent(lent);
                    if (exported)
                        ReleaseExport(exported);
                    ref.dec_ref();
                }))
        .release();
}
unsigned ExportCount(const void* owner)
{
    const OwnerRecord* pRec = Find(owner);
    return pRec ? pRec->nExports : 0;
}

unsigned ViewCount(const void* owner)
{
    const OwnerRecord* pRec = Find(owner);
    return pRec ? static_cast<unsigned>(pRec->views.size()) : 0;
}

unsigned LentCount(const void* owner)
{
    const OwnerRecord* pRec = Find(owner);
    return pRec ? pRec->nLent : 0;
}

namespace {
// True when a child that `owner` lends (a view's object, and the children it lends in
// turn) has buffer exports: freeing or rebuilding the owner's children frees their
// storage too.
bool ChildrenExported(const void* owner, std::unordered_set<const void*>& seen)
{
    const OwnerRecord* pRec = Find(owner);
    if (!pRec || !seen.insert(owner).second)
        return false;
    for (PyObject* pView : pRec->views)
    {
        const ViewRecord& vr = Reg().views.at(pView);
        if (vr.bStale || vr.pObject == nullptr || vr.pObject == owner)
            continue;
        if (ExportCount(vr.pObject) > 0 || ChildrenExported(vr.pObject, seen))
            return true;
    }
    return false;
}
} // namespace

void RequireNoExports(const void* owner)
{
    std::unordered_set<const void*> seen;
    if (ExportCount(owner) + LentCount(owner) > 0 || ChildrenExported(owner, seen))
        throw py::buffer_error("Existing exports of data: object cannot be re-sized");
}

void RequireNoExportsOrViews(const void* owner)
{
    RequireNoExports(owner);
    if (ViewCount(owner) > 0)
        throw py::buffer_error("Existing exports of data: object cannot be re-sized");
}

void KeepAliveWith(py::handle object, py::handle kept)
{
    if (!object || !kept || kept.is_none())
        return;
    py::handle root = object;
    for (auto it = Reg().views.find(root.ptr()); it != Reg().views.end() && it->second.owner &&
                                                 !it->second.owner.is_none();
         it = Reg().views.find(root.ptr()))
        root = it->second.owner;
    // Once per pair: an object given the same manager again does not gather references.
    const auto& patients = py::detail::get_internals().patients;
    const auto found = patients.find(root.ptr());
    if (found != patients.end() && std::find(found->second.begin(), found->second.end(), kept.ptr()) != found->second.end())
        return;
    py::detail::keep_alive_impl(root, kept);
}

bool IsStale(py::handle wrapper)
{
    auto it = Reg().views.find(wrapper.ptr());
    return it != Reg().views.end() && it->second.bStale;
}

namespace {

// The thread whose blocking call this thread works for (ActingFor); none by default.
thread_local std::thread::id t_actingFor;

// Whether `object` is busy in a blocking call that is not this thread's (nor the one of
// the thread this one acts for).
bool BusyElsewhere(const void* object)
{
    if (object == nullptr)
        return false;
    auto it = Reg().busy.find(object);
    return it != Reg().busy.end() && it->second != std::this_thread::get_id() && it->second != t_actingFor;
}

} // namespace

ActingFor::ActingFor(const void* object) : m_previous(t_actingFor)
{
    auto it = Reg().busy.find(object);
    if (object != nullptr && it != Reg().busy.end())
        t_actingFor = it->second;
}

ActingFor::~ActingFor() { t_actingFor = m_previous; }

void CheckUsable(py::handle wrapper, const void* object)
{
    if (IsStale(wrapper))
        throw std::runtime_error("the object is no longer valid: its owner freed or rebuilt it");
    if (BusyElsewhere(object))
        throw std::runtime_error("the object is in use by a call running in another thread");
}

BlockingCall::BlockingCall(std::initializer_list<const void*> objects)
    : BlockingCall(std::vector<const void*>(objects))
{
}

namespace {

thread_local int t_nBlockingDepth = 0;
thread_local std::exception_ptr t_deferred;

} // namespace

bool InBlockingCall() { return t_nBlockingDepth > 0; }

void DeferException(std::exception_ptr error)
{
    if (!t_deferred)
        t_deferred = std::move(error);
}

void RethrowDeferred()
{
    if (!t_deferred)
        return;
    std::exception_ptr error = std::move(t_deferred);
    t_deferred = nullptr;
    std::rethrow_exception(error);
}

BlockingCall::BlockingCall(const std::vector<const void*>& objects)
{
    if (t_nBlockingDepth == 0)
        t_deferred = nullptr; // none outlives the call that kept it
    const std::thread::id self = std::this_thread::get_id();
    for (const void* p : objects)
    {
        if (BusyElsewhere(p))
            throw std::runtime_error("the object is in use by a call running in another thread");
    }
    for (const void* p : objects)
    {
        // An object already busy in this thread (a nested call) stays marked by the outer call.
        if (p != nullptr && Reg().busy.emplace(p, self).second)
            m_objects.push_back(p);
    }
    m_pState = PyEval_SaveThread();
    ++t_nBlockingDepth;
}

BlockingCall::~BlockingCall()
{
    --t_nBlockingDepth;
    PyEval_RestoreThread(m_pState);
    for (const void* p : m_objects)
        Reg().busy.erase(p);
}

void ExportEnumMembers(py::handle enumClass, py::handle scope)
{
    py::dict members = enumClass.attr("__members__");
    for (auto item : members)
        scope.attr(item.first) = item.second;
}

} // namespace pyzorva
