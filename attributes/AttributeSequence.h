#ifndef ZORVA_ATTRIBUTES_ATTRIBUTESEQUENCE_H
#define ZORVA_ATTRIBUTES_ATTRIBUTESEQUENCE_H

// Sequence attribute (VR "SQ"): an ordered list of items, each item a complete
// attribute manager of its own.

#include "attributes/AttributeCommon.h"
#include "attributes/AttributeManager.h"

namespace ZORVA {

class AttributeSequence : public AttributeCommon
{
public:
    class ImplAttributeSequence;

    /// One item of a sequence: an attribute manager that knows it is an item.
    class SequenceItem : public AttributeManager
    {
    public:
        class ImplSequenceItem
        {
        };

        SequenceItem();
        explicit SequenceItem(AttributeManager* pParent);
        /// Deep copy of a manager; the copy has no parent.
        explicit SequenceItem(const AttributeManager& manager);
        SequenceItem(const SequenceItem& item);
        SequenceItem& operator=(const AttributeManager& manager);
        SequenceItem& operator=(const SequenceItem& item);
        ~SequenceItem() override;

        void FreeMemory() override;
        bool Read(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pParent,
                  std::uint32_t nItemLength) override;
        bool IsSequenceItem() const override;

    private:
        ImplHolder<ImplSequenceItem> m_pImplItem;
    };

    /// One node of the doubly linked item list.
    struct ItemNode
    {
        SequenceItem* m_pItem;
        ItemNode* m_pNext;
        ItemNode* m_pPrev;
    };

    /// Handle of one item: advance with ++, dereference for the item.
    class ItemHandle
    {
    public:
        ItemHandle() : m_pNode(nullptr) {}
        explicit ItemHandle(ItemNode* pNode) : m_pNode(pNode) {}
        SequenceItem* operator*() const { return m_pNode ? m_pNode->m_pItem : nullptr; }
        SequenceItem* operator->() const { return m_pNode ? m_pNode->m_pItem : nullptr; }
        ItemHandle& operator++()
        {
            if (m_pNode) m_pNode = m_pNode->m_pNext;
            return *this;
        }
        ItemHandle Next() const { return ItemHandle(m_pNode ? m_pNode->m_pNext : nullptr); }
        bool operator==(const ItemHandle& h) const { return m_pNode == h.m_pNode; }
        bool operator!=(const ItemHandle& h) const { return m_pNode != h.m_pNode; }
        ItemNode* GetNode() const { return m_pNode; }

    private:
        ItemNode* m_pNode;
    };

    /// Read-only handle.
    class ConstItemHandle
    {
    public:
        ConstItemHandle() : m_pNode(nullptr) {}
        explicit ConstItemHandle(const ItemNode* pNode) : m_pNode(pNode) {}
        ConstItemHandle(const ItemHandle& h) : m_pNode(h.GetNode()) {}
        const SequenceItem* operator*() const { return m_pNode ? m_pNode->m_pItem : nullptr; }
        const SequenceItem* operator->() const { return m_pNode ? m_pNode->m_pItem : nullptr; }
        ConstItemHandle& operator++()
        {
            if (m_pNode) m_pNode = m_pNode->m_pNext;
            return *this;
        }
        ConstItemHandle Next() const { return ConstItemHandle(m_pNode ? m_pNode->m_pNext : nullptr); }
        bool operator==(const ConstItemHandle& h) const { return m_pNode == h.m_pNode; }
        bool operator!=(const ConstItemHandle& h) const { return m_pNode != h.m_pNode; }
        const ItemNode* GetNode() const { return m_pNode; }

    private:
        const ItemNode* m_pNode;
    };

    AttributeSequence();
    AttributeSequence(const AttributeSequence& sequence);
    AttributeSequence& operator=(const AttributeSequence& sequence);
    ~AttributeSequence() override;

    std::uint64_t GetNumberOfItems() const;
    /// Replaces the items by nItems empty items whose parent is pParent.
    bool Allocate(std::uint64_t nItems, AttributeManager* pParent = nullptr);
    /// The same with a parent given by reference.
    bool Allocate(std::uint64_t nItems, AttributeManager& parent);
    /// Appends a deep copy of item when it has the layout of every item already there.
    bool AddItem(const AttributeManager& item);
    SequenceItem* operator[](std::uint64_t nIndex);
    const SequenceItem* operator[](std::uint64_t nIndex) const;
    bool DeleteItem(std::uint64_t nIndex);
    bool DeleteItem(ItemHandle handle);
    ItemHandle Begin();
    ConstItemHandle Begin() const;
    ItemHandle End();
    ConstItemHandle End() const;

    static Tag GetItemTag();
    static Tag GetItemDelimiterTag();
    static Tag GetSequenceDelimiterTag();

    ImplAttributeSequence* GetImpl();
    const ImplAttributeSequence* GetImpl() const;

    void FreeMemory() override;
    DcsString GetVR() const override;
    std::uint32_t GetNumberOfValues() const override;
    std::uint64_t GetSizeInBytes() const override;
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;
    bool IsValid() const override;

    /// Sets every item's parent (null clears it).
    void SetItemsParent(AttributeManager* pParent);

    // Stream operations (bodies live with the sequence reader and the data set writer).
    bool ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                        const AttributeHeader& header, AttributeManager& manager);
    bool ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager);
    bool ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager);
    bool ReadItems(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager,
                   std::uint32_t nLength);
    bool ReadNextItem(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager,
                      bool bUndefinedLength, bool& bEnded);
    bool WriteSequence(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& parent);
    /// True when the value of the UN element whose header was just read has undefined
    /// length (the length field is peeked at; the stream does not move).
    static bool IsUnknownOfUndefinedLength(IFile& file, bool bExplicitVR);
    /// Reads a UN element of undefined length as the sequence it holds: its items are in
    /// implicit VR little endian whatever the stream's transfer syntax. The sequence is
    /// kept as such (SQ), so that it is written back as a sequence.
    bool ReadUnknownWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR, const AttributeHeader& header,
                               AttributeManager& manager);

    /// Appends an empty item whose parent is pParent; returns it (null on failure).
    SequenceItem* AppendItem(AttributeManager* pParent = nullptr);

    bool operator==(const AttributeSequence& sequence) const;
    bool operator!=(const AttributeSequence& sequence) const;

private:
    ImplHolder<ImplAttributeSequence> m_pImpl;
};

} // namespace ZORVA

#endif
