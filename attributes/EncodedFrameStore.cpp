#include "attributes/EncodedFrameStore.h"

namespace ZORVA {

EncodedFrameStore::Element& EncodedFrameStore::Keep(const void* pOwner, std::uint32_t nFrames)
{
    m_elements.emplace_back();
    Element& element = m_elements.back();
    element.pOwner = pOwner;
    element.vFrames = std::vector<MemoryBuffer>(nFrames);
    return element;
}

EncodedFrameStore::Element* EncodedFrameStore::Take(const void* pOwner, std::uint32_t nFrames)
{
    if (!m_bTaking || m_nNext >= m_elements.size()) return nullptr;
    Element& element = m_elements[m_nNext];
    if (element.pOwner != pOwner || element.vFrames.size() != nFrames) return nullptr;
    ++m_nNext;
    return &element;
}

EncodedFrameStore* FindEncodedFrameStore(IFile& file)
{
    EncodedFrameCarrier* pCarrier = dynamic_cast<EncodedFrameCarrier*>(&file);
    return pCarrier ? &pCarrier->GetEncodedFrameStore() : nullptr;
}

StoreForwardingStream::StoreForwardingStream(IFile& target, EncodedFrameStore& store)
    : EncodedFrameCarrier(store), m_target(target)
{
    IFile::Open(target.GetFilename(), target.GetOpenMode());
    SetEndian(target.GetEndian());
}

}  // namespace ZORVA
