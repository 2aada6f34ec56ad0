// DX reads and writes: one DXModule aggregate per road, filled from the object by one
// routine (BuildModule) for Write and Validate, or copied into the object. A data set
// that cannot be read leaves the object as it was. One that can is copied in from
// FreeMemory on: otherwise what an earlier image held and this one lacks (its window,
// palettes, pixel spacing, frame of reference) would pass for this image's values and
// be written out with it.
#include <memory>

#include "core/DcsString.h"
#include "memory/Volume.h"
#include "modules/ImageTypeValues.h"
#include "userapi/DXImpl.h"
#include "userapi/PixelImageParts.h"
#include "userapi/UserSends.h"

namespace ZORVA {

namespace {

void DXError(ErrorLog& errorlog, const char* pMessage) { errorlog.AddError(DcsString(pMessage)); }

// A text of the aggregate as a value of the record: present when valid and non-empty.
template <class Type>
bool CopyPresentText(const DcsString& strSource, Type& value)
{
    value = Type(strSource);
    return !value.IsEmpty() && value.IsValid();
}

// "YES" true, "NO" false; any other text as DcsString::GetAsBool reads it.
bool BurnedInAnnotationOf(const DcsString& strText)
{
    if (strText == DcsString("YES"))
        return true;
    if (strText == DcsString("NO"))
        return false;
    bool bValue = false;
    return strText.GetAsBool(bValue) && bValue;
}

}  // namespace

// ---- The record and the aggregate ----------------------------------------------------

void DX::DXImpl::ReadFrom(DXModule& dx, ErrorLog& errorlog, bool bMoveData)
{
    DXTypes::DXImage& image = dx.GetImage();
    m_nPresentationIntent = dx.GetSeries().GetPresentationIntentType();
    if (m_nPresentationIntent != DXTypes::DXSeries::enumPresentation &&
        m_nPresentationIntent != DXTypes::DXSeries::enumProcessing)
        m_nPresentationIntent = DXTypes::DXSeries::enumUnknownPresentationIntentType;
    m_nPixelDataCharacteristics = image.GetDXPixelDataCharacteristics();
    m_nOOIImageCharacteristics = image.GetOOIImageCharacteristics();
    m_nPhotometric = image.GetPhotometricInterpretation();
    m_nPresentationLUTShape = image.GetPresentationLUTShape();
    m_nPixelIntensityRelationship = image.GetPixelIntensityRelationship();
    m_nPixelIntensityRelationshipSign = image.GetPixelIntensityRelationshipSign();

    m_bHasDerivationDescription = CopyPresentText(image.GetDerivationDescription(), m_derivationDescription);
    m_bHasProcessingDescription =
        CopyPresentText(image.GetAcquisitionDeviceProcessingDescription(), m_processingDescription);
    m_bHasProcessingCode = CopyPresentText(image.GetAcquisitionDeviceProcessingCode(), m_processingCode);
    m_rescaleType = image.GetRescaleType();
    if (m_rescaleType.IsEmpty() || !m_rescaleType.IsValid())
        m_rescaleType = DcsLongString("HU");

    const VoiLut& voiLut = image.GetVoiLut();
    Array1D<float> vCenters, vWidths;
    if (voiLut.GetWindowCenterAndWidth(vCenters, vWidths) && vCenters.GetSize() > 0 &&
        vCenters.GetSize() == vWidths.GetSize()) {
        m_vWindowCenters = vCenters;
        m_vWindowWidths = vWidths;
    }
    m_vWindowExplanations.FreeMemory();
    Array1D<DcsString> vExplanations;
    if (voiLut.GetWindowCenterAndWidthExplanation(vExplanations) && vExplanations.GetSize() > 0 &&
        m_vWindowExplanations.SetSize(vExplanations.GetSize(), false)) {
        for (std::uint32_t i = 0; i < vExplanations.GetSize(); ++i)
            m_vWindowExplanations[i] = DcsLongString(vExplanations[i]);
    }
    m_vVoiLutItems = voiLut.GetLUTSequence();

    std::int32_t nVertical = 0, nHorizontal = 0;
    if (image.GetPixelAspectRatio(nVertical, nHorizontal)) {
        m_nAspectVertical = nVertical;
        m_nAspectHorizontal = nHorizontal;
    }
    m_nInstanceNumber = image.GetInstanceNumber();
    m_contentDate = image.GetContentDate();
    m_contentTime = image.GetContentTime();
    m_bHasAcquisitionNumber = image.HasAcquisitionNumber();
    if (m_bHasAcquisitionNumber)
        m_nAcquisitionNumber = image.GetAcquisitionNumber();
    const DcsDateTime acquisition = image.GetAcquisitionDateTime();
    m_bHasAcquisitionDateTime = !acquisition.IsEmpty() && acquisition.IsValid();
    if (m_bHasAcquisitionDateTime)
        m_acquisitionDateTime = acquisition;
    m_bHasAcquisitionDuration = image.HasAcquisitionDuration() && image.GetAcquisitionDuration() >= 0;
    if (m_bHasAcquisitionDuration)
        m_fAcquisitionDuration = image.GetAcquisitionDuration();
    m_bBurnedInAnnotation = BurnedInAnnotationOf(image.GetBurnedInAnnotation());
    if (image.HasReportedPixelSpacing() && m_vReportedPixelSpacing.SetSize(2, false)) {
        m_vReportedPixelSpacing[0] = image.GetReportedColumnSpacing();
        m_vReportedPixelSpacing[1] = image.GetReportedRowSpacing();
    }
    m_acquisitionContext = dx.GetAcquisitionContext();

    if (!m_image.Set(image, bMoveData))
        DXError(errorlog, "Failed reading Pixel Data");

    if (const BasicPixelSpacingCalibrationMacro* pCalibration = dx.GetBasicPixelSpacingCalibration()) {
        m_pixelSpacingDescription = pCalibration->GetPixelSpacingCalibrationDescription();
        float fRow = 0, fColumn = 0;
        if (pCalibration->GetPixelSpacing(fRow, fColumn)) {
            // Value 1 is the setter's second argument.
            if (m_vPixelSpacing.SetSize(2, false)) {
                m_vPixelSpacing[0] = fColumn;
                m_vPixelSpacing[1] = fRow;
            }
        } else if (!m_pixelSpacingDescription.IsEmpty()) {
            DXError(errorlog, "Pixel Spacing must be present if Pixel Spacing Calibration Description is present");
        }
    }
    PixelImageParts::ReadPalettes(image, m_vRed, m_vGreen, m_vBlue, errorlog);
}

void DX::DXImpl::WriteTo(DXModule& dx, ErrorLog& errorlog)
{
    DXTypes::DXImage& image = dx.GetImage();
    DcsString message;
    if (m_nPresentationIntent == DXTypes::DXSeries::enumPresentation)
        dx.SetForPresentation();
    else if (m_nPresentationIntent == DXTypes::DXSeries::enumProcessing)
        dx.SetForProcessing();
    else
        DXError(errorlog, "DX Presentation Intent Type is invalid. Must be ForPresentation or ForProcessing");
    if (!dx.GetSeries().SetPresentationIntentType(m_nPresentationIntent))
        DXError(errorlog, "Presentation Intent Type is invalid");
    if (!image.SetImageType(m_nPixelDataCharacteristics, m_nOOIImageCharacteristics))
        DXError(errorlog, "Image Type is invalid");
    if (!image.SetPhotometricInterpretation(m_nPhotometric))
        DXError(errorlog, "Photometric Interpretation is invalid");
    if (m_nPhotometric == ImagePixelMacro::enumPaletteColor && !image.SetPresentationLUTShape(m_nPresentationLUTShape))
        DXError(errorlog, "Presentation LUT Shape is invalid");
    if (!image.SetPixelIntensityRelationship(m_nPixelIntensityRelationship))
        DXError(errorlog, "Pixel Intensity Relationship is invalid");
    if (!image.SetPixelIntensityRelationshipSign(m_nPixelIntensityRelationshipSign))
        DXError(errorlog, "Pixel Intensity Relationship Sign is invalid");
    if (m_bHasDerivationDescription && !image.SetDerivationDescription(m_derivationDescription))
        DXError(errorlog, "Derivation Description is invalid");
    if (m_bHasProcessingDescription && !image.SetAcquisitionDeviceProcessingDescription(m_processingDescription))
        DXError(errorlog, "Acquisition Device Processing Description is invalid");
    if (m_bHasProcessingCode && !image.SetAcquisitionDeviceProcessingCode(m_processingCode))
        DXError(errorlog, "Acquisition Device Processing Code is invalid");
    if (!image.SetRescaleType(m_rescaleType)) {
        FormatString(message, "Rescale Type is invalid %s", m_rescaleType.Get() ? m_rescaleType.Get() : "");
        errorlog.AddError(message);
    }

    VoiLut& voiLut = image.GetVoiLut();
    if (m_vWindowCenters.GetSize() > 0 && m_vWindowWidths.GetSize() > 0 &&
        !voiLut.SetWindowCenterAndWidth(m_vWindowCenters, m_vWindowWidths)) {
        FormatString(message, "Window Center and Width are invalid. Center Size: %d Width Size: %d",
                     int(m_vWindowCenters.GetSize()), int(m_vWindowWidths.GetSize()));
        errorlog.AddError(message);
    }
    if (m_vWindowExplanations.GetSize() > 0) {
        bool bValid = true;
        for (std::uint32_t i = 0; i < m_vWindowExplanations.GetSize(); ++i)
            bValid = bValid && m_vWindowExplanations[i].IsValid();
        if (!bValid || !voiLut.SetWindowCenterAndWidthExplanation(m_vWindowExplanations))
            DXError(errorlog, "Window Center and Width Explanation is invalid");
    }
    if (m_vVoiLutItems.GetSize() > 0 && !voiLut.SetVoiLutItems(m_vVoiLutItems))
        DXError(errorlog, "LUT Parameters are invalid. Check ErrorLog.");

    if (!image.SetInstanceNumber(m_nInstanceNumber))
        DXError(errorlog, "Instance number is invalid");
    if (!image.SetContentDateAndTime(m_contentDate, m_contentTime))
        DXError(errorlog, "Content Date and Time are invalid");
    if (m_bHasAcquisitionNumber)
        image.SetAcquisitionNumber(m_nAcquisitionNumber);
    if (m_bHasAcquisitionDateTime && !image.SetAcquisitionDateTime(m_acquisitionDateTime))
        DXError(errorlog, "Image Acquisition Date and Time are invalid");
    if (m_bHasAcquisitionDuration)
        image.SetAcquisitionDuration(m_fAcquisitionDuration);
    if (!image.SetBurnedInAnnotation(m_bBurnedInAnnotation))
        DXError(errorlog, "Burned in Annotation is invalid");
    if (m_vReportedPixelSpacing.GetSize() == 2)
        image.SetReportedPixelSpacing(m_vReportedPixelSpacing[0], m_vReportedPixelSpacing[1]);
    dx.SetAcquisitionContext(m_acquisitionContext);
    if (!image.SetPixelAspectRatio(m_nAspectVertical, m_nAspectHorizontal))
        DXError(errorlog, "Pixel Aspect Ratio is invalid");

    const ImageDataBase::IMAGE_DATA_TYPE nType = m_image.GetImageDataType();
    if (PixelImageParts::IsSignedInteger(nType)) {
        DXError(errorlog, "DX does not support signed integer pixel data");
    } else if (nType != ImageDataBase::enumUndefinedDataType) {
        // The image's pixels by reference: no copy before encoding.
        Volume vol(nType, MemoryPolicy::DOES_NOT_OWN_SLICES);
        if (!PixelImageParts::ViewImage(m_image, vol) ||
            !image.ImagePixelMacro::SetPixelData(vol, 1, ImagePixelMacro::enumColorByPixel))
            DXError(errorlog, "Failed to set DX pixel data");
    }

    if (m_vPixelSpacing.GetSize() == 2) {
        dx.AllocateBasicPixelSpacingCalibration();
        BasicPixelSpacingCalibrationMacro& calibration = *dx.GetBasicPixelSpacingCalibration();
        calibration.SetPixelSpacing(m_vPixelSpacing[1], m_vPixelSpacing[0]);
        if (m_pixelSpacingDescription.IsEmpty() || !m_pixelSpacingDescription.IsValid() ||
            !calibration.SetPixelSpacingCalibrationDescription(m_pixelSpacingDescription))
            DXError(errorlog, "Pixel Spacing Description is invalid");
    }

    if (m_nPhotometric == ImagePixelMacro::enumPaletteColor) {
        if (nType == ImageDataBase::enumFloat)
            DXError(errorlog, "Pixel data must be of integer type when using Photometric Interpretation = Palette Color");
        PixelImageParts::WritePalettes(m_vRed, m_vGreen, m_vBlue, image, errorlog);
    }
}

// ---- From the aggregate --------------------------------------------------------------

bool DX::Initialize(DXModule& dx, ErrorLog& errorlog, bool bMoveData)
{
    const int nErrors = errorlog.NumErrors();
    FreeMemory();
    // The hook's result is not looked at: what it logs counts like any other error.
    ReadDerived_internal(dx, errorlog);
    ReadFromModules(dx, dx.GetSeries(), errorlog);
    m_pDXImpl->ReadFrom(dx, errorlog, bMoveData);
    AcquisitionContextUser::Read(dx.GetAcquisitionContext(), errorlog);
    ScanCommon::Read(dx.GetTipImage(), dx.GetSeries(), errorlog);
    XRayEquipmentUser::Read(dx.GetXRayEquipment(), errorlog);
    ImageCommonUser::Read(dx.GetImage(), errorlog);
    DXDetectorUser::Read(dx.GetDetector(), errorlog);
    if (const FrameOfReferenceModule* pFrame = dx.GetFrameOfReference()) {
        m_pDXImpl->m_bHasFrameOfReference = true;
        if (!FrameOfReferenceUser::Read(*pFrame, errorlog))
            DXError(errorlog, "Failed to read Frame of Reference");
    }
    if (const DXTypes::DXPositioning* pPositioning = dx.GetPositioning())
        DXPositioningUser::Read(*pPositioning, errorlog);
    XRayGenerationUser::Read(dx.GetXRayGeneration(), errorlog);
    if (const DXTypes::XRayFiltration* pFiltration = dx.GetXRayFiltration())
        XRayFiltrationUser::Read(*pFiltration, errorlog);
    return errorlog.NumErrors() == nErrors;
}

namespace {

// The aggregate read from a file or a memory file, then the object filled from it
// (moving the pixels). A failed read of the aggregate leaves the object as it was
// rather than filling it from a half-read data set, which would mix this file's values
// with the earlier image's.
template <class Source>
bool ReadDX(DX& object, Source& source, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    std::unique_ptr<DXModule> pModule(object.AllocateModule());
    if (!pModule) {
        DXError(errorlog, "Failed allocating memory");
        return false;
    }
    if (!pModule->Read(source, errorlog, pMemMgr))
        return false;  // the object keeps what it held
    return object.Initialize(*pModule, errorlog, true);
}

}  // namespace

bool DX::Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return ReadDX(*this, filename, errorlog, pMemMgr);
}

bool DX::Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return ReadDX(*this, memfile, errorlog, pMemMgr);
}

// ---- Into the aggregate --------------------------------------------------------------

bool DX::BuildModule(DXModule& dx, ErrorLog& errorlog, bool& bContextWritten)
{
    const int nErrors = errorlog.NumErrors();
    // The hook's result is not looked at: what it logs counts like any other error.
    WriteDerived_internal(dx, errorlog);
    bool bResult = true;
    WriteToModules(dx, dx.GetSeries(), errorlog);
    DXImpl& r = *m_pDXImpl;
    r.WriteTo(dx, errorlog);
    if (HasTIP())
        dx.AllocateTipImage();
    bResult = ScanCommon::Write(dx.GetTipImage(), dx.GetSeries(), errorlog) && bResult;
    if (r.m_bHasFrameOfReference) {
        dx.AllocateFrameOfReference();
        if (!dx.GetFrameOfReference() || !FrameOfReferenceUser::Write(*dx.GetFrameOfReference(), errorlog)) {
            DXError(errorlog, "Failed to write Frame of Reference");
            bResult = false;
        }
    }
    bContextWritten = AcquisitionContextUser::Write(dx.GetAcquisitionContext(), errorlog);
    bResult = XRayEquipmentUser::Write(dx.GetXRayEquipment(), errorlog) && bContextWritten && bResult;
    // The image common values go into every aggregate, the one a send builds too: without
    // them a peer would receive the image without its coordinate system and origin.
    bResult = ImageCommonUser::Write(dx.GetImage(), errorlog) && bResult;
    bResult = DXDetectorUser::Write(dx.GetDetector(), errorlog) && bResult;
    if (IsDXPositioningValid()) {
        dx.AllocatePositioning();
        bResult = dx.GetPositioning() && DXPositioningUser::Write(*dx.GetPositioning(), errorlog) && bResult;
    }
    bResult = XRayGenerationUser::Write(dx.GetXRayGeneration(), errorlog) && bResult;
    if (IsXRayFiltrationValid()) {
        dx.AllocateXRayFiltration();
        bResult = dx.GetXRayFiltration() && XRayFiltrationUser::Write(*dx.GetXRayFiltration(), errorlog) && bResult;
    }
    return bResult && errorlog.NumErrors() == nErrors;
}

namespace {

// The object's aggregate built and, when nothing was logged, encoded to a file or a
// memory file with a transfer syntax its pixels allow. An aggregate whose building
// logged errors is not encoded: it lacks the values that failed, and a file made of it
// would stand on disk as if whole.
template <class Target>
bool WriteDX(DX& object, bool (DX::*build)(DXModule&, ErrorLog&, bool&), Target& target, ErrorLog& errorlog,
             DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    const int nErrors = errorlog.NumErrors();
    std::unique_ptr<DXModule> pModule(object.AllocateModule());
    if (!pModule) {
        DXError(errorlog, "Failed allocating memory");
        return false;
    }
    bool bContextWritten = false;
    if (!(object.*build)(*pModule, errorlog, bContextWritten))
        return false;
    const DicosFile::TRANSFER_SYNTAX nSyntax =
        MakeTransferSyntaxCompatibleWithPixelData(object.GetXRayData().GetImageDataType(), nTransferSyntax, errorlog);
    return pModule->Write(target, nSyntax, errorlog) && errorlog.NumErrors() == nErrors;
}

}  // namespace

bool DX::Write(const Filename& filename, ErrorLog& errorLog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    if (WriteDX(*this, &DX::BuildModule, filename, errorLog, nTransferSyntax))
        return true;
    DcsString message;
    FormatString(message, "Failed to write DX to file %s", filename.GetFullPath().c_str());
    errorLog.AddError(message);
    return false;
}

bool DX::Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return WriteDX(*this, &DX::BuildModule, memfile, errorlog, nTransferSyntax);
}

// ---- DX's sends ----------------------------------------------------------

namespace {

UserSends::Plan DXPlan(DX& object, std::unique_ptr<DXModule>& pModule, bool (DX::*fill)(DXModule&, ErrorLog&, bool&))
{
    return UserSends::SinglePlan(24 /* DX, both classes */, object, pModule,
                                 [&object, fill](DXModule& module, ErrorLog& log) {
                                     bool bContextWritten = false;
                                     return (object.*fill)(module, log, bContextWritten);
                                 });
}

}  // namespace

bool DX::SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog)
{
    std::unique_ptr<DXModule> pModule;
    return UserSends::ThroughClient(dclient, errorlog, DXPlan(*this, pModule, &DX::BuildModule));
}

int DX::SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes)
{
    std::unique_ptr<DXModule> pModule;
    return UserSends::ThroughManager(clientManager, errorlog, vSendTimes, DXPlan(*this, pModule, &DX::BuildModule));
}

bool DX::Validate(ErrorLog& errorlog)
{
    std::unique_ptr<DXModule> pModule(AllocateModule());
    if (!pModule) {
        DXError(errorlog, "Failed allocating memory");
        return false;
    }
    bool bContextWritten = false;
    // The aggregate's own checks run only on an aggregate that a write would encode.
    return BuildModule(*pModule, errorlog, bContextWritten) && bContextWritten &&
           ValidateAsWritten(*pModule, errorlog);
}

}  // namespace ZORVA
