// The Derivation Image functional-group macro: the Derivation Image Sequence (0008,9124)
// of a functional-group item, any number of items. Each item, a DerivationImageMacro,
// says how the image was derived:
// - Derivation Description (0008,2111, ST), optional;
// - Derivation Code Sequence (0008,9215), one or more coded entries of context group 7203;
// - Source Image Sequence (0008,2112), the source images, each a
//   ReferencedImageSequence::ReferencedImageMacro (a reference with its purpose).
//
// The operations combine the results of their steps and go through every item, entry
// and source image even after one has failed. A strict read (SetAttributes) frees what
// it reads into first; a lenient read (UpdateAttributes) keeps the held items (and,
// inside an item, the entries and source images) when their sequence is absent or
// empty, updates them in place when the count matches and replaces them otherwise. The
// checks give every nested check the manager the sequence is checked with.
#ifndef ZORVA_MODULES_DERIVATIONIMAGESEQUENCE_H
#define ZORVA_MODULES_DERIVATIONIMAGESEQUENCE_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"
#include "modules/PurposeOfReferenceImageDerivation.h"
#include "modules/ReferencedImageSequence.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class DerivationImageSequence {
public:
    // One derivation: description, derivation codes and source images.
    class DerivationImageMacro {
    public:
        class DerivationImageMacroImpl;

        // Empty description, no codes, no source images.
        DerivationImageMacro();
        DerivationImageMacro(const DerivationImageMacro& item);
        ~DerivationImageMacro();
        DerivationImageMacro& operator=(const DerivationImageMacro& item);
        // Equal description texts, codes and source images (pairwise in order).
        bool operator==(const DerivationImageMacro& item) const;
        bool operator!=(const DerivationImageMacro& item) const;

        // Empties the description and releases the codes and the source images.
        void FreeMemory();

        // Stored without a check (IsValid checks it).
        bool SetDerivationDescription(const DcsShortText& strDescription);
        DcsString GetDerivationDescription() const;

        // Copies the codes in (the held array itself changes nothing).
        bool SetDerivationCodes(const Array1D<PurposeOfReferenceImageDerivation>& vCodes);
        // The codes as plain coded entries.
        bool GetDerivationCodes(Array1D<CodeSequence>& vCodes) const;
        Array1D<PurposeOfReferenceImageDerivation>& GetDerivationCodes();
        const Array1D<PurposeOfReferenceImageDerivation>& GetDerivationCodes() const;

        // Copies the source images in / out (the held array itself changes nothing).
        bool SetSourceImages(const Array1D<ReferencedImageSequence::ReferencedImageMacro>& vImages);
        bool GetSourceImages(Array1D<ReferencedImageSequence::ReferencedImageMacro>& vImages) const;
        Array1D<ReferencedImageSequence::ReferencedImageMacro>& GetSourceImages();
        const Array1D<ReferencedImageSequence::ReferencedImageMacro>& GetSourceImages() const;

        // Strict read of the item (after FreeMemory): both sequences required.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Lenient read over what the item holds; a missing sequence is still logged.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The description when set, the codes when there are any, and the Source Image
        // Sequence always (without items when there are no source images).
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // A valid description, at least one valid code, valid source images.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<DerivationImageMacroImpl> m_pImpl;
    };

    class DerivationImageSequenceImpl;

    // No items.
    DerivationImageSequence();
    DerivationImageSequence(const DerivationImageSequence& sequence);
    virtual ~DerivationImageSequence();
    DerivationImageSequence& operator=(const DerivationImageSequence& sequence);
    // The same number of items, equal pairwise in order.
    bool operator==(const DerivationImageSequence& sequence) const;
    bool operator!=(const DerivationImageSequence& sequence) const;

    // Module operations on the functional-group item that holds the sequence.
    // Strict read, after FreeMemory: the sequence is required (it may have no items).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence with one item per held item (none: the sequence as found, a
    // new one without items).
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: an absent sequence is no error and keeps the held items.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Every item checked; no rule on their number.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Releases every item.
    void FreeMemory();

    // Copies the items in / out (the held array itself changes nothing).
    bool SetDerivationImages(const Array1D<DerivationImageMacro>& vImages);
    bool GetDerivationImages(Array1D<DerivationImageMacro>& vImages) const;
    // The held items, to fill in place.
    Array1D<DerivationImageMacro>& GetDerivationImages();
    const Array1D<DerivationImageMacro>& GetDerivationImages() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<DerivationImageSequenceImpl> m_pImpl;
};

}  // namespace ZORVA

#endif
