// The network client: Network::DcsClient as DcsClient, its empty base IClient, and the
// enumerations SOPCLASSUID (the session's SOP class groups as bits) and
// RESULT_DCSCLIENT (the outcome of the last exchange). Every method runs without the
// interpreter lock, the client (which has no lock of its own) and its reference
// arguments marked busy meanwhile: another Python thread goes on, and a second thread
// using the same client gets RuntimeError instead of a torn session. Reference results
// come back as independent copies.

#include <climits>
#include <cstdint>
#include <memory>

#include <pybind11/pybind11.h>

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "network/client/DcsClient.h"

#include "Steps.h"
#include "common/Binding.h"

using namespace ZORVA;
using Network::DcsClient;
using Network::IClient;

namespace pyzorva {

namespace {

// A dying client releases its session and closes its connection (up to the connect
// wait) with the interpreter lock released.
struct ClientDelete
{
    void operator()(DcsClient* p) const
    {
        if (PyGILState_Check())
        {
            py::gil_scoped_release release;
            delete p;
        }
        else
        {
            delete p;
        }
    }
};

using ClientClass = py::class_<DcsClient, IClient, std::unique_ptr<DcsClient, ClientDelete>>;

// Python passes the unsigned 32-bit width; the toolkit takes int and refuses what does not fit.
int ClientTimeout(std::uint32_t n) { return n > static_cast<std::uint32_t>(INT_MAX) ? 0 : static_cast<int>(n); }

void BindClientSettings(ClientClass& cls)
{
    cls.def(
        "SetServerPortandIP",
        [](Ref<DcsClient> self, int nPort, Ref<const DcsString> dsIP) {
            return WithoutGil({self.get(), dsIP.get()}, [&] { return self->SetServerPortandIP(nPort, *dsIP); });
        },
        py::arg("nPort"), py::arg("dsIP"), "Sets the server's port and address; False while connected or for an empty address");
    cls.def("GetPort", [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetPort(); }); },
            "The server's port");
    cls.def(
        "GetServerIP", [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetServerIP(); }); },
        "A copy of the server's address");
    cls.def(
        "SetClientIP",
        [](Ref<DcsClient> self, Ref<const DcsString> dsIP) {
            return WithoutGil({self.get(), dsIP.get()}, [&] { return self->SetClientIP(*dsIP); });
        },
        py::arg("dsIP"), "Sets the local address to connect from; False while connected or for an empty address");
    cls.def(
        "GetClientIP", [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetClientIP(); }); },
        "The local address to connect from");
    cls.def(
        "SetReadTimeoutInMilliseconds",
        [](Ref<DcsClient> self, std::uint32_t n) {
            return WithoutGil({self.get()}, [&] { return self->SetReadTimeoutInMilliseconds(ClientTimeout(n)); });
        },
        py::arg("nTimeoutMilliseconds") = 1000u, "Sets the read time-out; False for 0");
    cls.def(
        "GetReadTimeoutInMilliseconds",
        [](Ref<DcsClient> self) {
            return WithoutGil({self.get()}, [&] { return static_cast<std::uint32_t>(self->GetReadTimeoutInMilliseconds()); });
        },
        "The read time-out in milliseconds");
    cls.def(
        "SetWriteTimeoutInMilliseconds",
        [](Ref<DcsClient> self, std::uint32_t n) {
            return WithoutGil({self.get()}, [&] { return self->SetWriteTimeoutInMilliseconds(ClientTimeout(n)); });
        },
        py::arg("nTimeoutMilliseconds") = 1000u, "Sets the write time-out; False for 0");
    cls.def(
        "GetWriteTimeoutInMilliseconds",
        [](Ref<DcsClient> self) {
            return WithoutGil({self.get()},
                              [&] { return static_cast<std::uint32_t>(self->GetWriteTimeoutInMilliseconds()); });
        },
        "The write time-out in milliseconds");
    cls.def(
        "SetSslCertificate",
        [](Ref<DcsClient> self, Ref<const DcsString> pfx, Ref<const DcsString> password, Ref<const DcsString> cn,
           Ref<ErrorLog> log) {
            return WithoutGil({self.get(), pfx.get(), password.get(), cn.get(), log.get()},
                              [&] { return self->SetSslCertificate(*pfx, *password, *cn, *log); });
        },
        py::arg("dsFilenamePFX"), py::arg("dsPassword"), py::arg("dsCN"), py::arg("errorlog"),
        "The client certificate of the PFX file with that subject common name; messages go to errorlog");
    cls.def(
        "SetSslCertificate",
        [](Ref<DcsClient> self, Ref<const DcsString> cert, Ref<ErrorLog> log) {
            return WithoutGil({self.get(), cert.get(), log.get()}, [&] { return self->SetSslCertificate(*cert, *log); });
        },
        py::arg("dsFilenameCert"), py::arg("errorlog"),
        "The client certificate of a certificate file with its key; messages go to errorlog");
    cls.def(
        "EnableSsl", [](Ref<DcsClient> self, bool b) { WithoutGil({self.get()}, [&] { self->EnableSsl(b); }); },
        py::arg("bEnableSsl"), "TLS for the next connection");
    cls.def(
        "IsUsingSsl", [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->IsUsingSsl(); }); },
        "Whether the connection uses TLS");
    cls.def(
        "SetSslAllowedCiphers",
        [](Ref<DcsClient> self, Ref<const DcsString> ciphers) {
            WithoutGil({self.get(), ciphers.get()}, [&] { self->SetSslAllowedCiphers(*ciphers); });
        },
        py::arg("dsAllowedCiphers"), "The TLS cipher suites allowed, comma separated");
    cls.def(
        "GetSslAllowedCiphers",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetSslAllowedCiphers(); }); },
        "The TLS cipher suites allowed");
    cls.def(
        "GetTlsCipherSuite",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetTlsCipherSuite(); }); },
        "The cipher suite of the TLS connection");
    cls.def(
        "SetSourceApplication",
        [](Ref<DcsClient> self, Ref<const DcsApplicationEntity> ae) {
            return WithoutGil({self.get(), ae.get()}, [&] { return self->SetSourceApplication(*ae); });
        },
        py::arg("aeSrc"), "The client's own title; False for an empty, over-long or invalid one");
    cls.def(
        "GetSourceApplication",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetSourceApplication(); }); },
        "A copy of the client's own title");
    cls.def(
        "SetDestinationApplication",
        [](Ref<DcsClient> self, Ref<const DcsApplicationEntity> ae) {
            return WithoutGil({self.get(), ae.get()}, [&] { return self->SetDestinationApplication(*ae); });
        },
        py::arg("aeDst"), "The server's title; False for an empty, over-long or invalid one");
    cls.def(
        "GetDestinationApplication",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetDestinationApplication(); }); },
        "A copy of the server's title");
    cls.def(
        "SetUserName",
        [](Ref<DcsClient> self, Ref<const DcsString> name) {
            return WithoutGil({self.get(), name.get()}, [&] { return self->SetUserName(*name); });
        },
        py::arg("dsUserName"), "The user identity: a user name alone; False for an empty name");
    cls.def(
        "SetPasscodeAndUserName",
        [](Ref<DcsClient> self, Ref<const DcsString> passcode, Ref<const DcsString> name) {
            return WithoutGil({self.get(), passcode.get(), name.get()},
                              [&] { return self->SetPasscodeAndUserName(*passcode, *name); });
        },
        py::arg("dsPasscode"), py::arg("dsUserName"),
        "The user identity: passcode and user name; False when either is empty");
    cls.def(
        "DeletePasscodeAndUserName",
        [](Ref<DcsClient> self) { WithoutGil({self.get()}, [&] { self->DeletePasscodeAndUserName(); }); },
        "Removes the user identity (the passcode is wiped)");
    cls.def(
        "PrioritizeDataCompression",
        [](Ref<DcsClient> self, bool b) { WithoutGil({self.get()}, [&] { self->PrioritizeDataCompression(b); }); },
        py::arg("bPrioritize"), "Offers compressed transfer syntaxes first (True) or last (False)");
    cls.def(
        "IsPrioritizingDataCompression",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->IsPrioritizingDataCompression(); }); },
        "Whether compressed transfer syntaxes are offered first");
    cls.def(
        "DisableDataCompression",
        [](Ref<DcsClient> self) { WithoutGil({self.get()}, [&] { self->DisableDataCompression(); }); },
        "Offers no compressed transfer syntax");
    cls.def(
        "IsDataCompressionDisabled",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->IsDataCompressionDisabled(); }); },
        "Whether no compressed transfer syntax is offered");
}

void BindClientSession(ClientClass& cls)
{
    cls.def(
        "Echo", [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->Echo(); }); },
        "C-ECHO; connects and opens a session for it when needed, leaving the client as it was");
    cls.def(
        "GetResult", [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetResult(); }); },
        "The outcome of the last exchange (RESULT_DCSCLIENT)");
    cls.def(
        "GetErrorLog",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return ErrorLog(self->GetErrorLog()); }); },
        "A copy of the client's log");
    cls.def(
        "IsValid", [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->IsValid(); }); },
        "Both titles valid and a server address set");
    cls.def(
        "ConnectToServer",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->ConnectToServer(); }); },
        "Connects over TCP or TLS (a connection held is closed first)");
    cls.def(
        "DisconnectFromServer",
        [](Ref<DcsClient> self) { WithoutGil({self.get()}, [&] { self->DisconnectFromServer(); }); },
        "Releases an open session and closes the connection");
    cls.def(
        "IsConnectedToServer",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->IsConnectedToServer(); }); },
        "Whether the client is connected");
    cls.def(
        "StartDicosSession",
        [](Ref<DcsClient> self, std::uint32_t nSopClassUIDs) {
            const int n = static_cast<int>(nSopClassUIDs & 0xFFu); // only the low eight bits count
            return WithoutGil({self.get()}, [&] { return self->StartDicosSession(n); });
        },
        py::arg("nSopClassUIDs"), "Opens a session for the SOP class groups of the flags (a sum of SOPCLASSUID values)");
    cls.def(
        "StopDicosSession",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->StopDicosSession(); }); },
        "Releases the session; the connection stays");
    cls.def(
        "CanSendCT", [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->CanSendCT(); }); },
        "Whether the last negotiation accepted a CT context");
    cls.def(
        "CanSendDXProcessing",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->CanSendDXProcessing(); }); },
        "Whether the last negotiation accepted a DX-for-processing context");
    cls.def(
        "CanSendDXPresentation",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->CanSendDXPresentation(); }); },
        "Whether the last negotiation accepted a DX-for-presentation context");
    // The settings the network layer added.
    cls.def(
        "SetApplicationContextName",
        [](Ref<DcsClient> self, Ref<const DcsUniqueIdentifier> uid) {
            return WithoutGil({self.get(), uid.get()}, [&] { return self->SetApplicationContextName(*uid); });
        },
        py::arg("uidName"),
        "The application context name of the sessions (DICOS by default; DICOM peers want "
        "\"1.2.840.10008.3.1.1.1\"); False for an invalid UID or in a session");
    cls.def(
        "GetApplicationContextName",
        [](Ref<DcsClient> self) { return WithoutGil({self.get()}, [&] { return self->GetApplicationContextName(); }); },
        "The application context name of the sessions");
}

} // namespace

void RegisterDcsClient(py::module_& m)
{
    using S = DcsClient::SOPCLASSUID;
    ExportEnumMembers(Enumeration<S>(m, "SOPCLASSUID", "The SOP class groups a session proposes, as bits",
                                     {{"enumSopCT", DcsClient::enumSopCT},
                                      {"enumSopAIT2D", DcsClient::enumSopAIT2D},
                                      {"enumSopAIT3D", DcsClient::enumSopAIT3D},
                                      {"enumSopDXProcessing", DcsClient::enumSopDXProcessing},
                                      {"enumSopDXPresentation", DcsClient::enumSopDXPresentation},
                                      {"enumSopDX", DcsClient::enumSopDX},
                                      {"enumSopQR", DcsClient::enumSopQR},
                                      {"enumSopTDR", DcsClient::enumSopTDR},
                                      {"enumSopEcho", DcsClient::enumSopEcho},
                                      {"enumSopAIT2DTDR", DcsClient::enumSopAIT2DTDR},
                                      {"enumSopAIT3DTDR", DcsClient::enumSopAIT3DTDR},
                                      {"enumSopCTTDR", DcsClient::enumSopCTTDR},
                                      {"enumSopDXTDR", DcsClient::enumSopDXTDR},
                                      {"enumSopQRTDR", DcsClient::enumSopQRTDR},
                                      {"enumSopAll", DcsClient::enumSopAll}}),
                      m);
    ExportEnumMembers(Enumeration<IClient::RESULT>(m, "RESULT_DCSCLIENT", "The outcome of the client's last exchange",
                                                   {{"enumResultUnknown", IClient::enumResultUnknown},
                                                    {"enumResultNone", IClient::enumResultNone},
                                                    {"enumResultSuccess", IClient::enumResultSuccess},
                                                    {"enumResultFailed", IClient::enumResultFailed}}),
                      m);

    py::class_<IClient>(m, "IClient", "The empty base of the network client");
    ClientClass cls(m, "DcsClient", "A DICOS network client: one client talks to one server");
    BindModuleAttributes(cls, m, {"RESULT_DCSCLIENT", "SOPCLASSUID"});
    cls.def(py::init<>(), "A new client with default settings");
    cls.def(py::init([](Ref<const DcsClient> client) {
                return WithoutGil({client.get()}, [&] { return new DcsClient(*client); });
            }),
            py::arg("client"), "A new, unconnected client with the stored settings of another");
    cls.def(
        "__assign__",
        [](Ref<DcsClient> self, Ref<const DcsClient> other) {
            return WithoutGil({self.get(), other.get()}, [&] {
                *self = *other;
                return DcsClient(*self);
            });
        },
        "Copies the other client's settings into this one; returns a new client copied from this one");
    BindClientSettings(cls);
    BindClientSession(cls);
}

} // namespace pyzorva
