// The frame of reference of a user-level object (TDR, DX, CT, AIT2D, AIT3D): Frame Of
// Reference UID and Position Reference Indicator of the Frame of Reference module.
//
// A new mix-in, and one after FreeMemory, holds a freshly generated UID (valid UI
// text from the toolkit's generator, seeded by the system), so that two objects built
// apart never share a frame of reference unless one is copied, assigned or read from
// the other's data. Read, Write, copies, comparison: see ModuleUser.
#ifndef ZORVA_USERAPI_FRAMEOFREFERENCEUSER_H
#define ZORVA_USERAPI_FRAMEOFREFERENCEUSER_H

#include "modules/FrameOfReferenceModule.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

namespace MixinRecords {

// The record: the module with a generated UID at construction and after FreeMemory.
class FrameOfReferenceUserImpl : public FrameOfReferenceModule {
public:
    FrameOfReferenceUserImpl();
    FrameOfReferenceUserImpl(const FrameOfReferenceUserImpl& impl) = default;
    FrameOfReferenceUserImpl& operator=(const FrameOfReferenceUserImpl& impl) = default;
    // Both values released, then a new UID.
    void FreeMemory();
};

}  // namespace MixinRecords

// The setters store a value that passes its own check (UI, LO) and return false,
// keeping the old value, otherwise; the getters return copies.
#define ZORVA_FRAME_OF_REFERENCE_USER_FORWARDS(X)                                                                 \
    X(bool, SetFrameOfReferenceUID, (const DcsUniqueIdentifier& strUID), (strUID), , SetFrameOfReferenceUID)      \
    X(DcsUniqueIdentifier, GetFrameOfReferenceUID, (), (), const, GetFrameOfReferenceUID)                         \
    X(bool, SetPositionReferenceIndicator, (const DcsLongString& strIndicator), (strIndicator), ,                 \
      SetPositionReferenceIndicator)                                                                              \
    X(DcsString, GetPositionReferenceIndicator, (), (), const, GetPositionReferenceIndicator)

class FrameOfReferenceUser : public ModuleUser<FrameOfReferenceModule, MixinRecords::FrameOfReferenceUserImpl> {
public:
    typedef MixinRecords::FrameOfReferenceUserImpl FrameOfReferenceUserImpl;

    // Construction gives a generated UID and an empty indicator; a copy carries the
    // source's values, its UID included.

    ZORVA_FRAME_OF_REFERENCE_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)

    // Stores a newly generated UID; true.
    bool GenerateFrameOfReferenceUID();
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_FRAMEOFREFERENCEUSER_H
