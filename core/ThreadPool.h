#pragma once
// A small fixed pool of worker threads that runs the iterations of a loop in parallel.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ZORVA {

/// The number of threads the frame codecs of a read or write use. 0 (the default) means
/// std::thread::hardware_concurrency(); 1 codes the frames one after the other on the
/// calling thread. Any thread may change it; a read or write already running keeps the
/// count it started with.
void SetCodecThreadCount(unsigned nThreads);
/// The count set (0 = hardware concurrency).
unsigned GetCodecThreadCountSetting();
/// The count a read or write uses now: the setting, or hardware concurrency, at least 1.
unsigned GetCodecThreadCount();

/// A fixed set of workers started by the constructor and joined by the destructor, so no
/// worker outlives the pool. Run hands out the iterations of a loop to the workers and to
/// the calling thread and returns once all of them have finished. A pool of one thread
/// starts no worker: Run is then a plain loop on the calling thread.
class ThreadPool
{
public:
    /// nThreads counts the calling thread; 0 means GetCodecThreadCount().
    explicit ThreadPool(unsigned nThreads = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// The threads that run iterations, the calling thread included.
    unsigned GetThreadCount() const { return static_cast<unsigned>(m_workers.size()) + 1; }

    /// Calls task(i) for every i in [0, nCount), each exactly once, in any order and on
    /// any of the pool's threads. When a task throws, the iterations not yet started are
    /// skipped and the first exception is rethrown here once every thread has left the
    /// loop. One Run at a time (the pool is not reentrant).
    void Run(std::size_t nCount, const std::function<void(std::size_t)>& task);

private:
    void WorkerLoop();
    void Work();

    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(std::size_t)>* m_pTask = nullptr;
    std::size_t m_nCount = 0;
    std::size_t m_nNext = 0;        // next iteration handed out (under m_mutex)
    std::size_t m_nGeneration = 0;  // bumped by each Run
    unsigned m_nBusy = 0;           // workers inside the current Run
    bool m_bStop = false;
    bool m_bFailed = false;
    std::exception_ptr m_error;
};

} // namespace ZORVA
