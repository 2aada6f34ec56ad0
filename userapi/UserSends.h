// The client and client-manager sends of the user-level objects: one routine for every
// object, over the send interface the network layer installs (UserNetworkSend). An
// object describes its send as a plan: the SOP classes of its sessions, its messages,
// the building of its aggregate exactly as its write builds it (the write's gate: a
// refused step or an error logged while building sends nothing: the peer would store an
// object lacking the refused values, reported as sent), and the data set of
// each part (a CT or AIT3D sends one part per group of sections, the others one).
// Private to userapi/.
#ifndef ZORVA_USERAPI_USERSENDS_H
#define ZORVA_USERAPI_USERSENDS_H

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "attributes/AttributeManager.h"
#include "core/ClientMetrics.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"

namespace ZORVA {

namespace Network {
class DcsClient;
class DcsClientManager;
}  // namespace Network

namespace UserSends {

struct Plan {
    // The SOP classes of a session this send starts (Network::DcsClient::SOPCLASSUID).
    int m_nSopClassUIDs = 0;
    // Logged when the client is not connected.
    const char* m_pNotConnected = "Client is not connected to a host";
    // Logged when a part is not stored through a client; null: nothing more.
    const char* m_pFailedSending = nullptr;
    // Builds the aggregate and gives the number of parts; false stops the send.
    std::function<bool(ErrorLog&, std::size_t&)> m_build;
    // The data set of part i into the attribute manager (by reference); false: the
    // part is not sent.
    std::function<bool(std::size_t, AttributeManager&, ErrorLog&)> m_part;
};

// Through a connected client, every part in order: in its open session, else in one
// started for the plan's SOP classes and stopped afterwards. The first part that fails
// ends the send. True when every part was stored.
bool ThroughClient(Network::DcsClient& client, ErrorLog& errorlog, const Plan& plan);

// Through every client of a manager, connecting and starting sessions when none is
// (undone afterwards); each part that fewer clients stored than were in a session logs
// "Failed sending data over network (%d of %d files failed)". The smallest number of
// clients that stored a part; 0 when the send stopped early.
int ThroughManager(Network::DcsClientManager& clients, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes,
                   const Plan& plan);

// The aggregate's validated attributes, pixel data by reference.
template <class Module>
bool AttributesOf(Module& module, AttributeManager& manager, ErrorLog& errorlog)
{
    manager.SetAddByReference(true);
    return module.GetValidatedAttributes(manager, errorlog);
}

// True when build succeeded and logged no error.
template <class Build>
bool Gated(ErrorLog& errorlog, Build build)
{
    const int nErrors = errorlog.NumErrors();
    const bool bBuilt = build();
    return bBuilt && errorlog.NumErrors() == nErrors;
}

// The plan of a multiframe scan (CT, AIT3D) whose record fills its aggregate with what
// every group shares (WriteToModule) and groups its sections (GroupSections): check
// runs first (the scan's own refusals), newModule gives the aggregate, then one part per
// group whose frames setGroup puts in. The aggregate and the groups live in the
// caller's pModule and vGroups for the length of the send.
template <class Impl, class Module, class Check, class NewModule, class SetGroup>
Plan ScanPlan(Impl& impl, std::unique_ptr<Module>& pModule, std::vector<typename Impl::SectionGroup>& vGroups,
              Check check, NewModule newModule, SetGroup setGroup)
{
    Plan plan;
    plan.m_build = [&impl, &pModule, &vGroups, check, newModule](ErrorLog& errorlog, std::size_t& nParts) {
        if (!check(errorlog))
            return false;
        pModule.reset(newModule(errorlog));
        if (!pModule || !Gated(errorlog, [&] { return impl.WriteToModule(*pModule, errorlog); }))
            return false;
        vGroups = impl.GroupSections();
        nParts = vGroups.size();
        return true;
    };
    plan.m_part = [&pModule, &vGroups, setGroup](std::size_t i, AttributeManager& manager, ErrorLog& errorlog) {
        return Gated(errorlog, [&] { return setGroup(*pModule, vGroups[i], errorlog); }) &&
               AttributesOf(*pModule, manager, errorlog);
    };
    return plan;
}

// The plan of an object sent as one aggregate: the object's AllocateModule gives it
// (null: nothing is sent), fill builds it as the object's write does.
template <class Object, class Module, class Fill>
Plan SinglePlan(int nSopClassUIDs, Object& object, std::unique_ptr<Module>& pModule, Fill fill)
{
    Plan plan;
    plan.m_nSopClassUIDs = nSopClassUIDs;
    plan.m_build = [&object, &pModule, fill](ErrorLog& errorlog, std::size_t& nParts) {
        pModule.reset(object.AllocateModule());
        if (!pModule) {
            errorlog.AddError(DcsString("Failed allocating memory"));
            return false;
        }
        if (!Gated(errorlog, [&] { return fill(*pModule, errorlog); }))
            return false;
        nParts = 1;
        return true;
    };
    plan.m_part = [&pModule](std::size_t, AttributeManager& manager, ErrorLog& errorlog) {
        return AttributesOf(*pModule, manager, errorlog);
    };
    return plan;
}

}  // namespace UserSends
}  // namespace ZORVA

#endif  // ZORVA_USERAPI_USERSENDS_H
