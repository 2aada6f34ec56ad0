// The items of the general image module's reference sequences and the reading and
// writing of an item array as a sequence:
// - ImageSequenceItem, the item of the Referenced Image Sequence (0008,1140) and of the
//   Source Image Sequence (0008,2112): an image SOP instance reference with an optional
//   Purpose of Reference Code Sequence (0040,A170) of one plain coded entry;
// - ReferencedInstanceSequenceItem, the item of the Referenced Instance Sequence
//   (0008,114A): a SOP instance reference with an optional purpose of context group
//   7201 and an optional Spatial Locations Preserved (0028,135A, CS).
//
// GeneralImageModule derives publicly from GeneralImageModuleSequenceItems (an empty
// class without virtual operations), so that the items are known as
// GeneralImageModule::ImageSequenceItem and GeneralImageModule::ReferencedInstanceSequenceItem
// and the sequence readers and writers as its own operations.
//
// Each item owns its values; copies are deep. The item operations take the sequence
// item's own manager; nothing here searches the top-level manager, except the frame
// check of ImageSopInstanceReference::IsValid.
#ifndef ZORVA_MODULES_GENERALIMAGEMODULESEQUENCEITEMS_H
#define ZORVA_MODULES_GENERALIMAGEMODULESEQUENCEITEMS_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"
#include "modules/ImageSopInstanceReference.h"
#include "modules/PurposeOfReferenceReferencedImage.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {

class AttributeManager;
class AttributeSequence;
class ErrorLog;
class TagInfo;

class GeneralImageModuleSequenceItems {
public:
    class ImageSequenceItem {
    public:
        class ImageSequenceItemImpl;

        // An empty reference, no purpose.
        ImageSequenceItem();
        ImageSequenceItem(const ImageSequenceItem& item);
        virtual ~ImageSequenceItem();
        // Copies the reference and the purpose (present, absent or replaced).
        ImageSequenceItem& operator=(const ImageSequenceItem& item);
        // Equal references; purposes both absent, or both present and equal.
        bool operator==(const ImageSequenceItem& item) const;
        bool operator!=(const ImageSequenceItem& item) const;

        bool SetImageSopInstanceReference(const ImageSopInstanceReference& reference);
        bool GetImageSopInstanceReference(ImageSopInstanceReference& reference) const;
        ImageSopInstanceReference& GetImageSopInstanceReference();
        const ImageSopInstanceReference& GetImageSopInstanceReference() const;

        // Creates the purpose (a copy of the code) when absent, else assigns it.
        bool SetPurposeOfReferenceCodeSequence(const CodeSequence& code);
        // False when there is no purpose.
        bool GetPurposeOfReferenceCodeSequence(CodeSequence& code) const;
        bool HasPurposeOfReferenceCodeSequence() const;
        void DeletePurposeOfReferenceCodeSequence();

        // Releases the purpose, then frees the reference.
        void FreeMemory();
        // Strict read (after FreeMemory): the reference, then a purpose sequence of
        // exactly one item when present.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Lenient read over what the item holds; an absent purpose sequence keeps the purpose.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The reference, then the purpose as a sequence of one item when held.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The reference's check and, when held, the purpose's.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool ReadPurpose(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ImageSequenceItemImpl> m_pImpl;
    };

    class ReferencedInstanceSequenceItem {
    public:
        // Int-valued: values outside the list are refused by the setter.
        enum SPATIAL_LOCATIONS_PRESERVED : int {
            enumUnknownSpatialLocationsPreserved = 0,
            enumYes = 1,             // "YES"
            enumNo = 2,              // "NO"
            enumReorientedOnly = 3   // "REORIENTED_ONLY"
        };

        class ReferencedInstanceSequenceItemImpl;

        // An empty reference, no purpose, no Spatial Locations Preserved.
        ReferencedInstanceSequenceItem();
        ReferencedInstanceSequenceItem(const ReferencedInstanceSequenceItem& item);
        virtual ~ReferencedInstanceSequenceItem();
        ReferencedInstanceSequenceItem& operator=(const ReferencedInstanceSequenceItem& item);
        // Equal references; purposes and texts both absent, or both present and equal.
        bool operator==(const ReferencedInstanceSequenceItem& item) const;
        bool operator!=(const ReferencedInstanceSequenceItem& item) const;

        bool SetSopInstanceReference(const SopInstanceReference& reference);
        bool GetSopInstanceReference(SopInstanceReference& reference) const;
        SopInstanceReference& GetSopInstanceReference();
        const SopInstanceReference& GetSopInstanceReference() const;

        // Creates the purpose (context group 7201) when absent, then assigns the code to it.
        bool SetPurposeOfReferenceCodeSequence(const CodeSequence& code);
        // False when there is no purpose.
        bool GetPurposeOfReferenceCodeSequence(CodeSequence& code) const;
        bool HasPurposeOfReferenceCodeSequence() const;
        void DeletePurposeOfReferenceCodeSequence();

        // Stores "YES", "NO" or "REORIENTED_ONLY"; any other value is refused (false).
        bool SetSpatialLocationsPreserved(SPATIAL_LOCATIONS_PRESERVED nValue);
        // The value of the held text; enumUnknownSpatialLocationsPreserved when absent or other.
        SPATIAL_LOCATIONS_PRESERVED GetSpatialLocationsPreserved() const;
        // The held text, empty when absent.
        DcsString GetSpatialLocationsPreservedAsString() const;
        bool HasSpatialLocationsPreserved() const;
        void DeleteSpatialLocationsPreserved();

        // The text of a value (empty for values outside the list), the value of a text
        // (exact, case counting; enumUnknownSpatialLocationsPreserved for any other text),
        // and whether a value is in the list.
        static DcsString SpatialLocationsPreservedToString(SPATIAL_LOCATIONS_PRESERVED nValue);
        static SPATIAL_LOCATIONS_PRESERVED SpatialLocationsPreservedFromString(const DcsString& strValue);
        static bool IsValidSpatialLocationsPreserved(SPATIAL_LOCATIONS_PRESERVED nValue);

        // Frees the reference, releases the purpose and the text.
        void FreeMemory();
        // Strict read (after FreeMemory): the reference, then the purpose and the text.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Lenient read over what the item holds.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The reference, then the purpose and the text when held; stops at a failure.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The reference's check, the purpose's when held, and the text among the three.
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool ReadPurposeAndSpatial(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ReferencedInstanceSequenceItemImpl> m_pImpl;
    };

    // Reads the items of the sequence into the array, strictly or leniently, under the
    // path entry of the sequence's tag: the array takes the number of items (its
    // elements kept when the count is already right, else new default ones) and the
    // walk stops at the first item that fails. True when every item was read.
    static bool ReadImageSequence(const TagInfo& tagInfo, Array1D<ImageSequenceItem>& vItems,
                                  AttributeSequence& sequence, ErrorLog& errorlog, bool bStrict);
    static bool ReadReferencedInstanceSequence(const TagInfo& tagInfo, Array1D<ReferencedInstanceSequenceItem>& vItems,
                                               AttributeSequence& sequence, ErrorLog& errorlog, bool bStrict);
    // Finds or creates the sequence under the tag (this manager only; false without a
    // message when it cannot), replaces its items by one new item per element and
    // writes each element into its item under the sequence's path entry; false at the
    // first element that fails.
    static bool WriteImageSequence(const TagInfo& tagInfo, const Array1D<ImageSequenceItem>& vItems,
                                   AttributeManager& manager, ErrorLog& errorlog);
    static bool WriteReferencedInstanceSequence(const TagInfo& tagInfo,
                                                const Array1D<ReferencedInstanceSequenceItem>& vItems,
                                                AttributeManager& manager, ErrorLog& errorlog);
};

}  // namespace ZORVA

#endif
