#ifndef ZORVA_TESTS_MEMORY_COUNTINGMEMORYMANAGER_H
#define ZORVA_TESTS_MEMORY_COUNTINGMEMORYMANAGER_H

#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"

// A memory manager that records every block it hands out and checks that each one
// comes back exactly once.
//
// With slice policy enumPolicy_DoesNotOwnData it is a pool: it keeps ownership, takes
// blocks back in OnDeallocate (or frees them at destruction when they never came back)
// and reports blocks that come back twice or that it never handed out. With
// enumPolicy_OwnsData the receiver deletes the blocks (checked by the sanitizers) and
// OnDeallocate must never see them.
class CountingMemoryManager : public ZORVA::IMemoryManager
{
public:
    explicit CountingMemoryManager(ZORVA::MemoryBuffer::MEMORY_POLICY nPolicy, bool bDeclineAllocate = false,
                                   bool bDeclineDeallocate = false)
        : m_nPolicy(nPolicy), m_bDeclineAllocate(bDeclineAllocate), m_bDeclineDeallocate(bDeclineDeallocate)
    {
    }
    ~CountingMemoryManager()
    {
        for (auto& kv : m_mapOutstanding)
            delete[] kv.first;
    }

    bool OnAllocate(ZORVA::MemoryBuffer& mb, std::uint64_t nSize) override
    {
        ++m_nAllocateCalls;
        if (m_bDeclineAllocate)
            return false;
        unsigned char* p = new unsigned char[nSize == 0 ? 1 : nSize];
        mb.SetBuffer(p, nSize);
        if (m_nPolicy == ZORVA::MemoryBuffer::enumPolicy_DoesNotOwnData)
            m_mapOutstanding[p] = nSize;
        ++m_nHandedOut;
        return true;
    }

    bool OnDeallocate(ZORVA::MemoryBuffer& mb) override
    {
        ++m_nDeallocateCalls;
        m_vReturnedPolicies.push_back(mb.GetMemoryPolicy());
        m_vReturnedSizes.push_back(mb.GetSize());
        auto it = m_mapOutstanding.find(mb.GetData());
        if (it == m_mapOutstanding.end())
        {
            ++m_nForeignReturns; // never handed out, or already back
            return false;
        }
        if (mb.GetSize() != it->second)
            ++m_nSizeMismatches;
        if (m_bDeclineDeallocate)
            return false;
        delete[] it->first;
        m_mapOutstanding.erase(it);
        ++m_nReturned;
        return true;
    }

    ZORVA::MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return m_nPolicy; }

    // Every block of the pool came back exactly once, and nothing else came back.
    void ExpectAllReturnedOnce() const
    {
        EXPECT_TRUE(m_mapOutstanding.empty()) << m_mapOutstanding.size() << " block(s) never came back";
        EXPECT_EQ(m_nForeignReturns, 0) << "blocks returned twice or never handed out";
        EXPECT_EQ(m_nSizeMismatches, 0);
        EXPECT_EQ(m_nReturned, m_nHandedOut);
    }

    ZORVA::MemoryBuffer::MEMORY_POLICY m_nPolicy;
    bool m_bDeclineAllocate;
    bool m_bDeclineDeallocate;
    int m_nAllocateCalls = 0;
    int m_nDeallocateCalls = 0;
    int m_nHandedOut = 0;
    int m_nReturned = 0;
    int m_nForeignReturns = 0;
    int m_nSizeMismatches = 0;
    std::map<const unsigned char*, std::uint64_t> m_mapOutstanding;
    std::vector<ZORVA::MemoryBuffer::MEMORY_POLICY> m_vReturnedPolicies;
    std::vector<std::uint64_t> m_vReturnedSizes;
};

#endif
