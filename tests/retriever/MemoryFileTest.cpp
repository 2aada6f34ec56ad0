// Data sets held in memory files, through DicosDataRetriever and DicosFileRetriever:
// each level, the header's SOP class deciding the kind, and the failures under the
// memory file's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/WriteReadBack.h"
#include "RetrieverTestUtil.h"

using namespace ZORVA;
using namespace RetrieverTest;

namespace memory_file_test {

// A memory file named "mem.dcs" holding the bytes, positioned at its start.
void Fill(MemoryFile& memfile, const std::vector<unsigned char>& bytes)
{
    memfile.OpenReadingWriting("mem.dcs");
    memfile.Write(bytes.data(), bytes.size());
    memfile.SeekToBeginning();
}

template <class Object>
std::vector<unsigned char> Bytes(Object& object)
{
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog log;
    EXPECT_TRUE(object.Write(memfile, log, DicosFile::enumLittleEndianExplicit)) << ListingTest::ErrorText(log);
    return std::vector<unsigned char>(memfile.GetData(), memfile.GetData() + memfile.GetSize());
}

std::vector<unsigned char> CTBytes()
{
    CT ct;
    CTTest::MakeValidCT(ct);
    CTTest::AddPatternSection(ct, 4, 3, 2, 0.0f);
    return Bytes(ct);
}

std::vector<unsigned char> AIT2DBytes()
{
    AIT2D ait;
    AIT2DTest::MakeValidAIT2D(ait);
    return Bytes(ait);
}

std::vector<unsigned char> DXBytes(bool bPresentation)
{
    DX dx;
    if (bPresentation)
        MakePresentationDX(dx);
    else
        DXTest::MakeValidDX(dx);
    return Bytes(dx);
}

std::vector<unsigned char> QRBytes()
{
    QR qr;
    QRTest::MakeValidQR(qr, QRRoot());
    return Bytes(qr);
}

std::vector<unsigned char> TDRBytes()
{
    TDR tdr;
    TDRTest::MakeValidTDR(tdr);
    return Bytes(tdr);
}

std::vector<unsigned char> HeaderBytes(const std::string& strClass, const std::string& strVersion = "V03")
{
    ListingTest::Ids ids;
    ids.sopClass = strClass;
    return ListingTest::Stream(ListingTest::With(ListingTest::Header(ids), {0x4010, 0x103A, "CS", {strVersion}}));
}

// The CT stream with another DICOS Version.
std::vector<unsigned char> CTBytesOfVersion(const std::string& strVersion)
{
    MemoryFile memfile;
    Fill(memfile, CTBytes());
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(DicosFile::Read(memfile, log, manager));
    manager.DeleteAttribute(0x4010, 0x103A);
    ModulesTest::Fill(manager, {{0x4010, 0x103A, "CS", {strVersion}}});
    ZorvaTest::ReadBackExempt exempt;
    MemoryBuffer buffer;
    EXPECT_TRUE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit));
    return std::vector<unsigned char>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// The stream with its SOP Class UID element renamed (0008,0015), which the writer
// would refuse to leave out.
std::vector<unsigned char> WithoutSopClassUID(std::vector<unsigned char> bytes)
{
    const unsigned char element[] = {0x08, 0x00, 0x16, 0x00, 'U', 'I'};
    for (size_t i = 0; i + sizeof(element) <= bytes.size(); ++i) {
        if (std::equal(element, element + sizeof(element), bytes.begin() + i)) {
            bytes[i + 2] = 0x15;
            return bytes;
        }
    }
    ADD_FAILURE() << "no SOP Class UID element";
    return bytes;
}

}  // namespace memory_file_test

using namespace memory_file_test;

TEST(RetrieverMemoryFileTest, EachLevelAndFailure)
{
    enum Level { kTag, kModule, kUser };
    struct Case {
        const char* pName;
        Level nLevel;
        std::vector<unsigned char> bytes;
        bool bResult;
        std::string strEvent;
        std::string strLogPart;  // "" for none
    };
    const std::string kNoClass = "Could not file SOP Class UID";
    const std::vector<unsigned char> noClass = WithoutSopClassUID(HeaderBytes(ListingTest::Uid501(".1")));
    const std::vector<unsigned char> garbage(300, 0x41);
    const Case cases[] = {
        {"tag level CT", kTag, CTBytes(), true, "AttributeManager mem.dcs:- obj+px", ""},
        {"tag level ignores the class", kTag, HeaderBytes("1.2.840.10008.1.1"), true, "AttributeManager mem.dcs:-", ""},
        {"module level CT", kModule, CTBytes(), true, "CTModule", ""},
        {"module level AIT2D", kModule, AIT2DBytes(), true, "AIT2DModule", ""},
        {"user level CT", kUser, CTBytes(), true, "CT", ""},
        {"user level AIT2D", kUser, AIT2DBytes(), true, "AIT2D", ""},
        {"module level DX for processing", kModule, DXBytes(false), true, "DXModule", ""},
        {"user level DX for processing", kUser, DXBytes(false), true, "DX", ""},
        {"module level DX for presentation", kModule, DXBytes(true), true, "DXModule", ""},
        {"user level DX for presentation", kUser, DXBytes(true), true, "DX", ""},
        {"module level QR", kModule, QRBytes(), true, "QRModule", ""},
        {"user level QR", kUser, QRBytes(), true, "QR", ""},
        {"module level TDR", kModule, TDRBytes(), true, "TDRModule", ""},
        {"user level TDR", kUser, TDRBytes(), true, "TDR", ""},
        {"a QR that fails to read", kUser, HeaderBytes(ListingTest::Uid501(".6")), false, "FileError mem.dcs", "Error"},
        {"a TDR module that fails to read", kModule, HeaderBytes(ListingTest::Uid501(".3")), false, "FileError mem.dcs",
         "Error"},
        {"verification class", kUser, HeaderBytes("1.2.840.10008.1.1"), false, "FileError mem.dcs",
         "Unknown SOP Class UID 1.2.840.10008.1.1"},
        {"class 501.1.7 at module level", kModule, HeaderBytes(ListingTest::Uid501(".1.7")), false,
         "FileError mem.dcs", "Unknown SOP Class UID " + ListingTest::Uid501(".1.7")},
        {"no SOP Class UID at module level", kModule, noClass, false, "FileError mem.dcs", kNoClass},
        {"no SOP Class UID at user level", kUser, noClass, false, "FileError mem.dcs", kNoClass},
        {"not a DICOS stream", kModule, garbage, false, "FileError mem.dcs", "Error"},
        {"not a DICOS stream at tag level", kTag, garbage, false, "FileError mem.dcs", "Error"},
        {"a CT header without its modules", kUser, HeaderBytes(ListingTest::Uid501(".1")), false, "FileError mem.dcs",
         "Error"},
        {"the aggregates' reads check the DICOS Version", kUser, CTBytesOfVersion("V04"), false, "FileError mem.dcs",
         "Error"},
        {"an accepted older version", kModule, CTBytesOfVersion("V02A"), true, "CTModule", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        // The same through both retrievers.
        auto retrieve = [&](auto& retriever, RecordingCallback& callback, MemoryFile& memfile) {
            retriever.SetCallback(&callback);
            if (c.nLevel == kTag)
                retriever.SetPreferTagLevel();
            else if (c.nLevel == kModule)
                retriever.SetPreferModuleLevel();
            return retriever.Retrieve(memfile);
        };
        for (int nRoad = 0; nRoad < 2; ++nRoad) {
            SCOPED_TRACE(nRoad == 0 ? "DicosDataRetriever" : "DicosFileRetriever");
            RecordingCallback callback;
            MemoryFile memfile;
            Fill(memfile, c.bytes);
            DicosDataRetriever dataRetriever;
            DicosFileRetriever fileRetriever;
            const bool bResult = nRoad == 0 ? retrieve(dataRetriever, callback, memfile)
                                            : retrieve(fileRetriever, callback, memfile);
            EXPECT_EQ(bResult, c.bResult);
            EXPECT_EQ(callback.m_vEvents, std::vector<std::string>{c.strEvent});
            if (!c.strLogPart.empty() && !callback.m_vLogs.empty()) {
                EXPECT_NE(callback.m_vLogs[0].find(c.strLogPart), std::string::npos) << callback.m_vLogs[0];
            }
        }
    }
}

TEST(RetrieverMemoryFileTest, ReadsTheWholeStreamAndUsesTheMemoryManager)
{
    RecordingCallback callback;
    CountingMemoryManager memory;
    DicosFileRetriever retriever;
    retriever.SetCallback(&callback);
    retriever.SetMemoryManager(&memory);
    EXPECT_EQ(retriever.GetMemoryManager(), &memory);
    MemoryFile memfile;
    Fill(memfile, CTBytes());
    memfile.SeekToEnd();  // as a write leaves it
    EXPECT_TRUE(retriever.Retrieve(memfile));
    EXPECT_EQ(callback.m_vEvents, std::vector<std::string>{"CT"}) << callback.m_vLogs[0];
    EXPECT_GT(memory.m_nAllocations, 0u);
}

TEST(RetrieverMemoryFileTest, NoCallbackAndAllocatorEntries)
{
    MemoryFile memfile;
    Fill(memfile, CTBytes());
    DicosFileRetriever retriever;
    EXPECT_FALSE(retriever.Retrieve(memfile));

    RecordingCallback callback;
    retriever.SetCallback(&callback);
    Utils::APIAllocators allocators;
    allocators.m_pfnCT = []() -> CT* { return nullptr; };
    allocators.m_pfnCTModule = []() -> CTModule* { return nullptr; };
    retriever.SetCustomAllocators(allocators);
    for (bool bModule : {false, true}) {
        callback.m_vEvents.clear();
        callback.m_vLogs.clear();
        if (bModule)
            retriever.SetPreferModuleLevel();
        memfile.SeekToBeginning();
        EXPECT_FALSE(retriever.Retrieve(memfile));
        EXPECT_EQ(callback.m_vEvents, std::vector<std::string>{"FileError mem.dcs"});
        EXPECT_NE(callback.m_vLogs[0].find("Failed allocating memory"), std::string::npos) << callback.m_vLogs[0];
    }
}
