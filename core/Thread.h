#pragma once
// Worker threads, events and recursive locks over POSIX threads.

#include <cstdint>
#include <string>

#include "core/DcsString.h"

namespace ZORVA {

// A signalled flag that threads wait on, with auto- or manual-reset semantics.
class ThreadEvent {
public:
    // An auto-reset event is consumed by the wait that sees it signalled.
    ThreadEvent(bool bAutoReset, bool bInitialState);
    virtual ~ThreadEvent();

    ThreadEvent(const ThreadEvent&) = delete;
    ThreadEvent& operator=(const ThreadEvent&) = delete;

    // Blocks until the event is signalled (there is no timed wait).
    bool Wait();
    // Signals the event: wakes one waiter (auto reset) or all (manual reset).
    bool Set();
    // Clears the signalled state; always true.
    bool Reset();

    bool IsSet() const;
    bool IsAutoReset() const;

    void SetName(const std::string& strName);
    std::string GetName() const;

private:
    struct Impl;
    Impl* m_pImpl;
};

// Recursive lock that records its owner and depth: only the owner may unlock.
class Mutex {
public:
    Mutex();
    virtual ~Mutex();

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    bool Lock();
    // False when the mutex is free or the calling thread does not own it.
    bool Unlock();
    // True while some thread holds the mutex (a hint: it may change at once).
    bool IsLocked() const;

private:
    struct Impl;
    Impl* m_pImpl;
};

// Scoped guard: takes a Mutex for the lifetime of a block.
class LockMutexManager {
public:
    explicit LockMutexManager(Mutex* pMutex);
    explicit LockMutexManager(Mutex& mutex);
    virtual ~LockMutexManager();

    LockMutexManager(const LockMutexManager&) = delete;
    LockMutexManager& operator=(const LockMutexManager&) = delete;

    // Takes the mutex (again); does not check whether the guard already holds it.
    bool Lock();
    // Releases the mutex when the guard holds it.
    bool Unlock();
    // Releases a lock held on the previous mutex, then takes the new one.
    bool SetMutex(Mutex* pMutex);
    bool IsLocked() const;

private:
    Mutex* m_pMutex;
    bool m_bHoldsLock;
};

// A restartable worker thread whose body is given by overriding the hooks.
// A subclass must stop its thread (Stop) in its own destructor when its hooks
// use the subclass's members, since the base destructor runs after them.
class Thread {
public:
    explicit Thread(const DcsString& strName);
    virtual ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread unless it is running; returns once it has started.
    bool Start();
    // Requests a stop and waits until the hooks have returned (no join).
    void Stop();
    // Returns when no hook is running.
    void WaitForThreadToComplete();
    bool IsRunning() const;

    void RequestStop();
    void ClearStopRequest();
    bool IsStopRequested() const;

    // Asks the system to cancel the thread (POSIX cancellation).
    void Cancel();

    void SetName(const DcsString& strName);
    DcsString GetName() const;
    // "<base name>-<thread identifier>", set by the thread when it starts.
    std::string GetFullName() const;
    uint64_t GetThreadID() const;

    // The body, called in this order by the new thread; empty here.
    virtual void OnPreRun();
    virtual void OnRun();
    virtual void OnPostRun();

    struct Impl;

private:
    Impl* m_pImpl;
};

}  // namespace ZORVA
