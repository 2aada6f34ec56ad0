// The AIT2D image module. The own values are coded texts read ignoring letter case, a
// signed sign, a YES/NO flag, a VOI LUT that depends on the series' Presentation
// Intent Type and a two-valued Image Type, so they are read, written and checked by
// hand on the attribute access templates.
#include "modality/ait/AIT2DImage.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "core/Array1D.h"
#include "core/ErrorLog.h"
#include "modality/ait/AIT2DSeries.h"
#include "modules/AttributeAccess.h"
#include "modules/DefinedTerms.h"
#include "modules/ImageTypeValues.h"
#include "modules/VoiLut.h"

namespace ZORVA {
namespace AIT2DTypes {

class AIT2DImage::ImplAIT2DImage {
public:
    AIT_DEVICE_TYPE m_nDeviceType = enumUnknownAitDeviceType;
    PIXEL_INTENSITY_RELATIONSHIP m_nRelationship = enumUnknownPixelIntensityRelationship;
    PIXEL_INTENSITY_RELATIONSHIP_SIGN m_nSign = enumUnknownPixelIntensityRelationshipSign;
    DcsLongString m_strProcessingDescription;
    DcsLongString m_strProcessingCode;
    bool m_bCalibrationImage = false;
    VoiLut m_voiLut;
    ImageType::PIXEL_DATA_CHARACTERISTICS m_nPixelDataCharacteristics = ImageType::enumUnknownPixelDataCharacteristics;
    AIT_IMAGE_CHARACTERISTICS m_nImageCharacteristics = enumUnknownAITImageCharacteristics;
};

namespace {

typedef AIT2DImage::ImplAIT2DImage Impl;

// The descriptors of the own attributes.
const TagInfo kDeviceType(Tag(0x4010, 0x1070), "AIT Device type", "CS");
const TagInfo kRelationship(Tag(0x0028, 0x1040), "Pixel Intensity Relationship", "CS");
const TagInfo kSign(Tag(0x0028, 0x1041), "Pixel Intensity Relationship Sign", "SS");
const TagInfo kProcessingDescription(Tag(0x0018, 0x1400), "Acquisition Device Description", "LO");
const TagInfo kProcessingCode(Tag(0x0018, 0x1401), "Acquisition Device Code", "LO");
const TagInfo kCalibrationImage(Tag(0x0050, 0x0004), "Calibration Image", "CS");
const TagInfo kPresentationIntentType(Tag(0x0008, 0x0068), "Presentation Intent Type Table 38", "CS");
const TagInfo kImageType(Tag(0x0008, 0x0008), "Image Type", "CS");

const char* DeviceText(int nCode)
{
    switch (nCode) {
    case AIT2DImage::enumPassiveMMW: return DefinedTerms::GetPassiveMMW();
    case AIT2DImage::enumActiveMMW: return DefinedTerms::GetActiveMMW();
    case AIT2DImage::enumXBS: return DefinedTerms::GetXBS();
    case AIT2DImage::enumTX: return DefinedTerms::GetTX();
    case AIT2DImage::enumTHZ: return DefinedTerms::GetTHZ();
    case AIT2DImage::enumActiveIR: return DefinedTerms::GetActiveIR();
    case AIT2DImage::enumPassiveIR: return DefinedTerms::GetPassiveIR();
    case AIT2DImage::enumHDActiveMMW: return DefinedTerms::GetHDActiveMMW();
    case AIT2DImage::enumWTActiveMMW: return DefinedTerms::GetWTActiveMMW();
    default: return "";
    }
}

const char* RelationshipText(int nCode)
{
    return nCode == AIT2DImage::enumLin ? "LIN" : nCode == AIT2DImage::enumLog ? "LOG" : "";
}

const char* SignText(int nCode)
{
    return nCode == AIT2DImage::enumPlusOne ? "1" : nCode == AIT2DImage::enumMinusOne ? "-1" : "";
}

void AddError(ErrorLog& errorlog, const TagInfo& tagInfo, const char* pMessage)
{
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), DcsString(pMessage));
}

void AddFormattedError(ErrorLog& errorlog, const TagInfo& tagInfo, const char* pFormat, const char* pValue)
{
    DcsString message;
    FormatString(message, pFormat, pValue);
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), message);
}

enum TEXT_STATE { enumTextAbsent, enumTextEmpty, enumTextRead };

// A coded text of this manager, looked up without the CS checks so that a text in
// another letter case still reaches the caller's comparison. An absent required
// attribute and an empty one are reported as the attribute templates report them.
TEXT_STATE FetchText(AttributeManager& manager, ErrorLog& errorlog, const TagInfo& tagInfo, bool bRequired,
                     DcsString& strValue)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(tagInfo.GetTag(), pAttribute, false) || !pAttribute) {
        if (bRequired)
            AddFormattedError(errorlog, tagInfo, "%s required attribute not found", tagInfo.GetName());
        return enumTextAbsent;
    }
    if (pAttribute->GetSize() == 0 || pAttribute->GetSizeInBytes() == 0) {
        if (bRequired)
            AttributeAccessDetail::LogError(
                errorlog, pAttribute->GetVR(), tagInfo.GetTag(),
                "%s required attribute must not be empty. Type 1 and 1C attributes must have non-NULL data.",
                tagInfo.GetName());
        else
            AttributeAccessDetail::LogWarning(errorlog, pAttribute->GetVR(), tagInfo.GetTag(),
                                              "%s optional attribute has VM=0", tagInfo.GetName());
        return enumTextEmpty;
    }
    if (!pAttribute->GetValue(strValue))
        return enumTextEmpty;
    return enumTextRead;
}

// The Presentation Intent Type of the data set is "FOR PRESENTATION".
bool IsForPresentation(AttributeManager& manager)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(kPresentationIntentType.GetTag(), pAttribute, true) || !pAttribute ||
        pAttribute->GetSize() == 0 || !(*pAttribute)[0])
        return false;
    return AIT2DSeries::PresentationIntentTypeFromText(*(*pAttribute)[0]) == AIT2DSeries::enumPresentation;
}

}  // namespace

DcsString AITDeviceTypeToString(AIT2DImage::AIT_DEVICE_TYPE nDeviceType)
{
    return DcsString(DeviceText(nDeviceType));
}

DcsString CalibrationImageToString(bool bCalibrationImage)
{
    return DcsString(bCalibrationImage ? "YES" : "NO");
}

// ---- Construction, copy, comparison ------------------------------------------------

AIT2DImage::AIT2DImage()
{
    ImageType::Reset();
    ImagePixelMacro::SetSamplesPerPixel(1);
}

AIT2DImage::AIT2DImage(const AIT2DImage& image)
    : ImagePixelModule(image), GeneralImageModule(image), ImageCommon(image), m_pImpl(image.m_pImpl)
{
    ImageType::Reset();
    ImagePixelMacro::SetSamplesPerPixel(1);
}

AIT2DImage::~AIT2DImage() = default;

AIT2DImage& AIT2DImage::operator=(const AIT2DImage& image)
{
    if (this == &image)
        return *this;
    ImagePixelModule::operator=(image);
    GeneralImageModule::operator=(image);
    ImageCommon::operator=(image);
    m_pImpl = image.m_pImpl;
    return *this;
}

bool AIT2DImage::operator==(const AIT2DImage& image) const
{
    if (!ImagePixelModule::operator==(image) || !GeneralImageModule::operator==(image) ||
        !ImageCommon::operator==(image))
        return false;
    const Impl& a = *m_pImpl;
    const Impl& b = *image.m_pImpl;
    return a.m_nDeviceType == b.m_nDeviceType && a.m_nRelationship == b.m_nRelationship && a.m_nSign == b.m_nSign &&
           a.m_strProcessingDescription == b.m_strProcessingDescription &&
           a.m_strProcessingCode == b.m_strProcessingCode && a.m_bCalibrationImage == b.m_bCalibrationImage &&
           a.m_voiLut == b.m_voiLut && a.m_nPixelDataCharacteristics == b.m_nPixelDataCharacteristics &&
           a.m_nImageCharacteristics == b.m_nImageCharacteristics;
}

bool AIT2DImage::operator!=(const AIT2DImage& image) const
{
    return !(*this == image);
}

// ---- Module operations ----------------------------------------------------------------

void AIT2DImage::FreeMemory()
{
    ImagePixelModule::FreeMemory();  // the macro, the provider URL and the padding range limits
    GeneralImageModule::FreeMemory();
    ImageCommon::FreeMemory();
    m_pImpl = ImplHolder<ImplAIT2DImage>();
    ImageType::Reset();
    ImagePixelMacro::SetSamplesPerPixel(1);
}

bool AIT2DImage::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImagePixelModule::SetAttributes(manager, errorlog);
    GeneralImageModule::SetAttributes(manager, errorlog);
    ImageCommon::SetAttributes(manager, errorlog);
    m_pImpl = ImplHolder<ImplAIT2DImage>();  // a strict read starts from nothing
    ReadOwn(manager, errorlog, true);
    return errorlog.NumErrors() == nErrors;
}

bool AIT2DImage::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImagePixelModule::UpdateAttributes(manager, errorlog);
    GeneralImageModule::UpdateAttributes(manager, errorlog);
    ImageCommon::UpdateAttributes(manager, errorlog);
    ReadOwn(manager, errorlog, false);
    return errorlog.NumErrors() == nErrors;
}

bool AIT2DImage::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImagePixelModule::GetAttributes(manager, errorlog);
    GeneralImageModule::GetAttributes(manager, errorlog);
    ImageCommon::GetAttributes(manager, errorlog);
    WriteOwn(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool AIT2DImage::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImagePixelModule::IsValid(manager, errorlog);
    GeneralImageModule::IsValid(manager, errorlog);
    ImageCommon::IsValid(manager, errorlog);

    if (GetSamplesPerPixel() != 1) {
        DcsString message;
        FormatString(message, "AIT 2D Image 'Samples Per Pixel' must be 1. Value=%d", int(GetSamplesPerPixel()));
        errorlog.AddError(DcsString("US"), Tag(0x0028, 0x0002), message);
    }
    const PHOTOMETRIC_INTERPRETATION nPhotometric = GetPhotometricInterpretation();
    if (nPhotometric != enumMonochrome1 && nPhotometric != enumMonochrome2 && nPhotometric != enumPaletteColor) {
        DcsString message;
        FormatString(message,
                     "AIT 2D Image 'Photometric Interpretation' must be one of "
                     "[MONOCHROM1,MONOCHROME1,PALETTE COLOR]. Value=%s",
                     GetPhotometricInterpretationString().Get());
        errorlog.AddError(DcsString("CS"), Tag(0x0028, 0x0004), message);
    }
    if (GetPixelRepresentation() != enumUnsignedInteger && !HasFloatPixelData())
        errorlog.AddError(DcsString("US"), Tag(0x0028, 0x0103),
                          DcsString("AIT 2D Image 'Pixel Representation' must be 0x000H = Unsigned Integer"));

    const Impl& impl = *m_pImpl;
    if (impl.m_nPixelDataCharacteristics != ImageType::enumOriginal &&
        impl.m_nPixelDataCharacteristics != ImageType::enumDerived)
        AddError(errorlog, kImageType,
                 impl.m_nPixelDataCharacteristics == ImageType::enumUnknownPixelDataCharacteristics
                     ? "Pixel Data Characteristics, Image Type value 1, is required"
                     : "Pixel Data Characteristics, Image Type value 1, is invalid");
    if (!IsValidAITImageCharacteristics(int(impl.m_nImageCharacteristics)))
        AddError(errorlog, kImageType, "Image Characteristics, Image Type value 2, is invalid");

    ValidateOwn(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool AIT2DImage::ReadOwn(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    Impl& impl = *m_pImpl;
    DcsString strValue;

    // 1. AIT Device Type, ignoring letter case.
    switch (FetchText(manager, errorlog, kDeviceType, bStrict, strValue)) {
    case enumTextEmpty:
        AddError(errorlog, kDeviceType, "AIT 2D Image 'AIT Device Type' cannot have VM=0");
        break;
    case enumTextRead: {
        int nFound = 0;
        for (int nCode = enumPassiveMMW; nCode <= enumWTActiveMMW && !nFound; ++nCode)
            if (strValue.IsEqualIgnoreCase(DeviceText(nCode)))
                nFound = nCode;
        if (nFound)
            impl.m_nDeviceType = static_cast<AIT_DEVICE_TYPE>(nFound);
        else
            AddFormattedError(errorlog, kDeviceType, "AIT 2D Image 'AIT Device Type' is invalid. Value=%s",
                              strValue.Get());
        break;
    }
    default:
        break;
    }

    // 2. Pixel Intensity Relationship, ignoring letter case.
    switch (FetchText(manager, errorlog, kRelationship, bStrict, strValue)) {
    case enumTextEmpty:
        AddError(errorlog, kRelationship, "AIT 2D Image 'Pixel Intensity Relationship' cannot have VM=0");
        break;
    case enumTextRead:
        if (strValue.IsEqualIgnoreCase("LIN"))
            impl.m_nRelationship = enumLin;
        else if (strValue.IsEqualIgnoreCase("LOG"))
            impl.m_nRelationship = enumLog;
        else if (strValue.IsEmpty())
            impl.m_nRelationship = enumUnknownPixelIntensityRelationship;
        else
            AddFormattedError(errorlog, kRelationship,
                              "AIT 2D Image 'Pixel Intensity Relationship' must be one of [LIN,LOG]. Value=%s",
                              strValue.Get());
        break;
    default:
        break;
    }

    // 3. Pixel Intensity Relationship Sign: 1 or -1.
    {
        AttributeSignedInt16Bit* pSign = nullptr;
        short nSign = 0;
        const GetAttributeValueResult nResult =
            GetAttributeValue<short>(pSign, nSign, kSign, manager, nullptr, errorlog, bStrict, false);
        if (pSign && pSign->GetSizeInBytes() == 0) {
            AddError(errorlog, kSign, "AIT 2D Image 'Pixel Intensity Relationship Sign' cannot have VM=0");
        } else if (nResult == enumAttributeRead) {
            if (nSign == 1) {
                impl.m_nSign = enumPlusOne;
            } else if (nSign == -1) {
                impl.m_nSign = enumMinusOne;
            } else {
                DcsString message;
                FormatString(message, "AIT 2D Image 'Pixel Intensity Relationship Sign' must be one of [1,-1]. Value=%d",
                             int(nSign));
                errorlog.AddError(DcsString("SS"), kSign.GetTag(), message);
            }
        }
    }

    // 4. and 5. The processing description and code, optional.
    {
        AttributeString* pAttribute = nullptr;
        GetAttributeValue<DcsLongString>(pAttribute, impl.m_strProcessingDescription, kProcessingDescription, manager,
                                         nullptr, errorlog, false, false);
        if (pAttribute && pAttribute->GetSizeInBytes() == 0)
            AddError(errorlog, kProcessingDescription,
                     "AIT 2D Image 'Acquisition Device Processing Description' cannot have VM=0");
        pAttribute = nullptr;
        GetAttributeValue<DcsLongString>(pAttribute, impl.m_strProcessingCode, kProcessingCode, manager, nullptr,
                                         errorlog, false, false);
        if (pAttribute && pAttribute->GetSizeInBytes() == 0)
            AddError(errorlog, kProcessingCode, "AIT 2D Image 'Acquisition Device Processing Code' cannot have VM=0");
    }

    // 6. Calibration Image: exactly YES or NO.
    switch (FetchText(manager, errorlog, kCalibrationImage, false, strValue)) {
    case enumTextEmpty:
        AddError(errorlog, kCalibrationImage, "AIT 2D Image 'Calibration Image' cannot have VM=0");
        break;
    case enumTextRead:
        if (strValue == "YES")
            impl.m_bCalibrationImage = true;
        else if (strValue == "NO")
            impl.m_bCalibrationImage = false;
        else
            AddFormattedError(errorlog, kCalibrationImage,
                              "AIT 2D Image 'Calibration Image' must be one of [YES,NO]. Value=%s", strValue.Get());
        break;
    default:
        break;
    }

    // 7. VOI LUT, for images meant for presentation only.
    if (IsForPresentation(manager)) {
        if (bStrict)
            impl.m_voiLut.SetAttributes(manager, errorlog);
        else
            impl.m_voiLut.UpdateAttributes(manager, errorlog);
    }

    // 8. Image Type: two values.
    AttributeString* pImageType = nullptr;
    if (!manager.FindAttribute(kImageType.GetTag(), pImageType, false) || !pImageType) {
        if (bStrict)
            AddError(errorlog, kImageType, "Image Type is required");
    } else if (pImageType->GetSize() == 0 && !bStrict) {
        // present without values: nothing to take
    } else if (pImageType->GetSize() < 2) {
        AddError(errorlog, kImageType, "Image Type must have at least 2 values");
    } else {
        const DcsString strValue1 = (*pImageType)[0] ? *(*pImageType)[0] : DcsString();
        const DcsString strValue2 = (*pImageType)[1] ? *(*pImageType)[1] : DcsString();
        impl.m_nPixelDataCharacteristics = PixelDataCharacteristicsFromString(strValue1);
        impl.m_nImageCharacteristics =
            static_cast<AIT_IMAGE_CHARACTERISTICS>(AITImageCharacteristicsFromString(strValue2.Get()));
        if (impl.m_nImageCharacteristics == enumUnknownAITImageCharacteristics) {
            impl.m_nImageCharacteristics = enumEmptyAITImageCharacteristics;
            errorlog.AddWarning(DcsString("CS"), kImageType.GetTag(),
                                DcsString("Image Characteristics, Image Type value 2, updated to NULL"));
        }
        if (impl.m_nPixelDataCharacteristics != ImageType::enumOriginal &&
            impl.m_nPixelDataCharacteristics != ImageType::enumDerived) {
            DcsString message;
            FormatString(message, "Pixel Data Characteristics, Image Type value 1, is invalid \"%s\"",
                         strValue1.Get());
            errorlog.AddError(DcsString("CS"), kImageType.GetTag(), message);
        }
    }
    return errorlog.NumErrors() == nErrors;
}

void AIT2DImage::WriteOwn(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    SetAttributeValue<DcsCodeString>(DcsCodeString(DeviceText(impl.m_nDeviceType)), kDeviceType, manager,
                                     kDeviceType.GetName(), errorlog);
    SetAttributeValue<DcsCodeString>(DcsCodeString(RelationshipText(impl.m_nRelationship)), kRelationship, manager,
                                     kRelationship.GetName(), errorlog);
    if (impl.m_nSign == enumPlusOne || impl.m_nSign == enumMinusOne)
        SetAttributeValue<short>(short(impl.m_nSign == enumPlusOne ? 1 : -1), kSign, manager, kSign.GetName(),
                                 errorlog);
    else
        AddError(errorlog, kSign, "AIT 2D Image 'Pixel Intensity Relationship' invalid in GetAttributes.");
    SetAttributeValueIfValid<DcsLongString>(impl.m_strProcessingDescription, kProcessingDescription, manager, nullptr,
                                            errorlog);
    SetAttributeValueIfValid<DcsLongString>(impl.m_strProcessingCode, kProcessingCode, manager, nullptr, errorlog);
    SetAttributeValue<DcsCodeString>(DcsCodeString(impl.m_bCalibrationImage ? "YES" : "NO"), kCalibrationImage,
                                     manager, kCalibrationImage.GetName(), errorlog);
    if (IsForPresentation(manager))
        impl.m_voiLut.GetAttributes(manager, errorlog);

    if ((impl.m_nPixelDataCharacteristics == ImageType::enumOriginal ||
         impl.m_nPixelDataCharacteristics == ImageType::enumDerived) &&
        IsValidAITImageCharacteristics(int(impl.m_nImageCharacteristics))) {
        Array1D<DcsCodeString> values;
        AttributeString* pImageType = nullptr;
        if (!values.SetSize(2, false) || !manager.FindOrCreateAttribute(kImageType.GetTag(), pImageType, true, false) ||
            !pImageType) {
            AddError(errorlog, kImageType, "Unable to save Image Type in manager");
            return;
        }
        DcsString strValue1;
        PixelDataCharacteristicsToString(strValue1, impl.m_nPixelDataCharacteristics);
        values[0] = DcsCodeString(strValue1);
        values[1] = DcsCodeString(AITImageCharacteristicsToString(impl.m_nImageCharacteristics));
        if (!pImageType->SetValue(values))
            AddError(errorlog, kImageType, "Image Type is invalid");
    }
}

void AIT2DImage::ValidateOwn(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    if (impl.m_nDeviceType == enumUnknownAitDeviceType)
        AddError(errorlog, kDeviceType, "AIT 2D Image 'AIT Device Type' is not valid.");
    if (impl.m_nRelationship == enumUnknownPixelIntensityRelationship)
        AddError(errorlog, kRelationship, "AIT 2D Image 'Pixel Intensity Relationship' is not valid.");
    if (impl.m_nSign == enumUnknownPixelIntensityRelationshipSign)
        AddError(errorlog, kSign, "AIT 2D Image 'Pixel Intensity Relationship Sign' is not valid.");
    if (!impl.m_strProcessingDescription.IsEmpty() && !impl.m_strProcessingDescription.IsValid())
        AddFormattedError(errorlog, kProcessingDescription,
                          "AIT 2D Image 'Acquisition Device Processing Description' is not valid. Value=%s",
                          impl.m_strProcessingDescription.Get());
    if (!impl.m_strProcessingCode.IsEmpty() && !impl.m_strProcessingCode.IsValid())
        AddFormattedError(errorlog, kProcessingCode,
                          "AIT 2D Image 'Acquisition Device Processing Code' is not valid. Value=%s",
                          impl.m_strProcessingCode.Get());
    if (IsForPresentation(manager))
        impl.m_voiLut.IsValid(manager, errorlog);
}

// ---- Setters of the pixel description ------------------------------------------------

bool AIT2DImage::SetSamplesPerPixel(std::uint16_t nSamplesPerPixel)
{
    ImagePixelMacro::SetSamplesPerPixel(1);
    return nSamplesPerPixel == 1;
}

bool AIT2DImage::SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric)
{
    if (nPhotometric != enumMonochrome1 && nPhotometric != enumMonochrome2 && nPhotometric != enumPaletteColor)
        return false;
    return ImagePixelMacro::SetPhotometricInterpretation(nPhotometric);
}

#define ZORVA_AIT2D_REFUSED_PIXELS(TYPE)                                  \
    bool AIT2DImage::SetPixelData(const TYPE&) { return false; }          \
    bool AIT2DImage::GetPixelData(TYPE&) const { return false; }

ZORVA_AIT2D_REFUSED_PIXELS(Array2D<signed char>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<unsigned char>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<signed char>)
ZORVA_AIT2D_REFUSED_PIXELS(Array2D<short>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<unsigned short>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<short>)
ZORVA_AIT2D_REFUSED_PIXELS(Array2D<int>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<unsigned int>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<int>)
ZORVA_AIT2D_REFUSED_PIXELS(Array2D<long>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<unsigned long>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<long>)
ZORVA_AIT2D_REFUSED_PIXELS(Array3DLarge<float>)

#undef ZORVA_AIT2D_REFUSED_PIXELS

bool AIT2DImage::SetImageType(PIXEL_DATA_CHARACTERISTICS)
{
    return false;
}

bool AIT2DImage::SetImageType(PIXEL_DATA_CHARACTERISTICS, IMAGE_CHARACTERISTICS)
{
    return false;
}

// ---- Own values ------------------------------------------------------------------------------

bool AIT2DImage::SetPixelDataCharacteristics(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics)
{
    if (nPixelDataCharacteristics != enumOriginal && nPixelDataCharacteristics != enumDerived)
        return false;
    m_pImpl->m_nPixelDataCharacteristics = nPixelDataCharacteristics;
    return true;
}

AIT2DImage::PIXEL_DATA_CHARACTERISTICS AIT2DImage::GetPixelDataCharacteristics() const
{
    return m_pImpl->m_nPixelDataCharacteristics;
}

DcsString AIT2DImage::GetPixelDataCharacteristicsAsString() const
{
    DcsString text;
    PixelDataCharacteristicsToString(text, m_pImpl->m_nPixelDataCharacteristics);
    return text;
}

bool AIT2DImage::SetImageCharacteristics(AIT_IMAGE_CHARACTERISTICS nImageCharacteristics)
{
    if (!IsValidAITImageCharacteristics(int(nImageCharacteristics)))
        return false;
    m_pImpl->m_nImageCharacteristics = nImageCharacteristics;
    return true;
}

AIT_IMAGE_CHARACTERISTICS AIT2DImage::GetImageCharacteristics() const
{
    return m_pImpl->m_nImageCharacteristics;
}

DcsString AIT2DImage::GetImageCharacteristicsAsString() const
{
    return DcsString(AITImageCharacteristicsToString(m_pImpl->m_nImageCharacteristics));
}

bool AIT2DImage::SetAITDeviceType(AIT_DEVICE_TYPE nDeviceType)
{
    if (nDeviceType < enumUnknownAitDeviceType || nDeviceType > enumWTActiveMMW)
        return false;
    m_pImpl->m_nDeviceType = nDeviceType;
    return true;
}

AIT2DImage::AIT_DEVICE_TYPE AIT2DImage::GetAITDeviceType() const
{
    return m_pImpl->m_nDeviceType;
}

DcsString AIT2DImage::GetAITDeviceTypeAsString() const
{
    return AITDeviceTypeToString(m_pImpl->m_nDeviceType);
}

bool AIT2DImage::SetPixelIntensityRelationship(PIXEL_INTENSITY_RELATIONSHIP nRelationship)
{
    if (nRelationship < enumUnknownPixelIntensityRelationship || nRelationship > enumLog)
        return false;
    m_pImpl->m_nRelationship = nRelationship;
    return true;
}

AIT2DImage::PIXEL_INTENSITY_RELATIONSHIP AIT2DImage::GetPixelIntensityRelationship() const
{
    return m_pImpl->m_nRelationship;
}

DcsString AIT2DImage::GetPixelIntensityRelationshipAsString() const
{
    return DcsString(RelationshipText(m_pImpl->m_nRelationship));
}

bool AIT2DImage::SetPixelIntensityRelationshipSign(PIXEL_INTENSITY_RELATIONSHIP_SIGN nSign)
{
    if (nSign < enumUnknownPixelIntensityRelationshipSign || nSign > enumMinusOne)
        return false;
    m_pImpl->m_nSign = nSign;
    return true;
}

AIT2DImage::PIXEL_INTENSITY_RELATIONSHIP_SIGN AIT2DImage::GetPixelIntensityRelationshipSign() const
{
    return m_pImpl->m_nSign;
}

DcsString AIT2DImage::GetPixelIntensityRelationshipSignAsString() const
{
    return DcsString(SignText(m_pImpl->m_nSign));
}

bool AIT2DImage::SetAcquisitionDeviceProcessingDescription(const DcsLongString& strDescription)
{
    if (!strDescription.IsEmpty() && !strDescription.IsValid())
        return false;
    m_pImpl->m_strProcessingDescription = strDescription;
    return true;
}

DcsString AIT2DImage::GetAcquisitionDeviceProcessingDescription() const
{
    return DcsString(m_pImpl->m_strProcessingDescription);
}

bool AIT2DImage::HasAcquisitionDeviceProcessingDescription() const
{
    return !m_pImpl->m_strProcessingDescription.IsEmpty();
}

void AIT2DImage::DeleteAcquisitionDeviceProcessingDescription()
{
    m_pImpl->m_strProcessingDescription.FreeMemory();
}

bool AIT2DImage::SetAcquisitionDeviceProcessingCode(const DcsLongString& strCode)
{
    if (!strCode.IsEmpty() && !strCode.IsValid())
        return false;
    m_pImpl->m_strProcessingCode = strCode;
    return true;
}

DcsString AIT2DImage::GetAcquisitionDeviceProcessingCode() const
{
    return DcsString(m_pImpl->m_strProcessingCode);
}

bool AIT2DImage::HasAcquisitionDeviceProcessingCode() const
{
    return !m_pImpl->m_strProcessingCode.IsEmpty();
}

void AIT2DImage::DeleteAcquisitionDeviceProcessingCode()
{
    m_pImpl->m_strProcessingCode.FreeMemory();
}

bool AIT2DImage::SetCalibrationImage(bool bCalibrationImage)
{
    m_pImpl->m_bCalibrationImage = bCalibrationImage;
    return true;
}

bool AIT2DImage::GetCalibrationImage() const
{
    return m_pImpl->m_bCalibrationImage;
}

DcsString AIT2DImage::GetCalibrationImageAsString() const
{
    return CalibrationImageToString(m_pImpl->m_bCalibrationImage);
}

bool AIT2DImage::SetVoiLut(const VoiLut& voiLut)
{
    m_pImpl->m_voiLut = voiLut;
    return true;
}

bool AIT2DImage::GetVoiLut(VoiLut& voiLut) const
{
    voiLut = m_pImpl->m_voiLut;
    return true;
}

VoiLut* AIT2DImage::GetVoiLut()
{
    return &m_pImpl->m_voiLut;
}

const VoiLut* AIT2DImage::GetVoiLut() const
{
    return &m_pImpl->m_voiLut;
}

AIT2DImage::ImplAIT2DImage* AIT2DImage::GetImpl()
{
    return m_pImpl.Get();
}

const AIT2DImage::ImplAIT2DImage* AIT2DImage::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace AIT2DTypes
}  // namespace ZORVA
