// The network server: Network::IDcsServer with its enumerations RESULT_IDCSSERVER and
// RETRIEVE_METHOD, and Network::DcsServer as DcsServer.
//
// - Every method runs without the interpreter lock: the server locks its own state, so
//   it is never marked busy (one thread may stop it while another waits in it); only
//   its reference arguments are. Its threads call Python callbacks meanwhile.
// - A server keeps the Python objects of the callbacks it was given (StartListening,
//   UpdateCallback) until it dies: a delivery may still run in a replaced callback.
// - A dying server stops and joins its threads with the lock released, and an exit
//   handler stops the running servers before the interpreter ends (after it, toolkit
//   threads run the callbacks' own bodies and no longer call Python).

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include <pybind11/pybind11.h>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/Utils.h"
#include "network/server/DcsServer.h"

#include "Steps.h"
#include "common/Binding.h"
#include "common/OptionalArg.h"
#include "common/Trampoline.h"

using namespace ZORVA;
using Network::DcsServer;
using Network::IClientAuthenticationCallback;
using Network::IDcsServer;
using Network::IReceiveCallback;

namespace pyzorva {

namespace {

// An authentication callback argument: a callback object, or None for none.
using AuthenticationArg = OptionalArg<IClientAuthenticationCallback>;

// The toolkit server with the Python callback objects it keeps alive (changed with the
// interpreter lock held).
class PyServer : public DcsServer
{
public:
    std::vector<py::object> m_vCallbacks;
};

// The servers alive, for the exit handler.
std::mutex g_serversMutex;
std::set<DcsServer*>& Servers()
{
    static std::set<DcsServer*>* s_pServers = new std::set<DcsServer*>();
    return *s_pServers;
}

struct ServerDelete
{
    void operator()(DcsServer* p) const
    {
        std::vector<py::object> keep;
        if (auto* pServer = dynamic_cast<PyServer*>(p))
            keep.swap(pServer->m_vCallbacks);
        auto destroy = [p] {
            {
                std::lock_guard<std::mutex> lock(g_serversMutex);
                Servers().erase(p);
            }
            delete p;
        };
        if (PyGILState_Check())
        {
            py::gil_scoped_release release;
            destroy();
        }
        else
        {
            destroy();
        }
        // `keep` goes with the lock held again: the callbacks outlive every server thread.
    }
};

using ServerClass = py::class_<DcsServer, IDcsServer, std::unique_ptr<DcsServer, ServerDelete>>;

void Keep(Ref<DcsServer>& self, py::handle callback)
{
    if (callback && !callback.is_none())
        static_cast<PyServer*>(self.get())->m_vCallbacks.push_back(py::reinterpret_borrow<py::object>(callback));
}

void StopAllServers()
{
    QuiesceCallbacks();
    py::gil_scoped_release release;
    std::lock_guard<std::mutex> lock(g_serversMutex);
    for (DcsServer* p : Servers())
        p->StopListening();
}

template <typename R, typename F> R Call(std::initializer_list<const void*> args, F&& f)
{
    return WithoutGil(args, std::forward<F>(f));
}

// Copies a toolkit array into a Python list, emptied first.
template <typename T> void FillPyList(py::list& out, const Array1D<T>& v)
{
    out.attr("clear")();
    for (std::uint32_t i = 0; i < v.GetSize(); ++i)
        out.append(py::cast(T(v[i])));
}

void BindServerSettings(ServerClass& cls)
{
    cls.def(
        "SetReadTimeoutInMilliseconds",
        [](Ref<DcsServer> s, std::uint32_t n) { return Call<bool>({}, [&] { return s->SetReadTimeoutInMilliseconds(n); }); },
        py::arg("nTimeoutMilliseconds") = 1000u, "Sets the read idle time of the connections; False for 0");
    cls.def(
        "GetReadTimeoutInMilliseconds",
        [](Ref<DcsServer> s) { return Call<std::uint32_t>({}, [&] { return s->GetReadTimeoutInMilliseconds(); }); },
        "The read idle time of the connections in milliseconds");
    cls.def(
        "SetWriteTimeoutInMilliseconds",
        [](Ref<DcsServer> s, std::uint32_t n) { return Call<bool>({}, [&] { return s->SetWriteTimeoutInMilliseconds(n); }); },
        py::arg("nTimeoutMilliseconds") = 1000u, "Sets the write idle time of the connections; False for 0");
    cls.def(
        "GetWriteTimeoutInMilliseconds",
        [](Ref<DcsServer> s) { return Call<std::uint32_t>({}, [&] { return s->GetWriteTimeoutInMilliseconds(); }); },
        "The write idle time of the connections in milliseconds");
    cls.def(
        "SetIP", [](Ref<DcsServer> s, Ref<const DcsString> ds) { return Call<bool>({ds.get()}, [&] { return s->SetIP(*ds); }); },
        py::arg("ds"), "Sets the address to listen on; False unless idle or for an empty address");
    cls.def("GetIP", [](Ref<DcsServer> s) { return Call<DcsString>({}, [&] { return s->GetIP(); }); },
            "The address the server reports for itself");
    cls.def(
        "SetPort", [](Ref<DcsServer> s, std::int32_t n) { return Call<bool>({}, [&] { return s->SetPort(n); }); },
        py::arg("nPort"), "Sets the port to listen on (0: any free port); False unless idle");
    cls.def("GetPort", [](Ref<DcsServer> s) { return Call<std::int32_t>({}, [&] { return s->GetPort(); }); },
            "The stored port; while listening on port 0, the port actually listened on");
    cls.def(
        "SetApplicationName",
        [](Ref<DcsServer> s, Ref<const DcsApplicationEntity> ae) {
            return Call<bool>({ae.get()}, [&] { return s->SetApplicationName(*ae); });
        },
        py::arg("ae"), "The server's title; False for an empty, invalid or over-long one");
    cls.def(
        "GetApplicationName",
        [](Ref<DcsServer> s) { return Call<DcsApplicationEntity>({}, [&] { return s->GetApplicationName(); }); },
        "A copy of the server's title");
    cls.def(
        "RequireApplicationNames", [](Ref<DcsServer> s) { Call<void>({}, [&] { s->RequireApplicationNames(); }); },
        "Clients' application names are checked by the authentication callback");
    cls.def(
        "IgnoreApplicationNames", [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->IgnoreApplicationNames(); }); },
        "Any client application name is accepted (the default); True");
    cls.def(
        "IsConnectionFromApplicationEnabled",
        [](Ref<DcsServer> s, Ref<const DcsApplicationEntity> ae) {
            return Call<bool>({ae.get()}, [&] { return s->IsConnectionFromApplicationEnabled(*ae); });
        },
        py::arg("ae"), "True while names are ignored, else the authentication callback's answer");
    cls.def(
        "SetSslCertificate",
        [](Ref<DcsServer> s, Ref<const DcsString> pfx, Ref<const DcsString> pw, Ref<const DcsString> cn, Ref<ErrorLog> log) {
            return Call<bool>({pfx.get(), pw.get(), cn.get(), log.get()},
                              [&] { return s->SetSslCertificate(*pfx, *pw, *cn, *log); });
        },
        py::arg("dsFilenamePFX"), py::arg("dsPassword"), py::arg("dsCN"), py::arg("errorlog"),
        "The certificate with that subject common name from the PFX file; idle only, messages go to errorlog");
    cls.def(
        "SetSslCertificate",
        [](Ref<DcsServer> s, Ref<const DcsString> pfx, Ref<const DcsString> pw, Ref<ErrorLog> log) {
            return Call<bool>({pfx.get(), pw.get(), log.get()}, [&] { return s->SetSslCertificate(*pfx, *pw, *log); });
        },
        py::arg("dsFilenamePFX"), py::arg("dsPassword"), py::arg("errorlog"),
        "The certificate of the PFX file; idle only, messages go to errorlog");
    cls.def("IsUsingSsl", [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->IsUsingSsl(); }); },
            "Whether the server listens with TLS");
    cls.def(
        "SetTLSClientCertificateRequired",
        [](Ref<DcsServer> s, bool b) { Call<void>({}, [&] { s->SetTLSClientCertificateRequired(b); }); },
        py::arg("bRequired"), "Whether TLS clients must present a certificate");
    cls.def(
        "IsTLSClientCertificateRequired",
        [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->IsTLSClientCertificateRequired(); }); },
        "Whether TLS clients must present a certificate");
    cls.def(
        "SetSslAllowedCiphers",
        [](Ref<DcsServer> s, Ref<const DcsString> c) { Call<void>({c.get()}, [&] { s->SetSslAllowedCiphers(*c); }); },
        py::arg("dsAllowedCiphers"), "The TLS cipher suites allowed, comma separated");
    cls.def(
        "GetSslAllowedCiphers", [](Ref<DcsServer> s) { return Call<DcsString>({}, [&] { return s->GetSslAllowedCiphers(); }); },
        "The TLS cipher suites allowed");
    cls.def(
        "GetTlsCipherSuite", [](Ref<DcsServer> s) { return Call<DcsString>({}, [&] { return s->GetTlsCipherSuite(); }); },
        "The cipher suite of the last TLS connection");
    cls.def("AllowAllCients", [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->AllowAllCients(); }); },
            "No user identity required (the default); True");
    cls.def(
        "RequireUserNameFromClient",
        [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->RequireUserNameFromClient(); }); },
        "Clients must present a user name; True");
    cls.def(
        "RequireUserNameAndPasscodeFromClient",
        [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->RequireUserNameAndPasscodeFromClient(); }); },
        "Clients must present a user name and passcode; True");
    cls.def(
        "IsValidUserNameAndPasscode",
        [](Ref<DcsServer> s, Ref<const DcsString> user, Ref<const DcsString> pass) {
            return Call<bool>({user.get(), pass.get()}, [&] { return s->IsValidUserNameAndPasscode(*user, *pass); });
        },
        py::arg("dsUserName"), py::arg("dsPasscode"),
        "True while both are required and the authentication callback accepts the pair");
    cls.def(
        "IsValidUserName",
        [](Ref<DcsServer> s, Ref<const DcsString> user) {
            return Call<bool>({user.get()}, [&] { return s->IsValidUserName(*user); });
        },
        py::arg("dsUserName"), "True while a user name alone is required and the authentication callback accepts it");
    cls.def(
        "PrioritizeDataCompression",
        [](Ref<DcsServer> s, bool b) { Call<void>({}, [&] { s->PrioritizeDataCompression(b); }); },
        py::arg("bPrioritize"), "Prefers compressed transfer syntaxes (True) or not (False)");
    cls.def(
        "IsPrioritizingDataCompression",
        [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->IsPrioritizingDataCompression(); }); },
        "Whether compressed transfer syntaxes are preferred");
    cls.def(
        "DisableDataCompression", [](Ref<DcsServer> s) { Call<void>({}, [&] { s->DisableDataCompression(); }); },
        "Accepts no compressed transfer syntax");
    cls.def(
        "IsDataCompressionDisabled",
        [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->IsDataCompressionDisabled(); }); },
        "Whether no compressed transfer syntax is accepted");
}

void BindServerRunning(ServerClass& cls)
{
    cls.def(
        "StartListening",
        [](Ref<DcsServer> s, Ref<IReceiveCallback> cb, const AuthenticationArg& auth,
           IDcsServer::RETRIEVE_METHOD nPreferAPI, bool bProcessDataOnSessionEnd) {
            IClientAuthenticationCallback* pAuth = auth.get();
            Keep(s, cb.wrapper());
            Keep(s, auth.wrapper());
            return Call<bool>({}, [&] { return s->StartListening(*cb, pAuth, nPreferAPI, bProcessDataOnSessionEnd); });
        },
        py::arg("icallback"), py::arg("pIClientVerificationCallback") = py::none(),
        py::arg("nPreferAPI") = IDcsServer::enumMethodUserAPI, py::arg("bProcessDataOnSessionEnd") = false,
        "Starts listening; the server delivers to icallback and asks pIClientVerificationCallback (or nobody) "
        "about clients. Both are kept alive as long as the server");
    cls.def(
        "UpdateCallback",
        [](Ref<DcsServer> s, Ref<IReceiveCallback> cb) {
            Keep(s, cb.wrapper());
            return Call<bool>({}, [&] { return s->UpdateCallback(*cb); });
        },
        py::arg("icallback"), "Replaces the receive callback (the server keeps the object alive)");
    cls.def(
        "UpdateCallback",
        [](Ref<DcsServer> s, IDcsServer::RETRIEVE_METHOD n) { return Call<bool>({}, [&] { return s->UpdateCallback(n); }); },
        py::arg("nPreferAPI"), "Changes the form of the data delivered");
    cls.def("StopListening", [](Ref<DcsServer> s) { Call<void>({}, [&] { s->StopListening(); }); },
            "Stops listening and asks the sessions to end; waits for the listener thread");
    cls.def("IsBusy", [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->IsBusy(); }); },
            "Whether the server is started");
    cls.def("IsIdle", [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->IsIdle(); }); },
            "Whether the server is stopped");
    cls.def(
        "IsActivelyAcceptingConnections",
        [](Ref<DcsServer> s) { return Call<bool>({}, [&] { return s->IsActivelyAcceptingConnections(); }); },
        "Whether the listener thread accepts connections");
    cls.def(
        "WaitForThreadToComplete", [](Ref<DcsServer> s) { Call<void>({}, [&] { s->WaitForThreadToComplete(); }); },
        "Waits for the listener thread to end (another thread stops the server)");
    cls.def(
        "TerminateConnectionWithDevice",
        [](Ref<DcsServer> s, Ref<const DcsString> ip) {
            return Call<bool>({ip.get()}, [&] { return s->TerminateConnectionWithDevice(*ip); });
        },
        py::arg("dsIP"), "Ends the first session with that peer address; False when there is none");
    cls.def(
        "GetConnectedDevices",
        [](Ref<DcsServer> s, py::list out) {
            Array1D<DcsString> v;
            Call<void>({}, [&] { s->GetConnectedDevices(v); });
            FillPyList(out, v);
        },
        py::arg("vClientIPs"), "Empties the list and fills it with the peer addresses of the connections");
    cls.def(
        "GetConnectedDevicesWithActiveDicosSessions",
        [](Ref<DcsServer> s, py::list out) {
            Array1D<DcsString> v;
            Call<void>({}, [&] { s->GetConnectedDevicesWithActiveDicosSessions(v); });
            FillPyList(out, v);
        },
        py::arg("vClientIPs"), "Empties the list and fills it with the peer addresses of the DICOS sessions");
    cls.def(
        "IncludeSopClassUID",
        [](Ref<DcsServer> s, Ref<const DcsUniqueIdentifier> uid) {
            return Call<bool>({uid.get()}, [&] { return s->IncludeSopClassUID(*uid); });
        },
        py::arg("uidSopClassUID"), "Accepts that SOP class too; False for an invalid UID");
    cls.def(
        "ResetIncludedSopClassUIDs", [](Ref<DcsServer> s) { Call<void>({}, [&] { s->ResetIncludedSopClassUIDs(); }); },
        "Forgets the SOP classes added by IncludeSopClassUID");
    cls.def(
        "GetListOfSupportedSopClassUIDs",
        [](Ref<DcsServer> s, py::list out) {
            Array1D<DcsUniqueIdentifier> v;
            Call<void>({}, [&] { s->GetListOfSupportedSopClassUIDs(v); });
            FillPyList(out, v);
        },
        py::arg("vSopClassUIDs"), "Empties the list and fills it with the SOP classes added by IncludeSopClassUID");
}

// The settings the network layer added, under their toolkit names.
void BindServerLimits(ServerClass& cls)
{
    cls.def(
        "SetMaximumNumberOfSessions",
        [](Ref<DcsServer> s, std::uint32_t n) { return Call<bool>({}, [&] { return s->SetMaximumNumberOfSessions(n); }); },
        py::arg("nSessions"), "The most sessions at once; False for 0");
    cls.def(
        "GetMaximumNumberOfSessions",
        [](Ref<DcsServer> s) { return Call<std::uint32_t>({}, [&] { return s->GetMaximumNumberOfSessions(); }); },
        "The most sessions at once");
    cls.def(
        "SetArtimTimeoutInMilliseconds",
        [](Ref<DcsServer> s, std::uint32_t n) { return Call<bool>({}, [&] { return s->SetArtimTimeoutInMilliseconds(n); }); },
        py::arg("nTimeoutMilliseconds"), "The wait for the association request after an accept; False for 0");
    cls.def(
        "GetArtimTimeoutInMilliseconds",
        [](Ref<DcsServer> s) { return Call<std::uint32_t>({}, [&] { return s->GetArtimTimeoutInMilliseconds(); }); },
        "The wait for the association request after an accept");
    cls.def(
        "SetAssociationIdleTimeoutInMilliseconds",
        [](Ref<DcsServer> s, std::uint32_t n) {
            return Call<bool>({}, [&] { return s->SetAssociationIdleTimeoutInMilliseconds(n); });
        },
        py::arg("nTimeoutMilliseconds"), "The longest wait for an association's next PDU; False for 0");
    cls.def(
        "GetAssociationIdleTimeoutInMilliseconds",
        [](Ref<DcsServer> s) { return Call<std::uint32_t>({}, [&] { return s->GetAssociationIdleTimeoutInMilliseconds(); }); },
        "The longest wait for an association's next PDU");
    cls.def(
        "SetMaximumDataSetSize",
        [](Ref<DcsServer> s, std::uint64_t n) { return Call<bool>({}, [&] { return s->SetMaximumDataSetSize(n); }); },
        py::arg("nBytes"), "The largest data set received; False for 0");
    cls.def(
        "GetMaximumDataSetSize", [](Ref<DcsServer> s) { return Call<std::uint64_t>({}, [&] { return s->GetMaximumDataSetSize(); }); },
        "The largest data set received");
    cls.def(
        "SetMaximumBufferedBytes",
        [](Ref<DcsServer> s, std::uint64_t n) { return Call<bool>({}, [&] { return s->SetMaximumBufferedBytes(n); }); },
        py::arg("nBytes"), "The most bytes of received data held at once; False for 0");
    cls.def(
        "GetMaximumBufferedBytes",
        [](Ref<DcsServer> s) { return Call<std::uint64_t>({}, [&] { return s->GetMaximumBufferedBytes(); }); },
        "The most bytes of received data held at once");
    cls.def(
        "SetQueryRetrieveFolder",
        [](Ref<DcsServer> s, Ref<const DcsString> folder, bool bSub) {
            return Call<bool>({folder.get()}, [&] { return s->SetQueryRetrieveFolder(*folder, bSub); });
        },
        py::arg("dsFolder"), py::arg("bSearchSubfolders"), "The folder query/retrieve answers over; False for an empty name");
    cls.def(
        "ClearQueryRetrieveFolder", [](Ref<DcsServer> s) { Call<void>({}, [&] { s->ClearQueryRetrieveFolder(); }); },
        "No query/retrieve folder: those SOP classes are refused");
    cls.def(
        "AddMoveDestination",
        [](Ref<DcsServer> s, Ref<const DcsApplicationEntity> ae, Ref<const DcsString> host, std::int32_t nPort) {
            return Call<bool>({ae.get(), host.get()}, [&] { return s->AddMoveDestination(*ae, *host, nPort); });
        },
        py::arg("aeTitle"), py::arg("dsHost"), py::arg("nPort"),
        "A C-MOVE destination; False for an invalid title, an empty host or a port outside 1-65535");
    cls.def(
        "RemoveAllMoveDestinations", [](Ref<DcsServer> s) { Call<void>({}, [&] { s->RemoveAllMoveDestinations(); }); },
        "Forgets the C-MOVE destinations");
    cls.def(
        "SetMaximumNumberOfMatches",
        [](Ref<DcsServer> s, std::uint32_t n) { return Call<bool>({}, [&] { return s->SetMaximumNumberOfMatches(n); }); },
        py::arg("nMatches"), "The most matches of a query and sub-operations of a retrieve (1-65535)");
    cls.def(
        "GetMaximumNumberOfMatches",
        [](Ref<DcsServer> s) { return Call<std::uint32_t>({}, [&] { return s->GetMaximumNumberOfMatches(); }); },
        "The most matches of a query and sub-operations of a retrieve");
}

} // namespace

void RegisterIDcsServer(py::module_& m)
{
    using R = IDcsServer;
    ExportEnumMembers(
        Enumeration<R::RESULT>(m, "RESULT_IDCSSERVER", "The outcome of a server exchange",
                               {{"enumResultUnknown", R::enumResultUnknown},
                                {"enumResultNone", R::enumResultNone},
                                {"enumResultBusy", R::enumResultBusy},
                                {"enumResultSuccess", R::enumResultSuccess},
                                {"enumResultFailed", R::enumResultFailed},
                                {"enumResultCancelled", R::enumResultCancelled},
                                {"enumResultAborted", R::enumResultAborted},
                                {"enumResultRejectedDestinationApplicationName", R::enumResultRejectedDestinationApplicationName},
                                {"enumResultRejectedSourceApplicationName", R::enumResultRejectedSourceApplicationName},
                                {"enumResultRejectedUnsupportedUserType", R::enumResultRejectedUnsupportedUserType},
                                {"enumResultRejectedUserTypeMismatch", R::enumResultRejectedUserTypeMismatch},
                                {"enumResultRejectedInvalidUserData", R::enumResultRejectedInvalidUserData},
                                {"enumResultRejectedUnsupportedApplicationContextName",
                                 R::enumResultRejectedUnsupportedApplicationContextName},
                                // The name as registered, its comma included.
                                {"enumResultAbortedExpectedData,", R::enumResultAbortedExpectedData},
                                {"enumResultAbortedUnknownPDU", R::enumResultAbortedUnknownPDU},
                                {"enumResultAbortedUnknownPDV", R::enumResultAbortedUnknownPDV},
                                {"enumResultAbortCastFailed", R::enumResultAbortCastFailed},
                                {"enumResultFailedToReceiveCompleteData", R::enumResultFailedToReceiveCompleteData}}),
        m);
    ExportEnumMembers(Enumeration<R::RETRIEVE_METHOD>(m, "RETRIEVE_METHOD", "The form in which the server delivers data",
                                                      {{"enumMethodTagAPI", R::enumMethodTagAPI},
                                                       {"enumMethodModuleAPI", R::enumMethodModuleAPI},
                                                       {"enumMethodUserAPI", R::enumMethodUserAPI}}),
                      m);
    py::class_<IDcsServer> base(m, "IDcsServer", "The empty base of the server, scoping its enumerations");
    BindModuleAttributes(base, m, {"RESULT_IDCSSERVER", "RETRIEVE_METHOD"});
}

void RegisterDcsServer(py::module_& m)
{
    ServerClass cls(m, "DcsServer", "A DICOS network server: listens, admits clients and delivers what they send");
    cls.def(py::init([] {
                auto* p = new PyServer();
                std::lock_guard<std::mutex> lock(g_serversMutex);
                Servers().insert(p);
                return std::unique_ptr<DcsServer, ServerDelete>(p);
            }),
            "A new idle server with default settings");
    BindServerSettings(cls);
    BindServerRunning(cls);
    BindServerLimits(cls);
    // The allocation callbacks are native functions without a context, which a Python
    // callable cannot become, and the objects they make pass to the server's ownership:
    // Utils::APIAllocators has no Python class, so this form cannot be called.
    cls.def(
        "SetCustomAllocators",
        [](Ref<DcsServer> s, Ref<const Utils::APIAllocators> apiAllocators) {
            Call<void>({apiAllocators.get()}, [&] { s->SetCustomAllocators(*apiAllocators); });
        },
        py::arg("apiAllocators"),
        "Copies the allocation callbacks (Utils::APIAllocators has no Python class: not callable)");
    cls.def(
        "GetErrorLog",
        [](Ref<DcsServer> s, Ref<DcsString> ds) { Call<void>({ds.get()}, [&] { s->GetErrorLog(*ds); }); },
        py::arg("dsErrorLog"), "Replaces the text of dsErrorLog with the server's log (errors, then warnings)");
    // Running servers stop before the interpreter ends.
    py::module_::import("atexit").attr("register")(
        py::cpp_function([] { StopAllServers(); }, py::doc("Stops the running servers of pyZorva")));
}

} // namespace pyzorva
