// AIT3D reads: files, memory files, the files of one listed instance, and aggregates the
// caller holds, each into AIT3DModule aggregates, the values of the first copied out,
// the frames built into sections (the pixel data moved on every read).
#include <cmath>
#include <memory>

#include "core/DcsString.h"
#include "modules/CommonImageDescription.h"
#include "modules/HierarchicalSopInstanceReference.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"
#include "userapi/AIT3DImpl.h"
#include "userapi/SectionList.h"

namespace ZORVA {

namespace {

const char* const kAIT3DEmptySeries = "AIT3D initialize called with empty series.";

// "AIT3D error reading <item> Value=<text>", or without the value when there is no text.
void ReadError(ErrorLog& errorlog, const char* pItem, const DcsString& value = DcsString())
{
    DcsString message;
    if (value.IsEmpty())
        FormatString(message, "AIT3D error reading %s", pItem);
    else
        FormatString(message, "AIT3D error reading %s Value=%s", pItem, value.Get());
    errorlog.AddError(message);
}

float FiniteOrZero(float f) { return std::isfinite(f) ? f : 0.0f; }

}  // namespace

bool AIT3D::ImplAIT3D::InitializeFromModules(std::vector<AIT3DModule*>& vSeries, ErrorLog& errorlog, bool bMove)
{
    if (vSeries.empty() || !vSeries[0]) {
        errorlog.AddError(DcsString(kAIT3DEmptySeries));
        return false;
    }
    AIT3D& ait = *m_pOwner;
    ait.FreeMemory();
    for (std::size_t i = 1; i < vSeries.size(); ++i) {
        if (!vSeries[i] || !SectionList::Agrees("AIT3D", *vSeries[0], *vSeries[i], errorlog))
            return false;
    }
    AIT3DModule& first = *vSeries[0];
    ait.ScanCommon::Read(first.GetTipImage(), first.GetSeries(), errorlog);
    if (!ait.FrameOfReferenceUser::Read(first.GetFrameOfReference(), errorlog)) {
        errorlog.AddError(DcsString("AIT3D initialize failed on Frame of Reference"));
        return false;
    }
    if (!CopyFromModule(first, errorlog))
        return false;
    const bool bBuilt = vSeries.size() == 1 ? BuildSections(vSeries[0], m_vSections, bMove)
                                            : BuildSections(vSeries, m_vSections, bMove);
    if (!bBuilt) {
        errorlog.AddError(DcsString("AIT3D unable to build sections from frames"));
        return false;
    }
    const AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros* pShared =
        first.GetMultiframeFunctionalGroups().GetSharedFunctionalGroups();
    const PixelIntensityRelationshipLutSequence* pLUT = pShared ? pShared->GetPixelIntensityRelationshipLut() : nullptr;
    if (!pLUT)
        return true;
    if (!ait.PixelIntensityRelationshipLUTUser::Read(*pLUT, errorlog))
        return false;
    m_bLUTInUse = true;
    return true;
}

bool AIT3D::ImplAIT3D::CopyFromModule(AIT3DModule& module, ErrorLog& errorlog)
{
    AIT3D& ait = *m_pOwner;
    // A false read hook fails the copy with nothing logged but what the hook logs; the
    // values are copied all the same.
    bool bResult = ait.ReadDerived_internal(module, errorlog);
    bResult = ait.ReadFromModules(module, module.GetSeries(), errorlog) && bResult;
    bResult = ait.ImageCommonUser::Read(module.GetImage(), errorlog) && bResult;
    bResult = ait.AcquisitionContextUser::Read(module.GetAcquisitionContext(), errorlog) && bResult;
    bResult = CopyValuesFromModule(module, errorlog) && bResult;
    return bResult;
}

bool AIT3D::ImplAIT3D::CopyValuesFromModule(const AIT3DModule& module, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    m_nInspectionSelectionCriteria = int(module.GetInspectionSelectionCriteria().GetInspectionSelectionCriteria());
    if (m_nInspectionSelectionCriteria == 0)
        ReadError(errorlog, "Inspection Selection Criteria");

    const AIT3DTypes::AIT3DMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    m_nInstanceNumber = groups.GetInstanceNumber();
    m_contentDate = groups.GetContentDate();
    if (!m_contentDate.IsValid())
        ReadError(errorlog, "Pixel Data Creation Date", m_contentDate);
    m_contentTime = groups.GetContentTime();
    if (!m_contentTime.IsValid())
        ReadError(errorlog, "Pixel Data Creation Time", m_contentTime);

    const AIT3DTypes::AIT3DImage& image = module.GetImage();
    AIT3DTypes::AIT3DImage::PIXEL_DATA_CHARACTERISTICS nCharacteristics;
    AIT_IMAGE_CHARACTERISTICS nImageCharacteristics;
    AIT3DTypes::AIT3DImage::IMAGE_FLAVOR nFlavor;
    AIT3DTypes::AIT3DImage::DERIVED_PIXEL_CONTRAST nContrast;
    if (image.GetImageType(nCharacteristics, nImageCharacteristics, nFlavor, nContrast)) {
        m_nImageType[0] = int(nCharacteristics);
        m_nImageType[1] = int(nImageCharacteristics);
        m_nImageType[2] = int(nFlavor);
        m_nImageType[3] = int(nContrast);
    } else {
        for (int& n : m_nImageType)
            n = 0;
        ReadError(errorlog, "Image Type Characteristics");
    }
    m_nAITDeviceType = int(image.GetAITDeviceType());
    if (m_nAITDeviceType == 0)
        ReadError(errorlog, "AIT3D Device Type", image.GetAITDeviceTypeAsString());
    const CommonImageDescription* pDescription = image.GetCommonImageDescription();
    const int nPresentation = pDescription ? int(pDescription->GetPixelPresentation()) : 0;
    if (nPresentation == 0)
        ReadError(errorlog, "Pixel Presentation",
                  pDescription ? pDescription->GetPixelPresentationAsString() : DcsString());
    m_nPhotometric = image.GetPhotometricInterpretation();
    if (m_nPhotometric == ImagePixelMacro::enumUnknownPhotometricInterpretation)
        ReadError(errorlog, "Photometric Interpretation", image.GetPhotometricInterpretationString());
    if (!image.GetAcquisitionDateTime(m_acquisitionDate, m_acquisitionTime)) {
        m_acquisitionDate = DcsDate();
        m_acquisitionTime = DcsTime();
        ReadError(errorlog, "Acquisition Date and Time");
    }
    m_dAcquisitionDuration = image.GetAcquisitionDuration();
    m_bHasAcquisitionNumber = image.HasAcquisitionNumber();
    m_nAcquisitionNumber = m_bHasAcquisitionNumber ? image.GetAcquisitionNumber() : 0;
    typedef bool (AIT3DTypes::AIT3DImage::*GetSequence)(Array1D<HierarchicalSopInstanceReference>&) const;
    const GetSequence getters[4] = {&AIT3DTypes::AIT3DImage::GetReferencedRawDataSequence,
                                    &AIT3DTypes::AIT3DImage::GetReferencedImageEvidenceSequence,
                                    &AIT3DTypes::AIT3DImage::GetSourceImageEvidenceSequence,
                                    &AIT3DTypes::AIT3DImage::GetReferencedPresentationStateSequence};
    for (int i = 0; i < 4; ++i) {
        Array1D<HierarchicalSopInstanceReference> vItems;
        (image.*getters[i])(vItems);
        m_vReferences[i].SetSize(vItems.GetSize(), false);
        for (std::uint32_t k = 0; k < vItems.GetSize(); ++k)
            m_vReferences[i][k].Set(vItems[k]);
    }
    m_imageComments = DcsLongText(image.GetImageComments());
    if (nPresentation == CommonImageDescription::enumPresentationColor ||
        nPresentation == CommonImageDescription::enumPresentationMixed) {
        if (!image.GetRedPaletteColorLookupTable(m_red))
            ReadError(errorlog, "Red Palette Color Lookup Table");
        if (!image.GetGreenPaletteColorLookupTable(m_green))
            ReadError(errorlog, "Green Palette Color Lookup Table");
        if (!image.GetBluePaletteColorLookupTable(m_blue))
            ReadError(errorlog, "Blue Palette Color Lookup Table");
    }
    return errorlog.NumErrors() == nErrors;
}

// Shared groups first, then the first frame's own record (Pixel Spacing is row, column).
void AIT3D::ImplAIT3D::SetSectionFromMacros(const AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros& macros,
                                            SectionAIT& section)
{
    if (const PixelMeasurement* pMeasurement = macros.GetPixelMeasurement()) {
        const float fRow = pMeasurement->GetRowSpacing(), fColumn = pMeasurement->GetColumnSpacing();
        const float fThickness = FiniteOrZero(pMeasurement->GetSliceThickness());
        section.SetSpacingInMM(FiniteOrZero(fColumn), FiniteOrZero(fRow), fThickness);
        section.SetSliceThickness(fThickness);
    }
    if (const AitPlaneOrientation* pOrientation = macros.GetAitPlaneOrientation()) {
        Vector3D<float> row(0, 0, 0), column(0, 0, 0);
        if (pOrientation->GetImageOrientation(row, column))
            section.SetPlaneOrientation(row, column);
        if (pOrientation->GetPRCSToRCSOrientation(row, column))
            section.SetPRCSToRCSOrientation(row, column);
    }
    if (const PlanePosition* pPosition = macros.GetPlanePosition()) {
        float x = 0, y = 0, z = 0;
        if (pPosition->GetImagePosition(x, y, z))
            section.SetPositionInMM(x, y, z);
    }
    if (const AIT3DTypes::AIT3DImageFrameType* pFrameType = macros.GetAIT3DImageFrameType()) {
        section.SetImageType(int(pFrameType->GetPixelDataCharacteristics()), int(pFrameType->GetImageCharacteristics()),
                             int(pFrameType->GetImageFlavor()), int(pFrameType->GetDerivedPixelContrast()));
        const CommonImageDescription* pDescription = pFrameType->GetCommonImageDescription();
        if (pDescription)
            section.SetImageDescription(int(pDescription->GetPixelPresentation()),
                                        int(pDescription->GetVolumetricProperties()),
                                        int(pDescription->GetVolumeBasedCalculationTechnique()));
        else
            section.SetImageDescription(0, 0, 0);
    }
}

// ---- AIT3D's reads -----------------------------------------------------------------

bool AIT3D::Initialize(std::vector<AIT3DModule*>& vSeries, ErrorLog& errorlog, bool bMoveData)
{
    return m_pImplAIT3D->InitializeFromModules(vSeries, errorlog, bMoveData);
}

bool AIT3D::Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return SectionList::ReadOne(AllocateModule(), filename, errorlog, pMemMgr,
                                [&](std::vector<AIT3DModule*>& vSeries) { return Initialize(vSeries, errorlog, true); });
}

bool AIT3D::Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return SectionList::ReadOne(AllocateModule(), memfile, errorlog, pMemMgr,
                                [&](std::vector<AIT3DModule*>& vSeries) { return Initialize(vSeries, errorlog, true); });
}

bool AIT3D::Read(const DicosFileListing::SopInstance& sopinstance,
                 Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs, IMemoryManager* pMemMgr)
{
    FreeMemory();
    const std::uint32_t n = sopinstance.GetNumberOfFilenames();
    SectionList::NameListingLogs(sopinstance, vErrorlogs);
    if (!sopinstance.IsAIT3D())
        return false;
    // A listing without files has nothing to read.
    if (n == 0)
        return false;
    std::vector<std::unique_ptr<AIT3DModule> > vOwned;
    std::vector<AIT3DModule*> vSeries;
    const bool bRead =
        SectionList::ReadListingFiles([this] { return AllocateModule(); }, vErrorlogs, n, pMemMgr, vOwned, vSeries);
    int nErrors = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        nErrors += int(vErrorlogs[i].second.NumErrors());
    if (!bRead || nErrors != 0)
        return false;
    return Initialize(vSeries, vErrorlogs[0].second, true);
}

}  // namespace ZORVA
