#ifndef ZORVA_CORE_READROOM_H
#define ZORVA_CORE_READROOM_H

// Room for a read into a memory buffer that follows the bytes as they arrive
// (IFile::ReadGrowing).

#include <cstdint>

#include "core/IFile.h"
#include "core/MemoryBuffer.h"
#include "core/PixelBlock.h"

namespace ZORVA {

// The room of a read of nCount bytes into a buffer. A buffer that already holds
// enough memory is used as it is; a small count, or all of it asked for at once,
// is allocated whole at the first request; a large one asked for in steps lives
// in a growable block whose pages are mapped as the read asks (they move, never
// copied, when it grows), or, where there is no such block, in a heap block grown
// step by step. After a complete read, Finish gives
// the buffer the bytes (a growable block becomes the buffer's own, exactly nCount
// bytes); a room never finished gives its memory back.
class BufferReadRoom : public IReadRoom {
public:
    BufferReadRoom(MemoryBuffer& buffer, uint64_t nCount);
    unsigned char* MakeRoom(uint64_t nSize) override;
    // False when the buffer cannot take the bytes.
    bool Finish();
    // True once a request for room has been refused.
    bool IsRefused() const { return m_bRefused; }

private:
    MemoryBuffer& m_buffer;
    uint64_t m_nCount;
    PixelBlockParts m_block;  // the growable block, when the bytes live in one
    bool m_bStarted;
    bool m_bRefused;
};

// The room of a read into part i of a block (PixelBlockParts::Room), before the
// part is taken.
class PartReadRoom : public IReadRoom {
public:
    PartReadRoom(PixelBlockParts& parts, uint32_t nPart) : m_parts(parts), m_nPart(nPart), m_bRefused(false) {}
    unsigned char* MakeRoom(uint64_t nSize) override {
        unsigned char* p = m_parts.Room(m_nPart, nSize);
        if (p == nullptr) m_bRefused = true;
        return p;
    }
    bool IsRefused() const { return m_bRefused; }

private:
    PixelBlockParts& m_parts;
    uint32_t m_nPart;
    bool m_bRefused;
};

}  // namespace ZORVA

#endif
