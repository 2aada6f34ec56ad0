// The Array1D classes of slices (Array2D of float and of unsigned 16-bit integers).
// Slices are values of the array: copies, growth and Zero copy their elements. Python
// reaches slice 0 alone, in place, through GetBuffer. Zero gives a slice of other sizes
// new storage, so it raises BufferError while that slice's storage is exported (a
// buffer view) or lent (a stack refers to it). Equality compares the slices in
// use (same sizes and elements). Extend is all or nothing: a slice that cannot be
// copied leaves the array as it was and gives False.

#include <string>

#include "arrays/Array1DBinding.h"
#include "memory/Array2D.h"

namespace pyzorva {

namespace {

using array1d::u32;

// True when the copy holds the slice's sizes and, for a slice with elements, storage.
template <typename T> bool CopiedWhole(const ZORVA::Array2D<T>& copy, const ZORVA::Array2D<T>& source)
{
    if (copy.GetWidth() != source.GetWidth() || copy.GetHeight() != source.GetHeight())
        return false;
    return copy.GetWidth() == 0 || copy.GetHeight() == 0 || copy.GetBuffer() != nullptr;
}

template <typename T> bool ExtendSlices(ZORVA::Array1D<ZORVA::Array2D<T>>& a, u32 numAdditionalElements)
{
    using S = ZORVA::Array2D<T>;
    const std::uint64_t nCapacity = std::uint64_t(a.GetCapacity()) + numAdditionalElements;
    if (nCapacity > 0xFFFFFFFFull)
        return false;
    ZORVA::Array1D<S> grown;
    if (!grown.Reserve(static_cast<u32>(nCapacity)))
        return false;
    for (u32 i = 0; i < a.GetSize(); ++i)
        if (!grown.Add(a[i]) || !CopiedWhole(grown[i], a[i]))
            return false;
    array1d::Exchange<S>::Swap(a, grown);
    return true;
}

} // namespace

template <typename T> void RegisterArray1DArray2D(py::module_& m, const char* suffix)
{
    using S = ZORVA::Array2D<T>;
    using A = ZORVA::Array1D<S>;
    const std::string name = std::string("Array1DArray2D") + suffix;
    py::class_<A> cls(m, name.c_str(), "A growable array of slices (two-dimensional arrays), held by value");
    array1d::BindConstructors<S>(cls, "An array of size empty (0 x 0) slices");
    // Plain methods, not operators: an operand of another type, None included, raises
    // TypeError instead of falling back to identity.
    cls.def("__eq__", [](Ref<const A> a, Ref<const A> b) { return *a == *b; },
            "True when the sizes are equal and every slice in use has the same sizes and elements");
    cls.def("__ne__", [](Ref<const A> a, Ref<const A> b) { return *a != *b; },
            "True when the sizes differ or a slice in use differs");
    array1d::BindSizing<S>(cls, true, &ExtendSlices<T>);
    cls.def(
        "Zero",
        [](Ref<A> a, Ref<const S> zero) {
            // A slice of other sizes gets new storage: refused, before any slice changes, while
            // the storage of one is exported or lent, as the slice's own SetSize is.
            for (u32 i = 0; i < a->GetSize(); ++i)
                if ((*a)[i].GetWidth() != zero->GetWidth() || (*a)[i].GetHeight() != zero->GetHeight())
                    RequireNoExports(&(*a)[i]);
            a->Zero(*zero);
        },
        py::arg("zero"),
        "Makes every slice in use a copy of the given slice (which may be the array's own slice 0); BufferError, "
        "the array unchanged, when a slice of other sizes is exported or lent");
    array1d::BindQueries<S>(cls);
    cls.def(
        "GetBuffer", [](Ref<A> a) { return array1d::ElementView(*a); },
        "Slice 0 of the storage in place (also after Clear), keeping the array alive; None when the storage has "
        "no slice. While it lives the storage cannot be replaced (BufferError)");
}

template void RegisterArray1DArray2D<float>(py::module_&, const char*);
template void RegisterArray1DArray2D<unsigned short>(py::module_&, const char*);

} // namespace pyzorva
