// The AIT3D image module. The Image Type is one list of four texts checked value by
// value, the acquisition values depend on it, and the reference lists are read item by
// item, so the own values are read, written and checked by hand on the attribute
// access templates.
#include "modality/ait/AIT3DImage.h"

#include <memory>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modality/CodedTextTable.h"
#include "modality/ModalityLists.h"
#include "modules/AttributeAccess.h"
#include "modules/CommonImageDescription.h"
#include "modules/DefinedTerms.h"
#include "modules/HierarchicalSopInstanceReference.h"

namespace ZORVA {
namespace AIT3DTypes {

typedef Array1D<HierarchicalSopInstanceReference> ReferenceList;

class AIT3DImage::ImplAIT3DImage {
public:
    ImplAIT3DImage() = default;
    ImplAIT3DImage(const ImplAIT3DImage& other) { CopyFrom(other); }
    ImplAIT3DImage& operator=(const ImplAIT3DImage& other)
    {
        if (this != &other) {
            FreeMemory();
            CopyFrom(other);
        }
        return *this;
    }

    void FreeMemory()
    {
        m_vImageType.FreeMemory();
        m_strDeviceType.FreeMemory();
        m_description.FreeMemory();
        m_dtAcquisition.FreeMemory();
        m_pAcquisitionDuration.reset();
        m_bHasAcquisitionNumber = false;
        m_vReferencedRawData.FreeMemory();
        m_vReferencedImageEvidence.FreeMemory();
        m_vSourceImageEvidence.FreeMemory();
        m_vReferencedPresentationState.FreeMemory();
        m_strImageComments.FreeMemory();
    }

    Array1D<DcsCodeString> m_vImageType;          // (0008,0008): none or four values
    DcsCodeString m_strDeviceType;                // (4010,1070)
    CommonImageDescription m_description;
    DcsDateTime m_dtAcquisition;                  // (0008,002A)
    std::unique_ptr<double> m_pAcquisitionDuration;  // (0018,9073), null when absent
    bool m_bHasAcquisitionNumber = false;         // (0020,0012)
    std::int32_t m_nAcquisitionNumber = -1;
    ReferenceList m_vReferencedRawData;           // (0008,9121)
    ReferenceList m_vReferencedImageEvidence;     // (0008,9092)
    ReferenceList m_vSourceImageEvidence;         // (0008,9154)
    ReferenceList m_vReferencedPresentationState;  // (0008,9237)
    DcsLongText m_strImageComments;               // (0020,4000)

private:
    void CopyFrom(const ImplAIT3DImage& other);
};

namespace {

typedef AIT3DImage::ImplAIT3DImage Impl;

const Tag kPresentationLUTShapeTag(0x2050, 0x0020);
const Tag kImageTypeTag(0x0008, 0x0008);
const Tag kDeviceTypeTag(0x4010, 0x1070);
const Tag kAcquisitionDateTimeTag(0x0008, 0x002A);
const Tag kAcquisitionDurationTag(0x0018, 0x9073);
const Tag kAcquisitionNumberTag(0x0020, 0x0012);
const Tag kImageCommentsTag(0x0020, 0x4000);

// Texts of the codes 1, 2, ... of one enumeration, ended by nullptr.
constexpr const char* kPixelDataCharacteristics[] = {"ORIGINAL", "DERIVED", "MIXED", nullptr};
constexpr const char* kImageFlavors[] = {"PROJECTION", "VOLUME", nullptr};
constexpr const char* kDerivedPixelContrasts[] = {"ADDITION",  "DIVISION",      "MASKED",      "MAXIMUM",
                                                  "MULTIPLICATION", "RESAMPLED", "STD_DEVIATION", "SUBTRACTION",
                                                  "NONE",      "MIXED",         nullptr};
constexpr const char* kDeviceTypes[] = {"PASSIVE_MMW", "ACTIVE_MMW", "THZ", nullptr};

using CodedTextTable::CodeInTable;
using CodedTextTable::CodeToText;
using CodedTextTable::TextToCode;

// One reference list with its sequence.
struct ReferenceSequence {
    ReferenceList Impl::*pList;
    std::uint16_t nElement;   // group 0008
    const char* pSaveText;    // the write's message when the sequence cannot be made
};

const ReferenceSequence kReferences[] = {
    {&Impl::m_vReferencedRawData, 0x9121, "Unable to save Referenced Raw Data Sequence"},
    {&Impl::m_vReferencedImageEvidence, 0x9092, "Unable to save Referenced Image Evidence Sequence"},
    {&Impl::m_vSourceImageEvidence, 0x9154, "Unable to save Source Image Evidence Sequence"},
    {&Impl::m_vReferencedPresentationState, 0x9237, "Unable to save attribute Referenced Presentation State Sequence"},
};

// The destination takes the source's length (fresh elements only when it differs)
// and each element is assigned; a list copied onto itself stays as it is.
void CopyList(ReferenceList& destination, const ReferenceList& source)
{
    if (&destination == &source)
        return;
    if (destination.GetSize() != source.GetSize()) {
        destination.FreeMemory();
        if (source.GetSize() != 0 && !destination.SetSize(source.GetSize(), false)) {
            destination.FreeMemory();
            return;
        }
    }
    for (std::uint32_t i = 0; i < source.GetSize(); ++i)
        destination[i] = source[i];
}

using ModalityLists::ListsEqual;

// Four values with value 1 ORIGINAL or MIXED: the acquisition date-time and duration
// are then required.
bool AcquisitionRequired(const Impl& record)
{
    return record.m_vImageType.GetSize() == 4 &&
           (record.m_vImageType[0] == "ORIGINAL" || record.m_vImageType[0] == "MIXED");
}

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pMessage)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pMessage));
}

// "<text>" followed by the value in double quotes.
void AddQuotedError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText, const DcsString& value)
{
    DcsString message;
    FormatString(message, "%s\"%s\"", pText, value.Get());
    errorlog.AddError(DcsString(pVR), tag, message);
}

}  // namespace

void AIT3DImage::ImplAIT3DImage::CopyFrom(const ImplAIT3DImage& other)
{
    if (m_vImageType.GetSize() != other.m_vImageType.GetSize()) {
        m_vImageType.FreeMemory();
        if (other.m_vImageType.GetSize() != 0)
            m_vImageType.SetSize(other.m_vImageType.GetSize(), false);
    }
    for (std::uint32_t i = 0; i < m_vImageType.GetSize() && i < other.m_vImageType.GetSize(); ++i)
        m_vImageType[i] = other.m_vImageType[i];
    m_strDeviceType = other.m_strDeviceType;
    m_description = other.m_description;
    m_dtAcquisition = other.m_dtAcquisition;
    m_bHasAcquisitionNumber = other.m_bHasAcquisitionNumber;
    m_nAcquisitionNumber = other.m_nAcquisitionNumber;
    CopyList(m_vReferencedRawData, other.m_vReferencedRawData);
    CopyList(m_vReferencedImageEvidence, other.m_vReferencedImageEvidence);
    CopyList(m_vSourceImageEvidence, other.m_vSourceImageEvidence);
    CopyList(m_vReferencedPresentationState, other.m_vReferencedPresentationState);
    m_strImageComments = other.m_strImageComments;
    if (other.m_pAcquisitionDuration)
        m_pAcquisitionDuration.reset(new double(*other.m_pAcquisitionDuration));
    else
        m_pAcquisitionDuration.reset();
}

// ---- Construction, copy, comparison ------------------------------------------------

AIT3DImage::AIT3DImage()
{
    ImagePixelMacro::SetSamplesPerPixel(1);
}

AIT3DImage::AIT3DImage(const AIT3DImage& image) = default;
AIT3DImage::~AIT3DImage() = default;

AIT3DImage& AIT3DImage::operator=(const AIT3DImage& image)
{
    if (this == &image)
        return *this;
    ImagePixelModule::operator=(image);
    ImageCommon::operator=(image);
    *m_pImpl = *image.m_pImpl;
    return *this;
}

bool AIT3DImage::operator==(const AIT3DImage& image) const
{
    if (!ImagePixelModule::operator==(image) || !ImageCommon::operator==(image))
        return false;
    const Impl& a = *m_pImpl;
    const Impl& b = *image.m_pImpl;
    if (!ListsEqual(a.m_vImageType, b.m_vImageType) || !(a.m_strDeviceType == b.m_strDeviceType) ||
        !(a.m_description == b.m_description) || !(a.m_dtAcquisition == b.m_dtAcquisition) ||
        a.m_bHasAcquisitionNumber != b.m_bHasAcquisitionNumber || a.m_nAcquisitionNumber != b.m_nAcquisitionNumber ||
        !ListsEqual(a.m_vReferencedRawData, b.m_vReferencedRawData) ||
        !ListsEqual(a.m_vReferencedImageEvidence, b.m_vReferencedImageEvidence) ||
        !ListsEqual(a.m_vSourceImageEvidence, b.m_vSourceImageEvidence) ||
        !ListsEqual(a.m_vReferencedPresentationState, b.m_vReferencedPresentationState) ||
        !(a.m_strImageComments == b.m_strImageComments))
        return false;
    if (!a.m_pAcquisitionDuration || !b.m_pAcquisitionDuration)
        return !a.m_pAcquisitionDuration && !b.m_pAcquisitionDuration;
    return *a.m_pAcquisitionDuration == *b.m_pAcquisitionDuration;
}

bool AIT3DImage::operator!=(const AIT3DImage& image) const
{
    return !(*this == image);
}

// ---- Module operations ----------------------------------------------------------------

void AIT3DImage::FreeMemory()
{
    ImagePixelModule::FreeMemory();
    ImageCommon::FreeMemory();
    m_pImpl->FreeMemory();
    SetSamplesPerPixel(1);
}

bool AIT3DImage::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bPixel = ImagePixelModule::SetAttributes(manager, errorlog);
    const bool bCommon = ImageCommon::SetAttributes(manager, errorlog);
    m_pImpl->FreeMemory();
    const bool bOwn = ReadOwn(manager, errorlog, true);
    return bPixel && bCommon && bOwn;
}

bool AIT3DImage::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bPixel = ImagePixelModule::UpdateAttributes(manager, errorlog);
    const bool bCommon = ImageCommon::UpdateAttributes(manager, errorlog);
    const bool bOwn = ReadOwn(manager, errorlog, false);
    return bPixel && bCommon && bOwn;
}

bool AIT3DImage::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bPixel = ImagePixelModule::GetAttributes(manager, errorlog);
    const bool bCommon = ImageCommon::GetAttributes(manager, errorlog);
    const bool bOwn = WriteOwn(manager, errorlog);
    return bPixel && bCommon && bOwn;
}

bool AIT3DImage::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bPixel = ImagePixelModule::IsValid(manager, errorlog);
    const bool bCommon = ImageCommon::IsValid(manager, errorlog);
    bool bValid = bPixel && bCommon;
    bValid = ValidateOwn(manager, errorlog) && bValid;
    if (GetSamplesPerPixel() != 1) {
        AddError(errorlog, "US", Tag(0x0028, 0x0002), "Samples Per Pixel must be 1");
        bValid = false;
    }
    const PHOTOMETRIC_INTERPRETATION nPhotometric = GetPhotometricInterpretation();
    if (nPhotometric != enumMonochrome1 && nPhotometric != enumMonochrome2 && nPhotometric != enumPaletteColor) {
        AddError(errorlog, "CS", Tag(0x0028, 0x0004),
                 "Photometric Interpretation must be MONOCHROME1, MONOCHROME2, or PALETTE COLOR");
        bValid = false;
    }
    return bValid;
}

bool AIT3DImage::ReadOwn(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& impl = *m_pImpl;
    bool bResult = true;
    // In the strict read an error of a fetch (missing or miscounted) fails the read.
    int nErrors = errorlog.NumErrors();
    auto fetched = [&]() {
        if (bStrict && errorlog.NumErrors() != nErrors)
            bResult = false;
        nErrors = errorlog.NumErrors();
    };

    // 1. Presentation LUT Shape: read, checked, not kept.
    AttributeString* pString = nullptr;
    if (FindAttributeCheckVM<AttributeString>(kPresentationLUTShapeTag, DcsString("CS"), 1, pString, manager,
                                              errorlog, bStrict, "Missing required attribute Presentation LUT Shape",
                                              "Presentation LUT Shape must have 1 value", false, false, false)) {
        DcsString value;
        pString->GetValue(value);
        if (!(value == DefinedTerms::GetIdentity())) {
            AddQuotedError(errorlog, "CS", kPresentationLUTShapeTag, "Presentation LUT Shape must be set to ",
                           DcsString(DefinedTerms::GetIdentity()));
            bResult = false;
        }
    }
    fetched();

    // 2. Image Type: four texts; an unknown value 2 is emptied with a warning.
    if (FindAttributeCheckVM<AttributeString>(kImageTypeTag, DcsString("CS"), 4, pString, manager, errorlog, bStrict,
                                              "Missing required attribute Image Type",
                                              "Image Type must have 4 values", false, false, false) &&
        ModalityLists::SizeList(impl.m_vImageType, 4)) {
        for (std::uint32_t i = 0; i < 4; ++i) {
            const DcsString* pValue = (*pString)[i];
            impl.m_vImageType[i] = pValue ? DcsCodeString(*pValue) : DcsCodeString();
        }
        if (!IsValidAITImageCharacteristics(impl.m_vImageType[1].Get())) {
            errorlog.AddWarning(DcsString("CS"), kImageTypeTag,
                                DcsString("Image Characteristics, Image Type value 2, updated to NULL"));
            impl.m_vImageType[1] = DcsCodeString("");
        }
    }
    fetched();

    // 3. The acquisition values are required for ORIGINAL and MIXED images.
    const bool bAcquisitionRequired = bStrict && AcquisitionRequired(impl);

    // 4. AIT Device Type: the text as read.
    if (FindAttributeCheckVM<AttributeString>(kDeviceTypeTag, DcsString("CS"), 1, pString, manager, errorlog, bStrict,
                                              "Missing required attribute AIT Device Type",
                                              "AIT Device Type must have 1 value", false, false, false)) {
        DcsString value;
        pString->GetValue(value);
        impl.m_strDeviceType = DcsCodeString(value);
    }
    fetched();

    // 5. Common image description.
    const bool bDescription =
        bStrict ? impl.m_description.SetAttributes(manager, errorlog) : impl.m_description.UpdateAttributes(manager, errorlog);
    bResult = bDescription && bResult;
    nErrors = errorlog.NumErrors();

    // 6. Acquisition Date Time.
    if (FindAttributeCheckVM<AttributeString>(kAcquisitionDateTimeTag, DcsString("DT"), 1, pString, manager, errorlog,
                                              bAcquisitionRequired, "Missing required attribute Acquisition DateTime",
                                              "Acquisition DateTime must have 1 value", false, false, false)) {
        DcsString value;
        pString->GetValue(value);
        DcsDateTime parsed;
        if (parsed.Set(value)) {
            impl.m_dtAcquisition = parsed;
        } else {
            AddQuotedError(errorlog, "DT", kAcquisitionDateTimeTag, "Acquisition DateTime is invalid: ", value);
            bResult = false;
        }
    }
    fetched();

    // 7. Acquisition Duration (FD, this manager only).
    AttributeDouble* pDouble = nullptr;
    if (!manager.FindAttribute(kAcquisitionDurationTag, pDouble, false) || !pDouble) {
        if (bAcquisitionRequired)
            AddError(errorlog, "FD", kAcquisitionDurationTag, "Missing required attribute Acquisition Duration");
    } else {
        const std::uint32_t nValues = pDouble->GetNumberOfValues();
        if (nValues == 0 && !bAcquisitionRequired) {
            // present without a value and not required: as if absent
        } else if (nValues == 1) {
            if (!impl.m_pAcquisitionDuration)
                impl.m_pAcquisitionDuration.reset(new double(0.0));
            *impl.m_pAcquisitionDuration = (*pDouble)[0];
        } else {
            AddError(errorlog, "FD", kAcquisitionDurationTag, "Acquisition Duration must have 1 value");
        }
    }
    fetched();

    // 8. Acquisition Number: optional.
    if (FindAttributeCheckVM<AttributeString>(kAcquisitionNumberTag, DcsString("IS"), 1, pString, manager, errorlog,
                                              false, "Missing required attribute Acquisition Number",
                                              "Acquisition Number must have 1 value", false, false, false)) {
        DcsString value;
        impl.m_bHasAcquisitionNumber = pString->GetValue(value);
        std::int32_t nNumber = 0;
        if (impl.m_bHasAcquisitionNumber && DcsInteger(value).Get(nNumber))
            impl.m_nAcquisitionNumber = nNumber;
    }
    fetched();

    // 9. to 12. The reference sequences: a sequence with items replaces the list.
    for (const ReferenceSequence& reference : kReferences) {
        const Tag tag(0x0008, reference.nElement);
        AttributeSequence* pSequence = nullptr;
        if (!FindAttributeCheckVM<AttributeSequence>(tag, DcsString("SQ"), 1, pSequence, manager, errorlog, false, "",
                                                     "", false, false, false) ||
            pSequence->GetNumberOfItems() == 0)
            continue;
        ErrorLogPathScope path(errorlog, tag);
        ReferenceList& list = impl.*(reference.pList);
        const std::uint32_t nItems = static_cast<std::uint32_t>(pSequence->GetNumberOfItems());
        if (list.GetSize() != nItems) {
            list.FreeMemory();
            if (!list.SetSize(nItems, false)) {
                list.FreeMemory();
                bResult = false;
                continue;
            }
        }
        for (std::uint32_t i = 0; i < nItems; ++i) {
            AttributeManager* pItem = (*pSequence)[i];
            if (!pItem)
                continue;
            const bool bItem = bStrict ? list[i].SetAttributes(*pItem, errorlog) : list[i].UpdateAttributes(*pItem, errorlog);
            bResult = bItem && bResult;
        }
    }
    nErrors = errorlog.NumErrors();

    // 13. Image Comments: optional.
    if (FindAttributeCheckVM<AttributeString>(kImageCommentsTag, DcsString("LT"), 1, pString, manager, errorlog, false,
                                              "Missing required attribute Image Comments",
                                              "Image Comments must have 1 value", false, false, false)) {
        DcsString value;
        pString->GetValue(value);
        impl.m_strImageComments = DcsLongText(value);
    }
    fetched();
    return bResult;
}

bool AIT3DImage::WriteOwn(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    Impl& impl = *m_pImpl;
    bool bResult = true;
    AttributeString* pString = nullptr;

    if (!manager.FindOrCreateAttribute(kPresentationLUTShapeTag, pString, true, false) || !pString ||
        !pString->SetValue(DcsCodeString(DefinedTerms::GetIdentity())))
        AddError(errorlog, "CS", kPresentationLUTShapeTag, "Unable to save Presentation LUT Shape");

    if (impl.m_vImageType.GetSize() == 4) {
        if (!manager.FindOrCreateAttribute(kImageTypeTag, pString, true, false) || !pString)
            AddError(errorlog, "CS", kImageTypeTag, "Unable to save Image Type");
        else if (!pString->SetValue(impl.m_vImageType))
            AddError(errorlog, "CS", kImageTypeTag, "Image Type is invalid");
    }

    if (!impl.m_strDeviceType.IsEmpty()) {
        if (!manager.FindOrCreateAttribute(kDeviceTypeTag, pString, true, false) || !pString)
            AddError(errorlog, "CS", kDeviceTypeTag, "Unable to save AIT Device Type");
        else if (!pString->SetValue(impl.m_strDeviceType))
            AddError(errorlog, "CS", kDeviceTypeTag, "AIT Device Type is invalid");
    }

    bResult = impl.m_description.GetAttributes(manager, errorlog) && bResult;

    if (!impl.m_dtAcquisition.IsEmpty()) {
        if (!manager.FindOrCreateAttribute(kAcquisitionDateTimeTag, pString, true, false) || !pString)
            AddError(errorlog, "DT", kAcquisitionDateTimeTag, "Unable to save Acquisition DateTime");
        else if (!pString->SetValue(impl.m_dtAcquisition))
            AddError(errorlog, "DT", kAcquisitionDateTimeTag, "Acquisition DateTime is invalid");
    }

    if (impl.m_pAcquisitionDuration) {
        AttributeDouble* pDouble = nullptr;
        if (!manager.FindOrCreateAttribute(kAcquisitionDurationTag, pDouble, true, false) || !pDouble)
            AddError(errorlog, "FD", kAcquisitionDurationTag, "Unable to save Acquisition Duration");
        else
            pDouble->SetValue(*impl.m_pAcquisitionDuration);
    }

    if (impl.m_bHasAcquisitionNumber) {
        if (!manager.FindOrCreateAttribute(kAcquisitionNumberTag, pString, true, false) || !pString)
            AddError(errorlog, "IS", kAcquisitionNumberTag, "Unable to save Acquisition Number");
        else if (!pString->SetValue(DcsInteger(impl.m_nAcquisitionNumber)))
            AddError(errorlog, "IS", kAcquisitionNumberTag, "Acquisition Number is invalid");
    }

    for (const ReferenceSequence& reference : kReferences) {
        const ReferenceList& list = impl.*(reference.pList);
        if (list.GetSize() == 0)
            continue;
        const Tag tag(0x0008, reference.nElement);
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence ||
            !pSequence->Allocate(list.GetSize(), &manager)) {
            AddError(errorlog, "SQ", tag, reference.pSaveText);
            continue;
        }
        ErrorLogPathScope path(errorlog, tag);
        for (std::uint32_t i = 0; i < list.GetSize(); ++i) {
            AttributeManager* pItem = (*pSequence)[i];
            if (pItem)
                bResult = const_cast<HierarchicalSopInstanceReference&>(list[i]).GetAttributes(*pItem, errorlog) &&
                          bResult;
        }
    }

    if (!impl.m_strImageComments.IsEmpty()) {
        if (!manager.FindOrCreateAttribute(kImageCommentsTag, pString, true, false) || !pString)
            AddError(errorlog, "LT", kImageCommentsTag, "Unable to save attribute Image Comments");
        else if (!pString->SetValue(impl.m_strImageComments))
            AddError(errorlog, "LT", kImageCommentsTag, "Image Comments is invalid");
    }
    // A value that could not be stored is lost: the write fails.
    return bResult && errorlog.NumErrors() == nErrors;
}

bool AIT3DImage::ValidateOwn(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    Impl& impl = *m_pImpl;

    const Array1D<DcsCodeString>& values = impl.m_vImageType;
    if (values.GetSize() != 4) {
        AddError(errorlog, "CS", kImageTypeTag, "Image Type is required and must have 4 values");
    } else {
        if (!IsValidPixelDataCharacteristics(values[0]))
            AddError(errorlog, "CS", kImageTypeTag, "Image Type Value 1 Pixel Data Characteristics is invalid");
        if (!IsValidAITImageCharacteristics(values[1].Get()))
            AddError(errorlog, "CS", kImageTypeTag, "Image Type Value 2 Image Characteristics is invalid");
        if (!IsValidImageFlavor(values[2]))
            AddError(errorlog, "CS", kImageTypeTag, "Image Type Value 3 Image Flavor is invalid");
        if (!IsValidDerivedPixelContrast(values[3]))
            AddError(errorlog, "CS", kImageTypeTag, "Image Type Value 4 Pixel Contrast is invalid");
    }

    if (impl.m_strDeviceType.IsEmpty())
        AddError(errorlog, "CS", kDeviceTypeTag, "AIT Device Type is required");
    else if (!IsValidAITDeviceType(impl.m_strDeviceType))
        AddError(errorlog, "CS", kDeviceTypeTag, "AIT Device Type is invalid");

    impl.m_description.IsValid(manager, errorlog);

    const bool bAcquisitionRequired = AcquisitionRequired(impl);
    if (impl.m_dtAcquisition.IsEmpty()) {
        if (bAcquisitionRequired)
            AddError(errorlog, "DT", kAcquisitionDateTimeTag, "Acquisition DateTime is required");
    } else if (!impl.m_dtAcquisition.IsValid()) {
        AddError(errorlog, "DT", kAcquisitionDateTimeTag, "Acquisition DateTime is invalid");
    }
    if (bAcquisitionRequired && !impl.m_pAcquisitionDuration)
        AddError(errorlog, "FD", kAcquisitionDurationTag, "Acquisition Duration is required");

    for (const ReferenceSequence& reference : kReferences) {
        ReferenceList& list = impl.*(reference.pList);
        if (list.GetSize() == 0)
            continue;
        ErrorLogPathScope path(errorlog, Tag(0x0008, reference.nElement));
        for (std::uint32_t i = 0; i < list.GetSize(); ++i)
            list[i].IsValid(manager, errorlog);
    }

    if (!impl.m_strImageComments.IsEmpty() && !impl.m_strImageComments.IsValid())
        AddError(errorlog, "LT", kImageCommentsTag, "Image Comments is invalid");
    return errorlog.NumErrors() == nErrors;
}

// ---- Setters of the pixel description ------------------------------------------------

bool AIT3DImage::SetSamplesPerPixel(std::uint16_t)
{
    return ImagePixelMacro::SetSamplesPerPixel(1);
}

bool AIT3DImage::SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric)
{
    if (nPhotometric != enumMonochrome1 && nPhotometric != enumMonochrome2 && nPhotometric != enumPaletteColor)
        return false;
    return ImagePixelMacro::SetPhotometricInterpretation(nPhotometric);
}

// ---- Image Type and device -------------------------------------------------------------

bool AIT3DImage::SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                              AIT_IMAGE_CHARACTERISTICS nImageCharacteristics, IMAGE_FLAVOR nImageFlavor,
                              DERIVED_PIXEL_CONTRAST nDerivedPixelContrast)
{
    // Value 2 is not checked: a code other than CNT_AMP and CNT_CPX_AMP stores the
    // empty text, which is a valid value 2.
    if (!IsValidPixelDataCharacteristics(nPixelDataCharacteristics) || !IsValidImageFlavor(nImageFlavor) ||
        !IsValidDerivedPixelContrast(nDerivedPixelContrast))
        return false;
    Array1D<DcsCodeString>& values = m_pImpl->m_vImageType;
    if (!ModalityLists::SizeList(values, 4))
        return false;
    values[0] = DcsCodeString(PixelDataCharacteristicsToText(nPixelDataCharacteristics));
    values[1] = DcsCodeString(AITImageCharacteristicsToString(nImageCharacteristics));
    values[2] = DcsCodeString(ImageFlavorToText(nImageFlavor));
    values[3] = DcsCodeString(DerivedPixelContrastToText(nDerivedPixelContrast));
    return true;
}

bool AIT3DImage::GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                              AIT_IMAGE_CHARACTERISTICS& nImageCharacteristics, IMAGE_FLAVOR& nImageFlavor,
                              DERIVED_PIXEL_CONTRAST& nDerivedPixelContrast) const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vImageType;
    if (values.GetSize() != 4) {
        nPixelDataCharacteristics = enumUnknownPixelDataCharacteristics;
        nImageCharacteristics = enumUnknownAITImageCharacteristics;
        nImageFlavor = enumUnknownImageFlavor;
        nDerivedPixelContrast = enumUnknownDerivedPixelContrast;
        return false;
    }
    nPixelDataCharacteristics = PixelDataCharacteristicsFromText(values[0]);
    nImageCharacteristics = static_cast<AIT_IMAGE_CHARACTERISTICS>(AITImageCharacteristicsFromString(values[1].Get()));
    nImageFlavor = ImageFlavorFromText(values[2]);
    nDerivedPixelContrast = DerivedPixelContrastFromText(values[3]);
    return true;
}

bool AIT3DImage::GetImageType(DcsString& strPixelDataCharacteristics, DcsString& strImageCharacteristics,
                              DcsString& strImageFlavor, DcsString& strDerivedPixelContrast) const
{
    const Array1D<DcsCodeString>& values = m_pImpl->m_vImageType;
    if (values.GetSize() != 4)
        return false;
    strPixelDataCharacteristics = values[0];
    strImageCharacteristics = values[1];
    strImageFlavor = values[2];
    strDerivedPixelContrast = values[3];
    return true;
}

bool AIT3DImage::SetAITDeviceType(AIT_DEVICE_TYPE nDeviceType)
{
    if (!IsValidAITDeviceType(nDeviceType))
        return false;
    m_pImpl->m_strDeviceType = DcsCodeString(AITDeviceTypeToText(nDeviceType));
    return true;
}

AIT3DImage::AIT_DEVICE_TYPE AIT3DImage::GetAITDeviceType() const
{
    return AITDeviceTypeFromText(m_pImpl->m_strDeviceType);
}

DcsString AIT3DImage::GetAITDeviceTypeAsString() const
{
    return DcsString(m_pImpl->m_strDeviceType);
}

// ---- Value accessors --------------------------------------------------------------------

bool AIT3DImage::SetCommonImageDescription(const CommonImageDescription& description)
{
    m_pImpl->m_description = description;
    return true;
}

bool AIT3DImage::GetCommonImageDescription(CommonImageDescription& description) const
{
    description = m_pImpl->m_description;
    return true;
}

CommonImageDescription* AIT3DImage::GetCommonImageDescription()
{
    return &m_pImpl->m_description;
}

const CommonImageDescription* AIT3DImage::GetCommonImageDescription() const
{
    return &m_pImpl->m_description;
}

bool AIT3DImage::SetAcquisitionDateTime(const DcsDateTime& dateTime)
{
    m_pImpl->m_dtAcquisition = dateTime;
    return true;
}

bool AIT3DImage::GetAcquisitionDateTime(DcsDate& date, DcsTime& time) const
{
    std::int16_t nOffset = 0;
    return m_pImpl->m_dtAcquisition.Get(date, time, nOffset);
}

DcsDateTime AIT3DImage::GetAcquisitionDateTime() const
{
    return m_pImpl->m_dtAcquisition;
}

bool AIT3DImage::SetAcquisitionDuration(double fSeconds)
{
    if (!m_pImpl->m_pAcquisitionDuration)
        m_pImpl->m_pAcquisitionDuration.reset(new double(0.0));
    *m_pImpl->m_pAcquisitionDuration = fSeconds;
    return true;
}

double AIT3DImage::GetAcquisitionDuration() const
{
    return m_pImpl->m_pAcquisitionDuration ? *m_pImpl->m_pAcquisitionDuration : 0.0;
}

bool AIT3DImage::SetAcquisitionNumber(std::int32_t nNumber)
{
    m_pImpl->m_nAcquisitionNumber = nNumber;
    m_pImpl->m_bHasAcquisitionNumber = true;
    return true;
}

std::int32_t AIT3DImage::GetAcquisitionNumber() const
{
    return m_pImpl->m_nAcquisitionNumber;
}

void AIT3DImage::DeleteAcquisitionNumber()
{
    m_pImpl->m_bHasAcquisitionNumber = false;
}

bool AIT3DImage::HasAcquisitionNumber() const
{
    return m_pImpl->m_bHasAcquisitionNumber;
}

#define ZORVA_AIT3D_REFERENCE_LIST(NAME, MEMBER)                                         \
    bool AIT3DImage::Set##NAME##Sequence(const ReferenceList& references)                \
    {                                                                                    \
        CopyList(m_pImpl->MEMBER, references);                                           \
        return true;                                                                     \
    }                                                                                    \
    bool AIT3DImage::Get##NAME##Sequence(ReferenceList& references) const                \
    {                                                                                    \
        CopyList(references, m_pImpl->MEMBER);                                           \
        return true;                                                                     \
    }                                                                                    \
    ReferenceList* AIT3DImage::Get##NAME##Sequence() { return &m_pImpl->MEMBER; }        \
    const ReferenceList* AIT3DImage::Get##NAME##Sequence() const { return &m_pImpl->MEMBER; } \
    void AIT3DImage::Delete##NAME##Sequence() { m_pImpl->MEMBER.FreeMemory(); }

ZORVA_AIT3D_REFERENCE_LIST(ReferencedRawData, m_vReferencedRawData)
ZORVA_AIT3D_REFERENCE_LIST(ReferencedImageEvidence, m_vReferencedImageEvidence)
ZORVA_AIT3D_REFERENCE_LIST(SourceImageEvidence, m_vSourceImageEvidence)
ZORVA_AIT3D_REFERENCE_LIST(ReferencedPresentationState, m_vReferencedPresentationState)

#undef ZORVA_AIT3D_REFERENCE_LIST

bool AIT3DImage::SetImageComments(const DcsLongText& strComments)
{
    m_pImpl->m_strImageComments = strComments;
    return true;
}

DcsString AIT3DImage::GetImageComments() const
{
    return DcsString(m_pImpl->m_strImageComments);
}

void AIT3DImage::DeleteImageComments()
{
    m_pImpl->m_strImageComments.FreeMemory();
}

// ---- Conversions ---------------------------------------------------------------------------

DcsString AIT3DImage::PixelDataCharacteristicsToText(PIXEL_DATA_CHARACTERISTICS nCode)
{
    return CodeToText(kPixelDataCharacteristics, nCode);
}

AIT3DImage::PIXEL_DATA_CHARACTERISTICS AIT3DImage::PixelDataCharacteristicsFromText(const DcsString& strText)
{
    return static_cast<PIXEL_DATA_CHARACTERISTICS>(TextToCode(kPixelDataCharacteristics, strText));
}

bool AIT3DImage::IsValidPixelDataCharacteristics(PIXEL_DATA_CHARACTERISTICS nCode)
{
    return CodeInTable(kPixelDataCharacteristics, nCode);
}

bool AIT3DImage::IsValidPixelDataCharacteristics(const DcsString& strText)
{
    return TextToCode(kPixelDataCharacteristics, strText) != 0;
}

DcsString AIT3DImage::ImageFlavorToText(IMAGE_FLAVOR nCode)
{
    return CodeToText(kImageFlavors, nCode);
}

AIT3DImage::IMAGE_FLAVOR AIT3DImage::ImageFlavorFromText(const DcsString& strText)
{
    return static_cast<IMAGE_FLAVOR>(TextToCode(kImageFlavors, strText));
}

bool AIT3DImage::IsValidImageFlavor(IMAGE_FLAVOR nCode)
{
    return CodeInTable(kImageFlavors, nCode);
}

bool AIT3DImage::IsValidImageFlavor(const DcsString& strText)
{
    return TextToCode(kImageFlavors, strText) != 0;
}

DcsString AIT3DImage::DerivedPixelContrastToText(DERIVED_PIXEL_CONTRAST nCode)
{
    return CodeToText(kDerivedPixelContrasts, nCode);
}

AIT3DImage::DERIVED_PIXEL_CONTRAST AIT3DImage::DerivedPixelContrastFromText(const DcsString& strText)
{
    return static_cast<DERIVED_PIXEL_CONTRAST>(TextToCode(kDerivedPixelContrasts, strText));
}

bool AIT3DImage::IsValidDerivedPixelContrast(DERIVED_PIXEL_CONTRAST nCode)
{
    return CodeInTable(kDerivedPixelContrasts, nCode);
}

bool AIT3DImage::IsValidDerivedPixelContrast(const DcsString& strText)
{
    return TextToCode(kDerivedPixelContrasts, strText) != 0;
}

DcsString AIT3DImage::AITDeviceTypeToText(AIT_DEVICE_TYPE nCode)
{
    return CodeToText(kDeviceTypes, nCode);
}

AIT3DImage::AIT_DEVICE_TYPE AIT3DImage::AITDeviceTypeFromText(const DcsString& strText)
{
    return static_cast<AIT_DEVICE_TYPE>(TextToCode(kDeviceTypes, strText));
}

bool AIT3DImage::IsValidAITDeviceType(AIT_DEVICE_TYPE nCode)
{
    return CodeInTable(kDeviceTypes, nCode);
}

bool AIT3DImage::IsValidAITDeviceType(const DcsString& strText)
{
    return TextToCode(kDeviceTypes, strText) != 0;
}

AIT3DImage::ImplAIT3DImage* AIT3DImage::GetImpl()
{
    return m_pImpl.Get();
}

const AIT3DImage::ImplAIT3DImage* AIT3DImage::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace AIT3DTypes
}  // namespace ZORVA
