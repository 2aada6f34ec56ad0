// Bitmap: the bit-packed mask. Its bytes are reached through GetBitmap, the bitmap's
// own MemoryBuffer (no copy; it keeps the bitmap alive). While a view of those bytes
// lives, the calls that replace them raise BufferError. A copy into a bitmap whose
// buffer borrows its bytes first gives it an owned copy of them, so that the copy has
// the room it needs (a borrowed block cannot grow).

#include <cstdint>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "core/MemoryBuffer.h"
#include "memory/Bitmap.h"

namespace pyzorva {

namespace {

using ZORVA::Bitmap;
using ZORVA::MemoryBuffer;

void RequireBytesFree(Bitmap& bitmap)
{
    RequireNoExports(&bitmap.GetBitmap());
}

// Replaces a borrowed block by an owned copy of the same bytes.
void OwnBytes(Bitmap& bitmap)
{
    MemoryBuffer& mb = bitmap.GetBitmap();
    if (mb.OwnsData())
        return;
    MemoryBuffer owned(mb);
    MemoryBuffer::Move(mb, owned);
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
}

} // namespace

void RegisterBitmap(py::module_& m)
{
    py::class_<Bitmap> cls(m, "Bitmap", "A bit-packed mask of one or three dimensions");
    cls.def(py::init([] { return new Bitmap(); }), "An empty bitmap");
    cls.def(py::init([](std::uint64_t numBits) { return new Bitmap(numBits); }), py::arg("numBits"),
            "A zeroed bitmap of numBits bits");
    cls.def(py::init([](std::uint64_t xDim, std::uint64_t yDim, std::uint64_t zDim) {
                return new Bitmap(xDim, yDim, zDim);
            }),
            py::arg("xDim"), py::arg("yDim"), py::arg("zDim"), "A zeroed bitmap of xDim x yDim x zDim bits");
    cls.def("__copy__", [](Ref<const Bitmap> self) { return Bitmap(*self); }, "An independent copy");
    cls.def(
        "__deepcopy__", [](Ref<const Bitmap> self, const py::dict&) { return Bitmap(*self); },
        "An independent copy (the memo dict is not used)");
    cls.def(
        "__assign__",
        [](Ref<Bitmap> self, Ref<const Bitmap> other) {
            if (self.get() != other.get())
            {
                RequireBytesFree(*self);
                OwnBytes(*self);
                *self = *other;
            }
            return py::reinterpret_borrow<py::object>(self.wrapper());
        },
        "Copies the other bitmap into this one and returns this one");
    BindEquality<Bitmap>(cls, "Whether sizes, dimensions and bytes are equal", "Whether the bitmaps differ");
    cls.def(
        "FreeMemory",
        [](Ref<Bitmap> self) {
            RequireBytesFree(*self);
            self->FreeMemory();
        },
        "Frees the bits and sets the bit count and dimensions to 0");
    cls.def(
        "Compare",
        [](Ref<const Bitmap> self, Ref<const Bitmap> rhs, std::uint64_t iNumBytesToCompare) {
            return self->Compare(*rhs, iNumBytesToCompare);
        },
        py::arg("rhs"), py::arg("iNumBytesToCompare"),
        "Compares the first bytes (0: the smaller size), then bit counts and dimensions");
    cls.def(
        "GetBitmap",
        [](Ref<Bitmap> self) {
            return py::cast(&self->GetBitmap(), py::return_value_policy::reference_internal, self.wrapper());
        },
        "The bitmap's own byte buffer (not a copy; it keeps the bitmap alive)");
    cls.def(
        "SetBitmapData",
        [](Ref<Bitmap> self, Ref<MemoryBuffer> mb, bool move) {
            MemoryBuffer& own = self->GetBitmap();
            if (&own == mb.get() && !move)
                return true;
            RequireBytesFree(*self);
            if (move)
                RequireNoExports(mb.get());
            else
                OwnBytes(*self);
            return self->SetBitmapData(*mb, move);
        },
        py::arg("mb"), py::arg("move") = false,
        "Copies (move False) or takes over (move True) the bytes of mb; the bit count and dimensions stay");
    cls.def(
        "SetBit", [](Ref<Bitmap> self, std::uint64_t bitIndex, bool bit) { return self->SetBit(bitIndex, bit); },
        py::arg("bitIndex"), py::arg("bit"), "Sets or clears a bit; False when out of range");
    cls.def(
        "SetBit",
        [](Ref<Bitmap> self, std::uint64_t x, std::uint64_t y, std::uint64_t z, bool bit) {
            return self->SetBit(x, y, z, bit);
        },
        py::arg("x"), py::arg("y"), py::arg("z"), py::arg("bit"), "Sets or clears a voxel's bit; False when out of range");
    cls.def(
        "GetBit",
        [](Ref<const Bitmap> self, std::uint64_t bitIndex, bool bit) { return self->GetBit(bitIndex, bit); },
        py::arg("bitIndex"), py::arg("bit"), "Whether the index is in range (the bit read is not passed back)");
    cls.def(
        "GetBit",
        [](Ref<const Bitmap> self, std::uint64_t x, std::uint64_t y, std::uint64_t z, bool bit) {
            return self->GetBit(x, y, z, bit);
        },
        py::arg("x"), py::arg("y"), py::arg("z"), py::arg("bit"),
        "Whether the voxel is in range (the bit read is not passed back)");
    cls.def(
        "GetBit", [](Ref<const Bitmap> self, std::uint64_t bitIndex) { return self->GetBit(bitIndex); },
        py::arg("bitIndex"), "The bit; False when out of range");
    cls.def(
        "GetBit",
        [](Ref<const Bitmap> self, std::uint64_t x, std::uint64_t y, std::uint64_t z) { return self->GetBit(x, y, z); },
        py::arg("x"), py::arg("y"), py::arg("z"), "The voxel's bit; False when out of range");
    cls.def("GetSize", [](Ref<const Bitmap> self) { return self->GetSize(); }, "The size in bytes");
    cls.def(
        "SetDims",
        [](Ref<Bitmap> self, std::uint64_t x, std::uint64_t y, std::uint64_t z, bool bAllocateEvenNumberOfBytes) {
            if (x == 0 || y == 0 || z == 0)
                return false;
            RequireBytesFree(*self);
            OwnBytes(*self);
            return self->SetDims(x, y, z, bAllocateEvenNumberOfBytes);
        },
        py::arg("x"), py::arg("y"), py::arg("z"), py::arg("bAllocateEvenNumberOfBytes") = false,
        "Sizes the bitmap to x * y * z zeroed bits; False, nothing changed, for a zero dimension");
    cls.def(
        "GetDims",
        [](Ref<const Bitmap> self) {
            std::uint64_t x = 0, y = 0, z = 0;
            self->GetDims(x, y, z);
            return py::make_tuple(x, y, z);
        },
        "(width, height, depth)");
    cls.def("GetNumBits", [](Ref<const Bitmap> self) { return self->GetNumBits(); }, "The bit count");
    cls.def("GetWidth", [](Ref<const Bitmap> self) { return self->GetWidth(); }, "The x dimension");
    cls.def("GetHeight", [](Ref<const Bitmap> self) { return self->GetHeight(); }, "The y dimension");
    cls.def("GetDepth", [](Ref<const Bitmap> self) { return self->GetDepth(); }, "The z dimension");
}

} // namespace pyzorva
