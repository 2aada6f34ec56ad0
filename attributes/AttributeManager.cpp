#include "attributes/AttributeManager.h"

#include <new>
#include <vector>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "core/DcsValueTypes.h"
#include "core/ValueRepresentation.h"
#include "attributes/DicosVersionText.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

// ---------------------------------------------------------------- helper records

AttributeManager::AttributeListEntry::AttributeListEntry() : m_pAttribute(nullptr) {}

AttributeManager::OverlayAttributes::OverlayAttributes()
    : m_nGroup(0), m_pRows(nullptr), m_pColumns(nullptr), m_pType(nullptr), m_pOrigin(nullptr),
      m_pBitsAllocated(nullptr), m_pBitPosition(nullptr), m_pData(nullptr), m_pDescription(nullptr),
      m_pSubtype(nullptr), m_pLabel(nullptr), m_pROIArea(nullptr), m_pROIMean(nullptr),
      m_pROIStandardDeviation(nullptr)
{
}

// ---------------------------------------------------------------- implementation basics

AttributeManager::ImplAttributeManager::ImplAttributeManager()
    : m_bAddByReference(false), m_strTransferSyntax(""), m_pOwner(nullptr), m_pParent(nullptr),
      m_pMemoryManager(nullptr), m_nMetaInformationStatus(0), m_bMoveDataOnRead(false)
{
}

AttributeManager::ImplAttributeManager::ImplAttributeManager(const ImplAttributeManager& impl)
    : ImplManagerBase(), m_bAddByReference(false), m_strTransferSyntax(""), m_pOwner(nullptr),
      m_pParent(nullptr), m_pMemoryManager(nullptr), m_nMetaInformationStatus(0), m_bMoveDataOnRead(false)
{
    CopyFrom(impl);
    m_strTransferSyntax = impl.m_strTransferSyntax;
    m_bAddByReference = impl.m_bAddByReference;
    m_bMoveDataOnRead = impl.m_bMoveDataOnRead;
    m_nMetaInformationStatus = impl.m_nMetaInformationStatus;
    m_pMemoryManager = impl.m_pMemoryManager;
    m_pParent = impl.m_pParent;
}

AttributeManager::ImplAttributeManager& AttributeManager::ImplAttributeManager::operator=(
    const ImplAttributeManager& impl)
{
    if (this == &impl) return *this;
    // The source may lie inside this manager (an item of one of its sequences): it is
    // copied whole before anything here is freed.
    ImplAttributeManager copy(impl);
    FreeMemory();
    TakeOver(copy);
    return *this;
}

void AttributeManager::ImplAttributeManager::TakeOver(ImplAttributeManager& copy)
{
    if (this == &copy) return;
    m_mapAttributes.swap(copy.m_mapAttributes);
    m_mapReferencedAttributes.swap(copy.m_mapReferencedAttributes);
    m_strTransferSyntax = copy.m_strTransferSyntax;
    m_bAddByReference = copy.m_bAddByReference;
    m_bMoveDataOnRead = copy.m_bMoveDataOnRead;
    m_nMetaInformationStatus = copy.m_nMetaInformationStatus;
    m_pMemoryManager = copy.m_pMemoryManager;
    // The items of the copied sequences now belong to this manager.
    for (AttributeMap::iterator it = m_mapAttributes.begin(); it != m_mapAttributes.end(); ++it) {
        if (IsReferenced(it->first)) continue;
        if (AttributeSequence* pSeq = dynamic_cast<AttributeSequence*>(it->second.m_pAttribute))
            SetSequenceItemsParent(*pSeq);
    }
}

AttributeManager::ImplAttributeManager::~ImplAttributeManager() { ImplAttributeManager::FreeMemory(); }

void AttributeManager::ImplAttributeManager::FreeMemory()
{
    for (AttributeMap::iterator it = m_mapAttributes.begin(); it != m_mapAttributes.end(); ++it) {
        if (m_mapReferencedAttributes.empty() || m_mapReferencedAttributes.find(it->first) == m_mapReferencedAttributes.end()) {
            delete it->second.m_pAttribute;
            it->second.m_pAttribute = nullptr;
        }
    }
    m_mapAttributes.clear();
    m_strTransferSyntax = "";
    m_mapReferencedAttributes.clear();
    m_bAddByReference = false;
    m_nMetaInformationStatus = 0;
}

void AttributeManager::ImplAttributeManager::SetSequenceItemsParent(AttributeSequence& sequence)
{
    if (m_pOwner) sequence.SetItemsParent(m_pOwner);
}

void AttributeManager::ImplAttributeManager::ClearSequenceItemsParent(AttributeSequence& sequence)
{
    sequence.SetItemsParent(nullptr);
}

AttributeManager* AttributeManager::ImplAttributeManager::GetRoot() const
{
    AttributeManager* p = m_pParent;
    if (!p) return m_pOwner;
    // Parents form a tree; the bound only guards against a corrupted chain.
    for (int nDepth = 0; nDepth < 100000; ++nDepth) {
        ImplAttributeManager* pImpl = p->GetImpl();
        if (!pImpl->m_pParent) return p;
        p = pImpl->m_pParent;
    }
    return p;
}

bool AttributeManager::ImplAttributeManager::IsReferenced(std::uint32_t nKey) const
{
    return !m_mapReferencedAttributes.empty() && m_mapReferencedAttributes.count(nKey) != 0;
}

bool AttributeManager::ImplAttributeManager::StoreOwned(std::uint32_t nKey, AttributeCommon* pAttribute,
                                                        bool bClearUsed)
{
    if (!pAttribute) return false;
    AttributeMap::iterator it = m_mapAttributes.find(nKey);
    if (it == m_mapAttributes.end()) {
        m_mapAttributes.insert(std::make_pair(nKey, AttributeEntry(pAttribute, false)));
        return true;
    }
    if (it->second.m_pAttribute != pAttribute) {
        if (IsReferenced(nKey))
            m_mapReferencedAttributes.erase(nKey); // the caller's attribute is only unlinked
        else
            delete it->second.m_pAttribute;
        it->second.m_pAttribute = pAttribute;
    }
    if (bClearUsed) it->second.m_bUsed = false;
    return true;
}

void AttributeManager::ImplAttributeManager::ForgetCachedKey(std::uint32_t nKey)
{
    // The transfer syntax text may be a copy of the (0002,0010) that leaves.
    if (nKey == AttributeKey(0x0002, 0x0010)) m_strTransferSyntax = "";
}

void AttributeManager::ImplAttributeManager::Erase(std::uint32_t nKey)
{
    AttributeMap::iterator it = m_mapAttributes.find(nKey);
    if (it == m_mapAttributes.end()) return;
    ForgetCachedKey(nKey);
    if (IsReferenced(nKey))
        m_mapReferencedAttributes.erase(nKey);
    else
        delete it->second.m_pAttribute;
    m_mapAttributes.erase(it);
}

// ---------------------------------------------------------------- public manager basics

AttributeManager::AttributeManager() { m_pImpl->SetOwner(this); }

AttributeManager::AttributeManager(ImplAttributeManager* pImpl) : m_pImpl(pImpl) { m_pImpl->SetOwner(this); }

// The record is not copied as a whole: the copy gets a record of its own (owned by this
// manager, without parent) that takes the source's attributes and settings.
AttributeManager::AttributeManager(const AttributeManager& manager) : m_pImpl()
{
    m_pImpl->SetOwner(this);
    const ImplAttributeManager& source = *manager.m_pImpl;
    m_pImpl->CopyFrom(source);
    m_pImpl->SetTransferSyntaxText(source.GetTransferSyntaxText());
    m_pImpl->SetAddByReference(source.IsAddingByReference());
    m_pImpl->SetMoveDataOnRead(source.IsMovingDataOnRead());
    m_pImpl->SetMetaInformationStatus(source.GetMetaInformationStatus());
    m_pImpl->SetMemoryManager(source.GetMemoryManager());
}

AttributeManager& AttributeManager::operator=(const AttributeManager& manager)
{
    if (this == &manager) return *this;
    // The source may lie inside this manager (an item of one of its sequences) or hold
    // it: it is copied whole before FreeMemory can delete it, then the copy is taken over.
    ImplAttributeManager copy(*manager.m_pImpl);
    FreeMemory();
    m_pImpl->TakeOver(copy);
    return *this;
}

AttributeManager::~AttributeManager() = default;

void AttributeManager::FreeMemory()
{
    m_pImpl->FreeMemory();
}

bool AttributeManager::IsSequenceItem() const { return false; }

AttributeManager::ImplAttributeManager* AttributeManager::GetImpl() { return m_pImpl.Get(); }
const AttributeManager::ImplAttributeManager* AttributeManager::GetImpl() const { return m_pImpl.Get(); }

bool AttributeManager::SetAddByReference(bool bAddByReference)
{
    m_pImpl->SetAddByReference(bAddByReference);
    return true;
}

bool AttributeManager::IsAddingByReference() const { return m_pImpl->IsAddingByReference(); }

void AttributeManager::SetMoveDataOnRead(bool bMoveDataOnRead)
{
    m_pImpl->SetMoveDataOnRead(bMoveDataOnRead);
}

bool AttributeManager::IsMovingDataOnRead() const { return m_pImpl->IsMovingDataOnRead(); }

void AttributeManager::SetMemoryManager(IMemoryManager* pMemoryManager)
{
    m_pImpl->SetMemoryManager(pMemoryManager);
}

IMemoryManager* AttributeManager::GetMemoryManager() const { return m_pImpl->GetMemoryManager(); }

AttributeManager* AttributeManager::GetParent() const { return m_pImpl->GetParent(); }

std::uint32_t AttributeManager::GetMetaInformationStatus() const
{
    return m_pImpl->GetMetaInformationStatus();
}

DcsString AttributeManager::GetTransferSyntax()
{
    // A (0002,0010) held by the manager is the data set's transfer syntax and is asked
    // every time: the kept text is only a copy of it, and the text that the stream code
    // set for a manager without that attribute (a sequence item, a data set without meta
    // group). So a manager reused for data sets of other syntaxes never answers with the
    // syntax of an earlier one.
    ImplAttributeManager::AttributeMap& m = m_pImpl->GetAttributes();
    ImplAttributeManager::AttributeMap::iterator it = m.find(AttributeKey(0x0002, 0x0010));
    if (it == m.end()) return m_pImpl->GetTransferSyntaxText();
    const AttributeString* pUID = dynamic_cast<const AttributeString*>(it->second.m_pAttribute);
    const bool bOneValue = pUID && pUID->GetSize() == 1;
    // The attribute counts as used when its value is fetched, not when the kept copy
    // already holds it.
    if (bOneValue && !m_pImpl->GetTransferSyntaxText().IsEmpty() && *(*pUID)[0] == m_pImpl->GetTransferSyntaxText())
        return m_pImpl->GetTransferSyntaxText();
    it->second.m_bUsed = true;
    m_pImpl->SetTransferSyntaxText(bOneValue ? *(*pUID)[0] : DcsString(""));
    return m_pImpl->GetTransferSyntaxText();
}

bool AttributeManager::CheckMetaInformation(ErrorLog& errorlog, std::uint16_t& nNumberPassed)
{
    return m_pImpl->CheckMetaInformation(errorlog, *this, nNumberPassed);
}

bool AttributeManager::HasNoValues() const
{
    const ImplAttributeManager::AttributeMap& m = m_pImpl->GetAttributes();
    for (ImplAttributeManager::AttributeMap::const_iterator it = m.begin(); it != m.end(); ++it) {
        const AttributeCommon* p = it->second.m_pAttribute;
        if (!p) continue;
        if (const AttributeSequence* pSeq = dynamic_cast<const AttributeSequence*>(p)) {
            for (AttributeSequence::ConstItemHandle h = pSeq->Begin(); h != pSeq->End(); ++h)
                if (*h && !(*h)->HasNoValues()) return false;
            continue;
        }
        if (p->GetNumberOfValues() != 0) return false;
    }
    return true;
}

bool AttributeManager::HasOverlayGroup() const
{
    const ImplAttributeManager::AttributeMap& m = m_pImpl->GetAttributes();
    ImplAttributeManager::AttributeMap::const_iterator it = m.lower_bound(AttributeKey(0x6000, 0x0000));
    if (it == m.end()) return false;
    return (it->first >> 16) < 0x601F;
}

bool AttributeManager::GetOverlays(Array1D<OverlayAttributes>& vOverlays)
{
    return m_pImpl->GetOverlays(vOverlays);
}

bool AttributeManager::GetAttributeList(Array1D<AttributeListEntry>& vList, bool bIncludeSequenceContents)
{
    return m_pImpl->GetAttributeList(vList, bIncludeSequenceContents, false);
}

// ---------------------------------------------------------------- comparison, copies, counting

bool AttributeManager::operator==(const AttributeManager& manager) const
{
    return m_pImpl->IsEqual(*manager.m_pImpl);
}

bool AttributeManager::operator!=(const AttributeManager& manager) const
{
    return !m_pImpl->IsEqual(*manager.m_pImpl);
}

bool AttributeManager::CopyAttributes(ATTRIBUTE_SELECTION nSelection, AttributeManager& target) const
{
    if (&target == this) return false;
    if (nSelection == enumSelectAll) {
        // This manager may be an item inside the target: copy before the target is freed.
        ImplAttributeManager copy(*m_pImpl);
        target.FreeMemory();
        target.m_pImpl->TakeOver(copy);
        return true;
    }
    target.m_pImpl->CopySelected(*m_pImpl, nSelection);
    return true;
}

bool AttributeManager::HasSameLayout(const AttributeManager& manager) const
{
    return m_pImpl->HasSameLayout(*manager.m_pImpl);
}

std::uint64_t AttributeManager::GetNumberOfAttributes(bool bRecurse, ATTRIBUTE_SELECTION nSelection) const
{
    return m_pImpl->GetNumberOfAttributes(bRecurse, nSelection);
}

// ---------------------------------------------------------------- identifying attributes

namespace {

bool GetFirstUID(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& strUID)
{
    AttributeString attribute;
    if (!manager.GetAttribute(Tag(nGroup, nElement), attribute, false)) return false;
    if (attribute.GetSize() == 0) return false;
    return attribute.GetValue(strUID);
}

bool SetOneText(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, const DcsString& strText,
                AttributeString::STRING_VR nVR)
{
    AttributeString attribute(strText, nVR);
    attribute.SetTag(nGroup, nElement);
    if (attribute.GetVR().IsEmpty()) return false;
    return manager.AddAttribute(attribute);
}

} // namespace

bool AttributeManager::GetSopClassUID(DcsString& strUID) { return GetFirstUID(*this, 0x0008, 0x0016, strUID); }
bool AttributeManager::GetSopInstanceUID(DcsString& strUID) { return GetFirstUID(*this, 0x0008, 0x0018, strUID); }
bool AttributeManager::GetScanInstanceUID(DcsString& strUID) { return GetFirstUID(*this, 0x0020, 0x000D, strUID); }
bool AttributeManager::GetSeriesInstanceUID(DcsString& strUID) { return GetFirstUID(*this, 0x0020, 0x000E, strUID); }

bool AttributeManager::SetScanDescription(const DcsString& strDescription)
{
    return SetOneText(*this, 0x0008, 0x1030, strDescription, AttributeString::enumLO);
}

bool AttributeManager::SetOOIID(const DcsString& strID)
{
    return SetOneText(*this, 0x0010, 0x0020, strID, AttributeString::enumLO);
}

bool AttributeManager::SetScanInstanceUID(const DcsString& strUID)
{
    return SetOneText(*this, 0x0020, 0x000D, strUID, AttributeString::enumUI);
}

// ---------------------------------------------------------------- look-up

namespace {

typedef AttributeManager::ImplAttributeManager ImplManager;

// The entry of the key in this manager or, with bSearchRoot, in the top-level manager.
AttributeEntry* LocateEntry(ImplManager* pImpl, std::uint32_t nKey, bool bSearchRoot)
{
    ImplManager::AttributeMap& m = pImpl->GetAttributes();
    ImplManager::AttributeMap::iterator it = m.find(nKey);
    if (it != m.end()) return &it->second;
    if (!bSearchRoot || !pImpl->GetParent()) return nullptr;
    AttributeManager* pRoot = pImpl->GetRoot();
    if (!pRoot) return nullptr;
    ImplManager::AttributeMap& mRoot = pRoot->GetImpl()->GetAttributes();
    it = mRoot.find(nKey);
    return it == mRoot.end() ? nullptr : &it->second;
}

void AfterGet(AttributeCommon&) {}
void AfterGet(AttributeSequence& sequence) { sequence.SetItemsParent(nullptr); }

void AfterAdd(ImplManager*, AttributeCommon&) {}
void AfterAdd(ImplManager* pImpl, AttributeSequence& sequence) { pImpl->SetSequenceItemsParent(sequence); }

bool AddRefused(const AttributeCommon&) { return false; }
bool AddRefused(const AttributeString& a) { return a.GetVR().IsEmpty(); }
bool AddRefused(const AttributeOther& a) { return a.GetVR().IsEmpty(); }

template <class C>
bool FindT(ImplManager* pImpl, std::uint32_t nKey, C*& pAttribute, bool bSearchRoot)
{
    pAttribute = nullptr;
    AttributeEntry* pEntry = LocateEntry(pImpl, nKey, bSearchRoot);
    if (!pEntry) return false;
    pEntry->m_bUsed = true;
    pAttribute = dynamic_cast<C*>(pEntry->m_pAttribute);
    return pAttribute != nullptr;
}

template <class C>
bool GetT(ImplManager* pImpl, std::uint32_t nKey, C& attribute, bool bSearchRoot)
{
    AttributeEntry* pEntry = LocateEntry(pImpl, nKey, bSearchRoot);
    if (!pEntry) return false;
    C* pHeld = dynamic_cast<C*>(pEntry->m_pAttribute);
    if (!pHeld) return false;
    if (pHeld != &attribute) {
        attribute = *pHeld;
        AfterGet(attribute);
    }
    pEntry->m_bUsed = true;
    return true;
}

template <class C>
bool FindOrCreateT(ImplManager* pImpl, const Tag& tag, C*& pAttribute, bool bCreate, bool bSearchRoot)
{
    pAttribute = nullptr;
    const std::uint32_t nKey = AttributeKey(tag);
    ImplManager::AttributeMap& m = pImpl->GetAttributes();
    ImplManager::AttributeMap::iterator it = m.find(nKey);
    if (it != m.end()) {
        it->second.m_bUsed = true;
        pAttribute = dynamic_cast<C*>(it->second.m_pAttribute);
        return pAttribute != nullptr;
    }
    if (!bCreate) return FindT(pImpl, nKey, pAttribute, bSearchRoot && pImpl->GetParent() != nullptr);
    C* pNew = new (std::nothrow) C();
    if (!pNew) return false;
    pNew->SetTag(tag);
    m.insert(std::make_pair(nKey, AttributeEntry(pNew, false)));
    pAttribute = pNew;
    return true;
}

template <class C>
bool AddT(ImplManager* pImpl, const C& attribute)
{
    if (AddRefused(attribute)) return false;
    const std::uint32_t nKey = AttributeKey(attribute.GetTag());
    ImplManager::AttributeMap& m = pImpl->GetAttributes();
    ImplManager::AttributeMap::iterator it = m.find(nKey);
    if (it != m.end()) {
        C* pHeld = dynamic_cast<C*>(it->second.m_pAttribute);
        if (!pHeld) return false;
        if (pHeld == &attribute) return true;
        *pHeld = attribute;
        AfterAdd(pImpl, *pHeld);
        return true;
    }
    C* pNew = new (std::nothrow) C(attribute);
    if (!pNew) return false;
    m.insert(std::make_pair(nKey, AttributeEntry(pNew, false)));
    AfterAdd(pImpl, *pNew);
    return true;
}

bool AddByReferenceT(ImplManager* pImpl, AttributeCommon* pAttribute)
{
    pImpl->SetAddByReference(true);
    if (!pAttribute) return false;
    const std::uint32_t nKey = AttributeKey(pAttribute->GetTag());
    ImplManager::AttributeMap& m = pImpl->GetAttributes();
    if (m.count(nKey) != 0 && !pImpl->IsReferenced(nKey)) return false;
    pImpl->GetReferencedAttributes().insert(std::make_pair(nKey, pAttribute->GetVR()));
    m.insert(std::make_pair(nKey, AttributeEntry(pAttribute, false)));
    return true;
}

// A look-up through a const manager still marks the entry used: the mark is bookkeeping
// of the manager, not part of its value.
template <class C>
bool FindConstT(const ImplManager* pImpl, std::uint32_t nKey, const C*& pAttribute, bool bSearchRoot)
{
    C* p = nullptr;
    const bool bResult = FindT(const_cast<ImplManager*>(pImpl), nKey, p, bSearchRoot);
    pAttribute = p;
    return bResult;
}

} // namespace

bool AttributeManager::HasAttribute(const Tag& tag) const
{
    return m_pImpl->GetAttributes().count(AttributeKey(tag)) != 0;
}

bool AttributeManager::HasAttribute(std::uint16_t nGroup, std::uint16_t nElement) const
{
    return HasAttribute(Tag(nGroup, nElement));
}

bool AttributeManager::GetAttributeVR(const Tag& tag, DcsString& strVR) const
{
    const ImplManager::AttributeMap& m = m_pImpl->GetAttributes();
    ImplManager::AttributeMap::const_iterator it = m.find(AttributeKey(tag));
    if (it == m.end() || !it->second.m_pAttribute) return false;
    strVR = it->second.m_pAttribute->GetVR();
    return true;
}

bool AttributeManager::GetAttributeVR(std::uint16_t nGroup, std::uint16_t nElement, DcsString& strVR) const
{
    return GetAttributeVR(Tag(nGroup, nElement), strVR);
}

bool AttributeManager::FindAttribute(const Tag& tag, AttributeCommon*& pAttribute, bool bSearchRoot)
{
    return FindT(m_pImpl.Get(), AttributeKey(tag), pAttribute, bSearchRoot);
}

bool AttributeManager::FindAttribute(std::uint16_t nGroup, std::uint16_t nElement, AttributeCommon*& pAttribute,
                                     bool bSearchRoot)
{
    return FindT(m_pImpl.Get(), AttributeKey(nGroup, nElement), pAttribute, bSearchRoot);
}

bool AttributeManager::FindAttribute(const Tag& tag, const AttributeCommon*& pAttribute, bool bSearchRoot)
{
    return FindConstT(m_pImpl.Get(), AttributeKey(tag), pAttribute, bSearchRoot);
}

bool AttributeManager::FindAttribute(std::uint16_t nGroup, std::uint16_t nElement,
                                     const AttributeCommon*& pAttribute, bool bSearchRoot)
{
    return FindConstT(m_pImpl.Get(), AttributeKey(nGroup, nElement), pAttribute, bSearchRoot);
}

#define ZORVA_DEFINE_FIND_FAMILY(C)                                                                  \
    bool AttributeManager::FindAttribute(const Tag& tag, C*& p, bool bSearchRoot)                  \
    {                                                                                              \
        return FindT(m_pImpl.Get(), AttributeKey(tag), p, bSearchRoot);                                  \
    }                                                                                              \
    bool AttributeManager::FindAttribute(std::uint16_t g, std::uint16_t e, C*& p, bool bSearchRoot) \
    {                                                                                              \
        return FindT(m_pImpl.Get(), AttributeKey(g, e), p, bSearchRoot);                                 \
    }                                                                                              \
    bool AttributeManager::FindAttribute(const Tag& tag, const C*& p, bool bSearchRoot)            \
    {                                                                                              \
        return FindConstT(m_pImpl.Get(), AttributeKey(tag), p, bSearchRoot);                             \
    }                                                                                              \
    bool AttributeManager::FindAttribute(std::uint16_t g, std::uint16_t e, const C*& p,           \
                                         bool bSearchRoot)                                        \
    {                                                                                              \
        return FindConstT(m_pImpl.Get(), AttributeKey(g, e), p, bSearchRoot);                            \
    }                                                                                              \
    bool AttributeManager::GetAttribute(const Tag& tag, C& a, bool bSearchRoot)                    \
    {                                                                                              \
        return GetT(m_pImpl.Get(), AttributeKey(tag), a, bSearchRoot);                                   \
    }                                                                                              \
    bool AttributeManager::GetAttribute(std::uint16_t g, std::uint16_t e, C& a, bool bSearchRoot)  \
    {                                                                                              \
        return GetT(m_pImpl.Get(), AttributeKey(g, e), a, bSearchRoot);                                  \
    }                                                                                              \
    bool AttributeManager::FindOrCreateAttribute(const Tag& tag, C*& p, bool bCreate, bool bSearchRoot) \
    {                                                                                              \
        return FindOrCreateT(m_pImpl.Get(), tag, p, bCreate, bSearchRoot);                               \
    }                                                                                              \
    bool AttributeManager::FindOrCreateAttribute(std::uint16_t g, std::uint16_t e, C*& p, bool bCreate, \
                                                 bool bSearchRoot)                                \
    {                                                                                              \
        return FindOrCreateT(m_pImpl.Get(), Tag(g, e), p, bCreate, bSearchRoot);                         \
    }                                                                                              \
    bool AttributeManager::AddAttribute(const C& a) { return AddT(m_pImpl.Get(), a); }

ZORVA_DEFINE_FIND_FAMILY(AttributeString)
ZORVA_DEFINE_FIND_FAMILY(AttributeSignedInt16Bit)
ZORVA_DEFINE_FIND_FAMILY(AttributeUnsignedInt16Bit)
ZORVA_DEFINE_FIND_FAMILY(AttributeSignedInt32Bit)
ZORVA_DEFINE_FIND_FAMILY(AttributeUnsignedInt32Bit)
ZORVA_DEFINE_FIND_FAMILY(AttributeSignedInt64Bit)
ZORVA_DEFINE_FIND_FAMILY(AttributeUnsignedInt64Bit)
ZORVA_DEFINE_FIND_FAMILY(AttributeFloat)
ZORVA_DEFINE_FIND_FAMILY(AttributeDouble)
ZORVA_DEFINE_FIND_FAMILY(AttributeTag)
ZORVA_DEFINE_FIND_FAMILY(AttributeOther)
ZORVA_DEFINE_FIND_FAMILY(AttributeUnknown)
ZORVA_DEFINE_FIND_FAMILY(AttributeSequence)

#define ZORVA_DEFINE_PIXEL_FAMILY(C)                                                                 \
    bool AttributeManager::FindAttribute(C*& p)                                                    \
    {                                                                                              \
        return FindT(m_pImpl.Get(), AttributeKey(C::GetPixelDataTag()), p, false);                       \
    }                                                                                              \
    bool AttributeManager::FindAttribute(const C*& p)                                              \
    {                                                                                              \
        return FindConstT(m_pImpl.Get(), AttributeKey(C::GetPixelDataTag()), p, false);                  \
    }                                                                                              \
    bool AttributeManager::GetAttribute(C& a)                                                      \
    {                                                                                              \
        return GetT(m_pImpl.Get(), AttributeKey(C::GetPixelDataTag()), a, false);                        \
    }                                                                                              \
    bool AttributeManager::FindOrCreateAttribute(C*& p, bool bCreate)                              \
    {                                                                                              \
        return FindOrCreateT(m_pImpl.Get(), C::GetPixelDataTag(), p, bCreate, false);                    \
    }                                                                                              \
    bool AttributeManager::AddAttribute(const C& a) { return AddT(m_pImpl.Get(), a); }                  \
    bool AttributeManager::AddAttributeByReference(C* p) { return AddByReferenceT(m_pImpl.Get(), p); }

ZORVA_DEFINE_PIXEL_FAMILY(AttributePixelData)
ZORVA_DEFINE_PIXEL_FAMILY(AttributePixelData32Bit)
ZORVA_DEFINE_PIXEL_FAMILY(AttributePixelData64Bit)
ZORVA_DEFINE_PIXEL_FAMILY(AttributePixelData32BitFloat)

bool AttributeManager::AddAttributeByReference(AttributeString* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeSignedInt16Bit* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeUnsignedInt16Bit* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeSignedInt32Bit* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeUnsignedInt32Bit* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeSignedInt64Bit* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeUnsignedInt64Bit* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeFloat* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeDouble* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeTag* p) { return AddByReferenceT(m_pImpl.Get(), p); }
bool AttributeManager::AddAttributeByReference(AttributeOther* p) { return AddByReferenceT(m_pImpl.Get(), p); }

bool AttributeManager::AddAttribute(AttributeCommon* pAttribute)
{
    if (!pAttribute) return false;
    if (pAttribute->GetVR().IsEmpty()) return false;
    const std::uint32_t nKey = AttributeKey(pAttribute->GetTag());
    ImplManager::AttributeMap& m = m_pImpl->GetAttributes();
    ImplManager::AttributeMap::iterator it = m.find(nKey);
    if (it == m.end()) {
        m.insert(std::make_pair(nKey, AttributeEntry(pAttribute, false)));
    } else if (it->second.m_pAttribute != pAttribute) {
        // An attribute held by reference belongs to its caller: it is unlinked, not deleted.
        if (m_pImpl->IsReferenced(nKey))
            m_pImpl->GetReferencedAttributes().erase(nKey);
        else
            delete it->second.m_pAttribute;
        it->second.m_pAttribute = pAttribute;
    }
    if (AttributeSequence* pSeq = dynamic_cast<AttributeSequence*>(pAttribute)) m_pImpl->SetSequenceItemsParent(*pSeq);
    return true;
}

// ---------------------------------------------------------------- removal

bool AttributeManager::DeleteAttribute(const Tag& tag)
{
    m_pImpl->Erase(AttributeKey(tag));
    return true;
}

bool AttributeManager::DeleteAttribute(std::uint16_t nGroup, std::uint16_t nElement)
{
    return DeleteAttribute(Tag(nGroup, nElement));
}

bool AttributeManager::DeletePixelData() { return DeleteAttribute(0x7FE0, 0x0010); }
bool AttributeManager::DeletePixelData32Bit() { return DeleteAttribute(0x7FE0, 0x0011); }
bool AttributeManager::DeletePixelData64Bit() { return DeleteAttribute(0x7FE0, 0x0012); }
bool AttributeManager::DeletePixelData32BitFloat() { return DeleteAttribute(0x7FE0, 0x0013); }

bool AttributeManager::DeletePrivateAttributes()
{
    std::vector<std::uint32_t> vKeys;
    ImplManager::AttributeMap& m = m_pImpl->GetAttributes();
    for (ImplManager::AttributeMap::iterator it = m.begin(); it != m.end(); ++it) {
        if ((it->first >> 16) & 1) {
            vKeys.push_back(it->first);
            continue;
        }
        AttributeCommon* p = it->second.m_pAttribute;
        if (!p || VRFromText(p->GetVR()) != VR::SQ) continue;
        if (AttributeSequence* pSeq = dynamic_cast<AttributeSequence*>(p))
            for (AttributeSequence::ItemHandle h = pSeq->Begin(); h != pSeq->End(); ++h)
                if (*h) (*h)->DeletePrivateAttributes();
    }
    for (std::size_t i = 0; i < vKeys.size(); ++i) m_pImpl->Erase(vKeys[i]);
    return true;
}

bool AttributeManager::DeleteAttributesByMask(std::uint16_t nGroup, std::uint16_t nGroupMask, std::uint16_t nElement,
                                              std::uint16_t nElementMask, bool bIncludeOddGroups)
{
    std::vector<std::uint32_t> vKeys;
    bool bSeenGroup = false;
    ImplManager::AttributeMap& m = m_pImpl->GetAttributes();
    for (ImplManager::AttributeMap::iterator it = m.begin(); it != m.end(); ++it) {
        const std::uint16_t g = static_cast<std::uint16_t>(it->first >> 16);
        const std::uint16_t e = static_cast<std::uint16_t>(it->first & 0xFFFF);
        if ((g & 1) && !bIncludeOddGroups) continue;
        const bool bGroupMatches = (g & nGroupMask) == nGroup;
        if (!bGroupMatches) {
            if (bSeenGroup) break;
            continue;
        }
        bSeenGroup = true;
        if ((e & nElementMask) == nElement) vKeys.push_back(it->first);
    }
    for (std::size_t i = 0; i < vKeys.size(); ++i) m_pImpl->Erase(vKeys[i]);
    return true;
}

bool AttributeManager::DeleteAttributeByReference(const Tag& tag)
{
    const std::uint32_t nKey = AttributeKey(tag);
    if (m_pImpl->IsReferenced(nKey)) {
        m_pImpl->GetReferencedAttributes().erase(nKey);
        m_pImpl->GetAttributes().erase(nKey);
        m_pImpl->ForgetCachedKey(nKey);
    }
    return true;
}

bool AttributeManager::DeleteAttributeByReference(std::uint16_t nGroup, std::uint16_t nElement)
{
    return DeleteAttributeByReference(Tag(nGroup, nElement));
}

bool AttributeManager::DeleteAttributesByReference()
{
    ImplManager::ReferenceMap& r = m_pImpl->GetReferencedAttributes();
    for (ImplManager::ReferenceMap::iterator it = r.begin(); it != r.end(); ++it) {
        m_pImpl->GetAttributes().erase(it->first);
        m_pImpl->ForgetCachedKey(it->first);
    }
    r.clear();
    return true;
}

} // namespace ZORVA

namespace ZORVA {

bool AttributeManager::Read(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pParent,
                            std::uint32_t nItemLength)
{
    // The given manager is passed on as the public manager of the reading.
    return m_pImpl->ReadItem(file, errorlog, bExplicitVR, pParent ? *pParent : *this, nItemLength);
}

bool AttributeSequence::SequenceItem::Read(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                           AttributeManager* pParent, std::uint32_t nItemLength)
{
    if (pParent) {
        m_pImpl->SetTransferSyntaxText(pParent->GetTransferSyntax());
        m_pImpl->SetParent(pParent);
    }
    return m_pImpl->ReadItem(file, errorlog, bExplicitVR, *this, nItemLength);
}

void AttributeManager::ImplAttributeManager::SetMetaInformation()
{
    AttributeManager* pOwner = m_pOwner;
    if (!pOwner) return;
    AttributeOther version;
    version.SetTag(0x0002, 0x0001);
    MemoryBuffer bytes;
    if (bytes.GrowTo(2)) {
        bytes[0] = 0x00;
        bytes[1] = 0x01;
        version.SetValue(bytes, AttributeOther::enumOB);
    }
    if (!version.GetVR().IsEmpty()) pOwner->AddAttribute(version);

    AttributeString text;
    text.SetTag(0x0002, 0x0004);
    text.SetValue(DcsString(GetCurrentDicosVersion()), AttributeString::enumCS);
    if (!text.GetVR().IsEmpty()) pOwner->AddAttribute(text);

    text.FreeMemory();
    text.SetTag(0x0002, 0x0012);
    const DcsUniqueIdentifier uid("732046103.28917.40362.903471.26083740519630728");
    if (uid.IsValid()) text.SetValue(uid);
    if (!text.GetVR().IsEmpty()) pOwner->AddAttribute(text);

    text.FreeMemory();
    text.SetTag(0x0002, 0x0013);
    DcsString strVersion;
    GetDefaultImplementationVersionName(strVersion);
    const DcsShortString name(strVersion.Get());
    if (name.IsValid()) text.SetValue(name);
    if (!text.GetVR().IsEmpty()) pOwner->AddAttribute(text);
}

} // namespace ZORVA
