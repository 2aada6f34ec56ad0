#include "modules/ImagePixelModule.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "core/TransferSyntaxTable.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

struct ImagePixelModule::ImplImagePixelModule
{
    DcsUnlimitedText m_strURL;
    bool m_bHasURL = false;
    AttributeUtils::Attribute16Bit m_Limit16;
    bool m_bHasLimit16 = false;
    AttributeUtils::Attribute32Bit m_Limit32;
    bool m_bHasLimit32 = false;
    AttributeUtils::Attribute64Bit m_Limit64;
    bool m_bHasLimit64 = false;
    float m_fLimit = 0.0f;
    bool m_bHasLimitFloat = false;
};

namespace {

typedef ImagePixelModule::ImplImagePixelModule Record;

const Tag kTransferSyntaxTag(0x0002, 0x0010);
const Tag kURLTag(0x0028, 0x7FE0);
const Tag kRepresentationTag(0x0028, 0x0103);
const Tag kLimitFloatTag(0x0028, 0x3121);
const TagInfo kLimit16(Tag(0x0028, 0x0121), "Pixel Padding Range Limit 16bit", "US/SS");
const TagInfo kLimit32(Tag(0x0028, 0x1121), "Pixel Padding Range Limit 32bit", "UL/SL");
const TagInfo kLimit64(Tag(0x0028, 0x2121), "Pixel Padding Range Limit 64bit", "UD/SD");

bool IsJpip(const DcsString& strSyntax)
{
    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(strSyntax);
    return pSyntax && pSyntax->codec == TransferSyntaxCodec::JPIP;
}

void AddError(ErrorLog& log, const char* pVR, const Tag& tag, const char* pMessage)
{
    log.AddError(DcsString(pVR), tag, DcsString(pMessage));
}

template <class Holder> Tag HeldTag(const Holder& h)
{
    if (h.GetSigned()) return h.GetSigned()->GetTag();
    if (h.GetUnsigned()) return h.GetUnsigned()->GetTag();
    return Tag();
}

// Pixel Representation of the manager: 0 unsigned, 1 signed (any other value), -1 not found.
int FindRepresentation(AttributeManager& manager, ErrorLog& log)
{
    AttributeUnsignedInt16Bit* pRep = nullptr;
    if (!FindAttributeCheckVM<AttributeUnsignedInt16Bit>(kRepresentationTag, DcsString("US"), 1, pRep, manager, log,
                                                         false, "", "Pixel Representation must have 1 value", false,
                                                         false, false) ||
        !pRep)
        return -1;
    unsigned short n = 0;
    pRep->GetValue(n);
    return n == 0 ? 0 : 1;
}

// The sign of a present limit against Pixel Representation.
template <class Holder> void CheckLimitSign(const Holder& holder, int nRepresentation, ErrorLog& log)
{
    if (nRepresentation < 0) {
        log.AddError(holder.GetVR(), HeldTag(holder), DcsString("Missing required attribute Pixel Representation"));
        return;
    }
    const bool bWantSigned = nRepresentation != 0;
    if ((holder.GetSigned() != nullptr) != bWantSigned || (!holder.GetSigned() && !holder.GetUnsigned()))
        log.AddError(holder.GetVR(), HeldTag(holder),
                     DcsString("Pixel Padding Range Limit must match the sign indicated by Pixel Representation "
                               "(0028, 0103)"));
}

template <class Holder>
void ReadLimit(Holder& holder, bool& bFlag, const TagInfo& info, AttributeManager& manager, ErrorLog& log,
               bool bStrict, int nRepresentation)
{
    if (!manager.HasAttribute(info.GetTag())) return;
    bFlag = holder.ReadFromManager(info, manager, log, DcsString("Missing required attribute Pixel Padding Range Limit"));
    if (bStrict && bFlag) CheckLimitSign(holder, nRepresentation, log);
}

// The transfer syntax and URL step of a read; false stops the read.
bool ReadURL(Record& r, AttributeManager& manager, ErrorLog& log)
{
    if (manager.HasAttribute(kTransferSyntaxTag)) {
        AttributeString* pSyntax = nullptr;
        if (!manager.FindAttribute(kTransferSyntaxTag, pSyntax) || !pSyntax) {
            AddError(log, "UT", kURLTag, "Pixel data provider URL requires transfer syntax (0028, 7FE0) to be present");
            return false;
        }
        DcsString strSyntax;
        if (!pSyntax->GetValue(strSyntax)) {
            AddError(log, "UI", kTransferSyntaxTag, "Transfer syntax must have a value");
            return false;
        }
        if (IsJpip(strSyntax) && !manager.HasAttribute(kURLTag)) {
            AddError(log, "UT", kURLTag, "Missing required attribute: pixel data provider URL");
            return false;
        }
    }
    // The URL is taken whenever present: a received data set has no transfer syntax in
    // its manager, yet its URL is part of it.
    if (!manager.HasAttribute(kURLTag)) return true;
    AttributeString* pURL = nullptr;
    DcsString strURL;
    if (!manager.FindAttribute(kURLTag, pURL) || !pURL || !pURL->GetValue(strURL)) {
        r.m_bHasURL = false;
        AddError(log, "UT", kURLTag, "Pixel data provider URL must have a value");
        return false;
    }
    r.m_strURL = strURL;
    r.m_bHasURL = true;
    return true;
}

bool ReadOwn(Record& r, AttributeManager& manager, ErrorLog& log, bool bStrict)
{
    const int nErrors = log.NumErrors();
    if (bStrict) {
        r.m_bHasURL = false;
        r.m_strURL = DcsUnlimitedText();
        r.m_bHasLimit16 = r.m_bHasLimit32 = r.m_bHasLimit64 = r.m_bHasLimitFloat = false;
    }
    if (!ReadURL(r, manager, log)) return false;
    const int nRepresentation = FindRepresentation(manager, log);
    ReadLimit(r.m_Limit16, r.m_bHasLimit16, kLimit16, manager, log, bStrict, nRepresentation);
    ReadLimit(r.m_Limit32, r.m_bHasLimit32, kLimit32, manager, log, bStrict, nRepresentation);
    ReadLimit(r.m_Limit64, r.m_bHasLimit64, kLimit64, manager, log, bStrict, nRepresentation);
    if (manager.HasAttribute(kLimitFloatTag)) {
        AttributeUtils::AttributeFloatBit holder;
        DcsString strVR;
        manager.GetAttributeVR(kLimitFloatTag, strVR);
        if (strVR == DcsString("FL") || strVR == DcsString("FD")) {
            bool bRead = false;
            if (strVR == DcsString("FL")) {
                holder.SetUnsigned();
                bRead = holder.GetUnsigned() && manager.GetAttribute(kLimitFloatTag, *holder.GetUnsigned(), false);
            } else {
                holder.SetSigned();
                bRead = holder.GetSigned() && manager.GetAttribute(kLimitFloatTag, *holder.GetSigned(), false);
            }
            if (!bRead) {
                log.AddError(strVR, kLimitFloatTag, DcsString("Attribute not found"));
            } else {
                // A double is not a float limit: only an FL value is taken.
                holder.SetUnsigned();
                float fValue = 0.0f;
                r.m_bHasLimitFloat = holder.GetUnsigned() && holder.GetUnsigned()->GetValue(fValue);
                if (r.m_bHasLimitFloat)
                    r.m_fLimit = fValue;
                else
                    AddError(log, "FL", kLimitFloatTag, "Failed to get Pixel Padding Range Limit (float) from attribute manager");
            }
        } else {
            AddError(log, "FL", kLimitFloatTag, "Invalid VR. Expected FD or FL.");
        }
    }
    return log.NumErrors() == nErrors;
}

template <class Holder>
void WriteLimit(Holder& holder, bool bFlag, const char* pMessage, AttributeManager& manager, ErrorLog& log)
{
    if (!bFlag) return;
    bool bAdded = false;
    if (holder.GetSigned())
        bAdded = manager.AddAttribute(*holder.GetSigned());
    else if (holder.GetUnsigned())
        bAdded = manager.AddAttribute(*holder.GetUnsigned());
    if (!bAdded) log.AddError(holder.GetVR(), HeldTag(holder), DcsString(pMessage));
}

bool WriteOwn(Record& r, AttributeManager& manager, ErrorLog& log)
{
    const int nErrors = log.NumErrors();
    if (r.m_bHasURL) {
        AttributeString url;
        url.SetTag(kURLTag);
        url.SetValue(r.m_strURL);
        if (!manager.AddAttribute(url)) {
            log.AddError(url.GetVR().GetLength() == 2 ? url.GetVR() : DcsString("--"), kURLTag,
                         DcsString("Unable to save pixel data provider URL in attribute manager"));
            return false;
        }
    }
    WriteLimit(r.m_Limit16, r.m_bHasLimit16, "Pixel Padding Range Limit (16 bit) failed to save to attribute manager",
               manager, log);
    WriteLimit(r.m_Limit32, r.m_bHasLimit32, "Pixel Padding Range Limit (32 bit) failed to save to attribute manager",
               manager, log);
    WriteLimit(r.m_Limit64, r.m_bHasLimit64, "Pixel Padding Range Limit (64 bit) failed to save to attribute manager",
               manager, log);
    if (r.m_bHasLimitFloat) {
        AttributeFloat* pFloat = nullptr;
        if (!manager.FindOrCreateAttribute(kLimitFloatTag, pFloat, true, false) || !pFloat || !pFloat->SetValue(r.m_fLimit))
            AddError(log, "FL", kLimitFloatTag, "Pixel Padding Range Limit (float) failed to save to attribute manager");
    }
    return log.NumErrors() == nErrors;
}

bool ValidateOwn(Record& r, AttributeManager& manager, ErrorLog& log)
{
    const int nErrors = log.NumErrors();
    // The transfer syntax rules apply only where the manager knows its transfer syntax.
    if (r.m_bHasURL && manager.HasAttribute(kTransferSyntaxTag)) {
        AttributeString* pSyntax = nullptr;
        DcsString strSyntax;
        if (!manager.FindAttribute(kTransferSyntaxTag, pSyntax) || !pSyntax)
            AddError(log, "UT", kURLTag, "Pixel data provider URL requires transfer syntax (0028, 7FE0) to be present");
        if (!pSyntax || !pSyntax->GetValue(strSyntax))
            AddError(log, "UI", kTransferSyntaxTag, "Transfer syntax must have a value");
        else if (IsJpip(strSyntax) && !r.m_strURL.IsValid())
            AddError(log, "UT", kURLTag, "Pixel data provider URL must have a valid value");
    }
    const int nRepresentation = FindRepresentation(manager, log);
    if (r.m_bHasLimit16) CheckLimitSign(r.m_Limit16, nRepresentation, log);
    if (r.m_bHasLimit32) CheckLimitSign(r.m_Limit32, nRepresentation, log);
    if (r.m_bHasLimit64) CheckLimitSign(r.m_Limit64, nRepresentation, log);
    return log.NumErrors() == nErrors;
}

template <class Holder, class V> bool SetLimit(Holder& holder, bool& bFlag, const TagInfo& info, V value, bool bSigned)
{
    bFlag = true;
    if (bSigned) {
        holder.SetSigned();
        if (!holder.GetSigned()) return false;
        holder.GetSigned()->SetValue(static_cast<std::decay_t<decltype((*holder.GetSigned())[0])>>(value));
        holder.GetSigned()->SetTag(info.GetTag());
    } else {
        holder.SetUnsigned();
        if (!holder.GetUnsigned()) return false;
        holder.GetUnsigned()->SetValue(static_cast<std::decay_t<decltype((*holder.GetUnsigned())[0])>>(value));
        holder.GetUnsigned()->SetTag(info.GetTag());
    }
    return true;
}

template <class Holder, class V> bool GetSignedLimit(const Holder& holder, bool bFlag, V& value)
{
    return bFlag && holder.GetSigned() && holder.GetSigned()->GetValue(value);
}

template <class Holder, class V> bool GetUnsignedLimit(const Holder& holder, bool bFlag, V& value)
{
    return bFlag && holder.GetUnsigned() && holder.GetUnsigned()->GetValue(value);
}

} // namespace

ImagePixelModule::ImagePixelModule() = default;
ImagePixelModule::ImagePixelModule(const ImagePixelModule& module) = default;
ImagePixelModule::~ImagePixelModule() = default;

ImagePixelModule& ImagePixelModule::operator=(const ImagePixelModule& module)
{
    if (this != &module) {
        ImagePixelMacro::operator=(module);
        m_pModule = module.m_pModule;
    }
    return *this;
}

bool ImagePixelModule::operator==(const ImagePixelModule& module) const
{
    if (!ImagePixelMacro::operator==(module)) return false;
    const Record& a = *m_pModule;
    const Record& b = *module.m_pModule;
    if (a.m_bHasURL != b.m_bHasURL || a.m_bHasLimit16 != b.m_bHasLimit16 || a.m_bHasLimit32 != b.m_bHasLimit32 ||
        a.m_bHasLimit64 != b.m_bHasLimit64 || a.m_bHasLimitFloat != b.m_bHasLimitFloat)
        return false;
    if (a.m_bHasURL && a.m_strURL != b.m_strURL) return false;
    if (a.m_bHasLimit16 && a.m_Limit16 != b.m_Limit16) return false;
    if (a.m_bHasLimit32 && a.m_Limit32 != b.m_Limit32) return false;
    if (a.m_bHasLimit64 && a.m_Limit64 != b.m_Limit64) return false;
    if (a.m_bHasLimitFloat && !(a.m_fLimit == b.m_fLimit)) return false;
    return true;
}

bool ImagePixelModule::operator!=(const ImagePixelModule& module) const { return !(*this == module); }

void ImagePixelModule::FreeMemory()
{
    ImagePixelMacro::FreeMemory();
    Record& r = *m_pModule;
    r.m_bHasURL = false;
    r.m_strURL = DcsUnlimitedText();
    r.m_bHasLimit16 = r.m_bHasLimit32 = r.m_bHasLimit64 = r.m_bHasLimitFloat = false;
}

bool ImagePixelModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!ImagePixelMacro::SetAttributes(manager, errorlog)) return false;
    return ReadOwn(*m_pModule, manager, errorlog, true);
}

bool ImagePixelModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!ImagePixelMacro::UpdateAttributes(manager, errorlog)) return false;
    return ReadOwn(*m_pModule, manager, errorlog, false);
}

bool ImagePixelModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!ImagePixelMacro::GetAttributes(manager, errorlog)) return false;
    return WriteOwn(*m_pModule, manager, errorlog);
}

bool ImagePixelModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bMacro = ImagePixelMacro::IsValid(manager, errorlog);
    const bool bOwn = ValidateOwn(*m_pModule, manager, errorlog);
    return bMacro && bOwn;
}

bool ImagePixelModule::SetPixelDataProviderURL(const DcsUnlimitedText& strURL, std::uint16_t nSamplesPerPixel,
                                               std::uint16_t nRows, std::uint16_t nColumns,
                                               std::uint16_t nBitsAllocated, std::uint16_t nBitsStored,
                                               std::uint16_t nHighBit, PIXEL_REPRESENTATION nPixelRepresentation)
{
    if (!SetImageInfo(nRows, nColumns, nBitsAllocated, nBitsStored, nHighBit, nPixelRepresentation)) return false;
    if (!SetSamplesPerPixel(nSamplesPerPixel)) return false;
    Record& r = *m_pModule;
    if (!strURL.IsValid()) {
        r.m_bHasURL = false;
        return false;
    }
    // An empty URL (trailing spaces are padding) is no URL: an empty (0028,7FE0)
    // would be refused by every strict read.
    DcsString strText(strURL);
    strText.TrimTrailingSpaces();
    if (strText.IsEmpty()) {
        DeletePixelDataProviderURL();
        return true;
    }
    r.m_strURL = strURL;
    r.m_bHasURL = true;
    return true;
}

DcsString ImagePixelModule::GetPixelDataProviderURL() const
{
    return m_pModule->m_bHasURL ? DcsString(m_pModule->m_strURL) : DcsString();
}

bool ImagePixelModule::HasPixelDataProviderURL() const { return m_pModule->m_bHasURL; }

void ImagePixelModule::DeletePixelDataProviderURL()
{
    m_pModule->m_bHasURL = false;
    m_pModule->m_strURL = DcsUnlimitedText();
}

bool ImagePixelModule::SetPixelPaddingRangeLimit(std::int16_t n) { return SetLimit(m_pModule->m_Limit16, m_pModule->m_bHasLimit16, kLimit16, n, true); }
bool ImagePixelModule::SetPixelPaddingRangeLimit(std::uint16_t n) { return SetLimit(m_pModule->m_Limit16, m_pModule->m_bHasLimit16, kLimit16, n, false); }
bool ImagePixelModule::SetPixelPaddingRangeLimit(std::int32_t n) { return SetLimit(m_pModule->m_Limit32, m_pModule->m_bHasLimit32, kLimit32, n, true); }
bool ImagePixelModule::SetPixelPaddingRangeLimit(std::uint32_t n) { return SetLimit(m_pModule->m_Limit32, m_pModule->m_bHasLimit32, kLimit32, n, false); }
bool ImagePixelModule::SetPixelPaddingRangeLimit(long n) { return SetLimit(m_pModule->m_Limit64, m_pModule->m_bHasLimit64, kLimit64, n, true); }
bool ImagePixelModule::SetPixelPaddingRangeLimit(unsigned long n) { return SetLimit(m_pModule->m_Limit64, m_pModule->m_bHasLimit64, kLimit64, n, false); }

bool ImagePixelModule::SetPixelPaddingRangeLimit(float f)
{
    m_pModule->m_fLimit = f;
    m_pModule->m_bHasLimitFloat = true;
    return true;
}

bool ImagePixelModule::GetPixelPaddingRangeLimit(std::int16_t& n) const { return GetSignedLimit(m_pModule->m_Limit16, m_pModule->m_bHasLimit16, n); }
bool ImagePixelModule::GetPixelPaddingRangeLimit(std::uint16_t& n) const { return GetUnsignedLimit(m_pModule->m_Limit16, m_pModule->m_bHasLimit16, n); }
bool ImagePixelModule::GetPixelPaddingRangeLimit(std::int32_t& n) const { return GetSignedLimit(m_pModule->m_Limit32, m_pModule->m_bHasLimit32, n); }
bool ImagePixelModule::GetPixelPaddingRangeLimit(std::uint32_t& n) const { return GetUnsignedLimit(m_pModule->m_Limit32, m_pModule->m_bHasLimit32, n); }
bool ImagePixelModule::GetPixelPaddingRangeLimit(long& n) const { return GetSignedLimit(m_pModule->m_Limit64, m_pModule->m_bHasLimit64, n); }
bool ImagePixelModule::GetPixelPaddingRangeLimit(unsigned long& n) const { return GetUnsignedLimit(m_pModule->m_Limit64, m_pModule->m_bHasLimit64, n); }

bool ImagePixelModule::GetPixelPaddingRangeLimit(float& f) const
{
    if (m_pModule->m_bHasLimitFloat) f = m_pModule->m_fLimit;
    return m_pModule->m_bHasLimitFloat;
}

bool ImagePixelModule::HasPixelPaddingRangeLimit16Bit() const { return m_pModule->m_bHasLimit16; }
bool ImagePixelModule::HasPixelPaddingRangeLimit32Bit() const { return m_pModule->m_bHasLimit32; }
bool ImagePixelModule::HasPixelPaddingRangeLimit64Bit() const { return m_pModule->m_bHasLimit64; }
bool ImagePixelModule::HasPixelPaddingRangeLimitFloat() const { return m_pModule->m_bHasLimitFloat; }

void ImagePixelModule::DeletePixelPaddingRangeLimit()
{
    m_pModule->m_bHasLimit16 = m_pModule->m_bHasLimit32 = m_pModule->m_bHasLimit64 = m_pModule->m_bHasLimitFloat = false;
}

} // namespace ZORVA
