// One functional group item of a CT image: the item of the Shared Functional Groups
// Sequence or one item of the Per-Frame Functional Groups Sequence, holding up to
// eleven functional-group macros, each present or absent.
//
// The item reads a macro when its sequence tag is in the sequence item (whatever the
// attribute's VR), writes the macros it holds, and checks them: alone (IsValid), or a
// shared item with a frame's item (IsOnlyOneNullAndValid), where each required macro
// must sit in exactly one of the two. The X-ray details are required only when the
// Frame Type value 1 is ORIGINAL. Values themselves are read, written and checked by
// the macro classes.
//
// Per macro, six accessors named after its stem (list below): Set (creates when
// absent, then assigns), Get into a copy (false when absent), Allocate (an empty macro
// when absent), Get of the pointer (null when absent; const and non-const) and Delete.
// A writer fills a macro in place with Allocate and the non-const Get.
#ifndef ZORVA_MODALITY_CT_CTMULTIFRAMEFUNCTIONALGROUPMACROS_H
#define ZORVA_MODALITY_CT_CTMULTIFRAMEFUNCTIONALGROUPMACROS_H

#include "core/ImplHolder.h"
#include "modality/FunctionalGroupSlots.h"

namespace ZORVA {

class AttributeManager;
class DerivationImageSequence;
class ErrorLog;
class FrameContentMacro;
class FrameVoiLut;
class PixelMeasurement;
class PlaneOrientation;
class PlanePosition;
class RealWorldValueMappingSequence;
class ReferencedImageSequence;

namespace CTTypes {

class CTImageFrameType;
class CTPixelValueTransformation;
class CTXRayDetails;

// The macros of a CT item, in the order of the item record: X(Stem, Type).
#define ZORVA_CT_FUNCTIONAL_GROUP_MACROS(X)                            \
    X(PixelMeasurement, ::ZORVA::PixelMeasurement)                     \
    X(FrameContent, ::ZORVA::FrameContentMacro)                        \
    X(PlanePosition, ::ZORVA::PlanePosition)                           \
    X(PlaneOrientation, ::ZORVA::PlaneOrientation)                     \
    X(ReferencedImage, ::ZORVA::ReferencedImageSequence)               \
    X(DerivationImage, ::ZORVA::DerivationImageSequence)               \
    X(FrameVoiLut, ::ZORVA::FrameVoiLut)                               \
    X(RealWorldValueMapping, ::ZORVA::RealWorldValueMappingSequence)   \
    X(CTImageFrameType, ::ZORVA::CTTypes::CTImageFrameType)            \
    X(CTXRayDetails, ::ZORVA::CTTypes::CTXRayDetails)                  \
    X(CTPixelValueTransformation, ::ZORVA::CTTypes::CTPixelValueTransformation)

class CTMultiframeFunctionalGroupMacros {
public:
    class ImplCTMultiframeFunctionalGroupMacros;

    // No macro held.
    CTMultiframeFunctionalGroupMacros();
    CTMultiframeFunctionalGroupMacros(const CTMultiframeFunctionalGroupMacros& macros);
    virtual ~CTMultiframeFunctionalGroupMacros();
    // The target holds exactly the source's macros, each an independent copy.
    CTMultiframeFunctionalGroupMacros& operator=(const CTMultiframeFunctionalGroupMacros& macros);
    // Every macro absent from both, or held by both and equal.
    bool operator==(const CTMultiframeFunctionalGroupMacros& macros) const;
    bool operator!=(const CTMultiframeFunctionalGroupMacros& macros) const;

    // Deletes every macro.
    void FreeMemory();

    // FreeMemory, then the strict read of every macro whose tag the item holds; false
    // when a macro's read failed (every present macro is read).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the macros held; true for an item without macros.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read: present macros are read over what is held, absent ones kept.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // This item alone: every required macro held and every held macro valid.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Called on a shared item with one frame's item: each required macro held by
    // exactly one of the two and valid, each optional one held by only one valid. The
    // manager goes to the macros' checks and serves the Frame Type when neither item
    // holds a frame type.
    bool IsOnlyOneNullAndValid(const CTMultiframeFunctionalGroupMacros& perFrame, AttributeManager& manager,
                               ErrorLog& errorlog) const;

    // Whether Frame Type value 1 is ORIGINAL: from the frame type of the shared item,
    // else of the frame's item, else from the Image Frame Type Sequence (0018,9329) of
    // the manager (logging what is wrong with it).
    static bool IsFrameTypeOriginal(const CTMultiframeFunctionalGroupMacros& shared,
                                    const CTMultiframeFunctionalGroupMacros& perFrame, AttributeManager& manager,
                                    ErrorLog& errorlog);

    ZORVA_CT_FUNCTIONAL_GROUP_MACROS(ZORVA_FUNCTIONAL_GROUP_ACCESSORS)

    ImplCTMultiframeFunctionalGroupMacros* GetImpl();
    const ImplCTMultiframeFunctionalGroupMacros* GetImpl() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplCTMultiframeFunctionalGroupMacros> m_pImpl;
};

}  // namespace CTTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_CTMULTIFRAMEFUNCTIONALGROUPMACROS_H
