// AIT3D writes: the sections grouped by slice size, one aggregate filled with the shared
// values and, per group, with the group's frames by reference, written to a file each or
// to one memory file. Writing never changes the AIT3D.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "modules/CommonImageDescription.h"
#include "modules/HierarchicalSopInstanceReference.h"
#include "modules/ImageTypeValues.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"
#include "userapi/AIT3DImpl.h"
#include "userapi/SectionList.h"
#include "userapi/UserSends.h"

namespace ZORVA {

namespace {

const float kAIT3DShareTolerance = 0.00001f;
const char* const kAIT3DDataTypes =
    "All sections must have the same data type (ex. A scan of two sections cannot have one section with signed "
    "8-bit data and the another section with unsigned 64-bit data)";

bool NearAIT(float a, float b) { return std::fabs(a - b) <= kAIT3DShareTolerance; }

void AIT3DError(ErrorLog& errorlog, const char* pMessage) { errorlog.AddError(DcsString(pMessage)); }

void WriteError(ErrorLog& errorlog, const char* pItem)
{
    DcsString message;
    FormatString(message, "AIT3D error writing %s", pItem);
    errorlog.AddError(message);
}

bool SameSpacing(const SectionAIT& a, const SectionAIT& b)
{
    return NearAIT(a.GetColumnSpacing(), b.GetColumnSpacing()) && NearAIT(a.GetRowSpacing(), b.GetRowSpacing()) &&
           NearAIT(a.GetSliceThickness(), b.GetSliceThickness());
}

bool SameVector(const Vector3D<float>& a, const Vector3D<float>& b)
{
    return NearAIT(a.x, b.x) && NearAIT(a.y, b.y) && NearAIT(a.z, b.z);
}

bool SameAITOrientation(const SectionAIT& a, const SectionAIT& b)
{
    if (!SameVector(a.GetRowOrientation(), b.GetRowOrientation()) ||
        !SameVector(a.GetColumnOrientation(), b.GetColumnOrientation()))
        return false;
    for (int i = 0; i < 6; ++i) {
        if (!NearAIT(a.GetImpl()->m_fPRCS[i], b.GetImpl()->m_fPRCS[i]))
            return false;
    }
    return true;
}

// All four image type values and the three description values: sections that differ in
// any of them cannot share one frame type, or the later section would be written, and
// read back, with the first one's value.
bool SameAITFrameType(const SectionAIT& a, const SectionAIT& b)
{
    return a.GetPixelDataCharacteristics() == b.GetPixelDataCharacteristics() &&
           a.GetImageCharacteristics() == b.GetImageCharacteristics() && a.GetImageFlavor() == b.GetImageFlavor() &&
           a.GetPixelContrast() == b.GetPixelContrast() &&
           a.GetImagePixelPresentation() == b.GetImagePixelPresentation() &&
           a.GetImageVolumetricProperties() == b.GetImageVolumetricProperties() &&
           a.GetImageVolumeBasedCalculationTechnique() == b.GetImageVolumeBasedCalculationTechnique();
}

void PutOrientation(const SectionAIT& section, AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros& macros)
{
    macros.AllocateAitPlaneOrientation();
    AitPlaneOrientation& orientation = *macros.GetAitPlaneOrientation();
    const Vector3D<float>&r = section.GetRowOrientation(), &c = section.GetColumnOrientation();
    orientation.SetImageOrientation(r.x, r.y, r.z, c.x, c.y, c.z);
    Vector3D<float> pr(0, 0, 0), pc(0, 0, 0);
    if (section.GetPRCSToRCSOrientation(pr, pc))
        orientation.SetPRCSToRCSOrientation(pr.x, pr.y, pr.z, pc.x, pc.y, pc.z);
}

void PutFrameType(const SectionAIT& section, AIT3DTypes::AIT3DImageFrameType& frameType)
{
    frameType.SetFrameType(AIT3DTypes::AIT3DImage::PIXEL_DATA_CHARACTERISTICS(section.GetPixelDataCharacteristics()),
                           AIT_IMAGE_CHARACTERISTICS(section.GetImageCharacteristics()),
                           AIT3DTypes::AIT3DImage::IMAGE_FLAVOR(section.GetImageFlavor()),
                           AIT3DTypes::AIT3DImage::DERIVED_PIXEL_CONTRAST(section.GetPixelContrast()));
}

CommonImageDescription DescriptionOfSection(const SectionAIT& section)
{
    CommonImageDescription description;
    description.SetPixelPresentation(CommonImageDescription::PIXEL_PRESENTATION(section.GetImagePixelPresentation()));
    description.SetVolumetricProperties(
        CommonImageDescription::VOLUMETRIC_PROPERTIES(section.GetImageVolumetricProperties()));
    description.SetVolumeBasedCalculationTechnique(CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE(
        section.GetImageVolumeBasedCalculationTechnique()));
    return description;
}

bool HoldsEntries(const PaletteColorLookupTable& table)
{
    Array1D<unsigned short> v16;
    Array1D<unsigned char> v8;
    return (table.GetLUTData(v16) && v16.GetSize() > 0) || (table.GetLUTData(v8) && v8.GetSize() > 0);
}

bool SameDataTypes(const std::vector<SectionAIT*>& v)
{
    for (const SectionAIT* pSection : v) {
        if (pSection->GetPixelDataType() != v[0]->GetPixelDataType())
            return false;
    }
    return true;
}

}  // namespace

// ---- Into the aggregate --------------------------------------------------------------

bool AIT3D::ImplAIT3D::WriteToModule(AIT3DModule& module, ErrorLog& errorlog)
{
    AIT3D& ait = *m_pOwner;
    // The write hook's result does not count.
    ait.WriteDerived_internal(module, errorlog);
    bool bResult = true;
    ait.ImageCommonUser::Write(module.GetImage(), errorlog);
    const int nErrors = errorlog.NumErrors();
    // A shared value the module refuses is logged and left out of the file; counting
    // those errors keeps the write from reporting a file that lacks it as written.
    ait.WriteToModules(module, module.GetSeries(), errorlog);
    bResult = errorlog.NumErrors() == nErrors && bResult;
    bResult = ait.AcquisitionContextUser::Write(module.GetAcquisitionContext(), errorlog) && bResult;
    bResult = WriteValuesToModule(module, errorlog) && bResult;
    if (ait.HasTIP())
        module.AllocateTipImage();
    bResult = ait.ScanCommon::Write(module.GetTipImage(), module.GetSeries(), errorlog) && bResult;
    bResult = ait.FrameOfReferenceUser::Write(module.GetFrameOfReference(), errorlog) && bResult;
    return bResult;
}

bool AIT3D::ImplAIT3D::WriteValuesToModule(AIT3DModule& module, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    if (!module.GetInspectionSelectionCriteria().SetInspectionSelectionCriteria(
            InspectionSelectionCriteria::INSPECTION_SELECTION_CRITERIA(m_nInspectionSelectionCriteria)))
        WriteError(errorlog, "Inspection Selection Criteria");
    AIT3DTypes::AIT3DMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    if (!groups.SetInstanceNumber(m_nInstanceNumber))
        WriteError(errorlog, "Instance Number");
    if (!groups.SetContentDateAndTime(m_contentDate, m_contentTime))
        WriteError(errorlog, "Pixel Data Creation Date and Time");
    AIT3DTypes::AIT3DImage& image = module.GetImage();
    if (!image.SetImageType(AIT3DTypes::AIT3DImage::PIXEL_DATA_CHARACTERISTICS(m_nImageType[0]),
                            AIT_IMAGE_CHARACTERISTICS(m_nImageType[1]),
                            AIT3DTypes::AIT3DImage::IMAGE_FLAVOR(m_nImageType[2]),
                            AIT3DTypes::AIT3DImage::DERIVED_PIXEL_CONTRAST(m_nImageType[3])))
        WriteError(errorlog, "Image Type Characteristics");
    if (!image.SetAITDeviceType(AIT3DTypes::AIT3DImage::AIT_DEVICE_TYPE(m_nAITDeviceType)))
        WriteError(errorlog, "AIT Device Type");
    if (!image.SetPhotometricInterpretation(m_nPhotometric))
        WriteError(errorlog, "Photometric Interpretation");
    DcsDateTime acquisition;
    if (!acquisition.Set(m_acquisitionDate, m_acquisitionTime) || !image.SetAcquisitionDateTime(acquisition))
        WriteError(errorlog, "Acquisition Date and Time");
    if (m_dAcquisitionDuration >= 0 && !image.SetAcquisitionDuration(m_dAcquisitionDuration))
        WriteError(errorlog, "Acquisition Duration");
    if (m_bHasAcquisitionNumber && !image.SetAcquisitionNumber(m_nAcquisitionNumber))
        WriteError(errorlog, "Acquisition Number");
    {
        typedef bool (AIT3DTypes::AIT3DImage::*SetSequence)(const Array1D<HierarchicalSopInstanceReference>&);
        const SetSequence setters[4] = {&AIT3DTypes::AIT3DImage::SetReferencedRawDataSequence,
                                        &AIT3DTypes::AIT3DImage::SetReferencedImageEvidenceSequence,
                                        &AIT3DTypes::AIT3DImage::SetSourceImageEvidenceSequence,
                                        &AIT3DTypes::AIT3DImage::SetReferencedPresentationStateSequence};
        for (int i = 0; i < 4; ++i) {
            Array1D<HierarchicalSopInstanceReference> vItems;
            vItems.SetSize(m_vReferences[i].GetSize(), false);
            for (std::uint32_t k = 0; k < vItems.GetSize(); ++k)
                m_vReferences[i][k].Get(vItems[k]);
            (image.*setters[i])(vItems);
        }
    }
    if (!m_imageComments.IsEmpty() && !image.SetImageComments(m_imageComments))
        WriteError(errorlog, "Image Comments");

    // The image's description from the sections: a value that differs between
    // sections is MIXED.
    int nPresentation = CommonImageDescription::enumPresentationMonochrome;
    if (!m_vSections.empty()) {
        const SectionAIT& first = *m_vSections[0];
        nPresentation = first.GetImagePixelPresentation();
        int nTechnique = first.GetImageVolumeBasedCalculationTechnique();
        int nProperties = first.GetImageVolumetricProperties();
        for (const SectionAIT* pSection : m_vSections) {
            if (pSection->GetImagePixelPresentation() != first.GetImagePixelPresentation())
                nPresentation = CommonImageDescription::enumPresentationMixed;
            if (pSection->GetImageVolumeBasedCalculationTechnique() != first.GetImageVolumeBasedCalculationTechnique())
                nTechnique = CommonImageDescription::enumTechniqueMixed;
            if (pSection->GetImageVolumetricProperties() != first.GetImageVolumetricProperties())
                nProperties = CommonImageDescription::enumPropertiesMixed;
        }
        CommonImageDescription description;
        if (!description.SetPixelPresentation(CommonImageDescription::PIXEL_PRESENTATION(nPresentation)))
            AIT3DError(errorlog, "Pixel Presentation for section 0 is invalid");
        if (!description.SetVolumeBasedCalculationTechnique(
                CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE(nTechnique)))
            AIT3DError(errorlog, "Volume Based Calculation Technique for section 0 is invalid");
        if (!description.SetVolumetricProperties(CommonImageDescription::VOLUMETRIC_PROPERTIES(nProperties)))
            AIT3DError(errorlog, "Volumetric Properties for section 0 is invalid");
        image.SetCommonImageDescription(description);
    }
    if (nPresentation == CommonImageDescription::enumPresentationColor ||
        nPresentation == CommonImageDescription::enumPresentationMixed) {
        if (!image.SetRedPaletteColorLookupTable(m_red))
            WriteError(errorlog, "Palette Color Lookup Table Red");
        if (!image.SetGreenPaletteColorLookupTable(m_green))
            WriteError(errorlog, "Palette Color Lookup Table Green");
        if (!image.SetBluePaletteColorLookupTable(m_blue))
            WriteError(errorlog, "Palette Color Lookup Table Blue");
    } else if (HoldsEntries(m_red) && HoldsEntries(m_green) && HoldsEntries(m_blue)) {
        image.SetRedPaletteColorLookupTable(m_red);
        image.SetGreenPaletteColorLookupTable(m_green);
        image.SetBluePaletteColorLookupTable(m_blue);
    }
    return errorlog.NumErrors() == nErrors;
}

std::vector<AIT3D::ImplAIT3D::SectionGroup> AIT3D::ImplAIT3D::GroupSections() const
{
    return SectionList::GroupBySize(m_vSections);
}

bool AIT3D::ImplAIT3D::SetModuleFrames(AIT3DModule& module, const SectionGroup& group, ErrorLog& errorlog)
{
    if (group.empty())
        return false;
    for (const SectionAIT* pSection : group) {
        if (!pSection)
            return false;
    }
    bool bResult = true;
    // The group's slices, referred to (no pixel copied).
    Volume joined(group[0]->GetPixelDataType(), MemoryPolicy::DOES_NOT_OWN_SLICES);
    const bool bJoined = SectionList::JoinGroup(group, joined);
    AIT3DTypes::AIT3DImage& image = module.GetImage();
    if (!bJoined || !image.SetPixelData(joined, 1, ImagePixelMacro::enumColorByPixel)) {
        AIT3DError(errorlog, "Failed to set AIT3DModule pixel data from group's volume");
        bResult = false;
    }
    const std::int32_t nDepth = joined.GetDepth();
    AIT3DTypes::AIT3DMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    if (nDepth < 0 || nDepth > 0xFFFF || !groups.SetNumberOfFrames(std::uint16_t(nDepth))) {
        DcsString message;
        FormatString(message, "AIT3D Number of Frames is invalid. Value=%d", int(nDepth));
        errorlog.AddError(message);
        bResult = false;
    }

    const bool bSpacing = SectionList::SharedByGroup(group, SameSpacing);
    const bool bOrientation = SectionList::SharedByGroup(group, SameAITOrientation);
    const bool bFrameType = SectionList::SharedByGroup(group, SameAITFrameType);

    groups.DeletePerFrameFunctionalGroups();
    groups.DeleteSharedFunctionalGroups();
    AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros shared;
    const SectionAIT& first = *group[0];
    if (bSpacing) {
        shared.AllocatePixelMeasurement();
        PixelMeasurement& measurement = *shared.GetPixelMeasurement();
        measurement.SetPixelSpacing(first.GetRowSpacing(), first.GetColumnSpacing());
        measurement.SetSliceThickness(first.GetSliceThickness() < 0 ? first.GetSliceSpacing()
                                                                     : first.GetSliceThickness());
    }
    if (bOrientation)
        PutOrientation(first, shared);
    if (bFrameType) {
        shared.AllocateAIT3DImageFrameType();
        PutFrameType(first, *shared.GetAIT3DImageFrameType());
        const CommonImageDescription* pDescription = image.GetCommonImageDescription();
        if (pDescription)
            shared.GetAIT3DImageFrameType()->SetCommonImageDescription(*pDescription);
    }
    groups.SetSharedFunctionalGroups(shared);

    Array1D<AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros>& vPerFrame = groups.GetPerFrameFunctionalGroups();
    if (!vPerFrame.SetSize(std::uint32_t(std::max(0, nDepth)), false)) {
        AIT3DError(errorlog, "Failed allocating memory");
        return false;
    }
    std::uint32_t nFrame = 0;
    for (const SectionAIT* pSection : group) {
        const SectionAIT& section = *pSection;
        for (std::int32_t i = 0; i < section.GetDepth() && nFrame < vPerFrame.GetSize(); ++i, ++nFrame) {
            AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros& frame = vPerFrame[nFrame];
            if (!bSpacing) {
                frame.AllocatePixelMeasurement();
                frame.GetPixelMeasurement()->SetPixelSpacing(section.GetRowSpacing(), section.GetColumnSpacing());
                frame.GetPixelMeasurement()->SetSliceThickness(section.GetSliceThickness());
            }
            if (!bOrientation)
                PutOrientation(section, frame);
            // Along the slice normal, as a CT writes them.
            const Point3D<float> p = SectionBuilding::SlicePosition(section, std::uint32_t(i));
            frame.AllocatePlanePosition();
            frame.GetPlanePosition()->SetImagePosition(p.x, p.y, p.z);
            if (!bFrameType) {
                frame.AllocateAIT3DImageFrameType();
                PutFrameType(section, *frame.GetAIT3DImageFrameType());
                frame.GetAIT3DImageFrameType()->SetCommonImageDescription(DescriptionOfSection(section));
            }
        }
    }
    return bResult;
}

bool AIT3D::ImplAIT3D::SetGroup(AIT3DModule& module, const SectionGroup& group, ErrorLog& errorlog)
{
    if (!SetModuleFrames(module, group, errorlog))
        return false;
    AIT3DTypes::AIT3DMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    if (!groups.GetSharedFunctionalGroups())
        groups.AllocateSharedFunctionalGroups();
    AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros* pShared = groups.GetSharedFunctionalGroups();
    if (!pShared)
        return false;
    if (!m_bLUTInUse)
        return true;
    pShared->AllocatePixelIntensityRelationshipLut();
    PixelIntensityRelationshipLutSequence* pLUT = pShared->GetPixelIntensityRelationshipLut();
    return pLUT && m_pOwner->PixelIntensityRelationshipLUTUser::Write(*pLUT, errorlog);
}

// ---- AIT3D's writes ----------------------------------------------------------------

bool AIT3D::ImplAIT3D::WriteFiles(const Filename& filenameBase, DicosFile::TRANSFER_SYNTAX nTransferSyntax,
                                  const SectionList::LogOf& logOf, const SectionList::OnFiles& onFiles)
{
    if (m_vSections.empty() || !SameDataTypes(m_vSections)) {
        AIT3DError(logOf(0), m_vSections.empty() ? "AIT3D must have at least 1 Volume section" : kAIT3DDataTypes);
        return false;
    }
    // A group whose frames or LUT could not be set is not encoded.
    return SectionList::WriteScanFiles(*this, m_pOwner->AllocateModule(),
                                       "AIT3D must have at least 1 group with 1 section", filenameBase,
                                       nTransferSyntax, logOf, onFiles,
                                       [this](AIT3DModule& module, const SectionGroup& group, ErrorLog& log) {
                                           return SetGroup(module, group, log);
                                       });
}

bool AIT3D::Write(const Filename& filenameBase, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
                  DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return SectionList::WriteToEntries(*m_pImplAIT3D, filenameBase, vErrorlogs, nTransferSyntax);
}

// Every file's messages go to the caller's log.
bool AIT3D::Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return SectionList::WriteToOneLog(*m_pImplAIT3D, filename, errorlog, nTransferSyntax);
}

bool AIT3D::Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    ImplAIT3D& r = *m_pImplAIT3D;
    // No section makes no file either: the same message.
    if (GetNumberOfFilesToCreate() != 1) {
        AIT3DError(errorlog, "Only single file writes allowed when writing to memory buffer. Check AIT3D sections.");
        return false;
    }
    if (!SameDataTypes(r.m_vSections)) {
        AIT3DError(errorlog, kAIT3DDataTypes);
        return false;
    }
    std::unique_ptr<AIT3DModule> pModule(AllocateModule());
    if (!pModule) {
        AIT3DError(errorlog, "Failed allocating memory");
        return false;
    }
    const int nErrors = errorlog.NumErrors();
    return SectionList::WriteOneGroupToMemory(
               r, *pModule, "AIT3D must have at 1 group with at least 1 section", memfile, nTransferSyntax, errorlog,
               [&r](AIT3DModule& module, const ImplAIT3D::SectionGroup& group, ErrorLog& log) {
                   return r.SetGroup(module, group, log);
               }) &&
           errorlog.NumErrors() == nErrors;
}

// ---- AIT3D's sends ---------------------------------------------------------------------

// One part per group, with its pixel intensity relationship LUT, as a file write carries
// it: without it a peer would receive the pixel values but not how they map to intensity.
UserSends::Plan AIT3D::ImplAIT3D::SendPlan(std::unique_ptr<AIT3DModule>& pModule,
                                           std::vector<SectionGroup>& vGroups)
{
    UserSends::Plan plan = UserSends::ScanPlan(
        *this, pModule, vGroups,
        [this](ErrorLog& log) {
            if (m_vSections.empty()) {
                AIT3DError(log, "AIT3D must have at least 1 section");
                return false;
            }
            if (!SameDataTypes(m_vSections)) {
                AIT3DError(log, kAIT3DDataTypes);
                return false;
            }
            return true;
        },
        [this](ErrorLog& log) {
            AIT3DModule* pNew = m_pOwner->AllocateModule();
            if (!pNew)
                AIT3DError(log, "Failed allocating memory");
            return pNew;
        },
        [this](AIT3DModule& module, const SectionGroup& group, ErrorLog& log) { return SetGroup(module, group, log); });
    plan.m_nSopClassUIDs = 4;  // AIT 3D
    plan.m_pNotConnected = "AIT3D Client is not connected to a host";
    plan.m_pFailedSending = "Failed sending AIT3D over network";
    return plan;
}

bool AIT3D::SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog)
{
    std::unique_ptr<AIT3DModule> pModule;
    std::vector<ImplAIT3D::SectionGroup> vGroups;
    return UserSends::ThroughClient(dclient, errorlog, m_pImplAIT3D->SendPlan(pModule, vGroups));
}

int AIT3D::SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                           std::vector<ClientMetrics>& vSendTimes)
{
    std::unique_ptr<AIT3DModule> pModule;
    std::vector<ImplAIT3D::SectionGroup> vGroups;
    return UserSends::ThroughManager(clientManager, errorlog, vSendTimes, m_pImplAIT3D->SendPlan(pModule, vGroups));
}

bool AIT3D::Validate(ErrorLog& errorlog)
{
    const bool bShared = IODCommon::Validate(errorlog);
    ImplAIT3D& r = *m_pImplAIT3D;
    if (r.m_vSections.empty()) {
        AIT3DError(errorlog, "AIT3D must have at least 1 Volume section");
        return false;
    }
    if (!SameDataTypes(r.m_vSections)) {
        AIT3DError(errorlog, kAIT3DDataTypes);
        return false;
    }
    return SectionList::ValidateScanGroups(
        r, AllocateModule(), bShared, errorlog,
        [&r](AIT3DModule& module, const ImplAIT3D::SectionGroup& group, ErrorLog& log) {
            return r.SetGroup(module, group, log);
        },
        [](AIT3DModule& module, ErrorLog& log) { return ValidateAsWritten(module, log); });
}

}  // namespace ZORVA
