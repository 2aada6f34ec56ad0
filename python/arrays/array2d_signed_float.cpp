// The Array2D classes of the signed element types and of float.

#include "arrays/Array2DBinding.h"

namespace pyzorva {

template void RegisterArray2D<signed char>(py::module_&, const char*);
template void RegisterArray2D<short>(py::module_&, const char*);
template void RegisterArray2D<int>(py::module_&, const char*);
template void RegisterArray2D<long>(py::module_&, const char*);
template void RegisterArray2D<float>(py::module_&, const char*);

} // namespace pyzorva
