// Whole upper-layer PDUs over a connected Socket: a PDU object encoded into memory
// and sent without a further copy, a buffer of encoded PDUs sent as it is, and a
// received PDU read as its 6-byte header and then a body of the header's length,
// which goes to the reader of the expected class.
//
// Every call takes the socket, the log for its messages and a retry switch. The
// number of attempts follows from the socket's idle times (GetRetryFactor): a send is
// tried once without retries and up to 10 x factor + 1 times with them; a header n or
// 2n + 1 times and a body n or 10n + 1 times, n being the factor of the read idle
// time. An attempt is repeated only while the socket is connected; each attempt waits
// at most the socket's idle time, and bytes that came before a time-out are kept for
// the next attempt (a send resumes at its first unsent byte). The transport never
// closes the socket, never aborts and keeps no state. The steps themselves are
// templates over the socket type in PDUTransportSchedule.h (these functions run them
// on Socket), so that a test can count the attempts on a socket of its own.
#ifndef ZORVA_NETWORK_TRANSPORT_PDUTRANSPORT_H
#define ZORVA_NETWORK_TRANSPORT_PDUTRANSPORT_H

#include <chrono>
#include <cstdint>

#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/PDU.h"
#include "network/protocol/PDataTF.h"
#include "network/transport/Socket.h"

namespace ZORVA {
namespace Network {

// The largest PDU body received for a P-DATA-TF, and for any other PDU.
const uint32_t kReceiveDataBodyLimit = 64u * 1024u * 1024u;
const uint32_t kReceiveOtherBodyLimit = 65536;

// 1 for 0 ms, else 10000 / t, at least 1.
uint32_t GetRetryFactor(uint32_t nIdleMs);
// 10 below 1000 idle passes, else 100.
uint32_t GetIdleSleepMilliseconds(uint32_t nIdlePasses);

bool SendPDUOnSocket(const PDUBase& pdu, Socket& socket, ErrorLog& errorlog, bool bRetry);
// A P-DATA-TF as gathered writes: the PDU header, the PDV item headers and the command
// sets are encoded into one small buffer, and the data fragments go to the socket from
// where they lie, never copied. The checks of PDataTF::Write, the schedule and the
// messages of SendPDUOnSocket.
bool SendPDataTFOnSocket(const PDataTF& pdu, Socket& socket, ErrorLog& errorlog, bool bRetry);
bool SendBufferOnSocket(const void* pData, uint64_t nSize, Socket& socket, ErrorLog& errorlog, bool bRetry);
// An encoded P-DATA-TF given as blocks (its header and item headers, its data where it
// lies), sent as one gathered write under the schedule and messages of
// SendPDataTFOnSocket.
bool SendPDataTFBlocksOnSocket(const Socket::Block* pBlocks, std::size_t nBlocks, Socket& socket, ErrorLog& errorlog,
                               bool bRetry);
bool ReceivePDUHeaderFromSocket(PDUHeader& header, Socket& socket, ErrorLog& errorlog, bool bRetry);
// The body of the received header into the PDU (false at once, nothing logged, for a
// length of 0; false with a message for a length over the limit of the PDU's type).
bool ReceivePDUFromSocket(PDUBase& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog, bool bRetry);
// The association form: the reader's error flags (set to 0 first).
bool ReceivePDUFromSocket(AssociatePDUCommon& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog,
                          int32_t& nFlags, bool bRetry);
// Header, then body.
bool ReceivePDUFromSocket(PDUBase& pdu, Socket& socket, ErrorLog& errorlog, bool bRetry);

// ---- Answers due by a deadline (the client) -----------------------------------------
// A peer that is to answer within a time: the PDU awaited, header and body together,
// must have come by the deadline however slowly its bytes arrive, or the receive fails
// (one wait, no further attempts; the idle times play no part). What came before a
// failure stays in the socket for the next receive.
class WaitDeadline {
public:
    explicit WaitDeadline(uint32_t nMs)
        : m_nMs(nMs), m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs))
    {
    }
    // The wait it was made with, for messages.
    uint32_t GetMs() const { return m_nMs; }
    // What is left of it; 0 once it has passed.
    uint32_t RemainingMs() const;

private:
    uint32_t m_nMs;
    std::chrono::steady_clock::time_point m_end;
};

bool ReceivePDUHeaderBy(PDUHeader& header, Socket& socket, ErrorLog& errorlog, const WaitDeadline& deadline);
// The body into the PDU, with the messages and the limits of ReceivePDUFromSocket.
bool ReceivePDUBy(PDUBase& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog,
                  const WaitDeadline& deadline);
bool ReceivePDUBy(AssociatePDUCommon& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog,
                  int32_t& nFlags, const WaitDeadline& deadline);
// The body as it came, into file (big-endian, at its start), for a caller that reads it
// itself; the same limits and messages.
bool ReceivePDUBodyBy(const PDUHeader& header, Socket& socket, ErrorLog& errorlog, const WaitDeadline& deadline,
                      MemoryFile& file);

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_TRANSPORT_PDUTRANSPORT_H
