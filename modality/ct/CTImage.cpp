// The CT Image module. Samples Per Pixel and Image Comments run on a field table; the
// Image Type (four codes), the conditional acquisition values, the fixed texts, the
// nested sequences and the cross-field checks are written by hand on the attribute
// access templates.
#include "modality/ct/CTImage.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modality/CodedTextTable.h"
#include "modality/ModalityLists.h"
#include "modules/CodeSequence.h"
#include "modules/CommonImageDescription.h"
#include "modules/HierarchicalSopInstanceReference.h"
#include "modules/IconImage.h"
#include "modules/ImageTypeValues.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace CTTypes {

typedef Array1D<HierarchicalSopInstanceReference> ReferenceList;

class CTImage::ImplCTImage {
public:
    PIXEL_DATA_CHARACTERISTICS m_nPixelDataCharacteristics = enumUnknownPixelDataCharacteristics;
    OOI_IMAGE_CHARACTERISTICS m_nOOIImageCharacteristics = enumUnknownOOIImageCharacteristics;
    IMAGE_FLAVOR m_nImageFlavor = enumUnknownImageFlavor;
    DERIVED_PIXEL_CONTRAST m_nDerivedPixelContrast = enumUnknownDerivedPixelContrast;
    CodeSequence m_basisMaterials;            // (4010,1045)
    CommonImageDescription m_description;
    uint16_t m_nSamplesPerPixel = 1;          // (0028,0002)
    bool m_bBurnedInAnnotation = false;       // (0028,0301)
    DcsCodeString m_strBurnedInAnnotation = DcsCodeString("NO");
    DcsCodeString m_strPresentationLUTShape = DcsCodeString("IDENTITY");  // (2050,0020)
    DcsDateTime m_dtAcquisition;              // (0008,002A)
    double m_fAcquisitionDuration = 0.0;      // (0018,9073), seconds
    int32_t m_nAcquisitionNumber = -1;        // (0020,0012), -1 unset
    ReferenceList m_vReferencedRawData;       // (0008,9121)
    ReferenceList m_vReferencedImageEvidence;  // (0008,9092)
    ReferenceList m_vSourceImageEvidence;     // (0008,9154)
    ReferenceList m_vReferencedPresentationStates;  // (0008,9237)
    DcsLongText m_strImageComments;           // (0020,4000)
    Array1D<IconImage> m_vIcons;              // (0088,0200), at most one
};

namespace {

using namespace ModuleFields;
typedef CTImage::ImplCTImage Impl;

const Tag kImageTypeTag(0x0008, 0x0008);
const Tag kBasisMaterialsTag(0x4010, 0x1045);
const Tag kBurnedInAnnotationTag(0x0028, 0x0301);
const Tag kPresentationLUTShapeTag(0x2050, 0x0020);
const Tag kAcquisitionDateTimeTag(0x0008, 0x002A);
const Tag kAcquisitionDurationTag(0x0018, 0x9073);
const Tag kAcquisitionNumberTag(0x0020, 0x0012);
const Tag kReferencedImageSequenceTag(0x0008, 0x1140);
const Tag kSourceImageSequenceTag(0x0008, 0x2112);
const Tag kIconTag(0x0088, 0x0200);

// Texts of the codes 1, 2, ... of one enumeration, ended by nullptr.
constexpr const char* kPixelDataCharacteristics[] = {"ORIGINAL", "DERIVED", "MIXED", nullptr};
constexpr const char* kImageFlavors[] = {"PROJECTION", "VOLUME", nullptr};
constexpr const char* kDerivedPixelContrasts[] = {"ADDITION",    "DIVISION",      "MASKED",      "MAXIMUM",
                                                  "MULTIPLICATION", "RESAMPLED", "STD_DEVIATION", "SUBTRACTION",
                                                  "NONE",        "MIXED",         "FILTERED",    "MEDIAN",
                                                  nullptr};

using CodedTextTable::CodeToText;
using CodedTextTable::TextToCode;

// Codes 0 to the last of the table.
bool InTable(const char* const* ppTexts, int nCode)
{
    return nCode == 0 || CodedTextTable::CodeInTable(ppTexts, nCode);
}

bool IsOriginalOrMixed(const Impl& record)
{
    return record.m_nPixelDataCharacteristics == CTImage::enumOriginal ||
           record.m_nPixelDataCharacteristics == CTImage::enumMixed;
}

bool IsBasisMaterial(const Impl& record)
{
    return record.m_nOOIImageCharacteristics == ImageCharacteristics::enumBasisMaterial_1 ||
           record.m_nOOIImageCharacteristics == ImageCharacteristics::enumBasisMaterial_2;
}

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& message)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(message.c_str()));
}

void AddNamedError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pFormat, const char* pName)
{
    DcsString message;
    FormatString(message, pFormat, pName);
    errorlog.AddError(DcsString(pVR), tag, message);
}

// An attribute of VR DT without a value.
void WriteEmptyDateTime(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(kAcquisitionDateTimeTag, pAttribute, true, false) || !pAttribute ||
        !pAttribute->SetValue(DcsString(""), AttributeString::enumDT))
        AddNamedError(errorlog, "DT", kAcquisitionDateTimeTag, "SetAttributeValue failed to find or create %s",
                      "Acquisition Date Time");
}

bool ValidateSamplesPerPixel(const Impl& record, ErrorLog& errorlog)
{
    if (record.m_nSamplesPerPixel == 1)
        return true;
    DcsString message;
    FormatString(message, "CT Image Samples Per Pixel must be 1 Value=%d", int(record.m_nSamplesPerPixel));
    errorlog.AddError(DcsString("US"), Tag(0x0028, 0x0002), message);
    return false;
}

bool HasComments(const Impl& record)
{
    return !record.m_strImageComments.IsEmpty();
}

constexpr FieldOf<Impl, uint16_t> kSamplesPerPixel(
    &Impl::m_nSamplesPerPixel,
    {0x0028, 0x0002, "Samples Per Pixel", "US", ModuleFields::enumType1, enumReadValue, enumWriteTemplate, enumValidateNone, {}},
    {nullptr, nullptr, nullptr, false, nullptr, ValidateSamplesPerPixel});
constexpr FieldOf<Impl, DcsLongText> kImageComments(
    &Impl::m_strImageComments,
    {0x0020, 0x4000, "Image Comments", "LT", ModuleFields::enumType3, enumReadValue, enumWriteTemplateIfValid, enumValidateByType,
     {}},
    {nullptr, nullptr, nullptr, false, HasComments});

// One of the four reference sequences.
struct ReferenceSequence {
    ReferenceList Impl::*pList;
    uint16_t nElement;           // group 0008
    const char* pName;
    const Tag* pRequiredBy;      // a sequence whose presence makes this one required
    const char* pEmptyText;      // the check's message for an empty list when required
    const char* pItemFormat;     // the check's message for an element that fails
};

const ReferenceSequence kReferences[] = {
    {&Impl::m_vReferencedRawData, 0x9121, "Referenced Raw Data Sequence", nullptr, nullptr,
     "Optional attribute(Type=3): %s is not valid."},
    {&Impl::m_vReferencedImageEvidence, 0x9092, "Referenced Image Evidence Sequence", &kReferencedImageSequenceTag,
     "Referenced Image Evidence Sequence cannot have 0 items when Referenced Image Sequence is present.",
     "Conditional attribute(Type=1C): %s is not valid."},
    {&Impl::m_vSourceImageEvidence, 0x9154, "Source Image Evidence Sequence", &kSourceImageSequenceTag,
     "Source Image Evidence Sequence cannot have 0 items when Source Image Sequence is present.",
     "Conditional attribute(Type=1C): %s is not valid."},
    {&Impl::m_vReferencedPresentationStates, 0x9237, "Referenced Presentation State", nullptr, nullptr,
     "Conditional attribute(Type=1C): %s is not valid."},
};

// Empties the list, then appends the valid references; false when one was skipped.
bool SetReferences(ReferenceList& list, const ReferenceList& references)
{
    list.FreeMemory();
    bool bAll = true;
    for (uint32_t i = 0; i < references.GetSize(); ++i) {
        if (references[i].IsValid())
            list.Add(references[i]);
        else
            bAll = false;
    }
    return bAll;
}

bool AddReference(ReferenceList& list, const HierarchicalSopInstanceReference& reference)
{
    return reference.IsValid() && list.Add(reference);
}

using ModalityLists::ListsEqual;

bool RecordsEqual(const Impl& a, const Impl& b)
{
    return a.m_nPixelDataCharacteristics == b.m_nPixelDataCharacteristics &&
           a.m_nOOIImageCharacteristics == b.m_nOOIImageCharacteristics && a.m_nImageFlavor == b.m_nImageFlavor &&
           a.m_nDerivedPixelContrast == b.m_nDerivedPixelContrast && a.m_basisMaterials == b.m_basisMaterials &&
           a.m_description == b.m_description && a.m_nSamplesPerPixel == b.m_nSamplesPerPixel &&
           a.m_bBurnedInAnnotation == b.m_bBurnedInAnnotation &&
           a.m_strPresentationLUTShape == b.m_strPresentationLUTShape && a.m_dtAcquisition == b.m_dtAcquisition &&
           a.m_fAcquisitionDuration == b.m_fAcquisitionDuration && a.m_nAcquisitionNumber == b.m_nAcquisitionNumber &&
           ListsEqual(a.m_vReferencedRawData, b.m_vReferencedRawData) &&
           ListsEqual(a.m_vReferencedImageEvidence, b.m_vReferencedImageEvidence) &&
           ListsEqual(a.m_vSourceImageEvidence, b.m_vSourceImageEvidence) &&
           ListsEqual(a.m_vReferencedPresentationStates, b.m_vReferencedPresentationStates) &&
           a.m_strImageComments == b.m_strImageComments && ListsEqual(a.m_vIcons, b.m_vIcons);
}

}  // namespace

// ---- Construction, copy, comparison ------------------------------------------------

CTImage::CTImage()
{
    ImagePixelMacro::SetSamplesPerPixel(1);
}

CTImage::CTImage(const CTImage& image) = default;
CTImage::~CTImage() = default;

CTImage& CTImage::operator=(const CTImage& image)
{
    if (this == &image)
        return *this;
    ImagePixelModule::operator=(image);
    ImageCommon::operator=(image);
    m_pImpl = image.m_pImpl;
    return *this;
}

bool CTImage::operator==(const CTImage& image) const
{
    return ImagePixelModule::operator==(image) && ImageCommon::operator==(image) &&
           RecordsEqual(*m_pImpl, *image.m_pImpl);
}

bool CTImage::operator!=(const CTImage& image) const
{
    return !(*this == image);
}

// ---- Module operations ----------------------------------------------------------------

void CTImage::FreeMemory()
{
    ImagePixelModule::FreeMemory();
    ImageCommon::FreeMemory();
    m_pImpl = ImplHolder<ImplCTImage>();
}

bool CTImage::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    const bool bPixel = ImagePixelModule::SetAttributes(manager, errorlog);
    const bool bCommon = ImageCommon::SetAttributes(manager, errorlog);
    const bool bCT = ReadCT(manager, errorlog, true);
    return bPixel && bCommon && bCT;
}

bool CTImage::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bPixel = ImagePixelModule::UpdateAttributes(manager, errorlog);
    const bool bCommon = ImageCommon::UpdateAttributes(manager, errorlog);
    const bool bCT = ReadCT(manager, errorlog, false);
    return bPixel && bCommon && bCT;
}

bool CTImage::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bPixel = ImagePixelModule::GetAttributes(manager, errorlog);
    const bool bCommon = ImageCommon::GetAttributes(manager, errorlog);
    const bool bCT = WriteCT(manager, errorlog);
    return bPixel && bCommon && bCT;
}

bool CTImage::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bPixel = ImagePixelModule::IsValid(manager, errorlog);
    const bool bCommon = ImageCommon::IsValid(manager, errorlog);
    const bool bCT = ValidateCT(manager, errorlog);
    return bPixel && bCommon && bCT;
}

bool CTImage::ReadCT(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    Impl& impl = *m_pImpl;

    // Image Type: four texts to four codes; a text no row matches gives 0.
    AttributeString* pImageType = nullptr;
    FindValidAttribute<AttributeString>(kImageTypeTag, manager, pImageType, bStrict ? "Image Type" : nullptr,
                                        errorlog);
    if (pImageType) {
        const uint32_t nValues = pImageType->GetSize();
        if (nValues == 4) {
            DcsString texts[4];
            for (uint32_t i = 0; i < 4; ++i)
                if ((*pImageType)[i])
                    texts[i] = *(*pImageType)[i];
            impl.m_nPixelDataCharacteristics = PixelDataCharacteristicsFromText(texts[0]);
            impl.m_nOOIImageCharacteristics = OOIImageCharacteristicsFromString(texts[1]);
            impl.m_nImageFlavor = ImageFlavorFromText(texts[2]);
            impl.m_nDerivedPixelContrast = DerivedPixelContrastFromText(texts[3]);
        } else {
            DcsString message;
            FormatString(message, "CT Image Type Attribute needs 4 values but only has %d", int(nValues));
            errorlog.AddError(DcsString("CS"), kImageTypeTag, message);
        }
    }

    // Basis Materials Code Sequence: required for the basis-material images.
    AttributeSequence* pBasis = nullptr;
    FindValidAttribute<AttributeSequence>(kBasisMaterialsTag, manager, pBasis,
                                          bStrict && IsBasisMaterial(impl) ? "Basis Materials Code Sequence" : nullptr,
                                          errorlog);
    if (pBasis) {
        if (pBasis->GetNumberOfItems() == 0) {
            AddError(errorlog, "SQ", kBasisMaterialsTag, "Basis Materials Code Sequence cannot have 0 items.");
        } else {
            if (pBasis->GetNumberOfItems() > 1)
                errorlog.AddWarning(DcsString("SQ"), kBasisMaterialsTag,
                                    DcsString("Basis Materials Code Sequence can only have a single item. "));
            ErrorLogPathScope path(errorlog, kBasisMaterialsTag);
            if ((*pBasis)[0])
                impl.m_basisMaterials.SetAttributes(*(*pBasis)[0], errorlog);
        }
    }

    if (bStrict)
        impl.m_description.SetAttributes(manager, errorlog);
    else
        impl.m_description.UpdateAttributes(manager, errorlog);

    kSamplesPerPixel.Read(impl, manager, errorlog, bStrict);

    // Burned in Annotation: the flag follows the held text whenever the attribute is there.
    AttributeString* pAttribute = nullptr;
    GetAttributeValue<DcsCodeString>(pAttribute, impl.m_strBurnedInAnnotation,
                                     TagInfo(kBurnedInAnnotationTag, "Burned in Annotation", "CS"), manager, nullptr,
                                     errorlog, bStrict, false);
    if (pAttribute)
        impl.m_bBurnedInAnnotation = impl.m_strBurnedInAnnotation == "YES";

    GetAttributeValue<DcsCodeString>(pAttribute, impl.m_strPresentationLUTShape,
                                     TagInfo(kPresentationLUTShapeTag, "Presentation LUT Shape", "CS"), manager,
                                     nullptr, errorlog, bStrict, false);

    // Acquisition date-time and duration: required (possibly empty) for ORIGINAL and
    // MIXED images.
    const bool bAcquired = IsOriginalOrMixed(impl);
    GetAttributeValue<DcsDateTime>(pAttribute, impl.m_dtAcquisition,
                                   TagInfo(kAcquisitionDateTimeTag, "Acquisition Date Time", "DT"), manager, nullptr,
                                   errorlog, bAcquired && bStrict, bAcquired);
    AttributeDouble* pDuration = nullptr;
    GetAttributeValue<double>(pDuration, impl.m_fAcquisitionDuration,
                              TagInfo(kAcquisitionDurationTag, "Acquisition Duration", "FD"), manager, nullptr,
                              errorlog, bAcquired && bStrict, true);

    // Acquisition Number: IS text; one present but empty is unset.
    DcsInteger strNumber;
    const int nNumber =
        GetAttributeValue<DcsInteger>(pAttribute, strNumber, TagInfo(kAcquisitionNumberTag, "Acquisition Number", "IS"),
                                      manager, nullptr, errorlog, false, false);
    if (nNumber == enumAttributeRead && !strNumber.IsEmpty()) {
        int32_t nValue = -1;
        if (strNumber.GetAsInt32(nValue))
            impl.m_nAcquisitionNumber = nValue;
    } else if (nNumber == enumAttributeEmpty) {
        impl.m_nAcquisitionNumber = -1;
    } else if (pAttribute) {
        DcsString message;
        FormatString(message, "Acquisition Number string could not be converted to integer Value=%s",
                     strNumber.Get());
        errorlog.AddError(DcsString("IS"), kAcquisitionNumberTag, message);
    }

    // The reference sequences: a present one replaces its list.
    for (const ReferenceSequence& reference : kReferences) {
        const Tag tag(0x0008, reference.nElement);
        const bool bRequired = bStrict && reference.pRequiredBy && manager.HasAttribute(*reference.pRequiredBy);
        AttributeSequence* pSequence = nullptr;
        FindValidAttribute<AttributeSequence>(tag, manager, pSequence, bRequired ? reference.pName : nullptr,
                                              errorlog);
        if (!pSequence)
            continue;
        ErrorLogPathScope path(errorlog, tag);
        ReferenceList& list = impl.*(reference.pList);
        list.FreeMemory();
        for (uint64_t i = 0; i < pSequence->GetNumberOfItems(); ++i) {
            HierarchicalSopInstanceReference item;
            if ((*pSequence)[i])
                item.SetAttributes(*(*pSequence)[i], errorlog);
            list.Add(item);
        }
    }

    kImageComments.Read(impl, manager, errorlog, bStrict);

    // Icon Image Sequence: the first item only.
    AttributeSequence* pIcons = nullptr;
    FindValidAttribute<AttributeSequence>(kIconTag, manager, pIcons, nullptr, errorlog);
    if (pIcons) {
        if (pIcons->GetNumberOfItems() == 0) {
            AddError(errorlog, "SQ", kIconTag, "Icon Image Sequence cannot contain 0 items.");
        } else if (impl.m_vIcons.GetSize() == 1 || impl.m_vIcons.SetSize(1, false)) {
            ErrorLogPathScope path(errorlog, kIconTag);
            if ((*pIcons)[0])
                impl.m_vIcons[0].SetAttributes(*(*pIcons)[0], errorlog);
        }
    }
    return errorlog.NumErrors() == nErrors;
}

bool CTImage::WriteCT(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    Impl& impl = *m_pImpl;

    AttributeString* pImageType = nullptr;
    if (FindOrCreateValidAttribute<AttributeString>(kImageTypeTag, manager, pImageType, true, "Image Type",
                                                    errorlog)) {
        Array1D<DcsString> texts;
        texts.SetSize(4, false);
        if (texts.GetSize() == 4) {
            texts[0] = PixelDataCharacteristicsToText(impl.m_nPixelDataCharacteristics);
            OOIImageCharacteristicsToString(texts[1], impl.m_nOOIImageCharacteristics);
            texts[2] = ImageFlavorToText(impl.m_nImageFlavor);
            texts[3] = DerivedPixelContrastToText(impl.m_nDerivedPixelContrast);
        }
        pImageType->SetValue(texts, AttributeString::enumCS);
    }

    if (impl.m_basisMaterials.IsValid())
        SetAttributeSequence(impl.m_basisMaterials, TagInfo(kBasisMaterialsTag, "Basis Materials Code Sequence", "SQ"),
                             manager, errorlog);
    else if (IsBasisMaterial(impl))
        AddError(errorlog, "SQ", kBasisMaterialsTag,
                 "Basis Materials Code Sequence is required for OOI Image Type=(enumBasisMaterial_1,enumBasisMaterial_2)");

    impl.m_description.GetAttributes(manager, errorlog);
    kSamplesPerPixel.Write(impl, manager, errorlog);
    SetAttributeValue(DcsCodeString(impl.m_bBurnedInAnnotation ? "YES" : "NO"), kBurnedInAnnotationTag, manager,
                      "Burned in Annotation", errorlog);
    SetAttributeValue(DcsCodeString("IDENTITY"), kPresentationLUTShapeTag, manager, "Presentation LUT Shape",
                      errorlog);

    // ORIGINAL and MIXED images always carry the date-time, empty when it is unknown.
    if (!impl.m_dtAcquisition.IsEmpty() && (IsOriginalOrMixed(impl) || impl.m_dtAcquisition.IsValid()))
        SetAttributeValue(impl.m_dtAcquisition, kAcquisitionDateTimeTag, manager, "Acquisition Date Time", errorlog);
    else if (IsOriginalOrMixed(impl))
        WriteEmptyDateTime(manager, errorlog);
    SetAttributeValue(impl.m_fAcquisitionDuration, kAcquisitionDurationTag, manager, "Acquisition Duration",
                      errorlog);
    if (impl.m_nAcquisitionNumber >= 0)
        SetAttributeValue(DcsInteger(impl.m_nAcquisitionNumber), kAcquisitionNumberTag, manager,
                          "Acquisition Number", errorlog);

    for (const ReferenceSequence& reference : kReferences) {
        ReferenceList& list = impl.*(reference.pList);
        if (list.GetSize() == 0)
            continue;
        const Tag tag(0x0008, reference.nElement);
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence ||
            !pSequence->Allocate(list.GetSize(), &manager)) {
            AddNamedError(errorlog, "SQ", tag, "Unable to save %s to manager", reference.pName);
            continue;
        }
        ErrorLogPathScope path(errorlog, tag);
        for (uint32_t i = 0; i < list.GetSize(); ++i)
            if ((*pSequence)[i])
                list[i].GetAttributes(*(*pSequence)[i], errorlog);
    }

    if (HasComments(impl))
        kImageComments.Write(impl, manager, errorlog);
    if (impl.m_vIcons.GetSize() != 0)
        SetAttributeSequence(impl.m_vIcons, TagInfo(kIconTag, "Icon Image Sequence", "SQ"), manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool CTImage::ValidateCT(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    Impl& impl = *m_pImpl;

    if (impl.m_nPixelDataCharacteristics == enumOriginal) {
        if (impl.m_nDerivedPixelContrast != enumNone)
            AddError(errorlog, "CS", kImageTypeTag,
                     "Pixel Data Characteristics='ORIGINAL' must have 'Derived Pixel Contrast='NONE");
        if (impl.m_description.GetVolumeBasedCalculationTechnique() != CommonImageDescription::enumTechniqueNone) {
            const DcsString technique = impl.m_description.GetVolumeBasedCalculationTechniqueAsString();
            DcsString message;
            FormatString(message,
                         "Pixel Data Characteristics='ORIGINAL' must have Volume Calculation Technique=NONE Value is %s",
                         technique.Get());
            errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x9207), message);
        }
    }
    if (impl.m_nPixelDataCharacteristics == enumUnknownPixelDataCharacteristics)
        AddError(errorlog, "CS", kImageTypeTag, "Image Type Pixel Data Characteristics cannot be enumUnknown");
    if (impl.m_nOOIImageCharacteristics == enumUnknownOOIImageCharacteristics)
        AddError(errorlog, "CS", kImageTypeTag, "Image Type OOI Image Characteristics cannot be enumUnknown");
    if (impl.m_nImageFlavor == enumUnknownImageFlavor)
        AddError(errorlog, "CS", kImageTypeTag, "Image Type Image Flavor cannot be enumUnknown");
    if (impl.m_nDerivedPixelContrast == enumUnknownDerivedPixelContrast)
        AddError(errorlog, "CS", kImageTypeTag, "Image Type Derived Pixel Contrast cannot be enumUnknown");

    if (IsBasisMaterial(impl)) {
        if (!impl.m_basisMaterials.IsValid(manager, errorlog))
            AddNamedError(errorlog, "SQ", kBasisMaterialsTag, "Mandatory attribute(Type=1): %s is not valid.",
                          "Basis Materials Code Sequence");
    } else if (!impl.m_basisMaterials.IsEmpty() && !impl.m_basisMaterials.IsValid(manager, errorlog)) {
        AddNamedError(errorlog, "SQ", kBasisMaterialsTag, "Conditional attribute(Type=1C): %s is not valid.",
                      "Basis Materials Code Sequence");
    }

    impl.m_description.IsValid(manager, errorlog);
    kSamplesPerPixel.Validate(impl, errorlog);

    if (!(impl.m_strBurnedInAnnotation == "YES") && !(impl.m_strBurnedInAnnotation == "NO")) {
        DcsString message;
        FormatString(message, "Burned In Annotation String must be YES/NO Value=%s",
                     impl.m_strBurnedInAnnotation.Get());
        errorlog.AddError(DcsString("CS"), kBurnedInAnnotationTag, message);
    }
    if (!(impl.m_strPresentationLUTShape == "IDENTITY")) {
        DcsString message;
        FormatString(message, "Presentation LUT Shape must be IDENTITY Value=%s", impl.m_strPresentationLUTShape.Get());
        errorlog.AddError(DcsString("CS"), kPresentationLUTShapeTag, message);
    }
    if (IsOriginalOrMixed(impl)) {
        ValidateAttributeValue(impl.m_dtAcquisition, ZORVA::enumType1C,
                               TagInfo(kAcquisitionDateTimeTag, "Acquisition Date Time", "DT"), errorlog);
        if (!(impl.m_fAcquisitionDuration > 0.0)) {
            DcsString message;
            FormatString(message,
                         "Acquisition Duration in seconds must be > 0 for Image Type Value 1 = (ORIGINAL or MIXED). "
                         "Value=%f",
                         impl.m_fAcquisitionDuration);
            errorlog.AddError(DcsString("FD"), kAcquisitionDurationTag, message);
        }
    }

    for (const ReferenceSequence& reference : kReferences) {
        const ReferenceList& list = impl.*(reference.pList);
        const Tag tag(0x0008, reference.nElement);
        const bool bRequired = reference.pRequiredBy && manager.HasAttribute(*reference.pRequiredBy);
        if (!reference.pRequiredBy && list.GetSize() == 0)
            continue;
        // The raw data references are checked without a path entry.
        const bool bPath = reference.nElement != 0x9121;
        if (bPath)
            errorlog.PushPath(tag);
        ErrorLogPathScope path(bPath ? &errorlog : nullptr);
        if (bRequired && list.GetSize() == 0) {
            AddError(errorlog, "SQ", tag, reference.pEmptyText);
            continue;
        }
        for (uint32_t i = 0; i < list.GetSize(); ++i)
            if (!list[i].IsValid())
                AddNamedError(errorlog, "SQ", tag, reference.pItemFormat, reference.pName);
    }

    kImageComments.Validate(impl, errorlog);

    if (impl.m_vIcons.GetSize() != 0) {
        ErrorLogPathScope path(errorlog, kIconTag);
        impl.m_vIcons[0].IsValid(manager, errorlog);
    }
    return errorlog.NumErrors() == nErrors;
}

// ---- Accessors ---------------------------------------------------------------------------

bool CTImage::SetSamplesPerPixel(std::uint16_t nSamplesPerPixel)
{
    if (nSamplesPerPixel != 1)
        return false;
    return ImagePixelModule::SetSamplesPerPixel(nSamplesPerPixel);
}

bool CTImage::SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric)
{
    if (nPhotometric != enumMonochrome1 && nPhotometric != enumMonochrome2)
        return false;
    return ImagePixelModule::SetPhotometricInterpretation(nPhotometric);
}

bool CTImage::SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                           OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics, IMAGE_FLAVOR nImageFlavor,
                           DERIVED_PIXEL_CONTRAST nDerivedPixelContrast)
{
    if (!InTable(kPixelDataCharacteristics, nPixelDataCharacteristics) ||
        !(nOOIImageCharacteristics == enumUnknownOOIImageCharacteristics ||
          IsValidOOIImageCharacteristics(nOOIImageCharacteristics)) ||
        !InTable(kImageFlavors, nImageFlavor) || !InTable(kDerivedPixelContrasts, nDerivedPixelContrast))
        return false;
    if (nPixelDataCharacteristics == enumOriginal && nDerivedPixelContrast != enumNone)
        return false;
    Impl& impl = *m_pImpl;
    impl.m_nPixelDataCharacteristics = nPixelDataCharacteristics;
    impl.m_nOOIImageCharacteristics = nOOIImageCharacteristics;
    impl.m_nImageFlavor = nImageFlavor;
    impl.m_nDerivedPixelContrast = nDerivedPixelContrast;
    return true;
}

bool CTImage::GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                           OOI_IMAGE_CHARACTERISTICS& nOOIImageCharacteristics, IMAGE_FLAVOR& nImageFlavor,
                           DERIVED_PIXEL_CONTRAST& nDerivedPixelContrast) const
{
    const Impl& impl = *m_pImpl;
    nPixelDataCharacteristics = impl.m_nPixelDataCharacteristics;
    nOOIImageCharacteristics = impl.m_nOOIImageCharacteristics;
    nImageFlavor = impl.m_nImageFlavor;
    nDerivedPixelContrast = impl.m_nDerivedPixelContrast;
    return true;
}

bool CTImage::GetImageType(DcsString& strPixelDataCharacteristics, DcsString& strOOIImageCharacteristics,
                           DcsString& strImageFlavor, DcsString& strDerivedPixelContrast) const
{
    const Impl& impl = *m_pImpl;
    strPixelDataCharacteristics = PixelDataCharacteristicsToText(impl.m_nPixelDataCharacteristics);
    OOIImageCharacteristicsToString(strOOIImageCharacteristics, impl.m_nOOIImageCharacteristics);
    strImageFlavor = ImageFlavorToText(impl.m_nImageFlavor);
    strDerivedPixelContrast = DerivedPixelContrastToText(impl.m_nDerivedPixelContrast);
    return true;
}

bool CTImage::SetBasisMaterialsCodeSequence(const CodeSequence& basisMaterials)
{
    CodeSequence candidate(basisMaterials);
    if (!candidate.IsValid())
        return false;
    m_pImpl->m_basisMaterials = basisMaterials;
    return true;
}

bool CTImage::GetBasisMaterialsCodeSequence(CodeSequence& basisMaterials) const
{
    basisMaterials = m_pImpl->m_basisMaterials;
    return true;
}

CodeSequence* CTImage::GetBasisMaterialsCodeSequence()
{
    return &m_pImpl->m_basisMaterials;
}

const CodeSequence* CTImage::GetBasisMaterialsCodeSequence() const
{
    return &m_pImpl->m_basisMaterials;
}

void CTImage::DeleteBasisMaterialsCodeSequence()
{
    m_pImpl->m_basisMaterials.FreeMemory();
}

bool CTImage::SetCommonImageDescription(const CommonImageDescription& description)
{
    CommonImageDescription candidate(description);
    AttributeManager scratch;
    ErrorLog scratchLog;
    if (!candidate.IsValid(scratch, scratchLog))
        return false;
    m_pImpl->m_description = description;
    return true;
}

bool CTImage::GetCommonImageDescription(CommonImageDescription& description) const
{
    description = m_pImpl->m_description;
    return true;
}

CommonImageDescription& CTImage::GetCommonImageDescription()
{
    return m_pImpl->m_description;
}

const CommonImageDescription& CTImage::GetCommonImageDescription() const
{
    return m_pImpl->m_description;
}

bool CTImage::SetBurnedInAnnotation(bool bBurnedInAnnotation)
{
    m_pImpl->m_bBurnedInAnnotation = bBurnedInAnnotation;
    m_pImpl->m_strBurnedInAnnotation = DcsCodeString(bBurnedInAnnotation ? "YES" : "NO");
    return true;
}

bool CTImage::GetBurnedInAnnotation() const
{
    return m_pImpl->m_bBurnedInAnnotation;
}

bool CTImage::SetPresentationLUTShape()
{
    m_pImpl->m_strPresentationLUTShape = DcsCodeString("IDENTITY");
    return true;
}

DcsString CTImage::GetPresentationLUTShape() const
{
    return DcsString("IDENTITY");
}

bool CTImage::SetAcquisitionDateTime(const DcsDateTime& dateTime)
{
    if (!dateTime.IsValid())
        return false;
    m_pImpl->m_dtAcquisition = dateTime;
    return true;
}

DcsDateTime CTImage::GetAcquisitionDateTime() const
{
    return m_pImpl->m_dtAcquisition;
}

DcsString CTImage::GetAcquisitionDateTimeAsString() const
{
    DcsString text;
    if (!m_pImpl->m_dtAcquisition.Get(text))
        return DcsString("");
    return text;
}

void CTImage::DeleteAcquisitionDateTime()
{
    m_pImpl->m_dtAcquisition.FreeMemory();
}

bool CTImage::SetAcquisitionDuration(double fSeconds)
{
    if (fSeconds < 0.0)
        return false;
    m_pImpl->m_fAcquisitionDuration = fSeconds;
    return true;
}

double CTImage::GetAcquisitionDuration() const
{
    return m_pImpl->m_fAcquisitionDuration;
}

void CTImage::DeleteAcquisitionDuration()
{
    m_pImpl->m_fAcquisitionDuration = 0.0;
}

bool CTImage::SetAcquisitionNumber(std::int32_t nNumber)
{
    if (nNumber < -1)
        return false;
    m_pImpl->m_nAcquisitionNumber = nNumber;
    return true;
}

std::int32_t CTImage::GetAcquisitionNumber() const
{
    return m_pImpl->m_nAcquisitionNumber;
}

DcsString CTImage::GetAcquisitionNumberAsString() const
{
    return DcsInteger(m_pImpl->m_nAcquisitionNumber);
}

void CTImage::DeleteAcquisitionNumber()
{
    m_pImpl->m_nAcquisitionNumber = -1;
}

bool CTImage::SetReferencedRawDataSequence(const ReferenceList& references)
{
    return SetReferences(m_pImpl->m_vReferencedRawData, references);
}

bool CTImage::SetReferencedImageEvidenceSequence(const ReferenceList& references)
{
    return SetReferences(m_pImpl->m_vReferencedImageEvidence, references);
}

bool CTImage::SetSourceImageEvidenceSequence(const ReferenceList& references)
{
    return SetReferences(m_pImpl->m_vSourceImageEvidence, references);
}

bool CTImage::SetReferencedPresentationStateSequence(const ReferenceList& references)
{
    return SetReferences(m_pImpl->m_vReferencedPresentationStates, references);
}

bool CTImage::AddReferencedRawData(const HierarchicalSopInstanceReference& reference)
{
    return AddReference(m_pImpl->m_vReferencedRawData, reference);
}

bool CTImage::AddReferencedImageEvidence(const HierarchicalSopInstanceReference& reference)
{
    return AddReference(m_pImpl->m_vReferencedImageEvidence, reference);
}

bool CTImage::AddSourceImageEvidence(const HierarchicalSopInstanceReference& reference)
{
    return AddReference(m_pImpl->m_vSourceImageEvidence, reference);
}

bool CTImage::AddReferencedPresentationState(const HierarchicalSopInstanceReference& reference)
{
    return AddReference(m_pImpl->m_vReferencedPresentationStates, reference);
}

void CTImage::DeleteReferencedRawDataSequence()
{
    m_pImpl->m_vReferencedRawData.FreeMemory();
}

void CTImage::DeleteReferencedImageEvidenceSequence()
{
    m_pImpl->m_vReferencedImageEvidence.FreeMemory();
}

void CTImage::DeleteSourceImageEvidenceSequence()
{
    m_pImpl->m_vSourceImageEvidence.FreeMemory();
}

void CTImage::DeleteReferencedPresentationStateSequence()
{
    m_pImpl->m_vReferencedPresentationStates.FreeMemory();
}

ReferenceList& CTImage::GetReferencedRawDataSequence()
{
    return m_pImpl->m_vReferencedRawData;
}

const ReferenceList& CTImage::GetReferencedRawDataSequence() const
{
    return m_pImpl->m_vReferencedRawData;
}

ReferenceList& CTImage::GetReferencedImageEvidenceSequence()
{
    return m_pImpl->m_vReferencedImageEvidence;
}

const ReferenceList& CTImage::GetReferencedImageEvidenceSequence() const
{
    return m_pImpl->m_vReferencedImageEvidence;
}

ReferenceList& CTImage::GetSourceImageEvidenceSequence()
{
    return m_pImpl->m_vSourceImageEvidence;
}

const ReferenceList& CTImage::GetSourceImageEvidenceSequence() const
{
    return m_pImpl->m_vSourceImageEvidence;
}

ReferenceList& CTImage::GetReferencedPresentationStateSequence()
{
    return m_pImpl->m_vReferencedPresentationStates;
}

const ReferenceList& CTImage::GetReferencedPresentationStateSequence() const
{
    return m_pImpl->m_vReferencedPresentationStates;
}

bool CTImage::SetImageComments(const DcsLongText& strComments)
{
    if (!strComments.IsValid())
        return false;
    m_pImpl->m_strImageComments = strComments;
    return true;
}

DcsString CTImage::GetImageComments() const
{
    return DcsString(m_pImpl->m_strImageComments);
}

void CTImage::DeleteImageComments()
{
    m_pImpl->m_strImageComments.FreeMemory();
}

bool CTImage::SetIconImage(const IconImage& icon)
{
    Array1D<IconImage>& icons = m_pImpl->m_vIcons;
    if (icons.GetSize() != 1) {
        icons.FreeMemory();
        if (!icons.SetSize(1, false))
            return false;
    }
    icons[0] = icon;
    return true;
}

bool CTImage::GetIconImage(IconImage& icon) const
{
    if (m_pImpl->m_vIcons.GetSize() == 0)
        return false;
    icon = m_pImpl->m_vIcons[0];
    return true;
}

IconImage* CTImage::GetIconImage()
{
    return m_pImpl->m_vIcons.GetSize() != 0 ? &m_pImpl->m_vIcons[0] : nullptr;
}

const IconImage* CTImage::GetIconImage() const
{
    return m_pImpl->m_vIcons.GetSize() != 0 ? &m_pImpl->m_vIcons[0] : nullptr;
}

void CTImage::DeleteIconImage()
{
    m_pImpl->m_vIcons.FreeMemory();
}

// ---- Conversions ---------------------------------------------------------------------------

DcsString CTImage::PixelDataCharacteristicsToText(PIXEL_DATA_CHARACTERISTICS nCode)
{
    return CodeToText(kPixelDataCharacteristics, nCode);
}

CTImage::PIXEL_DATA_CHARACTERISTICS CTImage::PixelDataCharacteristicsFromText(const DcsString& strText)
{
    return static_cast<PIXEL_DATA_CHARACTERISTICS>(TextToCode(kPixelDataCharacteristics, strText));
}

DcsString CTImage::ImageFlavorToText(IMAGE_FLAVOR nCode)
{
    return CodeToText(kImageFlavors, nCode);
}

CTImage::IMAGE_FLAVOR CTImage::ImageFlavorFromText(const DcsString& strText)
{
    return static_cast<IMAGE_FLAVOR>(TextToCode(kImageFlavors, strText));
}

DcsString CTImage::DerivedPixelContrastToText(DERIVED_PIXEL_CONTRAST nCode)
{
    return CodeToText(kDerivedPixelContrasts, nCode);
}

CTImage::DERIVED_PIXEL_CONTRAST CTImage::DerivedPixelContrastFromText(const DcsString& strText)
{
    return static_cast<DERIVED_PIXEL_CONTRAST>(TextToCode(kDerivedPixelContrasts, strText));
}

CTImage::ImplCTImage* CTImage::GetImpl()
{
    return m_pImpl.Get();
}

const CTImage::ImplCTImage* CTImage::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace CTTypes
}  // namespace ZORVA
