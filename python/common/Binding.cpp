#include "Binding.h"

namespace pyzorva {

void ExportEnumMembers(py::handle enumClass, py::handle scope)
{
    py::dict members = enumClass.attr("__members__");
    for (auto item : members)
        scope.attr(item.first) = item.second;
}

} // namespace pyzorva
