// The listing's search: the folder walk, the candidate filter, the header read of
// each candidate and the check loop with its progress calls and cancellation.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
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
    void CheckAll(const Files& files, std::uint32_t nCount, bool bChecking)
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
            ErrorLog errorlog;
            const Filename& filename = files[i];
            if (Check(filename, errorlog)) {
                m_bPlacedAny = true;
            } else if (errorlog.NumErrors() > 0 || errorlog.NumWarnings() > 0) {
                m_arrayErrorLog.Add(std::make_pair(filename, errorlog));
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
        search.CheckAll(candidates, static_cast<std::uint32_t>(candidates.size()), true);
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
