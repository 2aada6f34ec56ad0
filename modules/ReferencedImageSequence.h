// The Referenced Image functional-group macro: the Referenced Image Sequence (0008,1140)
// of a functional-group item, any number of items. Each item, a ReferencedImageMacro,
// names one image instance (an ImageSopInstanceReference: the UIDs with optional frame
// and segment numbers) and says why it is referenced through the one item of its
// Purpose of Reference Code Sequence (0040,A170), a coded entry of context group 7201.
// ReferencedImageMacro is also the item of the Source Image Sequence of the derivation
// image macro (DerivationImageSequence).
//
// The operations combine the results of their steps and go through every item even
// after one has failed. A strict read (SetAttributes) discards the held items first; a
// lenient read (UpdateAttributes) keeps them when the sequence is absent or empty,
// updates them in place when the item count matches and replaces them otherwise. The
// checks give every item the manager the sequence is checked with, so that the frame
// numbers are judged by the frame count of the data set.
#ifndef ZORVA_MODULES_REFERENCEDIMAGESEQUENCE_H
#define ZORVA_MODULES_REFERENCEDIMAGESEQUENCE_H

#include "core/Array1D.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"
#include "modules/ImageSopInstanceReference.h"
#include "modules/PurposeOfReferenceReferencedImage.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ReferencedImageSequence {
public:
    // One referenced image with the purpose of the reference.
    class ReferencedImageMacro {
    public:
        class ReferencedImageMacroImpl;

        // An empty reference; a purpose with only the fixed context values.
        ReferencedImageMacro();
        ReferencedImageMacro(const ReferencedImageMacro& item);
        ~ReferencedImageMacro();
        ReferencedImageMacro& operator=(const ReferencedImageMacro& item);
        // Equal references and equal purposes.
        bool operator==(const ReferencedImageMacro& item) const;
        bool operator!=(const ReferencedImageMacro& item) const;

        // Resets the reference and the purpose (which takes its fixed values again).
        void FreeMemory();

        bool SetSopInstanceReference(const ImageSopInstanceReference& reference);
        bool GetSopInstanceReference(ImageSopInstanceReference& reference) const;
        ImageSopInstanceReference& GetSopInstanceReference();
        const ImageSopInstanceReference& GetSopInstanceReference() const;

        bool SetPurposeOfReference(const PurposeOfReferenceReferencedImage& purpose);
        // The purpose as a plain coded entry.
        bool GetPurposeOfReference(CodeSequence& purpose) const;
        PurposeOfReferenceReferencedImage& GetPurposeOfReference();
        const PurposeOfReferenceReferencedImage& GetPurposeOfReference() const;

        // Strict read of the item (after FreeMemory): the reference and a purpose
        // sequence of exactly one item are required.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Lenient read over what the item holds: the purpose sequence may be absent.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The reference and the purpose sequence with one item (written also without a code).
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The reference's and the purpose's checks, both always run, with the manager given.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ReferencedImageMacroImpl> m_pImpl;
    };

    class ReferencedImageSequenceImpl;

    // No items.
    ReferencedImageSequence();
    ReferencedImageSequence(const ReferencedImageSequence& sequence);
    virtual ~ReferencedImageSequence();
    ReferencedImageSequence& operator=(const ReferencedImageSequence& sequence);
    // The same number of items, equal pairwise in order.
    bool operator==(const ReferencedImageSequence& sequence) const;
    bool operator!=(const ReferencedImageSequence& sequence) const;

    // Module operations on the functional-group item that holds the sequence.
    // Strict read, after FreeMemory: the sequence is required (it may have no items).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence with one item per held item (none: a sequence without items).
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: an absent sequence is no error and keeps the held items.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Every item checked; no rule on their number.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Releases every item.
    void FreeMemory();

    // Copies the items in / out (the held array itself changes nothing).
    bool SetReferencedImages(const Array1D<ReferencedImageMacro>& vImages);
    bool GetReferencedImages(Array1D<ReferencedImageMacro>& vImages) const;
    // The held items, to fill in place.
    Array1D<ReferencedImageMacro>& GetReferencedImages();
    const Array1D<ReferencedImageMacro>& GetReferencedImages() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ReferencedImageSequenceImpl> m_pImpl;
};

}  // namespace ZORVA

#endif
