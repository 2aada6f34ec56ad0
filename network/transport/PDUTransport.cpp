// Whole PDUs over a socket: the steps of PDUTransportSchedule.h for Socket.
#include "network/transport/PDUTransport.h"

#include <vector>

#include "network/transport/PDUTransportSchedule.h"

namespace ZORVA {
namespace Network {

uint32_t GetRetryFactor(uint32_t nIdleMs)
{
    if (nIdleMs == 0) return 1;
    const uint32_t n = 10000 / nIdleMs;
    return n == 0 ? 1 : n;
}

uint32_t GetIdleSleepMilliseconds(uint32_t nIdlePasses) { return nIdlePasses < 1000 ? 10 : 100; }

bool SendPDUOnSocket(const PDUBase& pdu, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    return TransportSchedule::SendPDUOnSocket(pdu, socket, errorlog, bRetry);
}

bool SendPDataTFOnSocket(const PDataTF& pdu, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    uint32_t nBody = 0;
    if (!pdu.CheckForWrite(nBody, errorlog)) return false;
    // The small parts into one buffer; a piece is a range of it or a data fragment.
    struct Piece {
        const void* pData;  // null: the buffer range from nOffset
        uint64_t nOffset;
        uint64_t nSize;
    };
    MemoryFile front;
    front.OpenReadingWriting("SendPDUOnSocket");
    front.SetEndian(1);
    std::vector<Piece> vPieces;
    std::vector<GatherFile::Piece> vGathered;
    uint64_t nFrontStart = 0;
    const uint8_t header[6] = {PDUBase::enumPDUDataTF, 0, static_cast<uint8_t>(nBody >> 24),
                               static_cast<uint8_t>(nBody >> 16), static_cast<uint8_t>(nBody >> 8),
                               static_cast<uint8_t>(nBody)};
    bool bWritten = front.Write(header, sizeof(header));
    for (uint32_t i = 0; bWritten && i < pdu.GetNumberOfPDVs(); ++i) {
        const PDV* pPDV = pdu.GetPDV(i);
        bWritten = pPDV->WriteItemHeader(front, errorlog);
        const auto* pData = dynamic_cast<const DataPDV*>(pPDV);
        const auto* pGathered = dynamic_cast<const GatheredDataPDV*>(pPDV);
        if (bWritten && (pData != nullptr || pGathered != nullptr)) {
            const uint64_t nEnd = front.GetCurrentPosition();
            vPieces.push_back(Piece{nullptr, nFrontStart, nEnd - nFrontStart});
            if (pData != nullptr && pData->GetFragmentSize() > 0)
                vPieces.push_back(Piece{pData->GetData(), 0, pData->GetFragmentSize()});
            if (pGathered != nullptr) {
                vGathered.clear();
                bWritten = pGathered->GetPieces(vGathered);
                for (const GatherFile::Piece& piece : vGathered) vPieces.push_back(Piece{piece.pData, 0, piece.nSize});
            }
            nFrontStart = nEnd;
        } else if (bWritten) {
            bWritten = pPDV->WriteFragment(front, errorlog);
        }
    }
    if (!bWritten) {
        errorlog.AddError("Failed to write PDU to buffer (SendPDUOnSocket)");
        return false;
    }
    const uint64_t nFrontEnd = front.GetCurrentPosition();
    if (nFrontEnd > nFrontStart) vPieces.push_back(Piece{nullptr, nFrontStart, nFrontEnd - nFrontStart});
    std::vector<Socket::Block> vBlocks;
    vBlocks.reserve(vPieces.size());
    for (const Piece& piece : vPieces)
        vBlocks.push_back(Socket::Block{piece.pData != nullptr ? piece.pData : front.GetBuffer() + piece.nOffset,
                                        static_cast<size_t>(piece.nSize)});
    const int nType = PDUBase::enumPDUDataTF;
    return TransportSchedule::SendScheduled(
        [&](std::size_t& nSent) { return socket.SendBlocks(vBlocks.data(), vBlocks.size(), nSent); }, socket,
        errorlog, bRetry, "SendPDUOnSocket", &nType);
}

bool SendPDataTFBlocksOnSocket(const Socket::Block* pBlocks, std::size_t nBlocks, Socket& socket, ErrorLog& errorlog,
                               bool bRetry)
{
    const int nType = PDUBase::enumPDUDataTF;
    return TransportSchedule::SendScheduled(
        [&](std::size_t& nSent) { return socket.SendBlocks(pBlocks, nBlocks, nSent); }, socket, errorlog, bRetry,
        "SendPDUOnSocket", &nType);
}

bool SendBufferOnSocket(const void* pData, uint64_t nSize, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    return TransportSchedule::SendBufferOnSocket(pData, nSize, socket, errorlog, bRetry);
}

bool ReceivePDUHeaderFromSocket(PDUHeader& header, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    return TransportSchedule::ReceivePDUHeaderFromSocket(header, socket, errorlog, bRetry);
}

bool ReceivePDUFromSocket(PDUBase& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    return TransportSchedule::ReceivePDUFromSocket(pdu, header, socket, errorlog, bRetry);
}

bool ReceivePDUFromSocket(AssociatePDUCommon& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog,
                          int32_t& nFlags, bool bRetry)
{
    return TransportSchedule::ReceivePDUFromSocket(pdu, header, socket, errorlog, nFlags, bRetry);
}

bool ReceivePDUFromSocket(PDUBase& pdu, Socket& socket, ErrorLog& errorlog, bool bRetry)
{
    return TransportSchedule::ReceivePDUFromSocket(pdu, socket, errorlog, bRetry);
}

uint32_t WaitDeadline::RemainingMs() const
{
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_end) return 0;
    // Rounded up: a wait of what is left never ends before the deadline.
    const auto nLeft = std::chrono::duration_cast<std::chrono::microseconds>(m_end - now).count();
    return static_cast<uint32_t>((nLeft + 999) / 1000);
}

bool ReceivePDUHeaderBy(PDUHeader& header, Socket& socket, ErrorLog& errorlog, const WaitDeadline& deadline)
{
    return TransportSchedule::ReceivePDUHeaderBy(header, socket, errorlog, deadline);
}

bool ReceivePDUBy(PDUBase& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog,
                  const WaitDeadline& deadline)
{
    MemoryFile file;
    return TransportSchedule::ReceiveBodyBy(header, pdu.GetPDUType(), socket, errorlog, deadline, "2", file) &&
           pdu.Read(file, header, errorlog);
}

bool ReceivePDUBy(AssociatePDUCommon& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog,
                  int32_t& nFlags, const WaitDeadline& deadline)
{
    nFlags = 0;
    MemoryFile file;
    return TransportSchedule::ReceiveBodyBy(header, pdu.GetPDUType(), socket, errorlog, deadline, "1", file) &&
           pdu.Read(file, header, errorlog, nFlags);
}

bool ReceivePDUBodyBy(const PDUHeader& header, Socket& socket, ErrorLog& errorlog, const WaitDeadline& deadline,
                      MemoryFile& file)
{
    return TransportSchedule::ReceiveBodyBy(header, header.GetPDUType(), socket, errorlog, deadline, "2", file);
}

}  // namespace Network
}  // namespace ZORVA
