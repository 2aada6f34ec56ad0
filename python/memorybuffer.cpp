// MemoryBuffer and its policy enumeration MEMORY_POLICY: the bytes cross to Python
// through the counted buffer protocol (one dimension, format "B", writable), and
// SetBuffer copies a one-dimensional unsigned-byte Python buffer into the toolkit
// buffer. While a view of the bytes lives, every call that would free or replace them
// raises BufferError.
//
// Built a second time as the small module example_module (ZORVA_EXAMPLE_MODULE), whose
// whole body is this group: both modules register the same types, so the second one
// imported in a process fails with the binding layer's ImportError naming the type
// registered first.

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/ArrayBuffers.h"
#include "common/Binding.h"
#include "common/ModuleEntry.h"
#include "core/MemoryBuffer.h"

namespace pyzorva {

namespace {

using ZORVA::MemoryBuffer;

void DescribeBytes(py::handle self, BufferDescription& out)
{
    MemoryBuffer& mb = Unwrap<MemoryBuffer>(self);
    const std::uint64_t nSize = mb.GetSize();
    out.pData = BaseOf(mb.GetData());
    out.pOwner = &mb;
    out.nItemSize = 1;
    out.format = "B";
    out.shape = {static_cast<py::ssize_t>(mb.GetData() ? nSize : 0)};
    out.strides = {1};
    out.bReadOnly = false;
}

// Copies the first nSize bytes of `source` into a new block the buffer owns. The
// source must be one-dimensional unsigned bytes, C-contiguous, and hold nSize bytes;
// on any refusal the buffer is unchanged.
void SetBufferFrom(MemoryBuffer& mb, const py::buffer& source, std::uint64_t nSize)
{
    py::buffer_info info = source.request();
    if (info.ndim != 1 || info.format != "B")
        throw std::runtime_error("Expected a buffer of unsigned char type and one dimension");
    if (info.shape[0] > 1 && info.strides[0] != 1)
        throw py::value_error("SetBuffer needs a C-contiguous buffer");
    if (nSize > static_cast<std::uint64_t>(info.shape[0]))
        throw py::value_error("nSize " + std::to_string(nSize) + " is beyond the buffer's " +
                              std::to_string(info.shape[0]) + " bytes");
    RequireNoExports(&mb);
    std::unique_ptr<unsigned char[]> copy(new unsigned char[nSize]);
    if (nSize != 0)
        std::memcpy(copy.get(), info.ptr, nSize);
    if (!mb.SetBuffer(copy.get(), nSize))
        throw std::runtime_error("the buffer refused the new block");
    copy.release();
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
}

} // namespace

void RegisterMemoryBuffer(py::module_& m)
{
    Enumeration<MemoryBuffer::MEMORY_POLICY>(
        m, "MEMORY_POLICY", "Whether a MemoryBuffer frees its bytes",
        {{"enumPolicy_DoesNotOwnData", MemoryBuffer::enumPolicy_DoesNotOwnData},
         {"enumPolicy_OwnsData", MemoryBuffer::enumPolicy_OwnsData}});

    py::class_<MemoryBuffer> cls(m, "MemoryBuffer", "A block of bytes with an ownership policy");
    BindCopying<MemoryBuffer>(cls, "obj", DeepCopy::Yes);
    BindEquality<MemoryBuffer>(cls, "Whether both buffers hold the same bytes", "Whether the buffers differ");
    cls.def(
        "SetMemoryPolicy",
        [](Ref<MemoryBuffer> self, MemoryBuffer::MEMORY_POLICY nPolicy) { self->SetMemoryPolicy(nPolicy); },
        py::arg("nPolicy"), "Sets whether the buffer frees its bytes (any value but 0 means it does)");
    cls.def(
        "GetMemoryPolicy", [](Ref<const MemoryBuffer> self) { return self->GetMemoryPolicy(); },
        "Whether the buffer frees its bytes");
    cls.def(
        "OwnsData", [](Ref<const MemoryBuffer> self) { return self->OwnsData(); }, "Whether the buffer owns its bytes");
    cls.def(
        "GrowTo",
        [](Ref<MemoryBuffer> self, std::uint64_t nSize) {
            RequireNoExports(self.get());
            return self->GrowTo(nSize);
        },
        py::arg("nSize"), "Makes room for nSize bytes (the contents are not kept when it grows)");
    cls.def(
        "GrowToSafe",
        [](Ref<MemoryBuffer> self, std::uint64_t nSize) {
            RequireNoExports(self.get());
            return self->GrowToSafe(nSize);
        },
        py::arg("nSize"), "Makes room for nSize bytes, keeping the contents");
    cls.def(
        "GetSize", [](Ref<const MemoryBuffer> self) { return self->GetSize(); }, "The size in bytes");
    cls.def(
        "FreeMemory",
        [](Ref<MemoryBuffer> self) {
            RequireNoExports(self.get());
            self->FreeMemory();
        },
        "Frees the bytes when the buffer owns them; the buffer is empty afterwards");
    cls.def(
        "SetBuffer",
        [](Ref<MemoryBuffer> self, const py::buffer& pBuffer, std::uint64_t nSize) {
            SetBufferFrom(*self, pBuffer, nSize);
        },
        py::arg("pBuffer"), py::arg("nSize"),
        "Copies the first nSize bytes of a one-dimensional unsigned-byte buffer; the buffer owns the copy");
    cls.def_static(
        "Move",
        [](Ref<MemoryBuffer> membuffDest, Ref<MemoryBuffer> membuffSrc) {
            RequireNoExports(membuffDest.get());
            RequireNoExports(membuffSrc.get());
            MemoryBuffer::Move(*membuffDest, *membuffSrc);
        },
        py::arg("membuffDest"), py::arg("membuffSrc"),
        "Hands the source's bytes and policy to the destination; the source is left empty");
    EnableCountedBuffer(cls, &DescribeBytes);
}

} // namespace pyzorva

#ifdef ZORVA_EXAMPLE_MODULE
// The example module: the version check, then this group as the whole module body.
extern "C" PYBIND11_EXPORT PyObject* PyInit_example_module()
{
    static PyModuleDef s_definition;
    return pyzorva::InitModule("example_module", &s_definition, &pyzorva::RegisterMemoryBuffer);
}
#endif
