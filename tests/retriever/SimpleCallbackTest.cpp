// SimpleRetrieveCallback: the extension set, and a folder written by the toolkit's
// user-level writers beside files that pydicom remade, retrieved into objects equal
// to the ones written; the module level of the same folder with its file lists.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RetrieverTestUtil.h"

using namespace ZORVA;
using namespace RetrieverTest;

namespace simple_callback_test {

std::string PeerScript() { return std::string(ZORVA_SOURCE_DIR) + "/tests/retriever/retriever_peer.py"; }

const char* const kPeerAIT2DUID = "1.2.826.0.1.3680043.2.1125.48.7.1";
const char* const kPeerDXUID = "1.2.826.0.1.3680043.2.1125.48.7.2";

void MakeTwoGroupCT(CT& ct)
{
    CTTest::MakeValidCT(ct);
    CTTest::AddPatternSection(ct, 4, 4, 2, 0.0f, 2000);
    CTTest::AddPatternSection(ct, 8, 8, 3, 10.0f, 0);
}

// One folder of the six kinds written by the toolkit (the CT in two files), and the
// AIT2D and the DX again as pydicom remade them (other SOP Instance UID, Instance
// Number 9, implicit VR little endian).
class RoundTripFolder {
public:
    RoundTripFolder()
    {
        ErrorLog log;
        Write<CT>("ct.dcs", MakeTwoGroupCT, log);
        Write<AIT3D>("ait3d.dcs", MakeAIT3D, log);
        Write<AIT2D>("ait2d.dcs", [](AIT2D& o) { AIT2DTest::MakeValidAIT2D(o); }, log);
        Write<DX>("dx.dcs", [](DX& o) { DXTest::MakeValidDX(o); }, log);
        Write<QR>("qr.dcs", [](QR& o) { QRTest::MakeValidQR(o, QRRoot()); }, log);
        Write<TDR>("tdr.dcs", [](TDR& o) { TDRTest::MakeValidTDR(o); }, log);
        m_bPeer = ModulesTest::PydicomAvailable();
        if (m_bPeer) {
            Remake("ait2d.dcs", "peer_ait2d.dcs", kPeerAIT2DUID);
            Remake("dx.dcs", "peer_dx.dcs", kPeerDXUID);
        }
    }

    std::string Path(const std::string& strName) const { return m_folder.Path() + strName; }
    const std::string& Folder() const { return m_folder.Path(); }
    bool HasPeerFiles() const { return m_bPeer; }

private:
    template <class Object, class Make>
    void Write(const std::string& strName, Make make, ErrorLog& log)
    {
        Object object;
        make(object);
        EXPECT_TRUE(object.Write(Filename(Path(strName)), log, DicosFile::enumLittleEndianExplicit))
            << strName << ": " << ListingTest::ErrorText(log);
    }
    void Remake(const std::string& strSource, const std::string& strTarget, const std::string& strUID)
    {
        int nStatus = 0;
        const std::string strOutput = ModulesTest::RunCommand(std::string(ZORVA_PYTHON) + " " + PeerScript() +
                                                                  " remake " + Path(strSource) + " " +
                                                                  Path(strTarget) + " " + strUID + " 9",
                                                              nStatus);
        EXPECT_EQ(nStatus, 0) << strOutput;
        EXPECT_EQ(strOutput, "sop_instance=" + strUID + "\ninstance_number=9\n");
    }

    ModulesTest::PeerFolder m_folder;
    bool m_bPeer = false;
};

// The object collected from the file, of its class.
template <class Object>
const Object* Collected(const SimpleRetrieveCallback& callback, const std::string& strPath)
{
    const Object* pObject = dynamic_cast<const Object*>(callback.FindObjectByFilename(strPath.c_str()));
    EXPECT_NE(pObject, nullptr) << strPath;
    return pObject;
}

}  // namespace simple_callback_test

using namespace simple_callback_test;

TEST(RetrieverSimpleCallbackTest, FileExtensions)
{
    SimpleRetrieveCallback callback;
    struct Case {
        const char* pText;
        bool bAdded;
        size_t nSize;
    };
    const Case cases[] = {{"dcm", false, 0}, {"", false, 0}, {".dcm", true, 1}, {".dcm", true, 1}, {".DCM", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pText);
        EXPECT_EQ(callback.AddFileExtension(c.pText), c.bAdded);
        EXPECT_EQ(callback.m_setFileExtensions.size(), c.nSize);
    }
    SimpleRetrieveCallback lower;
    ASSERT_TRUE(lower.AddFileExtension(".img"));
    EXPECT_TRUE(lower.HasFileExtension(".img"));
    EXPECT_FALSE(lower.HasFileExtension(".IMG"));
    EXPECT_FALSE(lower.HasFileExtension("img"));
    EXPECT_TRUE(lower.VerifyDicosFiles());
}

TEST(RetrieverSimpleCallbackTest, UserLevelFolderGivesTheObjectsWritten)
{
    RoundTripFolder folder;
    SimpleRetrieveCallback callback;
    DicosDataRetriever retriever;
    retriever.SetCallback(&callback);
    ASSERT_TRUE(retriever.RetrieveFolder(Folder(folder.Folder()), false));
    const std::uint32_t nExpected = folder.HasPeerFiles() ? 8u : 6u;
    ASSERT_EQ(callback.GetNumberOfObjects(), nExpected);
    EXPECT_EQ(callback.GetObject(nExpected), nullptr);

    CT ct;
    MakeTwoGroupCT(ct);
    // A CT of several files carries the full path of its first file.
    const CT* pCT = Collected<CT>(callback, folder.Path("ct0000.dcs"));
    ASSERT_NE(pCT, nullptr);
    EXPECT_TRUE(*pCT == ct);
    EXPECT_EQ(pCT->GetNumberOfSections(), 2u);
    EXPECT_EQ(callback.FindObjectByFilename(folder.Path("ct0001.dcs").c_str()), nullptr);
    AIT3D ait3d;
    MakeAIT3D(ait3d);
    const AIT3D* pAIT3D = Collected<AIT3D>(callback, folder.Path("ait3d.dcs"));
    EXPECT_TRUE(pAIT3D && *pAIT3D == ait3d);
    AIT2D ait2d;
    AIT2DTest::MakeValidAIT2D(ait2d);
    const AIT2D* pAIT2D = Collected<AIT2D>(callback, folder.Path("ait2d.dcs"));
    EXPECT_TRUE(pAIT2D && *pAIT2D == ait2d);
    DX dx;
    DXTest::MakeValidDX(dx);
    const DX* pDX = Collected<DX>(callback, folder.Path("dx.dcs"));
    EXPECT_TRUE(pDX && *pDX == dx);
    QR qr;
    QRTest::MakeValidQR(qr, QRRoot());
    const QR* pQR = Collected<QR>(callback, folder.Path("qr.dcs"));
    EXPECT_TRUE(pQR && *pQR == qr);
    TDR tdr;
    TDRTest::MakeValidTDR(tdr);
    const TDR* pTDR = Collected<TDR>(callback, folder.Path("tdr.dcs"));
    EXPECT_TRUE(pTDR && *pTDR == tdr);

    if (!folder.HasPeerFiles())
        GTEST_SKIP() << "pydicom is needed for the remade files";
    // pydicom's files: the values pydicom set, every other value as written.
    ait2d.SetSopInstanceUID(DcsUniqueIdentifier(kPeerAIT2DUID));
    ait2d.SetInstanceNumber(9);
    const AIT2D* pPeerAIT2D = Collected<AIT2D>(callback, folder.Path("peer_ait2d.dcs"));
    ASSERT_NE(pPeerAIT2D, nullptr);
    EXPECT_STREQ(pPeerAIT2D->GetSopInstanceUID().Get(), kPeerAIT2DUID);
    EXPECT_EQ(pPeerAIT2D->GetInstanceNumber(), 9);
    EXPECT_TRUE(*pPeerAIT2D == ait2d);
    dx.SetSopInstanceUID(DcsUniqueIdentifier(kPeerDXUID));
    dx.SetInstanceNumber(9);
    const DX* pPeerDX = Collected<DX>(callback, folder.Path("peer_dx.dcs"));
    ASSERT_NE(pPeerDX, nullptr);
    EXPECT_EQ(pPeerDX->GetInstanceNumber(), 9);
    EXPECT_TRUE(*pPeerDX == dx);
}

TEST(RetrieverSimpleCallbackTest, ModuleLevelFolderCarriesFilesAndManagersWithoutPixelData)
{
    RoundTripFolder folder;
    RecordingCallback recording;
    DicosDataRetriever retriever;
    retriever.SetCallback(&recording);
    retriever.SetPreferModuleLevel();
    ASSERT_TRUE(retriever.RetrieveFolder(Folder(folder.Folder()), false));
    std::map<std::string, int> kinds;
    for (const std::string& strEvent : recording.m_vEvents) {
        SCOPED_TRACE(strEvent);
        const size_t nSpace = strEvent.find(' ');
        ASSERT_NE(nSpace, std::string::npos);
        ++kinds[strEvent.substr(0, nSpace)];
        // one file with its manager, without Pixel Data
        EXPECT_EQ(strEvent.find(' ', nSpace + 1), std::string::npos);
        EXPECT_EQ(strEvent.substr(strEvent.size() - 2), ":m");
    }
    const int nPeer = folder.HasPeerFiles() ? 1 : 0;
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"AIT2DModule", 1 + nPeer},
                                                 {"AIT3DModule", 1},
                                                 {"CTModule", 2},
                                                 {"DXModule", 1 + nPeer},
                                                 {"QRModule", 1},
                                                 {"TDRModule", 1}}));

    // The tag and module levels collect nothing into a SimpleRetrieveCallback.
    for (bool bTag : {false, true}) {
        SimpleRetrieveCallback callback;
        retriever.SetCallback(&callback);
        if (bTag)
            retriever.SetPreferTagLevel();
        EXPECT_TRUE(retriever.RetrieveFolder(Folder(folder.Folder()), false));
        EXPECT_EQ(callback.GetNumberOfObjects(), 0u);
    }
}

TEST(RetrieverSimpleCallbackTest, FileNamesOfCollectedObjects)
{
    const TestFiles& files = TestFiles::Get();
    SimpleRetrieveCallback callback;
    DicosDataRetriever retriever;
    retriever.SetCallback(&callback);
    const DicosFileListing::Series::SopInstanceFiles tdr =
        files.Record(TDRInstanceUID(), ListingTest::Uid501(".3"), {"tdr.dcs"});
    ASSERT_TRUE(retriever.Retrieve(files.CTInstance()));
    ASSERT_TRUE(retriever.Retrieve(tdr));
    ASSERT_TRUE(retriever.Retrieve(tdr));
    ASSERT_EQ(callback.GetNumberOfObjects(), 3u);
    EXPECT_EQ(callback.GetObject(0)->GetModality(), IODCommon::enumCT);
    EXPECT_EQ(callback.GetObject(1)->GetModality(), IODCommon::enumTDR);
    EXPECT_EQ(callback.GetObject(0)->GetSourceFilename(), files.Path("ct/scan0000.dcs"));
    // Two objects of one file: the first collected is found.
    EXPECT_EQ(callback.FindObjectByFilename(files.Path("tdr.dcs").c_str()), callback.GetObject(1));
    EXPECT_EQ(callback.FindObjectByFilename(nullptr), nullptr);
    EXPECT_EQ(callback.FindObjectByFilename(""), nullptr);

    // A memory file lists no file: the object's file name is empty.
    MemoryFile memfile;
    memfile.OpenReadingWriting("tdr.dcs");
    TDR written;
    TDRTest::MakeValidTDR(written);
    ErrorLog log;
    ASSERT_TRUE(written.Write(memfile, log, DicosFile::enumLittleEndianExplicit));
    ASSERT_TRUE(retriever.Retrieve(memfile));
    ASSERT_EQ(callback.GetNumberOfObjects(), 4u);
    EXPECT_EQ(callback.GetObject(3)->GetSourceFilename(), "");
    EXPECT_EQ(callback.FindObjectByFilename(""), callback.GetObject(3));
    const SimpleRetrieveCallback& constant = callback;
    EXPECT_EQ(constant.GetObject(3), callback.GetObject(3));
    EXPECT_EQ(constant.FindObjectByFilename(""), callback.GetObject(3));
}
