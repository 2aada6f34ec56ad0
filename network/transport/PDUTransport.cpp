// Whole PDUs over a socket.
#include "network/transport/PDUTransport.h"

#include <exception>

#include "core/DummyFile.h"
#include "core/MemoryFile.h"

namespace ZORVA {
namespace Network {

namespace {

std::string LastError(const Socket& socket)
{
    const DcsString text = socket.GetLastErrorText();
    return text.Get() != nullptr ? text.Get() : "";
}

void AddError(ErrorLog& errorlog, const std::string& str) { errorlog.AddError(DcsString(str.c_str())); }

// Steps shared by both sends: the bytes with the send schedule. pType null for a buffer.
bool SendBytesScheduled(const void* pData, uint64_t nSize, Socket& socket, ErrorLog& errorlog, bool bRetry,
                        const char* pOrigin, const int* pType)
{
    try {
        const uint32_t nAttempts = 10 * GetRetryFactor(socket.GetMaxSendIdleMs());
        std::size_t nSent = 0;
        for (uint32_t i = 0;; ++i) {
            if (socket.SendBytes(pData, static_cast<std::size_t>(nSize), nSent)) return true;
            if (!socket.IsConnected()) {
                AddError(errorlog, FormatString("Connection lost trying to send buffer across socket (%s). Socket error "
                                                "message: \r\n%s",
                                                pOrigin, LastError(socket).c_str()));
                return false;
            }
            if (!bRetry) {
                const std::string strType = pType != nullptr ? FormatString(" PDU Type %d.", *pType) : std::string();
                AddError(errorlog,
                         FormatString("Failed to send buffer across socket (%s).%s Attempts:[%d,%d] Retry %d "
                                      "Timeouts:[%d,%d].\r\nSocket Error Message:\r\n%s",
                                      pOrigin, strType.c_str(), 1, static_cast<int>(nAttempts), 0,
                                      static_cast<int>(socket.GetMaxReadIdleMs()),
                                      static_cast<int>(socket.GetMaxSendIdleMs()), LastError(socket).c_str()));
                return false;
            }
            if (i == nAttempts) return false;
        }
    } catch (const std::exception&) {
        AddError(errorlog, FormatString("Exception occurred while sending data (%s)", pOrigin));
        return false;
    }
}

// The body of nLength bytes with the body schedule, into a big-endian memory file.
bool ReceiveBody(const PDUHeader& header, uint8_t nType, Socket& socket, ErrorLog& errorlog, bool bRetry,
                 const char* pSuffix, MemoryFile& file)
{
    const uint32_t nLimit = nType == PDUBase::enumPDUDataTF ? kReceiveDataBodyLimit : kReceiveOtherBodyLimit;
    if (header.GetPDULength() > nLimit) {
        AddError(errorlog, FormatString("PDU length %u exceeds the limit of %u bytes (ReceivePDUFromSocket %s)",
                                        header.GetPDULength(), nLimit, pSuffix));
        return false;
    }
    try {
        const uint32_t n = GetRetryFactor(socket.GetMaxReadIdleMs());
        for (uint32_t i = 0;; ++i) {
            MemoryBuffer buffer;
            if (socket.ReceiveBytesN(header.GetPDULength(), buffer)) {
                file.OpenReadingWriting("ReceivePDUFromSocket");
                file.SetEndian(1);
                file.TakeBuffer(buffer);
                file.SeekToBeginning();
                return true;
            }
            if (!socket.IsConnected()) {
                AddError(errorlog, FormatString("Connection lost (ReceivePDUFromSocket %s)", pSuffix));
                return false;
            }
            if (i == 10 * n) return false;
            if (!(i + 1 < n || bRetry)) {
                AddError(errorlog, FormatString("Failed to receive PDU header (ReceivePDUFromSocket %s)", pSuffix));
                return false;
            }
        }
    } catch (const std::exception&) {
        AddError(errorlog, FormatString("Exception occurred while receiving PDU (ReceivePDUFromSocket %s)", pSuffix));
        return false;
    }
}

}  // namespace

uint32_t GetRetryFactor(uint32_t nIdleMs)
{
    if (nIdleMs == 0) return 1;
    const uint32_t n = 10000 / nIdleMs;
    return n == 0 ? 1 : n;
}

uint32_t GetIdleSleepMilliseconds(uint32_t nIdlePasses) { return nIdlePasses < 1000 ? 10 : 100; }

bool SendPDUOnSocket(const PDUBase& pdu, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    MemoryFile file;
    file.OpenReadingWriting("SendPDUOnSocket");
    file.SetEndian(1);
    DummyFile dummy;
    dummy.OpenWriting("");
    if (!pdu.Write(dummy, errorlog)) {
        AddError(errorlog, "Failed to calculate buffer size with DummyFile (SendPDUOnSocket)");
        return false;
    }
    if (!file.Reserve(dummy.GetSize())) {
        AddError(errorlog, "Failed to allocate buffer (SendPDUOnSocket)");
        return false;
    }
    if (!pdu.Write(file, errorlog)) {
        AddError(errorlog, "Failed to write PDU to buffer (SendPDUOnSocket)");
        return false;
    }
    const int nType = pdu.GetPDUType();
    return SendBytesScheduled(file.GetBuffer(), file.GetCurrentPosition(), socket, errorlog, bRetry, "SendPDUOnSocket",
                              &nType);
}

bool SendBufferOnSocket(const void* pData, uint64_t nSize, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    return SendBytesScheduled(pData, nSize, socket, errorlog, bRetry, "SendBufferOnSocket", nullptr);
}

bool ReceivePDUHeaderFromSocket(PDUHeader& header, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    header.SetPDUType(0);
    header.SetPDULength(0);
    try {
        const uint32_t n = GetRetryFactor(socket.GetMaxReadIdleMs());
        for (uint32_t i = 0;; ++i) {
            MemoryBuffer buffer;
            if (socket.ReceiveBytesN(PDUHeader::kSize, buffer)) {
                MemoryFile file;
                file.OpenReadingWriting("ReceivePDUHeaderFromSocket");
                file.SetEndian(1);
                file.TakeBuffer(buffer);
                file.SeekToBeginning();
                if (!header.Read(file)) {
                    AddError(errorlog, "ReceivePDUHeaderFromSocket: Failed to read PDU header from buffer");
                    return false;
                }
                return true;
            }
            if (!socket.IsConnected()) {
                AddError(errorlog, socket.IsConnected()
                                       ? "ReceivePDUHeaderFromSocket: Failed cksocket.ReceiveBytesN (Socket is connected)"
                                       : "ReceivePDUHeaderFromSocket: Failed cksocket.ReceiveBytesN (Socket is disconnected)");
                return false;
            }
            if (i == 2 * n) {
                AddError(errorlog, FormatString("ReceivePDUHeaderFromSocket: Max retries reached %d. Read Timeout: %d "
                                                "Write Timeout: %d\r\nSocket Error Message:\r\n%s",
                                                static_cast<int>(2 * n), static_cast<int>(socket.GetMaxReadIdleMs()),
                                                static_cast<int>(socket.GetMaxSendIdleMs()), LastError(socket).c_str()));
                return false;
            }
            if (!(i + 1 < n || bRetry)) {
                AddError(errorlog, "ReceivePDUHeaderFromSocket: Failed to receive PDU header (ReceivePDUFromSocket 1)");
                return false;
            }
        }
    } catch (const std::exception&) {
        AddError(errorlog, FormatString("ReceivePDUHeaderFromSocket: Exception receiving PDU header. %s",
                                        LastError(socket).c_str()));
        return false;
    }
}

bool ReceivePDUFromSocket(PDUBase& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    if (header.GetPDULength() == 0) return false;
    MemoryFile file;
    if (!ReceiveBody(header, pdu.GetPDUType(), socket, errorlog, bRetry, "2", file)) return false;
    return pdu.Read(file, header, errorlog);
}

bool ReceivePDUFromSocket(AssociatePDUCommon& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog,
                          int32_t& nFlags, bool bRetry)
{
    nFlags = 0;
    if (header.GetPDULength() == 0) return false;
    MemoryFile file;
    if (!ReceiveBody(header, pdu.GetPDUType(), socket, errorlog, bRetry, "1", file)) return false;
    return pdu.Read(file, header, errorlog, nFlags);
}

bool ReceivePDUFromSocket(PDUBase& pdu, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    PDUHeader header;
    if (!ReceivePDUHeaderFromSocket(header, socket, errorlog, bRetry)) {
        if (socket.IsConnected())
            AddError(errorlog, FormatString("ReceivePDUFromSocket: ReceivePDUHeaderFromSocket failed PDU Type %d Retry %d "
                                            "Timeouts[%d,%d]",
                                            static_cast<int>(pdu.GetPDUType()), bRetry ? 1 : 0,
                                            static_cast<int>(socket.GetMaxReadIdleMs()),
                                            static_cast<int>(socket.GetMaxSendIdleMs())));
        else
            AddError(errorlog, "Connection lost (ReceivePDUFromSocket)");
        return false;
    }
    return ReceivePDUFromSocket(pdu, header, socket, errorlog, bRetry);
}

}  // namespace Network
}  // namespace ZORVA
