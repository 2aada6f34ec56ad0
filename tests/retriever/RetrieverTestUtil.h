// Helpers of the retriever tests: a callback that records every call as one line,
// a memory manager that counts the slices it is asked for, and the test files
// written once per program by the toolkit's user-level writers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "../listing/ListingTestUtil.h"
#include "../modules/PeerUtil.h"
#include "../userapi/ait/AIT2DTestUtil.h"
#include "../userapi/ait/AIT3DTestUtil.h"
#include "../userapi/ct/CTTestUtil.h"
#include "../userapi/dx/DXTestUtil.h"
#include "../userapi/qr/QRTestUtil.h"
#include "../userapi/tdr/TDRTestUtil.h"
#include "memory/IMemoryManager.h"
#include "modality/aggregates/DXModule.h"
#include "modality/aggregates/QRModule.h"
#include "modality/aggregates/TDRModule.h"
#include "retriever/DicosDataRetriever.h"
#include "retriever/DicosFileRetriever.h"

namespace RetrieverTest {

using namespace ZORVA;

inline std::string BaseName(const Filename& filename) { return filename.GetNameAndExtension(); }

inline bool HasPixelData(AttributeManager& manager)
{
    return manager.HasAttribute(0x7FE0, 0x0010) || manager.HasAttribute(0x7FE0, 0x0011) ||
           manager.HasAttribute(0x7FE0, 0x0012) || manager.HasAttribute(0x7FE0, 0x0013);
}

// Records each call as one line: "<kind> <file>:<manager> ..." for a delivery, where
// <manager> is "-" (none), "m" (a manager without pixel data) or "m+px"; the tag
// level adds " obj+px" when the delivered manager holds pixel data. A failure is
// "FileError <file>" or "InstanceError <SOP Instance UID>"; its log's error lines go
// to m_vLogs (one entry per call, "" for a delivery).
class RecordingCallback : public IRetrieveCallback {
public:
    void OnRetrieveFileError(const Filename& filename, ErrorLog& errorlog) override
    {
        Add("FileError " + BaseName(filename), errorlog);
    }
    void OnRetrieveSopInstanceError(const DicosFileListing::Series::SopInstanceFiles& instance,
                                    ErrorLog& errorlog) override
    {
        Add(std::string("InstanceError ") + (instance.m_dsSopInstanceUID.Get() ? instance.m_dsSopInstanceUID.Get() : ""),
            errorlog);
    }
    void OnRetrieveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) override
    {
        std::string strLine = Describe("AttributeManager", data);
        if (data.m_pData && HasPixelData(*data.m_pData))
            strLine += " obj+px";
        Deliver(strLine, data, errorlog);
    }
    void OnRetrieveDicosFile(Utils::DicosData<CTModule>& d, ErrorLog& l) override { Deliver("CTModule", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<DXModule>& d, ErrorLog& l) override { Deliver("DXModule", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<AIT2DModule>& d, ErrorLog& l) override { Deliver("AIT2DModule", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<AIT3DModule>& d, ErrorLog& l) override { Deliver("AIT3DModule", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<QRModule>& d, ErrorLog& l) override { Deliver("QRModule", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<TDRModule>& d, ErrorLog& l) override { Deliver("TDRModule", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<CT>& d, ErrorLog& l) override { Deliver("CT", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<DX>& d, ErrorLog& l) override { Deliver("DX", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<AIT2D>& d, ErrorLog& l) override { Deliver("AIT2D", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<AIT3D>& d, ErrorLog& l) override { Deliver("AIT3D", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<QR>& d, ErrorLog& l) override { Deliver("QR", d, l); }
    void OnRetrieveDicosFile(Utils::DicosData<TDR>& d, ErrorLog& l) override { Deliver("TDR", d, l); }
    bool OnVerifyDicosFiles() override { return m_bVerify; }

    std::vector<std::string> m_vEvents;
    std::vector<std::string> m_vLogs;
    // The objects delivered, in order (their addresses only: they may be gone).
    std::vector<const void*> m_vObjects;
    bool m_bVerify = true;
    // Runs after every call (a test may change the retriever there).
    std::function<void()> m_onCall;

private:
    template <class T>
    static std::string Describe(const std::string& strKind, Utils::DicosData<T>& data)
    {
        std::string strLine = strKind;
        for (std::uint32_t i = 0; i < data.m_vAttributeManagers.GetSize(); ++i) {
            AttributeManager* pManager = data.m_vAttributeManagers[i].second;
            strLine += " " + BaseName(data.m_vAttributeManagers[i].first) + ":" +
                       (pManager == nullptr ? "-" : HasPixelData(*pManager) ? "m+px" : "m");
        }
        return strLine;
    }
    template <class T>
    void Deliver(const std::string& strKind, Utils::DicosData<T>& data, ErrorLog& errorlog)
    {
        m_vObjects.push_back(data.m_pData);
        Add(strKind.find(' ') == std::string::npos ? Describe(strKind, data) : strKind, errorlog);
    }
    void Add(const std::string& strLine, ErrorLog& errorlog)
    {
        m_vEvents.push_back(strLine);
        m_vLogs.push_back(errorlog.NumErrors() > 0 ? ListingTest::ErrorText(errorlog) : std::string());
        if (m_onCall)
            m_onCall();
    }
};

// Declines every block (the toolkit then allocates it) and counts the requests.
class CountingMemoryManager : public IMemoryManager {
public:
    bool OnAllocate(MemoryBuffer&, std::uint64_t) override
    {
        ++m_nAllocations;
        return false;
    }
    bool OnDeallocate(MemoryBuffer&) override { return false; }
    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return MemoryBuffer::enumPolicy_OwnsData; }

    std::uint32_t m_nAllocations = 0;
};

// The SOP Instance UIDs of the test objects.
inline const char* CTInstanceUID() { return "1.2.826.0.1.3680043.2.1125.44.4"; }
inline const char* AIT3DInstanceUID() { return "1.2.826.0.1.3680043.2.1125.45.3"; }
inline const char* AIT2DInstanceUID() { return "1.2.826.0.1.3680043.2.1125.45.1.3"; }
inline const char* DXInstanceUID() { return "1.2.826.0.1.3680043.2.1125.46.1.3"; }
inline const char* QRRoot() { return "1.2.826.0.1.3680043.2.1125.48"; }
inline const char* QRInstanceUID() { return "1.2.826.0.1.3680043.2.1125.48.3"; }
inline const char* TDRInstanceUID() { return "1.2.826.0.1.3680043.2.1125.47.3"; }

// A DX for presentation (the DX of the tests is for processing).
inline void MakePresentationDX(DX& dx)
{
    DXTest::MakeValidDX(dx, static_cast<unsigned short>(7));
    dx.SetPresentationIntentType(DXTypes::DXSeries::enumPresentation);
    dx.SetWindowCenterAndWidth(40.0f, 80.0f);
    dx.SetSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.46.1.5"));
}

// A CT of three sections in three slice sizes (4 x 4, 8 x 8, 6 x 6: three files), in
// the order of their positions.
inline void MakeThreeFileCT(CT& ct)
{
    CTTest::MakeValidCT(ct);
    CTTest::AddPatternSection(ct, 4, 4, 2, 0.0f, 2000);
    CTTest::AddPatternSection(ct, 8, 8, 2, 10.0f, 0);
    CTTest::AddPatternSection(ct, 6, 6, 3, 30.0f, 1000);
}

inline void MakeAIT3D(AIT3D& ait)
{
    AIT3DTest::MakeValidAIT3D(ait);
    AIT3DTest::AddPatternSection(ait, 5, 4, 3, 0.0f);
}

// The files every test of the program reads, written once into a scratch folder:
//   ct/scan0000.dcs .. scan0002.dcs  one CT instance of three files
//   ait3d.dcs, ait2d.dcs              one AIT3D, one AIT2D
//   dx.dcs, dx_pres.dcs               a DX for processing, one for presentation
//   qr.dcs, tdr.dcs                   one QR, one TDR
//   u0.dcs, u1.dcs, u2.dcs            one instance of SOP class 501.1.7 (a header only)
class TestFiles {
public:
    static const TestFiles& Get()
    {
        static TestFiles files;
        return files;
    }

    std::string Path(const std::string& strName) const { return m_folder.Path() + strName; }
    Filename File(const std::string& strName) const { return Filename(Path(strName)); }

    DicosFileListing::Series::SopInstanceFiles CTInstance() const
    {
        return Record(CTInstanceUID(), ListingTest::Uid501(".1"), {"ct/scan0000.dcs", "ct/scan0001.dcs", "ct/scan0002.dcs"});
    }
    DicosFileListing::Series::SopInstanceFiles Record(const std::string& strInstance, const std::string& strClass,
                                                      const std::vector<std::string>& vNames) const
    {
        DicosFileListing::Series::SopInstanceFiles record;
        for (const std::string& strName : vNames)
            record.m_arrayFilenames.Add(File(strName));
        record.m_dsSopInstanceUID = strInstance.c_str();
        record.m_dsSopClassUID = strClass.c_str();
        return record;
    }

    std::string m_strAIT3DClass;
    std::string m_strAIT2DClass;
    std::string m_strDXClass;
    std::string m_strDXPresentationClass;

private:
    TestFiles()
    {
        EXPECT_FALSE(m_folder.Path().empty());
        ::mkdir(Path("ct").c_str(), 0755);
        ErrorLog log;
        {
            CT ct;
            MakeThreeFileCT(ct);
            EXPECT_TRUE(ct.Write(File("ct/scan.dcs"), log, DicosFile::enumLittleEndianExplicit)) << ListingTest::ErrorText(log);
        }
        {
            AIT3D ait;
            MakeAIT3D(ait);
            EXPECT_TRUE(ait.Write(File("ait3d.dcs"), log, DicosFile::enumLittleEndianExplicit)) << ListingTest::ErrorText(log);
            m_strAIT3DClass = ait.GetSopClassUID().Get();
        }
        {
            AIT2D ait;
            AIT2DTest::MakeValidAIT2D(ait);
            EXPECT_TRUE(ait.Write(File("ait2d.dcs"), log, DicosFile::enumLittleEndianExplicit)) << ListingTest::ErrorText(log);
            m_strAIT2DClass = ait.GetSopClassUID().Get();
        }
        {
            DX dx;
            DXTest::MakeValidDX(dx);
            EXPECT_TRUE(dx.Write(File("dx.dcs"), log, DicosFile::enumLittleEndianExplicit)) << ListingTest::ErrorText(log);
            m_strDXClass = dx.GetSopClassUID().Get();
            DX presentation;
            MakePresentationDX(presentation);
            EXPECT_TRUE(presentation.Write(File("dx_pres.dcs"), log, DicosFile::enumLittleEndianExplicit))
                << ListingTest::ErrorText(log);
            m_strDXPresentationClass = presentation.GetSopClassUID().Get();
        }
        {
            QR qr;
            QRTest::MakeValidQR(qr, QRRoot());
            EXPECT_TRUE(qr.Write(File("qr.dcs"), log, DicosFile::enumLittleEndianExplicit)) << ListingTest::ErrorText(log);
        }
        {
            TDR tdr;
            TDRTest::MakeValidTDR(tdr);
            EXPECT_TRUE(tdr.Write(File("tdr.dcs"), log, DicosFile::enumLittleEndianExplicit)) << ListingTest::ErrorText(log);
        }
        ListingTest::Ids ids;
        ids.sopClass = ListingTest::Uid501(".1.7");
        for (const char* pName : {"u0.dcs", "u1.dcs", "u2.dcs"})
            ListingTest::WriteFile(Path(pName), ListingTest::Header(ids));
    }

    ModulesTest::PeerFolder m_folder;
};

}  // namespace RetrieverTest
