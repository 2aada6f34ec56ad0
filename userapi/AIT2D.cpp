// AIT2D: construction, copies, comparison and values. Reading and writing are in
// AIT2DReadWrite.cpp.
#include "userapi/AIT2D.h"

#include <cmath>
#include <new>

#include "core/UtilsAllocate.h"
#include "userapi/AIT2DImpl.h"
#include "userapi/PixelImageParts.h"
#include "userapi/SectionList.h"

namespace ZORVA {

// ---- The record --------------------------------------------------------------------

AIT2D::ImplAIT2D::ImplAIT2D()
    : m_nPresentationIntent(2),
      m_nInspectionSelectionCriteria(1),
      m_bHasFrameOfReference(false),
      m_nInstanceNumber(0),
      m_bBurnedInAnnotation(false),
      m_nPixelDataCharacteristics(1),
      m_nImageCharacteristics(1),
      m_nDeviceType(1),
      m_nPresentationLUTShape(1),
      m_nPhotometric(ImagePixelMacro::enumMonochrome2),
      m_nPixelIntensityRelationship(1),
      m_nPixelIntensityRelationshipSign(1),
      m_bHasDerivationDescription(false),
      m_bHasProcessingDescription(false),
      m_bHasProcessingCode(false),
      m_bCalibrationImage(false),
      m_fWindowCenter(0),
      m_fWindowWidth(0)
{
    m_contentDate.SetToday();
    m_contentTime.SetNow();
}

namespace {

bool SameOptional(bool bA, const DcsString& a, bool bB, const DcsString& b) { return bA == bB && (!bA || a == b); }

}  // namespace

bool AIT2D::ImplAIT2D::operator==(const ImplAIT2D& o) const
{
    return SameOptional(m_bHasDerivationDescription, m_derivationDescription, o.m_bHasDerivationDescription,
                        o.m_derivationDescription) &&
           SameOptional(m_bHasProcessingDescription, m_processingDescription, o.m_bHasProcessingDescription,
                        o.m_processingDescription) &&
           SameOptional(m_bHasProcessingCode, m_processingCode, o.m_bHasProcessingCode, o.m_processingCode) &&
           Tie() == o.Tie();
}

// ---- Construction --------------------------------------------------------------------

namespace {

void SetAIT2DGeometryDefaults(AIT2D& ait)
{
    ait.SetImageOrientation(1, 0, 0, 0, 1, 0);
    ait.SetImagePosition(0, 0, 0);
}

// The cosine of the angle between two vectors (not a number when one is zero).
float Cosine(const Vector3D<float>& r, const Vector3D<float>& c)
{
    const float fRR = r.x * r.x + r.y * r.y + r.z * r.z;
    const float fCC = c.x * c.x + c.y * c.y + c.z * c.z;
    return (r.x * c.x + r.y * c.y + r.z * c.z) / std::sqrt(fRR * fCC);
}

bool IsAIT2DPhotometric(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    return nPI == ImagePixelMacro::enumMonochrome1 || nPI == ImagePixelMacro::enumMonochrome2 ||
           nPI == ImagePixelMacro::enumPaletteColor;
}

}  // namespace

AIT2D::AIT2D() { SetAIT2DGeometryDefaults(*this); }

AIT2D::AIT2D(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, int nDeviceType, int nPresentationIntent,
             ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
    : AIT2D()
{
    Initialize(nOOIType, nDeviceType, nPresentationIntent, nPI);
}

AIT2D::AIT2D(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender, int nDeviceType,
             int nPresentationIntent, ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
    : AIT2D(ObjectOfInspectionModule::enumTypePerson, nDeviceType, nPresentationIntent, nPI)
{
    SetOOIGender(nGender);
}

AIT2D::AIT2D(const AIT2D& ait) = default;
AIT2D::~AIT2D() = default;

AIT2D& AIT2D::operator=(const AIT2D& ait)
{
    if (this == &ait)
        return *this;
    IODCommon::operator=(ait);
    ScanCommon::operator=(ait);
    ImageCommonUser::operator=(ait);
    PixelMeasurementUser::operator=(ait);
    PlanePositionUser::operator=(ait);
    AitPlaneOrientationUser::operator=(ait);
    RealWorldValueMappingSequenceUser::operator=(ait);
    ImageHistogramUser::operator=(ait);
    FrameOfReferenceUser::operator=(ait);
    AcquisitionContextUser::operator=(ait);
    m_pImplAIT2D = ait.m_pImplAIT2D;
    return *this;
}

bool AIT2D::operator==(const AIT2D& ait) const
{
    const ImplAIT2D &a = *m_pImplAIT2D, &b = *ait.m_pImplAIT2D;
    if (a.m_bHasFrameOfReference != b.m_bHasFrameOfReference ||
        (a.m_bHasFrameOfReference && !FrameOfReferenceUser::operator==(ait)))
        return false;
    return IODCommon::operator==(ait) && ScanCommon::operator==(ait) && AcquisitionContextUser::operator==(ait) &&
           ImageCommonUser::operator==(ait) && PixelMeasurementUser::operator==(ait) &&
           PlanePositionUser::operator==(ait) && AitPlaneOrientationUser::operator==(ait) &&
           RealWorldValueMappingSequenceUser::operator==(ait) && ImageHistogramUser::operator==(ait) && a == b;
}
bool AIT2D::operator!=(const AIT2D& ait) const { return !(*this == ait); }

void AIT2D::FreeMemory()
{
    IODCommon::FreeMemory();
    ScanCommon::FreeMemory();
    AcquisitionContextUser::FreeMemory();
    ImageCommonUser::FreeMemory();
    PixelMeasurementUser::FreeMemory();
    AitPlaneOrientationUser::FreeMemory();
    RealWorldValueMappingSequenceUser::FreeMemory();
    ImageHistogramUser::FreeMemory();
    FrameOfReferenceUser::FreeMemory();
    *m_pImplAIT2D = ImplAIT2D();
}

bool AIT2D::Initialize(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, int nDeviceType,
                       int nPresentationIntent, ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    PlanePositionUser::FreeMemory();
    IODCommon::Initialize(nOOIType);
    ImplAIT2D& r = *m_pImplAIT2D;
    r.m_nPresentationIntent = nPresentationIntent;
    r.m_nDeviceType = nDeviceType;
    // Stored as given, so that a value the write refuses is reported there rather than
    // dropped here. The stored LUT shape follows a monochrome value, as
    // SetPhotometricInterpretation keeps it.
    r.m_nPhotometric = nPI;
    if (nPI == ImagePixelMacro::enumMonochrome1)
        r.m_nPresentationLUTShape = GeneralImageModule::enumInverse;
    else if (nPI == ImagePixelMacro::enumMonochrome2)
        r.m_nPresentationLUTShape = GeneralImageModule::enumIdentity;
    SetAIT2DGeometryDefaults(*this);
    return true;
}

IODCommon::MODALITY AIT2D::GetModality() const { return enumAIT2D; }

DcsUniqueIdentifier AIT2D::GetSopClassUID() const
{
    switch (m_pImplAIT2D->m_image.GetImageDataType()) {
    case ImageDataBase::enumSigned8Bit:
    case ImageDataBase::enumUnsigned8Bit:
    case ImageDataBase::enumSigned16Bit:
    case ImageDataBase::enumUnsigned16Bit:
        return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.4");
    case ImageDataBase::enumSigned32Bit:
    case ImageDataBase::enumUnsigned32Bit:
        return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.4.1");
    case ImageDataBase::enumSigned64Bit:
    case ImageDataBase::enumUnsigned64Bit:
        return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.4.2");
    case ImageDataBase::enumFloat:
        return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.4.3");
    default:
        return DcsUniqueIdentifier();
    }
}

AIT2DModule* AIT2D::AllocateModule() const { return new (std::nothrow) AIT2DModule(); }
bool AIT2D::WriteDerived_internal(AIT2DModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }
bool AIT2D::ReadDerived_internal(const AIT2DModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }
AIT2D::ImplAIT2D* AIT2D::GetImpl() { return &*m_pImplAIT2D; }
const AIT2D::ImplAIT2D* AIT2D::GetImpl() const { return &*m_pImplAIT2D; }

// ---- Values ------------------------------------------------------------------------

// A setter that stores its value as given, and its getter.
#define ZORVA_AIT2D_PLAIN_VALUE(Type, Setter, Getter, Field) \
    bool AIT2D::Setter(Type value)                           \
    {                                                        \
        m_pImplAIT2D->Field = value;                         \
        return true;                                         \
    }                                                        \
    Type AIT2D::Getter() const { return m_pImplAIT2D->Field; }
ZORVA_AIT2D_PLAIN_VALUE(int, SetPresentationIntentType, GetPresentationIntentType, m_nPresentationIntent)
ZORVA_AIT2D_PLAIN_VALUE(int, SetInspectionSelectionCriteria, GetInspectionSelectionCriteria,
                        m_nInspectionSelectionCriteria)
ZORVA_AIT2D_PLAIN_VALUE(int, SetInstanceNumber, GetInstanceNumber, m_nInstanceNumber)
ZORVA_AIT2D_PLAIN_VALUE(bool, SetBurnedInAnnotation, HasBurnedInAnnotation, m_bBurnedInAnnotation)
ZORVA_AIT2D_PLAIN_VALUE(int, SetDeviceType, GetDeviceType, m_nDeviceType)
ZORVA_AIT2D_PLAIN_VALUE(int, SetPixelIntensityRelationship, GetPixelIntensityRelationship,
                        m_nPixelIntensityRelationship)
ZORVA_AIT2D_PLAIN_VALUE(int, SetPixelIntensityRelationshipSign, GetPixelIntensityRelationshipSign,
                        m_nPixelIntensityRelationshipSign)
ZORVA_AIT2D_PLAIN_VALUE(bool, SetCalibrationImage, IsCalibrationImage, m_bCalibrationImage)
#undef ZORVA_AIT2D_PLAIN_VALUE

// An optional text: stored and present when valid for its VR.
#define ZORVA_AIT2D_OPTIONAL_TEXT(Type, Stem, Field, Flag)                \
    bool AIT2D::Set##Stem(const Type& strText)                           \
    {                                                                    \
        if (!strText.IsValid())                                          \
            return false;                                                \
        m_pImplAIT2D->Field = strText;                                   \
        m_pImplAIT2D->Flag = true;                                       \
        return true;                                                     \
    }                                                                    \
    Type AIT2D::Get##Stem() const                                        \
    {                                                                    \
        return m_pImplAIT2D->Flag ? m_pImplAIT2D->Field : Type();        \
    }                                                                    \
    bool AIT2D::Has##Stem() const { return m_pImplAIT2D->Flag; }         \
    void AIT2D::Delete##Stem()                                           \
    {                                                                    \
        m_pImplAIT2D->Field = Type();                                    \
        m_pImplAIT2D->Flag = false;                                      \
    }
ZORVA_AIT2D_OPTIONAL_TEXT(DcsShortText, DerivationDescription, m_derivationDescription, m_bHasDerivationDescription)
ZORVA_AIT2D_OPTIONAL_TEXT(DcsLongString, AcquisitionDeviceProcessingDescription, m_processingDescription,
                          m_bHasProcessingDescription)
ZORVA_AIT2D_OPTIONAL_TEXT(DcsLongString, AcquisitionDeviceProcessingCode, m_processingCode, m_bHasProcessingCode)
#undef ZORVA_AIT2D_OPTIONAL_TEXT

bool AIT2D::AllocateFrameOfReference()
{
    m_pImplAIT2D->m_bHasFrameOfReference = true;
    return true;
}
bool AIT2D::DeleteFrameOfReference()
{
    m_pImplAIT2D->m_bHasFrameOfReference = false;
    return true;
}
bool AIT2D::HasFrameOfReference() const { return m_pImplAIT2D->m_bHasFrameOfReference; }

bool AIT2D::SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    return SectionList::SetGivenDateAndTime(m_pImplAIT2D->m_contentDate, m_pImplAIT2D->m_contentTime, strDate,
                                            strTime);
}
const DcsDate& AIT2D::GetContentDate() const { return m_pImplAIT2D->m_contentDate; }
const DcsTime& AIT2D::GetContentTime() const { return m_pImplAIT2D->m_contentTime; }

bool AIT2D::SetImageType(int nPixelDataCharacteristics, int nImageCharacteristics)
{
    m_pImplAIT2D->m_nPixelDataCharacteristics = nPixelDataCharacteristics;
    m_pImplAIT2D->m_nImageCharacteristics = nImageCharacteristics;
    return true;
}
int AIT2D::GetPixelDataCharacteristics() const { return m_pImplAIT2D->m_nPixelDataCharacteristics; }
int AIT2D::GetImageCharacteristics() const { return m_pImplAIT2D->m_nImageCharacteristics; }

bool AIT2D::SetPhotometricInterpretation(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    if (!IsAIT2DPhotometric(nPI))
        return false;
    ImplAIT2D& r = *m_pImplAIT2D;
    r.m_nPhotometric = nPI;
    if (nPI == ImagePixelMacro::enumMonochrome1)
        r.m_nPresentationLUTShape = GeneralImageModule::enumInverse;
    else if (nPI == ImagePixelMacro::enumMonochrome2)
        r.m_nPresentationLUTShape = GeneralImageModule::enumIdentity;
    return true;
}
ImagePixelMacro::PHOTOMETRIC_INTERPRETATION AIT2D::GetPhotometricInterpretation() const
{
    return m_pImplAIT2D->m_nPhotometric;
}

bool AIT2D::SetPresentationLUTShape(int nShape)
{
    ImplAIT2D& r = *m_pImplAIT2D;
    r.m_nPresentationLUTShape = nShape;
    if (r.m_nPhotometric == ImagePixelMacro::enumMonochrome1) {
        r.m_nPresentationLUTShape = GeneralImageModule::enumInverse;
        return nShape == GeneralImageModule::enumInverse;
    }
    if (r.m_nPhotometric == ImagePixelMacro::enumMonochrome2) {
        r.m_nPresentationLUTShape = GeneralImageModule::enumIdentity;
        return nShape == GeneralImageModule::enumIdentity;
    }
    return true;
}

// Follows the photometric interpretation, not the stored shape: inverse for MONOCHROME1,
// identity for any other.
int AIT2D::GetPresentationLUTShape() const
{
    return m_pImplAIT2D->m_nPhotometric == ImagePixelMacro::enumMonochrome1 ? GeneralImageModule::enumInverse
                                                                            : GeneralImageModule::enumIdentity;
}

std::uint32_t AIT2D::GetBitsPerPixel() const { return m_pImplAIT2D->m_image.GetBitsPerPixel(); }
std::uint32_t AIT2D::GetBitsStoredPerPixel() const { return m_pImplAIT2D->m_image.GetBitsStoredPerPixel(); }
std::uint32_t AIT2D::GetHighBit() const { return m_pImplAIT2D->m_image.GetHighBit(); }

DcsString AIT2D::GetCalibrationImage() const
{
    return DcsString(m_pImplAIT2D->m_bCalibrationImage ? "YES" : "NO");
}

bool AIT2D::SetWindowCenterAndWidth(float fCenter, float fWidth)
{
    m_pImplAIT2D->m_fWindowCenter = fCenter;
    m_pImplAIT2D->m_fWindowWidth = fWidth;
    return true;
}
bool AIT2D::GetWindowCenterAndWidth(float& fCenter, float& fWidth) const
{
    fCenter = m_pImplAIT2D->m_fWindowCenter;
    fWidth = m_pImplAIT2D->m_fWindowWidth;
    return true;
}
// Both 0, so no window is written. (The smallest positive float would count as a
// window and be written, and the VOI LUT refuses a width below 1: every later write of
// the object would fail because its window had been deleted.)
bool AIT2D::DeleteWindowCenterAndWidth() { return SetWindowCenterAndWidth(0, 0); }

// The four SetLUTData forms: the data's element type and the first value's signedness.
#define ZORVA_AIT2D_SET_LUT_DATA(DataType, FirstType)                                                         \
    bool AIT2D::SetLUTData(const Array1D<DataType>& vData, FirstType nFirstValueMapped, std::uint16_t nBits) \
    {                                                                                                        \
        return PixelImageParts::SetFirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems, vData, nFirstValueMapped,   \
                                                   nBits);                                                   \
    }
ZORVA_AIT2D_SET_LUT_DATA(unsigned short, std::uint16_t)
ZORVA_AIT2D_SET_LUT_DATA(unsigned short, std::int16_t)
ZORVA_AIT2D_SET_LUT_DATA(short, std::uint16_t)
ZORVA_AIT2D_SET_LUT_DATA(short, std::int16_t)
#undef ZORVA_AIT2D_SET_LUT_DATA

using PixelImageParts::FirstVoiLutItem;

bool AIT2D::GetLUTData(Array1D<unsigned short>& vData) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems);
    return pItem && pItem->GetLUTData(vData);
}
bool AIT2D::GetLUTData(Array1D<short>& vData) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems);
    return pItem && pItem->GetLUTData(vData);
}
bool AIT2D::SetFirstValueMapped(std::uint16_t nFirstValueMapped)
{
    VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems);
    return pItem && pItem->SetFirstValueMapped(nFirstValueMapped);
}
bool AIT2D::SetFirstValueMapped(std::int16_t nFirstValueMapped)
{
    VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems);
    return pItem && pItem->SetFirstValueMapped(nFirstValueMapped);
}
bool AIT2D::GetFirstValueMapped(std::uint16_t& nFirstValueMapped) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems);
    return pItem && pItem->GetFirstValueMapped(nFirstValueMapped);
}
bool AIT2D::GetFirstValueMapped(std::int16_t& nFirstValueMapped) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems);
    return pItem && pItem->GetFirstValueMapped(nFirstValueMapped);
}
bool AIT2D::GetLUTDescriptor(std::uint16_t& nEntries, std::uint16_t& nFirstValueMapped, std::uint16_t& nBits) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems);
    return pItem && pItem->GetLUTDescriptor(nEntries, nFirstValueMapped, nBits);
}
bool AIT2D::GetLUTDescriptor(std::uint16_t& nEntries, std::int16_t& nFirstValueMapped, std::uint16_t& nBits) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pImplAIT2D->m_vVoiLutItems);
    return pItem && pItem->GetLUTDescriptor(nEntries, nFirstValueMapped, nBits);
}
const Array1D<VoiLut::VoiLutItem>& AIT2D::GetVoiLutItems() const { return m_pImplAIT2D->m_vVoiLutItems; }

Array1D<unsigned char>& AIT2D::GetRedLUT() { return m_pImplAIT2D->m_vRed; }
const Array1D<unsigned char>& AIT2D::GetRedLUT() const { return m_pImplAIT2D->m_vRed; }
Array1D<unsigned char>& AIT2D::GetGreenLUT() { return m_pImplAIT2D->m_vGreen; }
const Array1D<unsigned char>& AIT2D::GetGreenLUT() const { return m_pImplAIT2D->m_vGreen; }
Array1D<unsigned char>& AIT2D::GetBlueLUT() { return m_pImplAIT2D->m_vBlue; }
const Array1D<unsigned char>& AIT2D::GetBlueLUT() const { return m_pImplAIT2D->m_vBlue; }

bool AIT2D::SetPixelSpacing(float fRowSpacing, float fColumnSpacing)
{
    if (fRowSpacing < 0 || fColumnSpacing < 0)
        return false;
    return PixelMeasurementUser::SetPixelSpacing(fRowSpacing, fColumnSpacing);
}
bool AIT2D::SetRowSpacing(float fRowSpacing) { return SetPixelSpacing(fRowSpacing, GetColumnSpacing()); }
bool AIT2D::SetColumnSpacing(float fColumnSpacing) { return SetPixelSpacing(GetRowSpacing(), fColumnSpacing); }
bool AIT2D::GetPixelSpacing(float& fRowSpacing, float& fColumnSpacing) const
{
    fRowSpacing = GetRowSpacing();
    fColumnSpacing = GetColumnSpacing();
    return true;
}
bool AIT2D::SetPlanePosition(float fX, float fY, float fZ) { return SetImagePosition(fX, fY, fZ); }
bool AIT2D::GetPlanePosition(float& fX, float& fY, float& fZ) const { return GetImagePosition(fX, fY, fZ); }

bool AIT2D::SetPlaneOrientation(const Vector3D<float>& row, const Vector3D<float>& column)
{
    if (Cosine(row, column) > 0.1f)
        return false;
    return SetImageOrientation(row.x, row.y, row.z, column.x, column.y, column.z);
}
bool AIT2D::GetPlaneOrientation(Vector3D<float>& row, Vector3D<float>& column) const
{
    return GetImageOrientation(row, column);
}
bool AIT2D::DeletePlaneOrientation() { return SetImageOrientation(0, 0, 0, 0, 0, 0); }
bool AIT2D::SetPRCSToRCSOrientation(const Vector3D<float>& row, const Vector3D<float>& column)
{
    if (Cosine(row, column) > 0.1f)
        return false;
    return AitPlaneOrientationUser::SetPRCSToRCSOrientation(row.x, row.y, row.z, column.x, column.y, column.z);
}
bool AIT2D::GetPRCSToRCSOrientation(Vector3D<float>& row, Vector3D<float>& column) const
{
    return AitPlaneOrientationUser::GetPRCSToRCSOrientation(row, column);
}
bool AIT2D::DeletePRCSToRCSOrientation()
{
    return AitPlaneOrientationUser::SetPRCSToRCSOrientation(0, 0, 0, 0, 0, 0);
}

bool AIT2D::SetPixelData(const Image2D& image)
{
    m_pImplAIT2D->m_image = image;
    return true;
}
Image2D& AIT2D::GetPixelData() { return m_pImplAIT2D->m_image; }
const Image2D& AIT2D::GetPixelData() const { return m_pImplAIT2D->m_image; }

// ---- The server's allocator ----------------------------------------------------------

AIT2D* Utils::APIAllocators::AllocateAIT2D() const
{
    return AllocateDetail::Allocate<AIT2D>(m_pfnAIT2D, AllocateDetail::Construct<AIT2D>);
}

}  // namespace ZORVA
