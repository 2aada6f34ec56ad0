// The interpreter check of the module entry: the module runs only in the interpreter
// version it was compiled for. Plain C++ (no Python headers), so that its table of
// version strings is tested without an interpreter.
#pragma once

#include <string>

namespace pyzorva {

// Empty when `runtime` (the interpreter's whole version string) starts with
// `compiled` (for example "3.11") and the next character is not a decimal digit;
// otherwise the ImportError text that names both.
std::string VersionGateError(const char* compiled, const char* runtime);

} // namespace pyzorva
