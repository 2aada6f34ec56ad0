// Reading the image pixel macro from an AttributeManager (strict and lenient), writing
// it into one and validating it. Pixel data move out of a manager that moves data on
// read and into a manager that adds by reference without a copy.
#include <cstdint>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "core/Array1D.h"
#include "core/DcsNumeric.h"
#include "core/ErrorLog.h"
#include "modules/ImagePixelMacroImpl.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

namespace {

typedef ImagePixelMacro::ImplImagePixelMacro Record;

const Tag kSopClassTag(0x0008, 0x0016);
const Tag kProviderURLTag(0x0028, 0x7FE0);
const Tag kAspectRatioTag(0x0028, 0x0034);
const Tag kICCProfileTag(0x0028, 0x2000);

void AddError(ErrorLog& log, const char* pVR, const Tag& tag, const char* pMessage)
{
    log.AddError(DcsString(pVR), tag, DcsString(pMessage));
}

// The pixel data widths the SOP class asks for.
struct WidthFlags
{
    bool b16 = false, b32 = false, b64 = false, bFloat = false;
};

// SOP Class UID of the manager or of its top-level manager. Its absence is an error when a
// log is given; the lenient read passes none, as it only uses the flags to choose between
// pixel data of several widths.
WidthFlags ReadWidthFlags(AttributeManager& manager, ErrorLog* pLog)
{
    WidthFlags flags;
    AttributeString* pSopClass = nullptr;
    DcsString strUID;
    if (!manager.FindAttribute(kSopClassTag, pSopClass, true) || !pSopClass) {
        if (pLog) AddError(*pLog, "UI", kSopClassTag, "Missing required attribute SOP Class UID");
        return flags;
    }
    if (!pSopClass->GetValue(strUID)) return flags;
    flags.b16 = Is16BitPixelDataSopClassUID(strUID);
    flags.b32 = Is32BitPixelDataSopClassUID(strUID);
    flags.b64 = Is64BitPixelDataSopClassUID(strUID);
    flags.bFloat = Is32BitFloatPixelDataSopClassUID(strUID);
    return flags;
}

// One unsigned 16-bit description value.
struct Scalar
{
    std::uint16_t nElement;
    const char* pName;
    const char* pMissing;
    const char* pNoValue;
    std::uint16_t Record::*pMember;
};

const Scalar kSamples = {0x0002, "Samples Per Pixel", "Missing required attribute: samples per pixel",
                         "Samples per pixel must have a value", &Record::m_nSamplesPerPixel};
const Scalar kRows = {0x0010, "Number of Rows", "Missing required attribute: rows", "Rows must have a value",
                      &Record::m_nRows};
const Scalar kColumns = {0x0011, "Number of Columns", "Missing required attribute: columns",
                         "Columns must have a value", &Record::m_nColumns};
const Scalar kBitsAllocated = {0x0100, "Bits Allocated", "Missing required attribute: bits allocated",
                               "Bits allocated must have a value", &Record::m_nBitsAllocated};
const Scalar kHighBit = {0x0102, "High Bit", "Missing required attribute: high bit", "High bit must have a value",
                         &Record::m_nHighBit};
const Scalar kBitsStored = {0x0101, "Bits Stored", "Missing required attribute: bits stored",
                            "Bits stored must have a value", &Record::m_nBitsStored};
const Scalar kPlanar = {0x0006, "Planar Configuration", "Missing required attribute: planar configuration",
                        "Planar configuration must have a value", &Record::m_nPlanarConfiguration};
const Scalar kRepresentation = {0x0103, "Pixel Representation", "Missing required attribute: pixel representation",
                                "Pixel representation must have a value", &Record::m_nPixelRepresentation};

// Reads one description value into nValue; false (and the message) when it cannot.
bool ReadScalar(const Scalar& s, AttributeManager& manager, ErrorLog& log, std::uint16_t& nValue)
{
    const Tag tag(0x0028, s.nElement);
    AttributeUnsignedInt16Bit attribute;
    if (!manager.GetAttribute(tag, attribute, false)) {
        AddError(log, "US", tag, s.pMissing);
        return false;
    }
    if (!attribute.GetValue(nValue)) {
        AddError(log, "US", tag, s.pNoValue);
        return false;
    }
    return true;
}

const Tag kPhotometricTag(0x0028, 0x0004);

bool ReadPhotometric(Record& r, AttributeManager& manager, ErrorLog& log)
{
    AttributeString attribute;
    if (!manager.GetAttribute(kPhotometricTag, attribute, false)) {
        AddError(log, "CS", kPhotometricTag, "Missing required attribute: photometric interpretation");
        return false;
    }
    DcsString strText;
    if (!attribute.GetValue(strText)) {
        AddError(log, "CS", kPhotometricTag, "Photometric interpretation must have a value");
        return false;
    }
    r.m_strPhotometric = strText;
    if (ImagePixelMacroText::FromText(strText) == ImagePixelMacro::enumUnknownPhotometricInterpretation) {
        DcsString strMessage;
        FormatString(strMessage, "Unknown value for photometric interpretation: %s", ToUTF8(strText).c_str());
        log.AddError(DcsString("CS"), kPhotometricTag, strMessage);
        return false;
    }
    return true;
}

// Steps shared by both reads: the description values. bStrict requires every value.
bool ReadDescription(Record& r, AttributeManager& manager, ErrorLog& log, bool bStrict)
{
    const Scalar* before[] = {&kSamples};
    const Scalar* after[] = {&kRows, &kColumns, &kBitsAllocated, &kHighBit, &kBitsStored};
    for (const Scalar* s : before)
        if (bStrict || manager.HasAttribute(Tag(0x0028, s->nElement)))
            if (!ReadScalar(*s, manager, log, r.*(s->pMember))) return false;
    if (bStrict || manager.HasAttribute(kPhotometricTag))
        if (!ReadPhotometric(r, manager, log)) return false;
    for (const Scalar* s : after)
        if (bStrict || manager.HasAttribute(Tag(0x0028, s->nElement)))
            if (!ReadScalar(*s, manager, log, r.*(s->pMember))) return false;

    DcsString strMessage;
    if (bStrict || manager.HasAttribute(Tag(0x0028, kPlanar.nElement))) {
        if (r.m_nSamplesPerPixel == 1) {
            r.m_nPlanarConfiguration = 0;
        } else {
            std::uint16_t nPlanar = 0;
            if (!ReadScalar(kPlanar, manager, log, nPlanar)) return false;
            r.m_nPlanarConfiguration = nPlanar;
            if (nPlanar > 1) {
                FormatString(strMessage, "Unknown value for planar configuration: %d", int(nPlanar));
                log.AddError(DcsString("US"), Tag(0x0028, 0x0006), strMessage);
                return false;
            }
        }
    }
    if (bStrict || manager.HasAttribute(Tag(0x0028, kRepresentation.nElement))) {
        if (!ReadScalar(kRepresentation, manager, log, r.m_nPixelRepresentation)) return false;
        if (r.m_nPixelRepresentation > 1) {
            FormatString(strMessage, "Unknown value for pixel representation: %d", int(r.m_nPixelRepresentation));
            log.AddError(DcsString("US"), Tag(0x0028, 0x0103), strMessage);
            return false;
        }
    }

    if (manager.HasAttribute(kAspectRatioTag)) {
        AttributeString attribute;
        if (!manager.GetAttribute(kAspectRatioTag, attribute, false)) {
            AddError(log, "IS", kAspectRatioTag, "Unable to find attribute: pixel aspect ratio");
            return false;
        }
        Array1D<DcsString> vValues;
        attribute.GetValue(vValues);
        if (vValues.GetSize() != 2) {
            AddError(log, "IS", kAspectRatioTag, "Pixel aspect ratio must have two values");
            return false;
        }
        std::int32_t nVertical = 0, nHorizontal = 0;
        if (!vValues[0].GetAsInt32(nVertical) || !vValues[1].GetAsInt32(nHorizontal)) {
            AddError(log, "IS", kAspectRatioTag, bStrict ? "Invalid values for pixel aspect ratio" : "Invalid values");
            return false;
        }
        r.m_nAspectVertical = nVertical;
        r.m_nAspectHorizontal = nHorizontal;
    }
    return true;
}

// ------------------------------------------------------------ smallest and largest values

struct ValueInfo
{
    std::uint16_t nElement;
    const char* pName;
    const char* pVR;
    const char* pMissing;
    const char* pWrongUnsigned; // the form is signed but pixel representation says unsigned
    const char* pWrongSigned;
    const char* pSaveFailed;
};

const ValueInfo kSmallest16 = {0x0106, "Smallest Image Pixel Value 16Bit", "US/SS",
    "Missing required attribute Smallest Image Pixel Value",
    "Smallest image pixel value VR must be US since pixel representation (0028, 0103) specifies unsigned data",
    "Smallest image pixel value VR must be SS since pixel representation (0028, 0103) specifies signed data",
    "Smallest Image Pixel Value (16 Bit): Failed to save data in attribute manager"};
const ValueInfo kLargest16 = {0x0107, "Largest Image Pixel Value 16Bit", "US/SS",
    "Missing required attribute Largest Image Pixel Value",
    "Largest image pixel value VR must be US since pixel representation (0028, 0103) specifies unsigned data",
    "Largest image pixel value VR must be SS since pixel representation (0028, 0103) specifies signed data",
    "Largest Image Pixel Value (16 Bit): Failed to save data in attribute manager"};
const ValueInfo kSmallest32 = {0x1106, "Smallest Image Pixel Value 32Bit", "UL/SL",
    "Missing required attribute Smallest Image Pixel Value",
    "Smallest image pixel value VR must be UL since pixel representation (0028, 0103) specifies unsigned data",
    "Smallest image pixel value VR must be SL since pixel representation (0028, 0103) specifies signed data",
    "Smallest Image Pixel Value (32 Bit): Failed to save data in attribute manager"};
const ValueInfo kLargest32 = {0x1107, "Largest Image Pixel Value 32Bit", "UL/SL",
    "Missing required attribute Largest Image Pixel Value",
    "Largest image pixel value VR must be UL since pixel representation (0028, 0103) specifies unsigned data",
    "Largest image pixel value VR must be SL since pixel representation (0028, 0103) specifies signed data",
    "Largest Image Pixel Value (32 Bit): Failed to save data in attribute manager"};
const ValueInfo kSmallest64 = {0x2106, "Smallest Image Pixel Value 64Bit", "UD/SD",
    "Missing required attribute Smallest Image Pixel Value",
    "Smallest image pixel value VR must be UD since pixel representation (0028, 0103) specifies unsigned data",
    "Smallest image pixel value VR must be SD since pixel representation (0028, 0103) specifies signed data",
    "Smallest Image Pixel Value (64 Bit): Failed to save data in attribute manager"};
const ValueInfo kLargest64 = {0x2107, "Largest Image Pixel Value 64Bit", "UD/SD",
    "Missing required attribute Largest Image Pixel Value",
    "Largest image pixel value VR must be UD since pixel representation (0028, 0103) specifies unsigned data",
    "Largest image pixel value VR must be SD since pixel representation (0028, 0103) specifies signed data",
    "Largest Image Pixel Value (64 Bit): Failed to save data in attribute manager"};

template <class Holder> Tag HeldTag(const Holder& h)
{
    if (h.GetSigned()) return h.GetSigned()->GetTag();
    if (h.GetUnsigned()) return h.GetUnsigned()->GetTag();
    return Tag();
}

template <class Holder> std::uint32_t HeldCount(const Holder& h)
{
    if (h.GetSigned()) return h.GetSigned()->GetNumberOfValues();
    if (h.GetUnsigned()) return h.GetUnsigned()->GetNumberOfValues();
    return 0;
}

template <class Holder>
void ReadIntegerValue(std::unique_ptr<Holder>& pHolder, const ValueInfo& info, std::uint16_t nRepresentation,
                      AttributeManager& manager, ErrorLog& log)
{
    const Tag tag(0x0028, info.nElement);
    if (!manager.HasAttribute(tag)) return;
    if (!pHolder) {
        pHolder.reset(new (std::nothrow) Holder());
        if (!pHolder) return;
    }
    if (!pHolder->ReadFromManager(TagInfo(tag, info.pName, info.pVR), manager, log, DcsString(info.pMissing)))
        return;
    if (nRepresentation == 0 && pHolder->GetSigned()) {
        log.AddError(pHolder->GetVR(), HeldTag(*pHolder), DcsString(info.pWrongUnsigned));
        return;
    }
    if (nRepresentation == 1 && !pHolder->GetSigned()) {
        log.AddError(pHolder->GetVR(), HeldTag(*pHolder), DcsString(info.pWrongSigned));
        return;
    }
    if (HeldCount(*pHolder) == 0) pHolder.reset();
}

void ReadFloatValue(std::unique_ptr<AttributeFloat>& pHolder, std::uint16_t nElement, AttributeManager& manager)
{
    const Tag tag(0x0028, nElement);
    if (!manager.HasAttribute(tag)) return;
    if (!pHolder) {
        pHolder.reset(new (std::nothrow) AttributeFloat());
        if (!pHolder) return;
        pHolder->SetTag(tag);
    }
    if (!manager.GetAttribute(tag, *pHolder, false)) return;
    if (pHolder->GetNumberOfValues() == 0) pHolder.reset();
}

void ReadValues(Record& r, AttributeManager& manager, ErrorLog& log)
{
    const std::uint16_t nRep = r.m_nPixelRepresentation;
    ReadIntegerValue(r.m_pSmallest16, kSmallest16, nRep, manager, log);
    ReadIntegerValue(r.m_pLargest16, kLargest16, nRep, manager, log);
    ReadIntegerValue(r.m_pSmallest32, kSmallest32, nRep, manager, log);
    ReadIntegerValue(r.m_pLargest32, kLargest32, nRep, manager, log);
    ReadIntegerValue(r.m_pSmallest64, kSmallest64, nRep, manager, log);
    ReadIntegerValue(r.m_pLargest64, kLargest64, nRep, manager, log);
    ReadFloatValue(r.m_pSmallestFloat, 0x3106, manager);
    ReadFloatValue(r.m_pLargestFloat, 0x3107, manager);
}

// ------------------------------------------------------------ pixel data

struct PixelWidth
{
    Tag tag;
    const char* pVR;
    const char* pNotFound;
    const char* pMissing;
    const char* pRequired;
    const char* pName;
};

const PixelWidth kWidths[4] = {
    {Tag(0x7FE0, 0x0010), "OB", "Unable to find attribute: pixel data", "Missing required attribute: pixel data (8-16bit)",
     "Pixel data (8-16bit) is required if Pixel Data Provider URL (0028, 7FE0) is not present", "8-16bit"},
    {Tag(0x7FE0, 0x0011), "OL", "Unable to find attribute: pixel data (32bit)",
     "Missing required attribute: pixel data (32bit)",
     "Pixel data (32bit) is required if Pixel Data Provider URL (0028, 7FE0) is not present", "32bit"},
    {Tag(0x7FE0, 0x0012), "OD", "Unable to find attribute: pixel data (64bit)",
     "Missing required attribute: pixel data (64bit)",
     "Pixel data (64bit) is required if Pixel Data Provider URL (0028, 7FE0) is not present", "64bit"},
    {Tag(0x7FE0, 0x0013), "OF", "Unable to find attribute: pixel data (32bit float)",
     "Missing required attribute: pixel data (32bit float)",
     "Pixel data (32bit float) is required if Pixel Data Provider URL (0028, 7FE0) is not present", "32bit float"},
};

// The manager's pixel data attribute of one width, or null (absent, or another class
// at the tag, which is reported).
template <class Attr> Attr* FindPixel(AttributeManager& manager, const PixelWidth& width, ErrorLog& log)
{
    if (!manager.HasAttribute(width.tag)) return nullptr;
    Attr* p = nullptr;
    if (!manager.FindAttribute(p) || !p) {
        AddError(log, width.pVR, width.tag, width.pNotFound);
        return nullptr;
    }
    return p;
}

template <class Attr> bool TakePixel(std::unique_ptr<Attr>& pHolder, Attr& source, AttributeManager& manager)
{
    std::unique_ptr<Attr> pNew(new (std::nothrow) Attr());
    if (!pNew) return false;
    if (manager.IsMovingDataOnRead())
        pNew->MoveData(source);
    else
        *pNew = source;
    pHolder = std::move(pNew);
    return true;
}

// Takes the pixel data of the data set: of several widths, the one the SOP class
// selects (else the first present); the others are reported and left in the manager.
bool ReadPixelData(Record& r, AttributeManager& manager, ErrorLog& log, const WidthFlags& flags)
{
    AttributePixelData* p8 = FindPixel<AttributePixelData>(manager, kWidths[0], log);
    AttributePixelData32Bit* p32 = FindPixel<AttributePixelData32Bit>(manager, kWidths[1], log);
    AttributePixelData64Bit* p64 = FindPixel<AttributePixelData64Bit>(manager, kWidths[2], log);
    AttributePixelData32BitFloat* pFloat = FindPixel<AttributePixelData32BitFloat>(manager, kWidths[3], log);
    const bool present[4] = {p8 != nullptr, p32 != nullptr, p64 != nullptr, pFloat != nullptr};
    const bool selected[4] = {flags.b16, flags.b32, flags.b64, flags.bFloat};
    int nChosen = -1;
    for (int i = 0; i < 4 && nChosen < 0; ++i)
        if (present[i] && selected[i]) nChosen = i;
    for (int i = 0; i < 4 && nChosen < 0; ++i)
        if (present[i]) nChosen = i;
    if (nChosen < 0) return false;
    DcsString strMessage;
    for (int i = 0; i < 4; ++i) {
        if (!present[i] || i == nChosen) continue;
        FormatString(strMessage, "Pixel data (%s) not taken: the data set carries pixel data (%s) as well",
                     kWidths[i].pName, kWidths[nChosen].pName);
        log.AddError(DcsString(kWidths[i].pVR), kWidths[i].tag, strMessage);
    }
    r.DeletePixelHolders();
    switch (nChosen) {
    case 0: return TakePixel(r.m_pPixel8, *p8, manager);
    case 1: return TakePixel(r.m_pPixel32, *p32, manager);
    case 2: return TakePixel(r.m_pPixel64, *p64, manager);
    default: return TakePixel(r.m_pPixelFloat, *pFloat, manager);
    }
}

// ------------------------------------------------------------ palette tables and ICC profile

template <class T> bool ReadTable(std::unique_ptr<T>& pTable, AttributeManager& manager, ErrorLog& log)
{
    if (!pTable) {
        pTable.reset(new (std::nothrow) T());
        if (!pTable) return false;
    }
    return pTable->SetAttributes(manager, log);
}

template <class T> bool HasTable(AttributeManager& manager)
{
    T probe;
    return manager.HasAttribute(probe.GetDescriptorTag()) || manager.HasAttribute(probe.GetDataTag());
}

// Tables present in the data set (not required): false when one fails to read.
bool ReadPresentTables(Record& r, AttributeManager& manager, ErrorLog& log, bool bStopOnFailure)
{
    if (HasTable<PaletteColorLookupTableRed>(manager) && !ReadTable(r.m_pRed, manager, log) && bStopOnFailure)
        return false;
    if (HasTable<PaletteColorLookupTableGreen>(manager) && !ReadTable(r.m_pGreen, manager, log) && bStopOnFailure)
        return false;
    if (HasTable<PaletteColorLookupTableBlue>(manager) && !ReadTable(r.m_pBlue, manager, log) && bStopOnFailure)
        return false;
    return true;
}

void ReadRequiredTables(Record& r, AttributeManager& manager, ErrorLog& log)
{
    if (ReadTable(r.m_pRed, manager, log) && ReadTable(r.m_pGreen, manager, log) && ReadTable(r.m_pBlue, manager, log))
        return;
    AddError(log, "US", Tag(0x0028, 0x1101),
             "Failed to set attributes for required Palette Color Lookup Tables. Check Photometric "
             "Representation(0x0028,0x0004) and Pixel Presentation(0x0008,0x9205).");
}

bool ReadICCProfile(Record& r, AttributeManager& manager, ErrorLog& log)
{
    if (!manager.HasAttribute(kICCProfileTag)) return true;
    if (!r.m_pICCProfile) {
        r.m_pICCProfile.reset(new (std::nothrow) AttributeOther());
        if (r.m_pICCProfile) r.m_pICCProfile->SetTag(kICCProfileTag);
    }
    if (!r.m_pICCProfile || !manager.GetAttribute(kICCProfileTag, *r.m_pICCProfile, false)) {
        AddError(log, "OB", kICCProfileTag, "Unable to find attribute: ICC profile");
        return false;
    }
    return true;
}

// ------------------------------------------------------------ writing

bool AddScalar(AttributeManager& manager, ErrorLog& log, std::uint16_t nElement, const char* pName,
               std::uint16_t nValue)
{
    AttributeUnsignedInt16Bit attribute;
    attribute.SetTag(Tag(0x0028, nElement));
    if (attribute.SetValue(nValue) && manager.AddAttribute(attribute)) return true;
    DcsString strMessage;
    FormatString(strMessage, "Unable to save %s in attribute manager", pName);
    log.AddError(DcsString("US"), Tag(0x0028, nElement), strMessage);
    return false;
}

template <class Holder>
void WriteIntegerValue(std::unique_ptr<Holder>& pHolder, const ValueInfo& info, AttributeManager& manager,
                       ErrorLog& log)
{
    if (!pHolder) return;
    if (!pHolder->GetSigned() && !pHolder->GetUnsigned()) {
        pHolder->SetUnsigned();
        log.AddError(pHolder->GetUnsignedVR(), HeldTag(*pHolder), DcsString("Signed\\Unsigned not set."));
        return;
    }
    const bool bAdded = pHolder->GetSigned() ? manager.AddAttribute(*pHolder->GetSigned())
                                             : manager.AddAttribute(*pHolder->GetUnsigned());
    if (!bAdded) log.AddError(pHolder->GetVR(), HeldTag(*pHolder), DcsString(info.pSaveFailed));
}

void WriteFloatValue(const std::unique_ptr<AttributeFloat>& pHolder, AttributeManager& manager, ErrorLog& log,
                     const char* pSaveFailed)
{
    if (pHolder && !manager.AddAttribute(*pHolder)) log.AddError(DcsString("FL"), pHolder->GetTag(), DcsString(pSaveFailed));
}

template <class Attr>
void WritePixel(std::unique_ptr<Attr>& pHolder, const PixelWidth& width, AttributeManager& manager, ErrorLog& log)
{
    if (!pHolder) return;
    if (manager.IsAddingByReference()) {
        manager.DeleteAttribute(width.tag);
        if (!manager.AddAttributeByReference(pHolder.get()))
            AddError(log, width.pVR, width.tag, "Unable to save pixel data");
        return;
    }
    Attr* pTarget = nullptr;
    if (!manager.FindOrCreateAttribute(pTarget, true) || !pTarget) {
        AddError(log, width.pVR, width.tag, "Unable to save pixel data");
        return;
    }
    *pTarget = *pHolder;
}

// ------------------------------------------------------------ validation

template <class Holder, typename S, typename U>
bool CheckPair(std::unique_ptr<Holder>& pSmallest, std::unique_ptr<Holder>& pLargest, int nBits,
               std::uint16_t nRepresentation, ErrorLog& log)
{
    if (!pSmallest || !pLargest) return true;
    Holder& s = *pSmallest;
    Holder& l = *pLargest;
    DcsString strMessage;
    const int nErrors = log.NumErrors();
    if ((s.GetSigned() != nullptr) != (l.GetSigned() != nullptr)) {
        FormatString(strMessage, "Largest and smallest pixel value must have the same sign (%d bits)", nBits);
        log.AddError(s.GetVR(), HeldTag(s), strMessage);
        return false;
    }
    if (!s.GetSigned() && !s.GetUnsigned()) s.SetUnsigned();
    if (!l.GetSigned() && !l.GetUnsigned()) l.SetUnsigned();
    bool bHasSmallest, bHasLargest, bLess = false, bEqual = false;
    if (s.GetSigned()) {
        S a = 0, b = 0;
        bHasSmallest = s.GetSigned()->GetValue(a);
        bHasLargest = l.GetSigned()->GetValue(b);
        bLess = b < a;
        bEqual = a == b;
    } else {
        U a = 0, b = 0;
        bHasSmallest = s.GetUnsigned() && s.GetUnsigned()->GetValue(a);
        bHasLargest = l.GetUnsigned() && l.GetUnsigned()->GetValue(b);
        bLess = b < a;
        bEqual = a == b;
    }
    if (!bHasSmallest) {
        FormatString(strMessage, "Smallest pixel value must have a value (%d bits)", nBits);
        log.AddError(s.GetVR(), HeldTag(s), strMessage);
    } else if (!bHasLargest) {
        FormatString(strMessage, "Largest pixel value must have a value (%d bits)", nBits);
        log.AddError(l.GetVR(), HeldTag(l), strMessage);
    } else if (bLess) {
        FormatString(strMessage, "Smallest pixel value must be less than largest pixel value (%d bits)", nBits);
        log.AddError(s.GetVR(), HeldTag(s), strMessage);
    } else if (bEqual) {
        FormatString(strMessage, "Smallest pixel value is equal to the largest pixel value (%d bits)", nBits);
        log.AddWarning(s.GetVR(), HeldTag(s), strMessage);
    }
    if (nRepresentation <= 1) {
        const bool bWantSigned = nRepresentation == 1;
        if ((s.GetSigned() != nullptr) != bWantSigned) {
            FormatString(strMessage,
                         "Smallest pixel value must have the same sign identified by pixel representation (0028, "
                         "0103) (%d bits)",
                         nBits);
            log.AddError(s.GetVR(), HeldTag(s), strMessage);
        }
        if ((l.GetSigned() != nullptr) != bWantSigned)
            log.AddError(l.GetVR(), HeldTag(l),
                         DcsString("Largest pixel value must have the same sign identified by pixel representation "
                                   "(0028, 0103)"));
    }
    return log.NumErrors() == nErrors;
}

bool CheckFloatPair(const std::unique_ptr<AttributeFloat>& pSmallest, const std::unique_ptr<AttributeFloat>& pLargest,
                    ErrorLog& log)
{
    if (!pSmallest || !pLargest) return true;
    float a = 0, b = 0;
    DcsString strMessage;
    if (!pSmallest->GetValue(a)) {
        FormatString(strMessage, "Smallest pixel value must have a value (%d bits)", 32);
        log.AddError(pSmallest->GetVR(), pSmallest->GetTag(), strMessage);
        return false;
    }
    if (!pLargest->GetValue(b)) {
        FormatString(strMessage, "Largest pixel value must have a value (%d bits)", 32);
        log.AddError(pLargest->GetVR(), pLargest->GetTag(), strMessage);
        return false;
    }
    if (b < a) {
        FormatString(strMessage, "Smallest pixel value must be less than largest pixel value (%d bits)", 32);
        log.AddError(pSmallest->GetVR(), pSmallest->GetTag(), strMessage);
        return false;
    }
    if (a == b) {
        FormatString(strMessage, "Smallest pixel value is equal to the largest pixel value (%d bits)", 32);
        log.AddWarning(pSmallest->GetVR(), pSmallest->GetTag(), strMessage);
    }
    return true;
}

template <class T>
void ValidateTable(const std::unique_ptr<T>& pTable, const char* pRequired, AttributeManager& manager, ErrorLog& log)
{
    if (!pTable)
        log.AddError(DcsString(pRequired));
    else
        pTable->IsValid(manager, log);
}

} // namespace

// ---------------------------------------------------------------- module operations

bool ImagePixelMacro::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Record& r = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    const bool bHasURL = manager.HasAttribute(kProviderURLTag);
    r.Reset();
    const WidthFlags flags = ReadWidthFlags(manager, &errorlog);
    if (!ReadDescription(r, manager, errorlog, true)) return false;
    ReadValues(r, manager, errorlog);
    const bool bTaken = ReadPixelData(r, manager, errorlog, flags);
    if (!bTaken && !bHasURL) {
        const bool selected[4] = {flags.b16, flags.b32, flags.b64, flags.bFloat};
        int n = 0;
        while (n < 4 && !selected[n]) ++n;
        const PixelWidth& width = kWidths[n < 4 ? n : 0];
        AddError(errorlog, width.pVR, width.tag, width.pMissing);
    }
    if (IsPaletteColorLookupTableRequired(manager))
        ReadRequiredTables(r, manager, errorlog);
    else
        ReadPresentTables(r, manager, errorlog, false);
    ReadICCProfile(r, manager, errorlog);
    if (r.m_pICCProfile && r.m_pICCProfile->GetSizeInBytes() == 0) r.m_pICCProfile.reset();
    return errorlog.NumErrors() == nErrors;
}

bool ImagePixelMacro::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Record& r = *m_pImpl;
    if (!ReadDescription(r, manager, errorlog, false)) return false;
    ReadValues(r, manager, errorlog);
    ReadPixelData(r, manager, errorlog, ReadWidthFlags(manager, nullptr));
    if (!ReadPresentTables(r, manager, errorlog, true)) return false;
    return ReadICCProfile(r, manager, errorlog);
}

bool ImagePixelMacro::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Record& r = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    AddScalar(manager, errorlog, kSamples.nElement, kSamples.pName, r.m_nSamplesPerPixel);
    if (r.m_strPhotometric.GetLength() > 0) {
        AttributeString photometric;
        photometric.SetTag(kPhotometricTag);
        if (!photometric.SetValue(DcsString(r.m_strPhotometric), AttributeString::enumCS) ||
            !manager.AddAttribute(photometric))
            AddError(errorlog, "CS", kPhotometricTag, "Unable to save Photometric Interpretation in attribute manager");
    }
    AddScalar(manager, errorlog, kRows.nElement, kRows.pName, r.m_nRows);
    AddScalar(manager, errorlog, kColumns.nElement, kColumns.pName, r.m_nColumns);
    AddScalar(manager, errorlog, kBitsAllocated.nElement, kBitsAllocated.pName, r.m_nBitsAllocated);
    AddScalar(manager, errorlog, kHighBit.nElement, kHighBit.pName, r.m_nHighBit);
    AddScalar(manager, errorlog, kBitsStored.nElement, kBitsStored.pName, r.m_nBitsStored);
    if (r.m_nSamplesPerPixel > 1)
        AddScalar(manager, errorlog, kPlanar.nElement, kPlanar.pName, r.m_nPlanarConfiguration);
    AddScalar(manager, errorlog, kRepresentation.nElement, kRepresentation.pName, r.m_nPixelRepresentation);
    if (r.m_nAspectVertical != r.m_nAspectHorizontal) {
        Array1D<DcsInteger> vRatio;
        vRatio.Add(DcsInteger(r.m_nAspectVertical));
        vRatio.Add(DcsInteger(r.m_nAspectHorizontal));
        AttributeString ratio;
        ratio.SetTag(kAspectRatioTag);
        if (!ratio.SetValue(vRatio) || !manager.AddAttribute(ratio))
            AddError(errorlog, "IS", kAspectRatioTag, "Unable to save Pixel Aspect Ratio in attribute manager");
    }
    WriteIntegerValue(r.m_pSmallest16, kSmallest16, manager, errorlog);
    WriteIntegerValue(r.m_pLargest16, kLargest16, manager, errorlog);
    WriteIntegerValue(r.m_pSmallest32, kSmallest32, manager, errorlog);
    WriteIntegerValue(r.m_pLargest32, kLargest32, manager, errorlog);
    WriteIntegerValue(r.m_pSmallest64, kSmallest64, manager, errorlog);
    WriteIntegerValue(r.m_pLargest64, kLargest64, manager, errorlog);
    WriteFloatValue(r.m_pSmallestFloat, manager, errorlog,
                    "Smallest Image Pixel Value (32Bit Float): Failed to save data in attribute manager");
    WriteFloatValue(r.m_pLargestFloat, manager, errorlog,
                    "Largest Image Pixel Value (32Bit Float): Failed to save data in attribute manager");
    WritePixel(r.m_pPixel8, kWidths[0], manager, errorlog);
    WritePixel(r.m_pPixel32, kWidths[1], manager, errorlog);
    WritePixel(r.m_pPixel64, kWidths[2], manager, errorlog);
    WritePixel(r.m_pPixelFloat, kWidths[3], manager, errorlog);
    if (r.m_pRed) r.m_pRed->GetAttributes(manager, errorlog);
    if (r.m_pGreen) r.m_pGreen->GetAttributes(manager, errorlog);
    if (r.m_pBlue) r.m_pBlue->GetAttributes(manager, errorlog);
    if (r.m_pICCProfile && !manager.AddAttribute(*r.m_pICCProfile))
        AddError(errorlog, "OB", kICCProfileTag, "Unable to save ICC Profile in attribute manager");
    return errorlog.NumErrors() == nErrors;
}

bool ImagePixelMacro::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Record& r = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    const bool bHasURL = manager.HasAttribute(kProviderURLTag);
    const WidthFlags flags = ReadWidthFlags(manager, &errorlog);
    DcsString strMessage;
    const Tag kAllocatedTag(0x0028, 0x0100), kStoredTag(0x0028, 0x0101);

    if (ImagePixelMacroText::FromText(r.m_strPhotometric) == enumUnknownPhotometricInterpretation) {
        FormatString(strMessage, "Unknown value for photometric interpretation: %s", ToUTF8(r.m_strPhotometric).c_str());
        errorlog.AddError(DcsString("CS"), kPhotometricTag, strMessage);
    }
    // Samples per pixel, rows and columns are not checked here; bits allocated need only
    // be even and fit the width of the SOP class (12 passes for 16-bit classes).
    const std::uint16_t nAllocated = r.m_nBitsAllocated, nStored = r.m_nBitsStored;
    if (nAllocated % 2 != 0) AddError(errorlog, "US", kAllocatedTag, "Bits allocated must be an even number");
    if (nStored % 2 != 0) AddError(errorlog, "US", kStoredTag, "Bits stored must be an even number");
    if (flags.b16 && (nAllocated < 8 || nAllocated > 16))
        AddError(errorlog, "US", kAllocatedTag, "Bits allocated must be in the range [8, 16]");
    if (flags.b32 && (nAllocated < 16 || nAllocated > 32))
        AddError(errorlog, "US", kAllocatedTag, "Bits allocated must be in the range [16, 32]");
    if (flags.b64 && (nAllocated < 32 || nAllocated > 64))
        AddError(errorlog, "US", kAllocatedTag, "Bits allocated must be in the range [32, 64]");
    if (flags.bFloat && nAllocated != 32) AddError(errorlog, "US", kAllocatedTag, "Bits allocated must be 32 for float data");
    if (flags.b16 && (nStored < 8 || nStored > nAllocated))
        AddError(errorlog, "US", kStoredTag, "Bits stored must have a valid value (8-16bit)");
    if (flags.b32 && (nStored < 16 || nStored > nAllocated))
        AddError(errorlog, "US", kStoredTag, "Bits stored must have a valid value (32bit)");
    if (flags.b64 && (nStored < 32 || nStored > nAllocated))
        AddError(errorlog, "US", kStoredTag, "Bits stored must have a valid value (64bit)");
    if (flags.bFloat && nStored != 32) AddError(errorlog, "US", kStoredTag, "Bits stored must be 32 for float data");
    if (r.m_nHighBit >= nAllocated || r.m_nHighBit + 1 < nStored)
        AddError(errorlog, "US", Tag(0x0028, 0x0102), "High bit must have a valid value");
    if (r.m_nPlanarConfiguration > 1) {
        FormatString(strMessage, "Unknown value for planar configuration: %d", int(r.m_nPlanarConfiguration));
        errorlog.AddError(DcsString("US"), Tag(0x0028, 0x0006), strMessage);
    }
    if (r.m_nPixelRepresentation > 1) {
        FormatString(strMessage, "Unknown value for pixel representation: %d", int(r.m_nPixelRepresentation));
        errorlog.AddError(DcsString("US"), Tag(0x0028, 0x0103), strMessage);
    }
    if (!bHasURL) {
        const bool required[4] = {flags.b16, flags.b32, flags.b64, flags.bFloat};
        const bool held[4] = {r.m_pPixel8 != nullptr, r.m_pPixel32 != nullptr, r.m_pPixel64 != nullptr,
                              r.m_pPixelFloat != nullptr};
        for (int i = 0; i < 4; ++i)
            if (required[i] && !held[i]) AddError(errorlog, kWidths[i].pVR, kWidths[i].tag, kWidths[i].pRequired);
    }
    if (r.m_strPhotometric == DcsString("PALETTE COLOR")) {
        ValidateTable(r.m_pRed, "Palette Color Lookup Table Red is required (0028, 1101) and (0028, 1201)", manager, errorlog);
        ValidateTable(r.m_pGreen, "Palette Color Lookup Table Green is required (0028, 1102) and (0028, 1202)", manager,
                      errorlog);
        ValidateTable(r.m_pBlue, "Palette Color Lookup Table Blue is required (0028, 1103) and (0028, 1203)", manager,
                      errorlog);
    }
    CheckPair<AttributeUtils::Attribute16Bit, short, unsigned short>(r.m_pSmallest16, r.m_pLargest16, nAllocated,
                                                                      r.m_nPixelRepresentation, errorlog);
    CheckPair<AttributeUtils::Attribute32Bit, int, unsigned int>(r.m_pSmallest32, r.m_pLargest32, 32,
                                                                  r.m_nPixelRepresentation, errorlog);
    CheckPair<AttributeUtils::Attribute64Bit, long, unsigned long>(r.m_pSmallest64, r.m_pLargest64, 64,
                                                                    r.m_nPixelRepresentation, errorlog);
    CheckFloatPair(r.m_pSmallestFloat, r.m_pLargestFloat, errorlog);
    return errorlog.NumErrors() == nErrors;
}

} // namespace ZORVA
