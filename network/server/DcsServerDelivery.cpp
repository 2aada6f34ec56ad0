// DcsServer's delivery thread: a received data set, read at tag level by its session,
// becomes the attribute tree, module aggregate or user-level object the server listens
// for, in a Utils::DicosData container handed to the user's IReceiveCallback.
//
// The aggregates take the pixel data out of the attribute tree (the tree moves them, no
// copy), and the user-level objects take them from the aggregate; the tree kept with the
// object holds no pixel data. A data set of a class with no aggregate, or one the
// aggregate does not accept, reaches the user as an attribute tree with the reason in
// its log; a failed allocation or user-level initialisation reaches the user as an
// error record.
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "attributes/AttributePixelData.h"
#include "attributes/DicosData.h"
#include "modality/aggregates/AIT2DModule.h"
#include "modality/aggregates/AIT3DModule.h"
#include "modality/aggregates/CTModule.h"
#include "modality/aggregates/DXModule.h"
#include "modality/aggregates/QRModule.h"
#include "modality/aggregates/TDRModule.h"
#include "network/server/DcsServerImpl.h"
#include "retriever/RetrieverImpl.h"
#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
#include "userapi/CT.h"
#include "userapi/DX.h"
#include "userapi/QR.h"
#include "userapi/TDR.h"

namespace ZORVA {
namespace Network {

// ---- Default receive operations ---------------------------------------------------------------

#define ZORVA_RECEIVE_DEFAULT(T) \
    void IReceiveCallback::OnReceiveDicosFile(Utils::DicosData<T>&, ErrorLog&) {}
ZORVA_RECEIVE_DEFAULT(CTModule)
ZORVA_RECEIVE_DEFAULT(DXModule)
ZORVA_RECEIVE_DEFAULT(AIT2DModule)
ZORVA_RECEIVE_DEFAULT(AIT3DModule)
ZORVA_RECEIVE_DEFAULT(QRModule)
ZORVA_RECEIVE_DEFAULT(TDRModule)
ZORVA_RECEIVE_DEFAULT(CT)
ZORVA_RECEIVE_DEFAULT(DX)
ZORVA_RECEIVE_DEFAULT(AIT2D)
ZORVA_RECEIVE_DEFAULT(AIT3D)
ZORVA_RECEIVE_DEFAULT(QR)
ZORVA_RECEIVE_DEFAULT(TDR)
#undef ZORVA_RECEIVE_DEFAULT

namespace {

const char* Text(const DcsString& str) { return str.Get() != nullptr ? str.Get() : ""; }

// What became of a data set offered to an aggregate or user-level build.
enum BUILD { enumBuilt, enumErrorRecord, enumTagLevel };

// The session record and the transfer figures of the record, into the container.
template <class T>
void FillSession(Utils::DicosData<T>& data, const DeliveryRecord& record)
{
    const Utils::SessionData& sd = record.session;
    data.SetClientIP(sd.m_strClientIP);
    data.SetClientPort(static_cast<int32_t>(sd.m_nClientPort));
    data.SetServerIP(sd.m_strServerIP);
    data.SetServerPort(sd.m_nServerPort);
    data.SetSessionID(sd.m_strSessionID);
    data.SetClientApplicationName(sd.m_strClientApplicationName);
    data.SetDataSize(record.nDataSize);
    data.SetTransferDuration(record.nTransferMicroseconds);
    Utils::GetCurrentUTCTime(*data.GetDeliveryTime());
}

void DeliverError(DeliveryRecord& record, IReceiveCallback& callback)
{
    Utils::SessionData& sd = record.session;
    DcsString strMessage;
    FormatString(strMessage, "Server IP: %s, Server Port: %u, Client IP: %s, Client Port: %u, Session ID: %s",
                 Text(sd.m_strServerIP), sd.m_nServerPort, Text(sd.m_strClientIP), sd.m_nClientPort,
                 Text(sd.m_strSessionID));
    record.errorlog.AddError(strMessage);
    callback.ReceiveDicosFileError(record.errorlog, sd);
}

// Files the tree of the record as the container's one entry (the container then owns
// it) and hands the container to the user.
template <class T>
void DeliverBuilt(Utils::DicosData<T>& data, DeliveryRecord& record, IReceiveCallback& callback)
{
    if (!data.ResetFiles(1)) throw std::bad_alloc();
    data.m_vAttributeManagers[0].second = record.pManager.release();
    FillSession(data, record);
    callback.ReceiveDicosFile(data, record.errorlog);
}

void AddError(DeliveryRecord& record, const std::string& strMessage)
{
    record.errorlog.AddError(DcsString(strMessage.c_str()));
}

// The aggregate's read of the tree, which takes the pixel data out of it. A read that
// fails after it has taken them leaves the tree without them: the log says so, for the
// tree the user receives instead.
template <class TModule>
bool ReadModule(TModule& module, DeliveryRecord& record)
{
    AttributeManager& manager = *record.pManager;
    manager.SetMoveDataOnRead(true);
    const bool bHadPixels = manager.HasAttribute(Tag(0x7FE0, 0x0010));
    bool bRead = false;
    try {
        bRead = module.SetAttributes(manager, record.errorlog);
    } catch (const std::bad_alloc&) {
        AddError(record, RetrieverDetail::kFailedAllocating);
    }
    manager.SetMoveDataOnRead(false);
    if (bRead) {
        RetrieverDetail::DeletePixelDataOfEveryWidth(manager);
    } else if (bHadPixels) {
        const AttributePixelData* pPixels = nullptr;
        if (!manager.FindAttribute(pPixels) || pPixels == nullptr || pPixels->GetSizeInBytes() == 0) {
            AddError(record, "The pixel data were taken by the failed read and are not delivered");
        }
    }
    return bRead;
}

// A module aggregate: the user's allocator (or plain creation), the read, the delivery.
template <class TModule>
BUILD BuildModule(DeliveryRecord& record, IReceiveCallback& callback, TModule* (*pfnAllocator)(),
                  const std::string& strName)
{
    Utils::DicosData<TModule> data;
    bool bAllocated = false;
    try {
        bAllocated = data.Allocate(pfnAllocator);
    } catch (...) {
        bAllocated = false;
    }
    if (!bAllocated) {
        AddError(record, "AddToQueue: Error allocating memory for DICOS data (" + strName + " Module-Level API)");
        DeliverError(record, callback);
        return enumErrorRecord;
    }
    if (!ReadModule(*data.m_pData, record)) {
        AddError(record, strName + " modality data retrieval failed. Calling tag-level API callback function");
        return enumTagLevel;
    }
    DeliverBuilt(data, record, callback);
    return enumBuilt;
}

// The user-level objects built from a list of modules, and those built from one.
template <class TUser, class TModule>
bool InitializeUser(TUser& user, TModule& module, ErrorLog& errorlog)
{
    if constexpr (std::is_same<TUser, CT>::value || std::is_same<TUser, AIT3D>::value) {
        std::vector<TModule*> vSeries(1, &module);
        return user.Initialize(vSeries, errorlog, true);
    } else {
        return user.Initialize(module, errorlog, true);
    }
}

// A user-level object: the module from the allocator set, its read, the object from the
// user's allocator (or plain creation), initialised by moving the module's data.
template <class TUser, class TModule>
BUILD BuildUser(DeliveryRecord& record, IReceiveCallback& callback, TModule* (Utils::APIAllocators::*pfnModule)() const,
                TUser* (*pfnUser)(), const std::string& strName)
{
    std::unique_ptr<TModule> pModule;
    try {
        pModule.reset((record.allocators.*pfnModule)());
    } catch (...) {
        pModule.reset();
    }
    if (!pModule) {
        AddError(record, "AddToQueue: Error allocating memory for DICOS data (" + strName + " User-Level API)");
        DeliverError(record, callback);
        return enumErrorRecord;
    }
    if (!ReadModule(*pModule, record)) {
        AddError(record, strName + " modality data retrieval failed. Calling tag-level API callback function");
        return enumTagLevel;
    }
    Utils::DicosData<TUser> data;
    bool bInitialised = false;
    try {
        bInitialised = data.Allocate(pfnUser) && InitializeUser(*data.m_pData, *pModule, record.errorlog);
    } catch (const std::bad_alloc&) {
        AddError(record, RetrieverDetail::kFailedAllocating);
    } catch (const std::exception& e) {
        AddError(record, std::string("The user-level allocation callback threw an exception: ") + e.what());
    } catch (...) {
        AddError(record, "The user-level allocation callback threw an exception");
    }
    pModule.reset();  // what it held now belongs to the object, or is dropped with it
    if (!bInitialised) {
        data.FreeMemory();
        record.pManager.reset();
        AddError(record, "AddToQueue_internal: Failed to initialize " + strName + " User-Level API");
        DeliverError(record, callback);
        return enumErrorRecord;
    }
    DeliverBuilt(data, record, callback);
    return enumBuilt;
}

BUILD BuildModuleLevel(RetrieverDetail::Kind nKind, DeliveryRecord& record, IReceiveCallback& callback)
{
    const Utils::APIAllocators& a = record.allocators;
    switch (nKind) {
    case RetrieverDetail::enumKindCT:
        return BuildModule<CTModule>(record, callback, a.m_pfnCTModule, "CT");
    case RetrieverDetail::enumKindAIT2D:
        return BuildModule<AIT2DModule>(record, callback, a.m_pfnAIT2DModule, "AIT 2D");
    case RetrieverDetail::enumKindAIT3D:
        return BuildModule<AIT3DModule>(record, callback, a.m_pfnAIT3DModule, "AIT 3D");
    case RetrieverDetail::enumKindDX:
        return BuildModule<DXModule>(record, callback, a.m_pfnDXModule, "DX");
    case RetrieverDetail::enumKindQR:
        return BuildModule<QRModule>(record, callback, a.m_pfnQRModule, "QR");
    case RetrieverDetail::enumKindTDR:
        return BuildModule<TDRModule>(record, callback, a.m_pfnTDRModule, "TDR");
    default:
        return enumTagLevel;
    }
}

BUILD BuildUserLevel(RetrieverDetail::Kind nKind, DeliveryRecord& record, IReceiveCallback& callback)
{
    const Utils::APIAllocators& a = record.allocators;
    using A = Utils::APIAllocators;
    switch (nKind) {
    case RetrieverDetail::enumKindCT:
        return BuildUser<CT, CTModule>(record, callback, &A::AllocateCTModule, a.m_pfnCT, "CT");
    case RetrieverDetail::enumKindAIT2D:
        return BuildUser<AIT2D, AIT2DModule>(record, callback, &A::AllocateAIT2DModule, a.m_pfnAIT2D, "AIT 2D");
    case RetrieverDetail::enumKindAIT3D:
        return BuildUser<AIT3D, AIT3DModule>(record, callback, &A::AllocateAIT3DModule, a.m_pfnAIT3D, "AIT 3D");
    case RetrieverDetail::enumKindDX:
        return BuildUser<DX, DXModule>(record, callback, &A::AllocateDXModule, a.m_pfnDX, "DX");
    case RetrieverDetail::enumKindQR:
        return BuildUser<QR, QRModule>(record, callback, &A::AllocateQRModule, a.m_pfnQR, "QR");
    case RetrieverDetail::enumKindTDR:
        return BuildUser<TDR, TDRModule>(record, callback, &A::AllocateTDRModule, a.m_pfnTDR, "TDR");
    default:
        return enumTagLevel;
    }
}

void DeliverFile(DeliveryRecord& record, IReceiveCallback& callback)
{
    if (record.nPreferAPI != IDcsServer::enumMethodTagAPI) {
        const RetrieverDetail::Kind nKind = RetrieverDetail::KindOf(DcsString(record.strSopClassUID.c_str()));
        try {
            const BUILD nBuild = record.nPreferAPI == IDcsServer::enumMethodModuleAPI
                                     ? BuildModuleLevel(nKind, record, callback)
                                     : BuildUserLevel(nKind, record, callback);
            if (nBuild != enumTagLevel) return;
        } catch (const std::bad_alloc&) {
            // Only the container's list can fail here, before the user was called.
            AddError(record, RetrieverDetail::kFailedAllocating);
        }
        const Utils::SessionData& sd = record.session;
        DcsString strMessage;
        FormatString(strMessage, "Data retrieval failed Class: %s Xfer: %s Session: %s Client IP: %s Client App: %s",
                     record.strSopClassUID.c_str(), record.strTransferSyntax.c_str(), Text(sd.m_strSessionID),
                     Text(sd.m_strClientIP), Text(sd.m_strClientApplicationName));
        record.errorlog.AddError(strMessage);
    }
    if (!record.pManager) {
        AddError(record, "The received data set is no longer held");
        DeliverError(record, callback);
        return;
    }
    Utils::DicosData<AttributeManager> data;
    data.m_pData = record.pManager.release();
    FillSession(data, record);
    callback.ReceiveDicosFile(data, record.errorlog);
}

}  // namespace

void IDcsServerImpl::Deliver(DeliveryRecord& record, IReceiveCallback& callback)
{
    Utils::SessionData& sd = record.session;
    switch (record.nKind) {
    case DeliveryRecord::enumConnected:
        callback.Connected(sd);
        break;
    case DeliveryRecord::enumBeginSession:
        callback.BeginSession(sd);
        break;
    case DeliveryRecord::enumEndSession:
        callback.EndSession(sd);
        break;
    case DeliveryRecord::enumDisconnected:
        callback.Disconnected(sd);
        break;
    case DeliveryRecord::enumEcho:
        callback.ReceiveDicosEcho(sd, record.errorlog);
        break;
    case DeliveryRecord::enumFileError:
        DeliverError(record, callback);
        break;
    case DeliveryRecord::enumFile:
        DeliverFile(record, callback);
        break;
    }
}

}  // namespace Network
}  // namespace ZORVA
