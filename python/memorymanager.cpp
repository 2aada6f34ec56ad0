// The memory managers: the interface IMemoryManager (no constructor: it names the type
// that calls taking a manager accept) and CustomMemoryManager, a pool of equally sized
// slices allocated once, one slice handed out per request. Python subclasses override
// OnAllocate, OnDeallocate and OnGetSliceMemoryPolicy through the trampoline; the
// pool's own OnAllocate is reached from Python as Allocate.
//
// - An override receives the very buffer the toolkit passes: its existing Python
//   object, or a view of it that goes stale when the call returns.
// - Allocate from Python first gives the buffer the manager's slice policy (a buffer
//   that owns a slice would free pool memory) and keeps the block the buffer owned
//   until the request is granted; a declined request leaves the buffer as it was.
// - The pool frees, when it dies, only the slices that are free: one still handed out
//   is referred to by some buffer and is left alone. Objects given a manager keep it
//   alive (common/MemoryManagerArg.h), so that does not happen through them.
// - A pool whose slices cannot all be allocated raises MemoryError.

#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "common/MemoryManagerArg.h"
#include "core/MemoryBuffer.h"
#include "memory/IMemoryManager.h"

namespace pyzorva {

namespace {

using ZORVA::IMemoryManager;
using ZORVA::MemoryBuffer;

class CustomMemoryManager : public IMemoryManager
{
public:
    explicit CustomMemoryManager(std::uint64_t nBufferSizeInBytes, std::uint32_t nNumBuffersToAllocated)
        : m_vBuffers(nNumBuffersToAllocated), m_nBufferSizeInBytes(nBufferSizeInBytes)
    {
        for (auto& slot : m_vBuffers)
        {
            slot.first = true;
            if (!slot.second.GrowTo(m_nBufferSizeInBytes))
                throw std::bad_alloc(); // MemoryError; the slices made so far are freed
        }
    }
    CustomMemoryManager(const CustomMemoryManager&) = delete;
    CustomMemoryManager& operator=(const CustomMemoryManager&) = delete;

    virtual ~CustomMemoryManager()
    {
        // A slice still handed out belongs to the buffer that refers to it now.
        for (auto& slot : m_vBuffers)
            if (!slot.first)
                slot.second.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    }

    bool OnAllocate(MemoryBuffer& mbAllocate, std::uint64_t nSizeInBytesToAllocate) override
    {
        if (nSizeInBytesToAllocate >= m_nBufferSizeInBytes || m_vBuffers.empty())
            return false;
        for (std::uint32_t n = 0; n < m_vBuffers.size(); ++n)
        {
            auto& slot = m_vBuffers[n];
            if (!slot.first)
                continue;
            std::cout << "Allocated slice " << n << std::endl;
            slot.first = false;
            mbAllocate.SetBuffer(slot.second.GetData(), nSizeInBytesToAllocate);
            m_mapUsedBuffers[slot.second.GetData()] = n;
            return true;
        }
        return false;
    }

    bool OnDeallocate(MemoryBuffer& mbDeallocate) override
    {
        if (OnGetSliceMemoryPolicy() != mbDeallocate.GetMemoryPolicy())
            return false;
        auto it = m_mapUsedBuffers.find(mbDeallocate.GetData());
        if (it == m_mapUsedBuffers.end())
            return false;
        std::cout << "Deallocated slice " << it->second << std::endl;
        m_vBuffers[it->second].first = true;
        m_mapUsedBuffers.erase(it);
        return true;
    }

    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return MemoryBuffer::enumPolicy_DoesNotOwnData; }

    py::object GetData() const
    {
        if (m_vBuffers.empty() || !m_vBuffers[0].second.GetData() || m_vBuffers[0].second.GetSize() < 4)
            return py::none();
        float f = 0.0f;
        std::memcpy(&f, m_vBuffers[0].second.GetData(), sizeof f);
        return py::float_(f);
    }

    py::dict UsedBuffers() const
    {
        py::dict d;
        for (const auto& entry : m_mapUsedBuffers)
            d[py::int_(reinterpret_cast<std::uintptr_t>(entry.first))] = py::int_(entry.second);
        return d;
    }

    std::uint64_t BufferSizeInBytes() const { return m_nBufferSizeInBytes; }

private:
    std::vector<std::pair<bool, MemoryBuffer>> m_vBuffers; // (free, the slice), one per slot
    std::map<const unsigned char*, std::uint32_t> m_mapUsedBuffers; // slice address -> slot
    std::uint64_t m_nBufferSizeInBytes;
};

// A buffer as an override receives it: its Python object, or a view of the toolkit's
// buffer that goes stale (RuntimeError on use) when the call returns.
class BufferArgument
{
public:
    explicit BufferArgument(MemoryBuffer& mb) : m_pBuffer(&mb)
    {
        const py::detail::type_info* pType = py::detail::get_type_info(typeid(MemoryBuffer));
        py::handle existing = pType ? py::detail::get_object_handle(&mb, pType) : py::handle();
        if (existing)
        {
            m_object = py::reinterpret_borrow<py::object>(existing);
            return;
        }
        m_object = py::cast(&mb, py::return_value_policy::reference);
        RegisterView(m_object, m_pBuffer, py::none());
        m_bLent = true;
    }
    ~BufferArgument()
    {
        if (m_bLent)
            BumpGeneration(m_pBuffer);
    }
    BufferArgument(const BufferArgument&) = delete;
    BufferArgument& operator=(const BufferArgument&) = delete;
    const py::object& object() const { return m_object; }

private:
    MemoryBuffer* m_pBuffer;
    py::object m_object;
    bool m_bLent = false;
};

// The trampoline: each operation calls the Python override of its name when a
// subclass defines one (not from within that override's own body), else the pool's.
// A thread of the toolkit that calls it for a blocking call holding the manager busy
// (the threads decoding the frames of a read) takes the interpreter lock and runs the
// override as the reading thread would (ActingFor).
class PyCustomMemoryManager;

// The managers Python made, alive.
std::unordered_map<const IMemoryManager*, PyCustomMemoryManager*>& LiveManagers()
{
    static auto* pMap = new std::unordered_map<const IMemoryManager*, PyCustomMemoryManager*>;
    return *pMap;
}

class PyCustomMemoryManager final : public CustomMemoryManager
{
public:
    PyCustomMemoryManager(std::uint64_t nBufferSizeInBytes, std::uint32_t nNumBuffersToAllocated)
        : CustomMemoryManager(nBufferSizeInBytes, nNumBuffersToAllocated)
    {
        LiveManagers()[this] = this;
    }
    ~PyCustomMemoryManager() override { LiveManagers().erase(this); }

    bool OnAllocate(MemoryBuffer& mbAllocate, std::uint64_t nSizeInBytesToAllocate) override
    {
        {
            const bool bToolkitThread = PyGILState_Check() == 0;
            py::gil_scoped_acquire gil;
            ActingFor acting(bToolkitThread ? Key() : nullptr);
            py::function override = py::get_override(static_cast<const PyCustomMemoryManager*>(this), "OnAllocate");
            if (override)
            {
                BufferArgument arg(mbAllocate);
                return override(arg.object(), nSizeInBytesToAllocate).cast<bool>();
            }
        }
        return CustomMemoryManager::OnAllocate(mbAllocate, nSizeInBytesToAllocate);
    }

    bool OnDeallocate(MemoryBuffer& mbDeallocate) override
    {
        {
            const bool bToolkitThread = PyGILState_Check() == 0;
            py::gil_scoped_acquire gil;
            ActingFor acting(bToolkitThread ? Key() : nullptr);
            py::function override = py::get_override(static_cast<const PyCustomMemoryManager*>(this), "OnDeallocate");
            if (override)
            {
                BufferArgument arg(mbDeallocate);
                return override(arg.object()).cast<bool>();
            }
        }
        return CustomMemoryManager::OnDeallocate(mbDeallocate);
    }

    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override
    {
        {
            const bool bToolkitThread = PyGILState_Check() == 0;
            py::gil_scoped_acquire gil;
            ActingFor acting(bToolkitThread ? Key() : nullptr);
            py::function override =
                py::get_override(static_cast<const PyCustomMemoryManager*>(this), "OnGetSliceMemoryPolicy");
            if (override)
                return override().cast<MemoryBuffer::MEMORY_POLICY>();
        }
        return CustomMemoryManager::OnGetSliceMemoryPolicy();
    }

private:
    // The manager as a blocking call marks it busy (a read's pMemMgr argument).
    const void* Key() const { return static_cast<const IMemoryManager*>(this); }
};

// Allocate called from Python: operation 0 with the buffer under the slice policy. The
// block the buffer owned waits aside and comes back when the request is declined (or
// granted without the size asked, which counts as declined) or an override raises;
// whatever the operation left in a declined buffer is forgotten, never freed.
bool AllocateFromPython(IMemoryManager& mgr, MemoryBuffer& mb, std::uint64_t nSize)
{
    RequireNoExports(&mb);
    const MemoryBuffer::MEMORY_POLICY nSlicePolicy = mgr.GetSliceMemoryPolicy();
    const MemoryBuffer::MEMORY_POLICY nPolicy = mb.GetMemoryPolicy();
    MemoryBuffer owned;
    if (mb.OwnsData())
        MemoryBuffer::Move(owned, mb);
    const unsigned char* pBefore = mb.GetData();
    auto restore = [&] {
        if (mb.GetData() != pBefore)
        {
            mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
            mb.FreeMemory();
        }
        if (owned.GetData())
            MemoryBuffer::Move(mb, owned);
        mb.SetMemoryPolicy(nPolicy);
    };
    try
    {
        mb.SetMemoryPolicy(nSlicePolicy);
        bool bGranted = mgr.OnAllocate(mb, nSize);
        mb.SetMemoryPolicy(nSlicePolicy);
        if (bGranted && nSize > 0 && (!mb.GetData() || mb.GetSize() < nSize))
        {
            if (mb.GetData() && mb.GetData() != pBefore)
                mgr.OnDeallocate(mb);
            bGranted = false;
        }
        if (bGranted)
            return true;
    }
    catch (...)
    {
        restore();
        throw;
    }
    restore();
    return false;
}

} // namespace

py::object ManagerObject(IMemoryManager* pManager)
{
    auto it = LiveManagers().find(pManager);
    if (it == LiveManagers().end())
        return py::none();
    const py::detail::type_info* pType = py::detail::get_type_info(typeid(PyCustomMemoryManager));
    py::handle h = pType ? py::detail::get_object_handle(it->second, pType) : py::handle();
    return h ? py::reinterpret_borrow<py::object>(h) : py::none();
}

void RegisterMemoryManager(py::module_& m)
{
    // No constructor: Python holds an IMemoryManager only as its subclass below, and
    // never deletes one through this type.
    py::class_<IMemoryManager, std::unique_ptr<IMemoryManager, py::nodelete>>(
        m, "IMemoryManager", "The interface through which the toolkit obtains pixel memory");
    py::class_<CustomMemoryManager>(m, "ZORVA::CustomMemoryManager", "The pool of equally sized slices");

    using R = Ref<PyCustomMemoryManager>;
    py::class_<PyCustomMemoryManager, CustomMemoryManager, IMemoryManager> cls(
        m, "CustomMemoryManager",
        "A pool of equally sized slices allocated once, one slice handed out per request; subclasses may "
        "override OnAllocate, OnDeallocate and OnGetSliceMemoryPolicy");
    cls.def(py::init([](std::uint64_t nSize, std::uint32_t nCount) { return new PyCustomMemoryManager(nSize, nCount); }),
            py::arg("m_nBufferSizeInBytes") = std::uint64_t(2097152), py::arg("nNumBuffersToAllocated") = 500u,
            "A pool of nNumBuffersToAllocated slices of m_nBufferSizeInBytes bytes (MemoryError when they cannot "
            "be allocated)");
    cls.def(
        "Allocate",
        [](R self, Ref<MemoryBuffer> mbAllocate, std::uint64_t nSizeInBytesToAllocate) {
            return AllocateFromPython(*self, *mbAllocate, nSizeInBytesToAllocate);
        },
        py::arg("mbAllocate"), py::arg("nSizeInBytesToAllocate"),
        "Hands mbAllocate a slice of the size asked under the slice policy (an OnAllocate override takes part); "
        "False, the buffer unchanged, when declined");
    cls.def(
        "OnDeallocate", [](R self, Ref<MemoryBuffer> mbDeallocate) { return self->OnDeallocate(*mbDeallocate); },
        py::arg("mbDeallocate"), "Takes back the slice mbDeallocate refers to; False when it is not one of the pool's");
    cls.def(
        "OnGetSliceMemoryPolicy", [](R self) { return self->OnGetSliceMemoryPolicy(); },
        "The policy of the buffers the pool hands slices to (enumPolicy_DoesNotOwnData)");
    cls.def(
        "getData", [](R self) { return self->GetData(); },
        "The first four bytes of the first slice as a 32-bit float; None without such a slice");
    cls.def_property_readonly(
        "m_vBuffers",
        [](R) -> py::object { throw py::type_error("Unable to convert function return value to a Python type: "
                                                   "the slot array has no Python class"); },
        "The slot array; it has no Python class, so reading it raises TypeError");
    cls.def_property_readonly(
        "m_mapUsedBuffers", [](R self) { return self->UsedBuffers(); },
        "The slices handed out: a new dict of slice address -> slot number");
    cls.def_property_readonly(
        "m_nBufferSizeInBytes", [](R self) { return self->BufferSizeInBytes(); }, "The size of every slice in bytes");
}

} // namespace pyzorva
