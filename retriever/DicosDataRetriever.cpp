// The settings of DicosDataRetriever and the loading of one SOP instance or one
// memory file at each level.

#include "retriever/DicosDataRetriever.h"

#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "attributes/AttributeManager.h"
#include "dicosfile/DicosFile.h"
#include "listing/ListingReaders.h"
#include "modality/aggregates/AIT2DModule.h"
#include "modality/aggregates/AIT3DModule.h"
#include "modality/aggregates/CTModule.h"
#include "modality/aggregates/DXModule.h"
#include "modality/aggregates/QRModule.h"
#include "modality/aggregates/TDRModule.h"
#include "modules/SopClassUID.h"
#include "retriever/RetrieverImpl.h"
#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
#include "userapi/CT.h"
#include "userapi/DX.h"
#include "userapi/QR.h"
#include "userapi/TDR.h"

namespace ZORVA {

namespace RetrieverDetail {

const char* const kFailedAllocating = "Failed allocating memory";

Kind KindOf(const DcsString& dsSopClassUID)
{
    if (IsAIT2DSopClassUID(dsSopClassUID))
        return enumKindAIT2D;
    if (IsAIT3DSopClassUID(dsSopClassUID))
        return enumKindAIT3D;
    if (IsCTSopClassUID(dsSopClassUID))
        return enumKindCT;
    if (IsDXPresentationSopClassUID(dsSopClassUID) || IsDXProcessingSopClassUID(dsSopClassUID))
        return enumKindDX;
    if (IsQRSopClassUID(dsSopClassUID))
        return enumKindQR;
    if (IsTDRSopClassUID(dsSopClassUID))
        return enumKindTDR;
    return enumKindUnknown;
}

void DeletePixelDataOfEveryWidth(AttributeManager& manager)
{
    manager.DeletePixelData();
    manager.DeletePixelData32Bit();
    manager.DeletePixelData64Bit();
    manager.DeletePixelData32BitFloat();
}

}  // namespace RetrieverDetail

namespace {

using namespace RetrieverDetail;

void AddUnknownClass(ErrorLog& errorlog, const DcsString& dsSopClassUID)
{
    DcsString strMessage;
    FormatString(strMessage, "Unknown SOP Class UID %s", dsSopClassUID.Get());
    errorlog.AddError(strMessage);
}

// A manager that reads a file for an aggregate: the aggregate takes the pixel data
// out of it, into slices from the memory manager.
std::unique_ptr<AttributeManager> NewReadingManager(IMemoryManager* pMemMgr)
{
    std::unique_ptr<AttributeManager> pManager(new AttributeManager());
    pManager->SetMoveDataOnRead(true);
    pManager->SetMemoryManager(pMemMgr);
    return pManager;
}

// Makes the file list of the container one entry: the file and the manager, which
// the container then owns.
template <class T>
void KeepFile(Utils::DicosData<T>& data, const Filename& filename, std::unique_ptr<AttributeManager> pManager)
{
    if (!data.ResetFiles(1))
        throw std::bad_alloc();
    data.m_vAttributeManagers[0].first = filename;
    data.m_vAttributeManagers[0].second = pManager.release();
}

// The aggregates' reads from a memory file: the image aggregates take the memory
// manager, the report aggregates do not.
template <class TModule>
bool ReadModule(TModule& module, MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    if constexpr (std::is_same<TModule, QRModule>::value || std::is_same<TModule, TDRModule>::value)
        return module.Read(memfile, errorlog);
    else
        return module.Read(memfile, errorlog, pMemMgr);
}

// Calls visit(module entry, user-level entry) of the allocator set for a known kind.
template <class Visit>
bool ForKind(Kind nKind, const Utils::APIAllocators& a, Visit visit)
{
    switch (nKind) {
    case enumKindAIT2D:
        return visit(a.m_pfnAIT2DModule, a.m_pfnAIT2D);
    case enumKindAIT3D:
        return visit(a.m_pfnAIT3DModule, a.m_pfnAIT3D);
    case enumKindCT:
        return visit(a.m_pfnCTModule, a.m_pfnCT);
    case enumKindDX:
        return visit(a.m_pfnDXModule, a.m_pfnDX);
    case enumKindQR:
        return visit(a.m_pfnQRModule, a.m_pfnQR);
    default:
        return visit(a.m_pfnTDRModule, a.m_pfnTDR);
    }
}

// Loads one object into a fresh container: the container's object from the allocator
// (the entry when set, else plain construction), then fill() reads it. A missing
// object or an allocation failure on the way is "Failed allocating memory". The
// container then goes to the callback, or the failure under the file's name.
template <class T, class Fill>
bool LoadOne(IRetrieveCallback& callback, const Filename& filename, T* (*pfnAllocator)(), Fill fill)
{
    Utils::DicosData<T> data;
    data.FreeMemory();
    ErrorLog errorlog;
    bool bLoaded = false;
    try {
        if (data.Allocate(pfnAllocator))
            bLoaded = fill(data, errorlog);
        else
            errorlog.AddError(DcsString(kFailedAllocating));
    } catch (const std::bad_alloc&) {
        errorlog.AddError(DcsString(kFailedAllocating));
        bLoaded = false;
    }
    if (bLoaded)
        callback.RetrieveDicosFile(data, errorlog);
    else
        callback.RetrieveFileError(filename, errorlog);
    return bLoaded;
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------

DicosDataRetriever::DicosDataRetriever() {}
DicosDataRetriever::~DicosDataRetriever() {}

void DicosDataRetriever::SetCallback(IRetrieveCallback* pCallback) { m_pImpl->m_pCallback = pCallback; }
void DicosDataRetriever::SetPreferTagLevel() { m_pImpl->m_nPreferAPI = DicosDataRetrieverImpl::enumTagLevel; }
void DicosDataRetriever::SetPreferModuleLevel() { m_pImpl->m_nPreferAPI = DicosDataRetrieverImpl::enumModuleLevel; }
void DicosDataRetriever::SetPreferUserLevel() { m_pImpl->m_nPreferAPI = DicosDataRetrieverImpl::enumUserLevel; }
void DicosDataRetriever::SetCustomAllocators(const Utils::APIAllocators& allocators)
{
    m_pImpl->m_allocators = allocators;
}
void DicosDataRetriever::SetMemoryManager(IMemoryManager* pMemMgr) { m_pImpl->m_pMemMgr = pMemMgr; }
IMemoryManager* DicosDataRetriever::GetMemoryManager() const { return m_pImpl->m_pMemMgr; }

DicosDataRetriever::DicosDataRetrieverImpl* DicosDataRetriever::GetImpl() { return m_pImpl.Get(); }
const DicosDataRetriever::DicosDataRetrieverImpl* DicosDataRetriever::GetImpl() const { return m_pImpl.Get(); }

// ---- One SOP instance ----------------------------------------------------------------

bool DicosDataRetriever::Retrieve(const DicosFileListing::Series::SopInstanceFiles& instance, bool bFromOpticalDrive)
{
    IRetrieveCallback* pCallback = m_pImpl->m_pCallback;
    if (pCallback == nullptr)
        return false;
    return m_pImpl->RetrieveInstance(*pCallback, instance, false, bFromOpticalDrive);
}

bool DicosDataRetriever::Retrieve(const DicosFileListing::SopInstance& instance, bool bFromOpticalDrive)
{
    IRetrieveCallback* pCallback = m_pImpl->m_pCallback;
    if (pCallback == nullptr)
        return false;
    DicosFileListing::Series::SopInstanceFiles record;
    const std::uint32_t nFiles = instance.GetNumberOfFilenames();
    if (nFiles > 0 && !instance.GetFilenames(record.m_arrayFilenames)) {
        ErrorLog errorlog;
        errorlog.AddError(DcsString(kFailedAllocating));
        record.m_dsSopInstanceUID = instance.GetUID();
        record.m_dsSopClassUID = instance.GetSopClassUID();
        pCallback->RetrieveSopInstanceError(record, errorlog);
        return false;
    }
    record.m_dsSopInstanceUID = instance.GetUID();
    record.m_dsSopClassUID = instance.GetSopClassUID();
    return m_pImpl->RetrieveInstance(*pCallback, record, true, bFromOpticalDrive);
}

bool DicosDataRetriever::Retrieve(MemoryFile& memfile)
{
    IRetrieveCallback* pCallback = m_pImpl->m_pCallback;
    if (pCallback == nullptr)
        return false;
    return m_pImpl->RetrieveMemoryFile(*pCallback, memfile);
}

bool DicosDataRetriever::DicosDataRetrieverImpl::RetrieveInstance(
    IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance, bool bListingObject,
    bool bFromOpticalDrive)
{
    switch (m_nPreferAPI) {
    case enumTagLevel:
        return RetrieveTagLevel(callback, instance, bFromOpticalDrive);
    case enumModuleLevel:
        return RetrieveModuleLevel(callback, instance, bListingObject);
    default:
        return RetrieveUserLevel(callback, instance);
    }
}

bool DicosDataRetriever::DicosDataRetrieverImpl::RetrieveTagLevel(
    IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance, bool bFromOpticalDrive)
{
    bool bResult = true;
    for (std::uint32_t i = 0; i < instance.m_arrayFilenames.GetSize(); ++i) {
        const Filename& filename = instance.m_arrayFilenames[i];
        const bool bLoaded = LoadOne<AttributeManager>(
            callback, filename, nullptr, [&](Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) {
                data.m_pData->SetMemoryManager(m_pMemMgr);
                if (!data.m_pData->ReadFile(filename, errorlog, bFromOpticalDrive))
                    return false;
                KeepFile(data, filename, nullptr);
                return true;
            });
        bResult = bLoaded && bResult;
    }
    return bResult;
}

bool DicosDataRetriever::DicosDataRetrieverImpl::RetrieveModuleLevel(
    IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance, bool bListingObject)
{
    const Kind nKind = KindOf(instance.m_dsSopClassUID);
    bool bResult = true;
    for (std::uint32_t i = 0; i < instance.m_arrayFilenames.GetSize(); ++i) {
        const Filename& filename = instance.m_arrayFilenames[i];
        if (nKind != enumKindUnknown) {
            const bool bLoaded = ForKind(nKind, m_allocators, [&](auto pfnModule, auto) {
                return LoadModule(callback, filename, pfnModule);
            });
            bResult = bLoaded && bResult;
            continue;
        }
        ErrorLog errorlog;
        if (bListingObject)
            errorlog.AddError(DcsString("Unknown modality"));
        else
            AddUnknownClass(errorlog, instance.m_dsSopClassUID);
        callback.RetrieveFileError(filename, errorlog);
        bResult = false;
    }
    return bResult;
}

template <class TModule>
bool DicosDataRetriever::DicosDataRetrieverImpl::LoadModule(IRetrieveCallback& callback, const Filename& filename,
                                                            TModule* (*pfnAllocator)())
{
    return LoadOne<TModule>(callback, filename, pfnAllocator, [&](Utils::DicosData<TModule>& data, ErrorLog& errorlog) {
        std::unique_ptr<AttributeManager> pManager = NewReadingManager(m_pMemMgr);
        if (!pManager->ReadFile(filename, errorlog, false) || !data.m_pData->SetAttributes(*pManager, errorlog))
            return false;
        DeletePixelDataOfEveryWidth(*pManager);
        KeepFile(data, filename, std::move(pManager));
        return true;
    });
}

bool DicosDataRetriever::DicosDataRetrieverImpl::RetrieveUserLevel(
    IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance)
{
    const Kind nKind = KindOf(instance.m_dsSopClassUID);
    switch (nKind) {
    case enumKindAIT3D:
        return LoadUserObjectFromFiles(callback, instance, m_allocators.m_pfnAIT3D,
                                       &Utils::APIAllocators::AllocateAIT3DModule);
    case enumKindCT:
        return LoadUserObjectFromFiles(callback, instance, m_allocators.m_pfnCT,
                                       &Utils::APIAllocators::AllocateCTModule);
    case enumKindUnknown: {
        ErrorLog errorlog;
        AddUnknownClass(errorlog, instance.m_dsSopClassUID);
        callback.RetrieveSopInstanceError(instance, errorlog);
        return false;
    }
    default:
        break;
    }
    bool bResult = true;
    for (std::uint32_t i = 0; i < instance.m_arrayFilenames.GetSize(); ++i) {
        const Filename& filename = instance.m_arrayFilenames[i];
        bool bLoaded = false;
        switch (nKind) {
        case enumKindAIT2D:
            bLoaded = LoadUserObject(callback, filename, m_allocators.m_pfnAIT2D,
                                     &Utils::APIAllocators::AllocateAIT2DModule);
            break;
        case enumKindDX:
            bLoaded = LoadUserObject(callback, filename, m_allocators.m_pfnDX, &Utils::APIAllocators::AllocateDXModule);
            break;
        case enumKindQR:
            bLoaded = LoadUserObject(callback, filename, m_allocators.m_pfnQR, &Utils::APIAllocators::AllocateQRModule);
            break;
        default:
            bLoaded = LoadUserObject(callback, filename, m_allocators.m_pfnTDR,
                                     &Utils::APIAllocators::AllocateTDRModule);
            break;
        }
        bResult = bLoaded && bResult;
    }
    return bResult;
}

template <class TUser, class TModule>
bool DicosDataRetriever::DicosDataRetrieverImpl::LoadUserObject(IRetrieveCallback& callback, const Filename& filename,
                                                                TUser* (*pfnAllocator)(),
                                                                TModule* (Utils::APIAllocators::*pfnFactory)() const)
{
    return LoadOne<TUser>(callback, filename, pfnAllocator, [&](Utils::DicosData<TUser>& data, ErrorLog& errorlog) {
        std::unique_ptr<TModule> pModule((m_allocators.*pfnFactory)());
        if (!pModule) {
            errorlog.AddError(DcsString(kFailedAllocating));
            return false;
        }
        std::unique_ptr<AttributeManager> pManager = NewReadingManager(m_pMemMgr);
        if (!pManager->ReadFile(filename, errorlog, false) || !pModule->SetAttributes(*pManager, errorlog))
            return false;
        DeletePixelDataOfEveryWidth(*pManager);
        if (!data.m_pData->Initialize(*pModule, errorlog, true))
            return false;
        pModule.reset();  // its pixel data now belong to the object
        KeepFile(data, filename, std::move(pManager));
        return true;
    });
}

template <class TUser, class TModule>
bool DicosDataRetriever::DicosDataRetrieverImpl::LoadUserObjectFromFiles(
    IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance,
    TUser* (*pfnAllocator)(), TModule* (Utils::APIAllocators::*pfnFactory)() const)
{
    Utils::DicosData<TUser> data;
    data.FreeMemory();
    ErrorLog errorlog;
    bool bGood = true;
    try {
        const std::uint32_t nFiles = instance.m_arrayFilenames.GetSize();
        std::vector<std::unique_ptr<TModule> > vModules(nFiles);
        std::vector<std::unique_ptr<AttributeManager> > vManagers(nFiles);
        // Every file is read, also after one has failed, so that the log tells about
        // all of them.
        for (std::uint32_t i = 0; i < nFiles; ++i) {
            vManagers[i] = NewReadingManager(m_pMemMgr);
            const bool bRead = vManagers[i]->ReadFile(instance.m_arrayFilenames[i], errorlog, false);
            vModules[i].reset((m_allocators.*pfnFactory)());
            if (!vModules[i]) {
                errorlog.AddError(DcsString(kFailedAllocating));
                bGood = false;
            } else {
                const bool bSet = vModules[i]->SetAttributes(*vManagers[i], errorlog);
                bGood = bGood && bRead && bSet;
            }
            DeletePixelDataOfEveryWidth(*vManagers[i]);
        }
        if (!data.Allocate(pfnAllocator)) {
            errorlog.AddError(DcsString(kFailedAllocating));
            bGood = false;
        }
        if (nFiles > 0 && !data.ResetFiles(nFiles))
            throw std::bad_alloc();
        for (std::uint32_t i = 0; i < nFiles; ++i) {
            data.m_vAttributeManagers[i].first = instance.m_arrayFilenames[i];
            data.m_vAttributeManagers[i].second = vManagers[i].release();
        }
        if (bGood) {
            std::vector<TModule*> vSeries;
            vSeries.reserve(nFiles);
            for (std::unique_ptr<TModule>& pModule : vModules)
                vSeries.push_back(pModule.get());
            bGood = data.m_pData->Initialize(vSeries, errorlog, true);
        }
    } catch (const std::bad_alloc&) {
        errorlog.AddError(DcsString(kFailedAllocating));
        bGood = false;
    }
    if (bGood)
        callback.RetrieveDicosFile(data, errorlog);
    else
        callback.RetrieveSopInstanceError(instance, errorlog);
    return bGood;
}

// ---- One memory file -----------------------------------------------------------------

bool DicosDataRetriever::DicosDataRetrieverImpl::RetrieveMemoryFile(IRetrieveCallback& callback, MemoryFile& memfile)
{
    const Filename filename = memfile.GetFilename();
    memfile.SeekToBeginning();
    if (m_nPreferAPI == enumTagLevel) {
        return LoadOne<AttributeManager>(
            callback, filename, nullptr, [&](Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) {
                data.m_pData->SetMemoryManager(m_pMemMgr);
                if (!data.m_pData->ReadStream(memfile, errorlog))
                    return false;
                KeepFile(data, filename, nullptr);
                return true;
            });
    }

    // The header decides the kind; the object's own read then parses the stream again
    // from its beginning.
    ErrorLog headerlog;
    DcsString dsSopClassUID;
    {
        AttributeManager header;
        if (!DicosFile::ReadHeader(memfile, headerlog, header)) {
            callback.RetrieveFileError(filename, headerlog);
            return false;
        }
        if (!ReadSopClassUID(header, dsSopClassUID)) {
            headerlog.AddError(DcsString("Could not file SOP Class UID"));
            callback.RetrieveFileError(filename, headerlog);
            return false;
        }
    }
    const Kind nKind = KindOf(dsSopClassUID);
    if (nKind == enumKindUnknown) {
        AddUnknownClass(headerlog, dsSopClassUID);
        callback.RetrieveFileError(filename, headerlog);
        return false;
    }
    memfile.SeekToBeginning();
    if (m_nPreferAPI == enumModuleLevel)
        return ForKind(nKind, m_allocators, [&](auto pfnModule, auto) { return LoadModule(callback, memfile, pfnModule); });
    return ForKind(nKind, m_allocators, [&](auto, auto pfnUser) { return LoadUserObject(callback, memfile, pfnUser); });
}

template <class TModule>
bool DicosDataRetriever::DicosDataRetrieverImpl::LoadModule(IRetrieveCallback& callback, MemoryFile& memfile,
                                                            TModule* (*pfnAllocator)())
{
    return LoadOne<TModule>(callback, memfile.GetFilename(), pfnAllocator,
                            [&](Utils::DicosData<TModule>& data, ErrorLog& errorlog) {
                                return ReadModule(*data.m_pData, memfile, errorlog, m_pMemMgr);
                            });
}

template <class TUser>
bool DicosDataRetriever::DicosDataRetrieverImpl::LoadUserObject(IRetrieveCallback& callback, MemoryFile& memfile,
                                                                TUser* (*pfnAllocator)())
{
    return LoadOne<TUser>(callback, memfile.GetFilename(), pfnAllocator,
                          [&](Utils::DicosData<TUser>& data, ErrorLog& errorlog) {
                              return static_cast<IODCommon&>(*data.m_pData).Read(memfile, errorlog, m_pMemMgr);
                          });
}

}  // namespace ZORVA
