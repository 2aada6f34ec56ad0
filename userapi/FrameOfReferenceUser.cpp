// The frame of reference mix-in.
#include "userapi/FrameOfReferenceUser.h"

namespace ZORVA {

namespace MixinRecords {

FrameOfReferenceUserImpl::FrameOfReferenceUserImpl()
{
    SetFrameOfReferenceUID(DcsUniqueIdentifier::CreateGUID());
}

void FrameOfReferenceUserImpl::FreeMemory()
{
    FrameOfReferenceModule::FreeMemory();
    SetFrameOfReferenceUID(DcsUniqueIdentifier::CreateGUID());
}

}  // namespace MixinRecords

#define ZORVA_FRAME_OF_REFERENCE_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(FrameOfReferenceUser, __VA_ARGS__)
ZORVA_FRAME_OF_REFERENCE_USER_FORWARDS(ZORVA_FRAME_OF_REFERENCE_USER_BODY)
#undef ZORVA_FRAME_OF_REFERENCE_USER_BODY

bool FrameOfReferenceUser::GenerateFrameOfReferenceUID()
{
    return SetFrameOfReferenceUID(DcsUniqueIdentifier::CreateGUID());
}

}  // namespace ZORVA
