// The folder and file-list search: which files are candidates, the walk (subfolders,
// hidden folders, links, entries whose status fails), header reads and their
// failures (names that are no regular file among them), progress calls, and Cancel from the progress callback and from another
// thread (during the check loop and during the walk).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/WriteReadBack.h"
#include "ListingTestUtil.h"
#include "listing/ListingStatusSeam.h"
#include "support/FifoRelease.h"

using namespace ZORVA;
using namespace ListingTest;

namespace SearchTest {

typedef Array1D<std::pair<Filename, ErrorLog> > ErrorPairs;

// The header of a distinct SOP instance per name.
std::vector<Elem> HeaderFor(const std::string& strName)
{
    Ids ids;
    ids.instance = "1.2.3.1.1." + std::to_string(std::hash<std::string>()(strName) % 100000000);
    return Header(ids);
}

void Make(const std::string& strPath) { WriteFile(strPath, HeaderFor(strPath)); }

void MakeText(const std::string& strPath, const std::string& strText)
{
    WriteBytes(strPath, std::vector<unsigned char>(strText.begin(), strText.end()));
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// What the progress callback saw, and what it does at one step.
struct Recorder {
    std::vector<std::string> calls;  // "step/steps text"
    int nCancelAtStep = -1;          // calls Cancel on the listing at this step
    int nFalseAtStep = -1;           // returns false at this step
    DicosFileListing* pListing = nullptr;

    static bool Call(int nStep, int nSteps, const char* pText, void* pHint)
    {
        Recorder& r = *static_cast<Recorder*>(pHint);
        r.calls.push_back(std::to_string(nStep) + "/" + std::to_string(nSteps) + " " + pText);
        if (nStep == r.nCancelAtStep && r.pListing)
            r.pListing->Cancel();
        return nStep != r.nFalseAtStep;
    }
};

// N copies of one file named 000.dcs, 001.dcs, ... in the folder; their names in order.
Array1D<Filename> Copies(const std::string& strFolder, int nCount)
{
    const std::vector<unsigned char> bytes = Stream(Header(Ids()));
    Array1D<Filename> names;
    for (int i = 0; i < nCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "%03d.dcs", i);
        WriteBytes(strFolder + name, bytes);
        names.Add(Filename(strFolder + name));
    }
    return names;
}

// Restores the status call of the walk at the end of a test.
struct StatusRestorer {
    ~StatusRestorer() { ListingSeam::SetStatusFunction(nullptr); }
};

const char* g_pFailingName = "";

int FailingStatus(const char* pPath, struct stat* pStatus)
{
    const std::string strPath = pPath;
    const std::string strName = g_pFailingName;
    if (strPath.size() >= strName.size() && strPath.compare(strPath.size() - strName.size(), strName.size(), strName) == 0) {
        errno = EACCES;
        return -1;
    }
    return ::lstat(pPath, pStatus);
}

// The walk's first status call waits until another thread has canceled the search.
std::atomic<int> g_nWalkStage(0);

int WaitingStatus(const char* pPath, struct stat* pStatus)
{
    int nExpected = 0;
    if (g_nWalkStage.compare_exchange_strong(nExpected, 1)) {
        while (g_nWalkStage.load() != 2)
            std::this_thread::yield();
    }
    return ::lstat(pPath, pStatus);
}

// The walk sees the file named g_pBecomesFifo as the regular file it is; right after,
// the file is replaced by a FIFO of the same name (before its header is read).
const char* g_pBecomesFifo = "";

int StatusThenFifo(const char* pPath, struct stat* pStatus)
{
    const int nResult = ::lstat(pPath, pStatus);
    const std::string strPath = pPath;
    const std::string strName = g_pBecomesFifo;
    if (nResult == 0 && strPath.size() >= strName.size() &&
        strPath.compare(strPath.size() - strName.size(), strName.size(), strName) == 0) {
        if (::unlink(pPath) != 0 || ::mkfifo(pPath, 0600) != 0)
            ADD_FAILURE() << "no FIFO made at " << strPath;
    }
    return nResult;
}

// The check loop's first progress call waits until another thread has canceled.
struct ThreadedCancel {
    std::atomic<int> nStage{0};
    std::vector<std::string> calls;

    static bool Call(int nStep, int nSteps, const char* pText, void* pHint)
    {
        ThreadedCancel& t = *static_cast<ThreadedCancel*>(pHint);
        t.calls.push_back(std::to_string(nStep) + "/" + std::to_string(nSteps) + " " + pText);
        if (nStep == 0 && nSteps != 0) {
            t.nStage = 1;
            while (t.nStage.load() != 2)
                std::this_thread::yield();
        }
        return true;
    }
};

}  // namespace SearchTest

TEST(ListingSearch, CandidatesByExtensionHiddenFoldersAndLinks)
{
    ModulesTest::PeerFolder folder;
    const std::string root = folder.Path();
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(::mkdir((root + "sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root + "sub/deeper").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root + ".cache").c_str(), 0700), 0);
    for (const char* pName : {"A.DCS", "b.Dicos", "c.dcm", "d.DCM", "noext", ".hidden.dcs", "e.txt", "sub/s.dcs",
                              "sub/deeper/t.dicos", ".cache/g.dcs"})
        SearchTest::Make(root + pName);
    SearchTest::MakeText(root + "notdicos", "plain text, no extension");
    ASSERT_EQ(::symlink((root + "A.DCS").c_str(), (root + "link.dcs").c_str()), 0);
    ASSERT_EQ(::symlink((root + "sub").c_str(), (root + "linkdir").c_str()), 0);

    struct Case {
        bool bSubfolders;
        std::set<std::string> extensions;
        std::vector<std::string> listed;  // relative to the root
    };
    const std::vector<Case> cases = {
        {false, {}, {".hidden.dcs", "A.DCS", "b.Dicos", "noext"}},
        {false, {".dcm"}, {".hidden.dcs", "A.DCS", "b.Dicos", "c.dcm", "noext"}},
        {true, {".dcm", ".txt"}, {".hidden.dcs", "A.DCS", "b.Dicos", "c.dcm", "e.txt", "noext", "sub/deeper/t.dicos",
                                  "sub/s.dcs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed.size());
        DicosFileListing listing;
        SearchTest::ErrorPairs errors;
        EXPECT_TRUE(listing.FindDicosFiles(Folder(root), c.bSubfolders, errors, c.extensions));
        std::vector<std::string> expected;
        for (const std::string& name : c.listed)
            expected.push_back(root + name);
        EXPECT_EQ(SearchTest::Sorted(Paths(listing)), SearchTest::Sorted(expected));
        // The file without extension that is not DICOS comes back with its read error.
        ASSERT_EQ(errors.GetSize(), 1u) << ::testing::PrintToString(Failures(errors));
        EXPECT_EQ(errors[0].first.GetFullPath(), root + "notdicos");
        EXPECT_GE(errors[0].second.NumErrors(), 1);
    }

    // The list form reads through a link and skips other extensions without a pair.
    Array1D<Filename> names;
    names.Add(Filename(root + "link.dcs"));
    names.Add(Filename(root + "d.DCM"));
    DicosFileListing listing;
    SearchTest::ErrorPairs errors;
    EXPECT_TRUE(listing.FindDicosFiles(names, errors, {".dcm"}));
    EXPECT_EQ(Paths(listing), (std::vector<std::string>{root + "link.dcs"}));
    EXPECT_EQ(errors.GetSize(), 0u);
}

TEST(ListingSearch, SubfoldersBreadthFirstAndFailuresInCheckOrder)
{
    ModulesTest::PeerFolder folder;
    const std::string root = folder.Path();
    ASSERT_EQ(::mkdir((root + "a").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root + "a/deep").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((root + "b").c_str(), 0700), 0);
    for (const char* pName : {"bad0", "a/bad1", "b/bad2", "a/deep/bad3"})
        SearchTest::MakeText(root + pName, "not DICOS");
    DicosFileListing listing;
    SearchTest::ErrorPairs errors;
    EXPECT_FALSE(listing.FindDicosFiles(Folder(root), true, errors));
    ASSERT_EQ(errors.GetSize(), 4u);
    EXPECT_EQ(errors[0].first.GetFullPath(), root + "bad0");
    EXPECT_EQ(errors[3].first.GetFullPath(), root + "a/deep/bad3");
    EXPECT_EQ(listing.GetNumberOfObjectsOfInspection(), 0u);
}

TEST(ListingSearch, HeaderFailuresAndRefusedFilesBecomeErrorPairs)
{
    ModulesTest::PeerFolder folder;
    const std::string root = folder.Path();
    WriteFile(root + "v04.dcs", With(SearchTest::HeaderFor("v04"), {0x4010, 0x103A, "CS", {"V04"}}));
    WriteFile(root + "notype.dcs", Without(SearchTest::HeaderFor("notype"), 0x4010, 0x1042));
    // A header followed by pixel data cut short: the header read never reaches it.
    // The pixel data has no description, so the whole stream is written invalid on purpose.
    std::vector<unsigned char> cut;
    {
        const ZorvaTest::ReadBackExempt exempt;
        cut = Stream(SearchTest::HeaderFor("cut"), true);
    }
    cut.resize(cut.size() - 6);
    WriteBytes(root + "cut.dcs", cut);
    SearchTest::MakeText(root + "empty.dcs", "");

    struct Case {
        bool bExcludeVersion;
        bool bOptical;
        std::vector<std::string> listed;
        std::vector<std::string> failed;  // "name: text in the first error"
    };
    const std::string kVersion = "Unsupported DICOS version. Supports 'V02', 'V02A', and 'V3' only.";
    const std::string kNoType = "Unable to find Object of Inspection(OOI) Type (0x4010,0x1042)";
    const std::vector<Case> cases = {
        {false, false, {"cut.dcs"}, {"empty.dcs", "notype.dcs: " + kNoType, "v04.dcs: " + kVersion}},
        {true, false, {"cut.dcs", "v04.dcs"}, {"empty.dcs", "notype.dcs: " + kNoType}},
        {false, true, {"cut.dcs", "v04.dcs"}, {"empty.dcs", "notype.dcs: " + kNoType}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bExcludeVersion) + std::to_string(c.bOptical));
        DicosFileListing listing;
        SearchTest::ErrorPairs errors;
        EXPECT_TRUE(listing.FindDicosFiles(Folder(root), false, errors, {}, c.bExcludeVersion, c.bOptical));
        std::vector<std::string> expected;
        for (const std::string& name : c.listed)
            expected.push_back(root + name);
        EXPECT_EQ(SearchTest::Sorted(Paths(listing)), expected);
        std::vector<std::string> failed;
        for (std::uint32_t i = 0; i < errors.GetSize(); ++i) {
            const std::string strName = errors[i].first.GetNameAndExtension();
            const std::string strFirst = Text(errors[i].second.GetError(0));
            std::string strLine = strName;
            for (const std::string& e : c.failed)
                if (e.rfind(strName + ": ", 0) == 0 && strFirst.find(e.substr(strName.size() + 2)) != std::string::npos)
                    strLine = e;
            EXPECT_GE(errors[i].second.NumErrors(), 1) << strName;
            failed.push_back(strLine);
        }
        EXPECT_EQ(SearchTest::Sorted(failed), c.failed) << ::testing::PrintToString(Failures(errors));
    }

    // A file refused by the grouping alone: result false, nothing listed, its pair.
    Array1D<Filename> names;
    names.Add(Filename(root + "notype.dcs"));
    DicosFileListing listing;
    SearchTest::ErrorPairs errors;
    EXPECT_FALSE(listing.FindDicosFiles(names, errors));
    EXPECT_EQ(listing.GetNumberOfObjectsOfInspection(), 0u);
    ASSERT_EQ(errors.GetSize(), 1u);
    EXPECT_EQ(Text(errors[0].second.GetError(0)), "Error: " + kNoType);
}

// A folder search of many files reads their headers on several threads ahead of the
// placing: the listing, the failed files, their order and their logs are those of the
// list search, which checks the same files one after another.
TEST(ListingSearch, FolderSearchOfManyFilesGivesTheOneByOneResult)
{
    ModulesTest::PeerFolder folder;
    const std::string root = folder.Path();
    const std::vector<unsigned char> stray = {'D', 'I', 'C', 'M'};
    for (int i = 0; i < 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "f%03d.dcs", i);
        Ids ids;
        ids.ooi = "OOI-" + std::to_string(i % 3);
        ids.scan = "1.2.3." + std::to_string(i % 3) + "." + std::to_string(i % 6);
        ids.series = ids.scan + "." + std::to_string(i % 12);
        // Every tenth file repeats the instance of the file before it.
        ids.instance = ids.series + "." + std::to_string(i % 10 == 9 ? i - 1 : i);
        switch (i % 25) {
        case 3: SearchTest::MakeText(root + name, "not DICOS"); break;
        case 5: WriteBytes(root + name, stray); break;
        case 7: WriteFile(root + name, With(Header(ids), {0x4010, 0x103A, "CS", {"V04"}})); break;
        case 11: WriteFile(root + name, Without(Header(ids), 0x4010, 0x1042)); break;
        case 13: WriteFile(root + name, Without(Header(ids), 0x0008, 0x0021)); break;
        case 17: SearchTest::MakeText(root + std::string(name) + ".txt", "not a candidate"); break;
        case 19:  // the instance of the file before, in a group of another SOP class
            ids.instance = ids.series + "." + std::to_string(i - 1);
            WriteFile(root + name, With(Header(ids), {0x0008, 0x0016, "UI", {Uid501(".2")}}));
            break;
        default: WriteFile(root + name, Header(ids)); break;
        }
    }
    // The same entries in the order the folder gives them.
    Array1D<Filename> names;
    DIR* pDirectory = ::opendir(root.c_str());
    ASSERT_NE(pDirectory, nullptr);
    while (const dirent* pEntry = ::readdir(pDirectory)) {
        const std::string strName = pEntry->d_name;
        if (strName != "." && strName != "..")
            names.Add(Filename(root + strName));
    }
    ::closedir(pDirectory);
    ASSERT_EQ(names.GetSize(), 300u);

    for (const bool bExcludeVersion : {false, true}) {
        SCOPED_TRACE(bExcludeVersion);
        DicosFileListing byFolder, byList;
        SearchTest::ErrorPairs folderErrors, listErrors;
        EXPECT_TRUE(byFolder.FindDicosFiles(Folder(root), false, folderErrors, {}, bExcludeVersion));
        EXPECT_TRUE(byList.FindDicosFiles(names, listErrors, {}, bExcludeVersion));
        EXPECT_GT(byFolder.GetNumberOfFiles(), 200u);
        EXPECT_TRUE(byFolder == byList);
        EXPECT_EQ(Paths(byFolder), Paths(byList));
        ASSERT_EQ(folderErrors.GetSize(), listErrors.GetSize());
        EXPECT_GE(folderErrors.GetSize(), bExcludeVersion ? 20u : 30u);
        for (std::uint32_t i = 0; i < folderErrors.GetSize(); ++i) {
            EXPECT_EQ(folderErrors[i].first.GetFullPath(), listErrors[i].first.GetFullPath());
            EXPECT_EQ(ErrorText(folderErrors[i].second), ErrorText(listErrors[i].second));
            EXPECT_EQ(Text(folderErrors[i].second.GetErrorLog()), Text(listErrors[i].second.GetErrorLog()));
        }
    }
}

TEST(ListingSearch, ListFormChecksEachNameAndEmptiesWhatCameBefore)
{
    ModulesTest::PeerFolder folder;
    const std::string root = folder.Path();
    SearchTest::Make(root + "one.dcs");
    Array1D<Filename> names;
    names.Add(Filename(root + "one.dcs"));
    names.Add(Filename(root + "one.dcs"));
    names.Add(Filename(root + "missing.dcs"));
    DicosFileListing listing;
    SearchTest::ErrorPairs errors;
    errors.Add(std::make_pair(Filename("/stale"), ErrorLog()));
    EXPECT_TRUE(listing.FindDicosFiles(names, errors));
    EXPECT_EQ(listing.GetNumberOfFiles(), 1u);
    ASSERT_EQ(errors.GetSize(), 1u);
    EXPECT_EQ(errors[0].first.GetFullPath(), root + "missing.dcs");
    EXPECT_NE(Text(errors[0].second.GetError(0)).find("Unable to open Dicos File for reading"), std::string::npos);

    // A later search starts from an empty listing.
    Array1D<Filename> none;
    EXPECT_FALSE(listing.FindDicosFiles(none, errors));
    EXPECT_EQ(listing.GetNumberOfObjectsOfInspection(), 0u);
    EXPECT_EQ(errors.GetSize(), 0u);
}

TEST(ListingSearch, ProgressCallsPerHundredFilesAndAtTheEnd)
{
    ModulesTest::PeerFolder folder;
    const Array1D<Filename> all = SearchTest::Copies(folder.Path(), 250);
    struct Case {
        std::uint32_t nFiles;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {250, {"0/3 1 of 250 files", "1/3 101 of 250 files", "2/3 201 of 250 files", "250/250 250 files found"}},
        {100, {"0/2 1 of 100 files", "100/100 100 files found"}},
        {1, {"0/1 1 of 1 files", "1/1 1 files found"}},
        {0, {"0/0 0 files found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFiles);
        Array1D<Filename> names;
        for (std::uint32_t i = 0; i < c.nFiles; ++i)
            names.Add(all[i]);
        DicosFileListing listing;
        SearchTest::ErrorPairs errors;
        SearchTest::Recorder recorder;
        EXPECT_EQ(listing.FindDicosFiles(names, errors, {}, false, false, &SearchTest::Recorder::Call, &recorder),
                  c.nFiles > 0);
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(listing.GetNumberOfFiles(), c.nFiles);
    }

    // The folder form counts the same; an empty or missing folder reports 0 files.
    DicosFileListing listing;
    SearchTest::ErrorPairs errors;
    SearchTest::Recorder recorder;
    EXPECT_TRUE(listing.FindDicosFiles(Folder(folder.Path()), false, errors, {}, false, false,
                                       &SearchTest::Recorder::Call, &recorder));
    EXPECT_EQ(recorder.calls, cases[0].calls);
    ModulesTest::PeerFolder empty;
    for (const std::string& strFolder : {empty.Path(), empty.Path() + "missing/"}) {
        SearchTest::Recorder none;
        EXPECT_FALSE(listing.FindDicosFiles(Folder(strFolder), true, errors, {}, false, false,
                                            &SearchTest::Recorder::Call, &none));
        EXPECT_EQ(none.calls, (std::vector<std::string>{"0/0 0 files found"}));
        EXPECT_EQ(listing.GetNumberOfObjectsOfInspection(), 0u);
    }
}

TEST(ListingSearch, StoppedByTheCallbackOrByCancel)
{
    ModulesTest::PeerFolder folder;
    const Array1D<Filename> names = SearchTest::Copies(folder.Path(), 250);
    SearchTest::ErrorPairs errors;

    // A false return stops before the step's file: "files found", not "Canceled".
    for (int nStep : {0, 2}) {
        DicosFileListing listing;
        SearchTest::Recorder recorder;
        recorder.nFalseAtStep = nStep;
        EXPECT_EQ(listing.FindDicosFiles(names, errors, {}, false, false, &SearchTest::Recorder::Call, &recorder),
                  nStep > 0);
        const std::uint32_t nChecked = static_cast<std::uint32_t>(nStep) * 100;
        EXPECT_EQ(listing.GetNumberOfFiles(), nChecked);
        EXPECT_EQ(recorder.calls.back(), "250/250 " + std::to_string(nChecked) + " files found");
        EXPECT_EQ(errors.GetSize(), 0u);
        EXPECT_FALSE(listing.IsCanceled());
    }

    // Cancel from the callback, which returns true: that step's file is still checked,
    // the loop stops before the next one, and the flag stays set.
    for (bool bFolderForm : {false, true}) {
        SCOPED_TRACE(bFolderForm);
        DicosFileListing listing;
        SearchTest::Recorder recorder;
        recorder.nCancelAtStep = 1;
        recorder.pListing = &listing;
        const bool bResult =
            bFolderForm ? listing.FindDicosFiles(Folder(folder.Path()), false, errors, {}, false, false,
                                                 &SearchTest::Recorder::Call, &recorder)
                        : listing.FindDicosFiles(names, errors, {}, false, false, &SearchTest::Recorder::Call, &recorder);
        EXPECT_TRUE(bResult);
        EXPECT_EQ(listing.GetNumberOfFiles(), 101u);
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"0/3 1 of 250 files", "1/3 101 of 250 files",
                                                            "250/250 Canceled"}));
        EXPECT_TRUE(listing.IsCanceled());
        // The next search clears the flag when it starts.
        SearchTest::Recorder again;
        EXPECT_TRUE(listing.FindDicosFiles(names, errors, {}, false, false, &SearchTest::Recorder::Call, &again));
        EXPECT_EQ(listing.GetNumberOfFiles(), 250u);
        EXPECT_EQ(again.calls.back(), "250/250 250 files found");
    }
}

TEST(ListingSearch, CancelFromAnotherThread)
{
    ModulesTest::PeerFolder folder;
    const Array1D<Filename> names = SearchTest::Copies(folder.Path(), 150);
    SearchTest::ErrorPairs errors;

    // During the check loop: the search waits in its first progress call until the
    // other thread has canceled; the file of that step is checked, then it stops.
    {
        DicosFileListing listing;
        SearchTest::ThreadedCancel cancel;
        std::thread other([&] {
            while (cancel.nStage.load() != 1)
                std::this_thread::yield();
            listing.Cancel();
            cancel.nStage = 2;
        });
        EXPECT_TRUE(listing.FindDicosFiles(Folder(folder.Path()), false, errors, {}, false, false,
                                           &SearchTest::ThreadedCancel::Call, &cancel));
        other.join();
        EXPECT_EQ(listing.GetNumberOfFiles(), 1u);
        EXPECT_EQ(cancel.calls, (std::vector<std::string>{"0/2 1 of 150 files", "150/150 Canceled"}));
    }

    // During the walk: the walk ends after the entry at hand, the flag is cleared and
    // the one file found is checked.
    {
        SearchTest::StatusRestorer restore;
        SearchTest::g_nWalkStage = 0;
        ListingSeam::SetStatusFunction(&SearchTest::WaitingStatus);
        DicosFileListing listing;
        std::thread other([&] {
            while (SearchTest::g_nWalkStage.load() != 1)
                std::this_thread::yield();
            listing.Cancel();
            SearchTest::g_nWalkStage = 2;
        });
        SearchTest::Recorder recorder;
        EXPECT_TRUE(listing.FindDicosFiles(Folder(folder.Path()), true, errors, {}, false, false,
                                           &SearchTest::Recorder::Call, &recorder));
        other.join();
        EXPECT_EQ(listing.GetNumberOfFiles(), 1u);
        EXPECT_FALSE(listing.IsCanceled());
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"0/1 1 of 1 files", "1/1 1 files found"}));
    }
}

TEST(ListingSearch, EntryWhoseStatusFailsIsReportedOnStandardErrorAndSkipped)
{
    ModulesTest::PeerFolder folder;
    const std::string root = folder.Path();
    SearchTest::Make(root + "good.dcs");
    SearchTest::Make(root + "locked.dcs");
    SearchTest::StatusRestorer restore;
    SearchTest::g_pFailingName = "/locked.dcs";
    ListingSeam::SetStatusFunction(&SearchTest::FailingStatus);
    DicosFileListing listing;
    SearchTest::ErrorPairs errors;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(listing.FindDicosFiles(Folder(root), false, errors));
    const std::string strErr = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(strErr, "Cannot lstat " + root + "locked.dcs " + std::to_string(EACCES) + "\n");
    EXPECT_EQ(Paths(listing), (std::vector<std::string>{root + "good.dcs"}));
    EXPECT_EQ(errors.GetSize(), 0u);
}

// A FIFO, a device or a folder named as a file, and a file that became a FIFO after the
// walk saw it (read by the loop itself, or by the header readers of a search of many
// files): each ends among the failed files with its reason, and the search ends (an
// opening of a FIFO used to block its thread for ever, and Cancel could not end it).
TEST(ListingSearch, NamesThatAreNoRegularFileAreFailedFiles)
{
    ModulesTest::PeerFolder folder;
    const std::string root = folder.Path();
    SearchTest::Make(root + "good.dcs");
    ASSERT_TRUE(FifoTest::MakeFifo(root + "fifo.dcs"));
    ASSERT_EQ(::mkdir((root + "folder.dcs").c_str(), 0700), 0);
    const std::string kNotRegular = ". Errno: Not a regular file";
    for (const bool bOptical : {false, true}) {
        SCOPED_TRACE(bOptical);
        Array1D<Filename> names;
        for (const char* pName : {"fifo.dcs", "good.dcs", "folder.dcs"})
            names.Add(Filename(root + pName));
        names.Add(Filename("/dev/null"));
        DicosFileListing listing;
        SearchTest::ErrorPairs errors;
        bool bFound = false;
        const bool bInTime = FifoTest::ReturnsWithin(std::chrono::seconds(10), {root + "fifo.dcs"}, [&] {
            bFound = listing.FindDicosFiles(names, errors, {}, false, bOptical);
        });
        EXPECT_TRUE(bInTime) << "the search blocked";
        EXPECT_TRUE(bFound);
        EXPECT_EQ(Paths(listing), std::vector<std::string>{root + "good.dcs"});
        const std::string strOpen = bOptical ? "Error: Unable to open Dicom File for reading "
                                             : "Error: Unable to open Dicos File for reading ";
        EXPECT_EQ(Failures(errors),
                  (std::vector<std::string>{root + "fifo.dcs: " + strOpen + root + "fifo.dcs" + kNotRegular,
                                            root + "folder.dcs: " + strOpen + root + "folder.dcs. Errno: Is a directory",
                                            "/dev/null: " + strOpen + "/dev/null" + kNotRegular}));
    }

    const SearchTest::StatusRestorer restorer;
    ListingSeam::SetStatusFunction(&SearchTest::StatusThenFifo);
    SearchTest::g_pBecomesFifo = "/c010.dcs";
    for (const int nFiles : {3, 100}) {
        SCOPED_TRACE(nFiles);
        ModulesTest::PeerFolder many;
        const std::string strRoot = many.Path();
        for (int i = 0; i < nFiles; ++i) {
            char name[16];
            std::snprintf(name, sizeof(name), "c%03d.dcs", i == 2 ? 10 : i == 10 ? 2 : i);
            SearchTest::Make(strRoot + name);
        }
        DicosFileListing listing;
        SearchTest::ErrorPairs errors;
        bool bFound = false;
        const bool bInTime = FifoTest::ReturnsWithin(std::chrono::seconds(10), {strRoot + "c010.dcs"}, [&] {
            bFound = listing.FindDicosFiles(Folder(strRoot), false, errors);
        });
        EXPECT_TRUE(bInTime) << "the search blocked";
        EXPECT_TRUE(bFound);
        EXPECT_EQ(listing.GetNumberOfFiles(), static_cast<std::uint32_t>(nFiles - 1));
        EXPECT_EQ(Failures(errors), std::vector<std::string>{strRoot + "c010.dcs: Error: Unable to open Dicos File for reading " +
                                                             strRoot + "c010.dcs" + kNotRegular});
    }
}
