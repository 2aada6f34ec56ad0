// The Referenced Image Sequence and its items. The item holds two objects read, written
// and checked by their own classes; what is written out here is the sequence around
// them: its presence and item-count rules, the path entries and the combined results.
#include "modules/ReferencedImageSequence.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"
#include "modules/ItemLists.h"

namespace ZORVA {

namespace {

const Tag kImageSequenceTag(0x0008, 0x1140);
const Tag kPurposeTag(0x0040, 0xA170);

void LogError(ErrorLog& errorlog, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString("SQ"), tag, DcsString(pText));
}

}  // namespace

// ---- ReferencedImageMacro ---------------------------------------------------------------

class ReferencedImageSequence::ReferencedImageMacro::ReferencedImageMacroImpl {
public:
    ImageSopInstanceReference m_SopInstanceReference;
    PurposeOfReferenceReferencedImage m_PurposeOfReference;  // (0040,A170)
};

typedef ReferencedImageSequence::ReferencedImageMacro Macro;

Macro::ReferencedImageMacro() = default;

Macro::ReferencedImageMacro(const ReferencedImageMacro& item) = default;

Macro::~ReferencedImageMacro() = default;

Macro& Macro::operator=(const ReferencedImageMacro& item)
{
    if (this != &item) {
        FreeMemory();
        m_pImpl->m_SopInstanceReference = item.m_pImpl->m_SopInstanceReference;
        m_pImpl->m_PurposeOfReference = item.m_pImpl->m_PurposeOfReference;
    }
    return *this;
}

bool Macro::operator==(const ReferencedImageMacro& item) const
{
    return m_pImpl->m_SopInstanceReference == item.m_pImpl->m_SopInstanceReference &&
           m_pImpl->m_PurposeOfReference == item.m_pImpl->m_PurposeOfReference;
}

bool Macro::operator!=(const ReferencedImageMacro& item) const
{
    return !(*this == item);
}

void Macro::FreeMemory()
{
    m_pImpl->m_SopInstanceReference.FreeMemory();
    m_pImpl->m_PurposeOfReference.FreeMemory();
}

bool Macro::SetSopInstanceReference(const ImageSopInstanceReference& reference)
{
    m_pImpl->m_SopInstanceReference = reference;
    return true;
}

bool Macro::GetSopInstanceReference(ImageSopInstanceReference& reference) const
{
    reference = m_pImpl->m_SopInstanceReference;
    return true;
}

ImageSopInstanceReference& Macro::GetSopInstanceReference()
{
    return m_pImpl->m_SopInstanceReference;
}

const ImageSopInstanceReference& Macro::GetSopInstanceReference() const
{
    return m_pImpl->m_SopInstanceReference;
}

bool Macro::SetPurposeOfReference(const PurposeOfReferenceReferencedImage& purpose)
{
    m_pImpl->m_PurposeOfReference = purpose;
    return true;
}

bool Macro::GetPurposeOfReference(CodeSequence& purpose) const
{
    purpose = m_pImpl->m_PurposeOfReference;
    return true;
}

PurposeOfReferenceReferencedImage& Macro::GetPurposeOfReference()
{
    return m_pImpl->m_PurposeOfReference;
}

const PurposeOfReferenceReferencedImage& Macro::GetPurposeOfReference() const
{
    return m_pImpl->m_PurposeOfReference;
}

// The reference, then the purpose sequence: required only by the strict read, exactly
// one item in both.
bool Macro::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImageSopInstanceReference& reference = m_pImpl->m_SopInstanceReference;
    bool bResult = bStrict ? reference.SetAttributes(manager, errorlog) : reference.UpdateAttributes(manager, errorlog);
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kPurposeTag, DcsString("SQ"), 1, pSequence, manager, errorlog, bStrict,
                                                 "Missing required attribute Purpose of Reference Code Sequence",
                                                 "Purpose of Reference Code Sequence must have a VM of 1", false,
                                                 false, false))
        return bStrict ? false : bResult;
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0]) {
        LogError(errorlog, kPurposeTag, "Purpose of Reference Code Sequence must have 1 item");
        return false;
    }
    ErrorLogPathScope path(errorlog, kPurposeTag);
    PurposeOfReferenceReferencedImage& purpose = m_pImpl->m_PurposeOfReference;
    AttributeManager& item = *(*pSequence)[0];
    const bool bPurpose = bStrict ? purpose.SetAttributes(item, errorlog) : purpose.UpdateAttributes(item, errorlog);
    return bPurpose && bResult;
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
    bool bResult = m_pImpl->m_SopInstanceReference.GetAttributes(manager, errorlog);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kPurposeTag, pSequence, true, false) || !pSequence) {
        LogError(errorlog, kPurposeTag, "Unable to save Purpose of Reference Code Sequence to manager");
        return false;
    }
    if (!pSequence->Allocate(1, &manager) || !(*pSequence)[0])
        return false;
    ErrorLogPathScope path(errorlog, kPurposeTag);
    if (!m_pImpl->m_PurposeOfReference.GetAttributes(*(*pSequence)[0], errorlog))
        bResult = false;
    return bResult;
}

bool Macro::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bReference = m_pImpl->m_SopInstanceReference.IsValid(manager, errorlog);
    const bool bPurpose = m_pImpl->m_PurposeOfReference.IsValid(manager, errorlog);
    return bReference && bPurpose;
}

// ---- ReferencedImageSequence ------------------------------------------------------------

class ReferencedImageSequence::ReferencedImageSequenceImpl {
public:
    Array1D<ReferencedImageMacro> m_arrayReferencedImages;  // (0008,1140)
};

ReferencedImageSequence::ReferencedImageSequence() = default;

ReferencedImageSequence::ReferencedImageSequence(const ReferencedImageSequence& sequence) = default;

ReferencedImageSequence::~ReferencedImageSequence() = default;

ReferencedImageSequence& ReferencedImageSequence::operator=(const ReferencedImageSequence& sequence)
{
    if (this != &sequence) {
        m_pImpl->m_arrayReferencedImages.FreeMemory();
        m_pImpl->m_arrayReferencedImages = sequence.m_pImpl->m_arrayReferencedImages;
    }
    return *this;
}

bool ReferencedImageSequence::operator==(const ReferencedImageSequence& sequence) const
{
    return m_pImpl->m_arrayReferencedImages == sequence.m_pImpl->m_arrayReferencedImages;
}

bool ReferencedImageSequence::operator!=(const ReferencedImageSequence& sequence) const
{
    return !(*this == sequence);
}

void ReferencedImageSequence::FreeMemory()
{
    m_pImpl->m_arrayReferencedImages.FreeMemory();
}

bool ReferencedImageSequence::SetReferencedImages(const Array1D<ReferencedImageMacro>& vImages)
{
    if (&vImages != &m_pImpl->m_arrayReferencedImages)
        m_pImpl->m_arrayReferencedImages = vImages;
    return true;
}

bool ReferencedImageSequence::GetReferencedImages(Array1D<ReferencedImageMacro>& vImages) const
{
    if (&vImages != &m_pImpl->m_arrayReferencedImages)
        vImages = m_pImpl->m_arrayReferencedImages;
    return true;
}

Array1D<ReferencedImageSequence::ReferencedImageMacro>& ReferencedImageSequence::GetReferencedImages()
{
    return m_pImpl->m_arrayReferencedImages;
}

const Array1D<ReferencedImageSequence::ReferencedImageMacro>& ReferencedImageSequence::GetReferencedImages() const
{
    return m_pImpl->m_arrayReferencedImages;
}

bool ReferencedImageSequence::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kImageSequenceTag, DcsString("SQ"), 1, pSequence, manager, errorlog,
                                                 bStrict, "Missing required attribute Referenced Image Sequence",
                                                 "Referenced Image Sequence must have a VM of 1", false, false, false))
        return !bStrict;
    if (pSequence->GetNumberOfItems() == 0)
        return true;
    ErrorLogPathScope path(errorlog, kImageSequenceTag);
    return ItemLists::ReadItems(*pSequence, m_pImpl->m_arrayReferencedImages, errorlog, bStrict);
}

bool ReferencedImageSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool ReferencedImageSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool ReferencedImageSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kImageSequenceTag, pSequence, true, false) || !pSequence) {
        LogError(errorlog, kImageSequenceTag, "Unable to save Referenced Image Sequence to manager");
        return false;
    }
    Array1D<ReferencedImageMacro>& images = m_pImpl->m_arrayReferencedImages;
    if (!pSequence->Allocate(images.GetSize(), &manager))
        return false;
    return ItemLists::WriteItems(*pSequence, kImageSequenceTag, images, errorlog);
}

bool ReferencedImageSequence::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Array1D<ReferencedImageMacro>& images = m_pImpl->m_arrayReferencedImages;
    ErrorLogPathScope path(errorlog, kImageSequenceTag);
    bool bResult = true;
    for (uint32_t i = 0; i < images.GetSize(); ++i)
        if (!images[i].IsValid(manager, errorlog))
            bResult = false;
    return bResult;
}

}  // namespace ZORVA
