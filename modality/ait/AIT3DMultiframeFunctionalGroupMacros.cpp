// The AIT3D functional group item on one slot per macro: the read and the write walk the
// macros in the record's order; the checks take the required macros first, then the
// optional ones.
#include "modality/ait/AIT3DMultiframeFunctionalGroupMacros.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modality/ait/AIT3DImageFrameType.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/DerivationImageSequence.h"
#include "modules/FrameContentMacro.h"
#include "modules/FrameVoiLut.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlanePosition.h"
#include "modules/RealWorldValueMappingSequence.h"
#include "modules/ReferencedImageSequence.h"

namespace ZORVA {
namespace AIT3DTypes {

class AIT3DMultiframeFunctionalGroupMacros::ImplAIT3DMultiframeFunctionalGroupMacros {
public:
#define ZORVA_AIT3D_SLOT(Stem, Type) FunctionalGroupSlot<Type> m_p##Stem;
    ZORVA_AIT3D_FUNCTIONAL_GROUP_MACROS(ZORVA_AIT3D_SLOT)
#undef ZORVA_AIT3D_SLOT
};

namespace {

// The tag that marks each macro in an item, in the order of reading and writing:
// X(Stem, group, element). The AIT plane orientation also counts as present with the
// PRCS to RCS Orientation Vectors (4010,107E) alone.
#define ZORVA_AIT3D_SEQUENCES(X)                      \
    X(PixelMeasurement, 0x0028, 0x9110)               \
    X(FrameContent, 0x0020, 0x9111)                   \
    X(PlanePosition, 0x0020, 0x9113)                  \
    X(AitPlaneOrientation, 0x0020, 0x9116)            \
    X(ReferencedImage, 0x0008, 0x1140)                \
    X(DerivationImage, 0x0008, 0x9124)                \
    X(FrameVoiLut, 0x0028, 0x9132)                    \
    X(RealWorldValueMapping, 0x0040, 0x9096)          \
    X(AIT3DImageFrameType, 0x0018, 0x9329)            \
    X(PixelIntensityRelationshipLut, 0x0028, 0x9422)

// Required in both checks, in their order, with the name the messages use.
#define ZORVA_AIT3D_REQUIRED(X)                        \
    X(PixelMeasurement, "Pixel Measurement")           \
    X(PlanePosition, "Plane Position")                 \
    X(AitPlaneOrientation, "AIT Plane Orientation")    \
    X(AIT3DImageFrameType, "AIT 3D Image Frame Type")
// Optional in both checks, in their order.
#define ZORVA_AIT3D_OPTIONAL(X) \
    X(FrameContent) X(ReferencedImage) X(DerivationImage) X(FrameVoiLut) X(RealWorldValueMapping) \
    X(PixelIntensityRelationshipLut)

bool IsPresent(const AttributeManager& manager, uint16_t nGroup, uint16_t nElement)
{
    if (manager.HasAttribute(Tag(nGroup, nElement)))
        return true;
    return nGroup == 0x0020 && nElement == 0x9116 && manager.HasAttribute(Tag(0x4010, 0x107E));
}

}  // namespace

AIT3DMultiframeFunctionalGroupMacros::AIT3DMultiframeFunctionalGroupMacros() = default;

AIT3DMultiframeFunctionalGroupMacros::AIT3DMultiframeFunctionalGroupMacros(
    const AIT3DMultiframeFunctionalGroupMacros& macros) = default;

AIT3DMultiframeFunctionalGroupMacros::~AIT3DMultiframeFunctionalGroupMacros() = default;

AIT3DMultiframeFunctionalGroupMacros& AIT3DMultiframeFunctionalGroupMacros::operator=(
    const AIT3DMultiframeFunctionalGroupMacros& macros)
{
    if (this != &macros) {
#define ZORVA_AIT3D_ASSIGN(Stem, Type) m_pImpl->m_p##Stem.Assign(macros.m_pImpl->m_p##Stem);
        ZORVA_AIT3D_FUNCTIONAL_GROUP_MACROS(ZORVA_AIT3D_ASSIGN)
#undef ZORVA_AIT3D_ASSIGN
    }
    return *this;
}

bool AIT3DMultiframeFunctionalGroupMacros::operator==(const AIT3DMultiframeFunctionalGroupMacros& macros) const
{
#define ZORVA_AIT3D_EQUAL(Stem, Type)                          \
    if (!m_pImpl->m_p##Stem.Equals(macros.m_pImpl->m_p##Stem)) \
        return false;
    ZORVA_AIT3D_FUNCTIONAL_GROUP_MACROS(ZORVA_AIT3D_EQUAL)
#undef ZORVA_AIT3D_EQUAL
    return true;
}

bool AIT3DMultiframeFunctionalGroupMacros::operator!=(const AIT3DMultiframeFunctionalGroupMacros& macros) const
{
    return !(*this == macros);
}

void AIT3DMultiframeFunctionalGroupMacros::FreeMemory()
{
#define ZORVA_AIT3D_DELETE(Stem, Type) m_pImpl->m_p##Stem.Delete();
    ZORVA_AIT3D_FUNCTIONAL_GROUP_MACROS(ZORVA_AIT3D_DELETE)
#undef ZORVA_AIT3D_DELETE
}

bool AIT3DMultiframeFunctionalGroupMacros::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool AIT3DMultiframeFunctionalGroupMacros::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool AIT3DMultiframeFunctionalGroupMacros::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplAIT3DMultiframeFunctionalGroupMacros& r = *m_pImpl;
    bool bResult = true;
#define ZORVA_AIT3D_READ(Stem, nGroup, nElement) \
    bResult = r.m_p##Stem.Read(IsPresent(manager, nGroup, nElement), manager, errorlog, bStrict) && bResult;
    ZORVA_AIT3D_SEQUENCES(ZORVA_AIT3D_READ)
#undef ZORVA_AIT3D_READ
    return bResult;
}

bool AIT3DMultiframeFunctionalGroupMacros::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplAIT3DMultiframeFunctionalGroupMacros& r = *m_pImpl;
    bool bResult = true;
#define ZORVA_AIT3D_WRITE(Stem, Type) bResult = r.m_p##Stem.Write(manager, errorlog) && bResult;
    ZORVA_AIT3D_FUNCTIONAL_GROUP_MACROS(ZORVA_AIT3D_WRITE)
#undef ZORVA_AIT3D_WRITE
    return bResult;
}

bool AIT3DMultiframeFunctionalGroupMacros::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const ImplAIT3DMultiframeFunctionalGroupMacros& r = *m_pImpl;
    bool bResult = true;
#define ZORVA_AIT3D_CHECK_REQUIRED(Stem, pName)                                 \
    if (r.m_p##Stem.IsHeld()) {                                                 \
        bResult = r.m_p##Stem.Validate(manager, errorlog, true) && bResult;     \
    } else {                                                                    \
        errorlog.AddError(DcsString("Missing required module " pName));         \
        bResult = false;                                                        \
    }
    ZORVA_AIT3D_REQUIRED(ZORVA_AIT3D_CHECK_REQUIRED)
#undef ZORVA_AIT3D_CHECK_REQUIRED
#define ZORVA_AIT3D_CHECK_OPTIONAL(Stem) bResult = r.m_p##Stem.Validate(manager, errorlog, true) && bResult;
    ZORVA_AIT3D_OPTIONAL(ZORVA_AIT3D_CHECK_OPTIONAL)
#undef ZORVA_AIT3D_CHECK_OPTIONAL
    return bResult;
}

bool AIT3DMultiframeFunctionalGroupMacros::IsOnlyOneNullAndValid(const AIT3DMultiframeFunctionalGroupMacros& perFrame,
                                                                 AttributeManager& manager, ErrorLog& errorlog) const
{
    const ImplAIT3DMultiframeFunctionalGroupMacros& s = *m_pImpl;
    const ImplAIT3DMultiframeFunctionalGroupMacros& p = *perFrame.m_pImpl;
    bool bResult = true;
#define ZORVA_AIT3D_PAIR_CHECK_REQUIRED(Stem, pName)                                             \
    bResult = FunctionalGroupChecks::Required(s.m_p##Stem, p.m_p##Stem, manager, errorlog,      \
                                              pName " failed IsOnlyOneNullAndValid") &&         \
              bResult;
    ZORVA_AIT3D_REQUIRED(ZORVA_AIT3D_PAIR_CHECK_REQUIRED)
#undef ZORVA_AIT3D_PAIR_CHECK_REQUIRED
#define ZORVA_AIT3D_PAIR_CHECK_OPTIONAL(Stem) \
    bResult = FunctionalGroupChecks::Optional(s.m_p##Stem, p.m_p##Stem, manager, errorlog) && bResult;
    ZORVA_AIT3D_OPTIONAL(ZORVA_AIT3D_PAIR_CHECK_OPTIONAL)
#undef ZORVA_AIT3D_PAIR_CHECK_OPTIONAL
    return bResult;
}

#define ZORVA_AIT3D_ACCESSORS(Stem, Type) \
    ZORVA_FUNCTIONAL_GROUP_ACCESSOR_BODIES(AIT3DMultiframeFunctionalGroupMacros, Stem, Type)
ZORVA_AIT3D_FUNCTIONAL_GROUP_MACROS(ZORVA_AIT3D_ACCESSORS)
#undef ZORVA_AIT3D_ACCESSORS

AIT3DMultiframeFunctionalGroupMacros::ImplAIT3DMultiframeFunctionalGroupMacros*
AIT3DMultiframeFunctionalGroupMacros::GetImpl()
{
    return m_pImpl.Get();
}

const AIT3DMultiframeFunctionalGroupMacros::ImplAIT3DMultiframeFunctionalGroupMacros*
AIT3DMultiframeFunctionalGroupMacros::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace AIT3DTypes
}  // namespace ZORVA
