// The image common mix-in.
#include "userapi/ImageCommonUser.h"

#include <string>

namespace ZORVA {

namespace MixinRecords {

ImageCommonUserImpl::ImageCommonUserImpl()
{
    SetCoordinateSystem(enumLHS);
    SetImageOrigin(enumMachine);
}

ImageCommonUserImpl::~ImageCommonUserImpl() = default;

void ImageCommonUserImpl::FreeMemory()
{
    ImageCommon::FreeMemory();
    SetCoordinateSystem(enumLHS);
    SetImageOrigin(enumMachine);
}

}  // namespace MixinRecords

namespace {

// Both values from one module into the other through the target's setters; one error
// per value refused ("UserImageCommon unable to <verb> ..."). True when none was.
bool Transfer(const ImageCommon& source, ImageCommon& target, ErrorLog& errorlog, const char* pVerb)
{
    const int nErrors = errorlog.NumErrors();
    const std::string strStart = std::string("UserImageCommon unable to ") + pVerb;
    if (!target.SetCoordinateSystem(source.GetCoordinateSystem()))
        errorlog.AddError(DcsString((strStart + " coordinate system").c_str()));
    if (!target.SetImageOrigin(source.GetImageOrigin()))
        errorlog.AddError(DcsString((strStart + " image origin").c_str()));
    return errorlog.NumErrors() == nErrors;
}

}  // namespace

bool ImageCommonUser::Read(const ImageCommon& common, ErrorLog& errorlog)
{
    return Transfer(common, *m_pImpl, errorlog, "read");
}

bool ImageCommonUser::Write(ImageCommon& common, ErrorLog& errorlog) const
{
    return Transfer(*m_pImpl, common, errorlog, "write");
}

#define ZORVA_IMAGE_COMMON_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(ImageCommonUser, __VA_ARGS__)
ZORVA_IMAGE_COMMON_USER_FORWARDS(ZORVA_IMAGE_COMMON_USER_BODY)
#undef ZORVA_IMAGE_COMMON_USER_BODY

}  // namespace ZORVA
