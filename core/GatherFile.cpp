#include "core/GatherFile.h"

#include <algorithm>
#include <new>

namespace ZORVA {

GatherFile::GatherFile() : m_nReferenced(0) {}

GatherFile::~GatherFile() {}

bool GatherFile::OpenWriting(const std::string& strName)
{
    std::vector<unsigned char>().swap(m_own);
    m_runs.clear();
    m_nSize = 0;
    m_nReferenced = 0;
    return Open(Filename(strName), enumModeWrite);
}

bool GatherFile::Write(const void* pSource, uint64_t nCount)
{
    if (!CanWrite()) return false;
    if (nCount == 0) return true;
    const unsigned char* p = static_cast<const unsigned char*>(pSource);
    try {
        m_own.insert(m_own.end(), p, p + nCount);
    } catch (const std::exception&) {
        return false;
    }
    if (!m_runs.empty() && m_runs.back().pData == nullptr) {
        m_runs.back().nSize += nCount;
    } else {
        m_runs.push_back(Run{nullptr, m_own.size() - nCount, m_nSize, nCount});
    }
    m_nSize += nCount;
    return true;
}

bool GatherFile::WriteLasting(const void* pSource, uint64_t nCount)
{
    if (nCount < kReferenceMinimum) return Write(pSource, nCount);
    if (!CanWrite()) return false;
    try {
        m_runs.push_back(Run{static_cast<const unsigned char*>(pSource), 0, m_nSize, nCount});
    } catch (const std::exception&) {
        return false;
    }
    m_nSize += nCount;
    m_nReferenced += nCount;
    return true;
}

bool GatherFile::GetPieces(uint64_t nOffset, uint64_t nSize, std::vector<Piece>& vPieces) const
{
    if (nOffset > m_nSize || nSize > m_nSize - nOffset) return false;
    if (nSize == 0) return true;
    // The run that holds nOffset.
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), nOffset,
                               [](uint64_t n, const Run& run) { return n < run.nStart; });
    --it;
    const uint64_t nEnd = nOffset + nSize;
    for (; it != m_runs.end() && it->nStart < nEnd; ++it) {
        const uint64_t nFrom = std::max(nOffset, it->nStart);
        const uint64_t nTo = std::min(nEnd, it->nStart + it->nSize);
        const unsigned char* pBase = it->pData != nullptr ? it->pData : m_own.data() + it->nOwnOffset;
        vPieces.push_back(Piece{pBase + (nFrom - it->nStart), nTo - nFrom});
    }
    return true;
}

}  // namespace ZORVA
