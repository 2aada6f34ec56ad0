#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEMANAGERIMPL_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEMANAGERIMPL_H

// Implementation of AttributeManager: the ordered attribute map and the
// manager's settings. Included by the attribute and stream code only.

#include <cstdint>
#include <map>

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"

namespace ZORVA {

class AttributeSequence;

/// Base of manager implementations.
class ImplManagerBase
{
public:
    virtual ~ImplManagerBase() {}
};

/// One entry of the attribute map.
struct AttributeEntry
{
    AttributeEntry() : m_pAttribute(nullptr), m_bUsed(false) {}
    AttributeEntry(AttributeCommon* pAttribute, bool bUsed) : m_pAttribute(pAttribute), m_bUsed(bUsed) {}
    AttributeCommon* m_pAttribute;
    bool m_bUsed;
};

/// The key of a tag: group << 16 | element.
inline std::uint32_t AttributeKey(std::uint16_t nGroup, std::uint16_t nElement)
{
    return (std::uint32_t(nGroup) << 16) | nElement;
}
inline std::uint32_t AttributeKey(const Tag& tag) { return AttributeKey(tag.GetGroup(), tag.GetElement()); }
inline Tag TagFromKey(std::uint32_t nKey)
{
    return Tag(static_cast<std::uint16_t>(nKey >> 16), static_cast<std::uint16_t>(nKey & 0xFFFF));
}

struct DataSetReadContext;

class AttributeManager::ImplAttributeManager : public ImplManagerBase
{
public:
    typedef std::map<std::uint32_t, AttributeEntry> AttributeMap;
    typedef std::map<std::uint32_t, DcsString> ReferenceMap;

    ImplAttributeManager();
    /// Bare copy: deep copy of the attributes, the transfer syntax, both flags, the meta
    /// status, the memory manager and the parent; no owner.
    ImplAttributeManager(const ImplAttributeManager& impl);
    /// Deep copy and the five settings; parent and owner stay.
    ImplAttributeManager& operator=(const ImplAttributeManager& impl);

    // Virtual operations, in this order.
    ~ImplAttributeManager() override;
    virtual void FreeMemory();
    /// Fills the file meta group before writing.
    virtual void SetMetaInformation();
    /// Checks the file meta group after reading; nNumberPassed receives the elements that passed.
    virtual bool CheckMetaInformation(ErrorLog& errorlog, AttributeManager& manager,
                                      std::uint16_t& nNumberPassed);

    // Accessors.
    AttributeManager* GetOwner() const { return m_pOwner; }
    void SetOwner(AttributeManager* pOwner) { m_pOwner = pOwner; }
    AttributeManager* GetParent() const { return m_pParent; }
    void SetParent(AttributeManager* pParent) { m_pParent = pParent; }
    void ClearParent() { m_pParent = nullptr; }
    IMemoryManager* GetMemoryManager() const { return m_pMemoryManager; }
    void SetMemoryManager(IMemoryManager* p) { m_pMemoryManager = p; }
    const DcsString& GetTransferSyntaxText() const { return m_strTransferSyntax; }
    void SetTransferSyntaxText(const DcsString& str) { m_strTransferSyntax = str; }
    bool IsAddingByReference() const { return m_bAddByReference; }
    void SetAddByReference(bool b) { m_bAddByReference = b; }
    bool IsMovingDataOnRead() const { return m_bMoveDataOnRead; }
    void SetMoveDataOnRead(bool b) { m_bMoveDataOnRead = b; }
    std::uint32_t GetMetaInformationStatus() const { return m_nMetaInformationStatus; }
    /// The context of a stream read in progress on this (top-level) manager, or null.
    const DataSetReadContext* GetReadContext() const { return m_pReadContext; }
    void SetReadContext(const DataSetReadContext* pContext) { m_pReadContext = pContext; }
    void SetMetaInformationStatus(std::uint32_t n) { m_nMetaInformationStatus = n; }
    AttributeMap& GetAttributes() { return m_mapAttributes; }
    const AttributeMap& GetAttributes() const { return m_mapAttributes; }
    ReferenceMap& GetReferencedAttributes() { return m_mapReferencedAttributes; }
    const ReferenceMap& GetReferencedAttributes() const { return m_mapReferencedAttributes; }

    /// Every item of the sequence gets this manager's owner as parent (nothing without owner).
    void SetSequenceItemsParent(AttributeSequence& sequence);
    /// Every item of the sequence loses its parent.
    void ClearSequenceItemsParent(AttributeSequence& sequence);

    /// The top-level manager (follows the parents); this owner when it has no parent.
    AttributeManager* GetRoot() const;
    /// True when the key is held by reference.
    bool IsReferenced(std::uint32_t nKey) const;
    /// Stores pAttribute as owned under its key, replacing (and deleting) an owned
    /// attribute held there; the used flag of a replaced entry is cleared when bClearUsed.
    bool StoreOwned(std::uint32_t nKey, AttributeCommon* pAttribute, bool bClearUsed);
    /// Removes the key (deletes an owned attribute, unlinks a referenced one).
    void Erase(std::uint32_t nKey);
    /// Drops what is kept as a copy of the attribute of the key (the transfer syntax text
    /// for (0002,0010)); called whenever that attribute leaves the map.
    void ForgetCachedKey(std::uint32_t nKey);

    // Copies and comparison.
    void CopyFrom(const ImplAttributeManager& source);
    /// Takes over the attributes and the five copied settings (transfer syntax, both flags,
    /// meta status, memory manager) of a bare copy, which receives what this held; the
    /// items of the sequences taken over get this manager's owner as parent.
    void TakeOver(ImplAttributeManager& copy);
    void CopySelected(const ImplAttributeManager& source, ATTRIBUTE_SELECTION nSelection);
    bool IsEqual(const ImplAttributeManager& other) const;
    bool HasSameLayout(const ImplAttributeManager& other) const;
    std::uint64_t GetNumberOfAttributes(bool bRecurse, ATTRIBUTE_SELECTION nSelection) const;
    /// Whether an entry is chosen by a selection.
    bool IsSelected(std::uint32_t nKey, const AttributeEntry& entry, ATTRIBUTE_SELECTION nSelection) const;

    // Listing and overlays.
    bool GetAttributeList(Array1D<AttributeListEntry>& vList, bool bIncludeSequenceContents, bool bAppend);
    bool GetOverlays(Array1D<OverlayAttributes>& vOverlays);

    static bool IsOtherVR(const DcsString& strVR);
    static bool IsStringVR(const DcsString& strVR);

    // Stream encoding (bodies live with the meta group, reader and writer code).
    bool WriteMetaInformation(IFile& file, ErrorLog& errorlog, AttributeManager& manager);
    bool ReadMetaInformation(IFile& file, ErrorLog& errorlog, AttributeManager& manager);
    bool SetByteOrderFromTransferSyntax(IFile& file);
    bool WriteAttributes(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& owner,
                         bool bSkipMetaGroup);
    bool ReadItem(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager,
                  std::uint32_t nItemLength);

protected:
    AttributeMap m_mapAttributes;
    bool m_bAddByReference;
    ReferenceMap m_mapReferencedAttributes;
    DcsString m_strTransferSyntax;
    AttributeManager* m_pOwner;
    AttributeManager* m_pParent;
    IMemoryManager* m_pMemoryManager;
    std::uint32_t m_nMetaInformationStatus;
    bool m_bMoveDataOnRead;
    const DataSetReadContext* m_pReadContext = nullptr;
};

} // namespace ZORVA

#endif
