#include "attributes/AttributeSequence.h"

#include <new>
#include <unordered_set>
#include <utility>

#include "attributes/AttributeManagerImpl.h"

namespace ZORVA {

class AttributeSequence::ImplAttributeSequence
{
public:
    ImplAttributeSequence()
        : m_nNumberOfItems(0), m_pFirst(nullptr), m_pLast(nullptr), m_strVR("SQ"), m_nCachedIndex(0),
          m_pCachedNode(nullptr)
    {
    }
    // A copy of every item (without parent).
    ImplAttributeSequence(const ImplAttributeSequence& other) : ImplAttributeSequence()
    {
        for (const ItemNode* p = other.m_pFirst; p; p = p->m_pNext)
            if (p->m_pItem) Append(new (std::nothrow) SequenceItem(*static_cast<const AttributeManager*>(p->m_pItem)));
    }
    ImplAttributeSequence& operator=(const ImplAttributeSequence&) = delete;
    ~ImplAttributeSequence() { FreeMemory(); }

    void FreeMemory()
    {
        ItemNode* p = m_pFirst;
        while (p) {
            ItemNode* pNext = p->m_pNext;
            delete p->m_pItem;
            delete p;
            p = pNext;
        }
        m_nNumberOfItems = 0;
        m_pFirst = m_pLast = nullptr;
        m_setNodes.clear();
        Invalidate();
    }

    bool Append(SequenceItem* pItem)
    {
        if (!pItem) return false;
        ItemNode* pNode = new (std::nothrow) ItemNode;
        if (!pNode) {
            delete pItem;
            return false;
        }
        try {
            m_setNodes.insert(pNode);
        } catch (...) {
            delete pNode;
            delete pItem;
            return false;
        }
        pNode->m_pItem = pItem;
        pNode->m_pNext = nullptr;
        pNode->m_pPrev = m_pLast;
        if (m_pLast)
            m_pLast->m_pNext = pNode;
        else
            m_pFirst = pNode;
        m_pLast = pNode;
        ++m_nNumberOfItems;
        return true;
    }

    // Node at a zero-based index. Consecutive indices cost constant time: the node last
    // reached is remembered, so a loop over all items stays linear.
    ItemNode* NodeAt(std::uint64_t nIndex) const
    {
        if (nIndex >= m_nNumberOfItems) return nullptr;
        ItemNode* p = nullptr;
        std::uint64_t i = 0;
        if (m_pCachedNode) {
            p = m_pCachedNode;
            i = m_nCachedIndex;
        }
        // Choose the closest starting point: the first node, the last node or the cache.
        const std::uint64_t nFromFirst = nIndex;
        const std::uint64_t nFromLast = m_nNumberOfItems - 1 - nIndex;
        const std::uint64_t nFromCache = p ? (i > nIndex ? i - nIndex : nIndex - i) : ~0ull;
        if (nFromFirst <= nFromLast && nFromFirst <= nFromCache) {
            p = m_pFirst;
            i = 0;
        } else if (nFromLast < nFromCache) {
            p = m_pLast;
            i = m_nNumberOfItems - 1;
        }
        while (p && i < nIndex) {
            p = p->m_pNext;
            ++i;
        }
        while (p && i > nIndex) {
            p = p->m_pPrev;
            --i;
        }
        m_pCachedNode = p;
        m_nCachedIndex = i;
        return p;
    }

    bool Unlink(ItemNode* pNode)
    {
        if (!pNode) return false;
        if (pNode->m_pPrev)
            pNode->m_pPrev->m_pNext = pNode->m_pNext;
        else
            m_pFirst = pNode->m_pNext;
        if (pNode->m_pNext)
            pNode->m_pNext->m_pPrev = pNode->m_pPrev;
        else
            m_pLast = pNode->m_pPrev;
        m_setNodes.erase(pNode);
        delete pNode->m_pItem;
        delete pNode;
        --m_nNumberOfItems;
        Invalidate();
        return true;
    }

    // Whether the node is one of this list's: a look-up in the node set, which does not
    // touch the node itself (a handle may name a node already deleted), in constant time,
    // so deleting every item through its handle stays linear.
    bool Contains(const ItemNode* pNode) const { return m_setNodes.count(pNode) != 0; }

    // Swaps the item lists of two sequences.
    void Swap(ImplAttributeSequence& other)
    {
        std::swap(m_nNumberOfItems, other.m_nNumberOfItems);
        std::swap(m_pFirst, other.m_pFirst);
        std::swap(m_pLast, other.m_pLast);
        m_setNodes.swap(other.m_setNodes);
        Invalidate();
        other.Invalidate();
    }

    void Invalidate() const
    {
        m_pCachedNode = nullptr;
        m_nCachedIndex = 0;
    }

    std::uint64_t m_nNumberOfItems;
    ItemNode* m_pFirst;
    ItemNode* m_pLast;
    DcsString m_strVR;

private:
    std::unordered_set<const ItemNode*> m_setNodes; // the nodes of the list
    mutable std::uint64_t m_nCachedIndex;
    mutable ItemNode* m_pCachedNode;
};

// ---------------------------------------------------------------- SequenceItem

AttributeSequence::SequenceItem::SequenceItem() = default;

AttributeSequence::SequenceItem::SequenceItem(AttributeManager* pParent) : AttributeManager()
{
    m_pImpl->SetParent(pParent);
}

AttributeSequence::SequenceItem::SequenceItem(const AttributeManager& manager) : AttributeManager(manager) {}

AttributeSequence::SequenceItem::SequenceItem(const SequenceItem& item) = default;

AttributeSequence::SequenceItem& AttributeSequence::SequenceItem::operator=(const AttributeManager& manager)
{
    AttributeManager::operator=(manager);
    return *this;
}

AttributeSequence::SequenceItem& AttributeSequence::SequenceItem::operator=(const SequenceItem& item)
{
    AttributeManager::operator=(item);
    return *this;
}

AttributeSequence::SequenceItem::~SequenceItem() = default;

void AttributeSequence::SequenceItem::FreeMemory() { AttributeManager::FreeMemory(); }

bool AttributeSequence::SequenceItem::IsSequenceItem() const { return true; }

// ---------------------------------------------------------------- AttributeSequence

AttributeSequence::AttributeSequence() = default;

AttributeSequence::AttributeSequence(const AttributeSequence& sequence) = default;

AttributeSequence& AttributeSequence::operator=(const AttributeSequence& sequence)
{
    if (this == &sequence) return *this;
    AttributeCommon::operator=(sequence);
    // The source may lie inside one of this sequence's items: the holder copies its items
    // before this sequence's own are deleted.
    m_pImpl = sequence.m_pImpl;
    return *this;
}

AttributeSequence::~AttributeSequence() = default;

std::uint64_t AttributeSequence::GetNumberOfItems() const { return m_pImpl->m_nNumberOfItems; }

bool AttributeSequence::Allocate(std::uint64_t nItems, AttributeManager* pParent)
{
    m_pImpl->FreeMemory();
    for (std::uint64_t i = 0; i < nItems; ++i) {
        SequenceItem* pItem = pParent ? new (std::nothrow) SequenceItem(pParent) : new (std::nothrow) SequenceItem();
        if (!m_pImpl->Append(pItem)) return false;
    }
    return true;
}

AttributeSequence::SequenceItem* AttributeSequence::AppendItem(AttributeManager* pParent)
{
    SequenceItem* pItem = pParent ? new (std::nothrow) SequenceItem(pParent) : new (std::nothrow) SequenceItem();
    if (!m_pImpl->Append(pItem)) return nullptr;
    return pItem;
}

bool AttributeSequence::AddItem(const AttributeManager& item)
{
    for (const ItemNode* p = m_pImpl->m_pFirst; p; p = p->m_pNext) {
        if (!p->m_pItem->HasSameLayout(item)) return false;
    }
    return m_pImpl->Append(new (std::nothrow) SequenceItem(item));
}

AttributeSequence::SequenceItem* AttributeSequence::operator[](std::uint64_t nIndex)
{
    ItemNode* p = m_pImpl->NodeAt(nIndex);
    return p ? p->m_pItem : nullptr;
}

const AttributeSequence::SequenceItem* AttributeSequence::operator[](std::uint64_t nIndex) const
{
    const ItemNode* p = m_pImpl->NodeAt(nIndex);
    return p ? p->m_pItem : nullptr;
}

bool AttributeSequence::DeleteItem(std::uint64_t nIndex)
{
    if (m_pImpl->m_nNumberOfItems == 0) return false;
    return m_pImpl->Unlink(m_pImpl->NodeAt(nIndex));
}

bool AttributeSequence::DeleteItem(ItemHandle handle)
{
    if (m_pImpl->m_nNumberOfItems == 0) return false;
    if (!handle.GetNode() || !m_pImpl->Contains(handle.GetNode())) return false;
    return m_pImpl->Unlink(handle.GetNode());
}

AttributeSequence::ItemHandle AttributeSequence::Begin() { return ItemHandle(m_pImpl->m_pFirst); }
AttributeSequence::ConstItemHandle AttributeSequence::Begin() const
{
    return ConstItemHandle(m_pImpl->m_pFirst);
}
AttributeSequence::ItemHandle AttributeSequence::End() { return ItemHandle(); }
AttributeSequence::ConstItemHandle AttributeSequence::End() const { return ConstItemHandle(); }

Tag AttributeSequence::GetItemTag() { return Tag(0xFFFE, 0xE000); }
Tag AttributeSequence::GetItemDelimiterTag() { return Tag(0xFFFE, 0xE00D); }
Tag AttributeSequence::GetSequenceDelimiterTag() { return Tag(0xFFFE, 0xE0DD); }

AttributeSequence::ImplAttributeSequence* AttributeSequence::GetImpl() { return m_pImpl.Get(); }
const AttributeSequence::ImplAttributeSequence* AttributeSequence::GetImpl() const { return m_pImpl.Get(); }

void AttributeSequence::FreeMemory()
{
    m_pImpl->FreeMemory();
}

DcsString AttributeSequence::GetVR() const { return m_pImpl->m_strVR; }
std::uint32_t AttributeSequence::GetNumberOfValues() const { return 1; }
std::uint64_t AttributeSequence::GetSizeInBytes() const { return 0; }
bool AttributeSequence::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const
{
    return WriteTagAndVR(file, errorlog, bExplicitVR);
}
bool AttributeSequence::IsValid() const { return true; }

void AttributeSequence::SetItemsParent(AttributeManager* pParent)
{
    for (ItemNode* p = m_pImpl->m_pFirst; p; p = p->m_pNext)
        if (p->m_pItem) p->m_pItem->GetImpl()->SetParent(pParent);
}

bool AttributeSequence::operator==(const AttributeSequence& sequence) const
{
    if (!AttributeCommon::operator==(sequence)) return false;
    if (m_pImpl->m_nNumberOfItems != sequence.m_pImpl->m_nNumberOfItems) return false;
    const ItemNode* a = m_pImpl->m_pFirst;
    const ItemNode* b = sequence.m_pImpl->m_pFirst;
    for (; a && b; a = a->m_pNext, b = b->m_pNext) {
        if (!a->m_pItem || !b->m_pItem) return false;
        if (!(*static_cast<const AttributeManager*>(a->m_pItem) == *static_cast<const AttributeManager*>(b->m_pItem)))
            return false;
    }
    return true;
}

bool AttributeSequence::operator!=(const AttributeSequence& sequence) const { return !(*this == sequence); }

} // namespace ZORVA
