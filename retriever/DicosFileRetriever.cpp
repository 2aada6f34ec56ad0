#include "retriever/DicosFileRetriever.h"

namespace ZORVA {

DicosFileRetriever::DicosFileRetriever() {}
DicosFileRetriever::~DicosFileRetriever() {}

void DicosFileRetriever::SetCallback(IRetrieveCallback* pCallback) { m_retriever.SetCallback(pCallback); }
void DicosFileRetriever::SetPreferTagLevel() { m_retriever.SetPreferTagLevel(); }
void DicosFileRetriever::SetPreferModuleLevel() { m_retriever.SetPreferModuleLevel(); }
void DicosFileRetriever::SetPreferUserLevel() { m_retriever.SetPreferUserLevel(); }
void DicosFileRetriever::SetCustomAllocators(const Utils::APIAllocators& allocators)
{
    m_retriever.SetCustomAllocators(allocators);
}
void DicosFileRetriever::SetMemoryManager(IMemoryManager* pMemMgr) { m_retriever.SetMemoryManager(pMemMgr); }
IMemoryManager* DicosFileRetriever::GetMemoryManager() const { return m_retriever.GetMemoryManager(); }

bool DicosFileRetriever::Retrieve(MemoryFile& memfile) { return m_retriever.Retrieve(memfile); }

}  // namespace ZORVA
