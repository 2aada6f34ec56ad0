#include "userapi/UserNetworkSend.h"

#include <atomic>

namespace ZORVA {

namespace {

// Constant-initialised: usable from any static initialiser.
std::atomic<const UserNetworkSend*> g_pInstalled{nullptr};

}  // namespace

const char* const UserNetworkSend::kMissingNetworkLayer =
    "Sending over the network needs the network layer, which is not installed in this program";

UserNetworkSend::~UserNetworkSend() {}

const UserNetworkSend* UserNetworkSend::GetInstalled()
{
    return g_pInstalled.load(std::memory_order_acquire);
}

const UserNetworkSend* UserNetworkSend::Install(const UserNetworkSend* pSend)
{
    return g_pInstalled.exchange(pSend, std::memory_order_acq_rel);
}

const UserNetworkSend* UserNetworkSend::Require(ErrorLog& errorlog)
{
    const UserNetworkSend* pSend = GetInstalled();
    if (!pSend)
        errorlog.AddError(DcsString(kMissingNetworkLayer));
    return pSend;
}

}  // namespace ZORVA
