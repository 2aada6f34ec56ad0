// CT reads: files, memory files, the files of one listed instance, and aggregates the
// caller holds, each into CTModule aggregates, the values of the first copied out, the
// frames built into sections (the pixel data moved, never copied, on every read).
#include <memory>

#include "core/DcsString.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/CommonImageDescription.h"
#include "userapi/CTImpl.h"
#include "userapi/SectionList.h"

namespace ZORVA {

namespace {

// Finite numbers only: an empty or unreadable value is 0.
float Number(float f) { return std::isfinite(f) ? f : 0.0f; }

// The three texts every aggregate of one instance shares. A CT reports no difference:
// aggregates that disagree, like an empty list, are a false result with nothing logged.
bool Agrees(const CTModule& first, const CTModule& other)
{
    ErrorLog unreported;
    return SectionList::Agrees("CT", first, other, unreported);
}

}  // namespace

// The builder reports nothing of its own: a false result, the log as it was.
bool CT::CTImpl::Build(std::vector<CTModule*>& vSeries, bool bMove)
{
    return vSeries.size() == 1 ? BuildSections(vSeries[0], m_vSections, bMove)
                               : BuildSections(vSeries, m_vSections, bMove);
}

bool CT::CTImpl::InitializeFromModules(std::vector<CTModule*>& vSeries, ErrorLog& errorlog, bool bMove)
{
    if (vSeries.empty() || !vSeries[0])
        return false;
    for (std::size_t i = 1; i < vSeries.size(); ++i) {
        if (!vSeries[i] || !Agrees(*vSeries[0], *vSeries[i]))
            return false;
    }
    if (!CopyFromModule(*vSeries[0], errorlog))
        return false;
    return Build(vSeries, bMove);
}

// A false read hook fails the copy (no section is built) without a message of its own;
// every value is copied all the same.
bool CT::CTImpl::CopyFromModule(CTModule& module, ErrorLog& errorlog)
{
    CT& ct = *m_pOwner;
    bool bResult = ct.ReadDerived_internal(module, errorlog);
    bResult = ct.ReadFromModules(module, module.GetSeries(), errorlog) && bResult;
    bResult = ct.AcquisitionContextUser::Read(module.GetAcquisitionContext(), errorlog) && bResult;
    bResult = ct.XRayEquipmentUser::Read(module.GetXRayEquipment(), errorlog) && bResult;
    bResult = ct.ImageCommonUser::Read(module.GetImage(), errorlog) && bResult;
    bResult = ct.ScanCommon::Read(module.GetTipImage(), module.GetSeries(), errorlog) && bResult;
    bResult = ct.FrameOfReferenceUser::Read(module.GetFrameOfReference(), errorlog) && bResult;

    const CTTypes::CTImage& image = module.GetImage();
    DcsDate date;
    DcsTime time;
    std::int16_t nOffset = 0;
    if (image.GetAcquisitionDateTime().Get(date, time, nOffset)) {
        m_acquisitionDate = date;
        m_acquisitionTime = time;
    } else {
        m_acquisitionDate = DcsDate();
        m_acquisitionTime = DcsTime();
    }
    m_bBurnedInAnnotation = image.GetBurnedInAnnotation();
    m_nPhotometric = image.GetPhotometricInterpretation();
    image.GetImageType(m_nPixelDataCharacteristics, m_nOOI, m_nFlavor, m_nDerivedPixelContrast);
    m_dAcquisitionDuration = image.GetAcquisitionDuration();
    const CTTypes::CTSeries& series = module.GetSeries();
    m_bHasDataType = series.HasDataType();
    m_nDataType = m_bHasDataType ? int(series.GetDataType()) : 0;
    const CTTypes::CTMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    m_contentDate = groups.GetContentDate();
    m_contentTime = groups.GetContentTime();
    m_nInstanceNumber = groups.GetInstanceNumber();
    return bResult;
}

void CT::CTImpl::SetSectionFromMacros(const CTTypes::CTMultiframeFunctionalGroupMacros& macros, Section& section)
{
    if (const PixelMeasurement* p = macros.GetPixelMeasurement()) {
        const float fThickness = Number(p->GetSliceThickness());
        section.SetSpacingInMM(Number(p->GetColumnSpacing()), Number(p->GetRowSpacing()), fThickness);
        section.SetSliceThickness(fThickness);
    }
    if (const PlaneOrientation* p = macros.GetPlaneOrientation()) {
        Vector3D<float> row(0, 0, 0), column(0, 0, 0);
        if (p->GetImageOrientation(row, column))
            section.SetPlaneOrientation(row, column);
    }
    if (const PlanePosition* p = macros.GetPlanePosition()) {
        Point3D<float> position;
        if (SectionBuilding::ReadPosition(p, position))
            section.SetPositionInMM(position);
    }
    if (const CTTypes::CTPixelValueTransformation* p = macros.GetCTPixelValueTransformation()) {
        section.SetRescaleSlope(Number(p->GetRescaleSlope()));
        section.SetRescaleIntercept(Number(p->GetRescaleIntercept()));
        section.SetRescaleType(DcsLongString(p->GetRescaleType()));
    }
    if (const CTTypes::CTImageFrameType* p = macros.GetCTImageFrameType()) {
        if (const CommonImageDescription* pDescription = p->GetCommonImageDescription()) {
            section.SetImagePixelPresentation(pDescription->GetPixelPresentation());
            section.SetImageVolumeBasedCalculationTechnique(pDescription->GetVolumeBasedCalculationTechnique());
            section.SetImageVolumetricProperties(pDescription->GetVolumetricProperties());
        }
    }
    if (const CTTypes::CTXRayDetails* p = macros.GetCTXRayDetails()) {
        Array1D<CTTypes::CTXRayDetails::FILTER_MATERIAL> vMaterials;
        p->GetFilterMaterials(vMaterials);
        section.SetFilterMaterials(vMaterials);
        section.SetFilterType(p->GetFilterType());
        float fSmall = 0, fLarge = 0;
        if (p->HasOneFocalSpotSize())
            section.SetFocalSpotSizeInMM(Number(p->GetFocalSpotSize()));
        else if (p->HasTwoFocalSpotSizes() && p->GetFocalSpotSizes(fSmall, fLarge))
            section.SetFocalSpotSizesInMM(Number(fSmall), Number(fLarge));
        section.SetKVP(Number(p->GetKVP()));
    }
}

// ---- CT's reads --------------------------------------------------------------------

bool CT::Initialize(std::vector<CTModule*>& vSeries, ErrorLog& errorlog, bool bMoveData)
{
    return m_pCTImpl->InitializeFromModules(vSeries, errorlog, bMoveData);
}

// One aggregate is a series of one: InitializeFromModules copies its values and builds
// the sections, as for a listing.
bool CT::Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    m_pCTImpl->FreeMemory();
    return SectionList::ReadOne(AllocateModule(), filename, errorlog, pMemMgr, [&](std::vector<CTModule*>& vSeries) {
        return m_pCTImpl->InitializeFromModules(vSeries, errorlog, true);
    });
}

bool CT::Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    m_pCTImpl->FreeMemory();
    return SectionList::ReadOne(AllocateModule(), memfile, errorlog, pMemMgr, [&](std::vector<CTModule*>& vSeries) {
        return m_pCTImpl->InitializeFromModules(vSeries, errorlog, true);
    });
}

bool CT::Read(const DicosFileListing::SopInstance& sopinstance, Array1D<std::pair<Filename, ErrorLog> >& vErrorlogs,
              IMemoryManager* pMemMgr)
{
    m_pCTImpl->FreeMemory();
    const std::uint32_t n = sopinstance.GetNumberOfFilenames();
    SectionList::NameListingLogs(sopinstance, vErrorlogs);
    if (!sopinstance.IsCT())
        return false;
    // No file names: there is no first aggregate to copy from, so stop here rather
    // than reach past the end of the list (and there is no log to write into).
    if (n == 0)
        return false;
    std::vector<std::unique_ptr<CTModule> > vOwned;
    std::vector<CTModule*> vSeries;
    const bool bRead =
        SectionList::ReadListingFiles([this] { return AllocateModule(); }, vErrorlogs, n, pMemMgr, vOwned, vSeries);
    if (!bRead || !m_pCTImpl->CopyFromModule(*vSeries[0], vErrorlogs[0].second))
        return false;
    return m_pCTImpl->Build(vSeries, true);
}

}  // namespace ZORVA
