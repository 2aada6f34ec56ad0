// The fixed thread pool: every iteration runs once, workers are joined with the pool,
// a throwing task is rethrown after the join, and the pool serves several runs.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/ThreadPool.h"

using namespace ZORVA;

TEST(ThreadPool, EveryIterationRunsOnceUnderEverySize)
{
    for (unsigned nThreads : {1u, 2u, 8u}) {
        ThreadPool pool(nThreads);
        EXPECT_EQ(pool.GetThreadCount(), nThreads);
        for (std::size_t nCount : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(100)}) {
            std::vector<std::atomic<int>> hits(nCount);
            for (auto& h : hits) h = 0;
            pool.Run(nCount, [&](std::size_t i) { ++hits[i]; });
            for (std::size_t i = 0; i < nCount; ++i) EXPECT_EQ(hits[i].load(), 1) << nThreads << " threads, " << i;
        }
    }
}

TEST(ThreadPool, WorkIsSharedAndOneThreadStaysOnTheCaller)
{
    std::mutex m;
    std::set<std::thread::id> ids;
    ThreadPool one(1);
    one.Run(50, [&](std::size_t) {
        std::lock_guard<std::mutex> lock(m);
        ids.insert(std::this_thread::get_id());
    });
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(*ids.begin(), std::this_thread::get_id());
    ids.clear();
    // Tasks that wait for each other finish only when two threads run them at once.
    ThreadPool two(2);
    std::atomic<int> arrived{0};
    two.Run(2, [&](std::size_t) {
        ++arrived;
        while (arrived.load() < 2) std::this_thread::yield();
    });
    EXPECT_EQ(arrived.load(), 2);
}

TEST(ThreadPool, ThrowingTaskIsRethrownAfterTheJoin)
{
    for (unsigned nThreads : {1u, 2u, 8u}) {
        ThreadPool pool(nThreads);
        std::atomic<int> running{0}, done{0};
        EXPECT_THROW(pool.Run(64,
                              [&](std::size_t i) {
                                  ++running;
                                  if (i == 5) throw std::runtime_error("frame 5");
                                  std::this_thread::sleep_for(std::chrono::microseconds(200));
                                  ++done;
                                  --running;
                              }),
                     std::runtime_error);
        // Nothing still runs once Run has thrown.
        EXPECT_EQ(running.load(), 1); // the throwing task never decremented
        const int nDone = done.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(done.load(), nDone);
        // The pool still serves a run after the failure.
        std::atomic<int> hits{0};
        pool.Run(20, [&](std::size_t) { ++hits; });
        EXPECT_EQ(hits.load(), 20);
    }
}

TEST(ThreadPool, CountSetting)
{
    const unsigned nOld = GetCodecThreadCountSetting();
    SetCodecThreadCount(3);
    EXPECT_EQ(GetCodecThreadCount(), 3u);
    EXPECT_EQ(ThreadPool().GetThreadCount(), 3u);
    SetCodecThreadCount(0);
    EXPECT_GE(GetCodecThreadCount(), 1u);
    SetCodecThreadCount(nOld);
}

TEST(ThreadPool, ManyShortLivedPools)
{
    // Pools made and destroyed in a loop (as one per read): workers are joined each time.
    std::atomic<int> total{0};
    for (int n = 0; n < 50; ++n) {
        ThreadPool pool(4);
        pool.Run(8, [&](std::size_t) { ++total; });
    }
    EXPECT_EQ(total.load(), 400);
}
