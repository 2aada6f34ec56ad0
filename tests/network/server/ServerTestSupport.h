// Helpers of the server tests: a receive callback that records what the server
// delivers, an authentication callback with fixed answers, a server on 127.0.0.1
// (port 0), DCMTK tools run with a bounded time and their output kept, files made by
// pydicom, and a raw-socket peer built from the protocol classes.
#ifndef ZORVA_TESTS_NETWORK_SERVER_SERVERTESTSUPPORT_H
#define ZORVA_TESTS_NETWORK_SERVER_SERVERTESTSUPPORT_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/DicosData.h"
#include "core/MemoryFile.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/DIMSE.h"
#include "network/protocol/PDU.h"
#include "network/protocol/PDataTF.h"
#include "network/server/DcsServer.h"
#include "network/transport/PDUTransport.h"
#include "network/transport/Socket.h"

namespace ServerTest {

using namespace ZORVA;
using namespace ZORVA::Network;
using Bytes = std::vector<uint8_t>;

inline std::string Text(const DcsString& str) { return str.Get() != nullptr ? str.Get() : ""; }

inline std::string ServerLog(DcsServer& server)
{
    DcsString log;
    server.GetErrorLog(log);
    return Text(log);
}

// One thing the server delivered.
struct Delivery {
    std::string strKind;  // ready, connected, begin, file, echo, error, end, disconnected
    std::string strSession;
    std::string strClientApplication;
    std::string strText;  // the log of an error record
    std::shared_ptr<AttributeManager> pManager;
};

class Receiver : public IReceiveCallback {
public:
    using IReceiveCallback::OnReceiveDicosFile;
    void OnServerReady() override { Add(Delivery{"ready", "", "", "", nullptr}); }
    void OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData& sd) override
    {
        Add(Delivery{"error", Text(sd.m_strSessionID), Text(sd.m_strClientApplicationName),
                     Text(errorlog.GetErrorLog()), nullptr});
    }
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog&) override
    {
        std::shared_ptr<AttributeManager> pManager(data.TakeData());
        Add(Delivery{"file", Text(data.GetSessionID()), Text(data.GetClientApplicationName()), "", pManager});
    }
    void OnReceiveDicosEcho(Utils::SessionData& sd, ErrorLog&) override { Add(Session("echo", sd)); }
    void OnBeginSession(Utils::SessionData& sd) override { Add(Session("begin", sd)); }
    void OnEndSession(Utils::SessionData& sd) override { Add(Session("end", sd)); }
    void OnConnected(Utils::SessionData& sd) override { Add(Session("connected", sd)); }
    void OnDisconnected(Utils::SessionData& sd) override { Add(Session("disconnected", sd)); }

    size_t Count(const std::string& strKind)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Delivery& d : m_deliveries) n += d.strKind == strKind ? 1 : 0;
        return n;
    }
    // Waits at most nMs until nCount deliveries of the kind have come.
    bool WaitFor(const std::string& strKind, size_t nCount, int nMs = 20000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_for(lock, std::chrono::milliseconds(nMs), [&] {
            size_t n = 0;
            for (const Delivery& d : m_deliveries) n += d.strKind == strKind ? 1 : 0;
            return n >= nCount;
        });
    }
    std::vector<Delivery> Deliveries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_deliveries;
    }
    std::vector<Delivery> Of(const std::string& strKind)
    {
        std::vector<Delivery> v;
        for (const Delivery& d : Deliveries())
            if (d.strKind == strKind) v.push_back(d);
        return v;
    }

private:
    static Delivery Session(const char* pKind, Utils::SessionData& sd)
    {
        return Delivery{pKind, Text(sd.m_strSessionID), Text(sd.m_strClientApplicationName), "", nullptr};
    }
    void Add(Delivery d)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_deliveries.push_back(std::move(d));
        }
        m_wake.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Delivery> m_deliveries;
};

// Fixed answers; counts the calls and keeps the last user name and passcode seen.
class Authenticator : public IClientAuthenticationCallback {
public:
    bool bApplication = true;
    bool bUser = true;
    bool bThrow = false;
    std::string strUser;
    std::string strPasscode;
    std::string strApplication;
    int nCalls = 0;

    bool OnAuthenticateUserName(const Utils::AuthenticationData& ad) override
    {
        return Answer(ad, bUser, ad.m_strUserName == "alice" ? true : false);
    }
    bool OnAuthenticateUserNameAndPasscode(const Utils::AuthenticationData& ad) override
    {
        return Answer(ad, bUser, ad.m_strUserName == "alice" && ad.m_strPasscode == "s3cret");
    }
    bool OnAuthenticateClientApplicationName(const Utils::AuthenticationData& ad) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++nCalls;
        strApplication = Text(ad.m_strClientApplicationName);
        if (bThrow) throw std::runtime_error("refused by throwing");
        return bApplication && strApplication != "INTRUDER";
    }

private:
    bool Answer(const Utils::AuthenticationData& ad, bool bEnabled, bool bKnown)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++nCalls;
        strUser = Text(ad.m_strUserName);
        strPasscode = Text(ad.m_strPasscode);
        if (bThrow) throw std::runtime_error("refused by throwing");
        return bEnabled && bKnown;
    }
    std::mutex m_mutex;
};

// A server listening on 127.0.0.1 (or strIP) at a free port, delivering at tag level.
struct RunningServer {
    Receiver receiver;  // outlives the server, which may call it up to its destruction
    DcsServer server;
    int32_t nPort = 0;
    std::string strIP = "127.0.0.1";

    bool Start(IClientAuthenticationCallback* pAuthentication = nullptr, bool bAtSessionEnd = false)
    {
        if (!server.SetIP(DcsString(strIP.c_str())) || !server.SetPort(0)) return false;
        if (!server.StartListening(receiver, pAuthentication, IDcsServer::enumMethodTagAPI, bAtSessionEnd)) {
            return false;
        }
        nPort = server.GetPort();
        return nPort > 0;
    }
    std::string Port() const { return std::to_string(nPort); }
};

// A command run by the shell within a time limit: exit code and output (both streams).
struct ToolResult {
    int nExit = -1;
    std::string strOutput;
};

inline std::string TempFolder()
{
    char path[] = "/tmp/zorva_server_XXXXXX";
    const char* p = mkdtemp(path);
    return p != nullptr ? p : "";
}

inline std::string ReadText(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline ToolResult RunTool(const std::vector<std::string>& vArgs, int nSeconds = 30)
{
    static std::mutex s_counterMutex;
    static int s_nCounter = 0;
    static const std::string s_strFolder = TempFolder();
    int nIndex = 0;
    {
        std::lock_guard<std::mutex> lock(s_counterMutex);
        nIndex = ++s_nCounter;
    }
    const std::string strOut = s_strFolder + "/tool" + std::to_string(nIndex) + ".txt";
    std::string strCommand = "timeout -s KILL " + std::to_string(nSeconds);
    for (const std::string& a : vArgs) strCommand += " '" + a + "'";
    strCommand += " > '" + strOut + "' 2>&1";
    ToolResult result;
    const int nStatus = std::system(strCommand.c_str());
    result.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    result.strOutput = ReadText(strOut);
    return result;
}

inline bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

// Runs a pydicom script (the body of a Python program); true when it exits with 0.
inline bool Python(const std::string& strScript, std::string* pOutput = nullptr)
{
    const std::string strFolder = TempFolder();
    const std::string strFile = strFolder + "/script.py";
    {
        std::ofstream out(strFile);
        out << strScript;
    }
    const ToolResult result = RunTool({"/usr/bin/python3", strFile}, 120);
    if (pOutput != nullptr) *pOutput = result.strOutput;
    return result.nExit == 0;
}

// ---- Raw peer ---------------------------------------------------------------------------

// A peer that speaks to the server through a plain socket with the protocol classes.
struct RawPeer {
    Socket socket;

    bool Connect(int32_t nPort)
    {
        if (!socket.Connect(DcsString("127.0.0.1"), nPort, false, 2000)) return false;
        socket.SetMaxReadIdleMs(1000);
        socket.SetMaxSendIdleMs(1000);
        return true;
    }
    bool SendBytes(const Bytes& bytes)
    {
        size_t nSent = 0;
        return socket.SendBytes(bytes.data(), bytes.size(), nSent);
    }
    bool SendPDU(const PDUBase& pdu)
    {
        ErrorLog errorlog;
        return SendPDUOnSocket(pdu, socket, errorlog, false);
    }
    // The type of the next PDU the server sends, its body in vBody; 0 when none comes
    // within nMs or the connection ends.
    uint8_t Receive(Bytes& vBody, int nMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
        MemoryBuffer head;
        while (!socket.ReceiveBytesN(6, head)) {
            if (!socket.IsConnected() || std::chrono::steady_clock::now() > end) return 0;
        }
        const uint8_t* p = head.GetData();
        const uint32_t nLength = (uint32_t(p[2]) << 24) | (uint32_t(p[3]) << 16) | (uint32_t(p[4]) << 8) | p[5];
        const uint8_t nType = p[0];
        vBody.clear();
        if (nLength > (1u << 20)) return 0;
        if (nLength > 0) {
            MemoryBuffer body;
            while (!socket.ReceiveBytesN(nLength, body)) {
                if (!socket.IsConnected() || std::chrono::steady_clock::now() > end) return 0;
            }
            vBody.assign(body.GetData(), body.GetData() + nLength);
        }
        return nType;
    }
    // True when the server closes the connection within nMs (reading and dropping
    // whatever it still sends).
    bool WaitForClose(int nMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
        while (std::chrono::steady_clock::now() < end) {
            MemoryBuffer b;
            if (!socket.ReceiveBytesN(1, b) && !socket.IsConnected()) return true;
        }
        return false;
    }
};

// Bytes of a PDU as written by the protocol classes.
inline Bytes PDUBytes(const PDUBase& pdu)
{
    MemoryFile file;
    file.OpenReadingWriting("pdu");
    ErrorLog errorlog;
    if (!pdu.Write(file, errorlog)) return Bytes();
    return Bytes(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

const char* const kDicosContextName = "1.2.840.10008.3.1.1.1.3";
const char* const kVerificationClass = "1.2.840.10008.1.1";
const char* const kExplicitLittle = "1.2.840.10008.1.2.1";
const char* const kCTClass = "1.2.840.10008.5.1.4.1.1.501.1";

// A request for the given classes (context IDs 1, 3, ...), explicit VR little endian.
inline RequestAssociatePDU MakeRequest(const std::vector<std::string>& vClasses, const char* pCalling = "PEER",
                                       const char* pCalled = "SERVER")
{
    RequestAssociatePDU request{DcsUniqueIdentifier(kDicosContextName)};
    request.SetCallingApplicationEntity(DcsApplicationEntity(pCalling));
    request.SetCalledApplicationEntity(DcsApplicationEntity(pCalled));
    request.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4.5"));
    request.SetMaximumLength(16384);
    Array1D<DcsUniqueIdentifier> vSyntaxes(1);
    vSyntaxes[0] = kExplicitLittle;
    uint8_t nID = 1;
    for (const std::string& strClass : vClasses) {
        request.AddPresentationContext(nID, DcsUniqueIdentifier(strClass.c_str()), vSyntaxes);
        nID = static_cast<uint8_t>(nID + 2);
    }
    return request;
}

// A P-DATA-TF body with one PDV item: length, context, control header, bytes.
inline Bytes PDataBytes(uint8_t nContext, uint8_t nControl, const Bytes& vFragment)
{
    const uint32_t nItem = static_cast<uint32_t>(vFragment.size() + 2);
    const uint32_t nPDU = nItem + 4;
    Bytes v = {4, 0, uint8_t(nPDU >> 24), uint8_t(nPDU >> 16), uint8_t(nPDU >> 8), uint8_t(nPDU),
               uint8_t(nItem >> 24), uint8_t(nItem >> 16), uint8_t(nItem >> 8), uint8_t(nItem), nContext, nControl};
    v.insert(v.end(), vFragment.begin(), vFragment.end());
    return v;
}

// The encoded command set of a C-STORE-RQ.
inline Bytes StoreCommand(const char* pClass, const char* pInstance, uint16_t nMessageID = 1)
{
    CStoreRQ request;
    request.SetAffectedSopClassUID(DcsUniqueIdentifier(pClass));
    request.SetAffectedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    request.SetMessageID(nMessageID);
    request.SetPriority(0);
    request.SetDataSetPresent(true);
    std::vector<uint8_t> bytes;
    ErrorLog errorlog;
    request.Encode(bytes, errorlog);
    return bytes;
}

// An explicit VR little endian element with a short VR.
inline void AddElement(Bytes& v, uint16_t nGroup, uint16_t nElement, const char* pVR, const std::string& strValue)
{
    std::string s = strValue;
    if (s.size() % 2 != 0) s.push_back(std::string(pVR) == "UI" ? '\0' : ' ');
    const uint16_t nLength = static_cast<uint16_t>(s.size());
    const Bytes head = {uint8_t(nGroup), uint8_t(nGroup >> 8), uint8_t(nElement), uint8_t(nElement >> 8),
                        uint8_t(pVR[0]), uint8_t(pVR[1]), uint8_t(nLength), uint8_t(nLength >> 8)};
    v.insert(v.end(), head.begin(), head.end());
    v.insert(v.end(), s.begin(), s.end());
}

// A small CT data set (explicit VR little endian) with the class and instance.
inline Bytes SmallDataSet(const char* pClass, const char* pInstance)
{
    Bytes v;
    AddElement(v, 0x0008, 0x0016, "UI", pClass);
    AddElement(v, 0x0008, 0x0018, "UI", pInstance);
    AddElement(v, 0x0008, 0x0060, "CS", "CT");
    AddElement(v, 0x0010, 0x0010, "PN", "DOE^JANE");
    AddElement(v, 0x0010, 0x0020, "LO", "ID-42");
    return v;
}

// The data set as raw deflate (the deflated explicit VR little endian syntax).
inline Bytes Deflated(const Bytes& vData)
{
    MemoryFile plain;
    plain.OpenReadingWriting("plain");
    plain.Write(static_cast<const void*>(vData.data()), vData.size());
    MemoryFile packed;
    if (!plain.Deflate(packed)) return Bytes();
    return Bytes(packed.GetBuffer(), packed.GetBuffer() + packed.GetSize());
}

// The small CT data set with an OB Encapsulated Document of nBytes zeros, which
// deflates to almost nothing.
inline Bytes ZeroDocumentDataSet(const char* pInstance, uint32_t nBytes)
{
    Bytes v = SmallDataSet(kCTClass, pInstance);
    const Bytes head = {0x42, 0x00, 0x11, 0x00, 'O', 'B', 0, 0, uint8_t(nBytes), uint8_t(nBytes >> 8),
                        uint8_t(nBytes >> 16), uint8_t(nBytes >> 24)};
    v.insert(v.end(), head.begin(), head.end());
    v.resize(v.size() + nBytes, 0);
    return v;
}

// Opens an association for the classes; true when the server accepts it.
inline bool Associate(RawPeer& peer, int32_t nPort, const std::vector<std::string>& vClasses)
{
    if (!peer.socket.IsConnected() && !peer.Connect(nPort)) return false;
    if (!peer.SendPDU(MakeRequest(vClasses))) return false;
    Bytes body;
    return peer.Receive(body) == PDUBase::enumPDUAssociateAC;
}

// The status of the C-STORE-RSP or C-ECHO-RSP in a received P-DATA-TF body; -1 when
// there is none.
inline int ResponseStatus(const Bytes& vBody)
{
    if (vBody.size() < 6) return -1;
    ErrorLog errorlog;
    std::unique_ptr<CommandFragmentItemBase> pCommand =
        CommandFragmentItemBase::Decode(vBody.data() + 6, vBody.size() - 6, errorlog);
    const ResponseBase* pResponse = dynamic_cast<const ResponseBase*>(pCommand.get());
    return pResponse != nullptr ? pResponse->GetStatus() : -1;
}

inline Bytes ReadBytes(const std::string& strPath)
{
    const std::string s = ReadText(strPath);
    return Bytes(s.begin(), s.end());
}

// Sends a C-STORE-RQ with the data set in P-DATA-TF PDUs of at most nMaxPDU bytes (the
// command alone in the first) and returns the status of the answer; -1 without one.
inline int StoreRaw(RawPeer& peer, uint8_t nContext, const char* pClass, const char* pInstance, const Bytes& vData,
                    uint32_t nMaxPDU)
{
    CStoreRQ request;
    request.SetAffectedSopClassUID(DcsUniqueIdentifier(pClass));
    request.SetAffectedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    request.SetMessageID(7);
    request.SetPriority(0);
    request.SetPresentationContextID(nContext);
    MemoryFile data;
    data.OpenReadingWriting("data set");
    if (!vData.empty()) data.Write(static_cast<const void*>(vData.data()), vData.size());
    std::vector<PDataTF> vPDUs;
    if (!PDataTF::BuildSizeRestrictedCStoreRQ(data, request, vPDUs, nMaxPDU, false, true)) return -1;
    for (const PDataTF& pdu : vPDUs) {
        if (!peer.SendPDU(pdu)) return -1;
    }
    Bytes body;
    if (peer.Receive(body) != PDUBase::enumPDUDataTF) return -1;
    return ResponseStatus(body);
}

}  // namespace ServerTest

#endif  // ZORVA_TESTS_NETWORK_SERVER_SERVERTESTSUPPORT_H
