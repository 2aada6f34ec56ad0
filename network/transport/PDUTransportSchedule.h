// The PDU transport's steps and attempt schedule, written over any socket type so that
// a test can count the attempts on a socket of its own. PDUTransport.cpp instantiates
// them for Socket; callers use the functions of PDUTransport.h.
//
// TSocket offers what the transport uses of Socket, with the same meaning:
//   uint32_t GetMaxReadIdleMs() const;  uint32_t GetMaxSendIdleMs() const;
//   bool SendBytes(const void* pData, size_t nSize, size_t& nSent);
//   bool ReceiveBytesN(size_t nCount, MemoryBuffer& buffer);
//   bool IsConnected() const;  DcsString GetLastErrorText() const;
#ifndef ZORVA_NETWORK_TRANSPORT_PDUTRANSPORTSCHEDULE_H
#define ZORVA_NETWORK_TRANSPORT_PDUTRANSPORTSCHEDULE_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "core/DcsString.h"
#include "core/DummyFile.h"
#include "core/ErrorLog.h"
#include "core/MemoryBuffer.h"
#include "core/MemoryFile.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/PDU.h"
#include "network/transport/PDUTransport.h"

namespace ZORVA {
namespace Network {
namespace TransportSchedule {

template <class TSocket>
std::string LastError(const TSocket& socket)
{
    const DcsString text = socket.GetLastErrorText();
    return text.Get() != nullptr ? text.Get() : "";
}

inline void AddError(ErrorLog& errorlog, const std::string& str) { errorlog.AddError(DcsString(str.c_str())); }

// Steps shared by every send: trySend(nSent) sends on from byte nSent (true once every
// byte left), under the send schedule. pType null for a buffer.
template <class TSocket, class TrySend>
bool SendScheduled(TrySend trySend, TSocket& socket, ErrorLog& errorlog, bool bRetry, const char* pOrigin,
                   const int* pType)
{
    try {
        const uint32_t nAttempts = 10 * GetRetryFactor(socket.GetMaxSendIdleMs());
        std::size_t nSent = 0;
        for (uint32_t i = 0;; ++i) {
            if (trySend(nSent)) return true;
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

template <class TSocket>
bool SendBytesScheduled(const void* pData, uint64_t nSize, TSocket& socket, ErrorLog& errorlog, bool bRetry,
                        const char* pOrigin, const int* pType)
{
    return SendScheduled(
        [&](std::size_t& nSent) { return socket.SendBytes(pData, static_cast<std::size_t>(nSize), nSent); }, socket,
        errorlog, bRetry, pOrigin, pType);
}

// False, with the message, for a body longer than the limit of its PDU type.
inline bool BodyWithinLimit(const PDUHeader& header, uint8_t nType, ErrorLog& errorlog, const char* pSuffix)
{
    const uint32_t nLimit = nType == PDUBase::enumPDUDataTF ? kReceiveDataBodyLimit : kReceiveOtherBodyLimit;
    if (header.GetPDULength() <= nLimit) return true;
    AddError(errorlog, FormatString("PDU length %u exceeds the limit of %u bytes (ReceivePDUFromSocket %s)",
                                    header.GetPDULength(), nLimit, pSuffix));
    return false;
}

// The received bytes as a big-endian memory file, at its start.
inline void OpenBody(MemoryBuffer& buffer, MemoryFile& file)
{
    file.OpenReadingWriting("ReceivePDUFromSocket");
    file.SetEndian(1);
    file.TakeBuffer(buffer);
    file.SeekToBeginning();
}

// The body of nLength bytes with the body schedule, into a big-endian memory file.
template <class TSocket>
bool ReceiveBody(const PDUHeader& header, uint8_t nType, TSocket& socket, ErrorLog& errorlog, bool bRetry,
                 const char* pSuffix, MemoryFile& file)
{
    if (!BodyWithinLimit(header, nType, errorlog, pSuffix)) return false;
    try {
        const uint32_t n = GetRetryFactor(socket.GetMaxReadIdleMs());
        for (uint32_t i = 0;; ++i) {
            MemoryBuffer buffer;
            if (socket.ReceiveBytesN(header.GetPDULength(), buffer)) {
                OpenBody(buffer, file);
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

template <class TSocket>
bool SendPDUOnSocket(const PDUBase& pdu, TSocket& socket, ErrorLog& errorlog, bool bRetry)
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

template <class TSocket>
bool SendBufferOnSocket(const void* pData, uint64_t nSize, TSocket& socket, ErrorLog& errorlog, bool bRetry)
{
    return SendBytesScheduled(pData, nSize, socket, errorlog, bRetry, "SendBufferOnSocket", nullptr);
}

template <class TSocket>
bool ReceivePDUHeaderFromSocket(PDUHeader& header, TSocket& socket, ErrorLog& errorlog, bool bRetry)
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

template <class TSocket>
bool ReceivePDUFromSocket(PDUBase& pdu, const PDUHeader& header, TSocket& socket, ErrorLog& errorlog, bool bRetry)
{
    if (header.GetPDULength() == 0) return false;
    MemoryFile file;
    if (!ReceiveBody(header, pdu.GetPDUType(), socket, errorlog, bRetry, "2", file)) return false;
    return pdu.Read(file, header, errorlog);
}

template <class TSocket>
bool ReceivePDUFromSocket(AssociatePDUCommon& pdu, const PDUHeader& header, TSocket& socket, ErrorLog& errorlog,
                          int32_t& nFlags, bool bRetry)
{
    nFlags = 0;
    if (header.GetPDULength() == 0) return false;
    MemoryFile file;
    if (!ReceiveBody(header, pdu.GetPDUType(), socket, errorlog, bRetry, "1", file)) return false;
    return pdu.Read(file, header, errorlog, nFlags);
}

template <class TSocket>
bool ReceivePDUFromSocket(PDUBase& pdu, TSocket& socket, ErrorLog& errorlog, bool bRetry)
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
    return TransportSchedule::ReceivePDUFromSocket(pdu, header, socket, errorlog, bRetry);
}

// ---- Receives by a deadline (PDUTransport.h). TSocket offers for them, besides:
//   bool ReceiveBytesWithin(size_t nCount, MemoryBuffer& buffer, uint32_t nMaxWaitMs);

template <class TSocket>
bool ReceivePDUHeaderBy(PDUHeader& header, TSocket& socket, ErrorLog& errorlog, const WaitDeadline& deadline)
{
    header.SetPDUType(0);
    header.SetPDULength(0);
    try {
        MemoryBuffer buffer;
        if (socket.ReceiveBytesWithin(PDUHeader::kSize, buffer, deadline.RemainingMs())) {
            MemoryFile file;
            OpenBody(buffer, file);
            if (!header.Read(file)) {
                AddError(errorlog, "ReceivePDUHeaderFromSocket: Failed to read PDU header from buffer");
                return false;
            }
            return true;
        }
        if (!socket.IsConnected())
            AddError(errorlog, "ReceivePDUHeaderFromSocket: Failed cksocket.ReceiveBytesN (Socket is disconnected)");
        else
            AddError(errorlog, FormatString("ReceivePDUHeaderFromSocket: No PDU within %u ms\r\nSocket Error "
                                            "Message:\r\n%s",
                                            deadline.GetMs(), LastError(socket).c_str()));
        return false;
    } catch (const std::exception&) {
        AddError(errorlog, FormatString("ReceivePDUHeaderFromSocket: Exception receiving PDU header. %s",
                                        LastError(socket).c_str()));
        return false;
    }
}

template <class TSocket>
bool ReceiveBodyBy(const PDUHeader& header, uint8_t nType, TSocket& socket, ErrorLog& errorlog,
                   const WaitDeadline& deadline, const char* pSuffix, MemoryFile& file)
{
    if (header.GetPDULength() == 0 || !BodyWithinLimit(header, nType, errorlog, pSuffix)) return false;
    try {
        MemoryBuffer buffer;
        if (socket.ReceiveBytesWithin(header.GetPDULength(), buffer, deadline.RemainingMs())) {
            OpenBody(buffer, file);
            return true;
        }
        if (!socket.IsConnected())
            AddError(errorlog, FormatString("Connection lost (ReceivePDUFromSocket %s)", pSuffix));
        else
            AddError(errorlog, FormatString("PDU body of %u bytes not received within %u ms (ReceivePDUFromSocket "
                                            "%s)\r\nSocket Error Message:\r\n%s",
                                            header.GetPDULength(), deadline.GetMs(), pSuffix,
                                            LastError(socket).c_str()));
        return false;
    } catch (const std::exception&) {
        AddError(errorlog, FormatString("Exception occurred while receiving PDU (ReceivePDUFromSocket %s)", pSuffix));
        return false;
    }
}

}  // namespace TransportSchedule
}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_TRANSPORT_PDUTRANSPORTSCHEDULE_H
