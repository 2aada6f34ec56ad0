#include "core/ThreadPool.h"

#include <atomic>

namespace ZORVA {

namespace {
std::atomic<unsigned> g_nCodecThreads{0};
} // namespace

void SetCodecThreadCount(unsigned nThreads) { g_nCodecThreads.store(nThreads, std::memory_order_relaxed); }

unsigned GetCodecThreadCountSetting() { return g_nCodecThreads.load(std::memory_order_relaxed); }

unsigned GetCodecThreadCount()
{
    unsigned n = GetCodecThreadCountSetting();
    if (n == 0) n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

ThreadPool::ThreadPool(unsigned nThreads)
{
    if (nThreads == 0) nThreads = GetCodecThreadCount();
    m_workers.reserve(nThreads - 1);
    try {
        for (unsigned i = 1; i < nThreads; ++i) m_workers.emplace_back(&ThreadPool::WorkerLoop, this);
    } catch (...) {
        // Too few threads to be had: run with the ones started.
    }
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) t.join();
}

void ThreadPool::Work()
{
    // Called with m_mutex not held; takes iterations until none is left.
    for (;;) {
        std::size_t i;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bFailed || m_nNext >= m_nCount) return;
            i = m_nNext++;
        }
        try {
            (*m_pTask)(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_bFailed) {
                m_bFailed = true;
                m_error = std::current_exception();
            }
            return;
        }
    }
}

void ThreadPool::WorkerLoop()
{
    std::size_t nSeen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_bStop || m_nGeneration != nSeen; });
            if (m_bStop) return;
            nSeen = m_nGeneration;
            ++m_nBusy;
        }
        Work();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_nBusy;
        }
        m_done.notify_all();
    }
}

void ThreadPool::Run(std::size_t nCount, const std::function<void(std::size_t)>& task)
{
    if (nCount == 0) return;
    if (m_workers.empty() || nCount == 1) {
        for (std::size_t i = 0; i < nCount; ++i) task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pTask = &task;
        m_nCount = nCount;
        m_nNext = 0;
        m_bFailed = false;
        m_error = nullptr;
        ++m_nGeneration;
    }
    m_wake.notify_all();
    Work();
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Every iteration handed out has finished once no worker is busy and none is left;
        // a worker that has not woken yet finds nothing to take and leaves at once.
        m_done.wait(lock, [&] { return m_nBusy == 0 && (m_bFailed || m_nNext >= m_nCount); });
        m_pTask = nullptr;
        m_nCount = 0;
        m_nNext = 0;
        error = m_error;
        m_error = nullptr;
    }
    if (error) std::rethrow_exception(error);
}

} // namespace ZORVA
