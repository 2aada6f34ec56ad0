// Attribute manager services keyed by a dictionary descriptor (TagInfo), taking
// ownership of a heap attribute, and the descriptor form of AttributeCommon::SetTag.
// Depends on the manager's tag-keyed operations (AttributeManager.cpp) and its
// implementation object (AttributeManagerImpl.h).

#include <cstring>

#include "attributes/AttributeCommon.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"

namespace ZORVA {

// ---------------------------------------------------------------- descriptor look-ups

// Classes whose look-ups may go on to the top-level manager.
#define ZORVA_DEFINE_TAGINFO_FAMILY(C)                                                               \
    bool AttributeManager::FindAttribute(const TagInfo& tagInfo, C*& p, bool bSearchRoot)          \
    {                                                                                              \
        return FindAttribute(tagInfo.GetTag(), p, bSearchRoot);                                    \
    }                                                                                              \
    bool AttributeManager::FindAttribute(const TagInfo& tagInfo, const C*& p, bool bSearchRoot)    \
    {                                                                                              \
        return FindAttribute(tagInfo.GetTag(), p, bSearchRoot);                                    \
    }                                                                                              \
    bool AttributeManager::GetAttribute(const TagInfo& tagInfo, C& a, bool bSearchRoot)            \
    {                                                                                              \
        return GetAttribute(tagInfo.GetTag(), a, bSearchRoot);                                     \
    }                                                                                              \
    bool AttributeManager::FindOrCreateAttribute(const TagInfo& tagInfo, C*& p, bool bCreate,      \
                                                 bool bSearchRoot)                                \
    {                                                                                              \
        return FindOrCreateAttribute(tagInfo.GetTag(), p, bCreate, bSearchRoot);                   \
    }

ZORVA_DEFINE_TAGINFO_FAMILY(AttributeString)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeSignedInt16Bit)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeUnsignedInt16Bit)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeSignedInt32Bit)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeUnsignedInt32Bit)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeSignedInt64Bit)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeUnsignedInt64Bit)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeFloat)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeDouble)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeTag)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeOther)
ZORVA_DEFINE_TAGINFO_FAMILY(AttributeUnknown)

#undef ZORVA_DEFINE_TAGINFO_FAMILY

// A sequence is looked up in this manager only: the flag is accepted and ignored.
bool AttributeManager::FindAttribute(const TagInfo& tagInfo, AttributeSequence*& p, bool)
{
    return FindAttribute(tagInfo.GetTag(), p);
}

bool AttributeManager::FindAttribute(const TagInfo& tagInfo, const AttributeSequence*& p, bool)
{
    return FindAttribute(tagInfo.GetTag(), p);
}

bool AttributeManager::GetAttribute(const TagInfo& tagInfo, AttributeSequence& a, bool)
{
    return GetAttribute(tagInfo.GetTag(), a);
}

bool AttributeManager::FindOrCreateAttribute(const TagInfo& tagInfo, AttributeSequence*& p, bool bCreate, bool)
{
    return FindOrCreateAttribute(tagInfo.GetTag(), p, bCreate);
}

// ---------------------------------------------------------------- ownership and removal

bool AttributeManager::AdoptAttribute(AttributeCommon* pAttribute)
{
    return AddAttribute(pAttribute);
}

bool AttributeManager::DeleteAttribute(const TagInfo& tagInfo, bool bSearchRoot)
{
    const Tag tag = tagInfo.GetTag();
    if (!bSearchRoot || HasAttribute(tag) || !m_pImpl->GetParent()) return DeleteAttribute(tag);
    AttributeManager* pRoot = m_pImpl->GetRoot();
    if (!pRoot || pRoot == this) return DeleteAttribute(tag);
    return pRoot->DeleteAttribute(tag);
}

// ---------------------------------------------------------------- sequences

bool AttributeSequence::Allocate(std::uint64_t nItems, AttributeManager& parent)
{
    return Allocate(nItems, &parent);
}

// ---------------------------------------------------------------- AttributeCommon

bool AttributeCommon::SetTag(const TagInfo& tagInfo)
{
    if (!SetTag(tagInfo.GetTag())) return false;
    const char* pVR = tagInfo.GetVR();
    if (!pVR || std::strlen(pVR) != 2) return true;
    const DcsString strVR(pVR);
    if (AttributeString* pString = dynamic_cast<AttributeString*>(this)) {
        pString->GetImpl()->m_strVR = strVR;
    } else if (AttributeOther* pOther = dynamic_cast<AttributeOther*>(this)) {
        pOther->GetImpl()->SetVR(strVR);
    } else if (AttributeUnknown* pUnknown = dynamic_cast<AttributeUnknown*>(this)) {
        pUnknown->GetImpl()->m_strVR = strVR;
    } else if (AttributeHeader* pHeader = dynamic_cast<AttributeHeader*>(this)) {
        pHeader->SetVR(strVR);
    }
    return true;
}

} // namespace ZORVA
