#include "modules/ImagePixelMacro.h"

#include <new>
#include <type_traits>

#include "core/MemoryBuffer.h"
#include "modules/ImagePixelMacroImpl.h"
#include "modules/ModulesPixelMacroBridge.h"

namespace ZORVA {

namespace ImagePixelMacroText {

const char* const kPhotometric[10] = {"MONOCHROME1",     "MONOCHROME2",     "PALETTE COLOR",   "RGB",
                                      "YBR_FULL",        "YBR_FULL_422",    "YBR_PARTIAL_422", "YBR_PARTIAL_420",
                                      "YBR_ICT",         "YBR_RCT"};

ImagePixelMacro::PHOTOMETRIC_INTERPRETATION FromText(const DcsString& strText)
{
    for (int i = 0; i < 10; ++i)
        if (strText == DcsString(kPhotometric[i])) return static_cast<ImagePixelMacro::PHOTOMETRIC_INTERPRETATION>(i + 1);
    return ImagePixelMacro::enumUnknownPhotometricInterpretation;
}

} // namespace ImagePixelMacroText

namespace {

template <class T> std::unique_ptr<T> Clone(const std::unique_ptr<T>& p)
{
    return p ? std::unique_ptr<T>(new T(*p)) : std::unique_ptr<T>();
}

template <class T> bool SameHolder(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
{
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// The attribute names and VR texts of the value holders.
struct ValueTag
{
    std::uint16_t nElement;
    const char* pName;
    const char* pVR;
};
constexpr ValueTag kSmallest16 = {0x0106, "Smallest Image Pixel Value 16Bit", "US/SS"};
constexpr ValueTag kLargest16 = {0x0107, "Largest Image Pixel Value 16Bit", "US/SS"};
constexpr ValueTag kSmallest32 = {0x1106, "Smallest Image Pixel Value 32Bit", "UL/SL"};
constexpr ValueTag kLargest32 = {0x1107, "Largest Image Pixel Value 32Bit", "UL/SL"};
constexpr ValueTag kSmallest64 = {0x2106, "Smallest Image Pixel Value 64Bit", "UD/SD"};
constexpr ValueTag kLargest64 = {0x2107, "Largest Image Pixel Value 64Bit", "UD/SD"};
constexpr ValueTag kSmallestFloat = {0x3106, "Smallest Image Pixel Value 32Bit Float", "FL"};
constexpr ValueTag kLargestFloat = {0x3107, "Largest Image Pixel Value 32Bit Float", "FL"};

// The holder of one width: created with an unsigned attribute under the table's tag,
// then switched to the form of the value (the tag carried over) and given the value.
template <class Holder, class V>
bool SetIntegerValue(std::unique_ptr<Holder>& pHolder, const ValueTag& tag, V value, bool bSigned)
{
    if (!pHolder) {
        std::unique_ptr<Holder> pNew(new (std::nothrow) Holder());
        if (!pNew) return false;
        pNew->SetUnsigned();
        if (!pNew->GetUnsigned()) return false;
        pNew->GetUnsigned()->SetTag(Tag(0x0028, tag.nElement));
        pHolder = std::move(pNew);
    }
    if (bSigned) {
        pHolder->SetSigned();
        auto* p = pHolder->GetSigned();
        return p && p->SetValue(static_cast<std::decay_t<decltype((*p)[0])>>(value));
    }
    pHolder->SetUnsigned();
    auto* p = pHolder->GetUnsigned();
    return p && p->SetValue(static_cast<std::decay_t<decltype((*p)[0])>>(value));
}

template <class Holder, class V> bool GetSignedValue(const std::unique_ptr<Holder>& pHolder, V& value)
{
    if (!pHolder || !pHolder->GetSigned()) return false;
    return pHolder->GetSigned()->GetValue(value);
}

template <class Holder, class V> bool GetUnsignedValue(const std::unique_ptr<Holder>& pHolder, V& value)
{
    if (!pHolder || !pHolder->GetUnsigned()) return false;
    return pHolder->GetUnsigned()->GetValue(value);
}

bool SetFloatValue(std::unique_ptr<AttributeFloat>& pHolder, const ValueTag& tag, float fValue)
{
    if (!pHolder) {
        std::unique_ptr<AttributeFloat> pNew(new (std::nothrow) AttributeFloat());
        if (!pNew) return false;
        pNew->SetTag(Tag(0x0028, tag.nElement));
        pHolder = std::move(pNew);
    }
    return pHolder->SetValue(fValue);
}

bool GetFloatValue(const std::unique_ptr<AttributeFloat>& pHolder, float& fValue)
{
    return pHolder && pHolder->GetValue(fValue);
}

} // namespace

// ---------------------------------------------------------------- record

ImagePixelMacro::ImplImagePixelMacro::ImplImagePixelMacro(const ImplImagePixelMacro& other)
    : m_nSamplesPerPixel(other.m_nSamplesPerPixel), m_strPhotometric(other.m_strPhotometric), m_nRows(other.m_nRows),
      m_nColumns(other.m_nColumns), m_nBitsAllocated(other.m_nBitsAllocated), m_nHighBit(other.m_nHighBit),
      m_nBitsStored(other.m_nBitsStored), m_nPlanarConfiguration(other.m_nPlanarConfiguration),
      m_nPixelRepresentation(other.m_nPixelRepresentation), m_nAspectVertical(other.m_nAspectVertical),
      m_nAspectHorizontal(other.m_nAspectHorizontal), m_pSmallest16(Clone(other.m_pSmallest16)),
      m_pLargest16(Clone(other.m_pLargest16)), m_pSmallest32(Clone(other.m_pSmallest32)),
      m_pLargest32(Clone(other.m_pLargest32)), m_pSmallest64(Clone(other.m_pSmallest64)),
      m_pLargest64(Clone(other.m_pLargest64)), m_pSmallestFloat(Clone(other.m_pSmallestFloat)),
      m_pLargestFloat(Clone(other.m_pLargestFloat)), m_pPixel8(Clone(other.m_pPixel8)),
      m_pPixel32(Clone(other.m_pPixel32)), m_pPixel64(Clone(other.m_pPixel64)),
      m_pPixelFloat(Clone(other.m_pPixelFloat)), m_pRed(Clone(other.m_pRed)), m_pGreen(Clone(other.m_pGreen)),
      m_pBlue(Clone(other.m_pBlue)), m_pICCProfile(Clone(other.m_pICCProfile))
{
}

void ImagePixelMacro::ImplImagePixelMacro::ResetScalars()
{
    m_nSamplesPerPixel = 1;
    m_strPhotometric = DcsCodeString();
    m_nRows = m_nColumns = 0;
    m_nBitsAllocated = 8;
    m_nHighBit = 7;
    m_nBitsStored = 8;
    m_nPlanarConfiguration = 0;
    m_nPixelRepresentation = 0;
    m_nAspectVertical = m_nAspectHorizontal = 1;
}

void ImagePixelMacro::ImplImagePixelMacro::DeletePixelHolders()
{
    m_pPixel8.reset();
    m_pPixel32.reset();
    m_pPixel64.reset();
    m_pPixelFloat.reset();
}

void ImagePixelMacro::ImplImagePixelMacro::Reset()
{
    ResetScalars();
    m_pSmallest16.reset();
    m_pLargest16.reset();
    m_pSmallest32.reset();
    m_pLargest32.reset();
    m_pSmallest64.reset();
    m_pLargest64.reset();
    m_pSmallestFloat.reset();
    m_pLargestFloat.reset();
    DeletePixelHolders();
    m_pRed.reset();
    m_pGreen.reset();
    m_pBlue.reset();
    m_pICCProfile.reset();
}

bool ImagePixelMacro::ImplImagePixelMacro::IsEqual(const ImplImagePixelMacro& o) const
{
    return m_nSamplesPerPixel == o.m_nSamplesPerPixel && m_strPhotometric == o.m_strPhotometric &&
           m_nRows == o.m_nRows && m_nColumns == o.m_nColumns && m_nBitsAllocated == o.m_nBitsAllocated &&
           m_nHighBit == o.m_nHighBit && m_nBitsStored == o.m_nBitsStored &&
           m_nPlanarConfiguration == o.m_nPlanarConfiguration && m_nPixelRepresentation == o.m_nPixelRepresentation &&
           m_nAspectVertical == o.m_nAspectVertical && m_nAspectHorizontal == o.m_nAspectHorizontal &&
           SameHolder(m_pSmallest16, o.m_pSmallest16) && SameHolder(m_pLargest16, o.m_pLargest16) &&
           SameHolder(m_pSmallest32, o.m_pSmallest32) && SameHolder(m_pLargest32, o.m_pLargest32) &&
           SameHolder(m_pSmallest64, o.m_pSmallest64) && SameHolder(m_pLargest64, o.m_pLargest64) &&
           SameHolder(m_pSmallestFloat, o.m_pSmallestFloat) && SameHolder(m_pLargestFloat, o.m_pLargestFloat) &&
           SameHolder(m_pPixel8, o.m_pPixel8) && SameHolder(m_pPixel32, o.m_pPixel32) &&
           SameHolder(m_pPixel64, o.m_pPixel64) && SameHolder(m_pPixelFloat, o.m_pPixelFloat) &&
           SameHolder(m_pRed, o.m_pRed) && SameHolder(m_pGreen, o.m_pGreen) && SameHolder(m_pBlue, o.m_pBlue) &&
           SameHolder(m_pICCProfile, o.m_pICCProfile);
}

// ---------------------------------------------------------------- construction

// Every constructor installs the bridge through which Volume and Image2D reach macros.
ImagePixelMacro::ImagePixelMacro() { InstallImagePixelMacroBridge(); }
ImagePixelMacro::ImagePixelMacro(const ImagePixelMacro& macro) : m_pImpl(macro.m_pImpl) { InstallImagePixelMacroBridge(); }

ImagePixelMacro& ImagePixelMacro::operator=(const ImagePixelMacro& macro)
{
    // The copy is built completely before the old record goes: a failed copy of large
    // pixel data leaves this macro as it was.
    if (this != &macro) m_pImpl = macro.m_pImpl;
    return *this;
}

ImagePixelMacro::~ImagePixelMacro() = default;

bool ImagePixelMacro::operator==(const ImagePixelMacro& macro) const { return m_pImpl->IsEqual(*macro.m_pImpl); }
bool ImagePixelMacro::operator!=(const ImagePixelMacro& macro) const { return !(*this == macro); }

void ImagePixelMacro::FreeMemory() { m_pImpl->Reset(); }

ImagePixelMacro::ImplImagePixelMacro* ImagePixelMacro::GetImpl() { return m_pImpl.Get(); }
const ImagePixelMacro::ImplImagePixelMacro* ImagePixelMacro::GetImpl() const { return m_pImpl.Get(); }

// ---------------------------------------------------------------- description

bool ImagePixelMacro::SetSamplesPerPixel(std::uint16_t nSamplesPerPixel)
{
    m_pImpl->m_nSamplesPerPixel = nSamplesPerPixel == 0 ? 1 : nSamplesPerPixel;
    return true;
}

bool ImagePixelMacro::SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric)
{
    if (nPhotometric < enumMonochrome1 || nPhotometric > enumYBR_RCT) return false;
    m_pImpl->m_strPhotometric = DcsCodeString(ImagePixelMacroText::kPhotometric[nPhotometric - 1]);
    return true;
}

bool ImagePixelMacro::SetImageInfo(std::uint16_t nRows, std::uint16_t nColumns, std::uint16_t nBitsAllocated,
                                   std::uint16_t nBitsStored, std::uint16_t nHighBit,
                                   PIXEL_REPRESENTATION nPixelRepresentation)
{
    ImplImagePixelMacro& r = *m_pImpl;
    if (r.HasPixelHolder()) return false;
    if (nBitsAllocated % 2 != 0 || nBitsStored % 2 != 0) return false;
    if (nBitsAllocated < 8 || nBitsAllocated > 64) return false;
    if (nBitsStored < 8 || nBitsStored > nBitsAllocated || nHighBit >= nBitsAllocated) return false;
    if (nHighBit + 1 < nBitsStored) return false;
    if (nPixelRepresentation != enumUnsignedInteger && nPixelRepresentation != enumSignedInteger) return false;
    r.m_nRows = nRows;
    r.m_nColumns = nColumns;
    r.m_nBitsAllocated = nBitsAllocated;
    r.m_nBitsStored = nBitsStored;
    r.m_nHighBit = nHighBit;
    r.m_nPixelRepresentation = nPixelRepresentation == enumSignedInteger ? 1 : 0;
    return true;
}

bool ImagePixelMacro::SetImageDimensions(std::uint16_t nRows, std::uint16_t nColumns)
{
    ImplImagePixelMacro& r = *m_pImpl;
    if (r.HasPixelHolder()) return false;
    r.m_nRows = nRows;
    r.m_nColumns = nColumns;
    r.m_nBitsAllocated = 32;
    r.m_nHighBit = 31;
    r.m_nBitsStored = 32;
    // A dimension-only description names no representation: the stored value is
    // neither 0 nor 1 until pixel data or SetImageInfo give one.
    r.m_nPixelRepresentation = 2;
    return true;
}

bool ImagePixelMacro::SetPlanarConfiguration(PLANAR_CONFIGURATION nPlanarConfiguration)
{
    if (nPlanarConfiguration == enumColorByPixel)
        m_pImpl->m_nPlanarConfiguration = 0;
    else if (nPlanarConfiguration == enumColorByPlane)
        m_pImpl->m_nPlanarConfiguration = 1;
    else
        return false;
    return true;
}

std::uint16_t ImagePixelMacro::GetSamplesPerPixel() const { return m_pImpl->m_nSamplesPerPixel; }

ImagePixelMacro::PHOTOMETRIC_INTERPRETATION ImagePixelMacro::GetPhotometricInterpretation() const
{
    return ImagePixelMacroText::FromText(m_pImpl->m_strPhotometric);
}

DcsString ImagePixelMacro::GetPhotometricInterpretationString() const { return m_pImpl->m_strPhotometric; }

DcsString ImagePixelMacro::PhotometricInterpretationToString(PHOTOMETRIC_INTERPRETATION nPhotometric)
{
    if (nPhotometric < enumMonochrome1 || nPhotometric > enumYBR_RCT) return DcsString();
    return DcsString(ImagePixelMacroText::kPhotometric[nPhotometric - 1]);
}

std::uint16_t ImagePixelMacro::GetRows() const { return m_pImpl->m_nRows; }
std::uint16_t ImagePixelMacro::GetColumns() const { return m_pImpl->m_nColumns; }
std::uint16_t ImagePixelMacro::GetBitsAllocated() const { return m_pImpl->m_nBitsAllocated; }
std::uint16_t ImagePixelMacro::GetBitsStored() const { return m_pImpl->m_nBitsStored; }
std::uint16_t ImagePixelMacro::GetHighBit() const { return m_pImpl->m_nHighBit; }

ImagePixelMacro::PIXEL_REPRESENTATION ImagePixelMacro::GetPixelRepresentation() const
{
    switch (m_pImpl->m_nPixelRepresentation) {
    case 0: return enumUnsignedInteger;
    case 1: return enumSignedInteger;
    default: return enumUnknownPixelRepresentation;
    }
}

std::uint16_t ImagePixelMacro::GetPixelRepresentationValue() const { return m_pImpl->m_nPixelRepresentation; }

ImagePixelMacro::PLANAR_CONFIGURATION ImagePixelMacro::GetPlanarConfiguration() const
{
    switch (m_pImpl->m_nPlanarConfiguration) {
    case 0: return enumColorByPixel;
    case 1: return enumColorByPlane;
    default: return enumUnknownPlanarConfiguration;
    }
}

std::uint16_t ImagePixelMacro::GetPlanarConfigurationValue() const { return m_pImpl->m_nPlanarConfiguration; }

bool ImagePixelMacro::SetPixelAspectRatio(std::int32_t nVertical, std::int32_t nHorizontal)
{
    m_pImpl->m_nAspectVertical = nVertical;
    m_pImpl->m_nAspectHorizontal = nHorizontal;
    return true;
}

bool ImagePixelMacro::GetPixelAspectRatio(std::int32_t& nVertical, std::int32_t& nHorizontal) const
{
    nVertical = m_pImpl->m_nAspectVertical;
    nHorizontal = m_pImpl->m_nAspectHorizontal;
    return true;
}

// ---------------------------------------------------------------- smallest and largest values

bool ImagePixelMacro::SetSmallestImagePixelValue(unsigned short n) { return SetIntegerValue(m_pImpl->m_pSmallest16, kSmallest16, n, false); }
bool ImagePixelMacro::SetSmallestImagePixelValue(short n) { return SetIntegerValue(m_pImpl->m_pSmallest16, kSmallest16, n, true); }
bool ImagePixelMacro::SetSmallestImagePixelValue(unsigned int n) { return SetIntegerValue(m_pImpl->m_pSmallest32, kSmallest32, n, false); }
bool ImagePixelMacro::SetSmallestImagePixelValue(int n) { return SetIntegerValue(m_pImpl->m_pSmallest32, kSmallest32, n, true); }
bool ImagePixelMacro::SetSmallestImagePixelValue(unsigned long n) { return SetIntegerValue(m_pImpl->m_pSmallest64, kSmallest64, n, false); }
bool ImagePixelMacro::SetSmallestImagePixelValue(long n) { return SetIntegerValue(m_pImpl->m_pSmallest64, kSmallest64, n, true); }
bool ImagePixelMacro::SetSmallestImagePixelValue(float f) { return SetFloatValue(m_pImpl->m_pSmallestFloat, kSmallestFloat, f); }
bool ImagePixelMacro::SetLargestImagePixelValue(unsigned short n) { return SetIntegerValue(m_pImpl->m_pLargest16, kLargest16, n, false); }
bool ImagePixelMacro::SetLargestImagePixelValue(short n) { return SetIntegerValue(m_pImpl->m_pLargest16, kLargest16, n, true); }
bool ImagePixelMacro::SetLargestImagePixelValue(unsigned int n) { return SetIntegerValue(m_pImpl->m_pLargest32, kLargest32, n, false); }
bool ImagePixelMacro::SetLargestImagePixelValue(int n) { return SetIntegerValue(m_pImpl->m_pLargest32, kLargest32, n, true); }
bool ImagePixelMacro::SetLargestImagePixelValue(unsigned long n) { return SetIntegerValue(m_pImpl->m_pLargest64, kLargest64, n, false); }
bool ImagePixelMacro::SetLargestImagePixelValue(long n) { return SetIntegerValue(m_pImpl->m_pLargest64, kLargest64, n, true); }
bool ImagePixelMacro::SetLargestImagePixelValue(float f) { return SetFloatValue(m_pImpl->m_pLargestFloat, kLargestFloat, f); }

bool ImagePixelMacro::GetSmallestImagePixelValue(unsigned short& n) const { return GetUnsignedValue(m_pImpl->m_pSmallest16, n); }
bool ImagePixelMacro::GetSmallestImagePixelValue(short& n) const { return GetSignedValue(m_pImpl->m_pSmallest16, n); }
bool ImagePixelMacro::GetSmallestImagePixelValue(unsigned int& n) const { return GetUnsignedValue(m_pImpl->m_pSmallest32, n); }
bool ImagePixelMacro::GetSmallestImagePixelValue(int& n) const { return GetSignedValue(m_pImpl->m_pSmallest32, n); }
bool ImagePixelMacro::GetSmallestImagePixelValue(unsigned long& n) const { return GetUnsignedValue(m_pImpl->m_pSmallest64, n); }
bool ImagePixelMacro::GetSmallestImagePixelValue(long& n) const { return GetSignedValue(m_pImpl->m_pSmallest64, n); }
bool ImagePixelMacro::GetSmallestImagePixelValue(float& f) const { return GetFloatValue(m_pImpl->m_pSmallestFloat, f); }
bool ImagePixelMacro::GetLargestImagePixelValue(unsigned short& n) const { return GetUnsignedValue(m_pImpl->m_pLargest16, n); }
bool ImagePixelMacro::GetLargestImagePixelValue(short& n) const { return GetSignedValue(m_pImpl->m_pLargest16, n); }
bool ImagePixelMacro::GetLargestImagePixelValue(unsigned int& n) const { return GetUnsignedValue(m_pImpl->m_pLargest32, n); }
bool ImagePixelMacro::GetLargestImagePixelValue(int& n) const { return GetSignedValue(m_pImpl->m_pLargest32, n); }
bool ImagePixelMacro::GetLargestImagePixelValue(unsigned long& n) const { return GetUnsignedValue(m_pImpl->m_pLargest64, n); }
bool ImagePixelMacro::GetLargestImagePixelValue(long& n) const { return GetSignedValue(m_pImpl->m_pLargest64, n); }
bool ImagePixelMacro::GetLargestImagePixelValue(float& f) const { return GetFloatValue(m_pImpl->m_pLargestFloat, f); }

void ImagePixelMacro::DeleteSmallestImagePixelValue()
{
    m_pImpl->m_pSmallest16.reset();
    m_pImpl->m_pSmallest32.reset();
    m_pImpl->m_pSmallest64.reset();
    m_pImpl->m_pSmallestFloat.reset();
}

void ImagePixelMacro::DeleteLargestImagePixelValue()
{
    m_pImpl->m_pLargest16.reset();
    m_pImpl->m_pLargest32.reset();
    m_pImpl->m_pLargest64.reset();
    m_pImpl->m_pLargestFloat.reset();
}

// ---------------------------------------------------------------- palette tables and ICC profile

namespace {
template <class T> bool SetTable(std::unique_ptr<T>& pHolder, const T& table)
{
    if (!pHolder) {
        pHolder.reset(new (std::nothrow) T(table));
        return pHolder != nullptr;
    }
    *pHolder = table;
    return true;
}
template <class T> bool GetTable(const std::unique_ptr<T>& pHolder, T& table)
{
    if (!pHolder) return false;
    table = *pHolder;
    return true;
}
} // namespace

bool ImagePixelMacro::SetRedPaletteColorLookupTable(const PaletteColorLookupTableRed& t) { return SetTable(m_pImpl->m_pRed, t); }
bool ImagePixelMacro::SetGreenPaletteColorLookupTable(const PaletteColorLookupTableGreen& t) { return SetTable(m_pImpl->m_pGreen, t); }
bool ImagePixelMacro::SetBluePaletteColorLookupTable(const PaletteColorLookupTableBlue& t) { return SetTable(m_pImpl->m_pBlue, t); }
bool ImagePixelMacro::GetRedPaletteColorLookupTable(PaletteColorLookupTableRed& t) const { return GetTable(m_pImpl->m_pRed, t); }
bool ImagePixelMacro::GetGreenPaletteColorLookupTable(PaletteColorLookupTableGreen& t) const { return GetTable(m_pImpl->m_pGreen, t); }
bool ImagePixelMacro::GetBluePaletteColorLookupTable(PaletteColorLookupTableBlue& t) const { return GetTable(m_pImpl->m_pBlue, t); }
const PaletteColorLookupTableRed* ImagePixelMacro::GetRedPaletteColorLookupTable() const { return m_pImpl->m_pRed.get(); }
const PaletteColorLookupTableGreen* ImagePixelMacro::GetGreenPaletteColorLookupTable() const { return m_pImpl->m_pGreen.get(); }
const PaletteColorLookupTableBlue* ImagePixelMacro::GetBluePaletteColorLookupTable() const { return m_pImpl->m_pBlue.get(); }
PaletteColorLookupTableRed* ImagePixelMacro::GetRedPaletteColorLookupTable() { return m_pImpl->m_pRed.get(); }
PaletteColorLookupTableGreen* ImagePixelMacro::GetGreenPaletteColorLookupTable() { return m_pImpl->m_pGreen.get(); }
PaletteColorLookupTableBlue* ImagePixelMacro::GetBluePaletteColorLookupTable() { return m_pImpl->m_pBlue.get(); }

void ImagePixelMacro::DeletePaletteColorLookupTables()
{
    m_pImpl->m_pRed.reset();
    m_pImpl->m_pGreen.reset();
    m_pImpl->m_pBlue.reset();
}

bool ImagePixelMacro::SetICCProfile(const MemoryBuffer& profile)
{
    std::unique_ptr<AttributeOther>& pHolder = m_pImpl->m_pICCProfile;
    if (!pHolder) {
        pHolder.reset(new (std::nothrow) AttributeOther());
        if (!pHolder) return false;
        pHolder->SetTag(Tag(0x0028, 0x2000));
    }
    return pHolder->SetValue(profile, AttributeOther::enumOB);
}

bool ImagePixelMacro::GetICCProfile(MemoryBuffer& profile) const
{
    if (!m_pImpl->m_pICCProfile) return false;
    return m_pImpl->m_pICCProfile->GetValue(profile);
}

void ImagePixelMacro::DeleteICCProfile() { m_pImpl->m_pICCProfile.reset(); }

} // namespace ZORVA
