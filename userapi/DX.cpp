// DX: construction, copies, comparison and values. Reading and writing are in
// DXReadWrite.cpp.
#include "userapi/DX.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "core/UtilsAllocate.h"
#include "userapi/DXImpl.h"
#include "userapi/PixelImageParts.h"
#include "userapi/SectionList.h"

namespace ZORVA {

// ---- The record --------------------------------------------------------------------

DX::DXImpl::DXImpl()
    : m_nPresentationIntent(DXTypes::DXSeries::enumProcessing),
      m_bHasFrameOfReference(false),
      m_nPixelDataCharacteristics(ImageType::enumOriginal),
      m_nOOIImageCharacteristics(ImageCharacteristics::enumIntensity),
      m_nPhotometric(ImagePixelMacro::enumMonochrome2),
      m_nPresentationLUTShape(GeneralImageModule::enumIdentity),
      m_bHasDerivationDescription(false),
      m_bHasProcessingDescription(false),
      m_bHasProcessingCode(false),
      m_nPixelIntensityRelationship(DXTypes::DXImage::enumLin),
      m_nPixelIntensityRelationshipSign(DXTypes::DXImage::enumPlusOne),
      m_rescaleType("HU"),
      m_nAspectVertical(1),
      m_nAspectHorizontal(1),
      m_nInstanceNumber(0),
      m_nAcquisitionNumber(0),
      m_bHasAcquisitionNumber(false),
      m_bHasAcquisitionDateTime(false),
      m_fAcquisitionDuration(0),
      m_bHasAcquisitionDuration(false),
      m_bBurnedInAnnotation(false)
{
    m_contentDate.SetToday();
    m_contentTime.SetNow();
    DeriveLUTShape();
}

void DX::DXImpl::DeriveLUTShape()
{
    if (m_nPhotometric == ImagePixelMacro::enumMonochrome1)
        m_nPresentationLUTShape = GeneralImageModule::enumInverse;
    else if (m_nPhotometric == ImagePixelMacro::enumMonochrome2)
        m_nPresentationLUTShape = GeneralImageModule::enumIdentity;
}

namespace {

// Two reported pixel spacings: both absent, or both two values within 1e-5.
bool SameSpacing(const Array1D<float>& a, const Array1D<float>& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (std::uint32_t i = 0; i < a.GetSize(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= 0.00001f))
            return false;
    return true;
}

// Two lists of numbers: the same length and values (with or without storage when empty).
template <class T>
bool SameValues(const Array1D<T>& a, const Array1D<T>& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (std::uint32_t i = 0; i < a.GetSize(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

}  // namespace

bool DX::DXImpl::operator==(const DXImpl& o) const
{
    return (!m_bHasAcquisitionNumber || m_nAcquisitionNumber == o.m_nAcquisitionNumber) &&
           (!m_bHasAcquisitionDateTime || m_acquisitionDateTime == o.m_acquisitionDateTime) &&
           (!m_bHasAcquisitionDuration || m_fAcquisitionDuration == o.m_fAcquisitionDuration) &&
           SameSpacing(m_vReportedPixelSpacing, o.m_vReportedPixelSpacing) &&
           SameValues(m_vWindowCenters, o.m_vWindowCenters) && SameValues(m_vWindowWidths, o.m_vWindowWidths) &&
           SameValues(m_vPixelSpacing, o.m_vPixelSpacing) && SameValues(m_vRed, o.m_vRed) &&
           SameValues(m_vGreen, o.m_vGreen) && SameValues(m_vBlue, o.m_vBlue) && Tie() == o.Tie();
}

// ---- Construction --------------------------------------------------------------------

void DX::SetMixinDefaults()
{
    ImageCommonUser::SetCoordinateSystem(ImageCommon::enumLHS);
    ImageCommonUser::SetImageOrigin(ImageCommon::enumMachine);
    XRayGenerationUser::SetImageOrientation(1, 0, 0, 0, 1, 0);
    XRayGenerationUser::SetImagePosition(0, 0, 0);
}

DX::DX() { SetMixinDefaults(); }

DX::DX(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, PRESENTATION_INTENT_TYPE presentationIntentType,
       ImageType::PIXEL_DATA_CHARACTERISTICS pixelDataCharacteristics, ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
    : DX()
{
    Initialize(nOOIType, presentationIntentType, pixelDataCharacteristics, nPI);
}

DX::DX(const DX& dx) = default;
DX::~DX() = default;

DX& DX::operator=(const DX& dx)
{
    if (this == &dx)
        return *this;
    IODCommon::operator=(dx);
    ScanCommon::operator=(dx);
    AcquisitionContextUser::operator=(dx);
    XRayEquipmentUser::operator=(dx);
    ImageCommonUser::operator=(dx);
    DXDetectorUser::operator=(dx);
    DXPositioningUser::operator=(dx);
    XRayGenerationUser::operator=(dx);
    XRayFiltrationUser::operator=(dx);
    FrameOfReferenceUser::operator=(dx);
    m_pDXImpl = dx.m_pDXImpl;
    return *this;
}

bool DX::operator==(const DX& dx) const
{
    const DXImpl &a = *m_pDXImpl, &b = *dx.m_pDXImpl;
    if (a.m_bHasFrameOfReference && b.m_bHasFrameOfReference && !FrameOfReferenceUser::operator==(dx))
        return false;
    return IODCommon::operator==(dx) && ScanCommon::operator==(dx) && AcquisitionContextUser::operator==(dx) &&
           XRayEquipmentUser::operator==(dx) && ImageCommonUser::operator==(dx) && DXDetectorUser::operator==(dx) &&
           DXPositioningUser::operator==(dx) && XRayGenerationUser::operator==(dx) &&
           XRayFiltrationUser::operator==(dx) && a == b;
}
bool DX::operator!=(const DX& dx) const { return !(*this == dx); }

void DX::FreeMemory()
{
    IODCommon::FreeMemory();
    ScanCommon::FreeMemory();
    AcquisitionContextUser::FreeMemory();
    XRayEquipmentUser::FreeMemory();
    ImageCommonUser::FreeMemory();
    DXDetectorUser::FreeMemory();
    DXPositioningUser::FreeMemory();
    XRayGenerationUser::FreeMemory();
    XRayFiltrationUser::FreeMemory();
    FrameOfReferenceUser::FreeMemory();
    SetMixinDefaults();
    *m_pDXImpl = DXImpl();
}

bool DX::Initialize(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType,
                    PRESENTATION_INTENT_TYPE presentationIntentType,
                    ImageType::PIXEL_DATA_CHARACTERISTICS pixelDataCharacteristics,
                    ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    IODCommon::Initialize(nOOIType);
    DXImpl& r = *m_pDXImpl;
    r.m_nPresentationIntent = presentationIntentType;
    r.m_nPixelDataCharacteristics = pixelDataCharacteristics;
    r.m_nOOIImageCharacteristics = ImageCharacteristics::enumIntensity;
    r.m_nPhotometric = nPI;
    r.DeriveLUTShape();
    return true;
}

IODCommon::MODALITY DX::GetModality() const { return enumDX; }

DcsUniqueIdentifier DX::GetSopClassUID() const
{
    const DXImpl& r = *m_pDXImpl;
    const char* pSuffix = nullptr;
    switch (r.m_image.GetImageDataType()) {
    case ImageDataBase::enumSigned8Bit:
    case ImageDataBase::enumUnsigned8Bit:
    case ImageDataBase::enumSigned16Bit:
    case ImageDataBase::enumUnsigned16Bit:
        pSuffix = "";
        break;
    case ImageDataBase::enumSigned32Bit:
    case ImageDataBase::enumUnsigned32Bit:
        pSuffix = ".1";
        break;
    case ImageDataBase::enumSigned64Bit:
    case ImageDataBase::enumUnsigned64Bit:
        pSuffix = ".2";
        break;
    case ImageDataBase::enumFloat:
        pSuffix = ".3";
        break;
    default:
        return DcsUniqueIdentifier();
    }
    const char* pBase = nullptr;
    if (r.m_nPresentationIntent == DXTypes::DXSeries::enumPresentation)
        pBase = "1.2.840.10008.5.1.4.1.1.501.2.1";
    else if (r.m_nPresentationIntent == DXTypes::DXSeries::enumProcessing)
        pBase = "1.2.840.10008.5.1.4.1.1.501.2.2";
    else
        return DcsUniqueIdentifier();
    DcsString uid;
    FormatString(uid, "%s%s", pBase, pSuffix);
    return DcsUniqueIdentifier(uid);
}

DXModule* DX::AllocateModule() const { return new (std::nothrow) DXModule(); }
bool DX::WriteDerived_internal(DXModule& /*dx*/, ErrorLog& /*errorlog*/) { return true; }
bool DX::ReadDerived_internal(const DXModule& /*dx*/, ErrorLog& /*errorlog*/) { return true; }
DX::DXImpl* DX::GetImpl() { return &*m_pDXImpl; }
const DX::DXImpl* DX::GetImpl() const { return &*m_pDXImpl; }

// ---- Values ------------------------------------------------------------------------

bool DX::SetPresentationIntentType(PRESENTATION_INTENT_TYPE presentationIntentType)
{
    if (presentationIntentType != DXTypes::DXSeries::enumPresentation &&
        presentationIntentType != DXTypes::DXSeries::enumProcessing)
        return false;
    m_pDXImpl->m_nPresentationIntent = presentationIntentType;
    return true;
}
DX::PRESENTATION_INTENT_TYPE DX::GetPresentationIntentType() const { return m_pDXImpl->m_nPresentationIntent; }

void DX::UseFrameOfReference() { m_pDXImpl->m_bHasFrameOfReference = true; }
void DX::DeleteFrameOfReference() { m_pDXImpl->m_bHasFrameOfReference = false; }
bool DX::HasFrameOfReference() const { return m_pDXImpl->m_bHasFrameOfReference; }

bool DX::SetImageType(ImageType::PIXEL_DATA_CHARACTERISTICS pixelDataCharacteristics,
                      ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics)
{
    if (pixelDataCharacteristics != ImageType::enumOriginal && pixelDataCharacteristics != ImageType::enumDerived)
        return false;
    m_pDXImpl->m_nPixelDataCharacteristics = pixelDataCharacteristics;
    m_pDXImpl->m_nOOIImageCharacteristics = nOOIImageCharacteristics;
    return true;
}
bool DX::GetImageType(ImageType::PIXEL_DATA_CHARACTERISTICS& pixelDataCharacteristics,
                      ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS& nOOIImageCharacteristics) const
{
    pixelDataCharacteristics = m_pDXImpl->m_nPixelDataCharacteristics;
    nOOIImageCharacteristics = m_pDXImpl->m_nOOIImageCharacteristics;
    return true;
}
ImageType::PIXEL_DATA_CHARACTERISTICS DX::GetPixelDataCharacteristics() const
{
    return m_pDXImpl->m_nPixelDataCharacteristics;
}
ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS DX::GetOOIImageCharacteristics() const
{
    return m_pDXImpl->m_nOOIImageCharacteristics;
}

bool DX::SetPhotometricInterpretation(ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    if (nPI != ImagePixelMacro::enumMonochrome1 && nPI != ImagePixelMacro::enumMonochrome2 &&
        nPI != ImagePixelMacro::enumPaletteColor)
        return false;
    m_pDXImpl->m_nPhotometric = nPI;
    m_pDXImpl->DeriveLUTShape();
    return true;
}
ImagePixelMacro::PHOTOMETRIC_INTERPRETATION DX::GetPhotometricInterpretation() const
{
    return m_pDXImpl->m_nPhotometric;
}

bool DX::SetPresentationLUTShape(GeneralImageModule::PRESENTATION_LUT_SHAPE nLutShape)
{
    DXImpl& r = *m_pDXImpl;
    r.m_nPresentationLUTShape = nLutShape;
    r.DeriveLUTShape();
    return r.m_nPresentationLUTShape == nLutShape;
}
GeneralImageModule::PRESENTATION_LUT_SHAPE DX::GetPresentationLUTShape() const
{
    return m_pDXImpl->m_nPresentationLUTShape;
}

// An optional text: stored and present when valid for its VR.
#define ZORVA_DX_OPTIONAL_TEXT(Type, Stem, Field, Flag)                                       \
    bool DX::Set##Stem(const Type& strText)                                                   \
    {                                                                                         \
        if (!strText.IsValid())                                                               \
            return false;                                                                     \
        m_pDXImpl->Field = strText;                                                           \
        m_pDXImpl->Flag = true;                                                               \
        return true;                                                                          \
    }                                                                                         \
    Type DX::Get##Stem() const { return m_pDXImpl->Flag ? m_pDXImpl->Field : Type(); }        \
    bool DX::Has##Stem() const { return m_pDXImpl->Flag; }                                    \
    void DX::Delete##Stem()                                                                   \
    {                                                                                         \
        m_pDXImpl->Field = Type();                                                            \
        m_pDXImpl->Flag = false;                                                              \
    }
ZORVA_DX_OPTIONAL_TEXT(DcsShortText, DerivationDescription, m_derivationDescription, m_bHasDerivationDescription)
ZORVA_DX_OPTIONAL_TEXT(DcsLongString, AcquisitionDeviceProcessingDescription, m_processingDescription,
                       m_bHasProcessingDescription)
ZORVA_DX_OPTIONAL_TEXT(DcsLongString, AcquisitionDeviceProcessingCode, m_processingCode, m_bHasProcessingCode)
#undef ZORVA_DX_OPTIONAL_TEXT

bool DX::SetPixelIntensityRelationship(PIXEL_INTENSITY_RELATIONSHIP nRelationship)
{
    if (nRelationship != DXTypes::DXImage::enumLin && nRelationship != DXTypes::DXImage::enumLog)
        return false;
    m_pDXImpl->m_nPixelIntensityRelationship = nRelationship;
    return true;
}
DX::PIXEL_INTENSITY_RELATIONSHIP DX::GetPixelIntensityRelationship() const
{
    return m_pDXImpl->m_nPixelIntensityRelationship;
}
bool DX::SetPixelIntensityRelationshipSign(PIXEL_INTENSITY_RELATIONSHIP_SIGN nSign)
{
    if (nSign != DXTypes::DXImage::enumPlusOne && nSign != DXTypes::DXImage::enumMinusOne)
        return false;
    m_pDXImpl->m_nPixelIntensityRelationshipSign = nSign;
    return true;
}
DX::PIXEL_INTENSITY_RELATIONSHIP_SIGN DX::GetPixelIntensityRelationshipSign() const
{
    return m_pDXImpl->m_nPixelIntensityRelationshipSign;
}

bool DX::SetRescaleType(const DcsLongString& strRescaleType)
{
    if (strRescaleType.IsEmpty() || !strRescaleType.IsValid())
        return false;
    m_pDXImpl->m_rescaleType = strRescaleType;
    return true;
}
DcsLongString DX::GetRescaleType() const { return m_pDXImpl->m_rescaleType; }

bool DX::SetPixelAspectRatio(int nVertical, int nHorizontal)
{
    if (nVertical == 0 || nHorizontal == 0)
        return false;
    m_pDXImpl->m_nAspectVertical = nVertical;
    m_pDXImpl->m_nAspectHorizontal = nHorizontal;
    return true;
}
bool DX::GetPixelAspectRatio(int& nVertical, int& nHorizontal) const
{
    nVertical = m_pDXImpl->m_nAspectVertical;
    nHorizontal = m_pDXImpl->m_nAspectHorizontal;
    return nVertical != 0 && nHorizontal != 0;
}
int DX::GetPixelAspectRatioVertical() const { return m_pDXImpl->m_nAspectVertical; }
int DX::GetPixelAspectRatioHorizontal() const { return m_pDXImpl->m_nAspectHorizontal; }

bool DX::SetWindowCenterAndWidth(const Array1D<float>& arrayCenter, const Array1D<float>& arrayWidth)
{
    if (arrayCenter.GetSize() != arrayWidth.GetSize())
        return false;
    m_pDXImpl->m_vWindowCenters = arrayCenter;
    m_pDXImpl->m_vWindowWidths = arrayWidth;
    return true;
}
bool DX::SetWindowCenterAndWidth(float fCenter, float fWidth)
{
    DXImpl& r = *m_pDXImpl;
    // Each list at least one entry long before entry 0 is written.
    if (r.m_vWindowCenters.GetSize() == 0 && !r.m_vWindowCenters.SetSize(1, false))
        return false;
    if (r.m_vWindowWidths.GetSize() == 0 && !r.m_vWindowWidths.SetSize(1, false))
        return false;
    r.m_vWindowCenters[0] = fCenter;
    r.m_vWindowWidths[0] = fWidth;
    return true;
}
bool DX::GetWindowCenterAndWidth(Array1D<float>& arrayCenter, Array1D<float>& arrayWidth) const
{
    arrayCenter = m_pDXImpl->m_vWindowCenters;
    arrayWidth = m_pDXImpl->m_vWindowWidths;
    return true;
}
bool DX::GetWindowCenterAndWidth(float& fCenter, float& fWidth) const
{
    const DXImpl& r = *m_pDXImpl;
    if (r.m_vWindowCenters.GetSize() == 0 || r.m_vWindowWidths.GetSize() == 0) {
        fCenter = 0;
        fWidth = 0;
        return false;
    }
    fCenter = r.m_vWindowCenters[0];
    fWidth = r.m_vWindowWidths[0];
    return true;
}
bool DX::DeleteWindowCenterAndWidth()
{
    m_pDXImpl->m_vWindowCenters.FreeMemory();
    m_pDXImpl->m_vWindowWidths.FreeMemory();
    return true;
}

bool DX::SetWindowCenterAndWidthExplanation(const Array1D<DcsLongString>& strExplanation)
{
    m_pDXImpl->m_vWindowExplanations = strExplanation;
    return true;
}
bool DX::SetWindowCenterAndWidthExplanation(const DcsLongString& strExplanation)
{
    if (!strExplanation.IsValid())
        return false;
    Array1D<DcsLongString>& v = m_pDXImpl->m_vWindowExplanations;
    if (v.GetSize() == 0 && !v.SetSize(1, false))
        return false;
    v[0] = strExplanation;
    return true;
}
bool DX::GetWindowCenterAndWidthExplanation(Array1D<DcsLongString>& strExplanation) const
{
    strExplanation = m_pDXImpl->m_vWindowExplanations;
    return strExplanation.GetSize() > 0;
}
bool DX::DeleteWindowCenterAndWidthExplanation()
{
    m_pDXImpl->m_vWindowExplanations.FreeMemory();
    return true;
}

// The four SetLUTData forms: the data's element type and the first value's signedness.
#define ZORVA_DX_SET_LUT_DATA(DataType, FirstType)                                                           \
    bool DX::SetLUTData(const Array1D<DataType>& lutData, FirstType nFirstValueMapped,                      \
                        std::uint16_t nBitsPerEntry)                                                         \
    {                                                                                                        \
        return PixelImageParts::SetFirstVoiLutItem(m_pDXImpl->m_vVoiLutItems, lutData, nFirstValueMapped,    \
                                                   nBitsPerEntry);                                           \
    }
ZORVA_DX_SET_LUT_DATA(unsigned short, std::uint16_t)
ZORVA_DX_SET_LUT_DATA(unsigned short, std::int16_t)
ZORVA_DX_SET_LUT_DATA(short, std::uint16_t)
ZORVA_DX_SET_LUT_DATA(short, std::int16_t)
#undef ZORVA_DX_SET_LUT_DATA

using PixelImageParts::FirstVoiLutItem;

bool DX::GetLUTData(Array1D<unsigned short>& lutData) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && pItem->GetLUTData(lutData);
}
bool DX::GetLUTData(Array1D<short>& lutData) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && pItem->GetLUTData(lutData);
}
bool DX::SetFirstValueMapped(std::uint16_t nFirstValueMapped)
{
    VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && pItem->SetFirstValueMapped(nFirstValueMapped);
}
bool DX::SetFirstValueMapped(std::int16_t nFirstValueMapped)
{
    VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && pItem->SetFirstValueMapped(nFirstValueMapped);
}
bool DX::GetFirstValueMapped(std::uint16_t& nFirstValueMapped) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && pItem->GetFirstValueMapped(nFirstValueMapped);
}
bool DX::GetFirstValueMapped(std::int16_t& nFirstValueMapped) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && pItem->GetFirstValueMapped(nFirstValueMapped);
}
bool DX::GetLUTDescriptor(std::uint16_t& nNumberOfEntries, std::uint16_t& nFirstValueMapped,
                          std::uint16_t& nBitsPerEntry) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && pItem->GetLUTDescriptor(nNumberOfEntries, nFirstValueMapped, nBitsPerEntry);
}
bool DX::GetLUTDescriptor(std::uint16_t& nNumberOfEntries, std::int16_t& nFirstValueMapped,
                          std::uint16_t& nBitsPerEntry) const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && pItem->GetLUTDescriptor(nNumberOfEntries, nFirstValueMapped, nBitsPerEntry);
}
bool DX::SetLUTExplanation(const DcsLongString& strExplanation)
{
    VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem && strExplanation.IsValid() && pItem->SetLUTExplanation(strExplanation);
}
DcsLongString DX::GetLUTExplanation() const
{
    const VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems);
    return pItem ? DcsLongString(pItem->GetLUTExplanation()) : DcsLongString();
}
void DX::DeleteLUTExplanation()
{
    if (VoiLut::VoiLutItem* pItem = FirstVoiLutItem(m_pDXImpl->m_vVoiLutItems))
        pItem->DeleteLUTExplanation();
}
const Array1D<VoiLut::VoiLutItem>& DX::GetVoiLutItems() const { return m_pDXImpl->m_vVoiLutItems; }

bool DX::SetInstanceNumber(int nInstanceNumber)
{
    m_pDXImpl->m_nInstanceNumber = nInstanceNumber;
    return true;
}
int DX::GetInstanceNumber() const { return m_pDXImpl->m_nInstanceNumber; }

bool DX::SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    return SectionList::SetGivenDateAndTime(m_pDXImpl->m_contentDate, m_pDXImpl->m_contentTime, strDate, strTime);
}
const DcsDate& DX::GetContentDate() const { return m_pDXImpl->m_contentDate; }
const DcsTime& DX::GetContentTime() const { return m_pDXImpl->m_contentTime; }

bool DX::SetAcquisitionNumber(int nAcquisitionNumber)
{
    m_pDXImpl->m_nAcquisitionNumber = nAcquisitionNumber;
    m_pDXImpl->m_bHasAcquisitionNumber = true;
    return true;
}
bool DX::GetAcquisitionNumber(int& nAcquisitionNumber) const
{
    if (m_pDXImpl->m_bHasAcquisitionNumber)
        nAcquisitionNumber = m_pDXImpl->m_nAcquisitionNumber;
    return m_pDXImpl->m_bHasAcquisitionNumber;
}
bool DX::HasAcquisitionNumber() const { return m_pDXImpl->m_bHasAcquisitionNumber; }
void DX::DeleteAcquisitionNumber() { m_pDXImpl->m_bHasAcquisitionNumber = false; }

bool DX::SetImageAcquisitionDateAndTime(const DcsDateTime& dtAcquisition)
{
    if (!dtAcquisition.IsValid())
        return false;
    m_pDXImpl->m_acquisitionDateTime = dtAcquisition;
    m_pDXImpl->m_bHasAcquisitionDateTime = true;
    return true;
}

namespace {

// Whether a date-time carries UTC offsets, and then its start offset. A date-time shows
// that only in its text: a copy given its own start again, as a range start with the
// offset, reads the same exactly when the value is a range with offsets, and without
// the offset exactly when it is a range without; a single value's only sign is its
// offset's.
bool HeldOffset(const DcsDateTime& held, std::int16_t& nOffset)
{
    DcsDate date;
    DcsTime time;
    DcsString text;
    if (!held.Get(text) || !held.Get(date, time, nOffset))
        return false;
    // The flags change before the start is checked, so each probe reads right even when
    // the start is empty.
    DcsDateTime withOffset(held);
    withOffset.SetRangeStart(date, time, nOffset);
    if (withOffset.Get() == text)
        return true;
    DcsDateTime withoutOffset(held);
    withoutOffset.SetRangeStart(date, time);
    if (withoutOffset.Get() == text)
        return false;
    return text.Contains('+') || text.Contains('-');
}

}  // namespace

bool DX::SetImageAcquisitionDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    if (!strDate.IsValid() || !strTime.IsValid())
        return false;
    DcsDateTime value;
    std::int16_t nOffset = 0;
    const bool bSet = HeldOffset(m_pDXImpl->m_acquisitionDateTime, nOffset) ? value.Set(strDate, strTime, nOffset)
                                                                             : value.Set(strDate, strTime);
    if (!bSet)
        return false;
    m_pDXImpl->m_acquisitionDateTime = value;
    m_pDXImpl->m_bHasAcquisitionDateTime = true;
    return true;
}
const DcsDateTime& DX::GetImageAcquisitionDateAndTime() const { return m_pDXImpl->m_acquisitionDateTime; }
bool DX::HasImageAcquisitionDateAndTime() const { return m_pDXImpl->m_bHasAcquisitionDateTime; }
void DX::DeleteImageAcquisitionDateAndTime()
{
    m_pDXImpl->m_acquisitionDateTime = DcsDateTime();
    m_pDXImpl->m_bHasAcquisitionDateTime = false;
}

bool DX::SetImageAcquisitionDuration(double fDuration)
{
    if (!(fDuration > 0))
        return false;
    m_pDXImpl->m_fAcquisitionDuration = fDuration;
    m_pDXImpl->m_bHasAcquisitionDuration = true;
    return true;
}
double DX::GetImageAcquisitionDuration() const
{
    return m_pDXImpl->m_bHasAcquisitionDuration ? m_pDXImpl->m_fAcquisitionDuration : 0.0;
}
bool DX::HasImageAcquisitionDuration() const { return m_pDXImpl->m_bHasAcquisitionDuration; }
void DX::DeleteImageAcquisitionDuration() { m_pDXImpl->m_bHasAcquisitionDuration = false; }

bool DX::SetBurnedInAnnotation(bool bBurnedInAnnotation)
{
    m_pDXImpl->m_bBurnedInAnnotation = bBurnedInAnnotation;
    return true;
}
bool DX::HasBurnedInAnnotation() const { return m_pDXImpl->m_bBurnedInAnnotation; }

namespace {

// A list of exactly two values; false (and the list left empty) when it cannot be made.
bool SetPair(Array1D<float>& v, float fFirst, float fSecond)
{
    if (v.GetSize() != 2 && !v.SetSize(2, false))
        return false;
    v[0] = fFirst;
    v[1] = fSecond;
    return true;
}
float PairValue(const Array1D<float>& v, std::uint32_t nIndex) { return v.GetSize() == 2 ? v[nIndex] : 0.0f; }

}  // namespace

bool DX::SetReportedPixelSpacing(float fFirst, float fSecond)
{
    if (!(fFirst >= 0) || !(fSecond >= 0))
        return false;
    return SetPair(m_pDXImpl->m_vReportedPixelSpacing, fFirst, fSecond);
}
float DX::GetReportedPixelSpacingFirst() const { return PairValue(m_pDXImpl->m_vReportedPixelSpacing, 0); }
float DX::GetReportedPixelSpacingSecond() const { return PairValue(m_pDXImpl->m_vReportedPixelSpacing, 1); }
bool DX::HasReportedPixelSpacing() const { return m_pDXImpl->m_vReportedPixelSpacing.GetSize() == 2; }
void DX::DeleteReportedPixelSpacing() { m_pDXImpl->m_vReportedPixelSpacing.FreeMemory(); }

void DX::SetPixelSpacing(float fFirst, float fSecond, const DcsLongString& strDescription)
{
    SetPair(m_pDXImpl->m_vPixelSpacing, fFirst, fSecond);
    m_pDXImpl->m_pixelSpacingDescription = strDescription;
}
float DX::GetPixelSpacingFirst() const { return PairValue(m_pDXImpl->m_vPixelSpacing, 0); }
float DX::GetPixelSpacingSecond() const { return PairValue(m_pDXImpl->m_vPixelSpacing, 1); }
bool DX::HasPixelSpacing() const { return m_pDXImpl->m_vPixelSpacing.GetSize() == 2; }
DcsLongString DX::GetPixelSpacingCalibrationDescription() const { return m_pDXImpl->m_pixelSpacingDescription; }

bool DX::SetXRayData(const Image2D& xrayData)
{
    m_pDXImpl->m_image = xrayData;
    return true;
}
Image2D& DX::GetXRayData() { return m_pDXImpl->m_image; }
const Image2D& DX::GetXRayData() const { return m_pDXImpl->m_image; }
int DX::GetBitsPerPixel() const { return int(m_pDXImpl->m_image.GetBitsPerPixel()); }
int DX::GetBitsStoredPerPixel() const { return int(m_pDXImpl->m_image.GetBitsStoredPerPixel()); }
int DX::GetHighBit() const { return int(m_pDXImpl->m_image.GetHighBit()); }

Array1D<unsigned char>& DX::GetRedLUT() { return m_pDXImpl->m_vRed; }
const Array1D<unsigned char>& DX::GetRedLUT() const { return m_pDXImpl->m_vRed; }
Array1D<unsigned char>& DX::GetGreenLUT() { return m_pDXImpl->m_vGreen; }
const Array1D<unsigned char>& DX::GetGreenLUT() const { return m_pDXImpl->m_vGreen; }
Array1D<unsigned char>& DX::GetBlueLUT() { return m_pDXImpl->m_vBlue; }
const Array1D<unsigned char>& DX::GetBlueLUT() const { return m_pDXImpl->m_vBlue; }

// ---- The server's allocator ----------------------------------------------------------

DX* Utils::APIAllocators::AllocateDX() const
{
    return AllocateDetail::Allocate<DX>(m_pfnDX, AllocateDetail::Construct<DX>);
}

}  // namespace ZORVA
