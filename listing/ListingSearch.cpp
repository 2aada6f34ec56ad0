// The listing's search: the folder walk, the candidate filter, the header read of
// each candidate and the check loop with its progress calls and cancellation.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "attributes/AttributeManager.h"
#include "dicosfile/DicosFile.h"
#include "listing/ListingImpl.h"
#include "listing/ListingStatusSeam.h"

namespace ZORVA {

namespace {

int StatusWithoutFollowing(const char* pPath, struct stat* pStatus) { return ::lstat(pPath, pStatus); }

std::atomic<ListingSeam::StatusFunction> g_pfnStatus(&StatusWithoutFollowing);

// True for the extensions ".dcs" and ".dicos" in any ASCII letter case.
bool IsBuiltInExtension(const std::string& strExtension)
{
    static const char* const kBuiltIn[] = {".dcs", ".dicos"};
    for (const char* pBuiltIn : kBuiltIn) {
        const std::string strBuiltIn = pBuiltIn;
        if (strExtension.size() != strBuiltIn.size())
            continue;
        bool bEqual = true;
        for (std::size_t i = 0; i < strExtension.size() && bEqual; ++i) {
            char c = strExtension[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            bEqual = c == strBuiltIn[i];
        }
        if (bEqual)
            return true;
    }
    return false;
}

bool IsCandidate(const Filename& filename, const std::set<std::string>& setIncludeFileExtensions)
{
    const std::string strExtension = filename.GetExtension();
    return strExtension.empty() || IsBuiltInExtension(strExtension) || setIncludeFileExtensions.count(strExtension) != 0;
}

// The header of one candidate as read by a reader thread: whether it is a candidate
// and was read, its log and its values, or the exception its read threw.
struct ReadHeader {
    bool bCandidate = false;
    bool bRead = false;
    std::string strPath;  // the file's full path, when read
    ErrorLog errorlog;
    ListingDetail::FileAttributes attributes;
    std::exception_ptr pException;
};

// Reads the headers of a folder search's candidates on a few threads, ahead of the
// loop that places them: each reader takes the next file and reads its header, with a
// manager of its own, into the file's slot, where the loop finds it. The loop takes
// the files in order and alone places them, logs them and calls the progress
// function, so the listing, the errors and their order are those of reading the
// files one after another; the readers overlap the files' reads (and, on a cold
// cache, their waits for the disk). kWindow slots hold the files between the one the
// loop is at and the last one read; the readers end with the object (each after the
// file at hand).
class HeaderReaders {
public:
    HeaderReaders(const std::vector<Filename>& files, const std::set<std::string>& setIncludeFileExtensions,
                  bool bExcludeDicosVerification)
        : m_files(files),
          m_setIncludeFileExtensions(setIncludeFileExtensions),
          m_bExcludeDicosVerification(bExcludeDicosVerification),
          m_slots(kWindow)
    {
        const unsigned nThreads = std::max(1u, std::min(kMaximumThreads, std::thread::hardware_concurrency()));
        try {
            for (unsigned i = 0; i < nThreads; ++i)
                m_threads.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            // Fewer threads; with none, Take reads the file itself.
        }
    }
    ~HeaderReaders()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_roomOrStop.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    HeaderReaders(const HeaderReaders&) = delete;
    HeaderReaders& operator=(const HeaderReaders&) = delete;

    // Only searches of enough files are worth the threads.
    static bool Worth(std::size_t nFiles) { return nFiles >= 64; }

    // The header of file nIndex, the files being taken in order from 0; it stays the
    // caller's until the next Take.
    ReadHeader& Take(std::size_t nIndex)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The file before is given back: its slot may be read into again.
        m_nTaken = nIndex;
        Slot& slot = m_slots[nIndex % kWindow];
        if (m_threads.empty()) {
            lock.unlock();
            ReadOne(nIndex, slot.header, m_manager);
            return slot.header;
        }
        // Readers waiting for room are woken every kWake files (they have kWindow
        // files read ahead meanwhile), and before this loop waits itself.
        const bool bReady = slot.bDone && slot.nIndex == nIndex;
        if (m_nWaitingReaders > 0 && (!bReady || nIndex % kWake == 0))
            m_roomOrStop.notify_all();
        if (!bReady) {
            m_bTakerWaiting = true;
            m_done.wait(lock, [&] { return slot.bDone && slot.nIndex == nIndex; });
            m_bTakerWaiting = false;
        }
        slot.bDone = false;
        return slot.header;
    }

private:
    static constexpr std::size_t kWindow = 256;
    static constexpr unsigned kMaximumThreads = 4;
    static constexpr std::size_t kWake = 32;

    struct Slot {
        std::size_t nIndex = 0;
        bool bDone = false;
        ReadHeader header;
    };

    void ReadOne(std::size_t nIndex, ReadHeader& header, AttributeManager& manager)
    {
        const Filename& filename = m_files[nIndex];
        header.bRead = false;
        header.errorlog.FreeMemory();
        header.pException = nullptr;
        try {
            header.bCandidate = IsCandidate(filename, m_setIncludeFileExtensions);
            if (!header.bCandidate)
                return;
            header.attributes = ListingDetail::FileAttributes();
            header.bRead = DicosFile::Read(filename, header.errorlog, manager, true, m_bExcludeDicosVerification);
            if (header.bRead) {
                ListingDetail::ReadFileAttributes(manager, header.attributes);
                header.strPath = filename.GetFullPath();
            }
        } catch (const std::bad_alloc&) {
            header.bRead = false;
            header.errorlog.AddError(DcsString("Failed allocating memory"));
        } catch (...) {
            header.pException = std::current_exception();
        }
    }

    void Run()
    {
        AttributeManager manager;
        for (;;) {
            std::size_t nIndex = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // File i goes to slot i % kWindow once file i - kWindow was given back.
                ++m_nWaitingReaders;
                m_roomOrStop.wait(lock, [&] {
                    return m_bStop || m_nNext >= m_files.size() || m_nNext < m_nTaken + kWindow;
                });
                --m_nWaitingReaders;
                if (m_bStop || m_nNext >= m_files.size())
                    return;
                nIndex = m_nNext++;
            }
            Slot& slot = m_slots[nIndex % kWindow];
            ReadOne(nIndex, slot.header, manager);
            bool bWake = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                slot.nIndex = nIndex;
                slot.bDone = true;
                bWake = m_bTakerWaiting;
            }
            if (bWake)
                m_done.notify_all();
        }
    }

    const std::vector<Filename>& m_files;
    const std::set<std::string>& m_setIncludeFileExtensions;
    const bool m_bExcludeDicosVerification;
    AttributeManager m_manager;  // for Take without threads
    std::mutex m_mutex;
    std::condition_variable m_done;        // a file was read
    std::condition_variable m_roomOrStop;  // a file was given back, or the readers are to stop
    std::vector<Slot> m_slots;             // file i in slot i % kWindow
    std::size_t m_nNext = 0;               // the next file to read
    std::size_t m_nTaken = 0;              // the files given back
    bool m_bStop = false;
    unsigned m_nWaitingReaders = 0;
    bool m_bTakerWaiting = false;
    std::vector<std::thread> m_threads;
};

// One search's state.
struct Search {
    Search(DicosFileListing::ImplDicosFileListing& listing, Array1D<std::pair<Filename, ErrorLog> >& arrayErrorLog,
           const std::set<std::string>& setIncludeFileExtensions, bool bExcludeDicosVerification,
           bool bFromOpticalDrive, DicosFileListing::ProgressCallback pfnProgress, void* pHint)
        : m_listing(listing),
          m_arrayErrorLog(arrayErrorLog),
          m_setIncludeFileExtensions(setIncludeFileExtensions),
          m_bExcludeDicosVerification(bExcludeDicosVerification),
          m_bFromOpticalDrive(bFromOpticalDrive),
          m_pfnProgress(pfnProgress),
          m_pHint(pHint)
    {
        // A search starts from an empty listing and error array, not canceled.
        m_listing.m_bCancel = false;
        m_listing.m_mapOOI.clear();
        m_arrayErrorLog.FreeMemory();
    }

    DicosFileListing::ImplDicosFileListing& m_listing;
    Array1D<std::pair<Filename, ErrorLog> >& m_arrayErrorLog;
    const std::set<std::string>& m_setIncludeFileExtensions;
    bool m_bExcludeDicosVerification;
    bool m_bFromOpticalDrive;
    DicosFileListing::ProgressCallback m_pfnProgress;
    void* m_pHint;
    AttributeManager m_manager;  // the header of the file being checked
    bool m_bPlacedAny = false;

    bool Canceled() const { return m_listing.m_bCancel.load(); }

    // The entries of one folder: regular files appended to the candidates, folders
    // (not beginning with '.') to the queue when bCollect. A cancel ends the folder's
    // walk after the entry at hand (false).
    bool Walk(const Folder& folder, bool bCollect, std::vector<Folder>& queue, std::vector<Filename>& candidates)
    {
        DIR* pDirectory = ::opendir(folder.GetFullFolder().c_str());
        if (pDirectory == nullptr)
            return !Canceled();
        bool bGoOn = true;
        try {
            const ListingSeam::StatusFunction pfnStatus = g_pfnStatus.load();
            while (bGoOn) {
                const dirent* pEntry = ::readdir(pDirectory);
                if (pEntry == nullptr)
                    break;
                const std::string strName = pEntry->d_name;
                if (strName == "." || strName == "..")
                    continue;
                Filename filename(folder, strName);
                // The entry's type as the folder gives it (the entry itself, as lstat
                // sees it) spares a status call per file; asked of the system when the
                // folder does not say, or when a status function was installed.
                if (pfnStatus == &StatusWithoutFollowing && pEntry->d_type != DT_UNKNOWN) {
                    if (pEntry->d_type == DT_DIR) {
                        if (bCollect && strName[0] != '.')
                            queue.emplace_back(folder, strName);
                    } else if (pEntry->d_type == DT_REG) {
                        candidates.push_back(std::move(filename));
                    }
                    bGoOn = !Canceled();
                    continue;
                }
                const std::string strPath = filename.GetFullPath();
                struct stat status;
                errno = 0;
                if (pfnStatus(strPath.c_str(), &status) != 0) {
                    const int nErrno = errno;
                    std::fprintf(stderr, "Cannot lstat %s %d\n", strPath.c_str(), nErrno);
                    std::fflush(stderr);
                } else if (S_ISDIR(status.st_mode)) {
                    if (bCollect && strName[0] != '.')
                        queue.emplace_back(folder, strName);
                } else if (S_ISREG(status.st_mode)) {
                    candidates.push_back(std::move(filename));
                }
                bGoOn = !Canceled();
            }
        } catch (...) {
            ::closedir(pDirectory);
            throw;
        }
        ::closedir(pDirectory);
        return bGoOn;
    }

    // Reads the candidate's header and places it; the file's log receives the reasons
    // of a failure. False for a file of another extension too (with an empty log).
    bool Check(const Filename& filename, ErrorLog& errorlog)
    {
        if (!IsCandidate(filename, m_setIncludeFileExtensions))
            return false;
        try {
            const bool bRead = m_bFromOpticalDrive
                                   ? DicosFile::ReadHeaderBlockwise(filename, errorlog, m_manager)
                                   : DicosFile::Read(filename, errorlog, m_manager, true, m_bExcludeDicosVerification);
            if (!bRead)
                return false;
            ListingDetail::FileAttributes attributes;
            ListingDetail::ReadFileAttributes(m_manager, attributes);
            const ListingDetail::Placement file{filename, filename.GetFullPath(), attributes, &errorlog};
            return ListingDetail::PlaceInListing(m_listing, file);
        } catch (const std::bad_alloc&) {
            errorlog.AddError(DcsString("Failed allocating memory"));
            return false;
        }
    }

    // Check, for a header read by the readers; the header's log is the file's.
    bool Place(const Filename& filename, ReadHeader& header)
    {
        if (header.pException)
            std::rethrow_exception(header.pException);
        if (!header.bCandidate || !header.bRead)
            return false;
        try {
            const ListingDetail::Placement file{filename, std::move(header.strPath), header.attributes,
                                                &header.errorlog};
            return ListingDetail::PlaceInListing(m_listing, file);
        } catch (const std::bad_alloc&) {
            header.errorlog.AddError(DcsString("Failed allocating memory"));
            return false;
        }
    }

    // Notes a file placed, or keeps the log of one refused when it says something.
    void Record(const Filename& filename, bool bPlaced, const ErrorLog& errorlog)
    {
        if (bPlaced)
            m_bPlacedAny = true;
        else if (errorlog.NumErrors() > 0 || errorlog.NumWarnings() > 0)
            m_arrayErrorLog.Add(std::make_pair(filename, errorlog));
    }

    void Progress(int nStep, int nSteps, const char* pText, bool* pGoOn)
    {
        if (m_pfnProgress == nullptr)
            return;
        const bool bGoOn = m_pfnProgress(nStep, nSteps, pText, m_pHint);
        if (pGoOn)
            *pGoOn = bGoOn;
    }

    // Runs the search; true when it placed at least one file. An allocation failure
    // outside the files' checks ends it.
    template <class Body>
    bool Run(Body body)
    {
        try {
            body();
        } catch (const std::bad_alloc&) {
        }
        return m_bPlacedAny;
    }

    // The check loop over nCount files, then the final progress call. bChecking
    // false (a walk that was canceled) makes only the final call.
    template <class Files>
    void CheckAll(const Files& files, std::uint32_t nCount, bool bChecking, HeaderReaders* pReaders = nullptr)
    {
        const int nSteps = static_cast<int>(nCount / 100 + 1);
        for (std::uint32_t i = 0; bChecking && i < nCount; ++i) {
            if (Canceled())
                break;
            if (i % 100 == 0) {
                bool bGoOn = true;
                const std::string strText = FormatString("%d of %d files", static_cast<int>(i + 1),
                                                         static_cast<int>(nCount));
                Progress(static_cast<int>(i / 100), nSteps, strText.c_str(), &bGoOn);
                if (!bGoOn)
                    break;
            }
            const Filename& filename = files[i];
            if (pReaders) {
                ReadHeader& header = pReaders->Take(i);
                Record(filename, Place(filename, header), header.errorlog);
            } else {
                ErrorLog errorlog;
                Record(filename, Check(filename, errorlog), errorlog);
            }
        }
        m_manager.FreeMemory();
        std::string strText = "Canceled";
        if (!Canceled())
            FormatString(strText, "%d files found", static_cast<int>(ListingDetail::CountFiles(m_listing)));
        Progress(static_cast<int>(nCount), static_cast<int>(nCount), strText.c_str(), nullptr);
    }
};

}  // namespace

namespace ListingSeam {

StatusFunction SetStatusFunction(StatusFunction pfnStatus)
{
    return g_pfnStatus.exchange(pfnStatus ? pfnStatus : &StatusWithoutFollowing);
}

}  // namespace ListingSeam

bool DicosFileListing::FindDicosFiles(const Folder& folder, bool bSearchSubfolders,
                                      Array1D<std::pair<Filename, ErrorLog> >& arrayErrorLog,
                                      const std::set<std::string>& setIncludeFileExtensions,
                                      bool bExcludeDicosVerification, bool bFromOpticalDrive,
                                      ProgressCallback pfnProgress, void* pHint)
{
    Search search(*m_pImpl, arrayErrorLog, setIncludeFileExtensions, bExcludeDicosVerification, bFromOpticalDrive,
                  pfnProgress, pHint);
    return search.Run([&] {
        // Breadth-first: the start folder, then each subfolder in the order found.
        // A cancel during the walk only shortens it (each folder still queued gives its
        // first entry); the flag is then cleared and the files found so far are checked.
        std::vector<Filename> candidates;
        std::vector<Folder> queue;
        search.Walk(folder, bSearchSubfolders, queue, candidates);
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const Folder next = queue[i];
            search.Walk(next, true, queue, candidates);
        }
        search.m_listing.m_bCancel = false;
        // Files on an optical drive are read block by block, one after another; so are
        // all files while a redirect of log lines is installed, which then sees the
        // lines of each file in order, on this thread.
        std::unique_ptr<HeaderReaders> pReaders;
        if (!bFromOpticalDrive && !ErrorLog::HasRedirect() && HeaderReaders::Worth(candidates.size()))
            pReaders.reset(new HeaderReaders(candidates, setIncludeFileExtensions, bExcludeDicosVerification));
        search.CheckAll(candidates, static_cast<std::uint32_t>(candidates.size()), true, pReaders.get());
    });
}

bool DicosFileListing::FindDicosFiles(const Array1D<Filename>& arrayFilenames,
                                      Array1D<std::pair<Filename, ErrorLog> >& arrayErrorLog,
                                      const std::set<std::string>& setIncludeFileExtensions,
                                      bool bExcludeDicosVerification, bool bFromOpticalDrive,
                                      ProgressCallback pfnProgress, void* pHint)
{
    Search search(*m_pImpl, arrayErrorLog, setIncludeFileExtensions, bExcludeDicosVerification, bFromOpticalDrive,
                  pfnProgress, pHint);
    return search.Run([&] { search.CheckAll(arrayFilenames, arrayFilenames.GetSize(), true); });
}

}  // namespace ZORVA
