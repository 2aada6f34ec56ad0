// The receive side of the server in Python: the records SessionData and
// AuthenticationData, the received data (DicosDataBase, the connection record, and one
// class per element type: DicosDataCT, ..., DicosDataEcho), the interface
// Network::IReceiveCallback with its wrapper class IReceiveCallback, and the two example
// receive callbacks DataProcessingMultipleConnections and
// DataProcessingConnectsSpecificClientApps.
//
// - Received data is lent to the callback for the call only: afterwards its Python
//   object raises RuntimeError. TakeObject() of the CT, DX and TDR forms moves the
//   object out of the data into a Python object that the callback may keep.
// - The trampolines route the reading error, every kind of received data and (for the
//   first example class) the echo to the Python method of its name (common/Trampoline.h);
//   without one, the example class's own body runs. The server-ready notice and the
//   session and connection events never reach Python.

#include <cstdint>
#include <iostream>
#include <string>
#include <typeinfo>

#include <pybind11/pybind11.h>

#include "attributes/AttributeManager.h"
#include "attributes/DicosData.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/Utils.h"
#include "modality/aggregates/AIT2DModule.h"
#include "modality/aggregates/AIT3DModule.h"
#include "modality/aggregates/CTModule.h"
#include "modality/aggregates/DXModule.h"
#include "modality/aggregates/QRModule.h"
#include "modality/aggregates/TDRModule.h"
#include "network/server/DcsServer.h"
#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
#include "userapi/CT.h"
#include "userapi/DX.h"
#include "userapi/QR.h"
#include "userapi/TDR.h"

#include "Steps.h"
#include "common/Binding.h"
#include "common/Trampoline.h"

using namespace ZORVA;
using Network::IReceiveCallback;
using Utils::AuthenticationData;
using Utils::DicosData;
using Utils::DicosDataBase;
using Utils::SessionData;

// The example receive callbacks, toolkit classes of the binding.
class DataProcessingMultipleConnections : public IReceiveCallback
{
public:
    void OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData& sessiondata) override;
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) override;
    using IReceiveCallback::OnReceiveDicosFile;
    void OnReceiveDicosFile(Utils::DicosData<CT>& data, ErrorLog& errorlog) override;
};

class DataProcessingConnectionsSpecificClientApplications : public IReceiveCallback
{
public:
    void OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData& sessiondata) override;
    using IReceiveCallback::OnReceiveDicosFile;
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) override;
};

namespace {

void WriteErrorLog(const ErrorLog& errorlog)
{
    std::cout << errorlog << std::endl;
}

void WriteConnectionLines(const DicosDataBase& data)
{
    std::cout << data.GetClientIP().Get() << '\n' << data.GetServerIP().Get() << '\n' << data.GetServerPort() << std::endl;
}

} // namespace

void DataProcessingMultipleConnections::OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData&)
{
    WriteErrorLog(errorlog);
}

void DataProcessingMultipleConnections::OnReceiveDicosFile(Utils::DicosData<AttributeManager>&, ErrorLog&) {}

void DataProcessingMultipleConnections::OnReceiveDicosFile(Utils::DicosData<CT>& data, ErrorLog&)
{
    delete data.TakeData();
    if (data.m_vAttributeManagers.GetSize() > 0)
    {
        data.m_vAttributeManagers[0].first.Set("");
        delete data.m_vAttributeManagers[0].second;
        data.m_vAttributeManagers[0].second = nullptr;
    }
    WriteConnectionLines(data);
}

void DataProcessingConnectionsSpecificClientApplications::OnReceiveDicosFileError(ErrorLog& errorlog,
                                                                                  Utils::SessionData&)
{
    WriteErrorLog(errorlog);
}

void DataProcessingConnectionsSpecificClientApplications::OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data,
                                                                             ErrorLog&)
{
    delete data.TakeData();
    WriteConnectionLines(data);
}

namespace pyzorva {

namespace {

// Routes the operations Base supplies to the Python methods of their names: the reading
// error, the received data and, where Base prints it, the echo. The server-ready notice
// and the session and connection events keep the interface's empty bodies and never
// take the interpreter lock on a session thread.
//
// The received data of every kind is routed, the module aggregates and QR included,
// though Base prints only some: otherwise a server receiving by the module method, or a
// QR, would answer the store with success and drop data that no Python code could see.
template <class Base, bool bRoutesEcho> class ReceiveTrampoline : public Base
{
public:
    void OnReceiveDicosFileError(ErrorLog& log, SessionData& sd) override
    {
        Route<void>(
            Self(), "OnReceiveDicosFileError", [&] { return py::make_tuple(ErrorLog(log), SessionData(sd)); },
            [&] { Base::OnReceiveDicosFileError(log, sd); });
    }
    void OnReceiveDicosFile(DicosData<AttributeManager>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<CTModule>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<DXModule>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<AIT2DModule>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<AIT3DModule>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<QRModule>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<TDRModule>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<CT>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<DX>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<AIT2D>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<AIT3D>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<QR>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosFile(DicosData<TDR>& d, ErrorLog& l) override { File(d, l); }
    void OnReceiveDicosEcho(SessionData& sd, ErrorLog& log) override
    {
        if constexpr (bRoutesEcho) {
            Route<void>(
                Self(), "OnReceiveDicosEcho", [&] { return py::make_tuple(SessionData(sd), ErrorLog(log)); },
                [&] { Base::OnReceiveDicosEcho(sd, log); });
        } else {
            Base::OnReceiveDicosEcho(sd, log);
        }
    }

private:
    // The overrides are looked up on the Python class registered for this class itself.
    const ReceiveTrampoline* Self() const { return this; }

    // The data is lent for the call: its Python object goes stale when the call returns.
    template <typename T> void File(DicosData<T>& data, ErrorLog& log)
    {
        Route<void>(
            Self(), "OnReceiveDicosFile",
            [&] {
                py::object view = py::cast(&data, py::return_value_policy::reference);
                RegisterView(view, &data, py::none());
                return py::make_tuple(view, ErrorLog(log));
            },
            [&] { Base::OnReceiveDicosFile(data, log); }, &data);
    }
};

using PyDataProcessingMultipleConnections = ReceiveTrampoline<DataProcessingMultipleConnections, true>;
using PyDataProcessingConnectionsSpecificClientApplications =
    ReceiveTrampoline<DataProcessingConnectionsSpecificClientApplications, false>;

// The wrapper class of the interface: never built.
class PyIReceiveCallback : public IReceiveCallback
{
};

template <typename Class> void BindSessionFields(Class& cls)
{
    using S = SessionData;
    auto text = [&cls](const char* name, DcsString S::*field, const char* doc) {
        cls.def_property(
            name, [field](Ref<const S> s) { return DcsString((*s).*field); },
            [field](Ref<S> s, Ref<const DcsString> v) { (*s).*field = *v; }, doc);
    };
    auto number = [&cls](const char* name, std::uint32_t S::*field, const char* doc) {
        cls.def_property(
            name, [field](Ref<const S> s) { return (*s).*field; }, [field](Ref<S> s, std::uint32_t v) { (*s).*field = v; },
            doc);
    };
    text("ClientAppName", &S::m_strClientApplicationName, "The client's application name (a copy; set with a DcsString)");
    text("ClientIp", &S::m_strClientIP, "The client's IP address (a copy; set with a DcsString)");
    number("ClientPort", &S::m_nClientPort, "The client's port");
    text("ServerIP", &S::m_strServerIP, "The server's IP address (a copy; set with a DcsString)");
    number("ServerPort", &S::m_nServerPort, "The local port of the connection");
    text("SessionID", &S::m_strSessionID, "The server's identifier of the session (a copy; set with a DcsString)");
}

void RegisterRecords(py::module_& m)
{
    py::class_<SessionData> sd(m, "SessionData", "The connection record the server passes to the callbacks");
    BindCopying<SessionData>(sd, "sessiondata", DeepCopy::Yes);
    BindSessionFields(sd);
    sd.def("ToString", [](Ref<const SessionData> s) { return s->ToString(); }, "The record as six lines of text");

    py::class_<AuthenticationData, SessionData> ad(
        m, "AuthenticationData", "The connection record with the user identity the client presented");
    BindCopying<AuthenticationData>(ad, "authenticationdata", DeepCopy::Yes);
    ad.def_property(
        "UserName", [](Ref<const AuthenticationData> a) { return a->m_strUserName; },
        [](Ref<AuthenticationData> a, Ref<const DcsString> v) { a->m_strUserName = *v; },
        "The user name the client presented (a copy; set with a DcsString)");
    ad.def_property(
        "Passcode", [](Ref<const AuthenticationData> a) { return a->m_strPasscode; },
        [](Ref<AuthenticationData> a, Ref<const DcsString> v) { a->m_strPasscode = *v; },
        "The passcode the client presented (a copy; set with a DcsString)");
}

using DataBaseClass = py::class_<DicosDataBase, std::unique_ptr<DicosDataBase, py::nodelete>>;

void RegisterDataBase(py::module_& m)
{
    DataBaseClass cls(m, "DicosDataBase",
                      "The connection record of received data; valid during the callback only (RuntimeError later)");
    cls.def("GetClientIP", [](Ref<const DicosDataBase> d) { return d->GetClientIP(); }, "The client's IP address");
    cls.def("GetServerIP", [](Ref<const DicosDataBase> d) { return d->GetServerIP(); }, "The server's IP address");
    cls.def("GetServerPort", [](Ref<const DicosDataBase> d) { return d->GetServerPort(); }, "The server's port");
    cls.def("GetClientPort", [](Ref<const DicosDataBase> d) { return d->GetClientPort(); }, "The client's port");
    cls.def("GetSessionID", [](Ref<const DicosDataBase> d) { return d->GetSessionID(); }, "The session's identifier");
    cls.def("GetClientApplicationName", [](Ref<const DicosDataBase> d) { return d->GetClientApplicationName(); },
            "The client's application name");
    cls.def("GetTransferDuration", [](Ref<const DicosDataBase> d) { return d->GetTransferDuration(); },
            "The transfer's duration in microseconds");
    cls.def("GetDataSize", [](Ref<const DicosDataBase> d) { return d->GetDataSize(); }, "The bytes received");
    cls.def("GetQueueDelay", [](Ref<const DicosDataBase> d) { return d->GetQueueDelay(); },
            "The microseconds the data waited for delivery");
}

enum class Takeable { No, Yes };

template <typename T> void RegisterData(py::module_& m, const char* name, const char* doc, Takeable take)
{
    using D = DicosData<T>;
    py::class_<D, DicosDataBase, std::unique_ptr<D, py::nodelete>> cls(m, name, doc);
    cls.def("HasObject", [](Ref<const D> d) { return d->m_pData != nullptr; },
            "Whether the data still holds its received object");
    cls.def("GetNumberOfFiles", [](Ref<const D> d) { return d->m_vAttributeManagers.GetSize(); },
            "The number of files (data sets) the object came from");
    if constexpr (std::is_same_v<T, AttributeManager>)
        cls.def(
            "GetNumberOfAttributes",
            [](Ref<const D> d) {
                return d->m_pData ? d->m_pData->GetNumberOfAttributes(true, AttributeManager::enumSelectAll) : 0u;
            },
            "The number of attributes of the received data set, nested ones included (0 without one)");
    if (take == Takeable::Yes)
        cls.def(
            "TakeObject",
            [](Ref<D> d) -> py::object {
                if (py::detail::get_type_info(typeid(T)) == nullptr)
                    throw py::type_error("the received object's class is not available in this module");
                if (d->m_pData == nullptr)
                    return py::none();
                // Moved, not copied: the new Python object owns the received object.
                return py::cast(d->TakeData(), py::return_value_policy::take_ownership);
            },
            "Moves the received object out of the data into a new Python object the callback may keep "
            "(None once taken)");
}

template <typename T> void BindReceive(py::class_<PyIReceiveCallback, IReceiveCallback>& cls, const char* arg)
{
    cls.def(
        "ReceiveDicosFile",
        [](Ref<IReceiveCallback> self, Ref<DicosData<T>> data, Ref<ErrorLog> log) { self->ReceiveDicosFile(*data, *log); },
        py::arg(arg), py::arg("errorlog"), "Hands received data to OnReceiveDicosFile");
}

template <typename Cb, typename T, typename Class> void BindOnReceive(Class& cls, const char* arg)
{
    cls.def(
        "OnReceiveDicosFile",
        [](Ref<Cb> self, Ref<DicosData<T>> data, Ref<ErrorLog> log) { self->OnReceiveDicosFile(*data, *log); },
        py::arg(arg), py::arg("errorlog"), "Receives data (a Python method of this name replaces the body)");
}

template <typename Cb, typename Class> void BindExampleMethods(Class& cls)
{
    cls.def(
        "OnReceiveDicosFileError",
        [](Ref<Cb> self, Ref<ErrorLog> log, Ref<SessionData> sd) { self->OnReceiveDicosFileError(*log, *sd); },
        py::arg("errorlog"), py::arg("sessiondata"),
        "Receives a reading error (a Python method of this name replaces the body)");
    BindOnReceive<Cb, AttributeManager>(cls, "manager");
    BindOnReceive<Cb, CT>(cls, "ct");
    BindOnReceive<Cb, DX>(cls, "dx");
    BindOnReceive<Cb, AIT2D>(cls, "ait");
    BindOnReceive<Cb, AIT3D>(cls, "ait");
    BindOnReceive<Cb, TDR>(cls, "tdr");
}

} // namespace

void RegisterIReceiveCallback(py::module_& m)
{
    RegisterRecords(m);
    RegisterDataBase(m);
    RegisterData<AttributeManager>(m, "DicosDataAttributeManager", "Received data as an attribute tree", Takeable::No);
    RegisterData<CTModule>(m, "DicosDataCTModule", "Received data as a CT module aggregate", Takeable::No);
    RegisterData<DXModule>(m, "DicosDataDXModule", "Received data as a DX module aggregate", Takeable::No);
    RegisterData<AIT2DModule>(m, "DicosDataAIT2DModule", "Received data as an AIT2D module aggregate", Takeable::No);
    RegisterData<AIT3DModule>(m, "DicosDataAIT3DModule", "Received data as an AIT3D module aggregate", Takeable::No);
    RegisterData<QRModule>(m, "DicosDataQRModule", "Received data as a QR module aggregate", Takeable::No);
    RegisterData<TDRModule>(m, "DicosDataTDRModule", "Received data as a TDR module aggregate", Takeable::No);
    RegisterData<CT>(m, "DicosDataCT", "Received data as a CT", Takeable::Yes);
    RegisterData<DX>(m, "DicosDataDX", "Received data as a DX", Takeable::Yes);
    RegisterData<AIT2D>(m, "DicosDataAIT2D", "Received data as an AIT2D", Takeable::No);
    RegisterData<AIT3D>(m, "DicosDataAIT3D", "Received data as an AIT3D", Takeable::No);
    RegisterData<QR>(m, "DicosDataQR", "Received data as a QR", Takeable::No);
    RegisterData<TDR>(m, "DicosDataTDR", "Received data as a TDR", Takeable::Yes);
    RegisterData<unsigned char>(m, "DicosDataEcho", "The connection record of an echo request", Takeable::No);

    py::class_<IReceiveCallback>(m, "Network::IReceiveCallback", "The interface of the server's receive callbacks");
    py::class_<PyIReceiveCallback, IReceiveCallback> cls(m, "IReceiveCallback",
                                                         "The receive-callback interface's operations (no constructor)");
    cls.def("ServerReady", [](Ref<IReceiveCallback> s) { s->ServerReady(); }, "Calls OnServerReady");
    cls.def(
        "ReceiveDicosFileError",
        [](Ref<IReceiveCallback> s, Ref<ErrorLog> log, Ref<SessionData> sd) { s->ReceiveDicosFileError(*log, *sd); },
        py::arg("errorlog"), py::arg("sessionsdata"), "Calls OnReceiveDicosFileError");
    BindReceive<AttributeManager>(cls, "manager");
    BindReceive<CTModule>(cls, "ct");
    BindReceive<DXModule>(cls, "dx");
    BindReceive<AIT2DModule>(cls, "ait2d");
    BindReceive<AIT3DModule>(cls, "ait3d");
    BindReceive<QRModule>(cls, "qr");
    BindReceive<TDRModule>(cls, "tdr");
    BindReceive<CT>(cls, "ct");
    BindReceive<DX>(cls, "dx");
    BindReceive<AIT2D>(cls, "ait");
    BindReceive<AIT3D>(cls, "ait");
    BindReceive<QR>(cls, "qr");
    BindReceive<TDR>(cls, "tdr");
    // The name as registered ("Recieve").
    cls.def(
        "RecieveDicosEcho",
        [](Ref<IReceiveCallback> s, Ref<DicosData<unsigned char>> echo, Ref<ErrorLog> log) {
            SessionData sd;
            sd.m_strClientApplicationName = echo->GetClientApplicationName();
            sd.m_strClientIP = echo->GetClientIP();
            sd.m_nClientPort = static_cast<std::uint32_t>(echo->GetClientPort());
            sd.m_strServerIP = echo->GetServerIP();
            sd.m_nServerPort = echo->GetServerPort();
            sd.m_strSessionID = echo->GetSessionID();
            s->ReceiveDicosEcho(sd, *log);
        },
        py::arg("echo"), py::arg("errorlog"), "Calls OnReceiveDicosEcho with the echo's connection record");
    cls.def("BeginSession", [](Ref<IReceiveCallback> s, Ref<SessionData> sd) { s->BeginSession(*sd); },
            py::arg("sessionsdata"), "Calls OnBeginSession");
    cls.def("EndSession", [](Ref<IReceiveCallback> s, Ref<SessionData> sd) { s->EndSession(*sd); },
            py::arg("sessionsdata"), "Calls OnEndSession");
    cls.def("Connected", [](Ref<IReceiveCallback> s, Ref<SessionData> sd) { s->Connected(*sd); },
            py::arg("sessionsdata"), "Calls OnConnected");
    cls.def("Disconnected", [](Ref<IReceiveCallback> s, Ref<SessionData> sd) { s->Disconnected(*sd); },
            py::arg("sessionsdata"), "Calls OnDisconnected");
    cls.def("OnServerReady", [](Ref<IReceiveCallback> s) { s->OnServerReady(); }, "The server-ready notice");
}

namespace {

// The toolkit class under "ZORVA::" + name (a base without constructor), then its
// trampoline class under the name alone, constructible, with the example methods.
template <typename Py, typename T>
py::class_<Py, T, IReceiveCallback> ExampleClass(py::module_& m, const char* name, const char* toolkitDoc,
                                                 const char* doc)
{
    py::class_<T, IReceiveCallback>(m, (std::string("ZORVA::") + name).c_str(), toolkitDoc);
    py::class_<Py, T, IReceiveCallback> cls(m, name, doc);
    cls.def(py::init<>(), "A new callback");
    BindExampleMethods<T>(cls);
    return cls;
}

} // namespace

void RegisterDataProcessingMultipleConnections(py::module_& m)
{
    using T = DataProcessingMultipleConnections;
    auto cls = ExampleClass<PyDataProcessingMultipleConnections, T>(
        m, "DataProcessingMultipleConnections", "The toolkit class of the example receive callback for many connections",
        "An example receive callback: prints the connection of each CT received; a subclass's methods named "
        "after the receive operations replace the bodies");
    cls.def(
        "OnReceiveDicosEcho",
        [](Ref<T> self, Ref<SessionData> sd, Ref<ErrorLog> log) { self->OnReceiveDicosEcho(*sd, *log); },
        py::arg("sessiondata"), py::arg("errorlog"), "Receives an echo request (a Python method of this name replaces it)");
}

void RegisterDataProcessingConnectsSpecificClientApps(py::module_& m)
{
    ExampleClass<PyDataProcessingConnectionsSpecificClientApplications,
                 DataProcessingConnectionsSpecificClientApplications>(
        m, "DataProcessingConnectsSpecificClientApps",
        "The toolkit class of the example receive callback for specific client applications",
        "An example receive callback: prints the connection of each attribute tree received; a subclass's methods "
        "named after the receive operations replace the bodies");
}

} // namespace pyzorva
