#include "core/DummyFile.h"

namespace ZORVA {

DummyFile::DummyFile() : m_nPosition(0), m_nSize(0) {}

DummyFile::~DummyFile() {}

bool DummyFile::Seek(int64_t nOffset, int32_t nOrigin) {
    int64_t nBase = 0;
    if (nOrigin == 1)
        nBase = static_cast<int64_t>(m_nSize);
    else if (nOrigin == 2)
        nBase = static_cast<int64_t>(m_nPosition);
    const int64_t nTarget = nBase + nOffset;
    if (nTarget < 0) return false;  // nothing lies before the start
    m_nPosition = static_cast<uint64_t>(nTarget);
    if (m_nPosition > m_nSize) m_nSize = m_nPosition;
    return true;
}

bool DummyFile::Write(const void*, uint64_t nCount) {
    m_nPosition += nCount;
    if (m_nPosition > m_nSize) m_nSize = m_nPosition;
    return true;
}

bool DummyFile::OpenWriting(const std::string& strName) { return Open(Filename(strName), enumModeWrite); }

}  // namespace ZORVA
