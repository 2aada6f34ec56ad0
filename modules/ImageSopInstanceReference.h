// A reference to one image instance: the SOP instance reference (Referenced SOP Class
// UID 0008,1150 and Referenced SOP Instance UID 0008,1155) with the frames, Referenced
// Frame Number (0008,1160, IS), and segments, Referenced Segment Number (0062,000B,
// US), of the referenced image that are meant. The item of the referenced image and
// source image sequences.
//
// An empty list is an unset value: it is neither written nor checked. The reads read
// over what the object holds (a list whose attribute is absent keeps its numbers);
// FreeMemory empties everything. The frame and segment numbers are only allowed when
// the data set in which the reference is made has more than one frame: IsValid looks
// Number of Frames (0028,0008) up in the manager it is given and, failing that, in the
// top-level manager of its tree, since references sit in sequence and functional-group
// items that never hold the count themselves.
#ifndef ZORVA_MODULES_IMAGESOPINSTANCEREFERENCE_H
#define ZORVA_MODULES_IMAGESOPINSTANCEREFERENCE_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ImageSopInstanceReference : public SopInstanceReference {
public:
    class ImageSopInstanceReferenceImpl;

    // Empty UIDs, no frame or segment numbers.
    ImageSopInstanceReference();
    ImageSopInstanceReference(const ImageSopInstanceReference& reference);
    ~ImageSopInstanceReference() override;

    // Copies the UIDs and both lists; does nothing on self-assignment.
    ImageSopInstanceReference& operator=(const ImageSopInstanceReference& reference);
    // Equal UIDs and both lists equal in count and values.
    bool operator==(const ImageSopInstanceReference& reference) const;
    bool operator!=(const ImageSopInstanceReference& reference) const;

    // Module operations.
    // Empties both UIDs and both lists.
    void FreeMemory() override;
    // The strict read of the UIDs; only when it succeeds, the frame and segment numbers
    // (present attributes must hold at least one value of their class).
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Writes the UIDs; only when that succeeds, the lists that hold numbers.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The lenient read of the UIDs; only when it succeeds, the numbers as in SetAttributes.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The UID checks and the frame-count check, both always run.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Frame numbers, stored and returned without a check.
    bool SetReferencedFrameNumbers(const Array1D<int>& vFrames);
    bool GetReferencedFrameNumbers(Array1D<int>& vFrames) const;
    // The frame numbers as IS texts ("%i").
    bool GetReferencedFrameNumbers(Array1D<DcsString>& vFrames) const;
    Array1D<int>& GetReferencedFrameNumbers();
    const Array1D<int>& GetReferencedFrameNumbers() const;

    // Segment numbers, stored and returned without a check.
    bool SetReferencedSegmentNumbers(const Array1D<unsigned short>& vSegments);
    bool GetReferencedSegmentNumbers(Array1D<unsigned short>& vSegments) const;
    Array1D<unsigned short>& GetReferencedSegmentNumbers();
    const Array1D<unsigned short>& GetReferencedSegmentNumbers() const;

private:
    ImplHolder<ImageSopInstanceReferenceImpl> m_pImageImpl;
};

}  // namespace ZORVA

#endif
