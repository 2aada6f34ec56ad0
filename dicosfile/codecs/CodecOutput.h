#ifndef ZORVA_DICOSFILE_CODECS_CODECOUTPUT_H
#define ZORVA_DICOSFILE_CODECS_CODECOUTPUT_H

// Output handling shared by the codecs: decoder output through an optional memory
// manager, encoder output of exactly the stream's length.

#include <cstdint>

#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {
namespace CodecOutput {

struct Target
{
    MemoryBuffer* pBuffer;
    IMemoryManager* pManager; // may be null
};

/// Gives the target nBytes bytes (IMemoryManager::Allocate when a manager is set, else
/// MemoryBuffer::GrowTo) and answers its data, or null when the block cannot be had.
/// pTarget points to a Target. Never throws.
unsigned char* Allocate(void* pTarget, std::uint64_t nBytes);

/// Replaces the contents of out (an owning buffer) by a block of exactly nSize bytes
/// copied from pData. On failure (allocation, a borrowed buffer) out is left untouched.
bool ReplaceExact(MemoryBuffer& out, const unsigned char* pData, std::uint64_t nSize);

/// Makes out an owning buffer of exactly nSize bytes and answers its data; the old
/// contents are not kept. Null (out untouched) when out does not own its data or the
/// block cannot be allocated.
unsigned char* ResizeExact(MemoryBuffer& out, std::uint64_t nSize);

} // namespace CodecOutput
} // namespace ZORVA

#endif
