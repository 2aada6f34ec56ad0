// The retriever of one DICOS stream held in a MemoryFile: it builds the object its
// user asks for (an AttributeManager, a module aggregate or a user-level object,
// chosen by the stream's SOP Class UID) and hands it, or the failure under the
// memory file's name, to an IRetrieveCallback. It is DicosDataRetriever's
// memory-file road, with the same settings, classification and messages.
#ifndef ZORVA_RETRIEVER_DICOSFILERETRIEVER_H
#define ZORVA_RETRIEVER_DICOSFILERETRIEVER_H

#include "core/MemoryFile.h"
#include "core/Utils.h"
#include "retriever/DicosDataRetriever.h"
#include "retriever/RetrieveCallback.h"

namespace ZORVA {

class IMemoryManager;

class DicosFileRetriever {
public:
    DicosFileRetriever();
    ~DicosFileRetriever();
    DicosFileRetriever(const DicosFileRetriever&) = delete;
    DicosFileRetriever& operator=(const DicosFileRetriever&) = delete;

    void SetCallback(IRetrieveCallback* pCallback);
    void SetPreferTagLevel();
    void SetPreferModuleLevel();
    void SetPreferUserLevel();
    void SetCustomAllocators(const Utils::APIAllocators& allocators);
    void SetMemoryManager(IMemoryManager* pMemMgr);
    IMemoryManager* GetMemoryManager() const;

    // True when the object was built and handed to the callback; false without a
    // callback (nothing is read) or after OnRetrieveFileError.
    bool Retrieve(MemoryFile& memfile);

private:
    DicosDataRetriever m_retriever;
};

}  // namespace ZORVA

#endif  // ZORVA_RETRIEVER_DICOSFILERETRIEVER_H
