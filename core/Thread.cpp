#include "core/Thread.h"

#include <pthread.h>

#include <atomic>
#include <cxxabi.h>
#include <exception>
#include <mutex>

namespace ZORVA {

// ---------------------------------------------------------------- ThreadEvent

struct ThreadEvent::Impl {
    pthread_cond_t cond;
    pthread_mutex_t mutex;
    std::atomic<bool> bSignalled;
    bool bAutoReset;
    std::string strName;
    std::mutex nameMutex;
};

ThreadEvent::ThreadEvent(bool bAutoReset, bool bInitialState) : m_pImpl(new Impl) {
    pthread_cond_init(&m_pImpl->cond, nullptr);
    pthread_mutex_init(&m_pImpl->mutex, nullptr);
    m_pImpl->bSignalled.store(bInitialState);
    m_pImpl->bAutoReset = bAutoReset;
}

ThreadEvent::~ThreadEvent() {
    pthread_cond_destroy(&m_pImpl->cond);
    pthread_mutex_destroy(&m_pImpl->mutex);
    delete m_pImpl;
}

bool ThreadEvent::Wait() {
    if (pthread_mutex_lock(&m_pImpl->mutex) != 0) return false;
    bool bResult = true;
    // A wake-up without the flag set is spurious: wait again.
    while (!m_pImpl->bSignalled.load(std::memory_order_relaxed)) {
        if (pthread_cond_wait(&m_pImpl->cond, &m_pImpl->mutex) != 0) {
            bResult = false;
            break;
        }
    }
    if (bResult && m_pImpl->bAutoReset) m_pImpl->bSignalled.store(false, std::memory_order_relaxed);
    pthread_mutex_unlock(&m_pImpl->mutex);
    return bResult;
}

bool ThreadEvent::Set() {
    if (pthread_mutex_lock(&m_pImpl->mutex) != 0) return false;
    m_pImpl->bSignalled.store(true, std::memory_order_relaxed);
    int nResult = m_pImpl->bAutoReset ? pthread_cond_signal(&m_pImpl->cond)
                                      : pthread_cond_broadcast(&m_pImpl->cond);
    pthread_mutex_unlock(&m_pImpl->mutex);
    return nResult == 0;
}

bool ThreadEvent::Reset() {
    pthread_mutex_lock(&m_pImpl->mutex);
    m_pImpl->bSignalled.store(false, std::memory_order_relaxed);
    pthread_mutex_unlock(&m_pImpl->mutex);
    return true;
}

bool ThreadEvent::IsSet() const { return m_pImpl->bSignalled.load(std::memory_order_acquire); }
bool ThreadEvent::IsAutoReset() const { return m_pImpl->bAutoReset; }

void ThreadEvent::SetName(const std::string& strName) {
    std::lock_guard<std::mutex> lock(m_pImpl->nameMutex);
    m_pImpl->strName = strName;
}

std::string ThreadEvent::GetName() const {
    std::lock_guard<std::mutex> lock(m_pImpl->nameMutex);
    return m_pImpl->strName;
}

// ---------------------------------------------------------------------- Mutex

struct Mutex::Impl {
    std::atomic<bool> bLocked{false};
    std::atomic<int32_t> nDepth{0};
    std::atomic<pthread_t> owner{0};
    pthread_mutex_t mutex;
};

Mutex::Mutex() : m_pImpl(new Impl) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_pImpl->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

Mutex::~Mutex() {
    if (pthread_mutex_trylock(&m_pImpl->mutex) == 0) pthread_mutex_unlock(&m_pImpl->mutex);
    pthread_mutex_destroy(&m_pImpl->mutex);
    delete m_pImpl;
}

bool Mutex::Lock() {
    if (pthread_mutex_lock(&m_pImpl->mutex) != 0) return false;
    m_pImpl->bLocked.store(true);
    if (m_pImpl->nDepth.load() == 0) {
        m_pImpl->owner.store(pthread_self());
        m_pImpl->nDepth.store(1);
    } else {
        m_pImpl->nDepth.fetch_add(1);
    }
    return true;
}

bool Mutex::Unlock() {
    // Only the owner can see its own depth above 0 together with its own id;
    // another thread reads values it cannot act upon and fails.
    if (m_pImpl->nDepth.load() <= 0) return false;
    if (!pthread_equal(m_pImpl->owner.load(), pthread_self())) return false;
    if (m_pImpl->nDepth.fetch_sub(1) == 1) m_pImpl->bLocked.store(false);
    return pthread_mutex_unlock(&m_pImpl->mutex) == 0;
}

bool Mutex::IsLocked() const { return m_pImpl->bLocked.load(); }

// ----------------------------------------------------------- LockMutexManager

LockMutexManager::LockMutexManager(Mutex* pMutex) : m_pMutex(pMutex), m_bHoldsLock(false) {
    if (m_pMutex != nullptr) m_bHoldsLock = m_pMutex->Lock();
}

LockMutexManager::LockMutexManager(Mutex& mutex) : m_pMutex(&mutex), m_bHoldsLock(false) {
    m_bHoldsLock = m_pMutex->Lock();
}

LockMutexManager::~LockMutexManager() {
    if (m_bHoldsLock && m_pMutex != nullptr) m_pMutex->Unlock();
}

bool LockMutexManager::Lock() {
    if (m_pMutex == nullptr) return false;
    m_bHoldsLock = m_pMutex->Lock();
    return m_bHoldsLock;
}

bool LockMutexManager::Unlock() {
    bool bResult = false;
    if (m_bHoldsLock && m_pMutex != nullptr) bResult = m_pMutex->Unlock();
    m_bHoldsLock = false;
    return bResult;
}

bool LockMutexManager::SetMutex(Mutex* pMutex) {
    // A lock still held on the previous mutex would otherwise never be released.
    Unlock();
    m_pMutex = pMutex;
    m_bHoldsLock = false;
    if (m_pMutex != nullptr) m_bHoldsLock = m_pMutex->Lock();
    return m_bHoldsLock;
}

bool LockMutexManager::IsLocked() const { return m_bHoldsLock; }

// --------------------------------------------------------------------- Thread

struct Thread::Impl {
    std::string strFullName;
    mutable std::mutex textMutex;  // guards both names
    Mutex runMutex;
    Mutex startMutex;
    pthread_t handle = 0;
    bool bHasHandle = false;
    std::atomic<uint64_t> nThreadID{0};
    std::string strBaseName;
    std::atomic<bool> bStop{false};
    ThreadEvent startedEvent{false, false};
    Thread* pOwner = nullptr;
};

namespace {

// Calls the hooks; an exception ends them, a cancellation unwinds on. (The
// sanitizer reports the cancellation's unwind object as a null reference.)
__attribute__((no_sanitize("undefined"))) void RunHooks(Thread* pOwner) {
    try {
        pOwner->OnPreRun();
        pOwner->OnRun();
        pOwner->OnPostRun();
    } catch (abi::__forced_unwind&) {
        throw;  // cancellation must go on unwinding
    } catch (...) {
        // A hook that throws ends the thread; the exception is dropped.
    }
}

void* ThreadEntry(void* pArg) {
    Thread::Impl* pImpl = static_cast<Thread::Impl*>(pArg);
    if (pImpl == nullptr) return nullptr;
    uint64_t nID = static_cast<uint64_t>(pthread_self());
    pImpl->nThreadID.store(nID);
    {
        std::lock_guard<std::mutex> lock(pImpl->textMutex);
        pImpl->strFullName = FormatString("%s-%ld", pImpl->strBaseName.c_str(), static_cast<long>(nID));
    }
    // The guard releases the run mutex also when the thread is cancelled
    // (cancellation unwinds the stack).
    LockMutexManager runGuard(pImpl->runMutex);
    pImpl->startedEvent.Set();
    RunHooks(pImpl->pOwner);
    return nullptr;
}

}  // namespace

Thread::Thread(const DcsString& strName) : m_pImpl(new Impl) {
    m_pImpl->strBaseName = strName.Get() != nullptr ? strName.Get() : "";
    m_pImpl->pOwner = this;
}

Thread::~Thread() {
    try {
        m_pImpl->bStop.store(true);
        {
            LockMutexManager startGuard(m_pImpl->startMutex);
            LockMutexManager runGuard(m_pImpl->runMutex);
        }
        if (m_pImpl->bHasHandle) {
            pthread_join(m_pImpl->handle, nullptr);
            m_pImpl->bHasHandle = false;
            m_pImpl->handle = 0;
        }
    } catch (...) {
        std::terminate();
    }
    delete m_pImpl;
}

bool Thread::Start() {
    m_pImpl->bStop.store(false);
    LockMutexManager startGuard(m_pImpl->startMutex);
    if (m_pImpl->runMutex.IsLocked()) return true;
    m_pImpl->startedEvent.Reset();
    m_pImpl->bStop.store(false);
    if (m_pImpl->bHasHandle) {
        pthread_join(m_pImpl->handle, nullptr);
        m_pImpl->bHasHandle = false;
        m_pImpl->handle = 0;
    }
    pthread_t handle;
    if (pthread_create(&handle, nullptr, &ThreadEntry, m_pImpl) != 0) return false;
    m_pImpl->handle = handle;
    m_pImpl->bHasHandle = true;
    m_pImpl->startedEvent.Wait();
    return true;
}

void Thread::Stop() {
    m_pImpl->bStop.store(true);
    LockMutexManager startGuard(m_pImpl->startMutex);
    LockMutexManager runGuard(m_pImpl->runMutex);
}

void Thread::WaitForThreadToComplete() { LockMutexManager runGuard(m_pImpl->runMutex); }

bool Thread::IsRunning() const { return m_pImpl->runMutex.IsLocked(); }

void Thread::RequestStop() { m_pImpl->bStop.store(true); }
void Thread::ClearStopRequest() { m_pImpl->bStop.store(false); }
bool Thread::IsStopRequested() const { return m_pImpl->bStop.load(); }

void Thread::Cancel() {
    LockMutexManager startGuard(m_pImpl->startMutex);
    if (m_pImpl->bHasHandle && m_pImpl->runMutex.IsLocked()) pthread_cancel(m_pImpl->handle);
}

void Thread::SetName(const DcsString& strName) {
    std::lock_guard<std::mutex> lock(m_pImpl->textMutex);
    m_pImpl->strBaseName = strName.Get() != nullptr ? strName.Get() : "";
}

DcsString Thread::GetName() const {
    std::lock_guard<std::mutex> lock(m_pImpl->textMutex);
    return DcsString(m_pImpl->strBaseName.c_str());
}

std::string Thread::GetFullName() const {
    std::lock_guard<std::mutex> lock(m_pImpl->textMutex);
    return m_pImpl->strFullName;
}

uint64_t Thread::GetThreadID() const { return m_pImpl->nThreadID.load(); }

void Thread::OnPreRun() {}
void Thread::OnRun() {}
void Thread::OnPostRun() {}

}  // namespace ZORVA
