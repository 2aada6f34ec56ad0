#include "core/ReadRoom.h"

namespace ZORVA {

namespace {
// Counts up to this size are allocated whole at the first request.
const uint64_t kWhole = 0x400000ULL;
}  // namespace

BufferReadRoom::BufferReadRoom(MemoryBuffer& buffer, uint64_t nCount)
    : m_buffer(buffer), m_nCount(nCount), m_bStarted(false), m_bRefused(false) {}

unsigned char* BufferReadRoom::MakeRoom(uint64_t nSize) {
    if (nSize > m_nCount) nSize = m_nCount;
    const bool bFirst = !m_bStarted;
    m_bStarted = true;
    unsigned char* p = nullptr;
    if (m_block.GetCount() > 0) {
        p = m_block.Room(0, nSize);
    } else if (m_buffer.GetData() != nullptr && m_buffer.GetSize() >= nSize) {
        p = m_buffer.GetData();
    } else if (bFirst && (m_nCount <= kWhole || nSize >= m_nCount)) {
        // Few bytes, or a stream that holds them all and asks for all the room at once.
        if (m_buffer.GrowTo(m_nCount)) p = m_buffer.GetData();
    } else if (bFirst && m_block.ReserveGrowing(m_nCount, 1, nSize)) {
        p = m_block.Room(0, nSize);
    } else if (bFirst ? m_buffer.GrowTo(nSize) : m_buffer.GrowToSafe(nSize)) {
        p = m_buffer.GetData();
    }
    if (p == nullptr) m_bRefused = true;
    return p;
}

bool BufferReadRoom::Finish() {
    if (m_block.GetCount() > 0) return m_block.Take(0, m_buffer, m_nCount);
    return m_nCount == 0 || (m_buffer.GetData() != nullptr && m_buffer.GetSize() >= m_nCount);
}

}  // namespace ZORVA
