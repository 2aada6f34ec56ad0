// The mix-ins under allocation failure: every allocation a mix-in's construction or copy
// makes is failed in turn, and each attempt must either leave as std::bad_alloc or give
// a mix-in that holds its module, never one without. The program replaces the global
// operator new to fail on request, so it is its own test program; the sanitizer builds,
// whose runtimes bring their own operator new, skip it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "modules/ImageHistogramUser.h"
#include "modules/OOIOwnerUser.h"
#include "userapi/AcquisitionContextUser.h"
#include "userapi/DXDetectorUser.h"
#include "userapi/DXPositioningUser.h"
#include "userapi/FrameOfReferenceUser.h"
#include "userapi/ImageCommonUser.h"
#include "userapi/ItineraryUser.h"
#include "userapi/TDR.h"
#include "userapi/XRayEquipmentUser.h"
#include "userapi/XRayFiltrationUser.h"
#include "userapi/XRayGenerationUser.h"

namespace allocation_failure_test {

// The number of allocations still allowed before one fails; -1: none fails.
std::atomic<long> g_nAllowed{-1};

}  // namespace allocation_failure_test

#ifndef ZORVA_PLAIN_PATH
void* operator new(std::size_t nSize)
{
    using allocation_failure_test::g_nAllowed;
    long nAllowed = g_nAllowed.load();
    while (nAllowed >= 0) {
        if (g_nAllowed.compare_exchange_weak(nAllowed, nAllowed - 1)) {
            if (nAllowed == 0)
                throw std::bad_alloc();
            break;
        }
    }
    if (void* p = std::malloc(nSize ? nSize : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif

namespace allocation_failure_test {

using namespace ZORVA;

// Fails the first, second, ... allocation of make() until one run needs no failure;
// every run must throw std::bad_alloc or give an object for which held() is true.
template <class T, class Make, class Held>
void EveryAllocationFails(Make make, Held held)
{
    for (long n = 0; n < 10000; ++n) {
        SCOPED_TRACE(n);
        bool bThrew = false;
        bool bHeld = false;
        g_nAllowed = n;
        try {
            T object(make());
            bHeld = held(object);
        } catch (const std::bad_alloc&) {
            bThrew = true;
        }
        const bool bReached = g_nAllowed.load() < 0;
        g_nAllowed = -1;
        EXPECT_TRUE(bThrew || bHeld);
        if (!bReached)
            return;  // made without a failure: every allocation was tried
    }
    ADD_FAILURE() << "construction never finished";
}

template <class T>
void ConstructionAndCopy()
{
    EveryAllocationFails<T>([] { return T(); }, [](const T& t) { return t.GetImpl() != nullptr; });
    const T source;
    EveryAllocationFails<T>([&] { return T(source); }, [](const T& t) { return t.GetImpl() != nullptr; });
}

}  // namespace allocation_failure_test

using namespace allocation_failure_test;

TEST(AllocationFailure, WaveTwoMixInsNeverHoldNoModule)
{
#ifdef ZORVA_PLAIN_PATH
    GTEST_SKIP() << "the sanitizer runtimes own operator new";
#endif
    EveryAllocationFails<ImageHistogramUser>([] { return ImageHistogramUser(); },
                                             [](const ImageHistogramUser& u) { return u.GetImageHistogram() != nullptr; });
    EveryAllocationFails<ObjectOfInspectionOwnerUser>(
        [] { return ObjectOfInspectionOwnerUser(); },
        [](const ObjectOfInspectionOwnerUser& u) { return u.GetOOIOwnerModule() != nullptr; });
    const ObjectOfInspectionOwnerUser owner;
    EveryAllocationFails<ObjectOfInspectionOwnerUser>(
        [&] { return ObjectOfInspectionOwnerUser(owner); },
        [](const ObjectOfInspectionOwnerUser& u) { return u.GetOOIOwnerModule() != nullptr; });
}

TEST(AllocationFailure, UserApiMixInsNeverHoldNoModule)
{
#ifdef ZORVA_PLAIN_PATH
    GTEST_SKIP() << "the sanitizer runtimes own operator new";
#endif
    ConstructionAndCopy<FrameOfReferenceUser>();
    ConstructionAndCopy<ImageCommonUser>();
    ConstructionAndCopy<ItineraryUser>();
    ConstructionAndCopy<ItineraryUser::ItineraryRouteSegment>();
    ConstructionAndCopy<AcquisitionContextValue>();
    ConstructionAndCopy<XRayGenerationUser>();
    ConstructionAndCopy<XRayFiltrationUser>();
    ConstructionAndCopy<XRayEquipmentUser>();
    ConstructionAndCopy<DXDetectorUser>();
    ConstructionAndCopy<DXPositioningUser>();
}

TEST(AllocationFailure, AnAddedPTOAlwaysOwnsItsThreatItem)
{
#ifdef ZORVA_PLAIN_PATH
    GTEST_SKIP() << "the sanitizer runtimes own operator new";
#endif
    // Each allocation of the add fails in turn: the PTO is added whole, with its item
    // and representations, or not at all; a later use of it never finds a missing item.
    for (long n = 0; n < 10000; ++n) {
        SCOPED_TRACE(n);
        TDR tdr;
        bool bAdded = false;
        g_nAllowed = n;
        try {
            bAdded = tdr.AddPotentialThreatObject(4, TDR::enumThreatTypeBaggage, 3);
        } catch (const std::bad_alloc&) {
        }
        const bool bReached = g_nAllowed.load() < 0;
        g_nAllowed = -1;
        EXPECT_EQ(tdr.HasPTO(4), bAdded);
        EXPECT_EQ(tdr.GetNumPTOs(), bAdded ? 1 : 0);
        EXPECT_EQ(tdr.GetNumPTORepresentations(4), bAdded ? 3 : 0);
        EXPECT_EQ(tdr.SetBaggagePTOMass(4, 1.0f, 2), bAdded);
        if (!bReached)
            return;
    }
    ADD_FAILURE() << "the add never finished";
}
