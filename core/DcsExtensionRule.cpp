#include "core/DcsExtensionRule.h"

#include <string>

#include "core/Filename.h"

namespace ZORVA {

const char* GetDicosExtension() { return ".dcs"; }

const char* GetDicosExtensionUpperCase() { return ".DCS"; }

bool HasDcsExtension(const Filename& filename)
{
    const std::string extension = filename.GetExtension();
    return extension == GetDicosExtension() || extension == GetDicosExtensionUpperCase();
}

}  // namespace ZORVA
