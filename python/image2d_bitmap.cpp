// Image2D and Bitmap.
//
// Image2D: the typed two-dimensional image. Its pixels cross to Python two ways, both
// without a copy: the image itself exports a writable buffer of shape (height, width)
// in its element type's format, and the typed accessors (GetUnSigned16, GetFloat, ...)
// return the module's Array2D object of the image's own storage, a view that keeps the
// image alive and goes stale (RuntimeError) once the image replaces that storage. While
// the pixels are exported (through the image or a typed view), the calls that free or
// replace them raise BufferError. An image given a memory manager keeps the manager's
// Python object alive; with a manager and a policy that does not own the pixels, sizing
// the image takes its pixels from the manager, and they go back to it when the image
// lets them go. `Set` and `GetAsBuffer` take types without a Python class and cannot
// be called; the image's own buffer gives what GetAsBuffer would.
//
// Bitmap: the bit-packed mask. Its bytes are reached through GetBitmap, the bitmap's
// own MemoryBuffer (no copy; it keeps the bitmap alive). While a view of those bytes
// lives, the calls that replace them raise BufferError. A copy into a bitmap whose
// buffer borrows its bytes first gives it an owned copy of them, so that the copy has
// the room it needs (a borrowed block cannot grow).

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/ArrayBuffers.h"
#include "common/Binding.h"
#include "common/MemoryManagerArg.h"
#include "image2d_bitmap.h"
#include "core/MemoryBuffer.h"
#include "memory/Array2D.h"
#include "memory/Bitmap.h"
#include "memory/IMemoryManager.h"
#include "memory/Image2D.h"
#include "modules/ImagePixelModule.h"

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

using ZORVA::Array2D;
using ZORVA::IMemoryManager;
using ZORVA::Image2D;
using ZORVA::ImageDataBase;
namespace MP = ZORVA::MemoryPolicy;

template <typename A> struct ElementOf;
template <typename T> struct ElementOf<Array2D<T>>
{
    using type = T;
};
template <typename P> using ElementType = typename ElementOf<std::remove_pointer_t<P>>::type;

// Calls f with the image's typed storage (Array2D<T>*); false when it has none.
template <typename F> bool WithStorage(Image2D& img, F&& f)
{
    switch (img.GetImageDataType())
    {
    case ImageDataBase::enumSigned8Bit: return img.GetSigned8() && (f(img.GetSigned8()), true);
    case ImageDataBase::enumUnsigned8Bit: return img.GetUnsigned8() && (f(img.GetUnsigned8()), true);
    case ImageDataBase::enumSigned16Bit: return img.GetSigned16() && (f(img.GetSigned16()), true);
    case ImageDataBase::enumUnsigned16Bit: return img.GetUnsigned16() && (f(img.GetUnsigned16()), true);
    case ImageDataBase::enumSigned32Bit: return img.GetSigned32() && (f(img.GetSigned32()), true);
    case ImageDataBase::enumUnsigned32Bit: return img.GetUnsigned32() && (f(img.GetUnsigned32()), true);
    case ImageDataBase::enumSigned64Bit: return img.GetSigned64() && (f(img.GetSigned64()), true);
    case ImageDataBase::enumUnsigned64Bit: return img.GetUnsigned64() && (f(img.GetUnsigned64()), true);
    case ImageDataBase::enumFloat: return img.GetFloat() && (f(img.GetFloat()), true);
    default: return false;
    }
}

// The typed storage object (what typed views wrap and the exports count on); the
// image itself when it has none.
const void* StorageOf(Image2D& img)
{
    const void* p = &img;
    WithStorage(img, [&](auto* pArray) { p = pArray; });
    return p;
}

void DescribeImage(py::handle self, BufferDescription& out)
{
    Image2D& img = Unwrap<Image2D>(self);
    DescribeGrid(out, nullptr, &img, 0, 0, 1, "B");
    WithStorage(img, [&](auto* pArray) {
        using E = ElementType<decltype(pArray)>;
        DescribeGrid(out, pArray->GetBuffer(), pArray, pArray->GetWidth(), pArray->GetHeight(), sizeof(E),
                     BufferFormat<E>());
    });
}

// Runs a call that may free or replace the image's storage: BufferError while it is
// exported; the typed views go stale when the storage object changed.
template <typename F> auto Replacing(Image2D& img, F&& f)
{
    RequireNoExports(&img);
    RequireNoExports(StorageOf(img));
    const std::pair<ImageDataBase::IMAGE_DATA_TYPE, const void*> before(img.GetImageDataType(), StorageOf(img));
    auto result = f();
    if (before != std::make_pair(img.GetImageDataType(), StorageOf(img)))
        BumpGeneration(&img);
    return result;
}

// Sizes the storage. With a memory manager and a policy that does not own the pixels,
// the pixels come from the manager (the old ones go back to it first); when it
// declines, the image allocates them itself.
bool SizeStorage(Image2D& img, std::uint32_t nWidth, std::uint32_t nHeight)
{
    IMemoryManager* pManager = img.GetMemoryManager();
    if (!pManager || img.GetMemoryPolicy() != MP::DOES_NOT_OWN_DATA || std::uint64_t(nWidth) * nHeight == 0 ||
        (nWidth == img.GetWidth() && nHeight == img.GetHeight()))
        return img.SetSize(nWidth, nHeight);
    bool bDone = false;
    WithStorage(img, [&](auto* pArray) {
        using E = ElementType<decltype(pArray)>;
        if (std::uint64_t(nWidth) * nHeight > UINT64_MAX / sizeof(E))
            return; // the image refuses the size itself
        img.SetSize(0, 0); // borrowed pixels go back to the manager
        MemoryBuffer mb;
        if (!pManager->Allocate(mb, std::uint64_t(nWidth) * nHeight * sizeof(E)) || mb.OwnsData())
            return; // declined: the toolkit's block is freed with mb
        bDone = pArray->SetOverlay(reinterpret_cast<E*>(mb.GetData()), nWidth, nHeight);
        if (!bDone)
            pManager->Deallocate(mb); // a size the array refuses: the block goes back
    });
    return bDone || img.SetSize(nWidth, nHeight);
}

template <typename T> py::object TypedView(Ref<Image2D>& self, Array2D<T>* pArray)
{
    if (!pArray)
        return py::none();
    py::object view = py::cast(pArray, py::return_value_policy::reference);
    RegisterView(view, self.get(), self.wrapper());
    return view;
}

template <typename T, typename Class> void BindArrayAssign(Class& cls)
{
    cls.def(
        "__assign__",
        [](Ref<Image2D> self, Ref<const Array2D<T>> vSrc) {
            Replacing(*self, [&] {
                *self = *vSrc;
                return true;
            });
            return std::make_unique<Image2D>(*self);
        },
        "Takes the array's element type, size and a copy of its pixels; returns a new copy of this image");
}

template <typename T, typename Class> void BindArrayEquality(Class& cls)
{
    cls.def(
        "__eq__", [](Ref<const Image2D> self, Ref<const Array2D<T>> v) { return *self == *v; },
        "Whether the image holds pixels of this element type equal to the array's");
    cls.def(
        "__ne__", [](Ref<const Image2D> self, Ref<const Array2D<T>> v) { return *self != *v; },
        "Whether the image differs from the array");
}

// The nine element types in the order of IMAGE_DATA_TYPE.
template <template <typename> class Bind, typename Class> void ForEachElement(Class& cls)
{
    Bind<signed char>::Do(cls);
    Bind<unsigned char>::Do(cls);
    Bind<short>::Do(cls);
    Bind<unsigned short>::Do(cls);
    Bind<int>::Do(cls);
    Bind<unsigned int>::Do(cls);
    Bind<long>::Do(cls);
    Bind<unsigned long>::Do(cls);
    Bind<float>::Do(cls);
}

template <typename T> struct AssignOf
{
    template <typename Class> static void Do(Class& cls) { BindArrayAssign<T>(cls); }
};
template <typename T> struct EqualityOf
{
    template <typename Class> static void Do(Class& cls) { BindArrayEquality<T>(cls); }
};

} // namespace

void RegisterImage2D(py::module_& m)
{
    using R = Ref<Image2D>;
    using CR = Ref<const Image2D>;
    py::class_<Image2D, ImageDataBase> cls(m, "Image2D", py::dynamic_attr(),
                                           "A two-dimensional image of one of nine element types");
    cls.def(py::init([](ImageDataBase::IMAGE_DATA_TYPE nDataType, MP::VOLUME_MEMORY_POLICY nMemoryPolicy) {
                return new Image2D(nDataType, nMemoryPolicy);
            }),
            py::arg("nDataType") = ImageDataBase::enumUndefinedDataType, py::arg("nMemoryPolicy") = MP::OWNS_SLICES,
            "An image of the element type (no storage for enumUndefinedDataType), 0 x 0");
    cls.def(py::init([](CR other) { return new Image2D(*other); }),
            "A deep copy of type, policy and pixels (the memory manager is not copied)");
    cls.def("__copy__", [](CR self) { return std::make_unique<Image2D>(*self); }, "A deep copy");
    cls.def(
        "__deepcopy__", [](CR self, const py::dict&) { return std::make_unique<Image2D>(*self); },
        "A deep copy (the memo dict is not used)");
    cls.def(
        "__assign__",
        [](R self, CR other) {
            if (self.get() != other.get())
                Replacing(*self, [&] {
                    *self = *other;
                    return true;
                });
            return std::make_unique<Image2D>(*self);
        },
        "Copies the other image's policy and pixels into this one; returns a new copy of this image");
    ForEachElement<AssignOf>(cls);
    cls.def(
        "__eq__", [](CR a, CR b) { return *a == *b; }, "Whether the data types and pixels are equal");
    cls.def(
        "__ne__", [](CR a, CR b) { return *a != *b; }, "Whether the images differ");
    ForEachElement<EqualityOf>(cls);
    cls.def("GetBitsPerPixel", [](CR self) { return self->GetBitsPerPixel(); }, "The bit width of the element type");
    cls.def("GetBitsStoredPerPixel", [](CR self) { return self->GetBitsStoredPerPixel(); }, "Bits stored per pixel");
    cls.def("GetHighBit", [](CR self) { return self->GetHighBit(); }, "Bits stored minus one (0 without storage)");
    cls.def("GetWidth", [](CR self) { return self->GetWidth(); }, "The width in pixels");
    cls.def("GetHeight", [](CR self) { return self->GetHeight(); }, "The height in pixels");
    cls.def("GetSize", [](CR self) { return self->GetSize(); }, "Width times height");
    cls.def(
        "FreeMemory",
        [](R self) {
            Replacing(*self, [&] {
                self->FreeMemory();
                return true;
            });
        },
        "Releases the storage (pixels from the memory manager go back to it)");
    cls.def(
        "SetMemoryPolicy",
        [](R self, MP::VOLUME_MEMORY_POLICY nMemoryPolicy) {
            bool bCopies = false; // becoming owning replaces borrowed pixels by a copy
            WithStorage(*self, [&](auto* pArray) {
                bCopies = nMemoryPolicy == MP::OWNS_DATA && !pArray->OwnsData() && pArray->GetBuffer();
            });
            if (!bCopies)
                return self->SetMemoryPolicy(nMemoryPolicy);
            Replacing(*self, [&] {
                self->SetMemoryPolicy(nMemoryPolicy);
                return true;
            });
        },
        py::arg("nMemoryPolicy"),
        "Sets whether the image owns its pixels (becoming owning copies borrowed pixels); an invalid policy is "
        "ignored");
    cls.def("GetMemoryPolicy", [](CR self) { return self->GetMemoryPolicy(); }, "Whether the image owns its pixels");
    cls.def(
        "SetMemoryManager",
        [](R self, ManagerArg pMemManager) {
            self->SetMemoryManager(pMemManager.get());
            KeepManager(self, pMemManager);
        },
        py::arg("pMemManager"),
        "Sets the manager the pixels come from and go back to (None: none); the image keeps it alive");
    cls.def(
        "GetMemoryManager", [](CR self) { return ManagerObject(self->GetMemoryManager()); },
        "The manager set from Python (the same object); None without one or for one native code set");
    cls.def(
        "Allocate",
        [](R self, ImageDataBase::IMAGE_DATA_TYPE nDataType) {
            return Replacing(*self, [&] { return self->Allocate(nDataType); });
        },
        py::arg("nDataType"),
        "Keeps storage of that type, else replaces it by empty storage of it; False for enumUndefinedDataType");
    cls.def(
        "Allocate",
        [](R self, ImageDataBase::IMAGE_DATA_TYPE nDataType, std::uint32_t nWidth, std::uint32_t nHeight) {
            return Replacing(*self,
                             [&] { return self->Allocate(nDataType) && SizeStorage(*self, nWidth, nHeight); });
        },
        py::arg("nDataType"), py::arg("nWidth"), py::arg("nHeight"),
        "The one-argument Allocate, then sizes the storage as SetSize does");
    cls.def(
        "SetSize",
        [](R self, std::uint32_t nWidth, std::uint32_t nHeight) {
            return Replacing(*self, [&] { return SizeStorage(*self, nWidth, nHeight); });
        },
        py::arg("nWidth"), py::arg("nHeight"),
        "Sizes the storage (pixels not kept when the size changes; from the memory manager when the image has one "
        "and does not own its pixels); False without storage");
    cls.def(
        "ApplyRescale",
        [](R self, float fSlope, float fIntercept) { return self->ApplyRescale(fSlope, fIntercept); },
        py::arg("fSlope"), py::arg("fIntercept"), "Every pixel v becomes v * fSlope + fIntercept, saturated");
    cls.def("GetImageDataType", [](CR self) { return self->GetImageDataType(); }, "The element type");
    cls.def(
        "Set",
        [](R self, Ref<ZORVA::ImagePixelModule> ipm, bool bMoveData) {
            return Replacing(*self, [&] { return self->Set(*ipm, bMoveData); });
        },
        py::arg("ipm"), py::arg("bMoveData"), "Fills the image from an image pixel module (no Python class: unreachable)");
    cls.def(
        "Move",
        [](R self, R imgSrc) {
            RequireNoExports(imgSrc.get());
            RequireNoExports(StorageOf(*imgSrc));
            py::object manager = ManagerObject(imgSrc->GetMemoryManager());
            const bool bResult = Replacing(*self, [&] { return self->Move(*imgSrc); });
            if (self.get() != imgSrc.get())
            {
                BumpGeneration(imgSrc.get());
                KeepAliveWith(self.wrapper(), manager);
            }
            return bResult;
        },
        py::arg("imgSrc"), "Takes over the source's storage, type, manager and policy; the source is left empty");
    cls.def("GetSigned8", [](R self) { return TypedView(self, self->GetSigned8()); }, "The signed 8-bit view, or None");
    cls.def("GetSigned16", [](R self) { return TypedView(self, self->GetSigned16()); }, "The signed 16-bit view, or None");
    cls.def("GetSigned32", [](R self) { return TypedView(self, self->GetSigned32()); }, "The signed 32-bit view, or None");
    cls.def("GetSigned64", [](R self) { return TypedView(self, self->GetSigned64()); }, "The signed 64-bit view, or None");
    cls.def("GetUnSigned8", [](R self) { return TypedView(self, self->GetUnsigned8()); }, "The unsigned 8-bit view, or None");
    cls.def("GetUnSigned16", [](R self) { return TypedView(self, self->GetUnsigned16()); },
            "The unsigned 16-bit view, or None");
    cls.def("GetUnSigned32", [](R self) { return TypedView(self, self->GetUnsigned32()); },
            "The unsigned 32-bit view, or None");
    cls.def("GetUnSigned64", [](R self) { return TypedView(self, self->GetUnsigned64()); },
            "The unsigned 64-bit view, or None");
    cls.def("GetFloat", [](R self) { return TypedView(self, self->GetFloat()); }, "The float view, or None");
    cls.def("GetUnsigned8", [](R self) { return TypedView(self, self->GetUnsigned8()); }, "The unsigned 8-bit view, or None");
    cls.def("GetUnsigned16", [](R self) { return TypedView(self, self->GetUnsigned16()); },
            "The unsigned 16-bit view, or None");
    cls.def("GetUnsigned32", [](R self) { return TypedView(self, self->GetUnsigned32()); },
            "The unsigned 32-bit view, or None");
    cls.def("GetUnsigned64", [](R self) { return TypedView(self, self->GetUnsigned64()); },
            "The unsigned 64-bit view, or None");
    cls.def(
        "GetAsBuffer",
        [](CR self, Ref<ZORVA::MemoryBufferConst> mbImage) { return self->GetAsBuffer(*mbImage); }, py::arg("mbImage"),
        "Points a read-only buffer view at the pixels (no Python class: unreachable; the image's own buffer gives "
        "them)");
    EnableCountedBuffer(cls, &DescribeImage);
}

void AssignBitmap(Bitmap& target, const Bitmap& source)
{
    if (&target == &source)
        return;
    RequireBytesFree(target);
    OwnBytes(target);
    target = source;
}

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
            AssignBitmap(*self, *other);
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
