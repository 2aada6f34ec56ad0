#include "dicosfile/codecs/CodecOutput.h"

#include <cstring>

namespace ZORVA {
namespace CodecOutput {

unsigned char* Allocate(void* pTarget, std::uint64_t nBytes)
{
    Target* pT = static_cast<Target*>(pTarget);
    if (pT == nullptr || pT->pBuffer == nullptr || nBytes == 0)
        return nullptr;
    try {
        // Release the old block first: the manager may change the buffer's policy, which
        // would otherwise leak an owned block.
        if (pT->pManager != nullptr)
            pT->pBuffer->FreeMemory();
        const bool bOk = (pT->pManager != nullptr) ? pT->pManager->Allocate(*pT->pBuffer, nBytes)
                                                   : pT->pBuffer->GrowTo(nBytes);
        if (!bOk || pT->pBuffer->GetData() == nullptr || pT->pBuffer->GetSize() < nBytes)
            return nullptr;
        return pT->pBuffer->GetData();
    } catch (...) {
        // A manager's hook must not throw into the codec libraries.
        return nullptr;
    }
}

unsigned char* ResizeExact(MemoryBuffer& out, std::uint64_t nSize)
{
    if (!out.OwnsData() || nSize == 0)
        return nullptr;
    if (out.GetSize() == nSize && out.GetData() != nullptr)
        return out.GetData();
    MemoryBuffer block;
    if (!block.GrowTo(nSize) || block.GetData() == nullptr)
        return nullptr;
    MemoryBuffer::Move(out, block);
    return out.GetData();
}

bool ReplaceExact(MemoryBuffer& out, const unsigned char* pData, std::uint64_t nSize)
{
    if (pData == nullptr)
        return false;
    unsigned char* pDest = ResizeExact(out, nSize);
    if (pDest == nullptr)
        return false;
    std::memcpy(pDest, pData, static_cast<size_t>(nSize));
    return true;
}

} // namespace CodecOutput
} // namespace ZORVA
