// The CT functional group item on one slot per macro. The read and the write walk the
// sequence table below; the checks walk the macros in their own orders (the optional
// macros, the X-ray details under the Frame Type, then the required macros).
#include "modality/ct/CTMultiframeFunctionalGroupMacros.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modality/ct/CTImage.h"
#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/DerivationImageSequence.h"
#include "modules/FrameContentMacro.h"
#include "modules/FrameVoiLut.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"
#include "modules/RealWorldValueMappingSequence.h"
#include "modules/ReferencedImageSequence.h"

namespace ZORVA {
namespace CTTypes {

class CTMultiframeFunctionalGroupMacros::ImplCTMultiframeFunctionalGroupMacros {
public:
#define ZORVA_CT_SLOT(Stem, Type) FunctionalGroupSlot<Type> m_p##Stem;
    ZORVA_CT_FUNCTIONAL_GROUP_MACROS(ZORVA_CT_SLOT)
#undef ZORVA_CT_SLOT
};

namespace {

// The functional-group sequences in the order of reading and writing: X(Stem, group,
// element). The item tests only the tag; the macro reads its sequence.
#define ZORVA_CT_SEQUENCES(X)                     \
    X(FrameContent, 0x0020, 0x9111)               \
    X(ReferencedImage, 0x0008, 0x1140)            \
    X(DerivationImage, 0x0008, 0x9124)            \
    X(FrameVoiLut, 0x0028, 0x9132)                \
    X(RealWorldValueMapping, 0x0040, 0x9096)      \
    X(CTXRayDetails, 0x0018, 0x9325)              \
    X(PixelMeasurement, 0x0028, 0x9110)           \
    X(PlanePosition, 0x0020, 0x9113)              \
    X(PlaneOrientation, 0x0020, 0x9116)           \
    X(CTImageFrameType, 0x0018, 0x9329)           \
    X(CTPixelValueTransformation, 0x0028, 0x9145)

// Optional in the check of one item, in its order.
#define ZORVA_CT_OPTIONAL(X) \
    X(FrameContent) X(ReferencedImage) X(DerivationImage) X(FrameVoiLut) X(RealWorldValueMapping)
// Optional in the check of a shared item with a frame's item, in its order.
#define ZORVA_CT_PAIR_OPTIONAL(X) \
    X(ReferencedImage) X(DerivationImage) X(FrameVoiLut) X(RealWorldValueMapping) X(FrameContent)
// Required in both checks, in their order, with the name the messages use.
#define ZORVA_CT_REQUIRED(X)                                   \
    X(PixelMeasurement, "Pixel Measurement")                   \
    X(PlanePosition, "Plane Position")                         \
    X(PlaneOrientation, "Plane Orientation")                   \
    X(CTImageFrameType, "CT Image Frame Type")                 \
    X(CTPixelValueTransformation, "CT Pixel Value Transformation")

// Frame Type value 1 of a held frame type is ORIGINAL (four values held).
bool IsOriginal(const CTImageFrameType& frameType)
{
    CTImage::PIXEL_DATA_CHARACTERISTICS n1 = CTImage::enumUnknownPixelDataCharacteristics;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS n2 = ImageCharacteristics::enumUnknownOOIImageCharacteristics;
    CTImage::IMAGE_FLAVOR n3 = CTImage::enumUnknownImageFlavor;
    CTImage::DERIVED_PIXEL_CONTRAST n4 = CTImage::enumUnknownDerivedPixelContrast;
    return frameType.GetFrameType(n1, n2, n3, n4) && n1 == CTImage::enumOriginal;
}

}  // namespace

CTMultiframeFunctionalGroupMacros::CTMultiframeFunctionalGroupMacros() = default;

CTMultiframeFunctionalGroupMacros::CTMultiframeFunctionalGroupMacros(const CTMultiframeFunctionalGroupMacros& macros) =
    default;

CTMultiframeFunctionalGroupMacros::~CTMultiframeFunctionalGroupMacros() = default;

CTMultiframeFunctionalGroupMacros& CTMultiframeFunctionalGroupMacros::operator=(
    const CTMultiframeFunctionalGroupMacros& macros)
{
    if (this != &macros) {
#define ZORVA_CT_ASSIGN(Stem, Type) m_pImpl->m_p##Stem.Assign(macros.m_pImpl->m_p##Stem);
        ZORVA_CT_FUNCTIONAL_GROUP_MACROS(ZORVA_CT_ASSIGN)
#undef ZORVA_CT_ASSIGN
    }
    return *this;
}

bool CTMultiframeFunctionalGroupMacros::operator==(const CTMultiframeFunctionalGroupMacros& macros) const
{
#define ZORVA_CT_EQUAL(Stem, Type)                             \
    if (!m_pImpl->m_p##Stem.Equals(macros.m_pImpl->m_p##Stem)) \
        return false;
    ZORVA_CT_FUNCTIONAL_GROUP_MACROS(ZORVA_CT_EQUAL)
#undef ZORVA_CT_EQUAL
    return true;
}

bool CTMultiframeFunctionalGroupMacros::operator!=(const CTMultiframeFunctionalGroupMacros& macros) const
{
    return !(*this == macros);
}

void CTMultiframeFunctionalGroupMacros::FreeMemory()
{
#define ZORVA_CT_DELETE(Stem, Type) m_pImpl->m_p##Stem.Delete();
    ZORVA_CT_FUNCTIONAL_GROUP_MACROS(ZORVA_CT_DELETE)
#undef ZORVA_CT_DELETE
}

bool CTMultiframeFunctionalGroupMacros::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool CTMultiframeFunctionalGroupMacros::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool CTMultiframeFunctionalGroupMacros::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplCTMultiframeFunctionalGroupMacros& r = *m_pImpl;
    bool bResult = true;
#define ZORVA_CT_READ(Stem, nGroup, nElement) \
    bResult = r.m_p##Stem.Read(manager.HasAttribute(Tag(nGroup, nElement)), manager, errorlog, bStrict) && bResult;
    ZORVA_CT_SEQUENCES(ZORVA_CT_READ)
#undef ZORVA_CT_READ
    return bResult;
}

bool CTMultiframeFunctionalGroupMacros::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplCTMultiframeFunctionalGroupMacros& r = *m_pImpl;
    bool bResult = true;
#define ZORVA_CT_WRITE(Stem, nGroup, nElement) bResult = r.m_p##Stem.Write(manager, errorlog) && bResult;
    ZORVA_CT_SEQUENCES(ZORVA_CT_WRITE)
#undef ZORVA_CT_WRITE
    return bResult;
}

bool CTMultiframeFunctionalGroupMacros::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const ImplCTMultiframeFunctionalGroupMacros& r = *m_pImpl;
    bool bResult = true;
#define ZORVA_CT_CHECK_OPTIONAL(Stem) bResult = r.m_p##Stem.Validate(manager, errorlog, true) && bResult;
    ZORVA_CT_OPTIONAL(ZORVA_CT_CHECK_OPTIONAL)
#undef ZORVA_CT_CHECK_OPTIONAL

    if (r.m_pCTXRayDetails.IsHeld()) {
        bResult = r.m_pCTXRayDetails.Validate(manager, errorlog, true) && bResult;
    } else if (r.m_pCTImageFrameType.IsHeld() && IsOriginal(*r.m_pCTImageFrameType.Get())) {
        errorlog.AddError(DcsString("CT Multiframe Functional Group Macros: CT X-Ray Details is required"));
        bResult = false;
    }

#define ZORVA_CT_CHECK_REQUIRED(Stem, pName)                                                         \
    if (r.m_p##Stem.IsHeld()) {                                                                      \
        bResult = r.m_p##Stem.Validate(manager, errorlog, true) && bResult;                          \
    } else {                                                                                         \
        errorlog.AddError(DcsString("CT Multiframe Functional Group Macros: " pName " is required")); \
        bResult = false;                                                                             \
    }
    ZORVA_CT_REQUIRED(ZORVA_CT_CHECK_REQUIRED)
#undef ZORVA_CT_CHECK_REQUIRED
    return bResult;
}

bool CTMultiframeFunctionalGroupMacros::IsOnlyOneNullAndValid(const CTMultiframeFunctionalGroupMacros& perFrame,
                                                              AttributeManager& manager, ErrorLog& errorlog) const
{
    const ImplCTMultiframeFunctionalGroupMacros& s = *m_pImpl;
    const ImplCTMultiframeFunctionalGroupMacros& p = *perFrame.m_pImpl;
    bool bResult = true;
#define ZORVA_CT_PAIR_CHECK_OPTIONAL(Stem) \
    bResult = FunctionalGroupChecks::Optional(s.m_p##Stem, p.m_p##Stem, manager, errorlog) && bResult;
    ZORVA_CT_PAIR_OPTIONAL(ZORVA_CT_PAIR_CHECK_OPTIONAL)
#undef ZORVA_CT_PAIR_CHECK_OPTIONAL

    if (IsFrameTypeOriginal(*this, perFrame, manager, errorlog))
        bResult = FunctionalGroupChecks::Required(s.m_pCTXRayDetails, p.m_pCTXRayDetails, manager, errorlog,
                                                  "CT X-Ray Details failed IsOnlyOneNullAndValid") &&
                  bResult;

#define ZORVA_CT_PAIR_CHECK_REQUIRED(Stem, pName)                                                    \
    bResult = FunctionalGroupChecks::Required(s.m_p##Stem, p.m_p##Stem, manager, errorlog,          \
                                              pName " failed IsOnlyOneNullAndValid") &&             \
              bResult;
    ZORVA_CT_REQUIRED(ZORVA_CT_PAIR_CHECK_REQUIRED)
#undef ZORVA_CT_PAIR_CHECK_REQUIRED
    return bResult;
}

bool CTMultiframeFunctionalGroupMacros::IsFrameTypeOriginal(const CTMultiframeFunctionalGroupMacros& shared,
                                                            const CTMultiframeFunctionalGroupMacros& perFrame,
                                                            AttributeManager& manager, ErrorLog& errorlog)
{
    const CTImageFrameType* pFrameType = shared.GetCTImageFrameType();
    if (!pFrameType)
        pFrameType = perFrame.GetCTImageFrameType();
    if (pFrameType)
        return IsOriginal(*pFrameType);

    // Neither item holds one: the manager's own Image Frame Type Sequence.
    const Tag sequenceTag(0x0018, 0x9329);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(sequenceTag, pSequence, false) || !pSequence)
        return false;
    if (pSequence->GetNumberOfItems() != 1) {
        errorlog.AddError(DcsString("SQ"), sequenceTag, DcsString("CT Image Frame Type Sequence must have one item"));
        return false;
    }
    AttributeManager* pItem = *pSequence->Begin();
    const Tag frameTypeTag(0x0008, 0x9007);
    AttributeString* pFrameTypeValues = nullptr;
    if (!pItem || !pItem->FindAttribute(frameTypeTag, pFrameTypeValues, false) || !pFrameTypeValues) {
        errorlog.AddError(DcsString("CS"), frameTypeTag, DcsString("Frame Type not found"));
        return false;
    }
    if (pFrameTypeValues->GetSize() != 4) {
        errorlog.AddError(DcsString("CS"), frameTypeTag, DcsString("Frame Type must have 4 values"));
        return false;
    }
    const DcsString* pFirst = (*pFrameTypeValues)[0];
    return pFirst && *pFirst == "ORIGINAL";
}

#define ZORVA_CT_ACCESSORS(Stem, Type) \
    ZORVA_FUNCTIONAL_GROUP_ACCESSOR_BODIES(CTMultiframeFunctionalGroupMacros, Stem, Type)
ZORVA_CT_FUNCTIONAL_GROUP_MACROS(ZORVA_CT_ACCESSORS)
#undef ZORVA_CT_ACCESSORS

CTMultiframeFunctionalGroupMacros::ImplCTMultiframeFunctionalGroupMacros* CTMultiframeFunctionalGroupMacros::GetImpl()
{
    return m_pImpl.Get();
}

const CTMultiframeFunctionalGroupMacros::ImplCTMultiframeFunctionalGroupMacros*
CTMultiframeFunctionalGroupMacros::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace CTTypes
}  // namespace ZORVA
