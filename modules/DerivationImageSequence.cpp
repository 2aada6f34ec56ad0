// The Derivation Image Sequence and its items. The entries and source images are read,
// written and checked by their own classes; what is written out here is the three
// sequences around them, with their presence and count rules, the path entries and
// the combined results.
#include "modules/DerivationImageSequence.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"
#include "modules/ItemLists.h"

namespace ZORVA {

namespace {

const Tag kDerivationSequenceTag(0x0008, 0x9124);
const Tag kDescriptionTag(0x0008, 0x2111);
const Tag kCodeSequenceTag(0x0008, 0x9215);
const Tag kSourceSequenceTag(0x0008, 0x2112);

typedef ReferencedImageSequence::ReferencedImageMacro SourceImage;

void LogError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

// Sizes the array to the sequence's items (the elements kept when the count is
// already right) and reads element i from item i under the sequence's path entry;
// every element is read. True when all were.
template <class T>
bool ReadElements(Array1D<T>& elements, AttributeSequence& sequence, const Tag& tag, ErrorLog& errorlog, bool bStrict)
{
    ErrorLogPathScope path(errorlog, tag);
    return ItemLists::ReadItems(sequence, elements, errorlog, bStrict);
}

// Replaces the items of the sequence by one new item per element (parent: the manager
// holding the sequence) and writes element i into item i under the path entry.
template <class T>
bool WriteElements(Array1D<T>& elements, AttributeSequence& sequence, AttributeManager& manager, const Tag& tag,
                   ErrorLog& errorlog)
{
    if (!sequence.Allocate(elements.GetSize(), &manager))
        return false;
    return ItemLists::WriteItems(sequence, tag, elements, errorlog);
}

// Checks every element with the manager given, under the path entry.
template <class T>
bool CheckElements(Array1D<T>& elements, AttributeManager& manager, const Tag& tag, ErrorLog& errorlog)
{
    ErrorLogPathScope path(errorlog, tag);
    bool bResult = true;
    for (uint32_t i = 0; i < elements.GetSize(); ++i)
        if (!elements[i].IsValid(manager, errorlog))
            bResult = false;
    return bResult;
}

}  // namespace

// ---- DerivationImageMacro ---------------------------------------------------------------

class DerivationImageSequence::DerivationImageMacro::DerivationImageMacroImpl {
public:
    DcsShortText m_dsDerivationDescription;                           // (0008,2111), empty when unset
    Array1D<PurposeOfReferenceImageDerivation> m_arrayDerivationCodes;  // (0008,9215)
    Array1D<SourceImage> m_arraySourceImages;                           // (0008,2112)
};

typedef DerivationImageSequence::DerivationImageMacro Macro;

Macro::DerivationImageMacro() = default;

Macro::DerivationImageMacro(const DerivationImageMacro& item) = default;

Macro::~DerivationImageMacro() = default;

Macro& Macro::operator=(const DerivationImageMacro& item)
{
    if (this != &item) {
        m_pImpl->m_dsDerivationDescription = item.m_pImpl->m_dsDerivationDescription;
        m_pImpl->m_arrayDerivationCodes = item.m_pImpl->m_arrayDerivationCodes;
        m_pImpl->m_arraySourceImages = item.m_pImpl->m_arraySourceImages;
    }
    return *this;
}

bool Macro::operator==(const DerivationImageMacro& item) const
{
    const DerivationImageMacroImpl& a = *m_pImpl;
    const DerivationImageMacroImpl& b = *item.m_pImpl;
    if (!(static_cast<const DcsString&>(a.m_dsDerivationDescription) ==
          static_cast<const DcsString&>(b.m_dsDerivationDescription)))
        return false;
    if (a.m_arrayDerivationCodes.GetSize() != b.m_arrayDerivationCodes.GetSize() ||
        a.m_arraySourceImages.GetSize() != b.m_arraySourceImages.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_arrayDerivationCodes.GetSize(); ++i)
        if (!(a.m_arrayDerivationCodes[i] == b.m_arrayDerivationCodes[i]))
            return false;
    for (uint32_t i = 0; i < a.m_arraySourceImages.GetSize(); ++i)
        if (!(a.m_arraySourceImages[i] == b.m_arraySourceImages[i]))
            return false;
    return true;
}

bool Macro::operator!=(const DerivationImageMacro& item) const
{
    return !(*this == item);
}

void Macro::FreeMemory()
{
    m_pImpl->m_dsDerivationDescription.FreeMemory();
    m_pImpl->m_arrayDerivationCodes.FreeMemory();
    m_pImpl->m_arraySourceImages.FreeMemory();
}

bool Macro::SetDerivationDescription(const DcsShortText& strDescription)
{
    m_pImpl->m_dsDerivationDescription = strDescription;
    return true;
}

DcsString Macro::GetDerivationDescription() const
{
    return DcsString(m_pImpl->m_dsDerivationDescription);
}

bool Macro::SetDerivationCodes(const Array1D<PurposeOfReferenceImageDerivation>& vCodes)
{
    if (&vCodes != &m_pImpl->m_arrayDerivationCodes)
        m_pImpl->m_arrayDerivationCodes = vCodes;
    return true;
}

bool Macro::GetDerivationCodes(Array1D<CodeSequence>& vCodes) const
{
    const Array1D<PurposeOfReferenceImageDerivation>& codes = m_pImpl->m_arrayDerivationCodes;
    if (vCodes.GetSize() != codes.GetSize()) {
        vCodes.FreeMemory();
        if (codes.GetSize() != 0 && !vCodes.SetSize(codes.GetSize(), false))
            return true;  // out of memory: no codes
    }
    for (uint32_t i = 0; i < codes.GetSize(); ++i)
        vCodes[i] = codes[i];
    return true;
}

Array1D<PurposeOfReferenceImageDerivation>& Macro::GetDerivationCodes()
{
    return m_pImpl->m_arrayDerivationCodes;
}

const Array1D<PurposeOfReferenceImageDerivation>& Macro::GetDerivationCodes() const
{
    return m_pImpl->m_arrayDerivationCodes;
}

bool Macro::SetSourceImages(const Array1D<SourceImage>& vImages)
{
    if (&vImages != &m_pImpl->m_arraySourceImages)
        m_pImpl->m_arraySourceImages = vImages;
    return true;
}

bool Macro::GetSourceImages(Array1D<SourceImage>& vImages) const
{
    if (&vImages != &m_pImpl->m_arraySourceImages)
        vImages = m_pImpl->m_arraySourceImages;
    return true;
}

Array1D<SourceImage>& Macro::GetSourceImages()
{
    return m_pImpl->m_arraySourceImages;
}

const Array1D<SourceImage>& Macro::GetSourceImages() const
{
    return m_pImpl->m_arraySourceImages;
}

bool Macro::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    // Derivation Description: one value is taken, several are reported; neither changes
    // the result.
    AttributeString* pDescription = nullptr;
    if (manager.FindAttribute(kDescriptionTag, pDescription, false) && pDescription) {
        if (pDescription->GetSize() > 1)
            LogError(errorlog, "ST", kDescriptionTag, "Derivation Description must have 1 value");
        else if (pDescription->GetSize() == 1 && (*pDescription)[0])
            m_pImpl->m_dsDerivationDescription = DcsShortText(*(*pDescription)[0]);
    }

    // Derivation Code Sequence: its absence is logged by both reads, but fails only the
    // strict one; at least one item.
    bool bResult = true;
    AttributeSequence* pCodes = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kCodeSequenceTag, DcsString("SQ"), 1, pCodes, manager, errorlog,
                                                 true, "Missing required attribute Derivation Code Sequence",
                                                 "Derivation Code Sequence must have VM of 1", false, false, false)) {
        bResult = !bStrict;
    } else if (pCodes->GetNumberOfItems() == 0) {
        LogError(errorlog, "SQ", kCodeSequenceTag, "Derivation Code Sequence must have at least 1 item");
        bResult = false;
    } else {
        bResult = ReadElements(m_pImpl->m_arrayDerivationCodes, *pCodes, kCodeSequenceTag, errorlog, bStrict);
    }

    // Source Image Sequence: the same absence rule; any number of items.
    AttributeSequence* pSources = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kSourceSequenceTag, DcsString("SQ"), 1, pSources, manager, errorlog,
                                                 true, "Missing required attribute Source Code Sequence",
                                                 "Source Code Sequence must have VM of 1", false, false, false)) {
        if (bStrict)
            bResult = false;
    } else if (pSources->GetNumberOfItems() != 0) {
        if (!ReadElements(m_pImpl->m_arraySourceImages, *pSources, kSourceSequenceTag, errorlog, bStrict))
            bResult = false;
    }
    return bResult;
}

bool Macro::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool Macro::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool Macro::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = true;
    if (!m_pImpl->m_dsDerivationDescription.IsEmpty()) {
        AttributeString* pDescription = nullptr;
        if (!manager.FindOrCreateAttribute(kDescriptionTag, pDescription, true, false) || !pDescription) {
            LogError(errorlog, "ST", kDescriptionTag, "Unable to save Derivation Description to manager");
            bResult = false;
        } else if (!pDescription->SetValue(m_pImpl->m_dsDerivationDescription, AttributeString::enumST)) {
            bResult = false;
        }
    }

    if (m_pImpl->m_arrayDerivationCodes.GetSize() != 0) {
        AttributeSequence* pCodes = nullptr;
        if (!manager.FindOrCreateAttribute(kCodeSequenceTag, pCodes, true, false) || !pCodes) {
            LogError(errorlog, "SQ", kCodeSequenceTag, "Unable to save Derivation Code Sequence to manager");
            bResult = false;
        } else if (!WriteElements(m_pImpl->m_arrayDerivationCodes, *pCodes, manager, kCodeSequenceTag, errorlog)) {
            bResult = false;
        }
    }

    AttributeSequence* pSources = nullptr;
    if (!manager.FindOrCreateAttribute(kSourceSequenceTag, pSources, true, false) || !pSources) {
        LogError(errorlog, "SQ", kSourceSequenceTag, "Unable to save Source Code Sequence to manager");
        bResult = false;
    } else if (m_pImpl->m_arraySourceImages.GetSize() != 0 &&
               !WriteElements(m_pImpl->m_arraySourceImages, *pSources, manager, kSourceSequenceTag, errorlog)) {
        bResult = false;
    }
    return bResult;
}

bool Macro::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = true;
    const DcsShortText& description = m_pImpl->m_dsDerivationDescription;
    if (!description.IsEmpty() && !description.IsValid()) {
        LogError(errorlog, "ST", kDescriptionTag, "Derivation Description is invalid");
        bResult = false;
    }
    if (m_pImpl->m_arrayDerivationCodes.GetSize() == 0) {
        LogError(errorlog, "SQ", kCodeSequenceTag, "Derivation Code Sequence must have 1 or more items");
        bResult = false;
    } else if (!CheckElements(m_pImpl->m_arrayDerivationCodes, manager, kCodeSequenceTag, errorlog)) {
        bResult = false;
    }
    if (m_pImpl->m_arraySourceImages.GetSize() != 0 &&
        !CheckElements(m_pImpl->m_arraySourceImages, manager, kSourceSequenceTag, errorlog))
        bResult = false;
    return bResult;
}

// ---- DerivationImageSequence ------------------------------------------------------------

class DerivationImageSequence::DerivationImageSequenceImpl {
public:
    Array1D<DerivationImageMacro> m_arrayDerivationImages;  // (0008,9124)
};

DerivationImageSequence::DerivationImageSequence() = default;

DerivationImageSequence::DerivationImageSequence(const DerivationImageSequence& sequence) = default;

DerivationImageSequence::~DerivationImageSequence() = default;

DerivationImageSequence& DerivationImageSequence::operator=(const DerivationImageSequence& sequence)
{
    if (this != &sequence)
        m_pImpl->m_arrayDerivationImages = sequence.m_pImpl->m_arrayDerivationImages;
    return *this;
}

bool DerivationImageSequence::operator==(const DerivationImageSequence& sequence) const
{
    return m_pImpl->m_arrayDerivationImages == sequence.m_pImpl->m_arrayDerivationImages;
}

bool DerivationImageSequence::operator!=(const DerivationImageSequence& sequence) const
{
    return !(*this == sequence);
}

void DerivationImageSequence::FreeMemory()
{
    m_pImpl->m_arrayDerivationImages.FreeMemory();
}

bool DerivationImageSequence::SetDerivationImages(const Array1D<DerivationImageMacro>& vImages)
{
    if (&vImages != &m_pImpl->m_arrayDerivationImages)
        m_pImpl->m_arrayDerivationImages = vImages;
    return true;
}

bool DerivationImageSequence::GetDerivationImages(Array1D<DerivationImageMacro>& vImages) const
{
    if (&vImages != &m_pImpl->m_arrayDerivationImages)
        vImages = m_pImpl->m_arrayDerivationImages;
    return true;
}

Array1D<DerivationImageSequence::DerivationImageMacro>& DerivationImageSequence::GetDerivationImages()
{
    return m_pImpl->m_arrayDerivationImages;
}

const Array1D<DerivationImageSequence::DerivationImageMacro>& DerivationImageSequence::GetDerivationImages() const
{
    return m_pImpl->m_arrayDerivationImages;
}

bool DerivationImageSequence::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kDerivationSequenceTag, DcsString("SQ"), 1, pSequence, manager,
                                                 errorlog, bStrict, "Missing required attribute Derivation Image Sequence",
                                                 "Derivation Image Sequence must have a VM of 1", false, false, false))
        return !bStrict;
    if (pSequence->GetNumberOfItems() == 0)
        return true;
    return ReadElements(m_pImpl->m_arrayDerivationImages, *pSequence, kDerivationSequenceTag, errorlog, bStrict);
}

bool DerivationImageSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool DerivationImageSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool DerivationImageSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kDerivationSequenceTag, pSequence, true, false) || !pSequence) {
        LogError(errorlog, "SQ", kDerivationSequenceTag, "Unable to save Derivation Image Sequence to manager");
        return false;
    }
    if (m_pImpl->m_arrayDerivationImages.GetSize() == 0)
        return true;
    return WriteElements(m_pImpl->m_arrayDerivationImages, *pSequence, manager, kDerivationSequenceTag, errorlog);
}

bool DerivationImageSequence::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    if (m_pImpl->m_arrayDerivationImages.GetSize() == 0)
        return true;
    return CheckElements(m_pImpl->m_arrayDerivationImages, manager, kDerivationSequenceTag, errorlog);
}

}  // namespace ZORVA
