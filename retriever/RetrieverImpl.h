// The record of DicosDataRetriever and its loaders (not part of the public
// interface).
#ifndef ZORVA_RETRIEVER_RETRIEVERIMPL_H
#define ZORVA_RETRIEVER_RETRIEVERIMPL_H

#include "attributes/AttributeManager.h"
#include "core/Utils.h"
#include "retriever/DicosDataRetriever.h"

namespace ZORVA {

namespace RetrieverDetail {

// The kinds of object a SOP class loads as, in the order they are tested.
enum Kind { enumKindAIT2D, enumKindAIT3D, enumKindCT, enumKindDX, enumKindQR, enumKindTDR, enumKindUnknown };

Kind KindOf(const DcsString& dsSopClassUID);

// "Failed allocating memory"
extern const char* const kFailedAllocating;

// Removes the (emptied) pixel data elements of every width from a manager whose pixel
// data an aggregate has taken.
void DeletePixelDataOfEveryWidth(AttributeManager& manager);

}  // namespace RetrieverDetail

class DicosDataRetriever::DicosDataRetrieverImpl {
public:
    // The three levels.
    enum { enumTagLevel = 0, enumModuleLevel = 1, enumUserLevel = 2 };

    IRetrieveCallback* m_pCallback = nullptr;
    int m_nPreferAPI = enumUserLevel;
    Utils::APIAllocators m_allocators;
    IMemoryManager* m_pMemMgr = nullptr;

    // One SOP instance at the preferred level. bListingObject: the instance came as
    // a DicosFileListing::SopInstance (its unknown class at module level reads
    // "Unknown modality").
    bool RetrieveInstance(IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance,
                          bool bListingObject, bool bFromOpticalDrive);
    bool RetrieveMemoryFile(IRetrieveCallback& callback, MemoryFile& memfile);

private:
    bool RetrieveTagLevel(IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance,
                          bool bFromOpticalDrive);
    bool RetrieveModuleLevel(IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance,
                             bool bListingObject);
    bool RetrieveUserLevel(IRetrieveCallback& callback, const DicosFileListing::Series::SopInstanceFiles& instance);

    template <class TModule>
    bool LoadModule(IRetrieveCallback& callback, const Filename& filename, TModule* (*pfnAllocator)());
    template <class TUser, class TModule>
    bool LoadUserObject(IRetrieveCallback& callback, const Filename& filename, TUser* (*pfnAllocator)(),
                        TModule* (Utils::APIAllocators::*pfnFactory)() const);
    template <class TUser, class TModule>
    bool LoadUserObjectFromFiles(IRetrieveCallback& callback,
                                 const DicosFileListing::Series::SopInstanceFiles& instance,
                                 TUser* (*pfnAllocator)(), TModule* (Utils::APIAllocators::*pfnFactory)() const);
    template <class TModule>
    bool LoadModule(IRetrieveCallback& callback, MemoryFile& memfile, TModule* (*pfnAllocator)());
    template <class TUser>
    bool LoadUserObject(IRetrieveCallback& callback, MemoryFile& memfile, TUser* (*pfnAllocator)());
};

}  // namespace ZORVA

#endif  // ZORVA_RETRIEVER_RETRIEVERIMPL_H
