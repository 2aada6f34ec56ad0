// Whole PDUs over a socket: the steps of PDUTransportSchedule.h for Socket.
#include "network/transport/PDUTransport.h"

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

}  // namespace Network
}  // namespace ZORVA
