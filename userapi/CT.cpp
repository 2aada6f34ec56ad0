// CT: construction, values, sections and iteration. Reading is in CTRead.cpp, writing
// in CTWrite.cpp.
#include "userapi/CT.h"

#include <new>

#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/ct/CTImage.h"
#include "modality/ct/SetCTSopClassUID.h"
#include "modules/SopCommonModule.h"
#include "userapi/CTImpl.h"
#include "userapi/SectionList.h"

namespace ZORVA {

// ---- The record --------------------------------------------------------------------

CT::CTImpl::CTImpl() : m_pOwner(nullptr) { FreeMemory(); }

CT::CTImpl::~CTImpl() { FreeMemory(); }

void CT::CTImpl::FreeMemory()
{
    static_cast<CTValues&>(*this) = CTValues();
    SectionList::DeleteAll(m_vSections);
}

void CT::CTImpl::CopyValues(const CTImpl& o) { static_cast<CTValues&>(*this) = o; }

bool CT::CTImpl::operator==(const CTImpl& o) const
{
    return static_cast<const CTValues&>(*this) == o && SectionList::Equal(m_vSections, o.m_vSections);
}

Section* CT::CTImpl::AllocateSection()
{
    Section* pSection = new (std::nothrow) Section();
    if (pSection)
        m_vSections.push_back(pSection);
    return pSection;
}

const PlaneOrientation* CT::CTImpl::GetPlaneOrientationMacro(
    const CTTypes::CTMultiframeFunctionalGroupMacros* pMacros) const
{
    return pMacros ? pMacros->GetPlaneOrientation() : nullptr;
}

const ImagePixelMacro& CT::CTImpl::GetImagePixelMacro(const CTModule& module) const { return module.GetImage(); }

ImagePixelMacro& CT::CTImpl::GetImagePixelMacro(CTModule& module) { return module.GetImage(); }

// ---- Construction --------------------------------------------------------------------

namespace {

void SetImageCommonDefaults(CT& ct)
{
    ct.SetCoordinateSystem(ImageCommon::enumLHS);
    ct.SetImageOrigin(ImageCommon::enumMachine);
}

}  // namespace

CT::CT()
{
    m_pCTImpl->m_pOwner = this;
    SetImageCommonDefaults(*this);
}

CT::CT(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType,
       ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI, CTTypes::CTImage::IMAGE_FLAVOR nFlavor,
       ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
    : CT()
{
    Initialize(nOOIType, nOOI, nFlavor, nPI);
    SetImageCommonDefaults(*this);
}

CT::CT(const CT& ct) : CT() { *this = ct; }

CT::~CT() { FreeMemory(); }

CT& CT::operator=(const CT& ct)
{
    if (this == &ct)
        return *this;
    IODCommon::operator=(ct);
    ScanCommon::operator=(ct);
    AcquisitionContextUser::operator=(ct);
    XRayEquipmentUser::operator=(ct);
    ImageCommonUser::operator=(ct);
    FrameOfReferenceUser::operator=(ct);
    m_pCTImpl->CopyValues(*ct.m_pCTImpl);
    if (GetNumberOfSections() != ct.GetNumberOfSections())
        SetNumberOfSections(int(ct.GetNumberOfSections()));
    for (std::size_t i = 0; i < m_pCTImpl->m_vSections.size(); ++i)
        *m_pCTImpl->m_vSections[i] = *ct.m_pCTImpl->m_vSections[i];
    return *this;
}

bool CT::operator==(const CT& ct) const
{
    return IODCommon::operator==(ct) && ScanCommon::operator==(ct) && AcquisitionContextUser::operator==(ct) &&
           XRayEquipmentUser::operator==(ct) && ImageCommonUser::operator==(ct) &&
           FrameOfReferenceUser::operator==(ct) && *m_pCTImpl == *ct.m_pCTImpl;
}

bool CT::operator!=(const CT& ct) const { return !(*this == ct); }

void CT::FreeMemory()
{
    IODCommon::FreeMemory();
    ScanCommon::FreeMemory();
    AcquisitionContextUser::FreeMemory();
    XRayEquipmentUser::FreeMemory();
    ImageCommonUser::FreeMemory();
    FrameOfReferenceUser::FreeMemory();
    m_pCTImpl->FreeMemory();
    SetImageCommonDefaults(*this);
}

bool CT::Initialize(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType,
                    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI, CTTypes::CTImage::IMAGE_FLAVOR nFlavor,
                    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    ScanCommon::FreeMemory();
    AcquisitionContextUser::FreeMemory();
    FreeMemory();
    IODCommon::Initialize(nOOIType);
    CTImpl& r = *m_pCTImpl;
    r.m_acquisitionDate.SetToday();
    r.m_contentDate.SetToday();
    r.m_acquisitionTime.SetNow();
    r.m_contentTime.SetNow();
    r.m_nPhotometric = nPI;
    r.m_nOOI = nOOI;
    r.m_nFlavor = nFlavor;
    return true;
}

IODCommon::MODALITY CT::GetModality() const { return enumCT; }

DcsUniqueIdentifier CT::GetSopClassUID() const
{
    if (m_pCTImpl->m_vSections.empty())
        return DcsUniqueIdentifier();
    const ImageDataBase::IMAGE_DATA_TYPE nType = m_pCTImpl->m_vSections[0]->GetPixelDataType();
    if (nType == ImageDataBase::enumUndefinedDataType)
        return DcsUniqueIdentifier();
    // The table of the aggregate's SOP class choice, asked with one pixel of the type.
    Volume pixel;
    CTTypes::CTImage image;
    SopCommonModule sop;
    if (!pixel.Allocate(nType, 1, 1, 1) ||
        !image.SetPixelData(pixel, 1, ImagePixelMacro::enumColorByPixel) ||
        !SetCTSopClassUID(sop, image, m_pCTImpl->m_bHasDataType ? m_pCTImpl->m_nDataType : 0))
        return DcsUniqueIdentifier();
    return sop.GetSopClassUID();
}

CTModule* CT::AllocateModule() const { return new (std::nothrow) CTModule(); }

bool CT::WriteDerived_internal(CTModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }

bool CT::ReadDerived_internal(const CTModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }

// ---- CT values ---------------------------------------------------------------------


bool CT::SetImageAcquisitionDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    return SectionList::SetGivenDateAndTime(m_pCTImpl->m_acquisitionDate, m_pCTImpl->m_acquisitionTime, strDate, strTime);
}
const DcsDate& CT::GetImageAcquisitionDate() const { return m_pCTImpl->m_acquisitionDate; }
const DcsTime& CT::GetImageAcquisitionTime() const { return m_pCTImpl->m_acquisitionTime; }
void CT::SetBurnedInAnnotation(bool bUsesAnnotation) { m_pCTImpl->m_bBurnedInAnnotation = bUsesAnnotation; }
bool CT::HasBurnedInAnnotation() const { return m_pCTImpl->m_bBurnedInAnnotation; }

bool CT::SetPhotometricInterpretation(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    const bool bKnown = nPI >= ImagePixelMacro::enumMonochrome1 && nPI <= ImagePixelMacro::enumYBR_RCT;
    m_pCTImpl->m_nPhotometric = bKnown ? nPI : ImagePixelMacro::enumUnknownPhotometricInterpretation;
    return bKnown;
}
ImagePixelMacro::PHOTOMETRIC_INTERPRETATION CT::GetPhotometricInterpretation() const
{
    return m_pCTImpl->m_nPhotometric;
}
bool CT::SetImageType(ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI, CTTypes::CTImage::IMAGE_FLAVOR nFlavor)
{
    m_pCTImpl->m_nOOI = nOOI;
    m_pCTImpl->m_nFlavor = nFlavor;
    return true;
}
void CT::GetImageType(ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS& nOOI,
                      CTTypes::CTImage::IMAGE_FLAVOR& nFlavor) const
{
    nOOI = m_pCTImpl->m_nOOI;
    nFlavor = m_pCTImpl->m_nFlavor;
}
ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS CT::GetOOIImageCharacteristics() const { return m_pCTImpl->m_nOOI; }
CTTypes::CTImage::IMAGE_FLAVOR CT::GetImageFlavor() const { return m_pCTImpl->m_nFlavor; }

void CT::SetSDI()
{
    m_pCTImpl->m_nDataType = CTTypes::CTSeries::enumSDI;
    m_pCTImpl->m_bHasDataType = true;
}
bool CT::IsSDI() const { return m_pCTImpl->m_bHasDataType && m_pCTImpl->m_nDataType == CTTypes::CTSeries::enumSDI; }
void CT::SetCDI()
{
    m_pCTImpl->m_nDataType = CTTypes::CTSeries::enumCDI;
    m_pCTImpl->m_bHasDataType = true;
}
bool CT::IsCDI() const { return m_pCTImpl->m_bHasDataType && m_pCTImpl->m_nDataType == CTTypes::CTSeries::enumCDI; }
void CT::SetStandard()
{
    m_pCTImpl->m_nDataType = 0;
    m_pCTImpl->m_bHasDataType = false;
}
bool CT::IsStandard() const { return !m_pCTImpl->m_bHasDataType; }

bool CT::SetImageAcquisitionDuration(double nAcquisitionDuration)
{
    if (nAcquisitionDuration < 0)
        return false;
    m_pCTImpl->m_dAcquisitionDuration = nAcquisitionDuration;
    return true;
}
double CT::GetImageAcquisitionDuration() const { return m_pCTImpl->m_dAcquisitionDuration; }
bool CT::SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    return SectionList::SetGivenDateAndTime(m_pCTImpl->m_contentDate, m_pCTImpl->m_contentTime, strDate, strTime);
}
const DcsDate& CT::GetContentDate() const { return m_pCTImpl->m_contentDate; }
const DcsTime& CT::GetContentTime() const { return m_pCTImpl->m_contentTime; }
void CT::SetInstanceNumber(int nInstanceNumber) { m_pCTImpl->m_nInstanceNumber = nInstanceNumber; }
const int& CT::GetInstanceNumber() const { return m_pCTImpl->m_nInstanceNumber; }

// ---- Sections ----------------------------------------------------------------------

std::uint32_t CT::GetNumberOfSections() const { return std::uint32_t(m_pCTImpl->m_vSections.size()); }

Section* CT::AddSection() { return m_pCTImpl->AllocateSection(); }

Section* CT::AddSection(int nWidth, int nHeight, int nDepth, ImageDataBase::IMAGE_DATA_TYPE nDataType)
{
    return SectionList::AddAllocatedSection(*this, nWidth, nHeight, nDepth, nDataType);
}

using SectionList::AddFilledSection;

Section* CT::AddSection(Volume& vol, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,
                        Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)
{
    return AddFilledSection(*this, vol.GetImageDataType(), nMemPolicy, false,
                            [&](Volume& target) { return target.AddSlices(vol, nFailurePolicy); });
}

#define ZORVA_CT_DEFINE_ADD_SECTION(T) ZORVA_SECTION_LIST_DEFINE_ADD_SECTION(CT, Section, T)
ZORVA_CT_SECTION_TYPES(ZORVA_CT_DEFINE_ADD_SECTION)
#undef ZORVA_CT_DEFINE_ADD_SECTION

Section* CT::GetSectionByIndex(int nSectionIndex) { return SectionList::At(m_pCTImpl->m_vSections, nSectionIndex); }
const Section* CT::GetSectionByIndex(int nSectionIndex) const
{
    return SectionList::At(m_pCTImpl->m_vSections, nSectionIndex);
}

void CT::SetNumberOfSections(int nNum)
{
    DeleteAllSections();
    for (int i = 0; i < nNum; ++i)
        AddSection();
}

std::uint32_t CT::GetNumberOfFilesToCreate() const { return SectionList::CountSizes(m_pCTImpl->m_vSections); }
bool CT::DeleteSection(std::uint32_t nIndex) { return SectionList::DeleteAt(m_pCTImpl->m_vSections, nIndex); }
bool CT::DeleteSection(Section* pSection) { return SectionList::DeleteOne(m_pCTImpl->m_vSections, pSection); }
void CT::DeleteAllSections() { SectionList::DeleteAll(m_pCTImpl->m_vSections); }
Section* CT::InsertSection(std::uint32_t nIndex) { return SectionList::InsertAt(m_pCTImpl->m_vSections, nIndex); }
bool CT::HasSection(const Section* pSection) const { return SectionList::Holds(m_pCTImpl->m_vSections, pSection); }

CT::Iterator CT::Begin() { return Iterator(*this, ITERATION_DIRECTION_FORWARD); }
CT::Iterator CT::End() { return Iterator(*this, ITERATION_END); }

// ---- Iteration ---------------------------------------------------------------------

CT::Iterator::Iterator() : m_pCT(nullptr), m_nIndex(-1), m_nDirection(ITERATION_DIRECTION_FORWARD) {}

CT::Iterator::Iterator(CT& ct, ITERATION_DIRECTION dir)
    : m_pCT(&ct), m_nIndex(dir != ITERATION_END && ct.GetNumberOfSections() > 0 ? 0 : -1), m_nDirection(dir)
{
}

CT::Iterator::Iterator(const Iterator& it) = default;
CT::Iterator::~Iterator() = default;
CT::Iterator& CT::Iterator::operator=(const Iterator& it) = default;

CT::Iterator& CT::Iterator::operator++()
{
    if (m_nIndex >= 0) {
        ++m_nIndex;
        if (!m_pCT || std::uint32_t(m_nIndex) >= m_pCT->GetNumberOfSections())
            m_nIndex = -1;
    }
    return *this;
}

CT::Iterator& CT::Iterator::operator--()
{
    if (m_nIndex >= 0)
        --m_nIndex;
    return *this;
}

Section* CT::Iterator::operator*() { return m_pCT && m_nIndex >= 0 ? m_pCT->GetSectionByIndex(m_nIndex) : nullptr; }
const Section* CT::Iterator::operator*() const
{
    return m_pCT && m_nIndex >= 0 ? m_pCT->GetSectionByIndex(m_nIndex) : nullptr;
}
std::int32_t CT::Iterator::GetIndex() const { return m_nIndex; }
ITERATION_DIRECTION CT::Iterator::GetDirection() const { return m_nDirection; }
bool CT::Iterator::operator==(const Iterator& it) const { return m_nIndex == it.m_nIndex; }
bool CT::Iterator::operator!=(const Iterator& it) const { return m_nIndex != it.m_nIndex; }

// ---- The server's allocator ----------------------------------------------------------

CT* Utils::APIAllocators::AllocateCT() const
{
    return AllocateDetail::Allocate<CT>(m_pfnCT, AllocateDetail::Construct<CT>);
}

}  // namespace ZORVA
