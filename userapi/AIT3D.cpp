// AIT3D: construction, values, sections. Reading is in AIT3DRead.cpp, writing in
// AIT3DWrite.cpp.
#include "userapi/AIT3D.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#include "core/UtilsAllocate.h"
#include "userapi/AIT3DImpl.h"
#include "userapi/SectionList.h"

namespace ZORVA {

// ---- The record --------------------------------------------------------------------

AIT3D::ImplAIT3D::ImplAIT3D() : m_pOwner(nullptr) { FreeMemory(); }

AIT3D::ImplAIT3D::ImplAIT3D(const ImplAIT3D& impl) : BuildSectionsBase(), AIT3DValues(), m_pOwner(nullptr)
{
    *this = impl;
}

AIT3D::ImplAIT3D::~ImplAIT3D() { SectionList::DeleteAll(m_vSections); }

void AIT3D::ImplAIT3D::FreeMemory()
{
    static_cast<AIT3DValues&>(*this) = AIT3DValues();
    SectionList::DeleteAll(m_vSections);
}

bool AIT3DValues::operator==(const AIT3DValues& o) const
{
    if (!std::equal(std::begin(m_nImageType), std::end(m_nImageType), std::begin(o.m_nImageType)) ||
        !std::equal(std::begin(m_vReferences), std::end(m_vReferences), std::begin(o.m_vReferences)))
        return false;
    if (!(std::fabs(m_dAcquisitionDuration - o.m_dAcquisitionDuration) <= 1e-8))
        return false;
    if (m_bHasAcquisitionNumber && m_nAcquisitionNumber != o.m_nAcquisitionNumber)
        return false;
    return Tie() == o.Tie();
}

// The values, then one new default section per source section assigned from it (so
// the copies carry section id 0).
AIT3D::ImplAIT3D& AIT3D::ImplAIT3D::operator=(const ImplAIT3D& o)
{
    if (this == &o)
        return *this;
    SectionList::DeleteAll(m_vSections);
    static_cast<AIT3DValues&>(*this) = o;
    for (const SectionAIT* pSource : o.m_vSections) {
        SectionAIT* pSection = new (std::nothrow) SectionAIT();
        if (!pSection)
            break;
        *pSection = *pSource;
        m_vSections.push_back(pSection);
    }
    return *this;
}

bool AIT3D::ImplAIT3D::operator==(const ImplAIT3D& o) const
{
    return static_cast<const AIT3DValues&>(*this) == o && SectionList::Equal(m_vSections, o.m_vSections);
}

SectionAIT* AIT3D::ImplAIT3D::AllocateSection()
{
    const int nCount = int(m_vSections.size());
    for (int nId = 1; nId <= nCount + 1; ++nId) {
        bool bTaken = false;
        for (const SectionAIT* pSection : m_vSections)
            bTaken = bTaken || pSection->GetSectionId() == nId;
        if (bTaken)
            continue;
        SectionAIT* pSection = new (std::nothrow) SectionAIT(nId);
        if (!pSection)
            continue;
        m_vSections.push_back(pSection);
        return pSection;
    }
    return nullptr;
}

const AitPlaneOrientation* AIT3D::ImplAIT3D::GetPlaneOrientationMacro(
    const AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros* pMacros) const
{
    return pMacros ? pMacros->GetAitPlaneOrientation() : nullptr;
}

const ImagePixelMacro& AIT3D::ImplAIT3D::GetImagePixelMacro(const AIT3DModule& module) const
{
    return module.GetImage();
}
ImagePixelMacro& AIT3D::ImplAIT3D::GetImagePixelMacro(AIT3DModule& module) { return module.GetImage(); }

// ---- Construction --------------------------------------------------------------------

namespace {

void SetAIT3DImageCommonDefaults(AIT3D& ait)
{
    ait.SetCoordinateSystem(ImageCommon::enumLHS);
    ait.SetImageOrigin(ImageCommon::enumMachine);
}

bool IsAIT3DPhotometric(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    return nPI == ImagePixelMacro::enumMonochrome1 || nPI == ImagePixelMacro::enumMonochrome2 ||
           nPI == ImagePixelMacro::enumPaletteColor;
}


}  // namespace

AIT3D::AIT3D()
{
    m_pImplAIT3D->m_pOwner = this;
    SetAIT3DImageCommonDefaults(*this);
}

AIT3D::AIT3D(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, int nAITDeviceType,
             ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
    : AIT3D()
{
    IODCommon::Initialize(nOOIType);
    m_pImplAIT3D->m_nAITDeviceType = nAITDeviceType;
    SetPhotometricInterpretation(nPI);
}

AIT3D::AIT3D(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender, int nAITDeviceType,
             ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
    : AIT3D(ObjectOfInspectionModule::enumTypePerson, nAITDeviceType, nPI)
{
    SetOOIGender(nGender);
}

AIT3D::AIT3D(const AIT3D& ait)
    : IODCommon(ait),
      ScanCommon(ait),
      ImageCommonUser(ait),
      PixelIntensityRelationshipLUTUser(ait),
      FrameOfReferenceUser(ait),
      AcquisitionContextUser(ait),
      m_pImplAIT3D(ait.m_pImplAIT3D)
{
    m_pImplAIT3D->m_pOwner = this;
}

AIT3D::~AIT3D() = default;

AIT3D& AIT3D::operator=(const AIT3D& ait)
{
    if (this == &ait)
        return *this;
    IODCommon::operator=(ait);
    ScanCommon::operator=(ait);
    ImageCommonUser::operator=(ait);
    AcquisitionContextUser::operator=(ait);
    PixelIntensityRelationshipLUTUser::operator=(ait);
    FrameOfReferenceUser::operator=(ait);
    *m_pImplAIT3D = *ait.m_pImplAIT3D;
    return *this;
}

bool AIT3D::operator==(const AIT3D& ait) const
{
    if (!IODCommon::operator==(ait) || !ScanCommon::operator==(ait) || !ImageCommonUser::operator==(ait) ||
        !FrameOfReferenceUser::operator==(ait) || !AcquisitionContextUser::operator==(ait))
        return false;
    if (m_pImplAIT3D->m_bLUTInUse && ait.m_pImplAIT3D->m_bLUTInUse &&
        !PixelIntensityRelationshipLUTUser::operator==(ait))
        return false;
    return *m_pImplAIT3D == *ait.m_pImplAIT3D;
}
bool AIT3D::operator!=(const AIT3D& ait) const { return !(*this == ait); }

void AIT3D::FreeMemory()
{
    IODCommon::FreeMemory();
    ScanCommon::FreeMemory();
    ImageCommonUser::FreeMemory();
    AcquisitionContextUser::FreeMemory();
    PixelIntensityRelationshipLUTUser::FreeMemory();
    FrameOfReferenceUser::FreeMemory();
    m_pImplAIT3D->FreeMemory();
    SetAIT3DImageCommonDefaults(*this);
}

IODCommon::MODALITY AIT3D::GetModality() const { return enumAIT3D; }

DcsUniqueIdentifier AIT3D::GetSopClassUID() const
{
    if (m_pImplAIT3D->m_vSections.empty())
        return DcsUniqueIdentifier();
    switch (m_pImplAIT3D->m_vSections[0]->GetPixelDataType()) {
    case ImageDataBase::enumSigned8Bit:
    case ImageDataBase::enumUnsigned8Bit:
    case ImageDataBase::enumSigned16Bit:
    case ImageDataBase::enumUnsigned16Bit:
        return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.5");
    case ImageDataBase::enumSigned32Bit:
    case ImageDataBase::enumUnsigned32Bit:
        return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.5.1");
    case ImageDataBase::enumSigned64Bit:
    case ImageDataBase::enumUnsigned64Bit:
        return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.5.2");
    case ImageDataBase::enumFloat:
        return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.5.3");
    default:
        return DcsUniqueIdentifier();
    }
}

AIT3DModule* AIT3D::AllocateModule() const { return new (std::nothrow) AIT3DModule(); }
bool AIT3D::WriteDerived_internal(AIT3DModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }
bool AIT3D::ReadDerived_internal(const AIT3DModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }

AIT3D::ImplAIT3D* AIT3D::GetImpl() { return &*m_pImplAIT3D; }
const AIT3D::ImplAIT3D* AIT3D::GetImpl() const { return &*m_pImplAIT3D; }

// ---- AIT3D values ------------------------------------------------------------------

void AIT3D::SetInspectionSelectionCriteria(int nCriteria) { m_pImplAIT3D->m_nInspectionSelectionCriteria = nCriteria; }
int AIT3D::GetInspectionSelectionCriteria() const { return m_pImplAIT3D->m_nInspectionSelectionCriteria; }
bool AIT3D::SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    return SectionList::SetGivenDateAndTime(m_pImplAIT3D->m_contentDate, m_pImplAIT3D->m_contentTime, strDate, strTime);
}
DcsDate AIT3D::GetContentDate() const { return m_pImplAIT3D->m_contentDate; }
DcsTime AIT3D::GetContentTime() const { return m_pImplAIT3D->m_contentTime; }
bool AIT3D::SetPixelDataCreationDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    return SetContentDateAndTime(strDate, strTime);
}
DcsDate AIT3D::GetPixelDataCreationDate() const { return GetContentDate(); }
DcsTime AIT3D::GetPixelDataCreationTime() const { return GetContentTime(); }
bool AIT3D::SetInstanceNumber(int nInstanceNumber)
{
    m_pImplAIT3D->m_nInstanceNumber = nInstanceNumber;
    return true;
}
int AIT3D::GetInstanceNumber() const { return m_pImplAIT3D->m_nInstanceNumber; }
bool AIT3D::EnablePixelIntensityRelationshipLUT()
{
    m_pImplAIT3D->m_bLUTInUse = true;
    return true;
}
bool AIT3D::DisablePixelIntensityRelationshipLUT()
{
    m_pImplAIT3D->m_bLUTInUse = false;
    return true;
}
bool AIT3D::IsPixelIntensityRelationshipLUTEnabled() const { return m_pImplAIT3D->m_bLUTInUse; }
bool AIT3D::SetImageType(int nPixelDataCharacteristics, int nImageCharacteristics, int nImageFlavor,
                         int nPixelContrast)
{
    int* p = m_pImplAIT3D->m_nImageType;
    p[0] = nPixelDataCharacteristics;
    p[1] = nImageCharacteristics;
    p[2] = nImageFlavor;
    p[3] = nPixelContrast;
    return true;
}
int AIT3D::GetPixelDataCharacteristics() const { return m_pImplAIT3D->m_nImageType[0]; }
int AIT3D::GetImageCharacteristics() const { return m_pImplAIT3D->m_nImageType[1]; }
int AIT3D::GetImageFlavor() const { return m_pImplAIT3D->m_nImageType[2]; }
int AIT3D::GetPixelContrast() const { return m_pImplAIT3D->m_nImageType[3]; }
bool AIT3D::SetAITDeviceType(int nDeviceType)
{
    m_pImplAIT3D->m_nAITDeviceType = nDeviceType;
    return true;
}
int AIT3D::GetAITDeviceType() const { return m_pImplAIT3D->m_nAITDeviceType; }
bool AIT3D::SetPhotometricInterpretation(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    if (!IsAIT3DPhotometric(nPI))
        return false;
    m_pImplAIT3D->m_nPhotometric = nPI;
    return true;
}
ImagePixelMacro::PHOTOMETRIC_INTERPRETATION AIT3D::GetPhotometricInterpretation() const
{
    return m_pImplAIT3D->m_nPhotometric;
}
bool AIT3D::SetBurnedInAnnotation(bool bBurnedIn)
{
    m_pImplAIT3D->m_bBurnedInAnnotation = bBurnedIn;
    return true;
}
bool AIT3D::HasBurnedInAnnotation() const { return m_pImplAIT3D->m_bBurnedInAnnotation; }
bool AIT3D::SetImageAcquisitionDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    if (!strDate.IsValid() || !strTime.IsValid())
        return false;
    m_pImplAIT3D->m_acquisitionDate = strDate;
    m_pImplAIT3D->m_acquisitionTime = strTime;
    return true;
}
bool AIT3D::GetImageAcquisitionDateAndTime(DcsDate& strDate, DcsTime& strTime) const
{
    strDate = m_pImplAIT3D->m_acquisitionDate;
    strTime = m_pImplAIT3D->m_acquisitionTime;
    return true;
}
bool AIT3D::SetImageAcquisitionDuration(double fDuration)
{
    m_pImplAIT3D->m_dAcquisitionDuration = fDuration;
    return true;
}
double AIT3D::GetImageAcquisitionDuration() const { return m_pImplAIT3D->m_dAcquisitionDuration; }
bool AIT3D::SetAcquisitionNumber(int nNumber)
{
    m_pImplAIT3D->m_nAcquisitionNumber = nNumber;
    m_pImplAIT3D->m_bHasAcquisitionNumber = true;
    return true;
}
bool AIT3D::GetAcquisitionNumber(int& nNumber) const
{
    if (m_pImplAIT3D->m_bHasAcquisitionNumber)
        nNumber = m_pImplAIT3D->m_nAcquisitionNumber;
    return m_pImplAIT3D->m_bHasAcquisitionNumber;
}
void AIT3D::DeleteAcquisitionNumber() { m_pImplAIT3D->m_bHasAcquisitionNumber = false; }
#define ZORVA_AIT3D_DEFINE_REFERENCES(Stem, Index)                                                   \
    bool AIT3D::Set##Stem(const Array1D<HierarchicalReferences::ScanInstance>& vScans)               \
    {                                                                                                \
        if (&vScans != &m_pImplAIT3D->m_vReferences[Index])                                          \
            m_pImplAIT3D->m_vReferences[Index] = vScans;                                             \
        return true;                                                                                 \
    }                                                                                                \
    bool AIT3D::Get##Stem(Array1D<HierarchicalReferences::ScanInstance>& vScans) const               \
    {                                                                                                \
        if (&vScans != &m_pImplAIT3D->m_vReferences[Index])                                          \
            vScans = m_pImplAIT3D->m_vReferences[Index];                                             \
        return true;                                                                                 \
    }                                                                                                \
    bool AIT3D::Has##Stem() const { return m_pImplAIT3D->m_vReferences[Index].GetSize() != 0; }      \
    void AIT3D::Delete##Stem() { m_pImplAIT3D->m_vReferences[Index].SetSize(0, false); }
ZORVA_AIT3D_REFERENCE_LISTS(ZORVA_AIT3D_DEFINE_REFERENCES)
#undef ZORVA_AIT3D_DEFINE_REFERENCES

bool AIT3D::SetImageComments(const DcsLongText& strComments)
{
    if (!strComments.IsValid())
        return false;
    m_pImplAIT3D->m_imageComments = strComments;
    return true;
}
DcsLongText AIT3D::GetImageComments() const { return m_pImplAIT3D->m_imageComments; }
bool AIT3D::SetPaletteColorLookupTables(const PaletteColorLookupTableRed& red,
                                        const PaletteColorLookupTableGreen& green,
                                        const PaletteColorLookupTableBlue& blue)
{
    m_pImplAIT3D->m_red = red;
    m_pImplAIT3D->m_green = green;
    m_pImplAIT3D->m_blue = blue;
    return true;
}
bool AIT3D::GetPaletteColorLookupTables(PaletteColorLookupTableRed& red, PaletteColorLookupTableGreen& green,
                                        PaletteColorLookupTableBlue& blue) const
{
    red = m_pImplAIT3D->m_red;
    green = m_pImplAIT3D->m_green;
    blue = m_pImplAIT3D->m_blue;
    return true;
}

// ---- Sections ----------------------------------------------------------------------

using SectionList::AddFilledSection;

int AIT3D::GetNumberOfSections() const { return int(m_pImplAIT3D->m_vSections.size()); }
SectionAIT* AIT3D::AddSection() { return m_pImplAIT3D->AllocateSection(); }

SectionAIT* AIT3D::AddSection(int nSectionId)
{
    if (GetSectionById(nSectionId))
        return nullptr;
    SectionAIT* pSection = new (std::nothrow) SectionAIT(nSectionId);
    if (pSection)
        m_pImplAIT3D->m_vSections.push_back(pSection);
    return pSection;
}

SectionAIT* AIT3D::AddSection(int nWidth, int nHeight, int nDepth, ImageDataBase::IMAGE_DATA_TYPE nDataType)
{
    return SectionList::AddAllocatedSection(*this, nWidth, nHeight, nDepth, nDataType);
}

SectionAIT* AIT3D::AddSection(int nSectionId, int nWidth, int nHeight, int nDepth,
                              ImageDataBase::IMAGE_DATA_TYPE nDataType)
{
    if (nWidth <= 0 || nHeight <= 0 || nDepth <= 0)
        return nullptr;
    SectionAIT* pSection = AddSection(nSectionId);
    if (pSection && !pSection->GetPixelData().Allocate(nDataType, std::uint32_t(nWidth), std::uint32_t(nHeight),
                                                       std::uint32_t(nDepth))) {
        DeleteSection(pSection);
        return nullptr;
    }
    return pSection;
}

SectionAIT* AIT3D::AddSection(Volume& vol, MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy,
                              Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)
{
    return AddFilledSection(*this, vol.GetImageDataType(), nMemPolicy, false,
                            [&](Volume& target) { return target.AddSlices(vol, nFailurePolicy); });
}

#define ZORVA_AIT3D_DEFINE_ADD_SECTION(T) ZORVA_SECTION_LIST_DEFINE_ADD_SECTION(AIT3D, SectionAIT, T)
ZORVA_CT_SECTION_TYPES(ZORVA_AIT3D_DEFINE_ADD_SECTION)
#undef ZORVA_AIT3D_DEFINE_ADD_SECTION

SectionAIT* AIT3D::InsertSection(unsigned int nIndex) { return SectionList::InsertAt(m_pImplAIT3D->m_vSections, nIndex); }

bool AIT3D::SetNumberOfSections(int nNum)
{
    DeleteAllSections();
    for (int i = 0; i < nNum; ++i) {
        SectionAIT* pSection = new (std::nothrow) SectionAIT(i);
        if (!pSection)
            return false;
        m_pImplAIT3D->m_vSections.push_back(pSection);
    }
    return true;
}

bool AIT3D::DeleteSection(unsigned int nIndex) { return SectionList::DeleteAt(m_pImplAIT3D->m_vSections, nIndex); }
bool AIT3D::DeleteSection(SectionAIT* pSection) { return SectionList::DeleteOne(m_pImplAIT3D->m_vSections, pSection); }
bool AIT3D::DeleteSectionById(int nSectionId) { return DeleteSection(GetSectionById(nSectionId)); }
void AIT3D::DeleteAllSections() { SectionList::DeleteAll(m_pImplAIT3D->m_vSections); }

SectionAIT* AIT3D::GetSectionById(int nSectionId)
{
    for (SectionAIT* pSection : m_pImplAIT3D->m_vSections) {
        if (pSection->GetSectionId() == nSectionId)
            return pSection;
    }
    return nullptr;
}
const SectionAIT* AIT3D::GetSectionById(int nSectionId) const
{
    return const_cast<AIT3D*>(this)->GetSectionById(nSectionId);
}
SectionAIT* AIT3D::GetSectionByIndex(int nIndex) { return SectionList::At(m_pImplAIT3D->m_vSections, nIndex); }
const SectionAIT* AIT3D::GetSectionByIndex(int nIndex) const
{
    return SectionList::At(m_pImplAIT3D->m_vSections, nIndex);
}
bool AIT3D::HasSection(const SectionAIT* pSection) const
{
    return SectionList::Holds(m_pImplAIT3D->m_vSections, pSection);
}
int AIT3D::GetNumberOfFilesToCreate() const { return int(SectionList::CountSizes(m_pImplAIT3D->m_vSections)); }
AIT3D::Iterator AIT3D::Begin() { return Iterator(*this, ITERATION_DIRECTION_FORWARD); }
AIT3D::Iterator AIT3D::End() { return Iterator(*this, ITERATION_END); }

// ---- The server's allocator ----------------------------------------------------------

AIT3D* Utils::APIAllocators::AllocateAIT3D() const
{
    return AllocateDetail::Allocate<AIT3D>(m_pfnAIT3D, AllocateDetail::Construct<AIT3D>);
}

}  // namespace ZORVA
