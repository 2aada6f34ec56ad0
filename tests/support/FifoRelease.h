// Runs a call that may meet a FIFO where a file was expected. A reader that opens a FIFO
// blocks in open() until a writer comes, and then in read(); a call that does so would
// hang the test program. When the call has not returned within its time limit, the
// FIFOs are opened for writing and closed again, over and over, until it returns: each
// blocked reader then gets an end of file, so the call ends and the test fails instead
// of hanging.
#ifndef ZORVA_TESTS_SUPPORT_FIFORELEASE_H
#define ZORVA_TESTS_SUPPORT_FIFORELEASE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace FifoTest {

// True when call() returned within the limit; it has returned either way when this does.
template <class Call>
bool ReturnsWithin(std::chrono::milliseconds limit, const std::vector<std::string>& vFifos, Call call)
{
    std::mutex mutex;
    std::condition_variable returned;
    bool bReturned = false;
    std::thread worker([&] {
        call();
        std::lock_guard<std::mutex> lock(mutex);
        bReturned = true;
        returned.notify_all();
    });
    bool bInTime = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        bInTime = returned.wait_for(lock, limit, [&] { return bReturned; });
        // Release the blocked readers until the call is back (two minutes at most).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!bReturned) {
            lock.unlock();
            for (const std::string& strFifo : vFifos) {
                const int fd = ::open(strFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
            }
            lock.lock();
            if (returned.wait_for(lock, std::chrono::milliseconds(20), [&] { return bReturned; })) break;
            if (std::chrono::steady_clock::now() > giveUp) {
                std::fprintf(stderr, "a call blocked on a FIFO did not return once released\n");
                std::abort();
            }
        }
    }
    worker.join();
    return bInTime;
}

// A FIFO made at the path; false when mkfifo failed.
inline bool MakeFifo(const std::string& strPath) { return ::mkfifo(strPath.c_str(), 0600) == 0; }

}  // namespace FifoTest

#endif  // ZORVA_TESTS_SUPPORT_FIFORELEASE_H
