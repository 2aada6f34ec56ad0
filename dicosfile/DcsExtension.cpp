#include "dicosfile/DcsExtension.h"

#include <string>

#include "core/Filename.h"

namespace ZORVA {

bool HasDcsExtension(const Filename& filename)
{
    const std::string extension = filename.GetExtension();
    return extension == ".dcs" || extension == ".DCS";
}

}  // namespace ZORVA
