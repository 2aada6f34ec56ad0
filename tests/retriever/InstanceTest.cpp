// One SOP instance at each level: the objects and containers each kind gives, the
// instances without files, unknown SOP classes, a CT instance with a broken file,
// and the allocator entries.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "RetrieverTestUtil.h"

using namespace ZORVA;
using namespace RetrieverTest;

namespace instance_test {

enum Level { kTag, kModule, kUser };

void SetLevel(DicosDataRetriever& retriever, Level nLevel)
{
    if (nLevel == kTag)
        retriever.SetPreferTagLevel();
    else if (nLevel == kModule)
        retriever.SetPreferModuleLevel();
    else
        retriever.SetPreferUserLevel();
}

struct InstanceCase {
    const char* pName;
    Level nLevel;
    const char* pInstance;           // the record's SOP Instance UID
    std::string strClass;            // the record's SOP Class UID
    std::vector<std::string> vFiles;
    bool bResult;
    std::vector<std::string> vEvents;
    std::vector<std::string> vLogParts;  // a text each log line of the same index holds ("" none)
};

void RunCase(const InstanceCase& c)
{
    SCOPED_TRACE(c.pName);
    const TestFiles& files = TestFiles::Get();
    RecordingCallback callback;
    DicosDataRetriever retriever;
    retriever.SetCallback(&callback);
    SetLevel(retriever, c.nLevel);
    const DicosFileListing::Series::SopInstanceFiles record = files.Record(c.pInstance, c.strClass, c.vFiles);
    EXPECT_EQ(retriever.Retrieve(record), c.bResult);
    EXPECT_EQ(callback.m_vEvents, c.vEvents);
    ASSERT_EQ(callback.m_vLogs.size(), callback.m_vEvents.size());
    for (size_t i = 0; i < c.vLogParts.size() && i < callback.m_vLogs.size(); ++i) {
        if (c.vLogParts[i].empty()) {
            EXPECT_EQ(callback.m_vLogs[i], "") << i;
        } else {
            EXPECT_NE(callback.m_vLogs[i].find(c.vLogParts[i]), std::string::npos) << i << ": " << callback.m_vLogs[i];
        }
    }
}

const std::string kCT = ListingTest::Uid501(".1");
const std::string kUnknown = ListingTest::Uid501(".1.7");
const std::string kUnknownMessage = "Unknown SOP Class UID " + ListingTest::Uid501(".1.7");

}  // namespace instance_test

using namespace instance_test;

TEST(RetrieverInstanceTest, EachLevelAndKind)
{
    const TestFiles& files = TestFiles::Get();
    const std::string k3D = files.m_strAIT3DClass, k2D = files.m_strAIT2DClass;
    const std::string kDX = files.m_strDXClass, kDXp = files.m_strDXPresentationClass;
    const std::string kQR = ListingTest::Uid501(".6"), kTDR = ListingTest::Uid501(".3");
    const std::vector<std::string> vCT = {"ct/scan0000.dcs", "ct/scan0001.dcs", "ct/scan0002.dcs"};
    const InstanceCase cases[] = {
        {"tag level CT: one manager per file, pixels kept", kTag, CTInstanceUID(), kCT, vCT, true,
         {"AttributeManager scan0000.dcs:- obj+px", "AttributeManager scan0001.dcs:- obj+px",
          "AttributeManager scan0002.dcs:- obj+px"}, {}},
        {"tag level ignores the class", kTag, "1.2.3", kUnknown, {"u0.dcs"}, true, {"AttributeManager u0.dcs:-"}, {""}},
        {"module level CT: one aggregate per file", kModule, CTInstanceUID(), kCT, vCT, true,
         {"CTModule scan0000.dcs:m", "CTModule scan0001.dcs:m", "CTModule scan0002.dcs:m"}, {"", "", ""}},
        {"module level AIT3D", kModule, AIT3DInstanceUID(), k3D, {"ait3d.dcs"}, true, {"AIT3DModule ait3d.dcs:m"}, {""}},
        {"module level AIT2D", kModule, AIT2DInstanceUID(), k2D, {"ait2d.dcs"}, true, {"AIT2DModule ait2d.dcs:m"}, {""}},
        {"tag level TDR: the whole data set, the file without manager", kTag, TDRInstanceUID(), kTDR, {"tdr.dcs"},
         true, {"AttributeManager tdr.dcs:-"}, {""}},
        {"module level TDR", kModule, TDRInstanceUID(), kTDR, {"tdr.dcs"}, true, {"TDRModule tdr.dcs:m"}, {""}},
        {"module level QR", kModule, QRInstanceUID(), kQR, {"qr.dcs"}, true, {"QRModule qr.dcs:m"}, {""}},
        {"module level DX for processing", kModule, DXInstanceUID(), kDX, {"dx.dcs"}, true, {"DXModule dx.dcs:m"}, {""}},
        {"module level DX for presentation", kModule, "1.5", kDXp, {"dx_pres.dcs"}, true, {"DXModule dx_pres.dcs:m"},
         {""}},
        {"user level DX for processing", kUser, DXInstanceUID(), kDX, {"dx.dcs"}, true, {"DX dx.dcs:m"}, {""}},
        {"user level DX for presentation", kUser, "1.5", kDXp, {"dx_pres.dcs"}, true, {"DX dx_pres.dcs:m"}, {""}},
        {"user level DX of two files: one object per file", kUser, DXInstanceUID(), kDX, {"dx.dcs", "dx_pres.dcs"},
         true, {"DX dx.dcs:m", "DX dx_pres.dcs:m"}, {"", ""}},
        {"user level QR", kUser, QRInstanceUID(), kQR, {"qr.dcs"}, true, {"QR qr.dcs:m"}, {""}},
        {"user level TDR", kUser, TDRInstanceUID(), kTDR, {"tdr.dcs"}, true, {"TDR tdr.dcs:m"}, {""}},
        {"user level TDR with a missing file", kUser, TDRInstanceUID(), kTDR, {"missing.dcs", "tdr.dcs"}, false,
         {"FileError missing.dcs", "TDR tdr.dcs:m"}, {"Unable to open file", ""}},
        {"user level DX, no files", kUser, "1.9", kDX, {}, true, {}, {}},
        {"user level QR, no files", kUser, "1.9", kQR, {}, true, {}, {}},
        {"user level TDR, no files", kUser, "1.9", kTDR, {}, true, {}, {}},
        {"user level CT: one object of all files", kUser, CTInstanceUID(), kCT, vCT, true,
         {"CT scan0000.dcs:m scan0001.dcs:m scan0002.dcs:m"}, {""}},
        {"user level AIT3D", kUser, AIT3DInstanceUID(), k3D, {"ait3d.dcs"}, true, {"AIT3D ait3d.dcs:m"}, {""}},
        {"user level AIT2D", kUser, AIT2DInstanceUID(), k2D, {"ait2d.dcs"}, true, {"AIT2D ait2d.dcs:m"}, {""}},
        {"the record's class decides: an AIT2D file listed as CT fails the strict read", kModule, "1.2", kCT,
         {"ait2d.dcs"}, false, {"FileError ait2d.dcs"}, {"Error"}},
        {"unknown class at module level: one error per file", kModule, "1.2.3", kUnknown, {"u0.dcs", "u1.dcs", "u2.dcs"},
         false, {"FileError u0.dcs", "FileError u1.dcs", "FileError u2.dcs"},
         {kUnknownMessage, kUnknownMessage, kUnknownMessage}},
        {"unknown class at user level: one instance error, no file read", kUser, "1.2.3", kUnknown,
         {"u0.dcs", "missing.dcs"}, false, {"InstanceError 1.2.3"}, {kUnknownMessage}},
        {"verification class at user level", kUser, "1.2.4", "1.2.840.10008.1.1", {"u0.dcs"}, false,
         {"InstanceError 1.2.4"}, {"Unknown SOP Class UID 1.2.840.10008.1.1"}},
        {"a missing file at tag level, the next still read", kTag, "1.2.3", kCT, {"missing.dcs", "u0.dcs"}, false,
         {"FileError missing.dcs", "AttributeManager u0.dcs:-"}, {"Unable to open file", ""}},
        {"tag level, no files", kTag, "1.9", kCT, {}, true, {}, {}},
        {"module level, no files", kModule, "1.9", kCT, {}, true, {}, {}},
        {"user level AIT2D, no files", kUser, "1.9", k2D, {}, true, {}, {}},
        {"user level CT, no files: nothing to build, silently", kUser, "1.9", kCT, {}, false, {"InstanceError 1.9"},
         {""}},
        {"user level AIT3D, no files", kUser, "1.9", k3D, {}, false, {"InstanceError 1.9"},
         {"AIT3D initialize called with empty series."}},
    };
    for (const InstanceCase& c : cases)
        RunCase(c);
}

TEST(RetrieverInstanceTest, ListingObjectFormAtModuleLevelSaysUnknownModality)
{
    const TestFiles& files = TestFiles::Get();
    DicosFileListing::SopInstance instance;
    ListingTest::Ids ids;
    ids.sopClass = ListingTest::Uid501(".1.7");
    for (const char* pName : {"u0.dcs", "u1.dcs"})
        ASSERT_TRUE(ListingTest::AddTo(instance, files.Path(pName), ListingTest::Header(ids)));
    RecordingCallback callback;
    DicosDataRetriever retriever;
    retriever.SetCallback(&callback);
    retriever.SetPreferModuleLevel();
    EXPECT_FALSE(retriever.Retrieve(instance));
    EXPECT_EQ(callback.m_vEvents, (std::vector<std::string>{"FileError u0.dcs", "FileError u1.dcs"}));
    ASSERT_EQ(callback.m_vLogs.size(), 2u);
    for (const std::string& strLog : callback.m_vLogs)
        EXPECT_EQ(strLog.find("Error: Unknown modality"), 0u) << strLog;

    callback.m_vEvents.clear();
    callback.m_vLogs.clear();
    retriever.SetPreferUserLevel();
    EXPECT_FALSE(retriever.Retrieve(instance));
    EXPECT_EQ(callback.m_vEvents, (std::vector<std::string>{"InstanceError " + ids.instance}));
    EXPECT_NE(callback.m_vLogs[0].find(kUnknownMessage), std::string::npos);
}

TEST(RetrieverInstanceTest, ThreeFileCTWithABrokenSecondFileReadsEveryFileAndFailsOnce)
{
    const TestFiles& files = TestFiles::Get();
    // The third file's slices come through the memory manager: all three files read.
    struct BrokenCase {
        const char* pName;
        std::vector<std::string> vFiles;
        std::vector<std::string> vLogParts;
    };
    const BrokenCase cases[] = {
        {"second file missing", {"ct/scan0000.dcs", "ct/missing.dcs", "ct/scan0002.dcs"}, {"Unable to open file"}},
        {"second file of another kind", {"ct/scan0000.dcs", "u0.dcs", "ct/scan0002.dcs"}, {"Error"}},
        {"second and third broken", {"ct/scan0000.dcs", "ct/missing.dcs", "u1.dcs"}, {"missing.dcs", "Error"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.pName);
        RecordingCallback callback;
        CountingMemoryManager memory;
        DicosDataRetriever retriever;
        retriever.SetCallback(&callback);
        retriever.SetMemoryManager(&memory);
        EXPECT_FALSE(retriever.Retrieve(files.Record(CTInstanceUID(), kCT, c.vFiles)));
        EXPECT_EQ(callback.m_vEvents, (std::vector<std::string>{std::string("InstanceError ") + CTInstanceUID()}));
        for (const std::string& strPart : c.vLogParts)
            EXPECT_NE(callback.m_vLogs[0].find(strPart), std::string::npos) << callback.m_vLogs[0];
    }
    RecordingCallback callback;
    CountingMemoryManager memory;
    DicosDataRetriever retriever;
    retriever.SetCallback(&callback);
    retriever.SetMemoryManager(&memory);
    EXPECT_FALSE(retriever.Retrieve(files.Record(CTInstanceUID(), kCT, {"ct/scan0000.dcs", "ct/missing.dcs"})));
    const std::uint32_t nTwoFiles = memory.m_nAllocations;
    EXPECT_GT(nTwoFiles, 0u);
    EXPECT_FALSE(retriever.Retrieve(
        files.Record(CTInstanceUID(), kCT, {"ct/scan0000.dcs", "ct/missing.dcs", "ct/scan0002.dcs"})));
    EXPECT_GT(memory.m_nAllocations, 2 * nTwoFiles) << "the file after the broken one is read too";
}

TEST(RetrieverInstanceTest, NoCallbackReadsNothing)
{
    const TestFiles& files = TestFiles::Get();
    CountingMemoryManager memory;
    DicosDataRetriever retriever;
    retriever.SetMemoryManager(&memory);
    for (Level nLevel : {kTag, kModule, kUser}) {
        SetLevel(retriever, nLevel);
        EXPECT_FALSE(retriever.Retrieve(files.CTInstance()));
    }
    EXPECT_EQ(memory.m_nAllocations, 0u);
    EXPECT_EQ(retriever.GetMemoryManager(), &memory);
}

// ---- Allocator entries -------------------------------------------------------------

namespace instance_test {

const void* g_pMade = nullptr;
int g_nAlive = 0;

struct CountedCT : CT {
    CountedCT() { ++g_nAlive; }
    ~CountedCT() override { --g_nAlive; }
};
CT* MakeCT() { CT* p = new CountedCT(); g_pMade = p; return p; }
CT* NoCT() { return nullptr; }
CT* OutOfMemoryCT() { throw std::bad_alloc(); }
CT* BrokenCT() { throw std::runtime_error("allocator failed"); }
CTModule* MakeCTModule() { CTModule* p = new CTModule(); g_pMade = p; return p; }
CTModule* NoCTModule() { return nullptr; }
CTModule* OutOfMemoryCTModule() { throw std::bad_alloc(); }
AIT2D* NoAIT2D() { return nullptr; }
AIT2DModule* NoAIT2DModule() { return nullptr; }
AIT3D* OutOfMemoryAIT3D() { throw std::bad_alloc(); }
AttributeManager* MakeManager() { throw std::runtime_error("never consulted"); }
TDR* NoTDR() { return nullptr; }
DXModule* OutOfMemoryDXModule() { throw std::bad_alloc(); }
QR* MakeQR() { QR* p = new QR(); g_pMade = p; return p; }

}  // namespace instance_test

TEST(RetrieverInstanceTest, AllocatorEntries)
{
    const TestFiles& files = TestFiles::Get();
    struct AllocatorCase {
        const char* pName;
        Level nLevel;
        void (*pfnSet)(Utils::APIAllocators&);
        DicosFileListing::Series::SopInstanceFiles record;
        bool bResult;
        std::vector<std::string> vEvents;
        bool bMadeDelivered;  // the object the entry made is the one handed over
    };
    const std::string kFailed = "Failed allocating memory";
    const DicosFileListing::Series::SopInstanceFiles ct = files.CTInstance();
    const DicosFileListing::Series::SopInstanceFiles ctOne = files.Record(CTInstanceUID(), kCT, {"ct/scan0000.dcs"});
    const DicosFileListing::Series::SopInstanceFiles ait2d =
        files.Record(AIT2DInstanceUID(), files.m_strAIT2DClass, {"ait2d.dcs"});
    const DicosFileListing::Series::SopInstanceFiles ait3d =
        files.Record(AIT3DInstanceUID(), files.m_strAIT3DClass, {"ait3d.dcs"});
    const std::string kCTEvent = "CT scan0000.dcs:m scan0001.dcs:m scan0002.dcs:m";
    const std::string kCTError = std::string("InstanceError ") + CTInstanceUID();
    const AllocatorCase cases[] = {
        {"CT entry set", kUser, [](Utils::APIAllocators& a) { a.m_pfnCT = &MakeCT; }, ct, true, {kCTEvent}, true},
        {"CT entry returning null", kUser, [](Utils::APIAllocators& a) { a.m_pfnCT = &NoCT; }, ct, false, {kCTError},
         false},
        {"CT entry out of memory", kUser, [](Utils::APIAllocators& a) { a.m_pfnCT = &OutOfMemoryCT; }, ct, false,
         {kCTError}, false},
        {"CT module factory returning null", kUser, [](Utils::APIAllocators& a) { a.m_pfnCTModule = &NoCTModule; },
         ct, false, {kCTError}, false},
        {"CT module factory out of memory: plain construction", kUser,
         [](Utils::APIAllocators& a) { a.m_pfnCTModule = &OutOfMemoryCTModule; }, ct, true, {kCTEvent}, false},
        {"AIT3D entry out of memory", kUser, [](Utils::APIAllocators& a) { a.m_pfnAIT3D = &OutOfMemoryAIT3D; },
         ait3d, false, {std::string("InstanceError ") + AIT3DInstanceUID()}, false},
        {"AIT2D entry returning null", kUser, [](Utils::APIAllocators& a) { a.m_pfnAIT2D = &NoAIT2D; }, ait2d, false,
         {"FileError ait2d.dcs"}, false},
        {"TDR entry returning null", kUser, [](Utils::APIAllocators& a) { a.m_pfnTDR = &NoTDR; },
         files.Record(TDRInstanceUID(), ListingTest::Uid501(".3"), {"tdr.dcs"}), false, {"FileError tdr.dcs"}, false},
        {"DX module factory out of memory: plain construction", kUser,
         [](Utils::APIAllocators& a) { a.m_pfnDXModule = &OutOfMemoryDXModule; },
         files.Record(DXInstanceUID(), files.m_strDXClass, {"dx.dcs"}), true, {"DX dx.dcs:m"}, false},
        {"QR entry set", kUser, [](Utils::APIAllocators& a) { a.m_pfnQR = &MakeQR; },
         files.Record(QRInstanceUID(), ListingTest::Uid501(".6"), {"qr.dcs"}), true, {"QR qr.dcs:m"}, true},
        {"AIT2D module factory returning null", kUser,
         [](Utils::APIAllocators& a) { a.m_pfnAIT2DModule = &NoAIT2DModule; }, ait2d, false, {"FileError ait2d.dcs"},
         false},
        {"CT module entry at module level", kModule, [](Utils::APIAllocators& a) { a.m_pfnCTModule = &MakeCTModule; },
         ctOne, true, {"CTModule scan0000.dcs:m"}, true},
        {"CT module entry returning null at module level", kModule,
         [](Utils::APIAllocators& a) { a.m_pfnCTModule = &NoCTModule; }, ctOne, false, {"FileError scan0000.dcs"},
         false},
        {"CT module entry out of memory at module level", kModule,
         [](Utils::APIAllocators& a) { a.m_pfnCTModule = &OutOfMemoryCTModule; }, ctOne, false,
         {"FileError scan0000.dcs"}, false},
        {"the manager entry is never consulted", kTag,
         [](Utils::APIAllocators& a) { a.m_pfnAttributeManager = &MakeManager; }, ctOne, true,
         {"AttributeManager scan0000.dcs:- obj+px"}, false},
    };
    for (const AllocatorCase& c : cases) {
        SCOPED_TRACE(c.pName);
        g_pMade = nullptr;
        g_nAlive = 0;
        RecordingCallback callback;
        DicosDataRetriever retriever;
        retriever.SetCallback(&callback);
        SetLevel(retriever, c.nLevel);
        Utils::APIAllocators allocators;
        c.pfnSet(allocators);
        retriever.SetCustomAllocators(allocators);
        EXPECT_EQ(retriever.Retrieve(c.record), c.bResult);
        EXPECT_EQ(callback.m_vEvents, c.vEvents);
        if (!c.bResult && !callback.m_vLogs.empty()) {
            EXPECT_NE(callback.m_vLogs[0].find(kFailed), std::string::npos) << callback.m_vLogs[0];
        }
        if (c.bMadeDelivered) {
            ASSERT_EQ(callback.m_vObjects.size(), 1u);
            EXPECT_EQ(callback.m_vObjects[0], g_pMade);
        }
        EXPECT_EQ(g_nAlive, 0) << "the object is deleted after the call";
    }
}

TEST(RetrieverInstanceTest, AllocatorSetIsCopiedWholeAndOtherExceptionsPassOn)
{
    const TestFiles& files = TestFiles::Get();
    RecordingCallback callback;
    DicosDataRetriever retriever;
    retriever.SetCallback(&callback);
    Utils::APIAllocators allocators;
    allocators.m_pfnCT = &BrokenCT;
    retriever.SetCustomAllocators(allocators);
    EXPECT_THROW(retriever.Retrieve(files.CTInstance()), std::runtime_error);
    EXPECT_TRUE(callback.m_vEvents.empty());

    // A set whose CT entry is null replaces the earlier entry.
    retriever.SetCustomAllocators(Utils::APIAllocators());
    EXPECT_TRUE(retriever.Retrieve(files.CTInstance()));
    EXPECT_EQ(callback.m_vEvents.size(), 1u);
}

// A callback that takes the object keeps it past the load; the managers of the
// container are deleted anyway.
class TakingCallback : public RecordingCallback {
public:
    using RecordingCallback::OnRetrieveDicosFile;
    void OnRetrieveDicosFile(Utils::DicosData<CT>& data, ErrorLog& errorlog) override
    {
        RecordingCallback::OnRetrieveDicosFile(data, errorlog);
        m_pKept.reset(data.TakeData());
        m_nManagers = data.m_vAttributeManagers.GetSize();
    }
    std::unique_ptr<CT> m_pKept;
    std::uint32_t m_nManagers = 0;
};

TEST(RetrieverInstanceTest, CallbackKeepsTheObjectItTakes)
{
    const TestFiles& files = TestFiles::Get();
    g_nAlive = 0;
    TakingCallback callback;
    DicosDataRetriever retriever;
    retriever.SetCallback(&callback);
    Utils::APIAllocators allocators;
    allocators.m_pfnCT = &MakeCT;
    retriever.SetCustomAllocators(allocators);
    ASSERT_TRUE(retriever.Retrieve(files.CTInstance()));
    ASSERT_NE(callback.m_pKept, nullptr);
    EXPECT_EQ(g_nAlive, 1);
    EXPECT_EQ(callback.m_nManagers, 3u);
    EXPECT_EQ(callback.m_pKept->GetNumberOfSections(), 3u);
    CT expected;
    MakeThreeFileCT(expected);
    EXPECT_TRUE(*callback.m_pKept == expected);
    callback.m_pKept.reset();
    EXPECT_EQ(g_nAlive, 0);
}
