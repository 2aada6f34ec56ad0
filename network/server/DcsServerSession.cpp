// The session threads of DcsServer: admission of an association, the P-DATA loop that
// assembles messages, the answers to C-ECHO and C-STORE and the records for the
// delivery thread.
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <utility>

#include "core/TransferSyntaxTable.h"
#include "dicosfile/DicosFile.h"
#include "modules/SopClassUID.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/MessageAssembler.h"
#include "network/protocol/PDU.h"
#include "network/protocol/PDataTF.h"
#include "network/server/DcsServerImpl.h"
#include "network/protocol/ProtocolUIDs.h"
#include "network/transport/PDUTransport.h"

namespace ZORVA {
namespace Network {

namespace {

// Readable syntaxes besides the uncompressed ones, in the order they are chosen.
constexpr TransferSyntaxId kOtherSyntaxes[] = {
    TransferSyntaxId::LosslessJPEG,     TransferSyntaxId::JPEGLossless14, TransferSyntaxId::LosslessRLE,
    TransferSyntaxId::JPEG2000Lossless, TransferSyntaxId::JPEG2000,       TransferSyntaxId::DeflatedLittleEndianExplicit};

constexpr uint32_t kMaximumReceivedPDU = 1048576;  // the most an accept advertises
constexpr uint32_t kOtherPDUBodyLimit = 65536;
constexpr uint32_t kCloseWaitMs = 2000;

std::string Str(const DcsString& str) { return str.Get() != nullptr ? str.Get() : ""; }

// The lines of a log on one line, for a message of the server's own log.
std::string Lines(const ErrorLog& errorlog)
{
    std::string s = Str(errorlog.GetErrorLog());
    for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at)) s.replace(at, 2, "; ");
    while (!s.empty() && (s.back() == ' ' || s.back() == ';')) s.pop_back();
    return s;
}

std::string Trimmed(const DcsString& str)
{
    std::string s = Str(str);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// The transfer syntax accepted for the abstract syntax among those offered; "" when
// none fits.
std::string ChooseTransferSyntax(const std::string& strAbstract, const Array1D<DcsUniqueIdentifier>& vOffered,
                                 int32_t nCompressionMode)
{
    std::vector<TransferSyntaxId> vPreferred;
    const bool bVerification = strAbstract == ProtocolUIDs::kVerificationSopClass;
    if (!bVerification && nCompressionMode == 1 && Is16BitPixelDataSopClassUID(DcsString(strAbstract.c_str()))) {
        vPreferred.push_back(TransferSyntaxId::LosslessJPEG);
    }
    vPreferred.push_back(TransferSyntaxId::LittleEndianExplicit);
    vPreferred.push_back(TransferSyntaxId::LittleEndianImplicit);
    if (!bVerification && nCompressionMode != 0) {
        for (TransferSyntaxId id : kOtherSyntaxes) vPreferred.push_back(id);
    }
    for (TransferSyntaxId id : vPreferred) {
        for (uint32_t i = 0; i < vOffered.GetSize(); ++i) {
            if (IsTransferSyntax(vOffered[i], id)) return TransferSyntaxInfo::Get(id).uid;
        }
    }
    return std::string();
}

// A received data set read where it was received: the reader takes it as a stream whose
// bytes come on demand, so that it copies the pixel values frame by frame into slices of
// their own and, before each frame, lets the stream give back the pages it has parsed.
// The data set is then never held twice: what the slices gain, the received block loses.
// Seeks back into what was given back fail.
class ReceivedDataSetFile : public MemoryFile {
public:
    bool IsProducedOnDemand() override { return true; }
    bool MayHaveBytesLeft(uint64_t nCount) override { return HasBytesLeft(nCount); }
    void DiscardConsumed() override
    {
        const uint64_t nPosition = GetCurrentPosition();
        if (nPosition <= m_nDiscarded || GetBuffer() == nullptr) return;
        static const uintptr_t s_nPage = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        const uintptr_t nBase = reinterpret_cast<uintptr_t>(GetBuffer());
        const uintptr_t nBegin = (nBase + m_nDiscarded + s_nPage - 1) / s_nPage * s_nPage;
        const uintptr_t nEnd = (nBase + nPosition) / s_nPage * s_nPage;
        // Only whole pages inside the block's parsed part: they belong to it alone.
        if (nEnd > nBegin) ::madvise(reinterpret_cast<void*>(nBegin), nEnd - nBegin, MADV_DONTNEED);
        m_nDiscarded = nPosition;
    }
    bool Seek(int64_t nOffset, int32_t nOrigin) override
    {
        const uint64_t nBefore = GetCurrentPosition();
        if (!MemoryFile::Seek(nOffset, nOrigin)) return false;
        if (GetCurrentPosition() >= m_nDiscarded) return true;
        MemoryFile::Seek(static_cast<int64_t>(nBefore), 0);
        return false;
    }

private:
    uint64_t m_nDiscarded = 0;
};

uint64_t SaturatingProduct(uint64_t a, uint64_t b)
{
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}

// What a data set will hold once read, followed from its bytes as they come (those of a
// deflated data set as they inflate): up to its pixel data and then, for encapsulated
// pixel data, their decoded size (rows x columns x samples x bytes allocated x frames,
// from the elements before them); for native pixel data, the end of their value. 0 while
// unknown, and for good when the top level has no pixel data or cannot be followed (an
// undefined-length UN).
class ReceivedSizeScan {
public:
    void Start(bool bImplicit, bool bFollow)
    {
        *this = ReceivedSizeScan();
        m_bStarted = true;
        m_bImplicit = bImplicit;
        m_bDone = !bFollow;
    }
    bool IsStarted() const { return m_bStarted; }
    uint64_t GetExpected() const { return m_nExpected; }

    void Add(const uint8_t* p, size_t n)
    {
        while (n > 0 && !m_bDone) {
            size_t nTaken = 0;
            if (m_nSkip > 0) {
                nTaken = static_cast<size_t>(std::min<uint64_t>(n, m_nSkip));
                m_nSkip -= nTaken;
            } else if (m_nValueWanted > 0) {
                nTaken = std::min(n, m_nValueWanted - m_nValue);
                std::memcpy(m_value + m_nValue, p, nTaken);
                m_nValue += nTaken;
                if (m_nValue == m_nValueWanted) Value();
            } else {
                nTaken = std::min(n, m_nHeadWanted - m_nHead);
                std::memcpy(m_head + m_nHead, p, nTaken);
                m_nHead += nTaken;
            }
            p += nTaken;
            n -= nTaken;
            m_nOffset += nTaken;
            if (m_nHead == m_nHeadWanted) {
                if (m_nHeadWanted == 8 && !m_bImplicit && Group() != 0xFFFE && IsLongVR()) {
                    m_nHeadWanted = 12;
                } else {
                    Header();
                    m_nHead = 0;
                    m_nHeadWanted = 8;
                }
            }
        }
    }

private:
    static constexpr uint32_t kUndefined = 0xFFFFFFFF;
    uint16_t Group() const { return static_cast<uint16_t>(m_head[0] | (m_head[1] << 8)); }
    uint16_t Element() const { return static_cast<uint16_t>(m_head[2] | (m_head[3] << 8)); }
    static uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
    bool IsVR(const char* pVR) const { return m_head[4] == pVR[0] && m_head[5] == pVR[1]; }
    bool IsLongVR() const
    {
        for (const char* pVR : {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"}) {
            if (IsVR(pVR)) return true;
        }
        return false;
    }

    void Header()
    {
        const uint16_t nGroup = Group();
        const uint16_t nElement = Element();
        uint32_t nLength = 0;
        if (nGroup == 0xFFFE || m_bImplicit) {
            nLength = U32(m_head + 4);
        } else if (m_nHeadWanted == 12) {
            nLength = U32(m_head + 8);
        } else {
            nLength = static_cast<uint32_t>(m_head[6] | (m_head[7] << 8));
        }
        if (nGroup == 0xFFFE) {
            // An item of a defined length is passed over whole; the elements of one of an
            // undefined length are followed (at the depth of their sequence).
            if (nElement == 0xE000 && nLength != kUndefined) m_nSkip = nLength;
            if (nElement == 0xE0DD) {
                if (m_nDepth == 0) m_bDone = true;
                else --m_nDepth;
            }
            return;
        }
        const bool bPixels = nGroup == 0x7FE0 && nElement >= 0x0008 && nElement <= 0x0011;
        if (nLength == kUndefined) {
            if (bPixels && m_nDepth == 0) {
                Encapsulated();
            } else if ((m_bImplicit || IsVR("SQ")) && m_nDepth < 64) {
                ++m_nDepth;
            } else {
                m_bDone = true;
            }
            return;
        }
        if (bPixels && m_nDepth == 0) {
            m_nExpected = m_nOffset + nLength;
            m_bDone = true;
            return;
        }
        const uint32_t nTag = uint32_t(nGroup) << 16 | nElement;
        const bool bWanted = nTag == 0x00280002 || nTag == 0x00280008 || nTag == 0x00280010 || nTag == 0x00280011 ||
                             nTag == 0x00280100;
        if (bWanted && m_nDepth == 0 && nLength <= sizeof(m_value)) {
            m_nValueTag = nTag;
            m_nValue = 0;
            m_nValueWanted = nLength;
        } else {
            m_nSkip = nLength;
        }
    }

    void Value()
    {
        m_nValueWanted = 0;
        const uint64_t nShort = m_nValue >= 2 ? uint64_t(m_value[0] | (m_value[1] << 8)) : 0;
        switch (m_nValueTag) {
        case 0x00280002:
            m_nSamples = nShort;
            break;
        case 0x00280010:
            m_nRows = nShort;
            break;
        case 0x00280011:
            m_nColumns = nShort;
            break;
        case 0x00280100:
            m_nBits = nShort;
            break;
        case 0x00280008: {
            // IS in DICOM, US in DICOS; an implicit VR tells by its bytes.
            bool bText = m_bImplicit ? m_nValue > 0 : IsVR("IS");
            for (size_t i = 0; bText && i < m_nValue; ++i) {
                bText = (m_value[i] >= '0' && m_value[i] <= '9') || m_value[i] == ' ' || m_value[i] == '+';
            }
            uint64_t nFrames = 0;
            if (bText) {
                for (size_t i = 0; i < m_nValue; ++i) {
                    if (m_value[i] >= '0' && m_value[i] <= '9') {
                        nFrames = std::min<uint64_t>(nFrames * 10 + (m_value[i] - '0'), UINT32_MAX);
                    }
                }
            } else if (m_nValue == 4) {
                nFrames = U32(m_value);
            } else {
                nFrames = nShort;
            }
            m_nFrames = nFrames;
            break;
        }
        default:
            break;
        }
    }

    void Encapsulated()
    {
        m_bDone = true;
        if (m_nRows == 0 || m_nColumns == 0 || m_nBits == 0) return;
        uint64_t nSize = SaturatingProduct(m_nRows, m_nColumns);
        nSize = SaturatingProduct(nSize, m_nSamples != 0 ? m_nSamples : 1);
        nSize = SaturatingProduct(nSize, (m_nBits + 7) / 8);
        nSize = SaturatingProduct(nSize, m_nFrames != 0 ? m_nFrames : 1);
        m_nExpected = nSize > UINT64_MAX - m_nOffset ? UINT64_MAX : m_nOffset + nSize;
    }

    bool m_bStarted = false;
    bool m_bImplicit = false;
    bool m_bDone = false;
    uint64_t m_nOffset = 0;  // bytes of the data set followed so far
    uint64_t m_nSkip = 0;    // of the value being passed over
    uint8_t m_head[12] = {};
    size_t m_nHead = 0;
    size_t m_nHeadWanted = 8;
    uint32_t m_nValueTag = 0;
    uint8_t m_value[16] = {};
    size_t m_nValue = 0;
    size_t m_nValueWanted = 0;
    uint32_t m_nDepth = 0;
    uint64_t m_nRows = 0;
    uint64_t m_nColumns = 0;
    uint64_t m_nSamples = 1;
    uint64_t m_nBits = 0;
    uint64_t m_nFrames = 1;
    uint64_t m_nExpected = 0;
};

// The bytes a deflated data set inflates to, counted as its fragments come: they are
// inflated through a small buffer into the follower of its size and not kept (the read
// inflates them again, into its values).
class InflatedCount {
public:
    InflatedCount() = default;
    InflatedCount(const InflatedCount&) = delete;
    InflatedCount& operator=(const InflatedCount&) = delete;
    ~InflatedCount() { Reset(); }

    void Reset()
    {
        if (m_bReady) inflateEnd(&m_zs);
        m_bReady = false;
        m_bOver = false;
        m_nInflated = 0;
    }
    uint64_t GetInflated() const { return m_nInflated; }

    // Inflates the next deflated bytes into the scan; stops for good once the count
    // passes nStop, or the stream ends or is damaged (the read then tells why).
    void Add(const uint8_t* p, size_t n, uint64_t nStop, ReceivedSizeScan& scan)
    {
        if (m_bOver || n == 0) return;
        if (!m_bReady) {
            std::memset(&m_zs, 0, sizeof(m_zs));
            if (inflateInit2(&m_zs, -15) != Z_OK) {
                m_bOver = true;
                return;
            }
            m_bReady = true;
        }
        if (m_vOut.empty()) m_vOut.resize(65536);
        m_zs.next_in = const_cast<Bytef*>(p);
        m_zs.avail_in = static_cast<uInt>(n);
        while (!m_bOver) {
            m_zs.next_out = m_vOut.data();
            m_zs.avail_out = static_cast<uInt>(m_vOut.size());
            const int nResult = inflate(&m_zs, Z_NO_FLUSH);
            const size_t nOut = m_vOut.size() - m_zs.avail_out;
            m_nInflated += nOut;
            scan.Add(m_vOut.data(), nOut);
            if (nResult == Z_BUF_ERROR) break;  // all taken: the rest comes with the next bytes
            if (nResult != Z_OK || m_nInflated > nStop) m_bOver = true;
            if (m_zs.avail_in == 0 && m_zs.avail_out != 0) break;
        }
    }

private:
    z_stream m_zs;
    bool m_bReady = false;
    bool m_bOver = false;
    uint64_t m_nInflated = 0;
    std::vector<uint8_t> m_vOut;
};

}  // namespace

// Reads the association request of a connection that is refused for lack of sessions,
// byte by byte within a fixed time, so that a slow peer cannot hold the listener.
bool ReadAssociationRequestForRefusal(Socket& connection, ErrorLog& errorlog, uint32_t nWaitMs)
{
    const uint64_t nDeadline = ServerClockMs() + nWaitMs;
    std::vector<uint8_t> vBytes;
    size_t nWanted = PDUHeader::kSize;
    while (vBytes.size() < nWanted) {
        if (ServerClockMs() > nDeadline || !connection.IsConnected() || connection.IsStopped()) return false;
        MemoryBuffer buffer;
        if (!connection.ReceiveBytesN(1, buffer)) continue;
        vBytes.push_back(buffer.GetData()[0]);
        if (vBytes.size() == PDUHeader::kSize) {
            if (vBytes[0] != PDUBase::enumPDUAssociateRQ) return false;
            const uint32_t nLength = (uint32_t(vBytes[2]) << 24) | (uint32_t(vBytes[3]) << 16) |
                                     (uint32_t(vBytes[4]) << 8) | uint32_t(vBytes[5]);
            if (nLength > kOtherPDUBodyLimit) return false;
            nWanted += nLength;
        }
    }
    errorlog.AddError(DcsString("Association request refused: every session is busy"));
    return true;
}

// One connection served by a session thread, from the accept to the close.
class SessionRun : public QueryRetrieveLink {
public:
    SessionRun(DcsSocketSession& session, IDcsServerImpl& server, Socket& socket)
        : m_session(session), m_server(server), m_socket(socket)
    {
    }
    void Run();

private:
    enum ENDING {
        enumEndNone,
        enumEndLost,
        enumEndStopped,
        enumEndTimedOut,
        enumEndNoRoom,
        enumEndHeldFull,
        enumEndRefused,
        enumEndGaveWay
    };

    bool ReceiveExactly(size_t nCount, MemoryBuffer& buffer);
    // Header and body of the next PDU. The body is read only when its length is within
    // the limit of its type (bTooLong tells otherwise) and the type is one of the
    // protocol's and, before the association, the request's: what ends the association
    // anyway is not waited for.
    bool ReceivePDU(PDUHeader& header, MemoryBuffer& body, uint32_t nDataLimit, bool bAssociated, bool& bTooLong);
    // The next PDU of the association, within the idle time-out.
    bool ReceiveAssociatedPDU(PDUHeader& header, MemoryBuffer& body, bool& bTooLong);
    const char* EndingText() const;
    // True, with the ending set, once the session has timed out or been stopped.
    bool Interrupted();
    void Log(const std::string& strMessage) override;
    Socket& GetSocket() override { return m_socket; }
    RECEIVED ReceiveMessage(bool bWait, std::unique_ptr<CommandFragmentItemBase>& pCommand, uint8_t& nContextID,
                            MemoryBuffer& data) override;
    void SendAbort(uint8_t nReason);
    void SendReject(int32_t nResult, int32_t nSource, int32_t nReason);
    bool Admit(RequestAssociatePDU& request, int32_t nFlags, AcceptAssociatePDU& accept);
    void Associated();
    bool HandleMessage(std::unique_ptr<CommandFragmentItemBase>& pCommand, uint8_t nContextID, MemoryBuffer& data);
    bool SendResponse(const CommandFragmentItemBase& response);
    uint16_t Store(CStoreRQ& request, uint8_t nContextID, MemoryBuffer& data, ErrorLog& errorlog,
                   std::unique_ptr<AttributeManager>& pManager);
    void DropPartial(const char* pWhy);
    void Record(DeliveryRecord::KIND nKind, std::unique_ptr<AttributeManager> pManager = nullptr,
                uint64_t nDataSize = 0, const ErrorLog* pLog = nullptr, const std::string& strContext = "",
                uint8_t nContextID = 0);
    // Waits until nBytes more received bytes fit under the server's cap, its message
    // holds every byte held or gets the pass; false when the session is stopped, no room
    // came within the idle time while the delivery freed nothing, or no room can come
    // before a session that waits ends (see WaitForRoom).
    bool WaitForRoom(uint64_t nBytes);
    // Counts received bytes of the message being assembled against the cap.
    void CountReceived(uint64_t nBytes);
    // The first data PDU of a message puts it under way; its end (complete or dropped)
    // takes it out and gives back the pass.
    void BeginMessage();
    void EndMessage();
    // Follows the PDVs of a P-DATA-TF body the assembler took: the end of the command
    // and the size the data set will hold; a data set that would hold more than a data
    // set may, or than the server holds at once, is refused.
    void Follow(const uint8_t* pBody, size_t nSize);
    // Refuses the data set under way: what came of it is dropped and given back, the
    // rest is read and dropped as it comes, and its command is answered out of
    // resources once it is complete.
    void RefuseData(const std::string& strWhy);
    // A complete message: room for what its data set holds once read (false as
    // WaitForRoom), then its bytes settle.
    bool Settle();
    // The bytes counted and not yet in a record, given back.
    void ReleaseCounted();
    void FlushHeld();
    // Takes the session's held records out of the server's count of held bytes.
    void UncountHeld();
    template <typename F> bool CallAuthentication(F call);

    DcsSocketSession& m_session;
    IDcsServerImpl& m_server;
    Socket& m_socket;
    ServerSettings m_settings;
    Utils::SessionData m_sd;
    std::string m_strName;  // "Session <id> (<address>:<port>)"
    ENDING m_nEnding = enumEndNone;
    uint32_t m_nReceiveLimit = kMaximumReceivedPDU;
    std::map<uint8_t, std::pair<std::string, std::string>> m_contexts;  // ID -> abstract, transfer syntax
    bool m_bPartial = false;
    std::vector<std::unique_ptr<DeliveryRecord>> m_held;  // processing at session end
    uint64_t m_nCounted = 0;      // bytes received and counted against the cap, not yet in a record
    uint64_t m_nSettled = 0;      // of them, those of a complete message (settling)
    uint64_t m_nHeldBytes = 0;    // bytes of the records held to the session's end
    // The message under way: its order, the bytes counted for it, received for it and
    // expected of its data set once read (0 while unknown), whether its command is
    // complete, and the follower of its data set.
    uint64_t m_nOrder = 0;
    uint64_t m_nMessageCounted = 0;
    uint64_t m_nWire = 0;
    uint64_t m_nExpected = 0;
    bool m_bCommandDone = false;
    ReceivedSizeScan m_scan;
    InflatedCount m_inflated;        // of a deflated data set
    bool m_bDeflated = false;
    bool m_bRefused = false;         // the data set of the message is dropped as it comes
    std::string m_strRefusal;        // why
    uint64_t m_nMessageStartUs = 0;  // when the first fragment of the message came
    uint64_t m_nTransferUs = 0;      // the receiving time of the last complete message

    std::map<uint8_t, AcceptedContext> m_qrContexts;       // the contexts as query/retrieve sees them
    uint32_t m_nPeerMaximum = 0;                            // the peer's maximum PDU length
    MessageAssembler* m_pAssembler = nullptr;               // of the association under way
public:
    ~SessionRun()
    {
        UncountHeld();
        ReleaseCounted();
        EndMessage();
    }
};

namespace {

uint64_t ClockMicroseconds()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

void SessionRun::CountReceived(uint64_t nBytes)
{
    if (nBytes == 0) return;
    m_server.AddBufferedBytes(nBytes);
    m_nCounted += nBytes;
    m_nMessageCounted += nBytes;
}

void SessionRun::ReleaseCounted()
{
    m_server.ReleaseBufferedBytes(m_nCounted, m_nSettled);
    m_nCounted = 0;
    m_nSettled = 0;
}

void SessionRun::BeginMessage()
{
    if (m_nOrder != 0) return;
    std::lock_guard<std::mutex> lock(m_server.m_bytesMutex);
    m_nOrder = ++m_server.m_nLastOrder;
    ++m_server.m_nUnderWay;
}

void SessionRun::EndMessage()
{
    m_nMessageCounted = 0;
    m_nWire = 0;
    m_nExpected = 0;
    m_bCommandDone = false;
    m_scan = ReceivedSizeScan();
    m_inflated.Reset();
    m_bDeflated = false;
    if (m_nOrder == 0) return;
    {
        std::lock_guard<std::mutex> lock(m_server.m_bytesMutex);
        if (m_server.m_nUnderWay > 0) --m_server.m_nUnderWay;
        if (m_server.m_nPassOrder == m_nOrder) m_server.m_nPassOrder = 0;
    }
    m_nOrder = 0;
    m_server.m_bytesFreed.notify_all();
}

void SessionRun::Follow(const uint8_t* pBody, size_t nSize)
{
    if (m_bRefused) return;
    const uint64_t nLimit = m_settings.nMaximumDataSetSize;
    size_t nAt = 0;
    while (nSize - nAt >= 6) {
        const uint32_t nItem = (uint32_t(pBody[nAt]) << 24) | (uint32_t(pBody[nAt + 1]) << 16) |
                               (uint32_t(pBody[nAt + 2]) << 8) | uint32_t(pBody[nAt + 3]);
        if (nItem < 2 || nItem > nSize - nAt - 4) return;
        const uint8_t nContextID = pBody[nAt + 4];
        const uint8_t nControl = pBody[nAt + 5];
        if ((nControl & 1) != 0) {
            if ((nControl & 2) != 0) m_bCommandDone = true;
        } else {
            if (!m_scan.IsStarted()) {
                // A deflated data set is followed as it inflates.
                const std::string& strSyntax = m_contexts[nContextID].second;
                const TransferSyntaxInfo* pSyntax =
                    TransferSyntaxInfo::Find(strSyntax.c_str(), static_cast<uint32_t>(strSyntax.size()));
                m_scan.Start(pSyntax && !pSyntax->bExplicitVR, true);
                m_bDeflated = pSyntax && pSyntax->bDeflated;
            }
            if (m_bDeflated) {
                m_inflated.Add(pBody + nAt + 6, nItem - 2, nLimit, m_scan);
            } else {
                m_scan.Add(pBody + nAt + 6, nItem - 2);
            }
        }
        nAt += 4 + static_cast<size_t>(nItem);
    }
    // What the header claims is refused at once when it cannot fit: reserved, it would
    // keep the room of every other data set for as long as its peer takes to send it.
    const uint64_t nClaimed = m_scan.GetExpected();
    const uint64_t nCap = m_server.CopyMaximumBufferedBytes();
    std::string strWhy;
    if (nClaimed > nLimit || nClaimed > nCap) {
        strWhy = "its data set would hold " + std::to_string(nClaimed) + " bytes once read, more than " +
                 (nClaimed > nLimit ? "a data set may hold (" + std::to_string(nLimit) + " bytes)"
                                    : "the server holds at once (" + std::to_string(nCap) + " bytes)");
    } else if (m_inflated.GetInflated() > nLimit) {
        strWhy = "its deflated data set inflates to more than a data set may hold (" + std::to_string(nLimit) +
                 " bytes)";
    }
    if (!strWhy.empty()) {
        RefuseData(strWhy);
        return;
    }
    m_nExpected = std::max({m_nExpected, nClaimed, m_inflated.GetInflated()});
}

void SessionRun::RefuseData(const std::string& strWhy)
{
    m_bRefused = true;
    m_strRefusal = strWhy;
    if (m_pAssembler != nullptr) m_pAssembler->DiscardData();
    // Nothing of it is held any more, and it waits for no room: it is no longer under way.
    ReleaseCounted();
    EndMessage();
}

bool SessionRun::Settle()
{
    if (m_nExpected > m_nMessageCounted) {
        if (!WaitForRoom(m_nExpected - m_nMessageCounted)) return false;
        CountReceived(m_nExpected - m_nMessageCounted);
    }
    m_server.SettleBufferedBytes(m_nCounted - m_nSettled);
    m_nSettled = m_nCounted;
    return true;
}

bool SessionRun::WaitForRoom(uint64_t nBytes)
{
    if (nBytes == 0) return true;
    const uint64_t nCap = m_server.CopyMaximumBufferedBytes();
    std::unique_lock<std::mutex> lock(m_server.m_bytesMutex);
    if (m_nOrder != 0 && m_server.m_nPassOrder == m_nOrder) return true;
    // The wait is the server's, not the peer's: the idle time-out of the association
    // stops meanwhile, and the wait ends after the idle time only when the delivery
    // freed nothing in it.
    const uint64_t nPeerDeadline = m_session.m_nDeadlineMs.exchange(0);
    uint64_t nDeadline = ServerClockMs() + m_settings.nIdleTimeoutMs;
    uint64_t nFreed = m_server.m_nSettledFreed;
    if (m_nOrder != 0) m_server.m_waiting.insert(m_nOrder);
    // The records this session holds to its end free nothing while it waits.
    const bool bHolder = m_nOrder != 0 && m_nHeldBytes != 0;
    if (bHolder) {
        m_server.m_waitingHolders.insert(m_nOrder);
        m_server.m_nWaitersHeldBytes += m_nHeldBytes;
    }
    bool bRoom = false;
    while (true) {
        const uint64_t nHeld = m_server.m_nBufferedBytes;
        // Every byte held is the message's own: it is the only data set held (records
        // held to the session's end count like any other's).
        if (nHeld + nBytes <= nCap || nHeld <= m_nCounted) {
            bRoom = true;
            break;
        }
        if (m_server.m_nHeldBytes <= nCap && m_server.MayPassLocked(m_nOrder)) {
            m_server.m_nPassOrder = m_nOrder;
            bRoom = true;
            break;
        }
        // Nothing settles, every message under way waits, the held records pass the cap
        // (so no pass) and all belong to waiting sessions: room comes only once one of
        // them ends and gives its records to the delivery. The one whose message came
        // last ends now, rather than every one after the idle time.
        if (bHolder && m_server.m_nSettlingBytes == 0 && m_server.m_nPassOrder == 0 &&
            m_server.m_waiting.size() == m_server.m_nUnderWay && m_server.m_nHeldBytes > nCap &&
            m_server.m_nHeldBytes <= m_server.m_nWaitersHeldBytes && *m_server.m_waitingHolders.rbegin() == m_nOrder) {
            m_nEnding = enumEndHeldFull;
            break;
        }
        if (Interrupted()) break;
        const uint64_t nNow = ServerClockMs();
        if (m_server.m_nSettledFreed != nFreed) {
            nFreed = m_server.m_nSettledFreed;
            nDeadline = nNow + m_settings.nIdleTimeoutMs;
        }
        if (nNow > nDeadline) {
            m_nEnding = enumEndNoRoom;
            break;
        }
        m_server.m_bytesFreed.wait_for(lock, std::chrono::milliseconds(100));
    }
    m_server.m_waiting.erase(m_nOrder);
    if (bHolder) {
        m_server.m_waitingHolders.erase(m_nOrder);
        m_server.m_nWaitersHeldBytes -= m_nHeldBytes;
    }
    lock.unlock();
    // Whatever may now be able to pass sees the waiter gone.
    m_server.m_bytesFreed.notify_all();
    if (bRoom && nPeerDeadline != 0) m_session.m_nDeadlineMs = ServerClockMs() + m_settings.nIdleTimeoutMs;
    return bRoom;
}

bool SessionRun::Interrupted()
{
    if (m_session.m_bTimedOut) {
        m_nEnding = enumEndTimedOut;
        return true;
    }
    if (m_session.m_bGaveWay) {
        m_nEnding = enumEndGaveWay;
        return true;
    }
    if (m_socket.IsStopped()) {
        m_nEnding = enumEndStopped;
        return true;
    }
    return false;
}

const char* SessionRun::EndingText() const
{
    switch (m_nEnding) {
    case enumEndStopped:
        return "the server stopped the session";
    case enumEndTimedOut:
        return "the peer sent nothing within the time allowed";
    case enumEndNoRoom:
        return "the server had no room for the received data within the time allowed";
    case enumEndHeldFull:
        return "the server had no room for the received data while the data sets held to the end of the session "
               "fill it";
    case enumEndLost:
        return "the connection was lost";
    case enumEndGaveWay:
        return "the peer sent no association request while other connections waited for a session";
    default:
        return "the association ended";
    }
}

void SessionRun::Log(const std::string& strMessage)
{
    m_server.AddError(DcsString((m_strName + ": " + strMessage).c_str()));
}

bool SessionRun::ReceiveExactly(size_t nCount, MemoryBuffer& buffer)
{
    uint32_t nQuickFailures = 0;
    while (true) {
        const uint64_t nStart = ServerClockMs();
        if (m_socket.ReceiveBytesN(nCount, buffer)) return true;
        if (Interrupted()) return false;
        // A receive that fails at once on a connection that is still up cannot be
        // waited out: after many in a row the connection counts as lost.
        nQuickFailures = ServerClockMs() - nStart < 5 ? nQuickFailures + 1 : 0;
        if (!m_socket.IsConnected() || nQuickFailures > 100) {
            m_nEnding = enumEndLost;
            return false;
        }
    }
}

bool SessionRun::ReceiveAssociatedPDU(PDUHeader& header, MemoryBuffer& body, bool& bTooLong)
{
    m_session.m_nDeadlineMs = ServerClockMs() + m_settings.nIdleTimeoutMs;
    const bool bReceived = ReceivePDU(header, body, m_nReceiveLimit, true, bTooLong);
    m_session.m_nDeadlineMs = 0;
    return bReceived;
}

bool SessionRun::ReceivePDU(PDUHeader& header, MemoryBuffer& body, uint32_t nDataLimit, bool bAssociated,
                            bool& bTooLong)
{
    bTooLong = false;
    MemoryBuffer head;
    if (!ReceiveExactly(PDUHeader::kSize, head)) return false;
    MemoryFile file;
    file.OpenReading("PDU header");
    file.SetEndian(1);
    file.TakeBuffer(head);
    header.Read(file);
    const uint32_t nLimit = header.GetPDUType() == PDUBase::enumPDUDataTF ? nDataLimit : kOtherPDUBodyLimit;
    if (header.GetPDULength() > nLimit) {
        bTooLong = true;
        return true;
    }
    body.FreeMemory();
    const uint8_t nType = header.GetPDUType();
    const bool bWanted = bAssociated ? nType >= PDUBase::enumPDUAssociateRQ && nType <= PDUBase::enumPDUAbort
                                     : nType == PDUBase::enumPDUAssociateRQ;
    if (header.GetPDULength() == 0 || !bWanted) return true;
    if (nType == PDUBase::enumPDUDataTF && !m_bRefused) {
        // The bytes of a data set in the making count against the server's cap from
        // the moment they are read, or all it will hold once its size is known. The
        // PDUs of a command are never held back: a C-ECHO, a query or the start of a
        // store is answered while data sets wait for room. Those of a refused data
        // set are dropped as they come and count for nothing.
        BeginMessage();
        const uint64_t nLength = header.GetPDULength();
        const uint64_t nTarget = std::max(m_nWire + nLength, m_nExpected);
        const uint64_t nMore = nTarget > m_nMessageCounted ? nTarget - m_nMessageCounted : 0;
        if (m_bCommandDone && !WaitForRoom(nMore)) return false;
        CountReceived(nMore);
        m_nWire += nLength;
        if (m_nMessageStartUs == 0) m_nMessageStartUs = ClockMicroseconds();
    }
    return ReceiveExactly(header.GetPDULength(), body);
}

void SessionRun::SendAbort(uint8_t nReason)
{
    Abort abort;
    abort.SetSourceAndReason(Abort::enumSourceServiceProvider, nReason);
    ErrorLog errorlog;
    SendPDUOnSocket(abort, m_socket, errorlog, false);
}

void SessionRun::SendReject(int32_t nResult, int32_t nSource, int32_t nReason)
{
    RejectAssociatePDU reject;
    reject.SetRejection(nResult, nSource, nReason);
    ErrorLog errorlog;
    SendPDUOnSocket(reject, m_socket, errorlog, true);
    m_nEnding = enumEndRefused;
}

template <typename F> bool SessionRun::CallAuthentication(F call)
{
    try {
        return call();
    } catch (const std::exception& e) {
        Log(std::string("the authentication callback threw an exception: ") + e.what());
    } catch (...) {
        Log("the authentication callback threw an exception");
    }
    return false;
}

void SessionRun::Record(DeliveryRecord::KIND nKind, std::unique_ptr<AttributeManager> pManager, uint64_t nDataSize,
                        const ErrorLog* pLog, const std::string& strContext, uint8_t nContextID)
{
    std::unique_ptr<DeliveryRecord> pRecord(new (std::nothrow) DeliveryRecord());
    if (!pRecord) {
        Log("Failed allocating memory");
        return;
    }
    pRecord->nKind = nKind;
    pRecord->session = m_sd;
    pRecord->pManager = std::move(pManager);
    pRecord->nDataSize = nDataSize;
    if (pLog != nullptr) pRecord->errorlog = *pLog;
    if (nKind == DeliveryRecord::enumFile) {
        // The form and allocators in force when the data set completed.
        m_server.CopyDeliverySettings(pRecord->nPreferAPI, pRecord->allocators);
        pRecord->strSopClassUID = strContext;
        pRecord->strTransferSyntax = m_contexts[nContextID].second;
        pRecord->pAccount = &m_server;
        pRecord->nAccountedBytes = m_nCounted;
        pRecord->nSettlingBytes = m_nSettled;
        m_nCounted = 0;
        m_nSettled = 0;
        pRecord->nTransferMicroseconds = m_nTransferUs;
    }
    const bool bHold = m_settings.bProcessDataOnSessionEnd && nKind != DeliveryRecord::enumConnected &&
                       nKind != DeliveryRecord::enumBeginSession && nKind != DeliveryRecord::enumEndSession &&
                       nKind != DeliveryRecord::enumDisconnected;
    if (bHold) {
        // Held to the session's end, the bytes no longer settle. They count as held
        // before they stop settling, so that a wait always sees them in one count.
        {
            std::lock_guard<std::mutex> lock(m_server.m_bytesMutex);
            m_server.m_nHeldBytes += pRecord->nAccountedBytes;
        }
        m_server.UnsettleBufferedBytes(pRecord->nSettlingBytes);
        pRecord->nSettlingBytes = 0;
        m_nHeldBytes += pRecord->nAccountedBytes;
        m_held.push_back(std::move(pRecord));
    } else {
        m_server.Queue(std::move(pRecord));
    }
}

void SessionRun::FlushHeld()
{
    // Queued, the records settle before they leave the count of held bytes.
    for (auto& pRecord : m_held) m_server.Queue(std::move(pRecord));
    m_held.clear();
    UncountHeld();
}

void SessionRun::UncountHeld()
{
    if (m_nHeldBytes == 0) return;
    {
        std::lock_guard<std::mutex> lock(m_server.m_bytesMutex);
        m_server.m_nHeldBytes = m_nHeldBytes < m_server.m_nHeldBytes ? m_server.m_nHeldBytes - m_nHeldBytes : 0;
    }
    m_nHeldBytes = 0;
    m_server.m_bytesFreed.notify_all();
}

void SessionRun::DropPartial(const char* pWhy)
{
    ReleaseCounted();
    EndMessage();
    m_bRefused = false;
    m_nMessageStartUs = 0;
    if (!m_bPartial) return;
    m_bPartial = false;
    const std::string strMessage = std::string("a partial data set was dropped: ") + pWhy;
    Log(strMessage);
    ErrorLog errorlog;
    errorlog.AddError(DcsString((m_strName + ": " + strMessage).c_str()));
    Record(DeliveryRecord::enumFileError, nullptr, 0, &errorlog);
}

bool SessionRun::Admit(RequestAssociatePDU& request, int32_t nFlags, AcceptAssociatePDU& accept)
{
    std::string strMessage;
    const std::string strContext = Str(request.GetApplicationContextName());
    RejectAssociatePDU structural;
    if (RejectionForRequest(request, nFlags, structural)) {
        Log((nFlags & AssociatePDUCommon::enumReadErrorProtocolVersion) != 0
                ? "Rejected client connection. Protocol version not supported"
                : "Rejected client connection. The association request proposes no presentation context");
        SendReject(structural.GetResult(), structural.GetSource(), structural.GetReason());
        return false;
    }
    const bool bKnownContext = strContext == ProtocolUIDs::kDicosApplicationContext || strContext == ProtocolUIDs::kDicomApplicationContext;
    if (!m_settings.bIgnoreApplicationNames) {
        const std::string strCalled = Trimmed(request.GetCalledApplicationEntity());
        if (strCalled != Trimmed(m_settings.aeName)) {
            FormatString(strMessage, "Rejected client connection. Incorrect server application name \"%s\" provided "
                                     "by client", strCalled.c_str());
            Log(strMessage);
            SendReject(RejectAssociatePDU::enumRejectedPermanent, RejectAssociatePDU::enumSourceServiceUser,
                       RejectAssociatePDU::enumUserCalledAETitleNotRecognized);
            return false;
        }
    }
    if ((!m_settings.bIgnoreApplicationNames && !bKnownContext) || strContext.empty()) {
        FormatString(strMessage, "Rejected client connection. Application Context Name \"%s\" is not supported. Make "
                                 "sure Client and Host are using the same DICOS version.", strContext.c_str());
        Log(strMessage);
        SendReject(RejectAssociatePDU::enumRejectedPermanent, RejectAssociatePDU::enumSourceServiceUser,
                   RejectAssociatePDU::enumUserApplicationContextNameNotSupported);
        return false;
    }
    const std::string strCalling = Trimmed(request.GetCallingApplicationEntity());
    if (!m_settings.bIgnoreApplicationNames) {
        bool bAccepted = false;
        if (m_settings.pAuthentication != nullptr) {
            Utils::AuthenticationData ad;
            static_cast<Utils::SessionData&>(ad) = m_sd;
            ad.m_strClientApplicationName = strCalling.c_str();
            IClientAuthenticationCallback* pCallback = m_settings.pAuthentication;
            bAccepted = CallAuthentication([&] { return pCallback->AuthenticateClientApplicationName(ad); });
        }
        if (!bAccepted) {
            FormatString(strMessage, "Rejected client connection. Client application name \"%s\" is not accepted",
                         strCalling.c_str());
            Log(strMessage);
            SendReject(RejectAssociatePDU::enumRejectedPermanent, RejectAssociatePDU::enumSourceServiceUser,
                       RejectAssociatePDU::enumUserCallingAETitleNotRecognized);
            return false;
        }
    }
    m_sd.m_strClientApplicationName = strCalling.c_str();

    // User identity.
    if (m_settings.nUserRequirement != 0) {
        const int32_t nType = request.HasUserIdentity() ? request.GetUserIdentityType() : 0;
        DcsString strUser;
        DcsString strPasscode;
        request.GetUserIdentityUserName(strUser);
        request.GetUserIdentityPasscode(strPasscode);
        bool bRefused = true;
        if (nType == 0 || nType == 3 || nType == 4) {
            FormatString(strMessage, "Rejected client connection. Unsupported user type %i", nType);
            Log(strMessage);
        } else if ((nType == 1 && m_settings.nUserRequirement == 1) ||
                   (nType == 2 && m_settings.nUserRequirement == 2)) {
            Utils::AuthenticationData ad;
            static_cast<Utils::SessionData&>(ad) = m_sd;
            ad.m_strUserName = strUser;
            if (nType == 2) ad.m_strPasscode = strPasscode;
            IClientAuthenticationCallback* pCallback = m_settings.pAuthentication;
            bool bAccepted = false;
            if (pCallback != nullptr) {
                bAccepted = CallAuthentication([&] {
                    return nType == 1 ? pCallback->AuthenticateUserName(ad)
                                      : pCallback->AuthenticateUserNameAndPasscode(ad);
                });
            }
            ad.m_strPasscode.FreeMemory();
            if (bAccepted) {
                bRefused = false;
            } else {
                // The passcode never reaches a log.
                FormatString(strMessage, "User Id|Passcode invalid(%s|%s}", Str(strUser).c_str(),
                             nType == 2 ? "***" : "");
                Log(strMessage);
            }
        } else {
            FormatString(strMessage, "Rejected client connection. Invalid user type %i", nType);
            Log(strMessage);
        }
        strPasscode.FreeMemory();
        if (bRefused) {
            SendReject(RejectAssociatePDU::enumRejectedPermanent, RejectAssociatePDU::enumSourceServiceUser,
                       RejectAssociatePDU::enumUserNoReasonGiven);
            return false;
        }
        if (request.IsUserIdentityPositiveResponseRequested()) {
            accept.SetUserIdentityServerResponse(Array1D<uint8_t>());
        }
    }

    // Presentation contexts.
    std::set<std::string> supported;
    {
        Array1D<DcsUniqueIdentifier> vDefaults;
        AddSupportedSopClassUIDs(vDefaults);
        for (uint32_t i = 0; i < vDefaults.GetSize(); ++i) supported.insert(Str(vDefaults[i]));
        for (const DcsString& strUID : m_settings.included) supported.insert(Str(strUID));
        if (!m_settings.queryRetrieve.strFolder.empty()) AddQueryRetrieveSopClasses(supported);
    }
    for (uint32_t i = 0; i < request.GetNumberOfPresentationContextItems(); ++i) {
        uint8_t nID = 0;
        DcsUniqueIdentifier uidAbstract;
        Array1D<DcsUniqueIdentifier> vSyntaxes;
        if (!request.GetPresentationContext(i, nID, uidAbstract, vSyntaxes)) continue;
        const std::string strAbstract = Str(uidAbstract);
        if (supported.count(strAbstract) == 0) {
            accept.AddPresentationContext(nID, AssociatePDUCommon::enumAbstractSyntaxNotSupported,
                                          DcsUniqueIdentifier());
            continue;
        }
        const std::string strSyntax = ChooseTransferSyntax(
            strAbstract, vSyntaxes, IsQueryRetrieveSopClass(strAbstract) ? 0 : m_settings.nCompressionMode);
        if (strSyntax.empty()) {
            accept.AddPresentationContext(nID, AssociatePDUCommon::enumTransferSyntaxesNotSupported,
                                          DcsUniqueIdentifier());
            continue;
        }
        accept.AddPresentationContext(nID, AssociatePDUCommon::enumAcceptance, DcsUniqueIdentifier(strSyntax.c_str()));
        m_contexts[nID] = std::make_pair(strAbstract, strSyntax);
    }
    for (const auto& context : m_contexts) {
        m_qrContexts[context.first] = AcceptedContext{context.second.first, context.second.second, false};
    }
    AnswerRoleSelections(request, accept, m_qrContexts);
    // The peer's maximum bounds what the server sends; what it receives is bounded by
    // its own, whatever the peer's.
    m_nPeerMaximum = request.GetMaximumLength();
    m_nReceiveLimit = kMaximumReceivedPDU;
    accept.SetMaximumLength(m_nReceiveLimit);
    accept.SetImplementationClassUID(DcsUniqueIdentifier(ProtocolUIDs::kImplementationClassUID));
    return true;
}

void SessionRun::Run()
{
    const uint64_t nAcceptedAt = ServerClockMs();
    m_settings = m_server.CopySettings();
    m_socket.SetMaxReadIdleMs(m_settings.nReadTimeoutMs);
    m_socket.SetMaxSendIdleMs(m_settings.nWriteTimeoutMs);
    const uint64_t nID = ++m_server.m_nSessionCounter;
    m_sd.m_strClientIP = m_socket.GetRemoteIpAddress();
    m_sd.m_nClientPort = static_cast<uint32_t>(m_socket.GetRemotePort());
    m_sd.m_strServerIP = m_settings.strIP;
    m_sd.m_nServerPort = static_cast<uint32_t>(m_socket.GetLocalPort());
    m_sd.m_strSessionID = std::to_string(nID).c_str();
    m_strName = "Session " + std::to_string(nID) + " (" + Str(m_sd.m_strClientIP) + ":" +
                std::to_string(m_sd.m_nClientPort) + ")";
    IClientAuthenticationCallback* pAuthentication = m_settings.pAuthentication;

    // A TLS connection shakes hands here, within the ARTIM time that also bounds the
    // association request; the watchdog ends a handshake that stalls past it.
    m_session.m_nDeadlineMs = nAcceptedAt + m_settings.nArtimTimeoutMs;
    if (!m_socket.RunServerHandshake(m_settings.nArtimTimeoutMs)) {
        std::string strWhy = Str(m_socket.GetLastErrorText());
        if (Interrupted()) strWhy += std::string(" (") + EndingText() + ")";
        m_session.m_nDeadlineMs = 0;
        Log(strWhy);
        m_socket.Close(kCloseWaitMs);
        return;
    }
    m_session.m_nDeadlineMs = 0;
    if (m_socket.IsSsl()) m_server.SetTlsCipherSuite(m_socket.GetTlsCipherSuite());

    bool bGoOn = true;
    if (pAuthentication != nullptr) {
        bGoOn = CallAuthentication([&] {
            pAuthentication->ConnectedToClient(m_sd);
            return true;
        });
    }
    Record(DeliveryRecord::enumConnected);

    // The association request, within the ARTIM time.
    m_session.m_nDeadlineMs = nAcceptedAt + m_settings.nArtimTimeoutMs;
    PDUHeader header;
    MemoryBuffer body;
    bool bTooLong = false;
    bool bAccepted = false;
    if (bGoOn && ReceivePDU(header, body, kOtherPDUBodyLimit, false, bTooLong) && !Interrupted()) {
        m_session.m_nAwaitingSinceMs = 0;
        m_session.m_nDeadlineMs = 0;
        if (header.GetPDUType() != PDUBase::enumPDUAssociateRQ) {
            Log("expected an A-ASSOCIATE-RQ, received " + Str(GetPDUTypeName(header.GetPDUType())));
            if (header.GetPDUType() != PDUBase::enumPDUAbort) {
                SendAbort(header.GetPDUType() >= 1 && header.GetPDUType() <= 7 ? Abort::enumUnexpectedPDU
                                                                                : Abort::enumUnrecognizedPDU);
            }
        } else if (bTooLong) {
            Log("the A-ASSOCIATE-RQ is longer than " + std::to_string(kOtherPDUBodyLimit) + " bytes");
            SendAbort(Abort::enumInvalidPDUParameterValue);
        } else {
            RequestAssociatePDU request;
            MemoryFile file;
            file.OpenReading("A-ASSOCIATE-RQ");
            file.SetEndian(1);
            file.TakeBuffer(body);
            ErrorLog errorlog;
            int32_t nFlags = 0;
            if (!request.Read(file, header, errorlog, nFlags)) {
                Log("the A-ASSOCIATE-RQ does not read: " + Lines(errorlog));
                SendAbort(Abort::enumInvalidPDUParameterValue);
            } else {
                AcceptAssociatePDU accept;
                accept.SetFromRequest(request);
                if (Admit(request, nFlags, accept)) {
                    if (SendPDUOnSocket(accept, m_socket, errorlog, true)) {
                        bAccepted = true;
                    } else {
                        Log("Failed to send A-Associate-AC: " + Lines(errorlog));
                        SendAbort(Abort::enumReasonNotSpecified);
                    }
                }
            }
        }
    } else if (bGoOn) {
        Log(std::string("no association request: ") + EndingText());
    }
    m_session.m_nDeadlineMs = 0;

    if (bAccepted) {
        m_session.m_bDicosSession = true;
        if (pAuthentication != nullptr) {
            CallAuthentication([&] {
                pAuthentication->DicosConnectionStarted(m_sd);
                return true;
            });
        }
        Record(DeliveryRecord::enumBeginSession);
        Associated();
        if (pAuthentication != nullptr) {
            CallAuthentication([&] {
                pAuthentication->DicosConnectionStopped(m_sd);
                return true;
            });
        }
        FlushHeld();
        Record(DeliveryRecord::enumEndSession);
        m_session.m_bDicosSession = false;
    }
    m_socket.Close(kCloseWaitMs);
    if (pAuthentication != nullptr) {
        CallAuthentication([&] {
            pAuthentication->DisconnectedFromClient(m_sd);
            return true;
        });
    }
    Record(DeliveryRecord::enumDisconnected);
}

void SessionRun::Associated()
{
    MessageAssembler assembler(m_settings.nMaximumDataSetSize);
    std::set<uint8_t> accepted;
    for (const auto& context : m_contexts) accepted.insert(context.first);
    assembler.SetAcceptedContexts(accepted);
    m_pAssembler = &assembler;
    while (true) {
        PDUHeader header;
        MemoryBuffer body;
        bool bTooLong = false;
        const bool bReceived = ReceiveAssociatedPDU(header, body, bTooLong);
        if (!bReceived) {
            if (m_nEnding == enumEndTimedOut || m_nEnding == enumEndNoRoom || m_nEnding == enumEndHeldFull) {
                SendAbort(Abort::enumReasonNotSpecified);
            }
            Log(std::string("association ended: ") + EndingText());
            DropPartial(EndingText());
            return;
        }
        const uint8_t nType = header.GetPDUType();
        if (bTooLong) {
            Log(Str(GetPDUTypeName(nType)) + " of " + std::to_string(header.GetPDULength()) +
                " bytes is longer than allowed; association aborted");
            SendAbort(Abort::enumInvalidPDUParameterValue);
            DropPartial("the association was aborted");
            return;
        }
        if (nType == PDUBase::enumPDUDataTF) {
            ErrorLog errorlog;
            if (!assembler.AddBody(body.GetData(), header.GetPDULength(), errorlog)) {
                Log("association aborted: " + Lines(errorlog));
                SendAbort(assembler.GetAbortReason() != 0 ? assembler.GetAbortReason()
                                                          : static_cast<uint8_t>(Abort::enumInvalidPDUParameterValue));
                DropPartial("the association was aborted");
                return;
            }
            Follow(body.GetData(), header.GetPDULength());
            body.FreeMemory();
            if (!assembler.IsComplete()) {
                m_bPartial = true;
                continue;
            }
            m_bPartial = true;
            if (!Settle()) {
                SendAbort(Abort::enumReasonNotSpecified);
                Log(std::string("association ended: ") + EndingText());
                DropPartial(EndingText());
                return;
            }
            EndMessage();
            m_bPartial = false;
            std::unique_ptr<CommandFragmentItemBase> pCommand;
            uint8_t nContextID = 0;
            MemoryBuffer data;
            const uint64_t nTransferUs = ClockMicroseconds() - m_nMessageStartUs;
            m_nMessageStartUs = 0;
            if (!assembler.TakeMessage(pCommand, nContextID, data) || !pCommand) {
                ReleaseCounted();
                continue;
            }
            m_nTransferUs = nTransferUs;
            const bool bHandled = HandleMessage(pCommand, nContextID, data);
            ReleaseCounted();  // what did not become a record
            if (!bHandled) {
                m_nEnding = enumEndLost;
                Log("association ended: the answer could not be sent");
                return;
            }
            continue;
        }
        if (nType == PDUBase::enumPDUReleaseRQ) {
            DropPartial("the peer released the association");
            ErrorLog errorlog;
            SendPDUOnSocket(ReleaseRP(), m_socket, errorlog, true);
            return;
        }
        if (nType == PDUBase::enumPDUAbort) {
            Log("association aborted by the peer");
            DropPartial("the peer aborted the association");
            return;
        }
        Log("unexpected " + Str(GetPDUTypeName(nType)) + "; association aborted");
        SendAbort(nType >= 1 && nType <= 7 ? Abort::enumUnexpectedPDU : Abort::enumUnrecognizedPDU);
        DropPartial("the association was aborted");
        return;
    }
}

QueryRetrieveLink::RECEIVED SessionRun::ReceiveMessage(bool bWait, std::unique_ptr<CommandFragmentItemBase>& pCommand,
                                                       uint8_t& nContextID, MemoryBuffer& data)
{
    while (m_pAssembler != nullptr) {
        if (!bWait && !m_socket.PollDataAvailable()) return enumReceivedNothing;
        PDUHeader header;
        MemoryBuffer body;
        bool bTooLong = false;
        const bool bReceived = ReceiveAssociatedPDU(header, body, bTooLong);
        if (!bReceived) {
            if (m_nEnding == enumEndTimedOut || m_nEnding == enumEndNoRoom || m_nEnding == enumEndHeldFull) {
                SendAbort(Abort::enumReasonNotSpecified);
            }
            Log(std::string("association ended during a query/retrieve operation: ") + EndingText());
            return enumReceivedEnd;
        }
        const uint8_t nType = header.GetPDUType();
        ErrorLog errorlog;
        if (bTooLong || nType != PDUBase::enumPDUDataTF ||
            !m_pAssembler->AddBody(body.GetData(), header.GetPDULength(), errorlog)) {
            if (nType == PDUBase::enumPDUAbort) {
                Log("association aborted by the peer during a query/retrieve operation");
            } else {
                Log("association aborted during a query/retrieve operation: " +
                    (bTooLong ? std::string("a PDU longer than allowed") : Str(GetPDUTypeName(nType)) + " " + Lines(errorlog)));
                SendAbort(Abort::enumUnexpectedPDU);
            }
            return enumReceivedEnd;
        }
        Follow(body.GetData(), header.GetPDULength());
        if (!m_pAssembler->IsComplete()) {
            bWait = true;  // the rest of a message under way
            continue;
        }
        EndMessage();
        if (m_bRefused) {
            Log("dropped the data set of a message during a query/retrieve operation: " + m_strRefusal);
            m_bRefused = false;
        }
        if (m_pAssembler->TakeMessage(pCommand, nContextID, data) && pCommand) return enumReceivedMessage;
    }
    return enumReceivedEnd;
}

bool SessionRun::SendResponse(const CommandFragmentItemBase& response)
{
    ErrorLog errorlog;
    if (!SendCommandWithin(m_socket, response, m_nPeerMaximum, errorlog)) {
        Log("Failed to send an answer: " + Lines(errorlog));
        return false;
    }
    return true;
}

uint16_t SessionRun::Store(CStoreRQ& request, uint8_t nContextID, MemoryBuffer& data, ErrorLog& errorlog,
                           std::unique_ptr<AttributeManager>& pManager)
{
    DcsUniqueIdentifier uidClass;
    DcsUniqueIdentifier uidInstance;
    request.GetAffectedSopClassUID(uidClass);
    request.GetAffectedSopInstanceUID(uidInstance);
    const auto& context = m_contexts[nContextID];
    if (Str(uidClass) != context.first) {
        errorlog.AddError(DcsString(("The SOP class " + Str(uidClass) + " of the C-STORE-RQ is not the class " +
                                     context.first + " of its presentation context").c_str()));
        return Status::kSopClassNotSupported;
    }
    pManager.reset(m_settings.allocators.AllocateAttributeManager());
    if (!pManager) pManager.reset(new (std::nothrow) AttributeManager());
    if (!pManager) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return Status::kCannotUnderstand;
    }
    // The data set is read where it was received: the file takes the block over and
    // gives back its pages as the pixel values move into their slices.
    const uint64_t nSize = data.GetSize();
    ReceivedDataSetFile file;
    file.OpenReading("C-STORE data set");
    file.TakeBuffer(data);
    // Its size was counted by its header: the frames it carries must be those its header
    // gives, and the decoding stops at the first one past them.
    if (!DicosFile::ReadForNetworkProtocol(file, errorlog, *pManager, DcsString(context.second.c_str()), true)) {
        pManager.reset();
        return Status::kCannotUnderstand;
    }
    if (file.GetCurrentPosition() != nSize) {
        errorlog.AddError(DcsString("The data set does not end where its last element ends"));
        pManager.reset();
        return Status::kCannotUnderstand;
    }
    DcsString strClass;
    DcsString strInstance;
    pManager->GetSopClassUID(strClass);
    pManager->GetSopInstanceUID(strInstance);
    if (Trimmed(strClass) != Str(uidClass) || Trimmed(strInstance) != Str(uidInstance)) {
        const std::string strMessage = "The data set's SOP Class UID \"" + Trimmed(strClass) +
                                       "\" or SOP Instance UID \"" + Trimmed(strInstance) +
                                       "\" is not the C-STORE-RQ's";
        errorlog.AddError(DcsString(strMessage.c_str()));
        pManager.reset();
        return Status::kDataSetDoesNotMatch;
    }
    return Status::kSuccess;
}

bool SessionRun::HandleMessage(std::unique_ptr<CommandFragmentItemBase>& pCommand, uint8_t nContextID,
                               MemoryBuffer& data)
{
    DcsUniqueIdentifier uidClass;
    pCommand->GetAffectedSopClassUID(uidClass);
    if (uidClass.IsEmpty()) uidClass = m_contexts[nContextID].first.c_str();
    const uint16_t nField = pCommand->GetCommandField();
    const bool bRefused = m_bRefused;
    m_bRefused = false;
    if (bRefused && nField != CommandFragmentItemBase::enumCStoreRQ) {
        Log("dropped the data set of a command: " + m_strRefusal);
    }
    if (nField == CommandFragmentItemBase::enumCEchoRQ) {
        CEchoRSP response;
        response.SetAffectedSopClassUID(uidClass);
        response.SetMessageIDBeingRespondedTo(pCommand->GetMessageID());
        const bool bVerification = m_contexts[nContextID].first == ProtocolUIDs::kVerificationSopClass;
        response.SetStatus(bVerification ? Status::kSuccess : Status::kSopClassNotSupported);
        response.SetPresentationContextID(nContextID);
        const bool bSent = SendResponse(response);
        if (bVerification) Record(DeliveryRecord::enumEcho);
        return bSent;
    }
    if (nField == CommandFragmentItemBase::enumCStoreRQ) {
        CStoreRQ& request = static_cast<CStoreRQ&>(*pCommand);
        ErrorLog errorlog;
        std::unique_ptr<AttributeManager> pManager;
        const uint64_t nSize = data.GetSize();
        uint16_t nStatus = Status::kStoreOutOfResources;
        if (bRefused) {
            errorlog.AddError(DcsString(m_strRefusal.c_str()));
        } else {
            nStatus = Store(request, nContextID, data, errorlog, pManager);
        }
        DcsUniqueIdentifier uidInstance;
        request.GetAffectedSopInstanceUID(uidInstance);
        CStoreRSP response;
        response.SetAffectedSopClassUID(uidClass);
        response.SetAffectedSopInstanceUID(uidInstance);
        response.SetMessageIDBeingRespondedTo(request.GetMessageID());
        response.SetStatus(nStatus);
        response.SetPresentationContextID(nContextID);
        if (nStatus == Status::kSuccess) {
            Record(DeliveryRecord::enumFile, std::move(pManager), nSize, nullptr, Str(uidClass), nContextID);
        } else {
            DcsString strStatus;
            FormatString(strStatus, "C-STORE of %s refused with status 0x%04X: ", Str(uidInstance).c_str(), nStatus);
            Log(Str(strStatus) + Lines(errorlog));
        }
        return SendResponse(response);
    }
    if (nField == CommandFragmentItemBase::enumCCancelRQ || (nField & 0x8000) != 0) {
        Log("ignored a " + std::string((nField & 0x8000) != 0 ? "response" : "C-CANCEL-RQ") + " from the peer");
        return true;
    }
    if (QueryRetrieveService::IsQueryRetrieveCommand(nField) && !m_settings.queryRetrieve.strFolder.empty() &&
        IsQueryRetrieveSopClass(m_contexts[nContextID].first)) {
        QueryRetrieveService service(m_settings, *this, m_qrContexts, m_nPeerMaximum, Str(m_sd.m_strClientApplicationName));
        return service.Handle(*pCommand, nContextID, data);
    }
    std::unique_ptr<ResponseBase> pResponse;
    if (nField == CommandFragmentItemBase::enumCFindRQ) {
        pResponse.reset(new CFindRSP());
    } else if (nField == CommandFragmentItemBase::enumCGetRQ) {
        pResponse.reset(new CGetRSP());
    } else if (nField == CommandFragmentItemBase::enumCMoveRQ) {
        pResponse.reset(new CMoveRSP());
    } else {
        Log("ignored a command the server does not know");
        return true;
    }
    pResponse->SetAffectedSopClassUID(uidClass);
    pResponse->SetMessageIDBeingRespondedTo(pCommand->GetMessageID());
    pResponse->SetStatus(Status::kUnrecognizedOperation);
    pResponse->SetPresentationContextID(nContextID);
    Log("answered a command the server does not perform with status 0x0211");
    return SendResponse(*pResponse);
}

// ---- DcsSocketSession ---------------------------------------------------------------------

DcsSocketSession::DcsSocketSession(IDcsServerImpl& server)
    : m_server(server), m_bQuit(false), m_bBusy(false), m_pActive(nullptr),
      m_bStopRequested(false), m_nDeadlineMs(0), m_bTimedOut(false), m_nAwaitingSinceMs(0), m_bGaveWay(false),
      m_bConnected(false), m_bDicosSession(false)
{
    m_thread = std::thread([this] { Run(); });
}

DcsSocketSession::~DcsSocketSession()
{
    RequestStop();
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_bQuit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool DcsSocketSession::Assign(std::unique_ptr<Socket>& pConnection)
{
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        if (m_bBusy || m_pPending || m_bQuit) return false;
        m_pPending = std::move(pConnection);
        m_bBusy = true;
    }
    m_wake.notify_all();
    return true;
}

bool DcsSocketSession::AssignNext(std::unique_ptr<Socket>& pConnection)
{
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        if (m_pPending || m_bQuit) return false;
        m_pPending = std::move(pConnection);
        m_bBusy = true;
    }
    m_wake.notify_all();
    return true;
}

bool DcsSocketSession::EndWaitingConnection()
{
    std::lock_guard<std::mutex> lock(m_addressMutex);
    if (m_pActive == nullptr || m_nAwaitingSinceMs.load() == 0) return false;
    m_nAwaitingSinceMs = 0;
    m_bGaveWay = true;
    m_pActive->Stop();
    return true;
}

void DcsSocketSession::RequestStop()
{
    std::lock_guard<std::mutex> lock(m_addressMutex);
    m_bStopRequested = true;
    if (m_pActive != nullptr) m_pActive->Stop();
}

void DcsSocketSession::CheckDeadline(uint64_t nNowMs)
{
    const uint64_t nDeadline = m_nDeadlineMs.load();
    if (nDeadline == 0 || nNowMs <= nDeadline) return;
    std::lock_guard<std::mutex> lock(m_addressMutex);
    if (m_pActive != nullptr && m_nDeadlineMs.load() != 0) {
        m_bTimedOut = true;
        m_pActive->Stop();
    }
}

std::string DcsSocketSession::GetPeerAddress()
{
    std::lock_guard<std::mutex> lock(m_addressMutex);
    return m_strPeer;
}

void DcsSocketSession::Run()
{
    while (true) {
        std::unique_ptr<Socket> pConnection;
        {
            std::unique_lock<std::mutex> lock(m_waitMutex);
            m_wake.wait(lock, [this] { return m_bQuit || m_pPending; });
            if (m_bQuit) {
                if (m_pPending) m_pPending->Close(kCloseWaitMs);
                m_pPending.reset();
                m_bBusy = false;
                return;
            }
            pConnection = std::move(m_pPending);
        }
        Serve(std::move(pConnection));
        std::lock_guard<std::mutex> lock(m_waitMutex);
        if (!m_pPending) m_bBusy = false;  // else the next connection is already its
    }
}

void DcsSocketSession::Serve(std::unique_ptr<Socket> pConnection)
{
    {
        std::lock_guard<std::mutex> lock(m_addressMutex);
        m_strPeer = Str(pConnection->GetRemoteIpAddress());
        m_pActive = pConnection.get();
        m_bTimedOut = false;
        m_bGaveWay = false;
        m_nDeadlineMs = 0;
        m_nAwaitingSinceMs = ServerClockMs();
        m_bStopRequested = m_server.m_bStopRequested.load();
        if (m_bStopRequested) m_pActive->Stop();
    }
    m_bConnected = true;
    SessionRun run(*this, m_server, *pConnection);
    run.Run();
    m_bConnected = false;
    std::lock_guard<std::mutex> lock(m_addressMutex);
    m_pActive = nullptr;
    m_strPeer.clear();
    m_bStopRequested = false;
    m_nDeadlineMs = 0;
    m_nAwaitingSinceMs = 0;
    m_bGaveWay = false;
}

}  // namespace Network
}  // namespace ZORVA
