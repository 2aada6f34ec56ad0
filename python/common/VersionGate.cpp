#include "VersionGate.h"

#include <cstring>

namespace pyzorva {

std::string VersionGateError(const char* compiled, const char* runtime)
{
    const std::size_t n = std::strlen(compiled);
    if (std::strncmp(runtime, compiled, n) == 0 && !(runtime[n] >= '0' && runtime[n] <= '9'))
        return std::string();
    return std::string("Python version mismatch: module was compiled for Python ") + compiled +
           ", but the interpreter version is incompatible: " + runtime + ".";
}

} // namespace pyzorva
