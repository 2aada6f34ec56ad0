#include <gtest/gtest.h>

#include "CountingMemoryManager.h"
#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"

using ZORVA::MemoryBuffer;

namespace {

// A hook that says yes but leaves the policy it likes, or too small a block.
class SloppyManager : public ZORVA::IMemoryManager
{
public:
    bool OnAllocate(MemoryBuffer& mb, std::uint64_t nSize) override
    {
        mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
        m_nGiven = m_bShort ? nSize / 2 : nSize;
        mb.SetBuffer(new unsigned char[m_nGiven + 1], m_nGiven);
        if (m_bShort)
            mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        m_pLast = mb.GetData();
        return true;
    }
    bool OnDeallocate(MemoryBuffer& mb) override
    {
        ++m_nDeallocations;
        if (mb.GetData() == m_pLast)
        {
            delete[] m_pLast;
            m_pLast = nullptr;
            return true;
        }
        return false;
    }
    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return m_nPolicy; }

    MemoryBuffer::MEMORY_POLICY m_nPolicy = MemoryBuffer::enumPolicy_DoesNotOwnData;
    bool m_bShort = false;
    std::uint64_t m_nGiven = 0;
    unsigned char* m_pLast = nullptr;
    int m_nDeallocations = 0;
};

} // namespace

TEST(IMemoryManager, DecliningAllocateGivesAnOwnedBlockOfTheToolkit)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData, /*decline allocate*/ true);
    MemoryBuffer mb;
    EXPECT_TRUE(mgr.Allocate(mb, 64));
    EXPECT_EQ(mb.GetSize(), 64u);
    EXPECT_NE(mb.GetData(), nullptr);
    EXPECT_TRUE(mb.OwnsData());
    EXPECT_EQ(mgr.m_nAllocateCalls, 1);
}

TEST(IMemoryManager, PolicyIsForcedToTheManagers)
{
    SloppyManager mgr;
    MemoryBuffer mb;
    ASSERT_TRUE(mgr.Allocate(mb, 32));
    EXPECT_EQ(mb.GetMemoryPolicy(), MemoryBuffer::enumPolicy_DoesNotOwnData);
    EXPECT_EQ(mb.GetSize(), 32u);
    EXPECT_TRUE(mgr.Deallocate(mb));
    EXPECT_EQ(mb.GetData(), nullptr);
    EXPECT_EQ(mgr.m_pLast, nullptr);
}

TEST(IMemoryManager, TooSmallBlockIsHandedBackAndReplaced)
{
    SloppyManager mgr;
    mgr.m_bShort = true;
    MemoryBuffer mb;
    ASSERT_TRUE(mgr.Allocate(mb, 32));
    EXPECT_GE(mb.GetSize(), 32u);
    EXPECT_TRUE(mb.OwnsData());
    EXPECT_EQ(mgr.m_nDeallocations, 1);
    EXPECT_EQ(mgr.m_pLast, nullptr); // the short block went back to the manager
}

TEST(IMemoryManager, OddSlicePolicyMeansOwning)
{
    CountingMemoryManager mgr(static_cast<MemoryBuffer::MEMORY_POLICY>(7));
    EXPECT_EQ(mgr.GetSliceMemoryPolicy(), MemoryBuffer::enumPolicy_OwnsData);
    MemoryBuffer mb;
    ASSERT_TRUE(mgr.Allocate(mb, 10));
    EXPECT_EQ(mb.GetMemoryPolicy(), MemoryBuffer::enumPolicy_OwnsData);
    // The block is the buffer's now and is deleted with it.
}

TEST(IMemoryManager, DecliningDeallocateFreesOnlyOwnedBlocks)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData, false, /*decline deallocate*/ true);
    unsigned char block[8];
    MemoryBuffer borrowed;
    borrowed.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    borrowed.SetBuffer(block, 8);
    EXPECT_TRUE(mgr.Deallocate(borrowed));
    EXPECT_EQ(borrowed.GetData(), nullptr);

    MemoryBuffer owned;
    ASSERT_TRUE(owned.GrowTo(8));
    EXPECT_TRUE(mgr.Deallocate(owned)); // deleted by the buffer (LeakSanitizer checks)
    EXPECT_EQ(owned.GetData(), nullptr);
    EXPECT_EQ(mgr.m_nDeallocateCalls, 2);
}

TEST(IMemoryManager, PoolBlocksComeBackOnceAndOwnedBlockIsNotLost)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
    MemoryBuffer mb;
    ASSERT_TRUE(mb.GrowTo(16)); // an owned block of the buffer's own
    ASSERT_TRUE(mgr.Allocate(mb, 100));
    EXPECT_FALSE(mb.OwnsData());
    EXPECT_EQ(mb.GetSize(), 100u);
    EXPECT_TRUE(mgr.Deallocate(mb));
    EXPECT_EQ(mb.GetData(), nullptr);
    mgr.ExpectAllReturnedOnce();
}

TEST(IMemoryManager, DecliningManagerKeepsALargeEnoughOwnedBlock)
{
    CountingMemoryManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData, true);
    MemoryBuffer mb;
    ASSERT_TRUE(mb.GrowTo(200));
    const unsigned char* p = mb.GetData();
    ASSERT_TRUE(mgr.Allocate(mb, 100));
    EXPECT_EQ(mb.GetData(), p);
    EXPECT_EQ(mb.GetSize(), 200u);
    EXPECT_TRUE(mb.OwnsData());

    // A borrowed block is never adopted as the toolkit's own.
    unsigned char block[300];
    MemoryBuffer view;
    view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    view.SetBuffer(block, sizeof(block));
    ASSERT_TRUE(mgr.Allocate(view, 100));
    EXPECT_NE(view.GetData(), block);
    EXPECT_TRUE(view.OwnsData());
}
