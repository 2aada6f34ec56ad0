// Helpers of the delivery tests: a receive callback that records every delivery with the
// object it got (taken out of its container), a server on 127.0.0.1 listening in a given
// form, and the files of every DICOS kind written by the toolkit.
#ifndef ZORVA_TESTS_NETWORK_DELIVERY_DELIVERYTESTSUPPORT_H
#define ZORVA_TESTS_NETWORK_DELIVERY_DELIVERYTESTSUPPORT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "attributes/AttributeString.h"
#include "modality/aggregates/AIT3DModuleTestUtil.h"
#include "modality/aggregates/AggregateTestUtil.h"
#include "modality/aggregates/CTModuleTestUtil.h"
#include "network/server/ServerTestSupport.h"
#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
#include "userapi/CT.h"
#include "userapi/DX.h"
#include "userapi/QR.h"
#include "userapi/TDR.h"
#include "userapi/ct/CTTestUtil.h"

namespace DeliveryTest {

using namespace ZORVA;
using namespace ZORVA::Network;
using ServerTest::Text;

// One delivery: its kind ("CTModule", "CT", "AttributeManager", ..., "error", "begin",
// "end", "connected", "disconnected", "echo"), the object taken out of the container,
// the container's list and session fields, and the log.
struct Received {
    std::string strKind;
    std::shared_ptr<void> pObject;
    uint32_t nManagers = 0;
    bool bManagerHasPixelData = false;
    std::string strSession;
    std::string strClientIP;
    uint32_t nClientPort = 0;
    uint32_t nServerPort = 0;
    uint64_t nDataSize = 0;
    uint64_t nTransferUs = 0;
    std::string strLog;
};

class Recorder : public IReceiveCallback {
public:
    // Called at the start of every delivery (a slow or throwing user, say).
    std::function<void(const std::string&)> onDelivery;

#define ZORVA_RECORDER_FILE(T)                                                          \
    void OnReceiveDicosFile(Utils::DicosData<T>& data, ErrorLog& errorlog) override \
    {                                                                               \
        File(#T, data, errorlog);                                                   \
    }
    ZORVA_RECORDER_FILE(AttributeManager)
    ZORVA_RECORDER_FILE(CTModule)
    ZORVA_RECORDER_FILE(DXModule)
    ZORVA_RECORDER_FILE(AIT2DModule)
    ZORVA_RECORDER_FILE(AIT3DModule)
    ZORVA_RECORDER_FILE(QRModule)
    ZORVA_RECORDER_FILE(TDRModule)
    ZORVA_RECORDER_FILE(CT)
    ZORVA_RECORDER_FILE(DX)
    ZORVA_RECORDER_FILE(AIT2D)
    ZORVA_RECORDER_FILE(AIT3D)
    ZORVA_RECORDER_FILE(QR)
    ZORVA_RECORDER_FILE(TDR)
#undef ZORVA_RECORDER_FILE

    void OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData& sd) override
    {
        Received r = Session("error", sd);
        r.strLog = Text(errorlog.GetErrorLog());
        Add(std::move(r));
    }
    void OnReceiveDicosEcho(Utils::SessionData& sd, ErrorLog&) override { Add(Session("echo", sd)); }
    void OnBeginSession(Utils::SessionData& sd) override { Add(Session("begin", sd)); }
    void OnEndSession(Utils::SessionData& sd) override { Add(Session("end", sd)); }
    void OnConnected(Utils::SessionData& sd) override { Add(Session("connected", sd)); }
    void OnDisconnected(Utils::SessionData& sd) override { Add(Session("disconnected", sd)); }

    bool WaitFor(const std::string& strKind, size_t nCount, int nMs = 30000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_for(lock, std::chrono::milliseconds(nMs), [&] { return CountLocked(strKind) >= nCount; });
    }
    std::vector<Received> All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    // The data deliveries and error records, in delivery order.
    std::vector<Received> Data()
    {
        std::vector<Received> v;
        for (const Received& r : All()) {
            if (r.strKind != "begin" && r.strKind != "end" && r.strKind != "connected" &&
                r.strKind != "disconnected" && r.strKind != "echo") {
                v.push_back(r);
            }
        }
        return v;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.clear();
    }

private:
    template <class T>
    void File(const char* pKind, Utils::DicosData<T>& data, ErrorLog& errorlog)
    {
        if (onDelivery) onDelivery(pKind);
        Received r;
        r.strKind = pKind;
        r.nManagers = data.m_vAttributeManagers.GetSize();
        if (r.nManagers > 0 && data.m_vAttributeManagers[0].second != nullptr) {
            r.bManagerHasPixelData = data.m_vAttributeManagers[0].second->HasAttribute(Tag(0x7FE0, 0x0010));
        }
        r.strSession = Text(data.GetSessionID());
        r.strClientIP = Text(data.GetClientIP());
        r.nClientPort = static_cast<uint32_t>(data.GetClientPort());
        r.nServerPort = data.GetServerPort();
        r.nDataSize = data.GetDataSize();
        r.nTransferUs = data.GetTransferDuration();
        r.strLog = Text(errorlog.GetErrorLog());
        r.pObject = std::shared_ptr<T>(data.TakeData());
        Add(std::move(r));
    }
    static Received Session(const char* pKind, Utils::SessionData& sd)
    {
        Received r;
        r.strKind = pKind;
        r.strSession = Text(sd.m_strSessionID);
        return r;
    }
    size_t CountLocked(const std::string& strKind)
    {
        size_t n = 0;
        for (const Received& r : m_received) n += r.strKind == strKind ? 1 : 0;
        return n;
    }
    void Add(Received r)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back(std::move(r));
        }
        m_wake.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Received> m_received;
};

// A server on 127.0.0.1 at a free port delivering in the given form.
struct Server {
    Recorder recorder;  // outlives the server
    DcsServer server;
    int32_t nPort = 0;

    bool Start(IDcsServer::RETRIEVE_METHOD nMethod, bool bAtSessionEnd = false)
    {
        if (!server.SetIP(DcsString("127.0.0.1")) || !server.SetPort(0)) return false;
        if (!server.StartListening(recorder, nullptr, nMethod, bAtSessionEnd)) return false;
        nPort = server.GetPort();
        return nPort > 0;
    }
    std::string Port() const { return std::to_string(nPort); }
};

// One file sent in the tests: its path, the kind it reads as at module and user level.
struct SentFile {
    std::string strPath;
    std::string strModuleKind;  // "" for a class with no aggregate
    std::string strUserKind;
};

const char* const kDicomCTClass = "1.2.840.10008.5.1.4.1.1.2";

// The files of every kind, written by the toolkit into a new folder, in sending order: the
// two files of a CT of two slice sizes (one SOP instance), AIT3D, AIT2D, DX, QR, TDR, and a
// DICOM CT (the first CT file with the DICOM class).
inline std::vector<SentFile> MakeKindFiles()
{
    const std::string strFolder = ServerTest::TempFolder();
    std::vector<SentFile> v;
    CT ct;
    CTTest::MakeThreeSectionCT(ct);
    Array1D<std::pair<Filename, ErrorLog> > vLogs;
    if (!ct.Write(Filename((strFolder + "/ct.dcs").c_str()), vLogs, DicosFile::enumLittleEndianExplicit)) return v;
    v.push_back({strFolder + "/ct0000.dcs", "CTModule", "CT"});
    v.push_back({strFolder + "/ct0001.dcs", "CTModule", "CT"});
    ErrorLog log;
    bool bGood = AggregateTest::ValidAIT3D().Write(Filename((strFolder + "/ait3d.dcs").c_str()),
                                                   DicosFile::enumLittleEndianExplicit, log);
    bGood = bGood && AggregateTest::ValidAIT2D().Write(Filename((strFolder + "/ait2d.dcs").c_str()),
                                                       DicosFile::enumLittleEndianExplicit, log);
    bGood = bGood && AggregateTest::ValidDX().Write(Filename((strFolder + "/dx.dcs").c_str()),
                                                    DicosFile::enumLittleEndianExplicit, log);
    bGood = bGood && AggregateTest::ValidQR().Write(Filename((strFolder + "/qr.dcs").c_str()),
                                                    DicosFile::enumLittleEndianExplicit, log);
    bGood = bGood && AggregateTest::ValidTDR().Write(Filename((strFolder + "/tdr.dcs").c_str()),
                                                     DicosFile::enumLittleEndianExplicit, log);
    AttributeManager dicom;
    bGood = bGood && dicom.ReadFile(Filename((strFolder + "/ct0000.dcs").c_str()), log, false);
    AttributeString sopClass(DcsString(kDicomCTClass), AttributeString::enumUI);
    sopClass.SetTag(0x0008, 0x0016);
    bGood = bGood && dicom.AddAttribute(sopClass);
    bGood = bGood && DicosFile::Write(Filename((strFolder + "/dicomct.dcs").c_str()), log, dicom,
                                      DicosFile::enumLittleEndianExplicit);
    EXPECT_TRUE(bGood) << Text(log.GetErrorLog());
    if (!bGood) return std::vector<SentFile>();
    v.push_back({strFolder + "/ait3d.dcs", "AIT3DModule", "AIT3D"});
    v.push_back({strFolder + "/ait2d.dcs", "AIT2DModule", "AIT2D"});
    v.push_back({strFolder + "/dx.dcs", "DXModule", "DX"});
    v.push_back({strFolder + "/qr.dcs", "QRModule", "QR"});
    v.push_back({strFolder + "/tdr.dcs", "TDRModule", "TDR"});
    v.push_back({strFolder + "/dicomct.dcs", "", ""});
    return v;
}

// The object a file reads as at the given kind, compared with the delivered one: "" when
// equal, else what differs.
template <class T>
std::string CompareRead(const std::string& strPath, const std::shared_ptr<void>& pObject)
{
    T expected;
    ErrorLog log;
    bool bRead = false;
    if constexpr (std::is_same<T, QRModule>::value || std::is_same<T, TDRModule>::value) {
        bRead = expected.Read(Filename(strPath.c_str()), log);
    } else {
        bRead = expected.Read(Filename(strPath.c_str()), log, nullptr);
    }
    if (!bRead) return "Read failed: " + Text(log.GetErrorLog());
    if (!pObject) return "no object delivered";
    return expected == *std::static_pointer_cast<T>(pObject) ? "" : "the delivered object differs from Read's";
}

inline std::string CompareWithFile(const std::string& strKind, const std::string& strPath,
                                   const std::shared_ptr<void>& pObject)
{
    if (strKind == "CTModule") return CompareRead<CTModule>(strPath, pObject);
    if (strKind == "AIT2DModule") return CompareRead<AIT2DModule>(strPath, pObject);
    if (strKind == "AIT3DModule") return CompareRead<AIT3DModule>(strPath, pObject);
    if (strKind == "DXModule") return CompareRead<DXModule>(strPath, pObject);
    if (strKind == "QRModule") return CompareRead<QRModule>(strPath, pObject);
    if (strKind == "TDRModule") return CompareRead<TDRModule>(strPath, pObject);
    if (strKind == "CT") return CompareRead<CT>(strPath, pObject);
    if (strKind == "AIT2D") return CompareRead<AIT2D>(strPath, pObject);
    if (strKind == "AIT3D") return CompareRead<AIT3D>(strPath, pObject);
    if (strKind == "DX") return CompareRead<DX>(strPath, pObject);
    if (strKind == "QR") return CompareRead<QR>(strPath, pObject);
    if (strKind == "TDR") return CompareRead<TDR>(strPath, pObject);
    if (strKind == "AttributeManager") {
        AttributeManager expected;
        ErrorLog log;
        if (!expected.ReadFile(Filename(strPath.c_str()), log, false)) return "ReadFile failed";
        if (!pObject) return "no object delivered";
        AttributeManager& got = *std::static_pointer_cast<AttributeManager>(pObject);
        DcsString a;
        DcsString b;
        expected.GetSopInstanceUID(a);
        got.GetSopInstanceUID(b);
        if (Text(a) != Text(b)) return "another SOP instance";
        return expected.HasAttribute(Tag(0x7FE0, 0x0010)) == got.HasAttribute(Tag(0x7FE0, 0x0010))
                   ? ""
                   : "pixel data differ";
    }
    return "unknown kind " + strKind;
}

inline std::vector<std::string> StorescuArgs(int32_t nPort, const std::vector<SentFile>& vFiles,
                                             const std::vector<std::string>& vExtra = {"-xe"})
{
    std::vector<std::string> v = {"storescu", "-R", "-nh", "-to", "20", "-aet", "CLIENT", "-aec", "SERVER"};
    v.insert(v.end(), vExtra.begin(), vExtra.end());
    v.push_back("127.0.0.1");
    v.push_back(std::to_string(nPort));
    for (const SentFile& f : vFiles) v.push_back(f.strPath);
    return v;
}

}  // namespace DeliveryTest

#endif  // ZORVA_TESTS_NETWORK_DELIVERY_DELIVERYTESTSUPPORT_H
