// The Array3DLarge classes, one per element type: slice stacks built by size, copied,
// compared, filled slice by slice, and exported as one (depth, height, width) buffer.
//
// Lifetimes:
// - A slice the stack lends (GetSlice, AddSlice(width, height) under OWNS_SLICES) is a
//   view of the stack: it keeps the stack alive, goes stale when the stack's slices are
//   rebuilt, and refuses storage changes (BufferError) while it lives.
// - A slice that only refers to pixels owned elsewhere is tied to their owner: the
//   caller's slice of AddSlice(width, height) under another policy, and the slice given
//   to AddSlice(pNewSlice, ...), are kept alive by the stack; a slice whose pixels the
//   stack took over (OWNS_SLICES) keeps the stack alive. Such a slice refuses storage
//   changes while tied.
// - The buffer export is in place, when every slice has the stack's size and the slices
//   lie in one block at one stride (a stack built by size, or a copy); otherwise it is
//   refused with BufferError: the slices are then exported one by one.

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/ArrayBuffers.h"
#include "common/Binding.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"

using namespace ZORVA;

namespace pyzorva {

namespace {

// True when the slices of `stack` are short of what `nDepth` slices of nWidth x nHeight
// (or, for a copy, the slices of `pSource`) need: a slice missing or without pixels.
template <typename T>
bool ShortOfSlices(const Array3DLarge<T>& stack, std::uint32_t nDepth, const Array3DLarge<T>* pSource)
{
    if (stack.GetDepth() != nDepth)
        return true;
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        const Array2D<T>* pSlice = stack.GetSlice(i);
        const std::uint64_t nWanted = pSource ? (pSource->GetSlice(i) && pSource->GetSlice(i)->GetBuffer()
                                                     ? std::uint64_t(pSource->GetSlice(i)->GetWidth()) *
                                                           pSource->GetSlice(i)->GetHeight()
                                                     : 0)
                                              : std::uint64_t(stack.GetWidth()) * stack.GetHeight();
        if (!pSlice || (nWanted > 0 && !pSlice->GetBuffer()))
            return true;
    }
    return false;
}

template <typename T> std::unique_ptr<Array3DLarge<T>> CopyOf(const Array3DLarge<T>& src)
{
    auto pCopy = std::make_unique<Array3DLarge<T>>(src);
    if (ShortOfSlices(*pCopy, src.GetDepth(), &src))
        throw std::bad_alloc(); // MemoryError in Python
    return pCopy;
}

template <typename T> Array2D<T>* SliceAt(const Array3DLarge<T>& stack, std::uint32_t n)
{
    Array2D<T>* pSlice = n < stack.GetDepth() ? stack.GetSlice(n) : nullptr;
    if (!pSlice)
        throw py::index_error("slice " + std::to_string(n) + " out of range for a stack of depth " +
                              std::to_string(stack.GetDepth()));
    return pSlice;
}

// The stack's own slice as a view of it, lent while the view lives.
template <typename T> py::object LendSlice(const Ref<Array3DLarge<T>>& stack, Array2D<T>* pSlice)
{
    py::object view = py::cast(pSlice, py::return_value_policy::reference);
    RegisterView(view, stack.get(), stack.wrapper());
    LendWhileAlive(view, pSlice);
    return view;
}

template <typename T> void Describe(py::handle self, BufferDescription& out)
{
    Array3DLarge<T>& stack = Unwrap<Array3DLarge<T>>(self);
    const std::uint64_t nWidth = stack.GetWidth(), nHeight = stack.GetHeight();
    out.pOwner = &stack;
    out.nItemSize = static_cast<py::ssize_t>(sizeof(T));
    out.format = BufferFormat<T>();
    out.bReadOnly = false;
    out.strides = {py::ssize_t(nWidth * nHeight * sizeof(T)), py::ssize_t(nWidth * sizeof(T)), py::ssize_t(sizeof(T))};
    if (stack.GetDepth() == 0 || nWidth == 0 || nHeight == 0)
    {
        // No element to read: slices of 0 x 0, or none.
        out.pData = EmptyStorage();
        out.shape = {py::ssize_t(stack.GetDepth()), py::ssize_t(nHeight), py::ssize_t(nWidth)};
        return;
    }
    const void* pFirst = nullptr;
    std::uint64_t nStride = 0;
    if (!stack.GetPixelBlock(pFirst, nStride))
        throw py::buffer_error("The slices of this stack do not lie in one block at one stride: "
                               "export its slice views (GetSlice) one by one.");
    out.pData = const_cast<void*>(pFirst);
    out.shape = {py::ssize_t(stack.GetDepth()), py::ssize_t(nHeight), py::ssize_t(nWidth)};
    // The outer stride is the block's own (slices start on 64-byte boundaries), not
    // height x width x itemsize: claiming the slices back to back would have every slice
    // after the first read from the wrong place. A consumer that needs C order then gets
    // BufferError.
    out.strides[0] = py::ssize_t(nStride);
}

} // namespace

template <typename T> void RegisterArray3DLarge(py::module_& m, const char* suffix)
{
    using A = Array3DLarge<T>;
    using S = Array2D<T>;
    using R = Ref<A>;
    using CR = Ref<const A>;
    const std::string name = std::string("Array3DLarge") + suffix;
    py::class_<A> cls(m, name.c_str(), py::buffer_protocol(),
                      "A stack of two-dimensional slices of one width and height (the depth is the number of slices)");
    cls.def(py::init<>(), "An empty stack that owns its slices")
        .def(py::init([](std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth,
                         MemoryPolicy::VOLUME_MEMORY_POLICY memoryPolicy) {
                 if (memoryPolicy == MemoryPolicy::OWNS_SLICES || memoryPolicy == MemoryPolicy::DOES_NOT_OWN_SLICES)
                 {
                     if (!S::IsSizeSupported(nWidth, nHeight))
                         throw py::value_error("a slice of " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
                                               " elements is beyond the toolkit's limit");
                 }
                 auto pStack = std::make_unique<A>(nWidth, nHeight, nDepth, memoryPolicy);
                 if (memoryPolicy == MemoryPolicy::OWNS_SLICES && ShortOfSlices<T>(*pStack, nDepth, nullptr))
                     throw std::bad_alloc(); // MemoryError in Python
                 return pStack.release();
             }),
             py::arg("nWidth"), py::arg("nHeight"), py::arg("nDepth"), py::arg("memoryPolicy"),
             "A stack of nDepth slices of nWidth x nHeight elements, not initialised, under OWNS_SLICES (MemoryError "
             "when they cannot be allocated); under DOES_NOT_OWN_SLICES room for nDepth slices, added later; empty "
             "under any other policy")
        .def(py::init([](CR src) { return CopyOf(*src).release(); }),
             "A copy of another stack of the same element type, owning its slices (MemoryError when short of memory)")
        .def("__copy__", [](CR a) { return CopyOf(*a); }, "A copy of the stack that owns its slices")
        .def("__deepcopy__", [](CR a, const py::dict&) { return CopyOf(*a); },
             "A copy of the stack that owns its slices (the memo dict is not used)");
    BindEquality<A>(cls, "True when both stacks have the same sizes and elements",
                    "True when the stacks differ in size or elements");
    cls.def(
           "SetMemoryPolicy",
           [](R a, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy) {
               // Taking ownership copies the slices that borrow their pixels.
               if (nMemPolicy == MemoryPolicy::OWNS_SLICES && !a->OwnsSlices())
                   RequireNoExports(a.get());
               a->SetMemoryPolicy(nMemPolicy);
           },
           py::arg("nMemPolicy"),
           "Sets whether the stack owns the pixels of its slices (taking ownership gives slices that borrow their "
           "pixels a copy of their own)")
        .def("OwnsSlices", [](CR a) { return a->OwnsSlices(); }, "True when the policy is OWNS_SLICES")
        .def(
            "GetSlice", [](R a, std::uint32_t nD) { return LendSlice(a, SliceAt(*a, nD)); }, py::arg("nD"),
            "Slice nD of the stack, a view that keeps the stack alive (IndexError past the depth)")
        .def(
            "AddSlice",
            [](R a, std::uint32_t width, std::uint32_t height) -> py::object {
                const bool bOwns = a->OwnsSlices();
                S* pSlice = a->AddSlice(width, height);
                if (!pSlice)
                    return py::none();
                if (bOwns)
                    return LendSlice(a, pSlice);
                // The caller's slice: the stack's slice refers to its pixels (an export of them),
                // so the stack keeps it alive.
                py::object slice = py::cast(pSlice, py::return_value_policy::take_ownership);
                LendWhileAlive(a.wrapper(), nullptr, slice, pSlice);
                return slice;
            },
            py::arg("width"), py::arg("height"),
            "Appends a slice of the stack's size (the given size sets it on a stack without one); None for a width "
            "or height of 0. Under OWNS_SLICES the result is the stack's slice, a view; otherwise it is the caller's "
            "slice, whose pixels the stack's slice refers to (the stack keeps it alive)")
        .def(
            "AddSlice",
            [](R a, T value, std::uint32_t width, std::uint32_t height) -> py::object {
                // Python cannot lend a block of elements as one value: the slice gets storage of
                // its own, every element set to the value. Under another policy than OWNS_SLICES
                // that storage belongs to a slice the stack keeps alive.
                const bool bOwns = a->OwnsSlices();
                S* pSlice = a->AddSlice(width, height);
                if (!pSlice)
                    return py::none();
                pSlice->Zero(value);
                if (!bOwns) {
                    py::object owner = py::cast(pSlice, py::return_value_policy::take_ownership);
                    LendWhileAlive(a.wrapper(), nullptr, owner, pSlice);
                }
                return LendSlice(a, SliceAt(*a, a->GetDepth() - 1));
            },
            py::arg("pSlice"), py::arg("width"), py::arg("height"),
            "Appends a slice of the stack's size (the given size sets it on a stack without one) with every element "
            "set to pSlice, and returns the stack's slice, a view; None for a width or height of 0")
        .def(
            "AddSlice",
            [](R a, Ref<S> slice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy, T pfFillValue) {
                const bool bTakesPixels = a->OwnsSlices() && slice->OwnsData();
                // A slice that is lent or whose pixels are referred to elsewhere keeps them.
                if (bTakesPixels)
                    RequireNoExports(slice.get());
                if (!a->AddSlice(slice.get(), nFailurePolicy, &pfFillValue))
                    return false;
                // The slice refers to pixels the stack now owns (an export of the stack), or the
                // stack's slice to the slice's pixels (an export of the slice): the one referred to
                // stays alive, and whoever lends it cannot free them meanwhile.
                if (bTakesPixels)
                    LendWhileAlive(slice.wrapper(), slice.get(), py::reinterpret_borrow<py::object>(a.wrapper()),
                                   a.get());
                else
                    LendWhileAlive(a.wrapper(), nullptr, py::reinterpret_borrow<py::object>(slice.wrapper()),
                                   slice.get());
                return true;
            },
            py::arg("pNewSlice"), py::arg("nFailurePolicy") = Array3DLargeBase::EARLY_OUT, py::arg("pfFillValue") = T(0),
            "Appends a slice over the pixels of pNewSlice (not copied) and returns True; under OWNS_SLICES the "
            "stack takes them over and pNewSlice keeps the stack alive, otherwise the stack keeps pNewSlice alive. "
            "False for a slice of another size (with ADD_DEBUG_SLICE a slice of pfFillValue is appended instead)")
        .def(
            "AddSlice", [](R, py::none, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY, T) { return false; },
            py::arg("pNewSlice"), py::arg("nFailurePolicy") = Array3DLargeBase::EARLY_OUT, py::arg("pfFillValue") = T(0),
            "No slice: returns False, the stack unchanged")
        .def(
            // Always a copy, as for every index, also while a GetSlice view of that slice
            // lives: a result that is the live slice only by that accident would take or
            // drop writes depending on it.
            "__getitem__", [](CR a, std::uint32_t n) { return S(*SliceAt(*a, n)); }, py::arg("n"),
            "A copy of slice n (IndexError past the depth)")
        .def(
            "Zero", [](R a, T zero) { a->Zero(zero); }, py::arg("zero"), "Sets every element of every slice to the value")
        .def("GetWidth", [](CR a) { return a->GetWidth(); }, "The width of every slice")
        .def("GetHeight", [](CR a) { return a->GetHeight(); }, "The height of every slice")
        .def("GetDepth", [](CR a) { return a->GetDepth(); }, "The number of slices");
    EnableCountedBuffer(cls, &Describe<T>);
}

template void RegisterArray3DLarge<float>(py::module_&, const char*);
template void RegisterArray3DLarge<unsigned short>(py::module_&, const char*);
template void RegisterArray3DLarge<short>(py::module_&, const char*);
template void RegisterArray3DLarge<unsigned char>(py::module_&, const char*);
template void RegisterArray3DLarge<signed char>(py::module_&, const char*);

} // namespace pyzorva
