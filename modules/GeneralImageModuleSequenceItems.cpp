// The items of the general image module's reference sequences. Each item is a
// reference (read, written and checked by its own class) with optional values that a
// field table cannot hold: a purpose that exists or not as an object, read from a
// sequence of exactly one item, and a code string with its own count messages.
#include "modules/GeneralImageModuleSequenceItems.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

namespace {

const Tag kPurposeTag(0x0040, 0xA170);
const Tag kSpatialTag(0x0028, 0x135A);

template <class T>
std::unique_ptr<T> Clone(const std::unique_ptr<T>& p)
{
    return p ? std::unique_ptr<T>(new T(*p)) : std::unique_ptr<T>();
}

// Both absent, or both present and equal.
template <class T>
bool SameOptional(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// Present, absent or replaced as in the source.
template <class T>
void AssignOptional(std::unique_ptr<T>& target, const std::unique_ptr<T>& source)
{
    if (!source)
        target.reset();
    else if (target)
        *target = *source;
    else
        target.reset(new T(*source));
}

void LogError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

// The purpose sequence of the item: null when absent; exactly one item is expected.
AttributeSequence* FindPurposeSequence(AttributeManager& manager)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kPurposeTag, pSequence, false) || !pSequence)
        return nullptr;
    return pSequence;
}

// The entry read from the only item of the sequence under the purpose's path entry.
bool ReadEntry(CodeSequence& entry, AttributeSequence& sequence, ErrorLog& errorlog, bool bStrict)
{
    AttributeManager* pItem = sequence[0];
    if (!pItem)
        return false;
    ErrorLogPathScope path(errorlog, kPurposeTag);
    return bStrict ? entry.SetAttributes(*pItem, errorlog) : entry.UpdateAttributes(*pItem, errorlog);
}

// The entry written as the only item of the purpose sequence under its path entry;
// null pUnableText: a sequence that cannot be had fails silently.
bool WriteEntry(CodeSequence& entry, AttributeManager& manager, ErrorLog& errorlog, const char* pUnableText)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kPurposeTag, pSequence, true, false) || !pSequence) {
        LogError(errorlog, "SQ", kPurposeTag, pUnableText);
        return false;
    }
    if (!pSequence->Allocate(1, &manager) || !(*pSequence)[0])
        return false;
    ErrorLogPathScope path(errorlog, kPurposeTag);
    return entry.GetAttributes(*(*pSequence)[0], errorlog);
}

bool CheckEntry(CodeSequence& entry, AttributeManager& manager, ErrorLog& errorlog)
{
    ErrorLogPathScope path(errorlog, kPurposeTag);
    return entry.IsValid(manager, errorlog);
}

template <class Item>
bool ReadItems(const TagInfo& tagInfo, Array1D<Item>& vItems, AttributeSequence& sequence, ErrorLog& errorlog,
               bool bStrict)
{
    const uint64_t nItems = sequence.GetNumberOfItems();
    if (nItems > UINT32_MAX || !vItems.SetSize(static_cast<uint32_t>(nItems), false)) {
        vItems.FreeMemory();
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    ErrorLogPathScope path(errorlog, tagInfo.GetTag());
    for (uint32_t i = 0; i < vItems.GetSize(); ++i) {
        AttributeManager* pItem = sequence[i];
        if (!pItem)
            return false;
        if (!(bStrict ? vItems[i].SetAttributes(*pItem, errorlog) : vItems[i].UpdateAttributes(*pItem, errorlog)))
            return false;
    }
    return true;
}

template <class Item>
bool WriteItems(const TagInfo& tagInfo, const Array1D<Item>& vItems, AttributeManager& manager, ErrorLog& errorlog)
{
    const Tag tag = tagInfo.GetTag();
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence)
        return false;
    pSequence->FreeMemory();
    if (!pSequence->Allocate(vItems.GetSize(), &manager))
        return false;
    ErrorLogPathScope path(errorlog, tag);
    for (uint32_t i = 0; i < vItems.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        // Writing does not change the item.
        if (!pItem || !const_cast<Item&>(vItems[i]).GetAttributes(*pItem, errorlog))
            return false;
    }
    return true;
}

}  // namespace

// ---- ImageSequenceItem ------------------------------------------------------------------

class GeneralImageModuleSequenceItems::ImageSequenceItem::ImageSequenceItemImpl {
public:
    ImageSequenceItemImpl() = default;
    ImageSequenceItemImpl(const ImageSequenceItemImpl& record)
        : m_Reference(record.m_Reference), m_pPurpose(Clone(record.m_pPurpose))
    {
    }

    ImageSopInstanceReference m_Reference;
    std::unique_ptr<CodeSequence> m_pPurpose;  // (0040,A170), null when absent
};

typedef GeneralImageModuleSequenceItems::ImageSequenceItem ImageItem;

ImageItem::ImageSequenceItem() = default;

ImageItem::ImageSequenceItem(const ImageSequenceItem& item) = default;

ImageItem::~ImageSequenceItem() = default;

ImageItem& ImageItem::operator=(const ImageSequenceItem& item)
{
    if (this != &item) {
        m_pImpl->m_Reference = item.m_pImpl->m_Reference;
        AssignOptional(m_pImpl->m_pPurpose, item.m_pImpl->m_pPurpose);
    }
    return *this;
}

bool ImageItem::operator==(const ImageSequenceItem& item) const
{
    return m_pImpl->m_Reference == item.m_pImpl->m_Reference &&
           SameOptional(m_pImpl->m_pPurpose, item.m_pImpl->m_pPurpose);
}

bool ImageItem::operator!=(const ImageSequenceItem& item) const
{
    return !(*this == item);
}

bool ImageItem::SetImageSopInstanceReference(const ImageSopInstanceReference& reference)
{
    m_pImpl->m_Reference = reference;
    return true;
}

bool ImageItem::GetImageSopInstanceReference(ImageSopInstanceReference& reference) const
{
    reference = m_pImpl->m_Reference;
    return true;
}

ImageSopInstanceReference& ImageItem::GetImageSopInstanceReference()
{
    return m_pImpl->m_Reference;
}

const ImageSopInstanceReference& ImageItem::GetImageSopInstanceReference() const
{
    return m_pImpl->m_Reference;
}

bool ImageItem::SetPurposeOfReferenceCodeSequence(const CodeSequence& code)
{
    if (m_pImpl->m_pPurpose)
        *m_pImpl->m_pPurpose = code;
    else
        m_pImpl->m_pPurpose.reset(new CodeSequence(code));
    return true;
}

bool ImageItem::GetPurposeOfReferenceCodeSequence(CodeSequence& code) const
{
    if (!m_pImpl->m_pPurpose)
        return false;
    code = *m_pImpl->m_pPurpose;
    return true;
}

bool ImageItem::HasPurposeOfReferenceCodeSequence() const
{
    return m_pImpl->m_pPurpose != nullptr;
}

void ImageItem::DeletePurposeOfReferenceCodeSequence()
{
    m_pImpl->m_pPurpose.reset();
}

void ImageItem::FreeMemory()
{
    m_pImpl->m_pPurpose.reset();
    m_pImpl->m_Reference.FreeMemory();
}

// The purpose sequence when present: exactly one item, read into the held purpose (made
// when absent). An absent sequence is no error and keeps what is held.
bool ImageItem::ReadPurpose(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = FindPurposeSequence(manager);
    if (!pSequence)
        return true;
    if (pSequence->GetNumberOfItems() != 1) {
        LogError(errorlog, "SQ", kPurposeTag, "Purpose of Reference Code Sequence must have 1 item");
        return false;
    }
    if (!m_pImpl->m_pPurpose)
        m_pImpl->m_pPurpose.reset(new CodeSequence());
    return ReadEntry(*m_pImpl->m_pPurpose, *pSequence, errorlog, bStrict);
}

bool ImageItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    if (!m_pImpl->m_Reference.SetAttributes(manager, errorlog))
        return false;
    return ReadPurpose(manager, errorlog, true);
}

bool ImageItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl->m_Reference.UpdateAttributes(manager, errorlog))
        return false;
    return ReadPurpose(manager, errorlog, false);
}

bool ImageItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl->m_Reference.GetAttributes(manager, errorlog))
        return false;
    if (!m_pImpl->m_pPurpose)
        return true;
    return WriteEntry(*m_pImpl->m_pPurpose, manager, errorlog,
                      "Unable to allocated Purpose of Reference Code Sequence in manager");
}

bool ImageItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bValid = m_pImpl->m_Reference.IsValid(manager, errorlog);
    if (m_pImpl->m_pPurpose && !CheckEntry(*m_pImpl->m_pPurpose, manager, errorlog))
        bValid = false;
    return bValid;
}

// ---- ReferencedInstanceSequenceItem -----------------------------------------------------

class GeneralImageModuleSequenceItems::ReferencedInstanceSequenceItem::ReferencedInstanceSequenceItemImpl {
public:
    ReferencedInstanceSequenceItemImpl() = default;
    ReferencedInstanceSequenceItemImpl(const ReferencedInstanceSequenceItemImpl& record)
        : m_Reference(record.m_Reference),
          m_pPurpose(Clone(record.m_pPurpose)),
          m_pSpatialLocationsPreserved(Clone(record.m_pSpatialLocationsPreserved))
    {
    }

    SopInstanceReference m_Reference;
    std::unique_ptr<PurposeOfReferenceReferencedImage> m_pPurpose;  // (0040,A170), null when absent
    std::unique_ptr<DcsCodeString> m_pSpatialLocationsPreserved;   // (0028,135A), null when absent
};

typedef GeneralImageModuleSequenceItems::ReferencedInstanceSequenceItem InstanceItem;

namespace {

const char* const kSpatialTexts[] = {"YES", "NO", "REORIENTED_ONLY"};

}  // namespace

InstanceItem::ReferencedInstanceSequenceItem() = default;

InstanceItem::ReferencedInstanceSequenceItem(const ReferencedInstanceSequenceItem& item) = default;

InstanceItem::~ReferencedInstanceSequenceItem() = default;

InstanceItem& InstanceItem::operator=(const ReferencedInstanceSequenceItem& item)
{
    if (this != &item) {
        m_pImpl->m_Reference = item.m_pImpl->m_Reference;
        AssignOptional(m_pImpl->m_pPurpose, item.m_pImpl->m_pPurpose);
        AssignOptional(m_pImpl->m_pSpatialLocationsPreserved, item.m_pImpl->m_pSpatialLocationsPreserved);
    }
    return *this;
}

bool InstanceItem::operator==(const ReferencedInstanceSequenceItem& item) const
{
    return m_pImpl->m_Reference == item.m_pImpl->m_Reference &&
           SameOptional(m_pImpl->m_pPurpose, item.m_pImpl->m_pPurpose) &&
           SameOptional(m_pImpl->m_pSpatialLocationsPreserved, item.m_pImpl->m_pSpatialLocationsPreserved);
}

bool InstanceItem::operator!=(const ReferencedInstanceSequenceItem& item) const
{
    return !(*this == item);
}

bool InstanceItem::SetSopInstanceReference(const SopInstanceReference& reference)
{
    m_pImpl->m_Reference = reference;
    return true;
}

bool InstanceItem::GetSopInstanceReference(SopInstanceReference& reference) const
{
    reference = m_pImpl->m_Reference;
    return true;
}

SopInstanceReference& InstanceItem::GetSopInstanceReference()
{
    return m_pImpl->m_Reference;
}

const SopInstanceReference& InstanceItem::GetSopInstanceReference() const
{
    return m_pImpl->m_Reference;
}

bool InstanceItem::SetPurposeOfReferenceCodeSequence(const CodeSequence& code)
{
    if (!m_pImpl->m_pPurpose)
        m_pImpl->m_pPurpose.reset(new PurposeOfReferenceReferencedImage());
    static_cast<CodeSequence&>(*m_pImpl->m_pPurpose) = code;
    return true;
}

bool InstanceItem::GetPurposeOfReferenceCodeSequence(CodeSequence& code) const
{
    if (!m_pImpl->m_pPurpose)
        return false;
    code = *m_pImpl->m_pPurpose;
    return true;
}

bool InstanceItem::HasPurposeOfReferenceCodeSequence() const
{
    return m_pImpl->m_pPurpose != nullptr;
}

void InstanceItem::DeletePurposeOfReferenceCodeSequence()
{
    m_pImpl->m_pPurpose.reset();
}

bool InstanceItem::SetSpatialLocationsPreserved(SPATIAL_LOCATIONS_PRESERVED nValue)
{
    if (!IsValidSpatialLocationsPreserved(nValue))
        return false;
    if (!m_pImpl->m_pSpatialLocationsPreserved)
        m_pImpl->m_pSpatialLocationsPreserved.reset(new DcsCodeString());
    *m_pImpl->m_pSpatialLocationsPreserved = DcsCodeString(kSpatialTexts[nValue - 1]);
    return true;
}

InstanceItem::SPATIAL_LOCATIONS_PRESERVED InstanceItem::GetSpatialLocationsPreserved() const
{
    if (!m_pImpl->m_pSpatialLocationsPreserved)
        return enumUnknownSpatialLocationsPreserved;
    return SpatialLocationsPreservedFromString(*m_pImpl->m_pSpatialLocationsPreserved);
}

DcsString InstanceItem::GetSpatialLocationsPreservedAsString() const
{
    if (!m_pImpl->m_pSpatialLocationsPreserved)
        return DcsString("");
    return DcsString(*m_pImpl->m_pSpatialLocationsPreserved);
}

bool InstanceItem::HasSpatialLocationsPreserved() const
{
    return m_pImpl->m_pSpatialLocationsPreserved != nullptr;
}

void InstanceItem::DeleteSpatialLocationsPreserved()
{
    m_pImpl->m_pSpatialLocationsPreserved.reset();
}

DcsString InstanceItem::SpatialLocationsPreservedToString(SPATIAL_LOCATIONS_PRESERVED nValue)
{
    return DcsString(IsValidSpatialLocationsPreserved(nValue) ? kSpatialTexts[nValue - 1] : "");
}

InstanceItem::SPATIAL_LOCATIONS_PRESERVED InstanceItem::SpatialLocationsPreservedFromString(const DcsString& strValue)
{
    for (int i = 0; i < 3; ++i)
        if (strValue == kSpatialTexts[i])
            return static_cast<SPATIAL_LOCATIONS_PRESERVED>(i + 1);
    return enumUnknownSpatialLocationsPreserved;
}

bool InstanceItem::IsValidSpatialLocationsPreserved(SPATIAL_LOCATIONS_PRESERVED nValue)
{
    return nValue >= enumYes && nValue <= enumReorientedOnly;
}

void InstanceItem::FreeMemory()
{
    m_pImpl->m_Reference.FreeMemory();
    m_pImpl->m_pPurpose.reset();
    m_pImpl->m_pSpatialLocationsPreserved.reset();
}

// The purpose (a sequence of exactly one item when present) and, whatever that gave,
// Spatial Locations Preserved (exactly one non-empty value when present).
bool InstanceItem::ReadPurposeAndSpatial(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    bool bResult = true;
    if (AttributeSequence* pSequence = FindPurposeSequence(manager)) {
        if (pSequence->GetNumberOfItems() != 1) {
            LogError(errorlog, "SQ", kPurposeTag, "Purpose of reference code sequence must have only 1 sequence item");
            bResult = false;
        } else {
            if (!m_pImpl->m_pPurpose)
                m_pImpl->m_pPurpose.reset(new PurposeOfReferenceReferencedImage());
            bResult = ReadEntry(*m_pImpl->m_pPurpose, *pSequence, errorlog, bStrict);
        }
    }

    AttributeString* pSpatial = nullptr;
    if (!manager.FindAttribute(kSpatialTag, pSpatial, false) || !pSpatial)
        return bResult;
    if (pSpatial->GetSize() != 1) {
        LogError(errorlog, "CS", kSpatialTag, "Spatial Location Preserved must have 1 value");
        return false;
    }
    const DcsString* pValue = (*pSpatial)[0];
    if (!pValue || pValue->IsEmpty()) {
        LogError(errorlog, "CS", kSpatialTag, "Spatial Location Preserved must a non-empty string");
        return false;
    }
    if (!m_pImpl->m_pSpatialLocationsPreserved)
        m_pImpl->m_pSpatialLocationsPreserved.reset(new DcsCodeString());
    *m_pImpl->m_pSpatialLocationsPreserved = DcsCodeString(*pValue);
    return bResult;
}

bool InstanceItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    if (!m_pImpl->m_Reference.SetAttributes(manager, errorlog))
        return false;
    return ReadPurposeAndSpatial(manager, errorlog, true);
}

bool InstanceItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl->m_Reference.UpdateAttributes(manager, errorlog))
        return false;
    return ReadPurposeAndSpatial(manager, errorlog, false);
}

bool InstanceItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl->m_Reference.GetAttributes(manager, errorlog))
        return false;
    if (m_pImpl->m_pPurpose &&
        !WriteEntry(*m_pImpl->m_pPurpose, manager, errorlog, "Unable to save purpose of reference code sequence in manager"))
        return false;
    if (!m_pImpl->m_pSpatialLocationsPreserved)
        return true;
    // A text read from a file may fail the CS check: it is refused before an attribute
    // is made for it, so that no attribute without values or VR is left behind.
    const DcsCodeString& spatial = *m_pImpl->m_pSpatialLocationsPreserved;
    if (!spatial.IsValid()) {
        LogError(errorlog, "CS", kSpatialTag, "Spatial Location Preserved is invalid");
        return false;
    }
    AttributeString* pSpatial = nullptr;
    if (!manager.FindOrCreateAttribute(kSpatialTag, pSpatial, true, false) || !pSpatial) {
        LogError(errorlog, "CS", kSpatialTag, "Unable to save Spatial Location Preserved in manager");
        return false;
    }
    if (!pSpatial->SetValue(spatial)) {
        LogError(errorlog, "CS", kSpatialTag, "Spatial Location Preserved is invalid");
        return false;
    }
    return true;
}

bool InstanceItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bValid = m_pImpl->m_Reference.IsValid(manager, errorlog);
    if (m_pImpl->m_pPurpose && !CheckEntry(*m_pImpl->m_pPurpose, manager, errorlog))
        bValid = false;
    if (m_pImpl->m_pSpatialLocationsPreserved &&
        SpatialLocationsPreservedFromString(*m_pImpl->m_pSpatialLocationsPreserved) ==
            enumUnknownSpatialLocationsPreserved) {
        LogError(errorlog, "CS", kSpatialTag, "Spatial Location Preserved is invalid");
        bValid = false;
    }
    return bValid;
}

// ---- Sequences of items -----------------------------------------------------------------

bool GeneralImageModuleSequenceItems::ReadImageSequence(const TagInfo& tagInfo, Array1D<ImageSequenceItem>& vItems,
                                                        AttributeSequence& sequence, ErrorLog& errorlog, bool bStrict)
{
    return ReadItems(tagInfo, vItems, sequence, errorlog, bStrict);
}

bool GeneralImageModuleSequenceItems::ReadReferencedInstanceSequence(
    const TagInfo& tagInfo, Array1D<ReferencedInstanceSequenceItem>& vItems, AttributeSequence& sequence,
    ErrorLog& errorlog, bool bStrict)
{
    return ReadItems(tagInfo, vItems, sequence, errorlog, bStrict);
}

bool GeneralImageModuleSequenceItems::WriteImageSequence(const TagInfo& tagInfo,
                                                         const Array1D<ImageSequenceItem>& vItems,
                                                         AttributeManager& manager, ErrorLog& errorlog)
{
    return WriteItems(tagInfo, vItems, manager, errorlog);
}

bool GeneralImageModuleSequenceItems::WriteReferencedInstanceSequence(
    const TagInfo& tagInfo, const Array1D<ReferencedInstanceSequenceItem>& vItems, AttributeManager& manager,
    ErrorLog& errorlog)
{
    return WriteItems(tagInfo, vItems, manager, errorlog);
}

}  // namespace ZORVA
