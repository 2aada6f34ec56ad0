// CT writes: the CT's values into one scratch CTModule once, then for each group of
// sections of one slice size the group's slices (by reference, never copied) and
// functional groups, one file per group. Validate builds the same aggregates and
// checks them without encoding.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/CommonImageDescription.h"
#include "modules/ImageTypeValues.h"
#include "userapi/CTImpl.h"
#include "userapi/SectionList.h"
#include "userapi/UserSends.h"

namespace ZORVA {

namespace {

const float kShareTolerance = 0.00001f;

bool Near(float a, float b) { return std::fabs(a - b) <= kShareTolerance; }

void Error(ErrorLog& errorlog, const char* pMessage) { errorlog.AddError(DcsString(pMessage)); }

template <class Test>
bool Shared(const CT::CTImpl::SectionGroup& group, Test test)
{
    return SectionList::SharedByGroup(group, test);
}

bool SameMeasurement(const Section& a, const Section& b)
{
    return Near(a.GetColumnSpacing(), b.GetColumnSpacing()) && Near(a.GetRowSpacing(), b.GetRowSpacing()) &&
           Near(a.GetSliceThickness(), b.GetSliceThickness());
}

bool SameOrientation(const Section& a, const Section& b)
{
    const Vector3D<float>&ra = a.GetRowOrientation(), &rb = b.GetRowOrientation();
    const Vector3D<float>&ca = a.GetColumnOrientation(), &cb = b.GetColumnOrientation();
    return Near(ra.x, rb.x) && Near(ra.y, rb.y) && Near(ra.z, rb.z) && Near(ca.x, cb.x) && Near(ca.y, cb.y) &&
           Near(ca.z, cb.z);
}

bool SameTransformation(const Section& a, const Section& b)
{
    return Near(a.GetRescaleIntercept(), b.GetRescaleIntercept()) && Near(a.GetRescaleSlope(), b.GetRescaleSlope()) &&
           a.GetRescaleType() == b.GetRescaleType();
}

bool SameFrameType(const Section& a, const Section& b)
{
    return a.GetImagePixelPresentation() == b.GetImagePixelPresentation() &&
           a.GetImageVolumeBasedCalculationTechnique() == b.GetImageVolumeBasedCalculationTechnique() &&
           a.GetImageVolumetricProperties() == b.GetImageVolumetricProperties();
}

// The KVP counts among the X-ray details: sections that share one X-ray details macro
// are all written with the first one's KVP, so sharing sections of different KVP would
// write a wrong KVP into every frame but the first section's.
bool SameXRayDetails(const Section& a, const Section& b)
{
    const Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL>&ma = a.GetFilterMaterials(), &mb = b.GetFilterMaterials();
    if (ma.GetSize() != mb.GetSize())
        return false;
    for (std::uint32_t i = 0; i < ma.GetSize(); ++i) {
        if (ma[i] != mb[i])
            return false;
    }
    const Array1D<float>&fa = a.GetFocalSpotSizes(), &fb = b.GetFocalSpotSizes();
    if (fa.GetSize() != fb.GetSize())
        return false;
    for (std::uint32_t i = 0; i < fa.GetSize(); ++i) {
        if (!Near(fa[i], fb[i]))
            return false;
    }
    return a.GetFilterType() == b.GetFilterType() && Near(a.GetKVP(), b.GetKVP());
}

CommonImageDescription DescriptionOf(const Section& section)
{
    CommonImageDescription description;
    description.SetPixelPresentation(section.GetImagePixelPresentation());
    description.SetVolumeBasedCalculationTechnique(section.GetImageVolumeBasedCalculationTechnique());
    description.SetVolumetricProperties(section.GetImageVolumetricProperties());
    return description;
}

void PutXRayDetails(const Section& section, CTTypes::CTXRayDetails& details)
{
    details.SetFilterMaterials(section.GetFilterMaterials());
    details.SetFilterType(section.GetFilterType());
    if (section.HasTwoFocalSpotSizes())
        details.SetFocalSpotSizes(section.GetFocalSpotSmallSize(), section.GetFocalSpotLargeSize());
    else
        details.SetFocalSpotSize(section.GetFocalSpotSize());
    details.SetKVP(section.GetKVP());
}

void PutTransformation(const Section& section, CTTypes::CTPixelValueTransformation& transformation)
{
    transformation.SetRescaleIntercept(section.GetRescaleIntercept());
    transformation.SetRescaleSlope(section.GetRescaleSlope());
    transformation.SetRescaleType(section.GetRescaleType());
}

}  // namespace

// ---- Into the aggregate --------------------------------------------------------------

CTModule* CT::CTImpl::NewModule(ErrorLog& errorlog)
{
    CTModule* pModule = m_pOwner->AllocateModule();
    if (!pModule)
        Error(errorlog, "Failed allocating memory");
    return pModule;
}

bool CT::CTImpl::WriteToModule(CTModule& module, ErrorLog& errorlog)
{
    CT& ct = *m_pOwner;
    const ImageDataBase::IMAGE_DATA_TYPE nType = m_vSections[0]->GetPixelDataType();
    for (const Section* pSection : m_vSections) {
        if (pSection->GetPixelDataType() != nType) {
            Error(errorlog,
                  "All sections must have equal pixel data type (ex. A scan of two sections cannot have one section "
                  "with signed data 8-bit and another section with signed 32-bit data)");
            return false;
        }
    }
    // A false write hook is reported and the write goes on: its result does not enter
    // the result. (A send still stops at the message, as at any error logged while its
    // aggregate is built.)
    if (!ct.WriteDerived_internal(module, errorlog))
        Error(errorlog, "WriteDerived_internal returned false");
    bool bResult = true;
    const int nErrors = errorlog.NumErrors();
    // A shared value the module refuses is logged and left out of the file; counting
    // those errors keeps the write from reporting a file that lacks it as written.
    ct.WriteToModules(module, module.GetSeries(), errorlog);
    bResult = errorlog.NumErrors() == nErrors && bResult;
    bResult = ct.AcquisitionContextUser::Write(module.GetAcquisitionContext(), errorlog) && bResult;
    bResult = ct.XRayEquipmentUser::Write(module.GetXRayEquipment(), errorlog) && bResult;
    bResult = ct.ImageCommonUser::Write(module.GetImage(), errorlog) && bResult;
    if (ct.HasTIP())
        module.AllocateTipImage();
    const bool bTip = ct.ScanCommon::Write(module.GetTipImage(), module.GetSeries(), errorlog);
    if (!ct.FrameOfReferenceUser::Write(module.GetFrameOfReference(), errorlog)) {
        Error(errorlog, "Frame of Reference is invalid");
        bResult = false;
    } else {
        bResult = bResult && bTip;
    }

    CTTypes::CTImage& image = module.GetImage();
    DcsDateTime acquisition;
    if (!acquisition.Set(m_acquisitionDate, m_acquisitionTime) || !acquisition.IsValid() ||
        !image.SetAcquisitionDateTime(acquisition)) {
        Error(errorlog, "Image Acquisition Date and Time are invalid");
        bResult = false;
    }
    if (!image.SetBurnedInAnnotation(m_bBurnedInAnnotation)) {
        Error(errorlog, "Burned in Annotation is invalid");
        bResult = false;
    }
    if ((m_nPhotometric != ImagePixelMacro::enumMonochrome1 && m_nPhotometric != ImagePixelMacro::enumMonochrome2) ||
        !image.SetPhotometricInterpretation(m_nPhotometric)) {
        Error(errorlog, "Photometric Interpretation is invalid");
        bResult = false;
    }
    if (!image.SetImageType(m_nPixelDataCharacteristics, m_nOOI, m_nFlavor, m_nDerivedPixelContrast)) {
        Error(errorlog, "Image Type is invalid");
        bResult = false;
    }
    if (m_bHasDataType &&
        !module.GetSeries().SetDataType(static_cast<CTTypes::CTSeries::SDI_CDI_DATA_TYPE>(m_nDataType))) {
        Error(errorlog, "SDI/CDI Data Type is invalid");
        bResult = false;
    }
    if (m_dAcquisitionDuration < 0 || !image.SetAcquisitionDuration(m_dAcquisitionDuration)) {
        Error(errorlog, "Image Acquisition Duration is invalid");
        bResult = false;
    }
    CTTypes::CTMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    if (!groups.SetContentDateAndTime(m_contentDate, m_contentTime)) {
        Error(errorlog, "Content Date and Time are invalid");
        bResult = false;
    }
    if (!groups.SetInstanceNumber(m_nInstanceNumber)) {
        Error(errorlog, "Instance Number invalid");
        bResult = false;
    }

    // The image's description: the first section's, "MIXED" where the sections differ.
    const Section& first = *m_vSections[0];
    CommonImageDescription::PIXEL_PRESENTATION nPresentation = first.GetImagePixelPresentation();
    CommonImageDescription::VOLUME_BASED_CALCULATION_TECHNIQUE nTechnique =
        first.GetImageVolumeBasedCalculationTechnique();
    CommonImageDescription::VOLUMETRIC_PROPERTIES nProperties = first.GetImageVolumetricProperties();
    for (const Section* pSection : m_vSections) {
        if (pSection->GetImagePixelPresentation() != first.GetImagePixelPresentation())
            nPresentation = CommonImageDescription::enumPresentationMixed;
        if (pSection->GetImageVolumeBasedCalculationTechnique() != first.GetImageVolumeBasedCalculationTechnique())
            nTechnique = CommonImageDescription::enumTechniqueMixed;
        if (pSection->GetImageVolumetricProperties() != first.GetImageVolumetricProperties())
            nProperties = CommonImageDescription::enumPropertiesMixed;
    }
    CommonImageDescription& description = image.GetCommonImageDescription();
    if (!description.SetPixelPresentation(nPresentation)) {
        Error(errorlog, "Pixel Presentation for section 0 is invalid");
        bResult = false;
    }
    if (!description.SetVolumeBasedCalculationTechnique(nTechnique)) {
        Error(errorlog, "Volume Based Calculation Technique for section 0 is invalid");
        bResult = false;
    }
    if (!description.SetVolumetricProperties(nProperties)) {
        Error(errorlog, "Volumetric Properties for section 0 is invalid");
        bResult = false;
    }
    return bResult;
}

std::vector<CT::CTImpl::SectionGroup> CT::CTImpl::GroupSections() const
{
    return SectionList::GroupBySize(m_vSections);
}

bool CT::CTImpl::SetModuleFrames(CTModule& module, const SectionGroup& group, ErrorLog& errorlog)
{
    bool bResult = true;
    if (group.empty())
        return false;
    for (const Section* pSection : group) {
        if (!pSection)
            return false;
    }
    // The group's slices, referred to (no pixel copied).
    Volume joined(group[0]->GetPixelDataType(), MemoryPolicy::DOES_NOT_OWN_SLICES);
    const bool bJoined = SectionList::JoinGroup(group, joined);
    CTTypes::CTImage& image = module.GetImage();
    if (!bJoined || !image.SetPixelData(joined, 1, ImagePixelMacro::enumColorByPixel)) {
        Error(errorlog, "Failed to set CTModule pixel data from group's volume");
        bResult = false;
    }
    const std::int32_t nDepth = joined.GetDepth();
    CTTypes::CTMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    if (nDepth < 0 || nDepth > 0xFFFF || !groups.SetNumberOfFrames(std::uint16_t(nDepth))) {
        Error(errorlog, "Number of Frames is invalid");
        bResult = false;
    }

    const bool bMeasurement = Shared(group, SameMeasurement);
    const bool bOrientation = Shared(group, SameOrientation);
    const bool bTransformation = Shared(group, SameTransformation);
    const bool bFrameType = Shared(group, SameFrameType);
    const bool bXRay = Shared(group, SameXRayDetails);

    groups.DeleteSharedFunctionalGroups();
    groups.DeletePerFrameFunctionalGroups();
    CTTypes::CTMultiframeFunctionalGroupMacros shared;
    const Section& first = *group[0];
    if (bMeasurement) {
        shared.AllocatePixelMeasurement();
        PixelMeasurement& measurement = *shared.GetPixelMeasurement();
        measurement.SetPixelSpacing(first.GetRowSpacing(), first.GetColumnSpacing());
        if (first.GetSliceThickness() >= 0) {
            measurement.SetSliceThickness(first.GetSliceThickness());
        } else if (first.GetImageVolumetricProperties() == CommonImageDescription::enumPropertiesVolume) {
            DcsString message;
            FormatString(message, "Slice thickness is invalid: %0.2f", double(first.GetSliceThickness()));
            errorlog.AddError(message);
            bResult = false;
        }
    }
    if (bOrientation) {
        shared.AllocatePlaneOrientation();
        const Vector3D<float>&r = first.GetRowOrientation(), &c = first.GetColumnOrientation();
        shared.GetPlaneOrientation()->SetImageOrientation(r.x, r.y, r.z, c.x, c.y, c.z);
    }
    if (bTransformation) {
        shared.AllocateCTPixelValueTransformation();
        PutTransformation(first, *shared.GetCTPixelValueTransformation());
    }
    if (bFrameType) {
        shared.AllocateCTImageFrameType();
        shared.GetCTImageFrameType()->SetFrameType(m_nPixelDataCharacteristics, m_nOOI, m_nFlavor,
                                                   m_nDerivedPixelContrast);
        shared.GetCTImageFrameType()->SetCommonImageDescription(image.GetCommonImageDescription());
    }
    if (bXRay) {
        shared.AllocateCTXRayDetails();
        PutXRayDetails(first, *shared.GetCTXRayDetails());
    }
    groups.SetSharedFunctionalGroups(shared);

    Array1D<CTTypes::CTMultiframeFunctionalGroupMacros>& vPerFrame = groups.GetPerFrameFunctionalGroups();
    if (!vPerFrame.SetSize(std::uint32_t(std::max(0, nDepth)), false)) {
        Error(errorlog, "Failed allocating memory");
        return false;
    }
    std::uint32_t nFrame = 0;
    for (const Section* pSection : group) {
        const Section& section = *pSection;
        for (std::int32_t i = 0; i < section.GetDepth() && nFrame < vPerFrame.GetSize(); ++i, ++nFrame) {
            CTTypes::CTMultiframeFunctionalGroupMacros& frame = vPerFrame[nFrame];
            if (!bMeasurement) {
                frame.AllocatePixelMeasurement();
                frame.GetPixelMeasurement()->SetPixelSpacing(section.GetRowSpacing(), section.GetColumnSpacing());
                frame.GetPixelMeasurement()->SetSliceThickness(section.GetSliceThickness());
            }
            if (!bOrientation) {
                frame.AllocatePlaneOrientation();
                const Vector3D<float>&r = section.GetRowOrientation(), &c = section.GetColumnOrientation();
                frame.GetPlaneOrientation()->SetImageOrientation(r.x, r.y, r.z, c.x, c.y, c.z);
            }
            frame.AllocatePlanePosition();
            const Point3D<float> p = SectionBuilding::SlicePosition(section, std::uint32_t(i));
            frame.GetPlanePosition()->SetImagePosition(p.x, p.y, p.z);
            if (!bTransformation) {
                frame.AllocateCTPixelValueTransformation();
                PutTransformation(section, *frame.GetCTPixelValueTransformation());
            }
            if (!bFrameType) {
                frame.AllocateCTImageFrameType();
                frame.GetCTImageFrameType()->SetFrameType(m_nPixelDataCharacteristics, m_nOOI, m_nFlavor,
                                                          m_nDerivedPixelContrast);
                frame.GetCTImageFrameType()->SetCommonImageDescription(DescriptionOf(section));
            }
            if (!bXRay) {
                frame.AllocateCTXRayDetails();
                PutXRayDetails(section, *frame.GetCTXRayDetails());
            }
        }
    }
    return bResult;
}

// ---- CT's writes -------------------------------------------------------------------

bool CT::CTImpl::WriteFiles(const Filename& filenameBase, DicosFile::TRANSFER_SYNTAX nTransferSyntax,
                            const std::function<ErrorLog&(std::uint32_t)>& logOf,
                            const std::function<bool(const std::vector<Filename>&)>& onFiles)
{
    if (m_vSections.empty()) {
        Error(logOf(0), "CT must have at least 1 section");
        return false;
    }
    return SectionList::WriteScanFiles(*this, NewModule(logOf(0)), "CT must have at least 1 group with 1 section",
                                       filenameBase, nTransferSyntax, logOf, onFiles,
                                       [this](CTModule& module, const SectionGroup& group, ErrorLog& log) {
                                           return SetModuleFrames(module, group, log);
                                       });
}

// One entry per group formed; entry 0 keeps what WriteToModule logged.
bool CT::Write(const Filename& filenameBase, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
               DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return SectionList::WriteToEntries(*m_pCTImpl, filenameBase, vErrorlogs, nTransferSyntax);
}

// Every file's messages go to the caller's log: putting entry 0's log in its place
// would drop what the other files logged, so a failed later file would report nothing.
bool CT::Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return SectionList::WriteToOneLog(*m_pCTImpl, filename, errorlog, nTransferSyntax);
}

bool CT::Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    // No section makes no file either: the same message.
    if (GetNumberOfFilesToCreate() != 1) {
        Error(errorlog, "Only single file writes allowed when writing to memory buffer. Check CT sections.");
        return false;
    }
    std::unique_ptr<CTModule> pModule(m_pCTImpl->NewModule(errorlog));
    if (!pModule)
        return false;
    // The syntax falls back as on the file roads, so one object in one syntax writes the
    // same bytes on every road (a memory write refusing what the file write of the same
    // call writes would fail for a reason the caller cannot see in the object).
    CTImpl& impl = *m_pCTImpl;
    return SectionList::WriteOneGroupToMemory(
        impl, *pModule, "CT must have at least 1 group with all sections when writing to memory buffer", memfile,
        nTransferSyntax, errorlog, [&impl](CTModule& module, const CTImpl::SectionGroup& group, ErrorLog& log) {
            return impl.SetModuleFrames(module, group, log);
        });
}

// ---- CT's sends ------------------------------------------------------------------------

namespace {

// One part per group, each with the CT's one SOP Instance UID.
UserSends::Plan CTPlan(CT& ct, CT::CTImpl& impl, std::unique_ptr<CTModule>& pModule,
                       std::vector<CT::CTImpl::SectionGroup>& vGroups)
{
    UserSends::Plan plan = UserSends::ScanPlan(
        impl, pModule, vGroups,
        [&ct](ErrorLog& log) {
            if (ct.GetNumberOfSections() > 0)
                return true;
            Error(log, "CT must have at least 1 section");
            return false;
        },
        [&impl](ErrorLog& log) { return impl.NewModule(log); },
        [&impl](CTModule& module, const CT::CTImpl::SectionGroup& group, ErrorLog& log) {
            return impl.SetModuleFrames(module, group, log);
        });
    plan.m_nSopClassUIDs = 1;  // CT
    plan.m_pFailedSending = "Failed sending CT over network";
    return plan;
}

}  // namespace

bool CT::SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog)
{
    std::unique_ptr<CTModule> pModule;
    std::vector<CTImpl::SectionGroup> vGroups;
    return UserSends::ThroughClient(dclient, errorlog, CTPlan(*this, *m_pCTImpl, pModule, vGroups));
}

int CT::SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes)
{
    std::unique_ptr<CTModule> pModule;
    std::vector<CTImpl::SectionGroup> vGroups;
    return UserSends::ThroughManager(clientManager, errorlog, vSendTimes,
                                     CTPlan(*this, *m_pCTImpl, pModule, vGroups));
}

bool CT::Validate(ErrorLog& errorlog)
{
    const bool bShared = IODCommon::Validate(errorlog);
    if (GetNumberOfSections() == 0) {
        Error(errorlog, "CT must have at least 1 section");
        return false;
    }
    return SectionList::ValidateScanGroups(
        *m_pCTImpl, m_pCTImpl->NewModule(errorlog), bShared, errorlog,
        [this](CTModule& module, const CTImpl::SectionGroup& group, ErrorLog& log) {
            return m_pCTImpl->SetModuleFrames(module, group, log);
        },
        [](CTModule& module, ErrorLog& log) { return ValidateAsWritten(module, log); });
}

}  // namespace ZORVA
