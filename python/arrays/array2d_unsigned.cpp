// The Array2D classes of the unsigned element types.

#include "arrays/Array2DBinding.h"

namespace pyzorva {

template void RegisterArray2D<unsigned char>(py::module_&, const char*);
template void RegisterArray2D<unsigned short>(py::module_&, const char*);
template void RegisterArray2D<unsigned int>(py::module_&, const char*);
template void RegisterArray2D<unsigned long>(py::module_&, const char*);

} // namespace pyzorva
