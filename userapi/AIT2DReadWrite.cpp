// AIT2D reads and writes: one AIT2DModule aggregate per road, filled from the object or
// copied into it. A data set that cannot be read leaves the object as it was. One that
// can is copied in from FreeMemory on: otherwise what an earlier image held and this one
// lacks (its frame of reference, window, palettes, histogram) would pass for this
// image's values and be written out with it.
#include <memory>

#include "core/DcsString.h"
#include "memory/Volume.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/ImageTypeValues.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlanePosition.h"
#include "modules/RealWorldValueMappingSequence.h"
#include "userapi/AIT2DImpl.h"
#include "userapi/PixelImageParts.h"
#include "userapi/UserSends.h"

namespace ZORVA {

namespace {

void AIT2DError(ErrorLog& errorlog, const char* pMessage) { errorlog.AddError(DcsString(pMessage)); }

void AIT2DErrorValue(ErrorLog& errorlog, const char* pFormat, const DcsString& value)
{
    DcsString message;
    FormatString(message, pFormat, value.Get() ? value.Get() : "");
    errorlog.AddError(message);
}

}  // namespace

// ---- From the aggregate --------------------------------------------------------------

bool AIT2D::Initialize(AIT2DModule& module, ErrorLog& errorlog, bool bMoveData)
{
    const int nErrors = errorlog.NumErrors();
    // From a new object's state: FreeMemory keeps the plane position and frees the
    // orientation, and an image without them takes the defaults, not the earlier image's.
    FreeMemory();
    SetImageOrientation(1, 0, 0, 0, 1, 0);
    SetImagePosition(0, 0, 0);
    ReadDerived_internal(module, errorlog);
    ImplAIT2D& r = *m_pImplAIT2D;
    AIT2DTypes::AIT2DImage& image = module.GetImage();

    r.m_nPresentationIntent = int(module.GetSeries().GetPresentationIntentType());
    if (r.m_nPresentationIntent == 0)
        AIT2DError(errorlog, "Unknown AIT2D PResentation Intent Type");
    r.m_nInspectionSelectionCriteria = int(module.GetInspectionSelectionCriteria().GetInspectionSelectionCriteria());
    if (r.m_nInspectionSelectionCriteria == 0)
        AIT2DError(errorlog, "AIT2D unable to read Inspection Selection Criteria");
    r.m_nInstanceNumber = image.GetInstanceNumber();
    r.m_contentDate = image.GetContentDate();
    if (!r.m_contentDate.IsValid())
        AIT2DErrorValue(errorlog, "AIT2D Content Date is invalid. Value=%s", r.m_contentDate);
    r.m_contentTime = image.GetContentTime();
    if (!r.m_contentTime.IsValid())
        AIT2DErrorValue(errorlog, "AIT2D Content Time is invalid. Value=%s", r.m_contentTime);
    r.m_bBurnedInAnnotation = image.HasBurnedInAnnotation();
    if (image.GetBurnedInAnnotation().IsEmpty())
        AIT2DError(errorlog, "AIT2D unable to get Burned in Annotation Flag");
    r.m_nPixelDataCharacteristics = int(image.GetPixelDataCharacteristics());
    if (r.m_nPixelDataCharacteristics == 0) {
        AIT2DError(errorlog, "AIT2D unable to read Image Type");
        r.m_nPixelDataCharacteristics = 1;
    }
    r.m_nImageCharacteristics = int(image.GetImageCharacteristics());
    r.m_nDeviceType = int(image.GetAITDeviceType());
    if (r.m_nDeviceType == 0)
        AIT2DError(errorlog, "AIT2D unknown device type encountered");
    r.m_nPhotometric = image.GetPhotometricInterpretation();
    if (r.m_nPhotometric != ImagePixelMacro::enumMonochrome1 && r.m_nPhotometric != ImagePixelMacro::enumMonochrome2 &&
        r.m_nPhotometric != ImagePixelMacro::enumPaletteColor)
        AIT2DErrorValue(errorlog,
                        "AIT2D Photometric Interpretation is invalid. Must be monochrome1, monochrome2, or palette "
                        "color. Value=%s",
                        image.GetPhotometricInterpretationString());
    r.m_nPixelIntensityRelationship = int(image.GetPixelIntensityRelationship());
    r.m_nPixelIntensityRelationshipSign = int(image.GetPixelIntensityRelationshipSign());
    r.m_bHasDerivationDescription = image.HasDerivationDescription();
    if (r.m_bHasDerivationDescription)
        r.m_derivationDescription = DcsShortText(image.GetDerivationDescription());
    r.m_processingDescription = DcsLongString(image.GetAcquisitionDeviceProcessingDescription());
    r.m_bHasProcessingDescription = !r.m_processingDescription.IsEmpty();
    r.m_processingCode = DcsLongString(image.GetAcquisitionDeviceProcessingCode());
    r.m_bHasProcessingCode = !r.m_processingCode.IsEmpty();
    r.m_bCalibrationImage = image.GetCalibrationImage();
    if (const VoiLut* pVoiLut = image.GetVoiLut()) {
        float fCenter = 0, fWidth = 0;
        if (pVoiLut->GetWindowCenterAndWidth(fCenter, fWidth)) {
            r.m_fWindowCenter = fCenter;
            r.m_fWindowWidth = fWidth;
            if (!(fWidth > 0)) {
                AIT2DError(errorlog, "AIT2D LUT Window Width cannot be < 0");
                r.m_fWindowWidth = 0;
            }
        }
        r.m_vVoiLutItems = pVoiLut->GetLUTSequence();
    }
    PixelImageParts::ReadPalettes(image, r.m_vRed, r.m_vGreen, r.m_vBlue, errorlog);
    if (!r.m_image.Set(image, bMoveData))
        AIT2DError(errorlog, "Failed reading Pixel Data");

    ReadFromModules(module, module.GetSeries(), errorlog);
    AcquisitionContextUser::Read(module.GetAcquisitionContext(), errorlog);
    ImageCommonUser::Read(image, errorlog);
    AIT2DTypes::AIT2DFunctionalGroupMacros& groups = module.GetFunctionalGroupMacros();
    if (groups.GetPixelMeasurement())
        PixelMeasurementUser::Read(*groups.GetPixelMeasurement(), errorlog);
    if (groups.GetPlanePosition())
        PlanePositionUser::Read(*groups.GetPlanePosition(), errorlog);
    if (groups.GetPlaneOrientation())
        AitPlaneOrientationUser::Read(*groups.GetPlaneOrientation(), errorlog);
    if (module.GetImageHistogram())
        ImageHistogramUser::Read(*module.GetImageHistogram(), errorlog);
    if (groups.HasRealWorldValueMapping() && groups.GetRealWorldValueMapping())
        RealWorldValueMappingSequenceUser::Read(*groups.GetRealWorldValueMapping(), errorlog);
    if (const FrameOfReferenceModule* pFrame = module.GetFrameOfReference()) {
        r.m_bHasFrameOfReference = true;
        if (!FrameOfReferenceUser::Read(*pFrame, errorlog))
            AIT2DError(errorlog, "AIT2D unable to read Frame of Reference");
    } else {
        r.m_bHasFrameOfReference = false;
    }
    ScanCommon::Read(module.GetTipImage(), module.GetSeries(), errorlog);
    return errorlog.NumErrors() == nErrors;
}

namespace {

// The aggregate read from a file or a memory file, then the object initialized from it;
// a failed read leaves the object with what it held.
template <class Source>
bool ReadAIT2D(AIT2D& object, Source& source, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    std::unique_ptr<AIT2DModule> pModule(object.AllocateModule());
    if (!pModule) {
        AIT2DError(errorlog, "Failed allocating memory");
        return false;
    }
    if (!pModule->Read(source, errorlog, pMemMgr))
        return false;
    return object.Initialize(*pModule, errorlog, true);
}

}  // namespace

bool AIT2D::Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return ReadAIT2D(*this, filename, errorlog, pMemMgr);
}

bool AIT2D::Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return ReadAIT2D(*this, memfile, errorlog, pMemMgr);
}

// ---- Into the aggregate --------------------------------------------------------------

// Every value is tried and every failure logged; true when nothing was logged and the
// mix-ins succeeded.
bool AIT2D::FillModule(AIT2DModule& module, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    WriteDerived_internal(module, errorlog);
    bool bResult = true;
    WriteToModules(module, module.GetSeries(), errorlog);
    ImplAIT2D& r = *m_pImplAIT2D;
    AIT2DTypes::AIT2DImage& image = module.GetImage();
    const bool bIntent = (r.m_nPresentationIntent == 1 || r.m_nPresentationIntent == 2) &&
                         module.GetSeries().SetPresentationIntentType(
                             AIT2DTypes::AIT2DSeries::PRESENTATION_INTENT_TYPE(r.m_nPresentationIntent));
    if (!bIntent)
        AIT2DError(errorlog, "AIT2D Presentation Intent Type is invalid");
    if (!module.GetInspectionSelectionCriteria().SetInspectionSelectionCriteria(
            InspectionSelectionCriteria::INSPECTION_SELECTION_CRITERIA(r.m_nInspectionSelectionCriteria)))
        AIT2DError(errorlog, "AIT2D unable to set Inspection Selection Criteria");
    if (!image.SetInstanceNumber(r.m_nInstanceNumber))
        AIT2DError(errorlog, "AIT2D unable to set Instance Number");
    if (!image.SetContentDateAndTime(r.m_contentDate, r.m_contentTime))
        AIT2DError(errorlog, "AIT2D unable to set Content Date and Time");
    if (!image.SetBurnedInAnnotation(r.m_bBurnedInAnnotation))
        AIT2DError(errorlog, "AIT2D unable to set Burned In Annotation");
    if (!image.SetPixelDataCharacteristics(ImageType::PIXEL_DATA_CHARACTERISTICS(r.m_nPixelDataCharacteristics)))
        AIT2DError(errorlog, "AIT2D Image Type (Pixel Data Characteristics is invalid)");
    if (!image.SetImageCharacteristics(AIT_IMAGE_CHARACTERISTICS(r.m_nImageCharacteristics)))
        AIT2DError(errorlog, "AIT2D Image Type (AIT Image Characteristics is invalid)");
    if (!image.SetAITDeviceType(AIT2DTypes::AIT2DImage::AIT_DEVICE_TYPE(r.m_nDeviceType)))
        AIT2DErrorValue(errorlog, "AIT2D Device Type is invalid Value=%s",
                        AITDeviceTypeToString(AIT2DTypes::AIT2DImage::AIT_DEVICE_TYPE(r.m_nDeviceType)));
    if (!image.SetPhotometricInterpretation(r.m_nPhotometric))
        AIT2DErrorValue(errorlog, "AIT2D Photometric Interpretation is invalid Value=%s",
                        ImagePixelMacro::PhotometricInterpretationToString(r.m_nPhotometric));
    // No presentation LUT shape is written: the image's shape follows its photometric
    // interpretation, which the file carries.
    if (!image.SetPixelIntensityRelationship(
            AIT2DTypes::AIT2DImage::PIXEL_INTENSITY_RELATIONSHIP(r.m_nPixelIntensityRelationship)))
        AIT2DError(errorlog, "AIT2D Pixel Intensity Relationship is invalid");
    if (!image.SetPixelIntensityRelationshipSign(
            AIT2DTypes::AIT2DImage::PIXEL_INTENSITY_RELATIONSHIP_SIGN(r.m_nPixelIntensityRelationshipSign)))
        AIT2DError(errorlog, "AIT2D Pixel Intensity Sign is invalid");
    if (r.m_bHasDerivationDescription && !image.SetDerivationDescription(r.m_derivationDescription))
        AIT2DError(errorlog, "AIT2D Image Derivation Description is invalid");
    if (r.m_bHasProcessingCode && !image.SetAcquisitionDeviceProcessingCode(r.m_processingCode))
        AIT2DError(errorlog, "AIT2D Image Acquisition Device Processing Code is invalid");
    if (r.m_bHasProcessingDescription && !image.SetAcquisitionDeviceProcessingDescription(r.m_processingDescription))
        AIT2DError(errorlog, "AIT2D Image Acquisition Device Processing Description is invalid");
    image.SetCalibrationImage(r.m_bCalibrationImage);
    VoiLut voiLut;
    bool bVoiLut = false;
    if (r.m_fWindowCenter > 0 && r.m_fWindowWidth > 0) {
        if (!voiLut.SetWindowCenterAndWidth(r.m_fWindowCenter, r.m_fWindowWidth))
            AIT2DError(errorlog, "AIT2D Image LUT Window Center and Width are invalid");
        bVoiLut = true;
    }
    if (r.m_vVoiLutItems.GetSize() > 0) {
        if (!voiLut.SetVoiLutItems(r.m_vVoiLutItems))
            AIT2DError(errorlog, "AIT2D Image Void LUT is invalid");
        bVoiLut = true;
    }
    if (bVoiLut && !image.SetVoiLut(voiLut))
        AIT2DError(errorlog, "AIT2D Image Void LUT is invalid");

    const ImageDataBase::IMAGE_DATA_TYPE nType = r.m_image.GetImageDataType();
    if (PixelImageParts::IsSignedInteger(nType)) {
        AIT2DError(errorlog, "AIT 2D does not support signed integer pixel data");
    } else {
        // The image's pixels by reference: no copy before encoding.
        Volume vol(nType, MemoryPolicy::DOES_NOT_OWN_SLICES);
        if (!PixelImageParts::ViewImage(r.m_image, vol) ||
            !image.SetPixelData(vol, 1, ImagePixelMacro::enumColorByPixel))
            AIT2DError(errorlog, "Failed to set AIT2D pixel data");
        if (r.m_nPhotometric == ImagePixelMacro::enumPaletteColor) {
            if (nType == ImageDataBase::enumFloat)
                AIT2DError(errorlog,
                           "Pixel data must be of integer type when using Photometric Interpretation = Palette Color");
            PixelImageParts::WritePalettes(r.m_vRed, r.m_vGreen, r.m_vBlue, image, errorlog);
        }
    }

    AIT2DTypes::AIT2DFunctionalGroupMacros& groups = module.GetFunctionalGroupMacros();
    PixelMeasurement measurement;
    PlanePosition position;
    AitPlaneOrientation orientation;
    // Each part is written only while every earlier one succeeded.
    bResult = bResult && AcquisitionContextUser::Write(module.GetAcquisitionContext(), errorlog);
    bResult = bResult && ImageCommonUser::Write(image, errorlog);
    bResult = bResult && PixelMeasurementUser::Write(measurement, errorlog) && groups.SetPixelMeasurement(measurement);
    bResult = bResult && PlanePositionUser::Write(position, errorlog) && groups.SetPlanePosition(position);
    bResult = bResult && AitPlaneOrientationUser::Write(orientation, errorlog) &&
              groups.SetPlaneOrientation(orientation);
    if (bResult && GetRealWorldValueItems().GetSize() > 0 && RealWorldValueMappingSequenceUser::IsValid()) {
        RealWorldValueMappingSequence mapping;
        bResult = RealWorldValueMappingSequenceUser::Write(mapping, errorlog) && groups.SetRealWorldValueMapping(mapping);
    }
    if (bResult && IsImageHistogramValid()) {
        module.AllocateImageHistogram();
        bResult = module.GetImageHistogram() && ImageHistogramUser::Write(*module.GetImageHistogram(), errorlog);
    }
    if (bResult && HasTIP())
        module.AllocateTipImage();
    bResult = bResult && ScanCommon::Write(module.GetTipImage(), module.GetSeries(), errorlog);
    return bResult && errorlog.NumErrors() == nErrors;
}

// A write whose frame of reference failed makes no file: the file would otherwise be
// left on disk without the frame its positions refer to, as if it were whole.
bool AIT2D::WriteFrameOfReference(AIT2DModule& module, ErrorLog& errorlog)
{
    if (!m_pImplAIT2D->m_bHasFrameOfReference)
        return true;
    if (!module.GetFrameOfReference())
        module.AllocateFrameOfReference();
    if (!module.GetFrameOfReference() || !FrameOfReferenceUser::Write(*module.GetFrameOfReference(), errorlog)) {
        AIT2DError(errorlog, "AIT2D unable to set Frame of Reference");
        return false;
    }
    return true;
}

namespace {

// The aggregate filled (its frame of reference too) and, when nothing was logged,
// encoded to a file or a memory file with a transfer syntax the image's pixels allow.
template <class Target>
bool WriteAIT2D(AIT2D& object, bool (AIT2D::*fill)(AIT2DModule&, ErrorLog&),
                bool (AIT2D::*frameOfReference)(AIT2DModule&, ErrorLog&), const Image2D& image, Target& target,
                ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    const int nErrors = errorlog.NumErrors();
    std::unique_ptr<AIT2DModule> pModule(object.AllocateModule());
    if (!pModule)
        return false;
    bool bResult = (object.*fill)(*pModule, errorlog);
    bResult = (object.*frameOfReference)(*pModule, errorlog) && bResult;
    if (bResult)
        bResult = pModule->Write(
            target, MakeTransferSyntaxCompatibleWithPixelData(image.GetImageDataType(), nTransferSyntax, errorlog),
            errorlog);
    return bResult && errorlog.NumErrors() == nErrors;
}

}  // namespace

bool AIT2D::Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    if (WriteAIT2D(*this, &AIT2D::FillModule, &AIT2D::WriteFrameOfReference, m_pImplAIT2D->m_image, filename,
                   errorlog, nTransferSyntax))
        return true;
    DcsString message;
    FormatString(message, "Failed to write AIT2D to file %s", filename.GetFullPath().c_str());
    errorlog.AddError(message);
    return false;
}

bool AIT2D::Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return WriteAIT2D(*this, &AIT2D::FillModule, &AIT2D::WriteFrameOfReference, m_pImplAIT2D->m_image, memfile,
                      errorlog, nTransferSyntax);
}

namespace {

UserSends::Plan AIT2DPlan(AIT2D& object, std::unique_ptr<AIT2DModule>& pModule,
                          bool (AIT2D::*fill)(AIT2DModule&, ErrorLog&),
                          bool (AIT2D::*frameOfReference)(AIT2DModule&, ErrorLog&))
{
    return UserSends::SinglePlan(2 /* AIT 2D */, object, pModule,
                                 [&object, fill, frameOfReference](AIT2DModule& module, ErrorLog& log) {
                                     const bool bFilled = (object.*fill)(module, log);
                                     return (object.*frameOfReference)(module, log) && bFilled;
                                 });
}

}  // namespace

// ---- AIT2D's sends -------------------------------------------------------

bool AIT2D::SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog)
{
    std::unique_ptr<AIT2DModule> pModule;
    return UserSends::ThroughClient(
        dclient, errorlog, AIT2DPlan(*this, pModule, &AIT2D::FillModule, &AIT2D::WriteFrameOfReference));
}

int AIT2D::SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes)
{
    std::unique_ptr<AIT2DModule> pModule;
    return UserSends::ThroughManager(
        clientManager, errorlog, vSendTimes,
        AIT2DPlan(*this, pModule, &AIT2D::FillModule, &AIT2D::WriteFrameOfReference));
}

bool AIT2D::Validate(ErrorLog& errorlog)
{
    const bool bShared = IODCommon::Validate(errorlog);
    std::unique_ptr<AIT2DModule> pModule(AllocateModule());
    if (!pModule)
        return false;
    bool bResult = FillModule(*pModule, errorlog) && bShared;
    bResult = WriteFrameOfReference(*pModule, errorlog) && bResult;
    return bResult && ValidateAsWritten(*pModule, errorlog);
}

}  // namespace ZORVA
