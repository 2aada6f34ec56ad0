// One transfer of the network client manager to one of its clients: when it started
// (UTC), the millisecond clock at the start (replaced by the duration of the send
// once the send was made or tried) and the server as "IP:port". The client manager
// fills one record per client; the user-level objects hand the caller's list of them
// through their client-manager sends. The record lives here, below the user-level and
// network layers, so that both can name it; the network layer's client manager names
// it as its own ClientMetrics.
#ifndef ZORVA_CORE_CLIENTMETRICS_H
#define ZORVA_CORE_CLIENTMETRICS_H

#include <cstdint>

#include "core/DcsString.h"
#include "core/Utils.h"

namespace ZORVA {

struct ClientMetrics {
    // Every time field 0 in a new record.
    Utils::TimeStamp m_timeStart;
    int32_t m_nMilliseconds = 0;
    DcsString m_dsServerIPPort;
};

}  // namespace ZORVA

#endif  // ZORVA_CORE_CLIENTMETRICS_H
