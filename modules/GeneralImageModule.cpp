// The general image module: the single values on two field tables (read order, and
// write and validation order), the required values, the lossy rule, the sequences and
// the icon by hand.
#include "modules/GeneralImageModule.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "modules/CodeSequence.h"
#include "modules/IconImage.h"
#include "modules/ModuleFields.h"
#include "modules/PurposeOfReferenceImageDerivation.h"

namespace ZORVA {

class GeneralImageModule::GeneralImageModuleImpl {
public:
    GeneralImageModuleImpl() { SetDefaults(); }

    // The values a reset leaves: "NO" and "00" (everything else empty or absent).
    void SetDefaults()
    {
        m_strBurnedInAnnotation = DcsCodeString("NO");
        m_strLossyImageCompression = DcsCodeString("00");
    }

    std::int32_t m_nInstanceNumber = 0;  // (0020,0013)
    DcsDate m_strContentDate;            // (0008,0023)
    DcsTime m_strContentTime;            // (0008,0033)
    std::int32_t m_nAcquisitionNumber = 0;  // (0020,0012)
    bool m_bHasAcquisitionNumber = false;
    DcsString m_strAcquisitionDateTime;  // (0008,002A), the DT text
    bool m_bHasAcquisitionDateTime = false;
    double m_fAcquisitionDuration = 0.0;  // (0018,9073)
    bool m_bHasAcquisitionDuration = false;
    Array1D<GeneralImageModule::ImageSequenceItem> m_vReferencedImages;  // (0008,1140)
    mutable bool m_bHasReferencedImages = false;  // the const accessors make the lists present
    DcsShortText m_strDerivationDescription;  // (0008,2111)
    bool m_bHasDerivationDescription = false;
    Array1D<PurposeOfReferenceImageDerivation> m_vDerivationCodes;  // (0008,9215)
    mutable bool m_bHasDerivationCodes = false;
    Array1D<GeneralImageModule::ImageSequenceItem> m_vSourceImages;  // (0008,2112)
    mutable bool m_bHasSourceImages = false;
    Array1D<GeneralImageModule::ReferencedInstanceSequenceItem> m_vReferencedInstances;  // (0008,114A)
    mutable bool m_bHasReferencedInstances = false;
    std::int32_t m_nImagesInAcquisition = 0;  // (0020,1002)
    bool m_bHasImagesInAcquisition = false;
    DcsLongText m_strImageComments;  // (0020,4000)
    bool m_bHasImageComments = false;
    DcsCodeString m_strQualityControlImage;  // (0028,0300)
    bool m_bHasQualityControlImage = false;
    DcsCodeString m_strBurnedInAnnotation;     // (0028,0301)
    DcsCodeString m_strLossyImageCompression;  // (0028,2110)
    Array1D<DcsString> m_vLossyRatios;         // (0028,2112), DS texts
    Array1D<DcsString> m_vLossyMethods;        // (0028,2114), CS texts
    IconImage m_icon;                          // (0088,0200)
    bool m_bHasIcon = false;
    DcsCodeString m_strPresentationLUTShape;  // (2050,0020)
    bool m_bHasPresentationLUTShape = false;

    // State of one operation: an item read failed; the manager being validated against.
    bool m_bItemReadFailed = false;
    AttributeManager* m_pValidating = nullptr;
};

namespace {

using namespace ModuleFields;
typedef GeneralImageModule::GeneralImageModuleImpl Impl;

const Tag kDerivationCodeTag(0x0008, 0x9215);
const Tag kIconTag(0x0088, 0x0200);
const Tag kRatiosTag(0x0028, 0x2112);
const Tag kMethodsTag(0x0028, 0x2114);

// A signed 32-bit number read from IS text (a text that is not a number gives 0) and
// written as IS.
struct IntegerText {
    typedef DcsString ReadAs;
    typedef DcsInteger WriteAs;
    static void Load(const DcsString& wire, std::int32_t& held)
    {
        std::int32_t n = 0;
        held = wire.GetAsInt32(n) ? n : 0;
    }
    static void Save(const std::int32_t& held, DcsInteger& wire) { wire = DcsInteger(held); }
};

// A text kept as it was read and written unchecked under the field's VR.
struct PlainText {
    typedef DcsString ReadAs;
    typedef DcsUnlimitedText WriteAs;
    static void Load(const DcsString& wire, DcsString& held) { held = wire; }
    static void Save(const DcsString& held, DcsUnlimitedText& wire) { wire = DcsUnlimitedText(held); }
};

void LogError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

bool IsYesOrNo(const DcsString& text)
{
    return text == "YES" || text == "NO";
}

bool ValidateAcquisitionDateTime(const Impl& r, ErrorLog& errorlog)
{
    DcsDateTime parsed;
    if (!r.m_strAcquisitionDateTime.IsEmpty() && parsed.Set(r.m_strAcquisitionDateTime) && parsed.IsValid())
        return true;
    LogError(errorlog, "DT", Tag(0x0008, 0x002A), "Acquisition DateTime is invalid");
    return false;
}

bool ValidateQualityControl(const Impl& r, ErrorLog& errorlog)
{
    if (IsYesOrNo(r.m_strQualityControlImage))
        return true;
    LogError(errorlog, "CS", Tag(0x0028, 0x0300), "Quality Image Control is invalid");
    return false;
}

bool ValidateBurnedIn(const Impl& r, ErrorLog& errorlog)
{
    if (IsYesOrNo(r.m_strBurnedInAnnotation))
        return true;
    LogError(errorlog, "CS", Tag(0x0028, 0x0301), "Burned In Annotation is invalid");
    return false;
}

bool ValidateLossy(const Impl& r, ErrorLog& errorlog)
{
    if (r.m_strLossyImageCompression == "00" || r.m_strLossyImageCompression == "01")
        return true;
    LogError(errorlog, "CS", Tag(0x0028, 0x2110), "Lossy Image Compression is invalid");
    return false;
}

// ---- Fields the access templates cannot move: run by hand, placed in the tables ----

struct HandOps {
    bool (*pRead)(Impl&, AttributeManager&, ErrorLog&, bool);
    bool (*pWrite)(const Impl&, AttributeManager&, ErrorLog&);
    bool (*pValidate)(const Impl&, ErrorLog&);
    bool (*pEqual)(const Impl&, const Impl&);
    void (*pFree)(Impl&);
    bool (*pIsEmpty)(const Impl&);  // nothing to write or check
};

class HandField final : public Field<Impl> {
public:
    constexpr HandField(const FieldSpec& spec, const HandOps& ops)
        : Field<Impl>(spec, {nullptr, nullptr, nullptr, true, nullptr, nullptr}), m_ops(ops)
    {
    }
    bool Read(Impl& r, AttributeManager& manager, ErrorLog& errorlog, bool bStrict) const override
    {
        return !m_ops.pRead || m_ops.pRead(r, manager, errorlog, bStrict);
    }
    bool Write(const Impl& r, AttributeManager& manager, ErrorLog& errorlog) const override
    {
        return !m_ops.pWrite || m_ops.pWrite(r, manager, errorlog);
    }
    bool Validate(const Impl& r, ErrorLog& errorlog) const override
    {
        return !m_ops.pValidate || m_ops.pValidate(r, errorlog);
    }
    bool Equal(const Impl& a, const Impl& b) const override { return m_ops.pEqual(a, b); }
    void Free(Impl& r) const override { m_ops.pFree(r); }
    bool IsEmptyValue(const Impl& r) const override { return m_ops.pIsEmpty(r); }

private:
    HandOps m_ops;
};

// Lossy Image Compression Ratio and Method: written and checked together while the
// image is lossy and a ratio is held; read by the lossy rule.
bool WriteRatiosAndMethods(const Impl& r, AttributeManager& manager, ErrorLog& /*errorlog*/)
{
    AttributeString* pRatios = nullptr;
    if (!manager.FindOrCreateAttribute(kRatiosTag, pRatios, true, false) || !pRatios ||
        !pRatios->SetValue(r.m_vLossyRatios, AttributeString::enumDS))
        return false;
    AttributeString* pMethods = nullptr;
    return manager.FindOrCreateAttribute(kMethodsTag, pMethods, true, false) && pMethods &&
           pMethods->SetValue(r.m_vLossyMethods, AttributeString::enumCS);
}

bool ValidateRatiosAndMethods(const Impl& r, ErrorLog& errorlog)
{
    bool bValid = true;
    for (uint32_t i = 0; i < r.m_vLossyRatios.GetSize(); ++i) {
        if (!DcsDecimal(r.m_vLossyRatios[i]).IsValid()) {
            LogError(errorlog, "DS", kRatiosTag, "Compression Ratios is invalid");
            bValid = false;
        }
    }
    for (uint32_t i = 0; i < r.m_vLossyMethods.GetSize(); ++i) {
        if (!DcsCodeString(r.m_vLossyMethods[i]).IsValid()) {
            LogError(errorlog, "CS", kMethodsTag, "Compression Methods is invalid");
            bValid = false;
        }
    }
    return bValid;
}

bool EqualRatiosAndMethods(const Impl& a, const Impl& b)
{
    return a.m_vLossyRatios == b.m_vLossyRatios && a.m_vLossyMethods == b.m_vLossyMethods;
}

void FreeRatiosAndMethods(Impl& r)
{
    r.m_vLossyRatios.FreeMemory();
    r.m_vLossyMethods.FreeMemory();
}

bool NoRatiosToWrite(const Impl& r)
{
    return r.m_strLossyImageCompression == "00" || r.m_vLossyRatios.GetSize() == 0;
}

// Derivation Code Sequence: one code per item, read in item order until one fails.
bool ReadDerivationCodes(Impl& r, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kDerivationCodeTag, pSequence, false) || !pSequence)
        return true;
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0)
        return true;
    if (nItems > UINT32_MAX || !r.m_vDerivationCodes.SetSize(static_cast<uint32_t>(nItems), false)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        r.m_bItemReadFailed = true;
        return false;
    }
    r.m_bHasDerivationCodes = true;
    ErrorLogPathScope path(errorlog, kDerivationCodeTag);
    for (uint32_t i = 0; i < r.m_vDerivationCodes.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        PurposeOfReferenceImageDerivation& code = r.m_vDerivationCodes[i];
        if (!pItem || !(bStrict ? code.SetAttributes(*pItem, errorlog) : code.UpdateAttributes(*pItem, errorlog))) {
            r.m_bItemReadFailed = true;
            return false;
        }
    }
    return true;
}

bool WriteDerivationCodes(const Impl& r, AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kDerivationCodeTag, pSequence, true, false) || !pSequence)
        return false;
    pSequence->FreeMemory();
    if (!pSequence->Allocate(r.m_vDerivationCodes.GetSize(), &manager))
        return false;
    ErrorLogPathScope path(errorlog, kDerivationCodeTag);
    for (uint32_t i = 0; i < r.m_vDerivationCodes.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem || !const_cast<PurposeOfReferenceImageDerivation&>(r.m_vDerivationCodes[i]).GetAttributes(*pItem, errorlog))
            return false;
    }
    return true;
}

bool ValidateDerivationCodes(const Impl& r, ErrorLog& errorlog)
{
    AttributeManager scratch;
    AttributeManager& manager = r.m_pValidating ? *r.m_pValidating : scratch;
    bool bValid = true;
    {
        ErrorLogPathScope path(errorlog, kDerivationCodeTag);
        for (uint32_t i = 0; i < r.m_vDerivationCodes.GetSize() && bValid; ++i)
            bValid = const_cast<PurposeOfReferenceImageDerivation&>(r.m_vDerivationCodes[i]).IsValid(manager, errorlog);
    }
    if (!bValid)
        LogError(errorlog, "SQ", kDerivationCodeTag, "Derivation Code Sequence is invalid");
    return bValid;
}

bool EqualDerivationCodes(const Impl& a, const Impl& b)
{
    if (a.m_bHasDerivationCodes != b.m_bHasDerivationCodes)
        return false;
    return !a.m_bHasDerivationCodes || a.m_vDerivationCodes == b.m_vDerivationCodes;
}

void FreeDerivationCodes(Impl& r)
{
    r.m_vDerivationCodes.FreeMemory();
    r.m_bHasDerivationCodes = false;
}

bool NoDerivationCodes(const Impl& r)
{
    return !r.m_bHasDerivationCodes || r.m_vDerivationCodes.GetSize() == 0;
}

// Icon Image Sequence: one item, read only when the sequence holds exactly one.
bool ReadIcon(Impl& r, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kIconTag, pSequence, false) || !pSequence)
        return true;
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0])
        return true;
    if (!r.m_bHasIcon) {
        r.m_icon.FreeMemory();
        r.m_bHasIcon = true;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kIconTag);
    if (bStrict ? r.m_icon.SetAttributes(item, errorlog) : r.m_icon.UpdateAttributes(item, errorlog))
        return true;
    r.m_bItemReadFailed = true;
    return false;
}

bool WriteIcon(const Impl& r, AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kIconTag, pSequence, true, false) || !pSequence)
        return false;
    pSequence->FreeMemory();
    if (!pSequence->Allocate(1, &manager) || !(*pSequence)[0])
        return false;
    ErrorLogPathScope path(errorlog, kIconTag);
    return const_cast<IconImage&>(r.m_icon).GetAttributes(*(*pSequence)[0], errorlog);
}

bool ValidateIcon(const Impl& r, ErrorLog& errorlog)
{
    AttributeManager scratch;
    AttributeManager& manager = r.m_pValidating ? *r.m_pValidating : scratch;
    ErrorLogPathScope path(errorlog, kIconTag);
    return const_cast<IconImage&>(r.m_icon).IsValid(manager, errorlog);
}

bool EqualIcon(const Impl& a, const Impl& b)
{
    if (a.m_bHasIcon != b.m_bHasIcon)
        return false;
    return !a.m_bHasIcon || a.m_icon == b.m_icon;
}

void FreeIcon(Impl& r)
{
    r.m_icon.FreeMemory();
    r.m_bHasIcon = false;
}

bool NoIcon(const Impl& r)
{
    return !r.m_bHasIcon;
}

// The three sequences of image and instance references, one item per reference.
struct ReferenceList {
    uint16_t nGroup;
    uint16_t nElement;
    const char* pName;
    const char* pInvalid;  // validation: an item failed its check
    bool bWarnWithoutItems;
};
constexpr ReferenceList kReferencedImages = {0x0008, 0x1140, "Referenced Image Sequence",
                                             "Image Reference Sequence is invalid", true};
constexpr ReferenceList kSourceImages = {0x0008, 0x2112, "Source Image Sequence", "Source Image Sequence is invalid",
                                         false};
constexpr ReferenceList kReferencedInstances = {0x0008, 0x114A, "SOP Instance References Sequence",
                                                "Referenced Instance Sequence is invalid", false};

typedef GeneralImageModule::ImageSequenceItem ImageItem;
typedef GeneralImageModule::ReferencedInstanceSequenceItem InstanceItem;

bool ReadItems(const TagInfo& tagInfo, Array1D<ImageItem>& vItems, AttributeSequence& sequence, ErrorLog& errorlog,
               bool bStrict)
{
    return GeneralImageModuleSequenceItems::ReadImageSequence(tagInfo, vItems, sequence, errorlog, bStrict);
}

bool ReadItems(const TagInfo& tagInfo, Array1D<InstanceItem>& vItems, AttributeSequence& sequence,
               ErrorLog& errorlog, bool bStrict)
{
    return GeneralImageModuleSequenceItems::ReadReferencedInstanceSequence(tagInfo, vItems, sequence, errorlog,
                                                                           bStrict);
}

bool WriteItems(const TagInfo& tagInfo, const Array1D<ImageItem>& vItems, AttributeManager& manager,
                ErrorLog& errorlog)
{
    return GeneralImageModuleSequenceItems::WriteImageSequence(tagInfo, vItems, manager, errorlog);
}

bool WriteItems(const TagInfo& tagInfo, const Array1D<InstanceItem>& vItems, AttributeManager& manager,
                ErrorLog& errorlog)
{
    return GeneralImageModuleSequenceItems::WriteReferencedInstanceSequence(tagInfo, vItems, manager, errorlog);
}

template <class Item, Array1D<Item> Impl::*pList, bool Impl::*pHas, const ReferenceList* pInfo>
struct ReferenceOps {
    static TagInfo Info() { return TagInfo(Tag(pInfo->nGroup, pInfo->nElement), pInfo->pName, "SQ"); }

    // Absent: nothing. Without items: skipped (with a warning for the Referenced Image
    // Sequence). Otherwise the items are read until one fails.
    static bool Read(Impl& r, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        const Tag tag(pInfo->nGroup, pInfo->nElement);
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindAttribute(tag, pSequence, false) || !pSequence)
            return true;
        if (pSequence->GetNumberOfItems() == 0) {
            if (pInfo->bWarnWithoutItems)
                errorlog.AddWarning(DcsString("SQ"), tag, DcsString("Referenced Image Sequence has no items"));
            return true;
        }
        r.*pHas = true;
        if (ReadItems(Info(), r.*pList, *pSequence, errorlog, bStrict))
            return true;
        r.m_bItemReadFailed = true;
        return false;
    }
    static bool Write(const Impl& r, AttributeManager& manager, ErrorLog& errorlog)
    {
        return WriteItems(Info(), r.*pList, manager, errorlog);
    }
    // The first item that fails its check ends the check with the list's message.
    static bool Validate(const Impl& r, ErrorLog& errorlog)
    {
        AttributeManager scratch;
        AttributeManager& manager = r.m_pValidating ? *r.m_pValidating : scratch;
        const Tag tag(pInfo->nGroup, pInfo->nElement);
        bool bValid = true;
        {
            ErrorLogPathScope path(errorlog, tag);
            const Array1D<Item>& items = r.*pList;
            for (uint32_t i = 0; i < items.GetSize() && bValid; ++i)
                bValid = const_cast<Item&>(items[i]).IsValid(manager, errorlog);
        }
        if (!bValid)
            LogError(errorlog, "SQ", tag, pInfo->pInvalid);
        return bValid;
    }
    static bool Equal(const Impl& a, const Impl& b)
    {
        if (a.*pHas != b.*pHas)
            return false;
        return !(a.*pHas) || a.*pList == b.*pList;
    }
    static void Free(Impl& r)
    {
        (r.*pList).FreeMemory();
        r.*pHas = false;
    }
    static bool IsEmpty(const Impl& r) { return !(r.*pHas) || (r.*pList).GetSize() == 0; }

    static constexpr HandOps kOps = {&Read, &Write, &Validate, &Equal, &Free, &IsEmpty};
};

typedef ReferenceOps<ImageItem, &Impl::m_vReferencedImages, &Impl::m_bHasReferencedImages, &kReferencedImages>
    ReferencedImageOps;
typedef ReferenceOps<ImageItem, &Impl::m_vSourceImages, &Impl::m_bHasSourceImages, &kSourceImages> SourceImageOps;
typedef ReferenceOps<InstanceItem, &Impl::m_vReferencedInstances, &Impl::m_bHasReferencedInstances,
                     &kReferencedInstances>
    ReferencedInstanceOps;

// ---- The fields ---------------------------------------------------------------------

constexpr FieldHooks<Impl> Optional(bool Impl::*pPresent, bool (*pValidate)(const Impl&, ErrorLog&) = nullptr)
{
    return {pPresent, nullptr, nullptr, true, nullptr, pValidate};
}
constexpr FieldHooks<Impl> kAlways = {nullptr, nullptr, nullptr, true, nullptr, nullptr};

// Required values: read by hand (ReadRequired), written always.
constexpr FieldOf<Impl, std::int32_t, IntegerText> kInstanceNumber(
    &Impl::m_nInstanceNumber,
    {0x0020, 0x0013, "Instance Number", "IS", enumType2, enumReadNone, enumWriteValue, enumValidateNone,
     {nullptr, nullptr, nullptr, "Invalid instance number", nullptr, nullptr}},
    kAlways);
constexpr FieldOf<Impl, DcsDate> kContentDate(
    &Impl::m_strContentDate,
    {0x0008, 0x0023, "Content Date", "DA", enumType2, enumReadNone, enumWriteValue, enumValidateFilled,
     {nullptr, nullptr, nullptr, "Invalid content date", "Content Date is invalid", nullptr}},
    kAlways);
constexpr FieldOf<Impl, DcsTime> kContentTime(
    &Impl::m_strContentTime,
    {0x0008, 0x0033, "Content Time", "TM", enumType2, enumReadNone, enumWriteValue, enumValidateFilled,
     {nullptr, nullptr, nullptr, "Invalid content time", "Content Time is invalid", nullptr}},
    kAlways);
constexpr FieldOf<Impl, DcsCodeString> kBurnedInAnnotation(
    &Impl::m_strBurnedInAnnotation,
    {0x0028, 0x0301, "Burned in Annotation", "CS", enumType2, enumReadNone, enumWriteValue, enumValidateNone,
     {nullptr, nullptr, nullptr, "Invalid burned in annotation", nullptr, nullptr}},
    {nullptr, nullptr, nullptr, true, nullptr, &ValidateBurnedIn});
constexpr FieldOf<Impl, DcsCodeString> kLossyImageCompression(
    &Impl::m_strLossyImageCompression,
    {0x0028, 0x2110, "Lossy Image Compression", "CS", enumType2, enumReadNone, enumWriteValue, enumValidateNone,
     {nullptr, nullptr, nullptr, "Invalid lossy image compression", nullptr, nullptr}},
    {nullptr, nullptr, nullptr, true, nullptr, &ValidateLossy});
constexpr HandField kRatiosAndMethods(
    {0x0028, 0x2112, "Lossy Image Compression Ratio", "DS", enumType3, enumReadNone, enumWriteNone,
     enumValidateNone, {}},
    {nullptr, &WriteRatiosAndMethods, &ValidateRatiosAndMethods, &EqualRatiosAndMethods, &FreeRatiosAndMethods,
     &NoRatiosToWrite});

// Optional single values: one value taken, another count reported (the read goes on).
constexpr FieldOf<Impl, std::int32_t, IntegerText> kAcquisitionNumber(
    &Impl::m_nAcquisitionNumber,
    {0x0020, 0x0012, "Acquisition Number", "IS", enumType3, enumReadOneValue, enumWriteValue, enumValidateNone,
     {nullptr, "Acquisition Number must have 1 value", nullptr, "Invalid acquisition number", nullptr, nullptr}},
    Optional(&Impl::m_bHasAcquisitionNumber));
constexpr FieldOf<Impl, DcsString, PlainText> kAcquisitionDateTime(
    &Impl::m_strAcquisitionDateTime,
    {0x0008, 0x002A, "Acquisition Date Time", "DT", enumType3, enumReadOneValue, enumWriteUnchecked,
     enumValidateNone, {nullptr, "Acquisition DateTime must have 1 value", nullptr, nullptr, nullptr, nullptr}},
    Optional(&Impl::m_bHasAcquisitionDateTime, &ValidateAcquisitionDateTime));
constexpr FieldOf<Impl, double> kAcquisitionDuration(
    &Impl::m_fAcquisitionDuration,
    {0x0018, 0x9073, "Acquisition Duration", "FD", enumType3, enumReadOneValue, enumWriteValue, enumValidateNone,
     {nullptr, "Acquisition Duration must have 1 value", nullptr, "Invalid acquisition duration", nullptr,
      nullptr}},
    Optional(&Impl::m_bHasAcquisitionDuration));
constexpr HandField kReferencedImageSequence(
    {0x0008, 0x1140, "Referenced Image Sequence", "SQ", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}},
    ReferencedImageOps::kOps);
constexpr FieldOf<Impl, DcsShortText> kDerivationDescription(
    &Impl::m_strDerivationDescription,
    {0x0008, 0x2111, "Derivation Description", "ST", enumType3, enumReadOneValue, enumWriteValue,
     enumValidateFilled,
     {nullptr, "Derivation Description must have 1 value", nullptr, "Invalid derivation description",
      "Derivation Description is invalid", nullptr}},
    Optional(&Impl::m_bHasDerivationDescription));
constexpr HandField kDerivationCodes(
    {0x0008, 0x9215, "Derivation Code Sequence", "SQ", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}},
    {&ReadDerivationCodes, &WriteDerivationCodes, &ValidateDerivationCodes, &EqualDerivationCodes,
     &FreeDerivationCodes, &NoDerivationCodes});
constexpr HandField kSourceImageSequence(
    {0x0008, 0x2112, "Source Image Sequence", "SQ", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}},
    SourceImageOps::kOps);
constexpr HandField kReferencedInstanceSequence(
    {0x0008, 0x114A, "SOP Instance References Sequence", "SQ", enumType3, enumReadNone, enumWriteNone,
     enumValidateNone, {}},
    ReferencedInstanceOps::kOps);
constexpr FieldOf<Impl, std::int32_t, IntegerText> kImagesInAcquisition(
    &Impl::m_nImagesInAcquisition,
    {0x0020, 0x1002, "Number of Images in Acquisition", "IS", enumType3, enumReadOneValue, enumWriteValue,
     enumValidateNone,
     {nullptr, "Number of Images in Acquisition must have 1 value", nullptr,
      "Invalid number of images in acquisition", nullptr, nullptr}},
    Optional(&Impl::m_bHasImagesInAcquisition));
constexpr FieldOf<Impl, DcsLongText> kImageComments(
    &Impl::m_strImageComments,
    {0x0020, 0x4000, "Image Comments", "LT", enumType3, enumReadOneValue, enumWriteValue, enumValidateFilled,
     {nullptr, "Image Comments must have 1 value", nullptr, "Invalid image comments", "Image Comments is invalid",
      nullptr}},
    Optional(&Impl::m_bHasImageComments));
constexpr FieldOf<Impl, DcsCodeString> kQualityControlImage(
    &Impl::m_strQualityControlImage,
    {0x0028, 0x0300, "Quality Control Image", "CS", enumType3, enumReadOneValue, enumWriteValue, enumValidateNone,
     {nullptr, "Quality Image Control must have 1 value", nullptr, "Invalid quality image control", nullptr,
      nullptr}},
    Optional(&Impl::m_bHasQualityControlImage, &ValidateQualityControl));
constexpr HandField kIcon(
    {0x0088, 0x0200, "Icon Image Sequence", "SQ", enumType3, enumReadNone, enumWriteNone, enumValidateNone, {}},
    {&ReadIcon, &WriteIcon, &ValidateIcon, &EqualIcon, &FreeIcon, &NoIcon});
constexpr FieldOf<Impl, DcsCodeString> kPresentationLUTShape(
    &Impl::m_strPresentationLUTShape,
    {0x2050, 0x0020, "Presentation LUT Shape", "CS", enumType3, enumReadOneValue, enumWriteValue,
     enumValidateFilled,
     {nullptr, "Presentation LUT Shape must have 1 value", nullptr, "Invalid presentation LUT shape",
      "Presentation LUT Shape is invalid", nullptr}},
    Optional(&Impl::m_bHasPresentationLUTShape));

// The optional part of the read, in read order.
constexpr const Field<Impl>* kReadFields[] = {
    &kAcquisitionNumber, &kAcquisitionDateTime, &kAcquisitionDuration, &kReferencedImageSequence,
    &kDerivationDescription, &kDerivationCodes, &kSourceImageSequence, &kReferencedInstanceSequence,
    &kImagesInAcquisition, &kImageComments, &kQualityControlImage, &kIcon, &kPresentationLUTShape};
constexpr FieldTable<Impl> kReadTable(kReadFields);

// Every value, in write and validation order (also the comparison and the reset).
constexpr const Field<Impl>* kFields[] = {
    &kInstanceNumber, &kContentDate, &kContentTime, &kAcquisitionNumber, &kAcquisitionDateTime,
    &kAcquisitionDuration, &kReferencedImageSequence, &kDerivationDescription, &kDerivationCodes,
    &kSourceImageSequence, &kReferencedInstanceSequence, &kImagesInAcquisition, &kImageComments,
    &kQualityControlImage, &kBurnedInAnnotation, &kLossyImageCompression, &kRatiosAndMethods, &kIcon,
    &kPresentationLUTShape};
constexpr FieldTable<Impl> kTable(kFields);

// ---- Reading ------------------------------------------------------------------------

struct Required {
    uint16_t nGroup;
    uint16_t nElement;
    const char* pVR;
    const char* pMissing;
    const char* pCount;
};

const Required kRequired[] = {
    {0x0020, 0x0013, "IS", "Missing required attribute: Image Instance Number",
     "Image Instance Number must have 1 value"},
    {0x0008, 0x0023, "DA", "Missing required attribute: Content Date", "Content Date must have 1 value"},
    {0x0008, 0x0033, "TM", "Missing required attribute: Content Time", "Content Time must have 1 value"},
    {0x0028, 0x0301, "CS", "Missing required attribute: Burned In Annotation", "Burned In Annotation must have 1 value"},
    {0x0028, 0x2110, "CS", "Missing required attribute: Lossy Image Compression",
     "Lossy Image Compression must have 1 value"},
};

// The values of a present attribute with the given count rule, or the messages.
bool FindString(const Tag& tag, const char* pVR, bool bAtLeast, AttributeManager& manager, ErrorLog& errorlog,
                const char* pMissing, const char* pCount, AttributeString*& pAttribute)
{
    return FindAttributeCheckVM<AttributeString>(tag, DcsString(pVR), 1, pAttribute, manager, errorlog, true, pMissing,
                                                 pCount, bAtLeast, false, false) &&
           pAttribute;
}

// The five required values; the first failure ends the read. A lenient read takes
// only those present.
bool ReadRequired(Impl& r, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    for (size_t i = 0; i < sizeof(kRequired) / sizeof(kRequired[0]); ++i) {
        const Required& req = kRequired[i];
        const Tag tag(req.nGroup, req.nElement);
        if (!bStrict && !manager.HasAttribute(tag))
            continue;
        AttributeString* pAttribute = nullptr;
        if (!FindString(tag, req.pVR, false, manager, errorlog, req.pMissing, req.pCount, pAttribute))
            return false;
        DcsString text;
        pAttribute->GetValue(text);
        switch (i) {
        case 0:
            IntegerText::Load(text, r.m_nInstanceNumber);
            break;
        case 1:
            r.m_strContentDate = DcsDate(text);
            break;
        case 2:
            r.m_strContentTime = DcsTime(text);
            break;
        case 3:
            r.m_strBurnedInAnnotation = DcsCodeString(text);
            break;
        default:
            r.m_strLossyImageCompression = DcsCodeString(text);
            break;
        }
    }
    return true;
}

// Ratios, then methods, each with at least one value; their texts replace the held ones.
bool ReadRatiosAndMethods(Impl& r, AttributeManager& manager, ErrorLog& errorlog, bool bOnlyPresent)
{
    AttributeString* pAttribute = nullptr;
    if (!bOnlyPresent || manager.HasAttribute(kRatiosTag)) {
        if (!FindString(kRatiosTag, "DS", true, manager, errorlog, "Missing required attribute: Compression Ratios",
                        "Compression Ratios must have at least 1 value", pAttribute))
            return false;
        pAttribute->GetValue(r.m_vLossyRatios);
    }
    if (!bOnlyPresent || manager.HasAttribute(kMethodsTag)) {
        if (!FindString(kMethodsTag, "CS", true, manager, errorlog, "Missing required attribute: Compression Methods",
                        "Compression Methods must have at least 1 value", pAttribute))
            return false;
        pAttribute->GetValue(r.m_vLossyMethods);
    }
    return true;
}

bool ReadAttributes(Impl& r, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const bool bWasLossless = r.m_strLossyImageCompression == "00";
    if (!ReadRequired(r, manager, errorlog, bStrict))
        return false;
    const bool bLossy = !(r.m_strLossyImageCompression == "00");
    if (bStrict || bWasLossless) {
        if (bLossy && !ReadRatiosAndMethods(r, manager, errorlog, false))
            return false;
    } else if (!bLossy) {
        FreeRatiosAndMethods(r);
    } else if (!ReadRatiosAndMethods(r, manager, errorlog, true)) {
        // A lossy image updated: the ratios and methods the data set carries replace the held ones.
        return false;
    }
    r.m_bItemReadFailed = false;
    kReadTable.Read(r, manager, errorlog, bStrict);
    const bool bRead = !r.m_bItemReadFailed;
    r.m_bItemReadFailed = false;
    return bRead;
}

}  // namespace

// ---- Construction, copies, comparison ---------------------------------------------------

GeneralImageModule::GeneralImageModule() = default;

GeneralImageModule::GeneralImageModule(const GeneralImageModule& module) = default;

GeneralImageModule::~GeneralImageModule() = default;

GeneralImageModule& GeneralImageModule::operator=(const GeneralImageModule& module)
{
    if (this == &module)
        return *this;
    m_pImpl = module.m_pImpl;
    ImageType::operator=(module);
    return *this;
}

bool GeneralImageModule::operator==(const GeneralImageModule& module) const
{
    return kTable.Equal(*m_pImpl, *module.m_pImpl);
}

bool GeneralImageModule::operator!=(const GeneralImageModule& module) const
{
    return !(*this == module);
}

// ---- Module operations ----------------------------------------------------------------

void GeneralImageModule::FreeMemory()
{
    kTable.Free(*m_pImpl);
    m_pImpl->SetDefaults();
    ImageType::FreeMemory();
}

bool GeneralImageModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!ReadAttributes(*m_pImpl, manager, errorlog, true))
        return false;
    return ImageType::SetAttributes(manager, errorlog);
}

bool GeneralImageModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!kTable.Write(*m_pImpl, manager, errorlog).AllFieldsOk())
        return false;
    return ImageType::GetAttributes(manager, errorlog);
}

bool GeneralImageModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!ReadAttributes(*m_pImpl, manager, errorlog, false))
        return false;
    return ImageType::UpdateAttributes(manager, errorlog);
}

bool GeneralImageModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    m_pImpl->m_pValidating = &manager;
    const bool bValid = kTable.Validate(*m_pImpl, errorlog).AllFieldsOk();
    m_pImpl->m_pValidating = nullptr;
    if (!bValid)
        return false;
    return ImageType::IsValid(manager, errorlog);
}

// ---- Values ---------------------------------------------------------------------------

bool GeneralImageModule::SetAcquisitionDateTime(const DcsDateTime& dtAcquisition)
{
    m_pImpl->m_bHasAcquisitionDateTime = true;
    return dtAcquisition.Get(m_pImpl->m_strAcquisitionDateTime);
}

bool GeneralImageModule::SetAcquisitionDuration(double fDuration)
{
    m_pImpl->m_fAcquisitionDuration = fDuration;
    m_pImpl->m_bHasAcquisitionDuration = true;
    return true;
}

bool GeneralImageModule::SetPresentationLUTShape(PRESENTATION_LUT_SHAPE nShape)
{
    m_pImpl->m_strPresentationLUTShape =
        DcsCodeString(nShape == enumIdentity ? "IDENTITY" : nShape == enumInverse ? "INVERSE" : "");
    m_pImpl->m_bHasPresentationLUTShape = true;
    return true;
}

bool GeneralImageModule::SetInstanceNumber(std::int32_t nInstanceNumber)
{
    m_pImpl->m_nInstanceNumber = nInstanceNumber;
    return true;
}

std::int32_t GeneralImageModule::GetInstanceNumber() const
{
    return m_pImpl->m_nInstanceNumber;
}

DcsString GeneralImageModule::GetInstanceNumberAsString() const
{
    return DcsInteger(m_pImpl->m_nInstanceNumber);
}

bool GeneralImageModule::SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime)
{
    m_pImpl->m_strContentDate = strDate;
    m_pImpl->m_strContentTime = strTime;
    return true;
}

DcsDate GeneralImageModule::GetContentDate() const
{
    return m_pImpl->m_strContentDate;
}

DcsTime GeneralImageModule::GetContentTime() const
{
    return m_pImpl->m_strContentTime;
}

bool GeneralImageModule::SetAcquisitionNumber(std::int32_t nAcquisitionNumber)
{
    m_pImpl->m_nAcquisitionNumber = nAcquisitionNumber;
    m_pImpl->m_bHasAcquisitionNumber = true;
    return true;
}

std::int32_t GeneralImageModule::GetAcquisitionNumber() const
{
    return m_pImpl->m_bHasAcquisitionNumber ? m_pImpl->m_nAcquisitionNumber : 0;
}

DcsString GeneralImageModule::GetAcquisitionNumberAsString() const
{
    return m_pImpl->m_bHasAcquisitionNumber ? DcsString(DcsInteger(m_pImpl->m_nAcquisitionNumber)) : DcsString();
}

bool GeneralImageModule::HasAcquisitionNumber() const
{
    return m_pImpl->m_bHasAcquisitionNumber;
}

void GeneralImageModule::DeleteAcquisitionNumber()
{
    kAcquisitionNumber.Free(*m_pImpl);
}

DcsDateTime GeneralImageModule::GetAcquisitionDateTime() const
{
    DcsDateTime parsed;
    if (m_pImpl->m_bHasAcquisitionDateTime && !m_pImpl->m_strAcquisitionDateTime.IsEmpty() &&
        parsed.Set(m_pImpl->m_strAcquisitionDateTime))
        return parsed;
    return DcsDateTime();
}

void GeneralImageModule::DeleteAcquisitionDateTime()
{
    kAcquisitionDateTime.Free(*m_pImpl);
}

double GeneralImageModule::GetAcquisitionDuration() const
{
    return m_pImpl->m_bHasAcquisitionDuration ? m_pImpl->m_fAcquisitionDuration : 0.0;
}

bool GeneralImageModule::HasAcquisitionDuration() const
{
    return m_pImpl->m_bHasAcquisitionDuration;
}

void GeneralImageModule::DeleteAcquisitionDuration()
{
    kAcquisitionDuration.Free(*m_pImpl);
}

bool GeneralImageModule::SetDerivationDescription(const DcsString& strDescription)
{
    m_pImpl->m_strDerivationDescription = DcsShortText(strDescription);
    m_pImpl->m_bHasDerivationDescription = true;
    return true;
}

DcsString GeneralImageModule::GetDerivationDescription() const
{
    return m_pImpl->m_bHasDerivationDescription ? DcsString(m_pImpl->m_strDerivationDescription) : DcsString();
}

bool GeneralImageModule::HasDerivationDescription() const
{
    return m_pImpl->m_bHasDerivationDescription;
}

void GeneralImageModule::DeleteDerivationDescription()
{
    kDerivationDescription.Free(*m_pImpl);
}

bool GeneralImageModule::SetNumberOfImagesInAcquisition(std::int32_t nImages)
{
    m_pImpl->m_nImagesInAcquisition = nImages;
    m_pImpl->m_bHasImagesInAcquisition = true;
    return true;
}

std::int32_t GeneralImageModule::GetNumberOfImagesInAcquisition() const
{
    return m_pImpl->m_bHasImagesInAcquisition ? m_pImpl->m_nImagesInAcquisition : 0;
}

DcsString GeneralImageModule::GetNumberOfImagesInAcquisitionAsString() const
{
    return m_pImpl->m_bHasImagesInAcquisition ? DcsString(DcsInteger(m_pImpl->m_nImagesInAcquisition)) : DcsString();
}

void GeneralImageModule::DeleteNumberOfImagesInAcquisition()
{
    kImagesInAcquisition.Free(*m_pImpl);
}

bool GeneralImageModule::SetImageComments(const DcsString& strComments)
{
    m_pImpl->m_strImageComments = DcsLongText(strComments);
    m_pImpl->m_bHasImageComments = true;
    return true;
}

DcsString GeneralImageModule::GetImageComments() const
{
    return m_pImpl->m_bHasImageComments ? DcsString(m_pImpl->m_strImageComments) : DcsString();
}

void GeneralImageModule::DeleteImageComments()
{
    kImageComments.Free(*m_pImpl);
}

bool GeneralImageModule::SetQualityControlImage(bool bQualityControl)
{
    m_pImpl->m_strQualityControlImage = DcsCodeString(bQualityControl ? "YES" : "NO");
    m_pImpl->m_bHasQualityControlImage = true;
    return true;
}

bool GeneralImageModule::IsQualityControlImage() const
{
    return m_pImpl->m_bHasQualityControlImage && m_pImpl->m_strQualityControlImage == "YES";
}

DcsString GeneralImageModule::GetQualityControlImage() const
{
    return m_pImpl->m_bHasQualityControlImage ? DcsString(m_pImpl->m_strQualityControlImage) : DcsString();
}

void GeneralImageModule::DeleteQualityControlImage()
{
    kQualityControlImage.Free(*m_pImpl);
}

bool GeneralImageModule::SetBurnedInAnnotation(bool bBurnedIn)
{
    m_pImpl->m_strBurnedInAnnotation = DcsCodeString(bBurnedIn ? "YES" : "NO");
    return true;
}

bool GeneralImageModule::HasBurnedInAnnotation() const
{
    return m_pImpl->m_strBurnedInAnnotation == "YES";
}

DcsString GeneralImageModule::GetBurnedInAnnotation() const
{
    return m_pImpl->m_strBurnedInAnnotation;
}

bool GeneralImageModule::IsLossyImageCompression() const
{
    return !(m_pImpl->m_strLossyImageCompression == "00");
}

DcsString GeneralImageModule::GetLossyImageCompression() const
{
    return m_pImpl->m_strLossyImageCompression;
}

bool GeneralImageModule::GetLossyImageCompressionRatios(Array1D<float>& vRatios) const
{
    const Array1D<DcsString>& texts = m_pImpl->m_vLossyRatios;
    vRatios.FreeMemory();
    if (texts.GetSize() == 0)
        return true;
    if (!vRatios.SetSize(texts.GetSize(), false))
        return false;
    bool bConverted = true;
    for (uint32_t i = 0; i < texts.GetSize(); ++i) {
        float fRatio = 0.0f;
        if (!texts[i].GetAsFloat(fRatio)) {
            fRatio = 0.0f;
            bConverted = false;
        }
        vRatios[i] = fRatio;
    }
    return bConverted;
}

bool GeneralImageModule::GetLossyImageCompressionRatios(Array1D<DcsString>& vRatios) const
{
    vRatios = m_pImpl->m_vLossyRatios;
    return true;
}

bool GeneralImageModule::GetLossyImageCompressionMethods(Array1D<LOSSY_IMAGE_COMPRESSION_METHOD>& vMethods) const
{
    const Array1D<DcsString>& texts = m_pImpl->m_vLossyMethods;
    if (!vMethods.SetSize(texts.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < texts.GetSize(); ++i)
        vMethods[i] = LossyImageCompressionMethodFromString(texts[i]);
    return true;
}

bool GeneralImageModule::GetLossyImageCompressionMethods(Array1D<DcsString>& vMethods) const
{
    vMethods = m_pImpl->m_vLossyMethods;
    return true;
}

bool GeneralImageModule::SetIconImage(const IconImage& icon)
{
    m_pImpl->m_icon = icon;
    m_pImpl->m_bHasIcon = true;
    return true;
}

bool GeneralImageModule::GetIconImage(IconImage& icon) const
{
    if (!m_pImpl->m_bHasIcon)
        return false;
    icon = m_pImpl->m_icon;
    return true;
}

IconImage* GeneralImageModule::GetIconImage()
{
    return m_pImpl->m_bHasIcon ? &m_pImpl->m_icon : nullptr;
}

const IconImage* GeneralImageModule::GetIconImage() const
{
    return m_pImpl->m_bHasIcon ? &m_pImpl->m_icon : nullptr;
}

void GeneralImageModule::AllocateIconImage()
{
    if (!m_pImpl->m_bHasIcon) {
        m_pImpl->m_icon.FreeMemory();
        m_pImpl->m_bHasIcon = true;
    }
}

void GeneralImageModule::DeleteIconImage()
{
    FreeIcon(*m_pImpl);
}

GeneralImageModule::PRESENTATION_LUT_SHAPE GeneralImageModule::GetPresentationLUTShape() const
{
    if (!m_pImpl->m_bHasPresentationLUTShape)
        return enumUnknownPresentationLutShape;
    if (m_pImpl->m_strPresentationLUTShape == "IDENTITY")
        return enumIdentity;
    if (m_pImpl->m_strPresentationLUTShape == "INVERSE")
        return enumInverse;
    return enumUnknownPresentationLutShape;
}

DcsString GeneralImageModule::GetPresentationLUTShapeAsString() const
{
    return m_pImpl->m_bHasPresentationLUTShape ? DcsString(m_pImpl->m_strPresentationLUTShape) : DcsString();
}

void GeneralImageModule::DeletePresentationLUTShape()
{
    kPresentationLUTShape.Free(*m_pImpl);
}

// ---- Image and instance reference sequences -----------------------------------------

namespace {

template <class Item>
Array1D<Item>& PresentList(Array1D<Item>& vList, bool& bHas)
{
    bHas = true;
    return vList;
}

template <class Item>
bool SetList(Array1D<Item>& vList, bool& bHas, const Array1D<Item>& vItems)
{
    bHas = true;
    if (&vItems != &vList)
        vList = vItems;
    return true;
}

template <class Item>
bool CopyList(const Array1D<Item>& vList, bool bHas, Array1D<Item>& vItems)
{
    if (!bHas)
        return false;
    if (&vItems != &vList)
        vItems = vList;
    return true;
}

template <class Item>
void AllocateList(Array1D<Item>& vList, bool& bHas, std::uint32_t nItems)
{
    bHas = true;
    vList.FreeMemory();
    if (nItems != 0)
        vList.SetSize(nItems, false);
}

}  // namespace

Array1D<GeneralImageModule::ImageSequenceItem>& GeneralImageModule::GetReferencedImageSequence()
{
    return PresentList(m_pImpl->m_vReferencedImages, m_pImpl->m_bHasReferencedImages);
}

const Array1D<GeneralImageModule::ImageSequenceItem>& GeneralImageModule::GetReferencedImageSequence() const
{
    m_pImpl->m_bHasReferencedImages = true;
    return m_pImpl->m_vReferencedImages;
}

bool GeneralImageModule::SetReferencedImageSequence(const Array1D<ImageSequenceItem>& vItems)
{
    return SetList(m_pImpl->m_vReferencedImages, m_pImpl->m_bHasReferencedImages, vItems);
}

bool GeneralImageModule::GetReferencedImageSequence(Array1D<ImageSequenceItem>& vItems) const
{
    return CopyList(m_pImpl->m_vReferencedImages, m_pImpl->m_bHasReferencedImages, vItems);
}

void GeneralImageModule::AllocateReferencedImageSequence(std::uint32_t nItems)
{
    AllocateList(m_pImpl->m_vReferencedImages, m_pImpl->m_bHasReferencedImages, nItems);
}

void GeneralImageModule::DeleteReferencedImageSequence()
{
    ReferencedImageOps::Free(*m_pImpl);
}

Array1D<GeneralImageModule::ImageSequenceItem>& GeneralImageModule::GetSourceImageSequence()
{
    return PresentList(m_pImpl->m_vSourceImages, m_pImpl->m_bHasSourceImages);
}

const Array1D<GeneralImageModule::ImageSequenceItem>& GeneralImageModule::GetSourceImageSequence() const
{
    m_pImpl->m_bHasSourceImages = true;
    return m_pImpl->m_vSourceImages;
}

bool GeneralImageModule::SetSourceImageSequence(const Array1D<ImageSequenceItem>& vItems)
{
    return SetList(m_pImpl->m_vSourceImages, m_pImpl->m_bHasSourceImages, vItems);
}

bool GeneralImageModule::GetSourceImageSequence(Array1D<ImageSequenceItem>& vItems) const
{
    return CopyList(m_pImpl->m_vSourceImages, m_pImpl->m_bHasSourceImages, vItems);
}

void GeneralImageModule::AllocateSourceImageSequence(std::uint32_t nItems)
{
    AllocateList(m_pImpl->m_vSourceImages, m_pImpl->m_bHasSourceImages, nItems);
}

void GeneralImageModule::DeleteSourceImageSequence()
{
    SourceImageOps::Free(*m_pImpl);
}

Array1D<GeneralImageModule::ReferencedInstanceSequenceItem>& GeneralImageModule::GetReferencedInstanceSequence()
{
    return PresentList(m_pImpl->m_vReferencedInstances, m_pImpl->m_bHasReferencedInstances);
}

const Array1D<GeneralImageModule::ReferencedInstanceSequenceItem>&
GeneralImageModule::GetReferencedInstanceSequence() const
{
    m_pImpl->m_bHasReferencedInstances = true;
    return m_pImpl->m_vReferencedInstances;
}

bool GeneralImageModule::SetReferencedInstanceSequence(const Array1D<ReferencedInstanceSequenceItem>& vItems)
{
    return SetList(m_pImpl->m_vReferencedInstances, m_pImpl->m_bHasReferencedInstances, vItems);
}

bool GeneralImageModule::GetReferencedInstanceSequence(Array1D<ReferencedInstanceSequenceItem>& vItems) const
{
    return CopyList(m_pImpl->m_vReferencedInstances, m_pImpl->m_bHasReferencedInstances, vItems);
}

void GeneralImageModule::AllocateReferencedInstanceSequence(std::uint32_t nItems)
{
    AllocateList(m_pImpl->m_vReferencedInstances, m_pImpl->m_bHasReferencedInstances, nItems);
}

void GeneralImageModule::DeleteReferencedInstanceSequence()
{
    ReferencedInstanceOps::Free(*m_pImpl);
}

// ---- Derivation Code Sequence -----------------------------------------------------------

Array1D<PurposeOfReferenceImageDerivation>& GeneralImageModule::GetDerivationCodeSequence()
{
    m_pImpl->m_bHasDerivationCodes = true;
    return m_pImpl->m_vDerivationCodes;
}

const Array1D<PurposeOfReferenceImageDerivation>& GeneralImageModule::GetDerivationCodeSequence() const
{
    m_pImpl->m_bHasDerivationCodes = true;
    return m_pImpl->m_vDerivationCodes;
}

bool GeneralImageModule::SetDerivationCodeSequence(const Array1D<PurposeOfReferenceImageDerivation>& vCodes)
{
    m_pImpl->m_bHasDerivationCodes = true;
    if (&vCodes != &m_pImpl->m_vDerivationCodes)
        m_pImpl->m_vDerivationCodes = vCodes;
    return true;
}

bool GeneralImageModule::GetDerivationCodeSequence(Array1D<CodeSequence>& vCodes) const
{
    if (!m_pImpl->m_bHasDerivationCodes)
        return false;
    const Array1D<PurposeOfReferenceImageDerivation>& codes = m_pImpl->m_vDerivationCodes;
    vCodes.FreeMemory();
    if (codes.GetSize() == 0)
        return true;
    if (!vCodes.SetSize(codes.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < codes.GetSize(); ++i)
        vCodes[i] = codes[i];
    return true;
}

void GeneralImageModule::AllocateDerivationCodeSequence(std::uint32_t nCodes)
{
    m_pImpl->m_bHasDerivationCodes = true;
    m_pImpl->m_vDerivationCodes.FreeMemory();
    if (nCodes != 0)
        m_pImpl->m_vDerivationCodes.SetSize(nCodes, false);
}

void GeneralImageModule::DeleteDerivationCodeSequence()
{
    FreeDerivationCodes(*m_pImpl);
}

// ---- Method texts -------------------------------------------------------------------------

namespace {
const char* const kMethodTexts[] = {"", "ISO_10918_1", "ISO_14495_1", "ISO_15444_1", "ISO_13818_2"};
}

DcsString GeneralImageModule::LossyImageCompressionMethodToString(LOSSY_IMAGE_COMPRESSION_METHOD nMethod)
{
    if (nMethod < enumISO_10918_1 || nMethod > enumISO_13818_2)
        return DcsString("");
    return DcsString(kMethodTexts[nMethod]);
}

GeneralImageModule::LOSSY_IMAGE_COMPRESSION_METHOD GeneralImageModule::LossyImageCompressionMethodFromString(
    const DcsString& strMethod)
{
    for (int n = enumISO_10918_1; n <= enumISO_13818_2; ++n)
        if (strMethod == kMethodTexts[n])
            return static_cast<LOSSY_IMAGE_COMPRESSION_METHOD>(n);
    return enumUnknownLossyImageCompressionMethod;
}

}  // namespace ZORVA
