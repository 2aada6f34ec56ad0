// One functional group item of an AIT3D image: the item of the Shared Functional Groups
// Sequence or one item of the Per-Frame Functional Groups Sequence, holding up to ten
// functional-group macros, each present or absent.
//
// The item reads a macro when its sequence tag is in the sequence item (whatever the
// attribute's VR); the AIT plane orientation also when only the PRCS to RCS
// Orientation Vectors (4010,107E) are there. It writes the macros it holds and checks
// them: alone (IsValid), or a shared item with a frame's item (IsOnlyOneNullAndValid),
// where each required macro must sit in exactly one of the two. No requirement depends
// on a value. Values themselves are read, written and checked by the macro classes.
//
// Per macro, six accessors named after its stem (list below): Set (creates when
// absent, then assigns), Get into a copy (false when absent), Allocate (an empty macro
// when absent), Get of the pointer (null when absent; const and non-const) and Delete.
#ifndef ZORVA_MODALITY_AIT_AIT3DMULTIFRAMEFUNCTIONALGROUPMACROS_H
#define ZORVA_MODALITY_AIT_AIT3DMULTIFRAMEFUNCTIONALGROUPMACROS_H

#include "core/ImplHolder.h"
#include "modality/FunctionalGroupSlots.h"

namespace ZORVA {

class AitPlaneOrientation;
class AttributeManager;
class DerivationImageSequence;
class ErrorLog;
class FrameContentMacro;
class FrameVoiLut;
class PixelIntensityRelationshipLutSequence;
class PixelMeasurement;
class PlanePosition;
class RealWorldValueMappingSequence;
class ReferencedImageSequence;

namespace AIT3DTypes {

class AIT3DImageFrameType;

// The macros of an AIT3D item, in the order of the record, of reading and of writing:
// X(Stem, Type).
#define ZORVA_AIT3D_FUNCTIONAL_GROUP_MACROS(X)                          \
    X(PixelMeasurement, ::ZORVA::PixelMeasurement)                      \
    X(FrameContent, ::ZORVA::FrameContentMacro)                         \
    X(PlanePosition, ::ZORVA::PlanePosition)                            \
    X(AitPlaneOrientation, ::ZORVA::AitPlaneOrientation)                \
    X(ReferencedImage, ::ZORVA::ReferencedImageSequence)                \
    X(DerivationImage, ::ZORVA::DerivationImageSequence)                \
    X(FrameVoiLut, ::ZORVA::FrameVoiLut)                                \
    X(RealWorldValueMapping, ::ZORVA::RealWorldValueMappingSequence)    \
    X(AIT3DImageFrameType, ::ZORVA::AIT3DTypes::AIT3DImageFrameType)    \
    X(PixelIntensityRelationshipLut, ::ZORVA::PixelIntensityRelationshipLutSequence)

class AIT3DMultiframeFunctionalGroupMacros {
public:
    class ImplAIT3DMultiframeFunctionalGroupMacros;

    // No macro held.
    AIT3DMultiframeFunctionalGroupMacros();
    AIT3DMultiframeFunctionalGroupMacros(const AIT3DMultiframeFunctionalGroupMacros& macros);
    virtual ~AIT3DMultiframeFunctionalGroupMacros();
    // The target holds exactly the source's macros, each an independent copy.
    AIT3DMultiframeFunctionalGroupMacros& operator=(const AIT3DMultiframeFunctionalGroupMacros& macros);
    // Every macro absent from both, or held by both and equal.
    bool operator==(const AIT3DMultiframeFunctionalGroupMacros& macros) const;
    bool operator!=(const AIT3DMultiframeFunctionalGroupMacros& macros) const;

    // Deletes every macro.
    void FreeMemory();

    // FreeMemory, then the strict read of every macro the item holds; false when a
    // macro's read failed (every present macro is read).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the macros held; true for an item without macros.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read: present macros are read over what is held, absent ones kept.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // This item alone: "Missing required module %s" for each required macro absent,
    // and every held macro valid.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Called on a shared item with one frame's item: each required macro held by
    // exactly one of the two and valid, each optional one held by only one valid. The
    // manager only goes to the macros' checks.
    bool IsOnlyOneNullAndValid(const AIT3DMultiframeFunctionalGroupMacros& perFrame, AttributeManager& manager,
                               ErrorLog& errorlog) const;

    ZORVA_AIT3D_FUNCTIONAL_GROUP_MACROS(ZORVA_FUNCTIONAL_GROUP_ACCESSORS)

    ImplAIT3DMultiframeFunctionalGroupMacros* GetImpl();
    const ImplAIT3DMultiframeFunctionalGroupMacros* GetImpl() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplAIT3DMultiframeFunctionalGroupMacros> m_pImpl;
};

}  // namespace AIT3DTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AIT_AIT3DMULTIFRAMEFUNCTIONALGROUPMACROS_H
