#include "modality/aggregates/DXModule.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateParts.h"
#include "modality/aggregates/AggregateRules.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

using AggregateDetail::HasAnyOf;

namespace {

bool HasPositioning(const AttributeManager& manager)
{
    return HasAnyOf(manager, {Tag(0x0018, 0x9309), Tag(0x4010, 0x1062), Tag(0x4010, 0x0004)});
}

bool HasXRayFiltration(const AttributeManager& manager)
{
    return HasAnyOf(manager, {Tag(0x0018, 0x1160), Tag(0x0018, 0x7050), Tag(0x0018, 0x7052), Tag(0x0018, 0x7054)});
}

bool HasPixelSpacingCalibration(const AttributeManager& manager)
{
    return HasAnyOf(manager, {Tag(0x0028, 0x0A02), Tag(0x0028, 0x0030), Tag(0x0028, 0x0A04)});
}

}  // namespace

namespace AggregateDetail {

struct DXModuleParts {
    // The six always-present modules, then the seven optional ones when the object
    // has them.
    static auto List()
    {
        return std::make_tuple(Part(&DXModuleParts::m_Series),
                               Part(&DXModuleParts::m_Image),
                               Part(&DXModuleParts::m_Detector),
                               Part(&DXModuleParts::m_Generation),
                               Part(&DXModuleParts::m_AcquisitionContext),
                               Part(&DXModuleParts::m_Equipment),
                               Part(&DXModuleParts::m_pFrameOfReference, HasFrameOfReference),
                               Part(&DXModuleParts::m_pPositioning, HasPositioning),
                               Part(&DXModuleParts::m_pFiltration, HasXRayFiltration),
                               Part(&DXModuleParts::m_pHistogram, HasImageHistogram),
                               Part(&DXModuleParts::m_pOverlay, HasOverlayGroup),
                               Part(&DXModuleParts::m_pTipImage, HasTipImage),
                               Part(&DXModuleParts::m_pCalibration, HasPixelSpacingCalibration));
    }

    DXTypes::DXSeries m_Series;
    DXTypes::DXImage m_Image;
    DXTypes::DXDetector m_Detector;
    DXTypes::XRayGeneration m_Generation;
    AcquisitionContextSequence m_AcquisitionContext;
    XRayEquipmentModule m_Equipment;
    std::unique_ptr<FrameOfReferenceModule> m_pFrameOfReference;
    std::unique_ptr<DXTypes::DXPositioning> m_pPositioning;
    std::unique_ptr<DXTypes::XRayFiltration> m_pFiltration;
    std::unique_ptr<ImageHistogramModule> m_pHistogram;
    std::unique_ptr<OverlayPlaneModule> m_pOverlay;
    std::unique_ptr<TipImage> m_pTipImage;
    std::unique_ptr<BasicPixelSpacingCalibrationMacro> m_pCalibration;
};

}  // namespace AggregateDetail

class DXModule::DXModuleImpl : public AggregateDetail::PartsRecord<AggregateDetail::DXModuleParts> {};

DXModule::DXModule() {}

DXModule::DXModule(const DXModule& module)
    : ScannerCommon(module), AggregateOperations<DXModule, true, false>(), m_pImpl(module.m_pImpl)
{
}

DXModule::~DXModule() { m_pImpl->FreeMemory(); }

DXModule& DXModule::operator=(const DXModule& module)
{
    if (this == &module)
        return *this;
    FreeMemory();
    ScannerCommon::operator=(module);
    *m_pImpl = *module.m_pImpl;
    return *this;
}

bool DXModule::operator==(const DXModule& module) const
{
    return ScannerCommon::operator==(module) && *m_pImpl == *module.m_pImpl;
}

bool DXModule::operator!=(const DXModule& module) const { return !(*this == module); }

bool DXModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    const bool bBase = ScannerCommon::SetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, true);
    return bBase && bPart;
}

bool DXModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    SelectSopClassUIDForWrite();
    const bool bBase = ScannerCommon::GetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Write(manager, errorlog);
    return bBase && bPart;
}

bool DXModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = ScannerCommon::UpdateAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, false);
    return bBase && bPart;
}

bool DXModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = ScannerCommon::IsValid(manager, errorlog);
    bResult = m_pImpl->Validate(manager, errorlog) && bResult;
    const DcsString strUID = GetSopCommonModule().GetSopClassUID();
    const DXTypes::DXSeries::PRESENTATION_INTENT_TYPE nIntent = m_pImpl->m_Series.GetPresentationIntentType();
    const bool bPresentation = IsDXPresentationSopClassUID(strUID);
    const bool bProcessing = IsDXProcessingSopClassUID(strUID);
    if (!bPresentation && !bProcessing) {
        DcsString strMessage;
        FormatString(strMessage, "SOP Class UID must be for DX: %s", strUID.Get() ? strUID.Get() : "");
        errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0016), strMessage);
        bResult = false;
    } else if (bPresentation && nIntent != DXTypes::DXSeries::enumPresentation) {
        errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x0068),
                          DcsString("Presentation Intent Type does not match DX SOP Class UID.  Both must be presentation."));
        bResult = false;
    } else if (bProcessing && nIntent != DXTypes::DXSeries::enumProcessing) {
        errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x0068),
                          DcsString("Presentation Intent Type does not match DX SOP Class UID.  Both must be processing."));
        bResult = false;
    }
    return bResult;
}

void DXModule::FreeMemory()
{
    ScannerCommon::FreeMemory();
    m_pImpl->FreeMemory();
}

bool DXModule::GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return AggregateDetail::GetValidated(*this, manager, errorlog);
}

void DXModule::SetForPresentation()
{
    GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(GetDXPresentation()));
    m_pImpl->m_Series.SetPresentationIntentType(DXTypes::DXSeries::enumPresentation);
}

void DXModule::SetForProcessing()
{
    GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(GetDXProcessing()));
    m_pImpl->m_Series.SetPresentationIntentType(DXTypes::DXSeries::enumProcessing);
}

bool DXModule::SelectSopClassUID(SopCommonModule& sopCommon, const DXTypes::DXImage& image,
                                 DXTypes::DXSeries::PRESENTATION_INTENT_TYPE nIntent)
{
    const bool bPresentation = nIntent == DXTypes::DXSeries::enumPresentation;
    DcsString strUID;
    if (image.HasFloatPixelData()) {
        strUID = bPresentation ? GetDXPresentation32BitFloat() : GetDXProcessing32BitFloat();
    } else {
        switch (image.GetBitsAllocated()) {
        case 8:
        case 16:
            strUID = bPresentation ? GetDXPresentation() : GetDXProcessing();
            break;
        case 32:
            strUID = bPresentation ? GetDXPresentation32Bit() : GetDXProcessing32Bit();
            break;
        case 64:
            strUID = bPresentation ? GetDXPresentation64Bit() : GetDXProcessing64Bit();
            break;
        default:
            return false;
        }
    }
    sopCommon.SetSopClassUID(DcsUniqueIdentifier(strUID));
    return true;
}

bool DXModule::SelectSopClassUIDForWrite()
{
    return SelectSopClassUID(GetSopCommonModule(), m_pImpl->m_Image, m_pImpl->m_Series.GetPresentationIntentType());
}

ZORVA_AGGREGATE_MEMBER(DXModule, Series, DXTypes::DXSeries, m_Series)
ZORVA_AGGREGATE_MEMBER(DXModule, Image, DXTypes::DXImage, m_Image)
ZORVA_AGGREGATE_MEMBER(DXModule, Detector, DXTypes::DXDetector, m_Detector)
ZORVA_AGGREGATE_MEMBER(DXModule, XRayGeneration, DXTypes::XRayGeneration, m_Generation)
ZORVA_AGGREGATE_MEMBER(DXModule, AcquisitionContext, AcquisitionContextSequence, m_AcquisitionContext)
ZORVA_AGGREGATE_MEMBER(DXModule, XRayEquipment, XRayEquipmentModule, m_Equipment)
ZORVA_AGGREGATE_OPTIONAL_KEPT(DXModule, FrameOfReference, FrameOfReferenceModule, m_pFrameOfReference)
ZORVA_AGGREGATE_OPTIONAL_KEPT(DXModule, Positioning, DXTypes::DXPositioning, m_pPositioning)
ZORVA_AGGREGATE_OPTIONAL_KEPT(DXModule, XRayFiltration, DXTypes::XRayFiltration, m_pFiltration)
ZORVA_AGGREGATE_OPTIONAL_KEPT(DXModule, ImageHistogram, ImageHistogramModule, m_pHistogram)
ZORVA_AGGREGATE_OPTIONAL_KEPT(DXModule, Overlay, OverlayPlaneModule, m_pOverlay)
ZORVA_AGGREGATE_OPTIONAL_KEPT(DXModule, TipImage, TipImage, m_pTipImage)
ZORVA_AGGREGATE_OPTIONAL_KEPT(DXModule, BasicPixelSpacingCalibration, BasicPixelSpacingCalibrationMacro, m_pCalibration)

// The server's allocator: the callback when one is set, else plain construction.
DXModule* Utils::APIAllocators::AllocateDXModule() const
{
    return AllocateDetail::Allocate<DXModule>(m_pfnDXModule, AllocateDetail::Construct<DXModule>);
}

}  // namespace ZORVA
