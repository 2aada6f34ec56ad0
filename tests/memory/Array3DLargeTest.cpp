#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "FailingAllocator.h"
#include "memory/Array3DLarge.h"

using ZORVA::Array2D;
using ZORVA::Array3DLarge;
using ZORVA::Array3DLargeBase;
namespace MP = ZORVA::MemoryPolicy;

namespace {

Array2D<short>* MakeSlice(std::uint32_t w, std::uint32_t h, short v)
{
    Array2D<short>* p = new Array2D<short>(w, h);
    p->Zero(v);
    return p;
}

} // namespace

TEST(Array3DLarge, ConstructionByPolicy)
{
    Array3DLarge<short> empty;
    EXPECT_EQ(empty.GetDepth(), 0u);
    EXPECT_TRUE(empty.OwnsSlices());
    EXPECT_EQ(empty.GetSizeInBytes(), 0u);

    Array3DLarge<short> owning(4, 3, 2, MP::OWNS_SLICES);
    EXPECT_EQ(owning.GetDepth(), 2u);
    ASSERT_NE(owning.GetSlice(1), nullptr);
    EXPECT_EQ(owning.GetSlice(1)->GetWidth(), 4u);
    EXPECT_TRUE(owning.GetSlice(1)->OwnsData());
    EXPECT_EQ(owning.GetSlice(2), nullptr);

    Array3DLarge<short> referencing(4, 3, 2, MP::DOES_NOT_OWN_SLICES);
    EXPECT_EQ(referencing.GetDepth(), 0u);
    EXPECT_EQ(referencing.GetWidth(), 4u);
    EXPECT_EQ(referencing.GetCapacity(), 2u);

    Array3DLarge<short> unknown(4, 3, 2, MP::MEMORY_POLICY_UNKNOWN);
    EXPECT_EQ(unknown.GetDepth(), 0u);
    EXPECT_EQ(unknown.GetWidth(), 0u);
    EXPECT_EQ(unknown.GetMemoryPolicy(), MP::MEMORY_POLICY_UNKNOWN);
    EXPECT_FALSE(unknown.OwnsSlices());
}

TEST(Array3DLarge, PolicyAndDirectionAreSigned32Bit)
{
    // The unknown policy is -1, and both enumerations are signed 32-bit values.
    EXPECT_EQ(static_cast<std::int64_t>(MP::MEMORY_POLICY_UNKNOWN), -1);
    EXPECT_TRUE((std::is_same<std::underlying_type_t<MP::VOLUME_MEMORY_POLICY>, std::int32_t>::value));
    EXPECT_TRUE((std::is_same<std::underlying_type_t<ZORVA::ITERATION_DIRECTION>, std::int32_t>::value));
    EXPECT_FALSE(MP::IsValid(MP::MEMORY_POLICY_UNKNOWN));
    EXPECT_FALSE(MP::IsValid(static_cast<MP::VOLUME_MEMORY_POLICY>(-2)));
    EXPECT_TRUE(MP::IsValid(MP::OWNS_SLICES) && MP::IsValid(MP::DOES_NOT_OWN_SLICES));
}

TEST(Array3DLarge, AddSliceFreshPixels)
{
    Array3DLarge<short> a;
    EXPECT_EQ(a.AddSlice(0u, 5u), nullptr);
    EXPECT_EQ(a.AddSlice(5u, 0u), nullptr);
    EXPECT_EQ(a.GetDepth(), 0u);
    ASSERT_NE(a.AddSlice(4u, 3u), nullptr);
    Array2D<short>* p = a.AddSlice(8u, 8u);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 4u); // the array's size, not the one asked for
    EXPECT_EQ(a.GetDepth(), 2u);

    // A referencing array hands the fresh slice to the caller and keeps a view.
    Array3DLarge<short> r(4, 3, 0, MP::DOES_NOT_OWN_SLICES);
    Array2D<short>* pMine = r.AddSlice(4u, 3u);
    ASSERT_NE(pMine, nullptr);
    ASSERT_EQ(r.GetDepth(), 1u);
    EXPECT_NE(r.GetSlice(0), pMine);
    EXPECT_EQ(r.GetSlice(0)->GetBuffer(), pMine->GetBuffer());
    EXPECT_FALSE(r.GetSlice(0)->OwnsData());
    r.FreeMemory();
    delete pMine;
}

// A referencing array that cannot take the fresh slice hands out nothing: the slice
// it made is released (pixels included) and the result is null.
TEST(Array3DLarge, ReferencingAddSliceThatFailsHandsOutNothing)
{
    // The slice list is full (capacity 8) and cannot grow.
    Array3DLarge<short> full(1, 1, 8, MP::DOES_NOT_OWN_SLICES);
    std::vector<std::unique_ptr<Array2D<short>>> vMine;
    for (int i = 0; i < 8; ++i)
    {
        vMine.emplace_back(full.AddSlice(1u, 1u));
        ASSERT_NE(vMine.back(), nullptr);
    }
    ASSERT_EQ(full.GetCapacity(), 8u);
    Array2D<short>* pNoRoom = nullptr;
    {
        FailingAllocator::ScopedThrowingLimit limit(12 * sizeof(Array2D<short>*));
        pNoRoom = full.AddSlice(1u, 1u);
    }
    EXPECT_EQ(pNoRoom, nullptr);
    EXPECT_EQ(full.GetDepth(), 8u);
    delete pNoRoom; // nothing, once it is right; never a slice the array lost

    // The pixels of the fresh slice cannot be had: an empty slice is no slice.
    Array3DLarge<short> noPixels(100, 100, 0, MP::DOES_NOT_OWN_SLICES);
    Array2D<short>* pEmpty = nullptr;
    {
        FailingAllocator::ScopedLimit limit(100 * 100 * sizeof(short));
        pEmpty = noPixels.AddSlice(100u, 100u);
    }
    EXPECT_EQ(pEmpty, nullptr);
    EXPECT_EQ(noPixels.GetDepth(), 0u);
    delete pEmpty;

    full.FreeMemory(); // the array's views go before the caller's slices
}

TEST(Array3DLarge, AddSliceOverCallerBuffer)
{
    {
        Array3DLarge<short> owning;
        ASSERT_NE(owning.AddSlice(new short[12], 4, 3), nullptr); // released with the array
        EXPECT_TRUE(owning.GetSlice(0)->OwnsData());
    }
    std::vector<short> caller(12, 5);
    {
        Array3DLarge<short> referencing(4, 3, 0, MP::DOES_NOT_OWN_SLICES);
        ASSERT_NE(referencing.AddSlice(caller.data(), 4, 3), nullptr);
        EXPECT_FALSE(referencing.GetSlice(0)->OwnsData());
    }
    EXPECT_EQ(caller[11], 5); // outlived the array
}

TEST(Array3DLarge, NeverLaysASliceOverASmallerBuffer)
{
    Array3DLarge<short> a(4, 3, 0, MP::DOES_NOT_OWN_SLICES);
    std::vector<short> small(2 * 2);
    EXPECT_EQ(a.AddSlice(small.data(), 2, 2), nullptr);
    EXPECT_EQ(a.GetDepth(), 0u);
    std::vector<short> large(6 * 6);
    Array2D<short>* p = a.AddSlice(large.data(), 6, 6); // large enough for 4 x 3
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 4u);

    // Under OWNS_SLICES a refused buffer stays the caller's.
    Array3DLarge<short> owning(4, 3, 0, MP::OWNS_SLICES);
    short* pSmall = new short[4];
    EXPECT_EQ(owning.AddSlice(pSmall, 2, 2), nullptr);
    delete[] pSmall;
}

TEST(Array3DLarge, AddSliceOfArrayFailurePolicies)
{
    struct Case
    {
        Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nPolicy;
        std::uint32_t nDepthAfter;
        std::uint32_t nDebugAfter;
    } cases[] = {{Array3DLargeBase::EARLY_OUT, 1, 0},
                 {Array3DLargeBase::SKIP_AND_CONTINUE, 1, 0},
                 {Array3DLargeBase::ADD_DEBUG_SLICE, 2, 1}};
    for (const Case& c : cases)
    {
        Array3DLarge<short> a;
        Array2D<short>* pFirst = MakeSlice(4, 3, 1);
        ASSERT_TRUE(a.AddSlice(pFirst, c.nPolicy, nullptr));
        Array2D<short>* pWrong = MakeSlice(5, 3, 2);
        const short fill = 77;
        EXPECT_FALSE(a.AddSlice(pWrong, c.nPolicy, &fill));
        EXPECT_EQ(a.GetDepth(), c.nDepthAfter);
        EXPECT_EQ(a.GetNumDebugSlices(), c.nDebugAfter);
        if (c.nDebugAfter)
        {
            Array2D<short>* pDebug = a.GetSlice(1);
            EXPECT_EQ(pDebug->GetWidth(), 4u);
            EXPECT_EQ(pDebug->At(3, 2), 77);
        }
        EXPECT_TRUE(pWrong->OwnsData());
        delete pWrong;
        delete pFirst; // ownership moved to the array: no double free
    }
}

TEST(Array3DLarge, OwningArrayRefusesBorrowedSlicesUnderEveryPolicy)
{
    std::vector<short> caller(12);
    Array2D<short> borrowed;
    borrowed.SetOverlay(caller.data(), 4, 3);
    for (auto nPolicy : {Array3DLargeBase::EARLY_OUT, Array3DLargeBase::SKIP_AND_CONTINUE,
                         Array3DLargeBase::ADD_DEBUG_SLICE})
    {
        Array3DLarge<short> a;
        EXPECT_FALSE(a.AddSlice(&borrowed, nPolicy, nullptr));
        EXPECT_EQ(a.GetDepth(), 0u);
        EXPECT_EQ(a.GetNumDebugSlices(), 0u);
    }
    Array3DLarge<short> a;
    EXPECT_FALSE(a.AddSlice(static_cast<Array2D<short>*>(nullptr), Array3DLargeBase::EARLY_OUT, nullptr));
}

TEST(Array3DLarge, OwnershipMovesToTheArray)
{
    Array3DLarge<short> a;
    Array2D<short>* p = MakeSlice(4, 3, 9);
    ASSERT_TRUE(a.AddSlice(p, Array3DLargeBase::EARLY_OUT, nullptr));
    EXPECT_EQ(a.GetWidth(), 4u); // adopted from the first slice
    EXPECT_FALSE(p->OwnsData());
    EXPECT_EQ(a.GetSlice(0)->GetBuffer(), p->GetBuffer());
    delete p;
    EXPECT_EQ(a.GetSlice(0)->At(3, 2), 9);
}

TEST(Array3DLarge, AssignmentReusesOrReplacesSlices)
{
    Array3DLarge<int> src(2, 2, 2, MP::OWNS_SLICES);
    src.Zero(4);
    Array3DLarge<int> same(2, 2, 2, MP::OWNS_SLICES);
    Array2D<int>* pKept = same.GetSlice(0);
    same.SetMemoryPolicy(MP::DOES_NOT_OWN_SLICES);
    same = src;
    EXPECT_EQ(same.GetSlice(0), pKept);
    EXPECT_TRUE(same.OwnsSlices());
    EXPECT_TRUE(same == src);

    Array3DLarge<int> other(3, 3, 1, MP::OWNS_SLICES);
    other = src;
    EXPECT_EQ(other.GetDepth(), 2u);
    EXPECT_EQ(other.GetSlice(1)->GetWidth(), 2u);
    EXPECT_NE(other.GetSlice(1)->GetBuffer(), src.GetSlice(1)->GetBuffer());
    EXPECT_TRUE(other == src);

    Array3DLarge<int> shape(5, 6, 0, MP::DOES_NOT_OWN_SLICES);
    Array3DLarge<int> target;
    target = shape;
    EXPECT_EQ(target.GetDepth(), 0u);
    EXPECT_EQ(target.GetWidth(), 5u);
    EXPECT_EQ(target.GetHeight(), 6u);
}

TEST(Array3DLarge, CopyOfReferencingArrayOwnsItsPixels)
{
    std::vector<short> caller(12, 3);
    Array3DLarge<short> r(4, 3, 0, MP::DOES_NOT_OWN_SLICES);
    r.AddSlice(caller.data(), 4, 3);
    Array3DLarge<short> copy(r);
    EXPECT_TRUE(copy.OwnsSlices());
    EXPECT_TRUE(copy.GetSlice(0)->OwnsData());
    EXPECT_NE(copy.GetSlice(0)->GetBuffer(), caller.data());
    EXPECT_TRUE(copy == r);
}

TEST(Array3DLarge, SwitchingPoliciesKeepsOneOwnerPerBlock)
{
    // Borrowed pixels are copied, never adopted: the caller's block stays the caller's.
    std::vector<short> caller(12, 6);
    Array3DLarge<short> r(4, 3, 0, MP::DOES_NOT_OWN_SLICES);
    r.AddSlice(caller.data(), 4, 3);
    r.AddSlice(caller.data(), 4, 3);
    r.SetMemoryPolicy(MP::OWNS_SLICES);
    EXPECT_TRUE(r.GetSlice(0)->OwnsData());
    EXPECT_TRUE(r.GetSlice(1)->OwnsData());
    EXPECT_NE(r.GetSlice(0)->GetBuffer(), caller.data());
    EXPECT_EQ(r.GetSlice(1)->At(3, 2), 6);

    // Pixels the array owns stay its own: switching away loses nothing (LeakSanitizer).
    Array3DLarge<short> o(4, 3, 2, MP::OWNS_SLICES);
    o.SetMemoryPolicy(MP::DOES_NOT_OWN_SLICES);
    EXPECT_FALSE(o.OwnsSlices());
}

TEST(Array3DLarge, Equality)
{
    Array3DLarge<float> a(2, 2, 1, MP::OWNS_SLICES), b(2, 2, 1, MP::OWNS_SLICES), c(3, 2, 1, MP::OWNS_SLICES);
    a.Zero(1.0f);
    b.Zero(1.0f);
    b.SetMemoryPolicy(MP::DOES_NOT_OWN_SLICES);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);

    Array3DLarge<float> shared1(2, 2, 0, MP::DOES_NOT_OWN_SLICES), shared2(2, 2, 0, MP::DOES_NOT_OWN_SLICES);
    ASSERT_TRUE(shared1.AddSlice(a.GetSlice(0), Array3DLargeBase::EARLY_OUT, nullptr));
    ASSERT_TRUE(shared2.AddSlice(a.GetSlice(0), Array3DLargeBase::EARLY_OUT, nullptr));
    EXPECT_TRUE(shared1 == shared2);
}

TEST(Array3DLarge, IteratorMoves)
{
    Array3DLarge<short> a(2, 2, 3, MP::OWNS_SLICES);
    Array3DLarge<short>::Iterator end;
    Array3DLarge<short>::Iterator it(a);
    EXPECT_EQ(it.GetIndex(), 0);
    EXPECT_EQ(*it, a.GetSlice(0));
    ++it;
    ++it;
    EXPECT_EQ(*it, a.GetSlice(2));
    ++it;
    EXPECT_EQ(it.GetIndex(), -1);
    EXPECT_EQ(*it, nullptr);
    EXPECT_TRUE(it == end);
    ++it;
    --it;
    EXPECT_EQ(it.GetIndex(), -1); // the end absorbs

    Array3DLarge<short>::Iterator fwd(a);
    --fwd;
    EXPECT_EQ(fwd.GetIndex(), -1);

    Array3DLarge<short>::Iterator back(a, ZORVA::ITERATION_DIRECTION_BACKWARD);
    back += -2; // backward: -(-2) = +2
    EXPECT_EQ(back.GetIndex(), 2);
    ++back;
    EXPECT_EQ(back.GetIndex(), 1);
    back += 2;
    EXPECT_EQ(back.GetIndex(), -1);

    Array3DLarge<short>::Iterator jump(a);
    jump += 5;
    EXPECT_TRUE(jump == end);
}

TEST(Array3DLarge, AddSlicesFromARange)
{
    struct Case
    {
        Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nPolicy;
        std::uint32_t nDepth;
    } cases[] = {{Array3DLargeBase::EARLY_OUT, 2}, {Array3DLargeBase::SKIP_AND_CONTINUE, 4},
                 {Array3DLargeBase::ADD_DEBUG_SLICE, 5}};
    for (const Case& c : cases)
    {
        std::vector<Array2D<short>*> slices;
        for (int i = 0; i < 5; ++i)
            slices.push_back(i == 2 ? MakeSlice(5, 3, 0) : MakeSlice(4, 3, static_cast<short>(i)));
        // A range whose third slice has the wrong size.
        Array3DLarge<short> list;
        list.SetMemoryPolicy(MP::DOES_NOT_OWN_SLICES);
        for (Array2D<short>* p : slices)
            list.Add(p); // the list's own storage: slices enter without size checks
        Array3DLarge<short> dst(4, 3, 0, MP::DOES_NOT_OWN_SLICES);
        EXPECT_FALSE(dst.AddSlices(list.Begin(), list.End(), c.nPolicy, nullptr));
        EXPECT_EQ(dst.GetDepth(), c.nDepth);
        list.Clear(); // the slice objects are deleted below, not by the list
        dst.FreeMemory();
        for (Array2D<short>* p : slices)
            delete p;
    }

    Array3DLarge<short> empty;
    Array3DLarge<short> dst;
    EXPECT_FALSE(dst.AddSlices(empty.Begin(), empty.End(), Array3DLargeBase::EARLY_OUT, nullptr));
    Array3DLarge<short>::Iterator none;
    EXPECT_TRUE(dst.AddSlices(none, none, Array3DLargeBase::EARLY_OUT, nullptr));
    Array3DLarge<short> self(2, 2, 2, MP::OWNS_SLICES);
    EXPECT_FALSE(self.AddSlices(self.Begin(), self.End(), Array3DLargeBase::EARLY_OUT, nullptr));
    EXPECT_EQ(self.GetDepth(), 2u);
}
