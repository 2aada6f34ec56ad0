// The DX Image module: the three base modules run first, then the DX values, whose
// reads, write and check follow the DX rules by hand (each attribute has its own
// wording); the base operations a DX image narrows are overridden here.
#include "modality/dx/DXImage.h"

#include <cmath>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "core/Array1D.h"
#include "core/ErrorLog.h"
#include "modality/ModalityLists.h"
#include "modules/AttributeAccess.h"
#include "modules/DefinedTerms.h"
#include "modules/ImageTypeValues.h"
#include "modules/PixelDataOverloads.h"

namespace ZORVA {
namespace DXTypes {

class DXImage::ImplDXImage {
public:
    DcsCodeString m_strRelationship;             // (0028,1040)
    int16_t m_nSign = 0;                         // (0028,1041)
    DcsLongString m_strRescaleType;              // (0028,1054)
    DcsLongString m_strProcessingDescription;    // (0018,1400)
    DcsLongString m_strProcessingCode;           // (0018,1401)
    DcsCodeString m_strCalibrationImage;         // (0050,0004)
    VoiLut m_voiLut;                             // (0028,1050), (0028,1051), (0028,1055), (0028,1056), (0028,3010)
    Array1D<float> m_vReportedPixelSpacing;      // (0060,0026): row, column
    bool m_bImageTypeHeld = true;                // the DX list below is the Image Type in use
    Array1D<DcsCodeString> m_vImageType;         // (0008,0008)

    ImplDXImage() = default;
    ImplDXImage(const ImplDXImage& other) { *this = other; }
    ImplDXImage& operator=(const ImplDXImage& other);
    bool operator==(const ImplDXImage& other) const;

    // Every value emptied; the flag stays.
    void Release();
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    bool Write(AttributeManager& manager, ErrorLog& errorlog);
    bool Validate(AttributeManager& manager, ErrorLog& errorlog);
    // The two- or five-value Image Type; true when values 1 and 2 are not empty.
    bool SetImageType(ImageType::PIXEL_DATA_CHARACTERISTICS nPixel,
                      ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI, const DcsCodeString* pExtra);
};

namespace {

typedef DXImage::ImplDXImage Impl;

const Tag kImageTypeTag(0x0008, 0x0008);
const Tag kRelationshipTag(0x0028, 0x1040);
const Tag kSignTag(0x0028, 0x1041);
const Tag kRescaleTypeTag(0x0028, 0x1054);
const Tag kDescriptionTag(0x0018, 0x1400);
const Tag kCodeTag(0x0018, 0x1401);
const Tag kCalibrationTag(0x0050, 0x0004);
const Tag kReportedSpacingTag(0x0060, 0x0026);
const Tag kSlopeTag(0x0028, 0x1053);
const Tag kInterceptTag(0x0028, 0x1052);
const Tag kDicosVersionTag(0x4010, 0x103A);
const Tag kPresentationIntentTag(0x0008, 0x0068);
const Tag kWindowCenterTag(0x0028, 0x1050);
const Tag kPresentationLUTShapeTag(0x2050, 0x0020);
const Tag kSamplesPerPixelTag(0x0028, 0x0002);
const Tag kPhotometricTag(0x0028, 0x0004);

void Log(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

// One text attribute of exactly (or, with bAtLeast, at least) n values.
AttributeString* FindText(AttributeManager& manager, ErrorLog& errorlog, const Tag& tag, const char* pVR,
                          uint32_t nCount, bool bAtLeast, bool bRequired, const char* pMissing,
                          const char* pCountText)
{
    AttributeString* pAttribute = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(tag, DcsString(pVR), nCount, pAttribute, manager, errorlog, bRequired,
                                               pMissing, pCountText, bAtLeast, false, false))
        return nullptr;
    return pAttribute;
}

template <class V>
bool ReadOneText(AttributeManager& manager, ErrorLog& errorlog, const Tag& tag, const char* pVR, bool bRequired,
                 const char* pMissing, const char* pCountText, V& value)
{
    AttributeString* pAttribute = FindText(manager, errorlog, tag, pVR, 1, false, bRequired, pMissing, pCountText);
    if (!pAttribute)
        return false;
    DcsString strValue;
    pAttribute->GetValue(strValue);
    value = V(strValue);
    return true;
}

// Rescale Slope and Intercept: one DS value equal to the fixed number within 1e-5.
bool ReadFixed(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, const Tag& tag, const char* pMissing,
               const char* pCountText, const char* pMustBe, float fExpected, bool& bResult)
{
    AttributeString* pAttribute = FindText(manager, errorlog, tag, "DS", 1, false, bStrict, pMissing, pCountText);
    if (!pAttribute)
        return !bStrict;
    DcsString strValue;
    pAttribute->GetValue(strValue);
    float fValue = 0.0f;
    if (!strValue.GetAsFloat(fValue) || !(std::fabs(fValue - fExpected) <= 0.00001f)) {
        Log(errorlog, "DS", tag, pMustBe);
        bResult = false;
    }
    return true;
}

// Finds or creates a text attribute and stores one value of its VR class: false with
// the unable-to-save text or the is-invalid text when that fails.
template <class V>
bool WriteOneText(AttributeManager& manager, ErrorLog& errorlog, const Tag& tag, const char* pVR, const V& value,
                  const char* pUnableToSave, const char* pIsInvalid)
{
    if (!value.IsValid()) {
        Log(errorlog, pVR, tag, pIsInvalid);
        return false;
    }
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
        Log(errorlog, pVR, tag, pUnableToSave);
        return false;
    }
    if (!pAttribute->SetValue(value)) {
        Log(errorlog, pVR, tag, pIsInvalid);
        return false;
    }
    return true;
}

bool IsStrictVoiLut(AttributeManager& manager)
{
    AttributeString* pIntent = nullptr;
    if (!manager.FindAttribute(kPresentationIntentTag, pIntent, false) || !pIntent || pIntent->GetSize() != 1)
        return false;
    DcsString strIntent;
    pIntent->GetValue(strIntent);
    return strIntent == "FOR PRESENTATION" && !manager.HasAttribute(kWindowCenterTag);
}

}  // namespace

// ---- The DX values -----------------------------------------------------------------

Impl& Impl::operator=(const ImplDXImage& other)
{
    if (this == &other)
        return *this;
    Release();
    m_strRelationship = other.m_strRelationship;
    m_nSign = other.m_nSign;
    m_strRescaleType = other.m_strRescaleType;
    m_strProcessingDescription = other.m_strProcessingDescription;
    m_strProcessingCode = other.m_strProcessingCode;
    m_strCalibrationImage = other.m_strCalibrationImage;
    m_voiLut = other.m_voiLut;
    m_vReportedPixelSpacing = other.m_vReportedPixelSpacing;
    m_bImageTypeHeld = other.m_bImageTypeHeld;
    m_vImageType = other.m_vImageType;
    return *this;
}

bool Impl::operator==(const ImplDXImage& other) const
{
    if (m_vImageType.GetSize() != other.m_vImageType.GetSize())
        return false;
    for (uint32_t i = 0; i < m_vImageType.GetSize(); ++i)
        if (m_vImageType[i] != other.m_vImageType[i])
            return false;
    return m_strRelationship == other.m_strRelationship && m_nSign == other.m_nSign &&
           m_strRescaleType == other.m_strRescaleType &&
           m_strProcessingDescription == other.m_strProcessingDescription &&
           m_strProcessingCode == other.m_strProcessingCode && m_strCalibrationImage == other.m_strCalibrationImage &&
           m_voiLut == other.m_voiLut && ModalityLists::ListsEqual(m_vReportedPixelSpacing, other.m_vReportedPixelSpacing) &&
           m_bImageTypeHeld == other.m_bImageTypeHeld;
}

void Impl::Release()
{
    m_strRelationship.FreeMemory();
    m_nSign = 0;
    m_strRescaleType.FreeMemory();
    m_strProcessingDescription.FreeMemory();
    m_strProcessingCode.FreeMemory();
    m_strCalibrationImage.FreeMemory();
    m_voiLut.FreeMemory();
    m_vReportedPixelSpacing.FreeMemory();
    m_vImageType.FreeMemory();
}

bool Impl::SetImageType(ImageType::PIXEL_DATA_CHARACTERISTICS nPixel,
                        ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI, const DcsCodeString* pExtra)
{
    const uint32_t nCount = pExtra ? 5 : 2;
    Array1D<DcsCodeString> values;
    if (!values.SetSize(nCount, false))
        return false;
    DcsString strText;
    values[0] = DcsCodeString(PixelDataCharacteristicsToString(strText, nPixel));
    values[1] = DcsCodeString(OOIImageCharacteristicsToString(strText, nOOI));
    for (uint32_t i = 2; i < nCount; ++i)
        values[i] = pExtra[i - 2];
    m_vImageType = values;
    if (m_vImageType.GetSize() != nCount)
        return false;
    return !m_vImageType[0].IsEmpty() && !m_vImageType[1].IsEmpty();
}

bool Impl::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    bool bResult = true;
    auto Fail = [&]() {
        if (bStrict)
            bResult = false;
    };

    if (m_bImageTypeHeld) {
        AttributeString* pAttribute = FindText(manager, errorlog, kImageTypeTag, "CS", 2, true, bStrict,
                                               "Missing required attribute Image Type",
                                               "Image Type must have at least 2 values");
        if (pAttribute) {
            const uint32_t nCount = pAttribute->GetSize();
            if (m_vImageType.GetSize() != nCount) {
                m_vImageType.FreeMemory();
                m_vImageType.SetSize(nCount, false);
            }
            for (uint32_t i = 0; i < nCount && i < m_vImageType.GetSize(); ++i)
                m_vImageType[i] = DcsCodeString(*(*pAttribute)[i]);
        } else {
            Fail();
        }
    }

    if (!ReadOneText(manager, errorlog, kRelationshipTag, "CS", bStrict,
                     "Missing required attribute Pixel Intensity Relationship",
                     "Pixel Intensity Relationship must have 1 value", m_strRelationship))
        Fail();

    AttributeSignedInt16Bit* pSign = nullptr;
    if (!manager.FindAttribute(kSignTag, pSign, false) || !pSign) {
        if (bStrict) {
            Log(errorlog, "SS", kSignTag, "Missing required attribute Pixel Intensity Sign");
            Fail();
        }
    } else if (pSign->GetSize() == 1) {
        m_nSign = (*pSign)[0];
    } else if (pSign->GetSize() != 0 || bStrict) {
        Log(errorlog, "SS", kSignTag, "Pixel Intensity Sign must have 1 value");
        Fail();
    }

    if (!ReadOneText(manager, errorlog, kRescaleTypeTag, "LO", bStrict, "Missing required attribute Rescale Type",
                     "Rescale Type must have 1 value", m_strRescaleType))
        Fail();
    ReadOneText(manager, errorlog, kDescriptionTag, "LO", false, "",
                "Acquisition Device Processing Description must have 1 value", m_strProcessingDescription);
    ReadOneText(manager, errorlog, kCodeTag, "LO", false, "", "Acquisition Device Processing Code must have 1 value",
                m_strProcessingCode);
    ReadOneText(manager, errorlog, kCalibrationTag, "CS", false, "", "Calibration Image must have 1 value",
                m_strCalibrationImage);

    AttributeFloat* pSpacing = nullptr;
    if (manager.FindAttribute(kReportedSpacingTag, pSpacing, false) && pSpacing && pSpacing->GetSize() != 0) {
        if (pSpacing->GetSize() != 2) {
            Log(errorlog, "FL", kReportedSpacingTag, "Reported Pixel Spacing must have 2 values");
        } else if (m_vReportedPixelSpacing.GetSize() == 2 || m_vReportedPixelSpacing.SetSize(2, false)) {
            m_vReportedPixelSpacing[0] = (*pSpacing)[0];
            m_vReportedPixelSpacing[1] = (*pSpacing)[1];
        }
    }

    const bool bVoiLut = (bStrict && IsStrictVoiLut(manager)) ? m_voiLut.SetAttributes(manager, errorlog)
                                                                : m_voiLut.UpdateAttributes(manager, errorlog);
    bResult = bResult && bVoiLut;

    if (!ReadFixed(manager, errorlog, bStrict, kSlopeTag, "Missing required attribute Rescale Slope",
                   "Rescale Slope must have 1 value", "Rescale Slope must be 1", 1.0f, bResult))
        bResult = false;
    if (!ReadFixed(manager, errorlog, bStrict, kInterceptTag, "Missing required attribute Rescale Intercept",
                   "Rescale Intercept must have 1 value", "Rescale Intercept must be 0", 0.0f, bResult))
        bResult = false;
    return bResult;
}

bool Impl::Write(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = true;
    if (m_bImageTypeHeld && m_vImageType.GetSize() != 0) {
        AttributeString* pAttribute = nullptr;
        bool bValid = true;
        for (uint32_t i = 0; i < m_vImageType.GetSize(); ++i)
            bValid = bValid && m_vImageType[i].IsValid();
        if (!bValid) {
            Log(errorlog, "CS", kImageTypeTag, "Image Type is invalid");
            bResult = false;
        } else if (!manager.FindOrCreateAttribute(kImageTypeTag, pAttribute, true, false) || !pAttribute) {
            Log(errorlog, "CS", kImageTypeTag, "Unable to save Image Type to manager");
            bResult = false;
        } else if (!pAttribute->SetValue(m_vImageType)) {
            Log(errorlog, "CS", kImageTypeTag, "Image Type is invalid");
            bResult = false;
        }
    }
    if (!m_strRelationship.IsEmpty())
        bResult = WriteOneText(manager, errorlog, kRelationshipTag, "CS", m_strRelationship,
                               "Unable to save Pixel Intensity Relationship to manager",
                               "Pixel Intensity Relationship is invalid") &&
                  bResult;
    AttributeSignedInt16Bit* pSign = nullptr;
    if (!manager.FindOrCreateAttribute(kSignTag, pSign, true, false) || !pSign) {
        Log(errorlog, "SS", kSignTag, "Missing required attribute Pixel Intensity Sign to manager");
        bResult = false;
    } else {
        pSign->SetValue(m_nSign);
    }
    if (!m_strRescaleType.IsEmpty())
        bResult = WriteOneText(manager, errorlog, kRescaleTypeTag, "LO", m_strRescaleType,
                               "Missing required attribute Rescale Type to manager", "Rescale Type is invalid") &&
                  bResult;
    if (!m_strProcessingDescription.IsEmpty())
        bResult = WriteOneText(manager, errorlog, kDescriptionTag, "LO", m_strProcessingDescription,
                               "Unable to find Acquisition Device Processing Description to manager",
                               "Acquisition Device Processing Description is invalid") &&
                  bResult;
    if (!m_strProcessingCode.IsEmpty())
        bResult = WriteOneText(manager, errorlog, kCodeTag, "LO", m_strProcessingCode,
                               "Unable to find Acquisition Device Processing Code to manager",
                               "Acquisition Device Processing Code is invalid") &&
                  bResult;
    if (!m_strCalibrationImage.IsEmpty())
        bResult = WriteOneText(manager, errorlog, kCalibrationTag, "CS", m_strCalibrationImage,
                               "Unable to find Calibration Image to manager", "Calibration Image is invalid") &&
                  bResult;
    if (m_vReportedPixelSpacing.GetSize() != 0) {
        AttributeFloat* pSpacing = nullptr;
        if (!manager.FindOrCreateAttribute(kReportedSpacingTag, pSpacing, true, false) || !pSpacing) {
            Log(errorlog, "FL", kReportedSpacingTag, "Unable to find Reported Pixel Spacing to manager");
            bResult = false;
        } else {
            pSpacing->SetValue(m_vReportedPixelSpacing);
        }
    }
    Array1D<float> vCenters, vWidths;
    Array1D<DcsString> vExplanation;
    if (m_voiLut.GetLUTSequence().GetSize() != 0 || m_voiLut.GetWindowCenterAndWidth(vCenters, vWidths) ||
        m_voiLut.GetLUTFunction() != VoiLut::VOI_LUT_FUNCTION(0) ||
        m_voiLut.GetWindowCenterAndWidthExplanation(vExplanation))
        bResult = m_voiLut.GetAttributes(manager, errorlog) && bResult;
    bResult = WriteOneText(manager, errorlog, kSlopeTag, "DS", DcsDecimal(DefinedTerms::GetOne()),
                           "Missing required attribute Rescale Slope to manager", "Rescale Slope must be 1") &&
              bResult;
    bResult = WriteOneText(manager, errorlog, kInterceptTag, "DS", DcsDecimal(DefinedTerms::GetZero()),
                           "Missing required attribute Rescale Intercept to manager", "Rescale Intercept must be 0") &&
              bResult;
    return bResult;
}

bool Impl::Validate(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    if (m_bImageTypeHeld && (m_vImageType.GetSize() == 0 || m_vImageType[0].IsEmpty()))
        Log(errorlog, "CS", kImageTypeTag, "Image Type is invalid");
    if (!(m_strRelationship == "LIN" || m_strRelationship == "LOG"))
        Log(errorlog, "CS", kRelationshipTag, "Pixel Intensity Relationship is invalid");
    if (m_nSign != 1 && m_nSign != -1)
        Log(errorlog, "SS", kSignTag, "Pixel Intensity Relationship is invalid");
    if (m_strRescaleType.IsEmpty() || !m_strRescaleType.IsValid())
        Log(errorlog, "LO", kRescaleTypeTag, "Rescale Type is invalid");
    if (!m_strProcessingDescription.IsEmpty() && !m_strProcessingDescription.IsValid())
        Log(errorlog, "LO", kDescriptionTag, "Acquisition Device Processing Description is invalid");
    if (!m_strProcessingCode.IsEmpty() && !m_strProcessingCode.IsValid())
        Log(errorlog, "LO", kCodeTag, "Acquisition Device Processing Code is invalid");
    if (!m_strCalibrationImage.IsEmpty() && m_strCalibrationImage != "YES" && m_strCalibrationImage != "NO")
        Log(errorlog, "CS", kCalibrationTag, "Calibration Image is invalid");
    if (IsStrictVoiLut(manager))
        m_voiLut.IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

// ---- Construction, copying, comparison ---------------------------------------------

DXImage::DXImage()
{
    DXImage::SetSamplesPerPixel(1);
    ImageType::Reset();
    ImageCommon::SetImageOrigin(ImageCommon::enumMachine);
    ImageCommon::SetCoordinateSystem(ImageCommon::enumLHS);
}

DXImage::DXImage(const DXImage& image)
    : ImagePixelModule(image), GeneralImageModule(image), ImageCharacteristics(image), ImageCommon(image),
      m_pImpl(image.m_pImpl)
{
    ImagePixelMacro::SetSamplesPerPixel(1);
    ImageType::Reset();
}

DXImage::~DXImage() = default;

DXImage& DXImage::operator=(const DXImage& image)
{
    if (this == &image)
        return *this;
    ImagePixelModule::operator=(image);
    GeneralImageModule::operator=(image);
    ImageCommon::operator=(image);
    *m_pImpl = *image.m_pImpl;
    return *this;
}

bool DXImage::operator==(const DXImage& image) const
{
    return ImagePixelModule::operator==(image) && GeneralImageModule::operator==(image) &&
           ImageCommon::operator==(image) && *m_pImpl == *image.m_pImpl;
}

bool DXImage::operator!=(const DXImage& image) const
{
    return !(*this == image);
}

// ---- Module operations -------------------------------------------------------------

bool DXImage::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AttributeString* pVersion = nullptr;
    if (!manager.FindAttribute(kDicosVersionTag, pVersion, false) || !pVersion) {
        Log(errorlog, "CS", kDicosVersionTag, "Unable to find DICOS version");
        return false;
    }
    if (pVersion->GetSize() != 1) {
        Log(errorlog, "CS", kDicosVersionTag, "DICOS version must have 1 value");
        return false;
    }
    DcsString strVersion;
    pVersion->GetValue(strVersion);
    Impl& record = *m_pImpl;
    if (strVersion == "V02") {
        ImageType::Enable();
        record.m_bImageTypeHeld = false;
        record.m_vImageType.FreeMemory();
    } else {
        ImageType::Reset();
        record.m_bImageTypeHeld = true;
    }

    ImagePixelModule::SetAttributes(manager, errorlog);
    GeneralImageModule::SetAttributes(manager, errorlog);
    ImageCommon::SetAttributes(manager, errorlog);

    record.Release();
    record.Read(manager, errorlog, true);

    if (!record.m_bImageTypeHeld) {
        // V02: value 1 carried over, value 2 the intensity characteristics.
        PIXEL_DATA_CHARACTERISTICS nPixel = enumUnknownPixelDataCharacteristics;
        IMAGE_CHARACTERISTICS nImage = enumUnknownImageCharacteristics;
        ImageType::GetImageType(nPixel, nImage);
        ImageType::Reset();
        record.m_bImageTypeHeld = true;
        record.SetImageType(nPixel, enumIntensity, nullptr);
    }
    return errorlog.NumErrors() == nErrors;
}

bool DXImage::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    ImagePixelModule::UpdateAttributes(manager, errorlog);
    GeneralImageModule::UpdateAttributes(manager, errorlog);
    ImageCommon::UpdateAttributes(manager, errorlog);
    return m_pImpl->Read(manager, errorlog, false);
}

bool DXImage::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!ImagePixelModule::GetAttributes(manager, errorlog))
        return false;
    if (!GeneralImageModule::GetAttributes(manager, errorlog))
        return false;
    if (!ImageCommon::GetAttributes(manager, errorlog))
        return false;
    return m_pImpl->Write(manager, errorlog);
}

void DXImage::FreeMemory()
{
    ImagePixelModule::FreeMemory();
    GeneralImageModule::FreeMemory();
    ImageCommon::FreeMemory();
    m_pImpl->Release();
    ImagePixelMacro::SetSamplesPerPixel(1);
    ImageType::Reset();
}

bool DXImage::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImagePixelModule::IsValid(manager, errorlog);
    GeneralImageModule::IsValid(manager, errorlog);
    ImageCommon::IsValid(manager, errorlog);
    m_pImpl->Validate(manager, errorlog);
    const PRESENTATION_LUT_SHAPE nShape = GetPresentationLUTShape();
    if (nShape != enumIdentity && nShape != enumInverse)
        Log(errorlog, "CS", kPresentationLUTShapeTag, "Presentation LUT Shape is required");
    if (GetSamplesPerPixel() != 1)
        Log(errorlog, "US", kSamplesPerPixelTag, "Samples Per Pixel must be 1");
    const PHOTOMETRIC_INTERPRETATION nPhotometric = GetPhotometricInterpretation();
    if (nPhotometric != enumMonochrome1 && nPhotometric != enumMonochrome2 && nPhotometric != enumPaletteColor)
        Log(errorlog, "CS", kPhotometricTag,
            "Photometric Interpretation must be MONOCHROME1, MONOCHROME2, or PALETTE COLOR");
    if (nPhotometric == enumMonochrome1 && nShape != enumInverse)
        Log(errorlog, "CS", kPresentationLUTShapeTag,
            "Presentation LUT Shape must be INVERSE when Photometric Interpretation is MONOCHROME1");
    if (nPhotometric == enumMonochrome2 && nShape != enumIdentity)
        Log(errorlog, "CS", kPresentationLUTShapeTag,
            "Presentation LUT Shape must be IDENTITY when Photometric Interpretation is MONOCHROME2");
    return errorlog.NumErrors() == nErrors;
}

bool DXImage::SetSamplesPerPixel(std::uint16_t /*nSamplesPerPixel*/)
{
    return ImagePixelMacro::SetSamplesPerPixel(1);
}

bool DXImage::SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric)
{
    if (nPhotometric == enumMonochrome1)
        GeneralImageModule::SetPresentationLUTShape(enumInverse);
    else if (nPhotometric == enumMonochrome2)
        GeneralImageModule::SetPresentationLUTShape(enumIdentity);
    else if (nPhotometric != enumPaletteColor)
        return false;
    return ImagePixelMacro::SetPhotometricInterpretation(nPhotometric);
}

// ---- Pixel data --------------------------------------------------------------------

ZORVA_PIXEL_DATA_FORWARDED(DXImage, Array2D<unsigned char>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array2D<signed char>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<unsigned char>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<signed char>)
ZORVA_PIXEL_DATA_FORWARDED(DXImage, Array2D<unsigned short>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array2D<short>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<unsigned short>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<short>)
ZORVA_PIXEL_DATA_FORWARDED(DXImage, Array2D<unsigned int>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array2D<int>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<unsigned int>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<int>)
ZORVA_PIXEL_DATA_FORWARDED(DXImage, Array2D<unsigned long>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array2D<long>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<unsigned long>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<long>)
ZORVA_PIXEL_DATA_FORWARDED(DXImage, Array2D<float>)
ZORVA_PIXEL_DATA_REFUSED(DXImage, Array3DLarge<float>)

bool DXImage::SetImageInfo(const DcsUnlimitedText& strPixelDataProviderURL, std::uint16_t nRows,
                           std::uint16_t nColumns, std::uint16_t nBitsAllocated, std::uint16_t nBitsStored,
                           std::uint16_t nHighBit)
{
    return SetPixelDataProviderURL(strPixelDataProviderURL, 1, nRows, nColumns, nBitsAllocated, nBitsStored, nHighBit,
                                   enumUnsignedInteger);
}

// ---- Image Type --------------------------------------------------------------------

bool DXImage::SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                           OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics)
{
    ImageType::Reset();
    m_pImpl->m_bImageTypeHeld = true;
    return m_pImpl->SetImageType(nPixelDataCharacteristics, nOOIImageCharacteristics, nullptr);
}

bool DXImage::SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                           OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics, const DcsCodeString& strValue3,
                           const DcsCodeString& strValue4, const DcsCodeString& strValue5)
{
    if (!strValue3.IsValid() || !strValue4.IsValid() || !strValue5.IsValid())
        return false;
    const DcsCodeString extra[3] = {strValue3, strValue4, strValue5};
    ImageType::Reset();
    m_pImpl->m_bImageTypeHeld = true;
    return m_pImpl->SetImageType(nPixelDataCharacteristics, nOOIImageCharacteristics, extra);
}

bool DXImage::GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                           OOI_IMAGE_CHARACTERISTICS& nOOIImageCharacteristics) const
{
    nPixelDataCharacteristics = enumUnknownPixelDataCharacteristics;
    nOOIImageCharacteristics = enumUnknownOOIImageCharacteristics;
    const Impl& record = *m_pImpl;
    if (!record.m_bImageTypeHeld || record.m_vImageType.GetSize() == 0)
        return false;
    nPixelDataCharacteristics = PixelDataCharacteristicsFromString(record.m_vImageType[0]);
    if (record.m_vImageType.GetSize() < 2)
        return false;
    nOOIImageCharacteristics = OOIImageCharacteristicsFromString(record.m_vImageType[1]);
    return nPixelDataCharacteristics != enumUnknownPixelDataCharacteristics &&
           nOOIImageCharacteristics != enumUnknownOOIImageCharacteristics;
}

bool DXImage::GetImageType(DcsString& strPixelDataCharacteristics, DcsString& strImageCharacteristics) const
{
    const Impl& record = *m_pImpl;
    if (!record.m_bImageTypeHeld)
        return ImageType::GetImageType(strPixelDataCharacteristics, strImageCharacteristics);
    strPixelDataCharacteristics.FreeMemory();
    strImageCharacteristics.FreeMemory();
    if (record.m_vImageType.GetSize() == 0)
        return false;
    strPixelDataCharacteristics = record.m_vImageType[0];
    if (record.m_vImageType.GetSize() > 1)
        strImageCharacteristics = record.m_vImageType[1];
    return !strPixelDataCharacteristics.IsEmpty() && !strImageCharacteristics.IsEmpty();
}

void DXImage::DeleteImageType()
{
    m_pImpl->m_vImageType.FreeMemory();
    ImageType::FreeMemory();
}

ImageType::PIXEL_DATA_CHARACTERISTICS DXImage::GetPixelDataCharacteristics() const
{
    return enumUnknownPixelDataCharacteristics;
}

DcsString DXImage::GetPixelDataCharacteristicsAsString() const
{
    return DcsString();
}

bool DXImage::GetImageType(PIXEL_DATA_CHARACTERISTICS& /*nPixelDataCharacteristics*/,
                           IMAGE_CHARACTERISTICS& /*nImageCharacteristics*/) const
{
    return false;
}

bool DXImage::SetImageType(PIXEL_DATA_CHARACTERISTICS /*nPixelDataCharacteristics*/)
{
    return false;
}

bool DXImage::SetImageType(PIXEL_DATA_CHARACTERISTICS /*nPixelDataCharacteristics*/,
                           IMAGE_CHARACTERISTICS /*nImageCharacteristics*/)
{
    return false;
}

// ---- Accessors ---------------------------------------------------------------------

bool DXImage::SetPixelIntensityRelationship(PIXEL_INTENSITY_RELATIONSHIP nRelationship)
{
    if (nRelationship == enumLin)
        m_pImpl->m_strRelationship = DcsCodeString("LIN");
    else if (nRelationship == enumLog)
        m_pImpl->m_strRelationship = DcsCodeString("LOG");
    else
        return false;
    return true;
}

DXImage::PIXEL_INTENSITY_RELATIONSHIP DXImage::GetPixelIntensityRelationship() const
{
    if (m_pImpl->m_strRelationship == "LIN")
        return enumLin;
    if (m_pImpl->m_strRelationship == "LOG")
        return enumLog;
    return enumUnknownPixelIntensityRelationship;
}

DcsString DXImage::GetPixelIntensityRelationshipAsString() const
{
    return DcsString(m_pImpl->m_strRelationship);
}

bool DXImage::SetPixelIntensityRelationshipSign(PIXEL_INTENSITY_RELATIONSHIP_SIGN nSign)
{
    if (nSign == enumPlusOne)
        m_pImpl->m_nSign = 1;
    else if (nSign == enumMinusOne)
        m_pImpl->m_nSign = -1;
    else
        return false;
    return true;
}

DXImage::PIXEL_INTENSITY_RELATIONSHIP_SIGN DXImage::GetPixelIntensityRelationshipSign() const
{
    if (m_pImpl->m_nSign == 1)
        return enumPlusOne;
    if (m_pImpl->m_nSign == -1)
        return enumMinusOne;
    return enumUnknownPixelIntensityRelationshipSign;
}

std::int16_t DXImage::GetPixelIntensityRelationshipSignAsNumber() const
{
    return m_pImpl->m_nSign;
}

float DXImage::GetRescaleSlope() const
{
    return 1.0f;
}

DcsString DXImage::GetRescaleSlopeAsString() const
{
    return DcsString(DefinedTerms::GetOne());
}

float DXImage::GetRescaleIntercept() const
{
    return 0.0f;
}

DcsString DXImage::GetRescaleInterceptAsString() const
{
    return DcsString(DefinedTerms::GetZero());
}

bool DXImage::SetRescaleType(const DcsLongString& strType)
{
    m_pImpl->m_strRescaleType = strType;
    return true;
}

DcsLongString DXImage::GetRescaleType() const
{
    return m_pImpl->m_strRescaleType;
}

bool DXImage::SetAcquisitionDeviceProcessingDescription(const DcsLongString& strDescription)
{
    m_pImpl->m_strProcessingDescription = strDescription;
    return true;
}

DcsLongString DXImage::GetAcquisitionDeviceProcessingDescription() const
{
    return m_pImpl->m_strProcessingDescription;
}

void DXImage::DeleteAcquisitionDeviceProcessingDescription()
{
    m_pImpl->m_strProcessingDescription.FreeMemory();
}

bool DXImage::SetAcquisitionDeviceProcessingCode(const DcsLongString& strCode)
{
    m_pImpl->m_strProcessingCode = strCode;
    return true;
}

DcsLongString DXImage::GetAcquisitionDeviceProcessingCode() const
{
    return m_pImpl->m_strProcessingCode;
}

void DXImage::DeleteAcquisitionDeviceProcessingCode()
{
    m_pImpl->m_strProcessingCode.FreeMemory();
}

bool DXImage::SetCalibrationImage(bool bCalibration)
{
    m_pImpl->m_strCalibrationImage = DcsCodeString(bCalibration ? "YES" : "NO");
    return true;
}

bool DXImage::IsCalibrationImage() const
{
    return m_pImpl->m_strCalibrationImage == "YES";
}

DcsString DXImage::GetCalibrationImageAsString() const
{
    return DcsString(m_pImpl->m_strCalibrationImage);
}

void DXImage::DeleteCalibrationImage()
{
    m_pImpl->m_strCalibrationImage.FreeMemory();
}

bool DXImage::SetVoiLut(const VoiLut& voiLut)
{
    m_pImpl->m_voiLut = voiLut;
    return true;
}

bool DXImage::GetVoiLut(VoiLut& voiLut) const
{
    voiLut = m_pImpl->m_voiLut;
    return true;
}

VoiLut& DXImage::GetVoiLut()
{
    return m_pImpl->m_voiLut;
}

const VoiLut& DXImage::GetVoiLut() const
{
    return m_pImpl->m_voiLut;
}

bool DXImage::SetReportedPixelSpacing(float fColumnSpacing, float fRowSpacing)
{
    Array1D<float>& values = m_pImpl->m_vReportedPixelSpacing;
    if (values.GetSize() != 2) {
        values.FreeMemory();
        if (!values.SetSize(2, false)) {
            values.FreeMemory();
            return false;
        }
    }
    values[0] = fRowSpacing;
    values[1] = fColumnSpacing;
    return true;
}

float DXImage::GetReportedColumnSpacing() const
{
    const Array1D<float>& values = m_pImpl->m_vReportedPixelSpacing;
    return values.GetSize() >= 2 ? values[1] : 0.0f;
}

float DXImage::GetReportedRowSpacing() const
{
    const Array1D<float>& values = m_pImpl->m_vReportedPixelSpacing;
    return values.GetSize() >= 1 ? values[0] : 0.0f;
}

bool DXImage::HasReportedPixelSpacing() const
{
    return m_pImpl->m_vReportedPixelSpacing.GetSize() != 0;
}

void DXImage::DeleteReportedPixelSpacing()
{
    m_pImpl->m_vReportedPixelSpacing.FreeMemory();
}

ImageType::PIXEL_DATA_CHARACTERISTICS DXImage::GetDXPixelDataCharacteristics() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vImageType;
    return values.GetSize() == 0 ? enumUnknownPixelDataCharacteristics : PixelDataCharacteristicsFromString(values[0]);
}

ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS DXImage::GetOOIImageCharacteristics() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vImageType;
    return values.GetSize() < 2 ? enumUnknownOOIImageCharacteristics : OOIImageCharacteristicsFromString(values[1]);
}

DcsString DXImage::GetImageTypeValue3() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vImageType;
    return values.GetSize() > 2 ? DcsString(values[2]) : DcsString();
}

DcsString DXImage::GetImageTypeValue4() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vImageType;
    return values.GetSize() > 3 ? DcsString(values[3]) : DcsString();
}

DcsString DXImage::GetImageTypeValue5() const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vImageType;
    return values.GetSize() > 4 ? DcsString(values[4]) : DcsString();
}

}  // namespace DXTypes
}  // namespace ZORVA
