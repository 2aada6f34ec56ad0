// Replacing a file atomically: the bytes go to a new temporary file in the
// target's folder, are synced to disk and the temporary file is renamed over
// the target. Readers see the old file or the new one, never a part, and a
// failure leaves the old file as it was.
#ifndef ZORVA_CORE_ATOMICFILE_H
#define ZORVA_CORE_ATOMICFILE_H

#include <cstdint>

namespace ZORVA {

class Filename;

// Writes nSize bytes as the new content of the file (the folder must exist).
// False with errno telling why on failure; no temporary file is left behind.
bool ReplaceFileAtomically(const Filename& filename, const unsigned char* pData, std::uint64_t nSize);

}  // namespace ZORVA

#endif
