// Reference to one image instance: the SOP instance reference with frame and segment
// numbers. The two lists are written, compared and released through a field table;
// their reads (which treat an attribute of the wrong class as an error in both modes)
// and the frame-count check are written out here.
#include "modules/ImageSopInstanceReference.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "core/DcsNumeric.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class ImageSopInstanceReference::ImageSopInstanceReferenceImpl {
public:
    Array1D<int> m_vReferencedFrameNumbers;                // (0008,1160)
    Array1D<unsigned short> m_vReferencedSegmentNumbers;  // (0062,000B)
};

namespace {

using namespace ModuleFields;
typedef ImageSopInstanceReference::ImageSopInstanceReferenceImpl Impl;

const Tag kFrameTag(0x0008, 0x1160);
const Tag kSegmentTag(0x0062, 0x000B);
const Tag kNumberOfFramesTag(0x0028, 0x0008);

// Frame numbers held as numbers, stored as IS texts ("%i" of each number).
struct FramesAsIS {
    typedef Array1D<DcsString> ReadAs;
    typedef Array1D<DcsInteger> WriteAs;
    static void Load(const Array1D<DcsString>& wire, Array1D<int>& held)
    {
        held.FreeMemory();
        if (wire.GetSize() == 0 || !held.SetSize(wire.GetSize(), false))
            return;
        for (uint32_t i = 0; i < wire.GetSize(); ++i) {
            int32_t nFrame = 0;  // an empty text counts as frame 0
            wire[i].GetAsInt32(nFrame);
            held[i] = nFrame;
        }
    }
    static void Save(const Array1D<int>& held, Array1D<DcsInteger>& wire)
    {
        wire.FreeMemory();
        if (held.GetSize() == 0 || !wire.SetSize(held.GetSize(), false))
            return;
        for (uint32_t i = 0; i < held.GetSize(); ++i)
            wire[i] = DcsInteger(static_cast<int32_t>(held[i]));
    }
};

// Both lists are optional (an empty one is not written) and read and checked by hand
// below; the segments are written only after the frames were.
constexpr FieldOf<Impl, Array1D<int>, FramesAsIS> kFrames(
    &Impl::m_vReferencedFrameNumbers,
    {0x0008, 0x1160, "Referenced Frame Number", "IS", enumType3, enumReadNone, enumWriteValue, enumValidateNone,
     {"Missing required attribute Referenced Frame Numbers", "Referenced Frame Numbers must have at least 1 value",
      "Unable to save Referenced Frame Numbers to manager", "Unable to save Referenced Frame Numbers to manager"}});
constexpr FieldOf<Impl, Array1D<unsigned short>> kSegments(
    &Impl::m_vReferencedSegmentNumbers,
    {0x0062, 0x000B, "Referenced Segment Number", "US", enumType3, enumReadNone, enumWriteValue, enumValidateNone,
     {"Missing required attribute Referenced Segment Numbers", "Referenced Segment Numbers must have at least 1 value",
      "Unable to save Referenced Segment Numbers to manager", "Unable to save Referenced Segment Numbers to manager"}},
    {nullptr, nullptr, nullptr, true});
constexpr const Field<Impl>* kFields[] = {&kFrames, &kSegments};
constexpr FieldTable<Impl> kTable(kFields);

// The attribute of class A under the field's tag, when the manager holds the tag at
// all: another class is the field's not-found text, no values its value-count text.
template <class A>
A* FindPresentNumbers(const Field<Impl>& field, AttributeManager& manager, ErrorLog& errorlog, bool& bResult)
{
    if (!manager.HasAttribute(field.GetTag()))
        return nullptr;
    const FieldSpec& spec = field.Spec();
    A* pAttribute = nullptr;
    if (!FindAttributeCheckVM<A>(field.GetTag(), DcsString(spec.pVR), 1, pAttribute, manager, errorlog, true,
                                 spec.texts.pNotFound, spec.texts.pValueCount, true, false, false)) {
        bResult = false;
        return nullptr;
    }
    return pAttribute;
}

// The frame and segment numbers of the item, over what the record holds.
bool ReadNumbers(Impl& record, AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = true;
    if (AttributeString* pFrames = FindPresentNumbers<AttributeString>(kFrames, manager, errorlog, bResult)) {
        Array1D<DcsString> texts;
        pFrames->GetValue(texts);
        FramesAsIS::Load(texts, record.m_vReferencedFrameNumbers);
    }
    if (AttributeUnsignedInt16Bit* pSegments =
            FindPresentNumbers<AttributeUnsignedInt16Bit>(kSegments, manager, errorlog, bResult))
        pSegments->GetValue(record.m_vReferencedSegmentNumbers);
    return bResult;
}

// Number of Frames of the data set the manager belongs to: this manager, else the
// top-level one; US or IS with exactly one value. False, logging nothing, otherwise.
bool FindNumberOfFrames(AttributeManager& manager, long long& nFrames)
{
    AttributeUnsignedInt16Bit* pCount = nullptr;
    if (manager.FindAttribute(kNumberOfFramesTag, pCount, true) && pCount) {
        if (pCount->GetSize() != 1)
            return false;
        nFrames = (*pCount)[0];
        return true;
    }
    AttributeString* pText = nullptr;
    if (manager.FindAttribute(kNumberOfFramesTag, pText, true) && pText) {
        int32_t nValue = 0;
        if (pText->GetSize() != 1 || !(*pText)[0] || !(*pText)[0]->GetAsInt32(nValue))
            return false;
        nFrames = nValue;
        return true;
    }
    return false;
}

}  // namespace

ImageSopInstanceReference::ImageSopInstanceReference() = default;

ImageSopInstanceReference::ImageSopInstanceReference(const ImageSopInstanceReference& reference) = default;

ImageSopInstanceReference::~ImageSopInstanceReference() = default;

ImageSopInstanceReference& ImageSopInstanceReference::operator=(const ImageSopInstanceReference& reference)
{
    if (this != &reference) {
        SopInstanceReference::operator=(reference);
        m_pImageImpl = reference.m_pImageImpl;
    }
    return *this;
}

bool ImageSopInstanceReference::operator==(const ImageSopInstanceReference& reference) const
{
    return SopInstanceReference::operator==(reference) && kTable.Equal(*m_pImageImpl, *reference.m_pImageImpl);
}

bool ImageSopInstanceReference::operator!=(const ImageSopInstanceReference& reference) const
{
    return !(*this == reference);
}

void ImageSopInstanceReference::FreeMemory()
{
    SopInstanceReference::FreeMemory();
    kTable.Free(*m_pImageImpl);
}

bool ImageSopInstanceReference::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!SopInstanceReference::SetAttributes(manager, errorlog))
        return false;
    return ReadNumbers(*m_pImageImpl, manager, errorlog);
}

bool ImageSopInstanceReference::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!SopInstanceReference::UpdateAttributes(manager, errorlog))
        return false;
    return ReadNumbers(*m_pImageImpl, manager, errorlog);
}

bool ImageSopInstanceReference::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!SopInstanceReference::GetAttributes(manager, errorlog))
        return false;
    return kTable.Write(*m_pImageImpl, manager, errorlog).AllFieldsOk();
}

bool ImageSopInstanceReference::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = SopInstanceReference::IsValid(manager, errorlog);
    long long nFrames = 0;
    if (FindNumberOfFrames(manager, nFrames) && nFrames > 1)
        return bBase;
    bool bNumbers = true;
    if (m_pImageImpl->m_vReferencedFrameNumbers.GetSize() != 0) {
        errorlog.AddError(DcsString("IS"), kFrameTag,
                          DcsString("Referenced Frame Numbers requires a volume of more than 1 frame"));
        bNumbers = false;
    }
    if (m_pImageImpl->m_vReferencedSegmentNumbers.GetSize() != 0) {
        errorlog.AddError(DcsString("US"), kSegmentTag,
                          DcsString("Referenced Segment Numbers requires a volume of more than 1 frame"));
        bNumbers = false;
    }
    return bBase && bNumbers;
}

bool ImageSopInstanceReference::SetReferencedFrameNumbers(const Array1D<int>& vFrames)
{
    if (&vFrames != &m_pImageImpl->m_vReferencedFrameNumbers)
        m_pImageImpl->m_vReferencedFrameNumbers = vFrames;
    return true;
}

bool ImageSopInstanceReference::GetReferencedFrameNumbers(Array1D<int>& vFrames) const
{
    if (&vFrames != &m_pImageImpl->m_vReferencedFrameNumbers)
        vFrames = m_pImageImpl->m_vReferencedFrameNumbers;
    return true;
}

bool ImageSopInstanceReference::GetReferencedFrameNumbers(Array1D<DcsString>& vFrames) const
{
    const Array1D<int>& frames = m_pImageImpl->m_vReferencedFrameNumbers;
    vFrames.FreeMemory();
    if (frames.GetSize() != 0 && !vFrames.SetSize(frames.GetSize(), false))
        return true;  // out of memory: the list stays empty
    for (uint32_t i = 0; i < frames.GetSize(); ++i)
        vFrames[i] = DcsInteger(static_cast<int32_t>(frames[i]));
    return true;
}

Array1D<int>& ImageSopInstanceReference::GetReferencedFrameNumbers()
{
    return m_pImageImpl->m_vReferencedFrameNumbers;
}

const Array1D<int>& ImageSopInstanceReference::GetReferencedFrameNumbers() const
{
    return m_pImageImpl->m_vReferencedFrameNumbers;
}

bool ImageSopInstanceReference::SetReferencedSegmentNumbers(const Array1D<unsigned short>& vSegments)
{
    if (&vSegments != &m_pImageImpl->m_vReferencedSegmentNumbers)
        m_pImageImpl->m_vReferencedSegmentNumbers = vSegments;
    return true;
}

bool ImageSopInstanceReference::GetReferencedSegmentNumbers(Array1D<unsigned short>& vSegments) const
{
    if (&vSegments != &m_pImageImpl->m_vReferencedSegmentNumbers)
        vSegments = m_pImageImpl->m_vReferencedSegmentNumbers;
    return true;
}

Array1D<unsigned short>& ImageSopInstanceReference::GetReferencedSegmentNumbers()
{
    return m_pImageImpl->m_vReferencedSegmentNumbers;
}

const Array1D<unsigned short>& ImageSopInstanceReference::GetReferencedSegmentNumbers() const
{
    return m_pImageImpl->m_vReferencedSegmentNumbers;
}

}  // namespace ZORVA
