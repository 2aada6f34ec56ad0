// SectionIterator: walks the sections of a multiframe scan by index (-1 is the end).
// The direction is kept and copied; stepping does not consult it.
#ifndef ZORVA_USERAPI_SECTIONITERATOR_H
#define ZORVA_USERAPI_SECTIONITERATOR_H

#include <cstdint>

#include "memory/MemoryPolicy.h"

namespace ZORVA {

template <class Scan, class SectionT>
class SectionIterator {
public:
    SectionIterator() : m_pScan(nullptr), m_nIndex(-1), m_nDirection(ITERATION_DIRECTION_FORWARD) {}
    // Index 0 when the scan has a section and dir is not ITERATION_END, else the end;
    // a null scan gives the end.
    SectionIterator(Scan* pScan, ITERATION_DIRECTION dir)
        : m_pScan(pScan),
          m_nIndex(pScan && dir != ITERATION_END && pScan->GetNumberOfSections() > 0 ? 0 : -1),
          m_nDirection(dir)
    {
    }
    SectionIterator(Scan& scan, ITERATION_DIRECTION dir) : SectionIterator(&scan, dir) {}

    SectionIterator& operator++()
    {
        if (m_nIndex >= 0) {
            ++m_nIndex;
            if (!m_pScan || std::uint32_t(m_nIndex) >= std::uint32_t(m_pScan->GetNumberOfSections()))
                m_nIndex = -1;
        }
        return *this;
    }
    SectionIterator& operator--()
    {
        if (m_nIndex >= 0)
            --m_nIndex;
        return *this;
    }
    // The section at the index; null at the end or without a scan.
    SectionT* operator*() { return m_pScan && m_nIndex >= 0 ? m_pScan->GetSectionByIndex(m_nIndex) : nullptr; }
    const SectionT* operator*() const
    {
        return m_pScan && m_nIndex >= 0 ? m_pScan->GetSectionByIndex(m_nIndex) : nullptr;
    }
    std::int32_t GetIndex() const { return m_nIndex; }
    ITERATION_DIRECTION GetDirection() const { return m_nDirection; }
    // The indices only.
    bool operator==(const SectionIterator& it) const { return m_nIndex == it.m_nIndex; }
    bool operator!=(const SectionIterator& it) const { return m_nIndex != it.m_nIndex; }

private:
    Scan* m_pScan;
    std::int32_t m_nIndex;
    ITERATION_DIRECTION m_nDirection;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_SECTIONITERATOR_H
