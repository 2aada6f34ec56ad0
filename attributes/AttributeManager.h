#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEMANAGER_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEMANAGER_H

// The typed attribute tree of one data set: every attribute keyed by its tag
// (group << 16 | element), walked in ascending key order.

#include <cstdint>

#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "core/Tag.h"
#include "memory/Array1D.h"

namespace ZORVA {

class IFile;
class ErrorLog;
class Filename;
class IMemoryManager;
class AttributeCommon;
class AttributeHeader;
class AttributeString;
class AttributeSignedInt16Bit;
class AttributeUnsignedInt16Bit;
class AttributeSignedInt32Bit;
class AttributeUnsignedInt32Bit;
class AttributeSignedInt64Bit;
class AttributeUnsignedInt64Bit;
class AttributeFloat;
class AttributeDouble;
class AttributeTag;
class AttributeOther;
class AttributeUnknown;
class AttributeSequence;
class AttributePixelData;
class AttributePixelData32Bit;
class AttributePixelData64Bit;
class AttributePixelData32BitFloat;

namespace Network {
class DcsClient;
}

// Look-ups of one attribute class with the tag or (group, element), with the
// search of the top-level manager as an option.
#define ZORVA_MANAGER_FIND_FAMILY(C)                                                               \
    bool FindAttribute(const Tag& tag, C*& pAttribute, bool bSearchRoot = false);                \
    bool FindAttribute(std::uint16_t nGroup, std::uint16_t nElement, C*& pAttribute,              \
                       bool bSearchRoot = false);                                                \
    bool FindAttribute(const Tag& tag, const C*& pAttribute, bool bSearchRoot = false);          \
    bool FindAttribute(std::uint16_t nGroup, std::uint16_t nElement, const C*& pAttribute,        \
                       bool bSearchRoot = false);                                                \
    bool GetAttribute(const Tag& tag, C& attribute, bool bSearchRoot = false);                   \
    bool GetAttribute(std::uint16_t nGroup, std::uint16_t nElement, C& attribute,                 \
                      bool bSearchRoot = false);                                                 \
    bool FindOrCreateAttribute(const Tag& tag, C*& pAttribute, bool bCreate,                      \
                               bool bSearchRoot = false);                                        \
    bool FindOrCreateAttribute(std::uint16_t nGroup, std::uint16_t nElement, C*& pAttribute,      \
                               bool bCreate, bool bSearchRoot = false);                          \
    bool AddAttribute(const C& attribute);

// The same look-ups with a dictionary descriptor: its tag is the one used. The
// sequence forms never search the top-level manager, whatever the flag says.
#define ZORVA_MANAGER_TAGINFO_FAMILY(C)                                                            \
    bool FindAttribute(const TagInfo& tagInfo, C*& pAttribute, bool bSearchRoot = false);        \
    bool FindAttribute(const TagInfo& tagInfo, const C*& pAttribute, bool bSearchRoot = false);  \
    bool GetAttribute(const TagInfo& tagInfo, C& attribute, bool bSearchRoot = false);           \
    bool FindOrCreateAttribute(const TagInfo& tagInfo, C*& pAttribute, bool bCreate,              \
                               bool bSearchRoot = false);

// Pixel data classes: fixed tag, no search of the top-level manager.
#define ZORVA_MANAGER_PIXEL_FAMILY(C)                                                              \
    bool FindAttribute(C*& pAttribute);                                                          \
    bool FindAttribute(const C*& pAttribute);                                                    \
    bool GetAttribute(C& attribute);                                                             \
    bool FindOrCreateAttribute(C*& pAttribute, bool bCreate);                                     \
    bool AddAttribute(const C& attribute);                                                       \
    bool AddAttributeByReference(C* pAttribute);

class AttributeManager
{
public:
    class ImplAttributeManager; // attributes/AttributeManagerImpl.h

    enum ATTRIBUTE_SELECTION
    {
        enumSelectAll = 0,
        enumSelectUsed = 1,
        enumSelectUnused = 2,
        enumSelectNonDicos = 3
    };

    /// One entry of the flattened listing of a manager.
    struct AttributeListEntry
    {
        AttributeListEntry();
        Tag m_Tag;
        DcsString m_strVR;
        AttributeCommon* m_pAttribute; ///< not owned
    };

    /// The attributes of one overlay group (pointers into the manager, not owned).
    struct OverlayAttributes
    {
        OverlayAttributes();
        std::uint16_t m_nGroup;
        AttributeUnsignedInt16Bit* m_pRows;
        AttributeUnsignedInt16Bit* m_pColumns;
        AttributeString* m_pType;
        AttributeSignedInt16Bit* m_pOrigin;
        AttributeUnsignedInt16Bit* m_pBitsAllocated;
        AttributeUnsignedInt16Bit* m_pBitPosition;
        AttributeOther* m_pData;
        AttributeString* m_pDescription;
        AttributeString* m_pSubtype;
        AttributeString* m_pLabel;
        AttributeString* m_pROIArea;
        AttributeString* m_pROIMean;
        AttributeString* m_pROIStandardDeviation;
    };

    AttributeManager();
    AttributeManager(const AttributeManager& manager);
    AttributeManager& operator=(const AttributeManager& manager);
    virtual ~AttributeManager();

    // Virtual operations, in this order.
    virtual void FreeMemory();
    /// Reads the elements of one item of nItemLength bytes (0xFFFFFFFF: undefined).
    virtual bool Read(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pParent,
                      std::uint32_t nItemLength);
    virtual bool IsSequenceItem() const;

    // Settings and state.
    bool SetAddByReference(bool bAddByReference);
    bool IsAddingByReference() const;
    void SetMoveDataOnRead(bool bMoveDataOnRead);
    bool IsMovingDataOnRead() const;
    void SetMemoryManager(IMemoryManager* pMemoryManager);
    IMemoryManager* GetMemoryManager() const;
    AttributeManager* GetParent() const;
    std::uint32_t GetMetaInformationStatus() const;
    DcsString GetTransferSyntax();
    bool CheckMetaInformation(ErrorLog& errorlog, std::uint16_t& nNumberPassed);
    bool HasNoValues() const;
    bool HasOverlayGroup() const;
    bool GetOverlays(Array1D<OverlayAttributes>& vOverlays);
    bool GetAttributeList(Array1D<AttributeListEntry>& vList, bool bIncludeSequenceContents);

    // Comparison and copies.
    bool operator==(const AttributeManager& manager) const;
    bool operator!=(const AttributeManager& manager) const;
    bool CopyAttributes(ATTRIBUTE_SELECTION nSelection, AttributeManager& target) const;

    // Layout and counting.
    bool HasSameLayout(const AttributeManager& manager) const;
    std::uint64_t GetNumberOfAttributes(bool bRecurse, ATTRIBUTE_SELECTION nSelection) const;

    // Identifying attributes.
    bool GetSopClassUID(DcsString& strUID);
    bool GetSopInstanceUID(DcsString& strUID);
    bool GetScanInstanceUID(DcsString& strUID);
    bool GetSeriesInstanceUID(DcsString& strUID);
    bool SetScanDescription(const DcsString& strDescription);
    bool SetOOIID(const DcsString& strID);
    bool SetScanInstanceUID(const DcsString& strUID);

    // Look-up.
    bool HasAttribute(const Tag& tag) const;
    bool HasAttribute(std::uint16_t nGroup, std::uint16_t nElement) const;
    bool GetAttributeVR(const Tag& tag, DcsString& strVR) const;
    bool GetAttributeVR(std::uint16_t nGroup, std::uint16_t nElement, DcsString& strVR) const;
    bool FindAttribute(const Tag& tag, AttributeCommon*& pAttribute, bool bSearchRoot = false);
    bool FindAttribute(std::uint16_t nGroup, std::uint16_t nElement, AttributeCommon*& pAttribute,
                       bool bSearchRoot = false);
    bool FindAttribute(const Tag& tag, const AttributeCommon*& pAttribute, bool bSearchRoot = false);
    bool FindAttribute(std::uint16_t nGroup, std::uint16_t nElement,
                       const AttributeCommon*& pAttribute, bool bSearchRoot = false);

    // Typed families.
    ZORVA_MANAGER_FIND_FAMILY(AttributeString)
    ZORVA_MANAGER_FIND_FAMILY(AttributeSignedInt16Bit)
    ZORVA_MANAGER_FIND_FAMILY(AttributeUnsignedInt16Bit)
    ZORVA_MANAGER_FIND_FAMILY(AttributeSignedInt32Bit)
    ZORVA_MANAGER_FIND_FAMILY(AttributeUnsignedInt32Bit)
    ZORVA_MANAGER_FIND_FAMILY(AttributeSignedInt64Bit)
    ZORVA_MANAGER_FIND_FAMILY(AttributeUnsignedInt64Bit)
    ZORVA_MANAGER_FIND_FAMILY(AttributeFloat)
    ZORVA_MANAGER_FIND_FAMILY(AttributeDouble)
    ZORVA_MANAGER_FIND_FAMILY(AttributeTag)
    ZORVA_MANAGER_FIND_FAMILY(AttributeOther)
    ZORVA_MANAGER_FIND_FAMILY(AttributeUnknown)
    ZORVA_MANAGER_FIND_FAMILY(AttributeSequence)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeString)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeSignedInt16Bit)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeUnsignedInt16Bit)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeSignedInt32Bit)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeUnsignedInt32Bit)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeSignedInt64Bit)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeUnsignedInt64Bit)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeFloat)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeDouble)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeTag)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeOther)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeUnknown)
    ZORVA_MANAGER_TAGINFO_FAMILY(AttributeSequence)
    ZORVA_MANAGER_PIXEL_FAMILY(AttributePixelData)
    ZORVA_MANAGER_PIXEL_FAMILY(AttributePixelData32Bit)
    ZORVA_MANAGER_PIXEL_FAMILY(AttributePixelData64Bit)
    ZORVA_MANAGER_PIXEL_FAMILY(AttributePixelData32BitFloat)

    /// Stores the caller's attribute without copying or owning it.
    bool AddAttributeByReference(AttributeString* pAttribute);
    bool AddAttributeByReference(AttributeSignedInt16Bit* pAttribute);
    bool AddAttributeByReference(AttributeUnsignedInt16Bit* pAttribute);
    bool AddAttributeByReference(AttributeSignedInt32Bit* pAttribute);
    bool AddAttributeByReference(AttributeUnsignedInt32Bit* pAttribute);
    bool AddAttributeByReference(AttributeSignedInt64Bit* pAttribute);
    bool AddAttributeByReference(AttributeUnsignedInt64Bit* pAttribute);
    bool AddAttributeByReference(AttributeFloat* pAttribute);
    bool AddAttributeByReference(AttributeDouble* pAttribute);
    bool AddAttributeByReference(AttributeTag* pAttribute);
    bool AddAttributeByReference(AttributeOther* pAttribute);

    /// Takes ownership of pAttribute (refused when its VR text is empty).
    bool AddAttribute(AttributeCommon* pAttribute);
    /// Takes ownership of a heap attribute: refused (false, the caller keeps it) when
    /// its VR text is empty; otherwise an attribute already held under its tag is
    /// deleted (unlinked when held by reference) and replaced; true.
    bool AdoptAttribute(AttributeCommon* pAttribute);

    // Removal.
    bool DeleteAttribute(const Tag& tag);
    bool DeleteAttribute(std::uint16_t nGroup, std::uint16_t nElement);
    /// Removes the attribute of the descriptor's tag (owned ones are deleted, ones held
    /// by reference unlinked). With bSearchRoot, a tag this manager lacks is removed
    /// from the top-level manager instead. True also when the tag is absent; false
    /// only without an implementation.
    bool DeleteAttribute(const TagInfo& tagInfo, bool bSearchRoot = false);
    bool DeletePixelData();
    bool DeletePixelData32Bit();
    bool DeletePixelData64Bit();
    bool DeletePixelData32BitFloat();
    bool DeletePrivateAttributes();
    bool DeleteAttributesByMask(std::uint16_t nGroup, std::uint16_t nGroupMask, std::uint16_t nElement,
                                std::uint16_t nElementMask, bool bIncludeOddGroups);
    bool DeleteAttributeByReference(const Tag& tag);
    bool DeleteAttributeByReference(std::uint16_t nGroup, std::uint16_t nElement);
    bool DeleteAttributesByReference();

    // Text dump.
    bool Dump(IFile& file, bool bShowValues, ATTRIBUTE_SELECTION nFilter);
    bool DumpToFile(const Filename& filename, bool bShowValues, ATTRIBUTE_SELECTION nFilter);
    bool DumpSequence(IFile& file, AttributeSequence& sequence, bool bReferenceSequence,
                      bool bShowValues, ATTRIBUTE_SELECTION nFilter, const DcsString& strIndent);

    // Stream encoding (file meta group, data set reader and writer, file entry points).
    bool WriteMetaInformation(IFile& file, ErrorLog& errorlog);
    bool ReadMetaInformation(IFile& file, ErrorLog& errorlog);
    bool ReadDataSet(IFile& file, ErrorLog& errorlog, bool bExplicitVR);
    bool ReadDataSetWithoutPixelData(IFile& file, ErrorLog& errorlog, bool bExplicitVR);
    bool ReadDataSetUpToTag(const Tag& tagStop, IFile& file, ErrorLog& errorlog, bool bExplicitVR);
    bool ReadElement(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager);
    bool ReadElementWithTag(IFile& file, ErrorLog& errorlog, const Tag& tag, bool bExplicitVR,
                            AttributeManager& manager);
    bool ReadElementUpToTag(const Tag& tagStop, IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                            AttributeManager& manager, bool& bStopped);
    bool ReadElementValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                          const AttributeHeader& header, AttributeManager& manager);
    bool ReadItem(IFile& file, ErrorLog& errorlog, bool bExplicitVR, std::uint32_t nItemLength);
    bool ReadItemWithHeader(AttributeManager& item, IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                            AttributeManager* pParent);
    bool WriteStream(IFile& file, ErrorLog& errorlog);
    bool WriteDataSet(IFile& file, ErrorLog& errorlog, bool bExplicitVR);
    bool WriteElements(IFile& file, ErrorLog& errorlog, bool bExplicitVR);
    bool WriteItem(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& parent);
    bool ReadStream(IFile& file, ErrorLog& errorlog);
    bool WriteFile(const Filename& filename, ErrorLog& errorlog);
    bool ReadFile(const Filename& filename, ErrorLog& errorlog, bool bUseBlockFile = false);
    bool SendOverNetwork(Network::DcsClient& client, ErrorLog& errorlog);
    bool SendOverNetwork(int nPort, const DcsString& strIP, const DcsString& strSourceApplication,
                         const DcsString& strDestinationApplication, ErrorLog& errorlog,
                         const DcsString& strUserID, const DcsString& strPasscode);

    ImplAttributeManager* GetImpl();
    const ImplAttributeManager* GetImpl() const;

protected:
    /// For derived managers that bring their own implementation (takes ownership).
    explicit AttributeManager(ImplAttributeManager* pImpl);

    ImplHolder<ImplAttributeManager> m_pImpl;
};

#undef ZORVA_MANAGER_FIND_FAMILY
#undef ZORVA_MANAGER_PIXEL_FAMILY
#undef ZORVA_MANAGER_TAGINFO_FAMILY

} // namespace ZORVA

#endif
