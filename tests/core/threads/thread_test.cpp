// Threads, events and recursive locks (also run under ThreadSanitizer).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Thread.h"
#include "core/Utils.h"

using namespace ZORVA;

namespace {

// Runs until asked to stop (or at once when bOneShot), counting its hooks.
class CountingThread : public Thread {
public:
    explicit CountingThread(bool bOneShot = false) : Thread(DcsString("Worker")), m_bOneShot(bOneShot) {}
    ~CountingThread() override { Stop(); }
    void OnPreRun() override { ++nPre; }
    void OnRun() override {
        ++nRun;
        while (!m_bOneShot && !IsStopRequested()) SleepMilliseconds(1);
    }
    void OnPostRun() override { ++nPost; }
    std::atomic<int> nPre{0}, nRun{0}, nPost{0};

private:
    bool m_bOneShot;
};

class ThrowingThread : public Thread {
public:
    explicit ThrowingThread(bool bBadAlloc) : Thread(DcsString("Thrower")), m_bBadAlloc(bBadAlloc) {}
    ~ThrowingThread() override { Stop(); }
    void OnRun() override {
        if (m_bBadAlloc) throw std::bad_alloc();
        throw std::runtime_error("hook failure");
    }
    void OnPostRun() override { ++nPost; }
    std::atomic<int> nPost{0};

private:
    bool m_bBadAlloc;
};

// Waits (bounded) until the predicate holds.
template <typename F>
bool WaitFor(F predicate, int nMilliseconds = 5000) {
    for (int i = 0; i < nMilliseconds; ++i) {
        if (predicate()) return true;
        SleepMilliseconds(1);
    }
    return predicate();
}

}  // namespace

TEST(ThreadTest, StartStopRestartAndNames) {
    CountingThread thread;
    EXPECT_FALSE(thread.IsRunning());
    thread.Stop();  // idle: returns at once
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsRunning());
    ASSERT_TRUE(thread.Start());  // running: no second thread
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.nRun.load(), 1);
    EXPECT_EQ(thread.nPre.load(), 1);
    EXPECT_EQ(thread.nPost.load(), 1);
    const std::string strName = thread.GetFullName();
    EXPECT_EQ(strName, "Worker-" + std::to_string(static_cast<long>(thread.GetThreadID())));
    ASSERT_TRUE(thread.Start());  // joins the finished thread, starts anew
    thread.Stop();
    EXPECT_EQ(thread.nRun.load(), 2);
    thread.SetName(DcsString("Renamed"));
    EXPECT_TRUE(thread.GetName() == "Renamed");
}

TEST(ThreadTest, StopWaitsForABodyThatIgnoresTheFlag) {
    class SlowThread : public Thread {
    public:
        SlowThread() : Thread(DcsString("Slow")) {}
        ~SlowThread() override { Stop(); }
        void OnRun() override {
            SleepMilliseconds(100);
            bDone = true;
        }
        std::atomic<bool> bDone{false};
    } thread;
    ASSERT_TRUE(thread.Start());
    thread.Stop();
    EXPECT_TRUE(thread.bDone.load());
    EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadTest, ThrowingHookEndsTheThreadCleanly) {
    for (bool bBadAlloc : {true, false}) {
        ThrowingThread thread(bBadAlloc);
        ASSERT_TRUE(thread.Start());
        thread.WaitForThreadToComplete();
        EXPECT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
        EXPECT_EQ(thread.nPost.load(), 0);
        ASSERT_TRUE(thread.Start());
        thread.Stop();
    }
}

TEST(ThreadTest, CancelReleasesTheRunMutex) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers do not model the unwinding of a cancelled thread";
#endif
    class BlockingThread : public Thread {
    public:
        BlockingThread() : Thread(DcsString("Blocking")) {}
        ~BlockingThread() override { Stop(); }
        void OnRun() override {
            for (;;) SleepMilliseconds(5);  // nanosleep is a cancellation point
        }
    } thread;
    ASSERT_TRUE(thread.Start());
    thread.Cancel();
    EXPECT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
}

TEST(ThreadEventTest, AutoResetIsConsumedManualResetStays) {
    ThreadEvent autoEvent(true, false);
    EXPECT_TRUE(autoEvent.IsAutoReset());
    ASSERT_TRUE(autoEvent.Set());
    EXPECT_TRUE(autoEvent.Wait());  // set while nobody waited: returns at once
    EXPECT_FALSE(autoEvent.IsSet());

    ThreadEvent manual(false, true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(manual.Wait());
    EXPECT_TRUE(manual.IsSet());
    EXPECT_TRUE(manual.Reset());
    EXPECT_FALSE(manual.IsSet());
    manual.SetName("evt");
    EXPECT_EQ(manual.GetName(), "evt");

    // The wait after a consumed auto-reset event blocks until the next Set.
    std::atomic<bool> bReturned{false};
    std::thread waiter([&] {
        autoEvent.Wait();
        bReturned = true;
    });
    SleepMilliseconds(50);
    EXPECT_FALSE(bReturned.load());
    autoEvent.Set();
    waiter.join();
    EXPECT_TRUE(bReturned.load());
}

TEST(ThreadEventTest, ManualWakesAllAutoWakesOne) {
    for (bool bAuto : {false, true}) {
        SCOPED_TRACE(bAuto);
        ThreadEvent event(bAuto, false);
        std::atomic<int> nWoken{0};
        std::vector<std::thread> vWaiters;
        for (int i = 0; i < 4; ++i) vWaiters.emplace_back([&] {
            event.Wait();
            ++nWoken;
        });
        SleepMilliseconds(50);
        event.Set();
        if (bAuto) {
            EXPECT_TRUE(WaitFor([&] { return nWoken.load() >= 1; }));
            SleepMilliseconds(50);
            EXPECT_EQ(nWoken.load(), 1);
            // Signals do not queue up: release the others one at a time.
            for (int n = 2; n <= 4; ++n) {
                event.Set();
                EXPECT_TRUE(WaitFor([&] { return nWoken.load() >= n; }));
            }
        }
        for (std::thread& t : vWaiters) t.join();
        EXPECT_EQ(nWoken.load(), 4);
    }
}

TEST(MutexTest, RecursionOwnershipAndGuards) {
    Mutex mutex;
    EXPECT_FALSE(mutex.Unlock());  // free
    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock());
    std::thread other([&] { EXPECT_FALSE(mutex.Unlock()); });  // not the owner
    other.join();
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(mutex.IsLocked());
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(mutex.IsLocked());
    EXPECT_FALSE(mutex.Unlock());

    {
        LockMutexManager guard(nullptr);
        EXPECT_FALSE(guard.IsLocked());
        EXPECT_FALSE(guard.Unlock());
    }
    Mutex second;
    {
        LockMutexManager guard(mutex);
        EXPECT_TRUE(guard.IsLocked());
        EXPECT_TRUE(mutex.IsLocked());
        guard.SetMutex(&second);  // releases the first
        EXPECT_FALSE(mutex.IsLocked());
        EXPECT_TRUE(second.IsLocked());
    }
    EXPECT_FALSE(second.IsLocked());
}

TEST(MutexTest, GuardsSerialiseACounter) {
    Mutex mutex;
    long nCounter = 0;
    std::vector<std::thread> vThreads;
    for (int t = 0; t < 4; ++t) vThreads.emplace_back([&] {
        for (int i = 0; i < 20000; ++i) {
            LockMutexManager guard(&mutex);
            LockMutexManager nested(&mutex);  // recursive
            ++nCounter;
        }
    });
    for (std::thread& t : vThreads) t.join();
    EXPECT_EQ(nCounter, 80000);
}

TEST(ThreadTest, WorkersHandOffThroughEvents) {
    // A producer thread and the test thread take turns through two auto-reset events.
    class PingThread : public Thread {
    public:
        PingThread(ThreadEvent& ping, ThreadEvent& pong) : Thread(DcsString("Ping")), m_ping(ping), m_pong(pong) {}
        ~PingThread() override { Stop(); }
        void OnRun() override {
            for (int i = 0; i < 100; ++i) {
                m_ping.Wait();
                ++nValue;
                m_pong.Set();
            }
        }
        int nValue = 0;

    private:
        ThreadEvent& m_ping;
        ThreadEvent& m_pong;
    };
    ThreadEvent ping(true, false), pong(true, false);
    PingThread thread(ping, pong);
    ASSERT_TRUE(thread.Start());
    for (int i = 0; i < 100; ++i) {
        ping.Set();
        pong.Wait();
    }
    thread.Stop();
    EXPECT_EQ(thread.nValue, 100);
}
