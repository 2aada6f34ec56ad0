// The image common module: its two enumerations on a field table for the write,
// comparison and release; the version rule and the text mapping of the reads, and
// the check, by hand.
#include "modules/ImageCommon.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/AttributeAccess.h"
#include "modules/DicosVersionIsV02OrV02A.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class ImageCommon::ImageCommonImpl {
public:
    ImageCommon::IMAGE_ORIGIN m_nImageOrigin = ImageCommon::enumUnknownImageOrigin;                 // (0008,0118)
    ImageCommon::COORDINATE_SYSTEM m_nCoordinateSystem = ImageCommon::enumUnknownCoordinateSystem;  // (0008,2108)
};

namespace {

using namespace ModuleFields;
using ModuleFields::enumType1;
typedef ImageCommon::ImageCommonImpl Impl;

// The enumerations travel as their code-string texts; a value outside the list is
// written as an empty text.
struct ImageOriginText {
    typedef DcsCodeString ReadAs;
    typedef DcsCodeString WriteAs;
    static void Load(const DcsCodeString& wire, ImageCommon::IMAGE_ORIGIN& held)
    {
        held = ImageCommon::ImageOriginFromString(wire);
    }
    static void Save(ImageCommon::IMAGE_ORIGIN held, DcsCodeString& wire)
    {
        wire = ImageCommon::ImageOriginToString(held);
    }
};
struct CoordinateSystemText {
    typedef DcsCodeString ReadAs;
    typedef DcsCodeString WriteAs;
    static void Load(const DcsCodeString& wire, ImageCommon::COORDINATE_SYSTEM& held)
    {
        held = ImageCommon::CoordinateSystemFromString(wire);
    }
    static void Save(ImageCommon::COORDINATE_SYSTEM held, DcsCodeString& wire)
    {
        wire = ImageCommon::CoordinateSystemToString(held);
    }
};

// Written in this order, every time (an unset value as an empty text).
constexpr FieldOf<Impl, ImageCommon::COORDINATE_SYSTEM, CoordinateSystemText> kCoordinateSystem(
    &Impl::m_nCoordinateSystem,
    {0x0008, 0x2108, "Coordinate System", "CS", enumType1, enumReadNone, enumWriteValue, enumValidateNone,
        {"Missing Required attribute Coordinate System", "Coordinate System must have 1 value",
            "Unable to save Coordinate System in manager", "Coordinate System must be valid",
            "Coordinate System is invalid"}});
constexpr FieldOf<Impl, ImageCommon::IMAGE_ORIGIN, ImageOriginText> kImageOrigin(&Impl::m_nImageOrigin,
    {0x0008, 0x0118, "Image Origin", "CS", enumType1, enumReadNone, enumWriteValue, enumValidateNone,
        {"Missing Required attribute Image Origin", "Image Origin must have 1 value",
            "Unable to save Image Origin in manager", "Image Origin must be valid", "Image Origin is invalid"}});
constexpr const Field<Impl>* kFields[] = {&kCoordinateSystem, &kImageOrigin};
constexpr FieldTable<Impl> kTable(kFields);

// The single value of one of the two attributes, looked up with the field's texts:
// true with the text when the attribute holds exactly one value.
bool ReadOneText(
    const FieldSpec& spec, AttributeManager& manager, ErrorLog& errorlog, bool bRequired, DcsCodeString& text)
{
    AttributeString* pAttribute = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(Tag(spec.nGroup, spec.nElement), DcsString(spec.pVR), 1, pAttribute,
            manager, errorlog, bRequired, spec.texts.pNotFound, spec.texts.pValueCount, false, false, false))
        return false;
    const DcsString* pValue = (*pAttribute)[0];
    text = pValue ? DcsCodeString(*pValue) : DcsCodeString();
    return true;
}

void LogNotValid(const FieldSpec& spec, const char* pFormat, const DcsString& value, ErrorLog& errorlog)
{
    DcsString message;
    FormatString(message, pFormat, value.Get() ? value.Get() : "");
    errorlog.AddError(DcsString(spec.pVR), spec.nGroup, spec.nElement, message);
}

}  // namespace

ImageCommon::ImageCommon() = default;

ImageCommon::ImageCommon(const ImageCommon& common) = default;

ImageCommon::~ImageCommon() = default;

ImageCommon& ImageCommon::operator=(const ImageCommon& common)
{
    if (this != &common)
        *m_pImpl = *common.m_pImpl;
    return *this;
}

bool ImageCommon::operator==(const ImageCommon& common) const
{
    return kTable.Equal(*m_pImpl, *common.m_pImpl);
}

bool ImageCommon::operator!=(const ImageCommon& common) const
{
    return !(*this == common);
}

void ImageCommon::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool ImageCommon::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, true);
}

bool ImageCommon::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool ImageCommon::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    bool bOldVersion = false;
    DcsString strVersion;
    if (bStrict) {
        if (!GetDicosVersion(manager, strVersion, errorlog))
            return false;
        bOldVersion = DicosVersionIsV02OrV02A(strVersion);
    }
    const bool bRequired = bStrict && !bOldVersion;

    DcsCodeString text;
    const FieldSpec& system = kCoordinateSystem.Spec();
    if (ReadOneText(system, manager, errorlog, bRequired, text)) {
        const COORDINATE_SYSTEM nSystem = CoordinateSystemFromString(text);
        if (nSystem != enumUnknownCoordinateSystem)
            m_pImpl->m_nCoordinateSystem = nSystem;
        else
            LogNotValid(system, "Coordinate System is not valid Value=%s", text, errorlog);
    } else if (bOldVersion) {
        m_pImpl->m_nCoordinateSystem = enumLHS;
    }

    const FieldSpec& origin = kImageOrigin.Spec();
    if (ReadOneText(origin, manager, errorlog, bRequired, text)) {
        const IMAGE_ORIGIN nOrigin = ImageOriginFromString(text);
        if (nOrigin != enumUnknownImageOrigin)
            m_pImpl->m_nImageOrigin = nOrigin;
        else
            LogNotValid(origin, "Image Origin is not valid Value=%s", text, errorlog);
    } else if (bOldVersion) {
        m_pImpl->m_nImageOrigin = enumMachine;
        std::string warning = "Image Origin set to MACHINE for DICOS version ";
        if (strVersion.Get())
            warning.append(strVersion.Get(), strVersion.GetLength());
        errorlog.AddWarning(DcsString(origin.pVR), origin.nGroup, origin.nElement, DcsString(warning.c_str()));
    }
    return errorlog.NumErrors() == nErrors;
}

bool ImageCommon::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).NoNewErrors();
}

bool ImageCommon::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    if (!IsValidImageOrigin(m_pImpl->m_nImageOrigin)) {
        const FieldSpec& spec = kImageOrigin.Spec();
        errorlog.AddError(DcsString(spec.pVR), spec.nGroup, spec.nElement, DcsString(spec.texts.pMustHaveValue));
    }
    if (!IsValidCoordinateSystem(m_pImpl->m_nCoordinateSystem)) {
        const FieldSpec& spec = kCoordinateSystem.Spec();
        errorlog.AddError(DcsString(spec.pVR), spec.nGroup, spec.nElement, DcsString(spec.texts.pMustHaveValue));
    }
    return errorlog.NumErrors() == nErrors;
}

bool ImageCommon::SetImageOrigin(IMAGE_ORIGIN nImageOrigin)
{
    if (!IsValidImageOrigin(nImageOrigin))
        return false;
    m_pImpl->m_nImageOrigin = nImageOrigin;
    return true;
}

bool ImageCommon::SetCoordinateSystem(COORDINATE_SYSTEM nCoordinateSystem)
{
    if (!IsValidCoordinateSystem(nCoordinateSystem))
        return false;
    m_pImpl->m_nCoordinateSystem = nCoordinateSystem;
    return true;
}

ImageCommon::IMAGE_ORIGIN ImageCommon::GetImageOrigin() const
{
    return m_pImpl->m_nImageOrigin;
}

ImageCommon::COORDINATE_SYSTEM ImageCommon::GetCoordinateSystem() const
{
    return m_pImpl->m_nCoordinateSystem;
}

DcsCodeString ImageCommon::GetImageOriginAsString() const
{
    return ImageOriginToString(m_pImpl->m_nImageOrigin);
}

DcsCodeString ImageCommon::GetCoordinateSystemAsString() const
{
    return CoordinateSystemToString(m_pImpl->m_nCoordinateSystem);
}

bool ImageCommon::IsValidImageOrigin(IMAGE_ORIGIN nImageOrigin)
{
    return nImageOrigin >= enumMachine && nImageOrigin <= enumAugmented;
}

bool ImageCommon::IsValidImageOrigin(const DcsString& strImageOrigin)
{
    return ImageOriginFromString(strImageOrigin) != enumUnknownImageOrigin;
}

bool ImageCommon::IsValidCoordinateSystem(COORDINATE_SYSTEM nCoordinateSystem)
{
    return nCoordinateSystem == enumLHS || nCoordinateSystem == enumRHS;
}

bool ImageCommon::IsValidCoordinateSystem(const DcsString& strCoordinateSystem)
{
    return CoordinateSystemFromString(strCoordinateSystem) != enumUnknownCoordinateSystem;
}

ImageCommon::IMAGE_ORIGIN ImageCommon::ImageOriginFromString(const DcsString& strImageOrigin)
{
    if (strImageOrigin == "MACHINE")
        return enumMachine;
    if (strImageOrigin == "SYNTHETIC")
        return enumSynthetic;
    if (strImageOrigin == "AUGMENTED")
        return enumAugmented;
    return enumUnknownImageOrigin;
}

ImageCommon::COORDINATE_SYSTEM ImageCommon::CoordinateSystemFromString(const DcsString& strCoordinateSystem)
{
    if (strCoordinateSystem == "RHS")
        return enumRHS;
    if (strCoordinateSystem == "LHS")
        return enumLHS;
    return enumUnknownCoordinateSystem;
}

DcsCodeString ImageCommon::ImageOriginToString(IMAGE_ORIGIN nImageOrigin)
{
    switch (nImageOrigin) {
    case enumMachine:
        return DcsCodeString("MACHINE");
    case enumSynthetic:
        return DcsCodeString("SYNTHETIC");
    case enumAugmented:
        return DcsCodeString("AUGMENTED");
    default:
        return DcsCodeString("");
    }
}

DcsCodeString ImageCommon::CoordinateSystemToString(COORDINATE_SYSTEM nCoordinateSystem)
{
    switch (nCoordinateSystem) {
    case enumLHS:
        return DcsCodeString("LHS");
    case enumRHS:
        return DcsCodeString("RHS");
    default:
        return DcsCodeString("");
    }
}

}  // namespace ZORVA
