// VOI LUT module: lookup-table items and windows. The reads go through the
// download/upload helpers of the file layer, whose messages name the operation, so
// the module is written by hand rather than on a field table.
#include "modules/VoiLut.h"

#include <cmath>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "dicosfile/AttrManagerTransfer.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

namespace {

const Tag kSequenceTag(0x0028, 0x3010);
const Tag kDescriptorTag(0x0028, 0x3002);
const Tag kExplanationTag(0x0028, 0x3003);
const Tag kDataTag(0x0028, 0x3006);
const Tag kCenterTag(0x0028, 0x1050);
const Tag kWidthTag(0x0028, 0x1051);
const Tag kWindowExplanationTag(0x0028, 0x1055);
const Tag kFunctionTag(0x0028, 0x1056);
const Tag kInterceptTag(0x0028, 0x1052);
const Tag kSlopeTag(0x0028, 0x1053);
const Tag kBitsStoredTag(0x0028, 0x0101);
const Tag kPixelRepresentationTag(0x0028, 0x0103);

// The largest table a 16-bit descriptor can describe (0 stands for it).
const std::uint32_t kMaxEntries = 65536;

void Error(ErrorLog& log, const char* pVR, const Tag& tag, const DcsString& message)
{
    log.AddError(DcsString(pVR), tag, message);
}

void Error(ErrorLog& log, const char* pVR, const Tag& tag, const char* pMessage)
{
    log.AddError(DcsString(pVR), tag, DcsString(pMessage));
}

VoiLut::VOI_LUT_FUNCTION FunctionOf(const DcsString& text)
{
    if (text == "SIGMOID")
        return VoiLut::enumSigmoid;
    if (text == "LINEAR")
        return VoiLut::enumLinear;
    return VoiLut::enumUnknownVoiLutFunction;
}

const char* TextOf(VoiLut::VOI_LUT_FUNCTION nFunction)
{
    switch (nFunction) {
    case VoiLut::enumLinear: return "LINEAR";
    case VoiLut::enumSigmoid: return "SIGMOID";
    default: return "";
    }
}

// Element by element, so that a NaN equals nothing.
bool SameFloats(const Array1D<float>& a, const Array1D<float>& b)
{
    return ModuleFields::Detail::ValueOps<Array1D<float>>::Equal(a, b);
}

// Copies 16-bit patterns between the signed and unsigned arrays.
template <class To, class From>
bool CopyPatterns(const Array1D<From>& from, Array1D<To>& to)
{
    if (to.GetSize() != from.GetSize()) {
        to.FreeMemory();
        if (from.GetSize() > 0 && !to.SetSize(from.GetSize(), false))
            return false;
    }
    for (std::uint32_t i = 0; i < from.GetSize(); ++i)
        to[i] = static_cast<To>(from[i]);
    return true;
}

} // namespace

// ------------------------------------------------------------------------ VoiLutItem

class VoiLut::VoiLutItem::VoiLutItemImpl
{
public:
    VoiLutItemImpl()
    {
        m_arrayLUTDescriptor.Add(1024);
        m_arrayLUTDescriptor.Add(0);
        m_arrayLUTDescriptor.Add(10);
    }

    Array1D<unsigned short> m_arrayLUTDescriptor;  // entries (0: 65536), first value mapped, bits per entry
    DcsLongString m_strLUTExplanation;
    Array1D<unsigned short> m_arrayLUTData;
    bool m_bSignedData = false;  // the data was last set from signed values

    bool HasDescriptor() const { return m_arrayLUTDescriptor.GetSize() == 3; }
};

VoiLut::VoiLutItem::VoiLutItem() = default;
VoiLut::VoiLutItem::VoiLutItem(const VoiLutItem& item) = default;
VoiLut::VoiLutItem::~VoiLutItem() = default;

VoiLut::VoiLutItem& VoiLut::VoiLutItem::operator=(const VoiLutItem& item)
{
    if (this != &item)
        m_pImpl = item.m_pImpl;
    return *this;
}

bool VoiLut::VoiLutItem::operator==(const VoiLutItem& item) const
{
    const VoiLutItemImpl& a = *m_pImpl;
    const VoiLutItemImpl& b = *item.m_pImpl;
    return a.m_arrayLUTDescriptor == b.m_arrayLUTDescriptor && a.m_strLUTExplanation == b.m_strLUTExplanation &&
           a.m_arrayLUTData == b.m_arrayLUTData && a.m_bSignedData == b.m_bSignedData;
}

bool VoiLut::VoiLutItem::operator!=(const VoiLutItem& item) const { return !(*this == item); }

bool VoiLut::VoiLutItem::SetLUTDescriptor(std::uint16_t nNumberOfEntries, std::uint16_t nFirstValueMapped,
                                          std::uint16_t nBitsPerEntry)
{
    Array1D<unsigned short>& d = m_pImpl->m_arrayLUTDescriptor;
    if (d.GetSize() != 3 && !d.SetSize(3, false))
        return false;
    d[0] = nNumberOfEntries;
    d[1] = nFirstValueMapped;
    d[2] = nBitsPerEntry;
    return true;
}

bool VoiLut::VoiLutItem::SetLUTDescriptor(std::uint16_t nNumberOfEntries, std::int16_t nFirstValueMapped,
                                          std::uint16_t nBitsPerEntry)
{
    return SetLUTDescriptor(nNumberOfEntries, static_cast<std::uint16_t>(nFirstValueMapped), nBitsPerEntry);
}

bool VoiLut::VoiLutItem::SetFirstValueMapped(std::uint16_t nFirstValueMapped)
{
    if (!m_pImpl->HasDescriptor())
        return false;
    m_pImpl->m_arrayLUTDescriptor[1] = nFirstValueMapped;
    return true;
}

bool VoiLut::VoiLutItem::SetFirstValueMapped(std::int16_t nFirstValueMapped)
{
    return SetFirstValueMapped(static_cast<std::uint16_t>(nFirstValueMapped));
}

bool VoiLut::VoiLutItem::GetFirstValueMapped(std::uint16_t& nFirstValueMapped) const
{
    if (!m_pImpl->HasDescriptor())
        return false;
    nFirstValueMapped = m_pImpl->m_arrayLUTDescriptor[1];
    return true;
}

bool VoiLut::VoiLutItem::GetFirstValueMapped(std::int16_t& nFirstValueMapped) const
{
    std::uint16_t n = 0;
    if (!GetFirstValueMapped(n))
        return false;
    nFirstValueMapped = static_cast<std::int16_t>(n);
    return true;
}

std::uint32_t VoiLut::VoiLutItem::GetNumberOfEntries() const
{
    if (!m_pImpl->HasDescriptor())
        return 0;
    const std::uint16_t n = m_pImpl->m_arrayLUTDescriptor[0];
    return n == 0 ? kMaxEntries : n;
}

bool VoiLut::VoiLutItem::GetLUTDescriptor(std::uint16_t& nNumberOfEntries, std::uint16_t& nFirstValueMapped,
                                          std::uint16_t& nBitsPerEntry) const
{
    if (!m_pImpl->HasDescriptor())
        return false;
    const Array1D<unsigned short>& d = m_pImpl->m_arrayLUTDescriptor;
    nNumberOfEntries = d[0];
    nFirstValueMapped = d[1];
    nBitsPerEntry = d[2];
    return true;
}

bool VoiLut::VoiLutItem::GetLUTDescriptor(std::uint16_t& nNumberOfEntries, std::int16_t& nFirstValueMapped,
                                          std::uint16_t& nBitsPerEntry) const
{
    std::uint16_t nFirst = 0;
    if (!GetLUTDescriptor(nNumberOfEntries, nFirst, nBitsPerEntry))
        return false;
    nFirstValueMapped = static_cast<std::int16_t>(nFirst);
    return true;
}

Array1D<unsigned short>& VoiLut::VoiLutItem::GetLUTDescriptor() { return m_pImpl->m_arrayLUTDescriptor; }
const Array1D<unsigned short>& VoiLut::VoiLutItem::GetLUTDescriptor() const { return m_pImpl->m_arrayLUTDescriptor; }

bool VoiLut::VoiLutItem::SetLUTExplanation(const DcsLongString& strExplanation)
{
    if (!strExplanation.IsValid())
        return false;
    m_pImpl->m_strLUTExplanation = strExplanation;
    m_pImpl->m_strLUTExplanation.TrimTrailingSpaces();
    return true;
}

DcsString VoiLut::VoiLutItem::GetLUTExplanation() const { return DcsString(m_pImpl->m_strLUTExplanation); }

bool VoiLut::VoiLutItem::DeleteLUTExplanation()
{
    m_pImpl->m_strLUTExplanation.FreeMemory();
    return true;
}

bool VoiLut::VoiLutItem::SetLUTData(const Array1D<unsigned short>& vData)
{
    Array1D<unsigned short> vCopy(vData);
    if (vCopy.GetSize() != vData.GetSize())
        return false;  // out of memory: the old data stays
    m_pImpl->m_arrayLUTData = vCopy;
    m_pImpl->m_bSignedData = false;
    return true;
}

bool VoiLut::VoiLutItem::SetLUTData(const Array1D<short>& vData)
{
    Array1D<unsigned short> vCopy;
    if (!CopyPatterns(vData, vCopy))
        return false;
    m_pImpl->m_arrayLUTData = vCopy;
    m_pImpl->m_bSignedData = true;
    return true;
}

bool VoiLut::VoiLutItem::GetLUTData(Array1D<unsigned short>& vData) const
{
    return CopyPatterns(m_pImpl->m_arrayLUTData, vData);
}

bool VoiLut::VoiLutItem::GetLUTData(Array1D<short>& vData) const
{
    return CopyPatterns(m_pImpl->m_arrayLUTData, vData);
}

bool VoiLut::VoiLutItem::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog) const
{
    const VoiLutItemImpl& r = *m_pImpl;
    if (!r.HasDescriptor()) {
        Error(errorlog, "US", kDescriptorTag, "VoiLutItem: LUT Descriptor must have 3 values");
        return false;
    }
    const std::uint32_t nEntries = GetNumberOfEntries();
    const std::uint32_t nBits = r.m_arrayLUTDescriptor[2];
    const std::uint32_t nWords = r.m_arrayLUTData.GetSize();
    if (nWords == nEntries)
        return true;
    DcsString message;
    if (nBits > 8) {
        FormatString(message, "VoiLutItem: Num Entries %d != Data Size %d", int(nEntries), int(nWords));
        Error(errorlog, "OW", kDataTag, message);
        return false;
    }
    const std::uint32_t nPacked = (nEntries + 1) / 2;
    if (nWords == nPacked)
        return true;
    FormatString(message, "VoiLutItem: 8-bit data %d not correctly packed in 16-bit words %d", int(nWords),
                 int(nPacked));
    Error(errorlog, "OW", kDataTag, message);
    return false;
}

// ------------------------------------------------------------------------ VoiLut record

class VoiLut::VoiLutImpl
{
public:
    VoiLutImpl() { m_WindowCenterAndWidthExplanation.SetTag(kWindowExplanationTag); }

    Array1D<VoiLut::VoiLutItem> m_arrayLUTSequence;
    Array1D<float> m_arrayWindowCenter;
    Array1D<float> m_arrayWindowWidth;
    AttributeString m_WindowCenterAndWidthExplanation;
    VoiLut::VOI_LUT_FUNCTION m_nLUTFunction = VoiLut::enumUnknownVoiLutFunction;
    DcsString m_strLUTFunction{""};

    void FreeMemory()
    {
        m_arrayLUTSequence.FreeMemory();
        m_arrayWindowCenter.FreeMemory();
        m_arrayWindowWidth.FreeMemory();
        m_WindowCenterAndWidthExplanation.FreeMemory();
        m_nLUTFunction = VoiLut::enumUnknownVoiLutFunction;
        m_strLUTFunction = "";
    }

    bool SetAttr(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttr(AttributeManager& manager, ErrorLog& errorlog);
    bool ReadLUTSequence(AttributeSequence& sequence, ErrorLog& errorlog);
    bool ReadLUTItem(AttributeManager& item, VoiLut::VoiLutItem::VoiLutItemImpl& held, ErrorLog& errorlog);
    bool GetAttr(AttributeManager& manager, ErrorLog& errorlog) const;
    static bool IsLUTInputSigned(AttributeManager& manager);
    static bool WriteLUTItem(const VoiLut::VoiLutItem& item, AttributeSequence& sequence, bool bSigned,
                             ErrorLog& errorlog);
    static bool ValidateWindowCenterAndWidth(const Array1D<float>& vCenter, const Array1D<float>& vWidth,
                                             ErrorLog& errorlog);
    void TakeFunction(const AttributeString& function)
    {
        const DcsString* pValue = function[0];
        if (!pValue)
            return;
        m_strLUTFunction = *pValue;
        m_nLUTFunction = FunctionOf(*pValue);
    }
};

bool VoiLut::VoiLutImpl::ReadLUTItem(AttributeManager& item, VoiLut::VoiLutItem::VoiLutItemImpl& held,
                                     ErrorLog& errorlog)
{
    // LUT Descriptor: US, else SS, three values.
    AttributeUnsignedInt16Bit* pUnsigned = nullptr;
    AttributeSignedInt16Bit* pSigned = nullptr;
    if (item.FindAttribute(kDescriptorTag, pUnsigned, false) && pUnsigned) {
        if (pUnsigned->GetSize() != 3) {
            Error(errorlog, "US", kSequenceTag,
                  "VoiLut: LUT Descriptor with VR=US in VOI LUT Sequence does not have 3 values");
            return false;
        }
        pUnsigned->GetValue(held.m_arrayLUTDescriptor);
    } else if (item.FindAttribute(kDescriptorTag, pSigned, false) && pSigned && pSigned->GetSize() == 3) {
        CopyPatterns(pSigned->GetValueArray(), held.m_arrayLUTDescriptor);
    } else {
        Error(errorlog, "SS", kSequenceTag,
              "VoiLut: LUT Descriptor with VR=SS in VOI LUT Sequence does not have 3 values");
        return false;
    }

    // LUT Explanation: taken when it passes the LO check.
    AttributeString* pExplanation = nullptr;
    if (item.FindAttribute(kExplanationTag, pExplanation, false) && pExplanation) {
        DcsLongString strExplanation;
        if (const DcsString* pFirst = (*pExplanation)[0])
            strExplanation = DcsLongString(*pFirst);
        if (strExplanation.IsValid()) {
            held.m_strLUTExplanation = strExplanation;
            held.m_strLUTExplanation.TrimTrailingSpaces();
        }
    }

    // LUT Data: OW (an even number of bytes), or 16-bit values stored as US or SS.
    AttributeOther* pOther = nullptr;
    AttributeUnsignedInt16Bit* pDataUnsigned = nullptr;
    AttributeSignedInt16Bit* pDataSigned = nullptr;
    if (item.FindAttribute(kDataTag, pOther, false) && pOther) {
        if (pOther->GetVR() == "OW") {
            if (pOther->GetBuffer().GetSize() % 2 != 0) {
                Error(errorlog, "OW", kDataTag, "VoiLut: LUT Data in VOI Lut Sequence has an odd number of bytes.");
                return false;
            }
            // The words straight into the item's table.
            if (!pOther->GetValue(held.m_arrayLUTData)) {
                errorlog.AddError(DcsString("Failed allocating memory"));
                return false;
            }
        }
        // Other byte VRs (OB) are not taken.
    } else if (item.FindAttribute(kDataTag, pDataUnsigned, false) && pDataUnsigned) {
        pDataUnsigned->GetValue(held.m_arrayLUTData);
    } else if (item.FindAttribute(kDataTag, pDataSigned, false) && pDataSigned) {
        CopyPatterns(pDataSigned->GetValueArray(), held.m_arrayLUTData);
    } else {
        Error(errorlog, "", kDataTag, "VoiLut: LUT Data in VOI Lut Sequence was not found.");
        return false;
    }
    return true;
}

bool VoiLut::VoiLutImpl::ReadLUTSequence(AttributeSequence& sequence, ErrorLog& errorlog)
{
    if (!sequence.IsValid())
        return false;
    const std::uint64_t nItems = sequence.GetNumberOfItems();
    if (nItems > 0xFFFFFFFFull) {
        Error(errorlog, "SQ", kSequenceTag, "VoiLut: VOI LUT Sequence has too many items.");
        return false;
    }
    if (m_arrayLUTSequence.GetSize() != nItems) {
        m_arrayLUTSequence.FreeMemory();
        if (nItems > 0 && !m_arrayLUTSequence.SetSize(static_cast<std::uint32_t>(nItems), false)) {
            errorlog.AddError(DcsString("Failed allocating memory"));
            return false;
        }
    }
    ErrorLogPathScope path(errorlog, kSequenceTag);
    std::uint32_t i = 0;
    for (AttributeSequence::ItemHandle h = sequence.Begin(); *h && i < m_arrayLUTSequence.GetSize(); ++h, ++i)
        if (!ReadLUTItem(**h, *m_arrayLUTSequence[i].m_pImpl, errorlog))
            return false;
    return true;
}

bool VoiLut::VoiLutImpl::SetAttr(AttributeManager& manager, ErrorLog& errorlog)
{
    // The items are read where they stand in the manager.
    AttributeSequence* pSequence = nullptr;
    const bool bSequence = manager.FindAttribute(kSequenceTag, pSequence, false) && pSequence;
    bool bItems = true;
    if (bSequence)
        bItems = ReadLUTSequence(*pSequence, errorlog);

    bool bResult = true;
    AttributeString center;
    AttributeString width;
    center.Allocate(0, AttributeString::enumDS);
    width.Allocate(0, AttributeString::enumDS);
    if (!DownloadFromAttrManager<AttributeString>(0x0028, 0x1050, !bSequence, manager, center,
                                                  "VoiLut::SetAttr Window Center", errorlog)) {
        bResult = bSequence && !manager.HasAttribute(kCenterTag);
    } else if (!DownloadFromAttrManager<AttributeString>(0x0028, 0x1051, true, manager, width,
                                                         "VoiLut::SetAttr Window Width", errorlog)) {
        Error(errorlog, "SQ", kSequenceTag, "VoiLut::SetAttr Sequence or Window Center and Width are both required.");
        bResult = false;
    } else if (center.GetNumberOfValues() != width.GetNumberOfValues()) {
        Error(errorlog, "DS", kCenterTag, "VoiLut::SetAttr Window Center and Width have different VM.");
        bResult = false;
    } else {
        // Both lists are converted; a text that is no number (held as NaN) fails the read.
        const bool bCenters = AttributeUtils::GetDecimalValues(center, m_arrayWindowCenter);
        const bool bWidths = AttributeUtils::GetDecimalValues(width, m_arrayWindowWidth);
        bResult = bCenters && bWidths;
    }

    AttributeString explanation;
    explanation.Allocate(0, AttributeString::enumLO);
    if (DownloadFromAttrManager<AttributeString>(0x0028, 0x1055, false, manager, explanation,
                                                 "VoiLut Window Explanation", errorlog))
        m_WindowCenterAndWidthExplanation = explanation;

    AttributeString function;
    function.Allocate(0, AttributeString::enumCS);
    if (DownloadFromAttrManager<AttributeString>(0x0028, 0x1056, false, manager, function, "VoiLut Function",
                                                 errorlog))
        TakeFunction(function);
    return bResult && bItems;
}

bool VoiLut::VoiLutImpl::UpdateAttr(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bItems = true;
    AttributeSequence* pSequence = nullptr;
    if (manager.FindAttribute(kSequenceTag, pSequence, false) && pSequence && pSequence->GetNumberOfItems() > 0)
        bItems = ReadLUTSequence(*pSequence, errorlog);

    AttributeString center;
    center.Allocate(0, AttributeString::enumDS);
    if (DownloadFromAttrManager<AttributeString>(0x0028, 0x1050, false, manager, center, "", errorlog) &&
        center.GetNumberOfValues() > 0)
        AttributeUtils::GetDecimalValues(center, m_arrayWindowCenter);
    AttributeString width;
    width.Allocate(0, AttributeString::enumDS);
    if (DownloadFromAttrManager<AttributeString>(0x0028, 0x1051, false, manager, width, "", errorlog) &&
        width.GetNumberOfValues() > 0)
        AttributeUtils::GetDecimalValues(width, m_arrayWindowWidth);

    AttributeString explanation;
    explanation.Allocate(0, AttributeString::enumLO);
    if (DownloadFromAttrManager<AttributeString>(0x0028, 0x1055, false, manager, explanation, "", errorlog))
        m_WindowCenterAndWidthExplanation = explanation;

    AttributeString function;
    function.Allocate(0, AttributeString::enumCS);
    if (DownloadFromAttrManager<AttributeString>(0x0028, 0x1056, false, manager, function, "", errorlog) &&
        function[0] && !function[0]->IsEmpty())
        TakeFunction(function);
    return bItems;
}

bool VoiLut::VoiLutImpl::IsLUTInputSigned(AttributeManager& manager)
{
    AttributeString* pIntercept = nullptr;
    AttributeString* pSlope = nullptr;
    AttributeUnsignedInt16Bit* pBitsStored = nullptr;
    unsigned short nBitsStored = 0;
    if (manager.FindAttribute(kInterceptTag, pIntercept, false) && pIntercept && pIntercept->GetSize() > 0 &&
        manager.FindAttribute(kSlopeTag, pSlope, false) && pSlope && pSlope->GetSize() > 0 &&
        manager.FindAttribute(kBitsStoredTag, pBitsStored, false) && pBitsStored &&
        pBitsStored->GetValue(nBitsStored)) {
        float fIntercept = 0.0f;
        float fSlope = 0.0f;
        DcsDecimal(*(*pIntercept)[0]).Get(fIntercept);
        DcsDecimal(*(*pSlope)[0]).Get(fSlope);
        if (fIntercept < 0.0f)
            return true;
        // The largest stored value, 2^b - 1, with b at most 32 so that the shift is defined.
        const std::uint32_t nMax =
            nBitsStored >= 32 ? 0xFFFFFFFFu : static_cast<std::uint32_t>((std::uint64_t(1) << nBitsStored) - 1);
        return static_cast<float>(nMax) * fSlope + fIntercept < 0.0f;
    }
    AttributeUnsignedInt16Bit* pRepresentation = nullptr;
    unsigned short nRepresentation = 0;
    if (manager.FindAttribute(kPixelRepresentationTag, pRepresentation, false) && pRepresentation &&
        pRepresentation->GetValue(nRepresentation))
        return nRepresentation != 0;
    return false;
}

bool VoiLut::VoiLutImpl::WriteLUTItem(const VoiLut::VoiLutItem& item, AttributeSequence& sequence, bool bSigned,
                                      ErrorLog& errorlog)
{
    const Array1D<unsigned short>& descriptor = item.GetLUTDescriptor();
    if (descriptor.GetSize() != 3) {
        Error(errorlog, bSigned ? "SS" : "US", kDescriptorTag, "Unable to save LUT Descriptor to manager");
        return false;
    }
    Array1D<unsigned short> data;
    if (!item.GetLUTData(data)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    if (data.GetSize() > kMaxEntries) {
        DcsString message;
        FormatString(message, "Unable to save LUT Data to manager: %u entries, at most 65536 can be described",
                     unsigned(data.GetSize()));
        Error(errorlog, "OW", kDataTag, message);
        return false;
    }
    // Every item is appended and then filled, so that items with and without an
    // explanation can stand side by side.
    AttributeSequence::SequenceItem* pItem = sequence.AppendItem(nullptr);
    if (!pItem) {
        Error(errorlog, "SQ", kSequenceTag, "Unable to save VOI LUT Sequence item to manager");
        return false;
    }
    ErrorLogPathScope path(errorlog, kSequenceTag);
    bool bResult = true;
    if (bSigned) {
        AttributeSignedInt16Bit attribute;
        attribute.SetTag(kDescriptorTag);
        Array1D<short> values;
        CopyPatterns(descriptor, values);
        bResult = attribute.SetValue(values) && pItem->AddAttribute(attribute);
    } else {
        AttributeUnsignedInt16Bit attribute;
        attribute.SetTag(kDescriptorTag);
        bResult = attribute.SetValue(descriptor) && pItem->AddAttribute(attribute);
    }
    if (!bResult)
        Error(errorlog, bSigned ? "SS" : "US", kDescriptorTag, "Unable to save LUT Descriptor to manager");
    const DcsString strExplanation = item.GetLUTExplanation();
    if (!strExplanation.IsEmpty()) {
        AttributeString attribute;
        attribute.SetTag(kExplanationTag);
        if (!attribute.SetValue(DcsLongString(strExplanation)) || !pItem->AddAttribute(attribute)) {
            Error(errorlog, "LO", kExplanationTag, "Unable to save LUT Explanation to manager");
            bResult = false;
        }
    }
    AttributeOther attribute;
    attribute.SetTag(kDataTag);
    if (!attribute.SetValue(data) || !pItem->AddAttribute(attribute)) {
        Error(errorlog, "OW", kDataTag, "Unable to save LUT Data to manager");
        bResult = false;
    }
    return bResult;
}

bool VoiLut::VoiLutImpl::GetAttr(AttributeManager& manager, ErrorLog& errorlog) const
{
    bool bSequenceWritten = false;
    bool bItems = true;
    if (m_arrayLUTSequence.GetSize() > 0) {
        AttributeSequence sequence;
        sequence.SetTag(kSequenceTag);
        const bool bSigned = IsLUTInputSigned(manager);
        for (std::uint32_t i = 0; i < m_arrayLUTSequence.GetSize(); ++i)
            bItems = WriteLUTItem(m_arrayLUTSequence[i], sequence, bSigned, errorlog) && bItems;
        if (bItems) {
            bSequenceWritten = UploadToAttrManager<AttributeSequence>(manager, false, sequence, errorlog);
            if (!bSequenceWritten)
                Error(errorlog, "SQ", kSequenceTag, "Unable to save VOI LUT Sequence to manager");
        }
    }

    bool bResult = true;
    const std::uint32_t nCenters = m_arrayWindowCenter.GetSize();
    if (nCenters != m_arrayWindowWidth.GetSize()) {
        Error(errorlog, "DS", kCenterTag, "VoiLut::GetAttr Window Center and Width have differing VM");
        bResult = false;
    } else if (nCenters == 0) {
        if (!bSequenceWritten) {
            Error(errorlog, "DS", kCenterTag, "VoiLut: Required Window Center or Window Width has VM=0");
            bResult = false;
        }
    } else {
        AttributeString window;
        window.SetTag(kCenterTag);
        AttributeUtils::SetDecimalValues(m_arrayWindowCenter, window);
        bResult = UploadToAttrManager<AttributeString>(manager, !bSequenceWritten, window, errorlog);
        if (bResult) {
            window.SetTag(kWidthTag);
            AttributeUtils::SetDecimalValues(m_arrayWindowWidth, window);
            bResult = UploadToAttrManager<AttributeString>(manager, true, window, errorlog);
        }
    }

    if (m_WindowCenterAndWidthExplanation.GetNumberOfValues() > 0 && m_WindowCenterAndWidthExplanation.IsValid())
        UploadToAttrManager<AttributeString>(manager, false, m_WindowCenterAndWidthExplanation, errorlog);

    if (m_nLUTFunction == VoiLut::enumLinear || m_nLUTFunction == VoiLut::enumSigmoid) {
        AttributeString function;
        function.SetTag(kFunctionTag);
        function.SetValue(DcsCodeString(m_strLUTFunction));
        UploadToAttrManager<AttributeString>(manager, false, function, errorlog);
    } else if (!m_strLUTFunction.IsEmpty()) {
        AttributeAccessDetail::LogWarning(errorlog, DcsString("CS"), kFunctionTag, "VoiLut: Invalid LUT Function %s",
                                          AttributeAccessDetail::ValueText(m_strLUTFunction).c_str());
    }
    return bResult && bItems;
}

bool VoiLut::VoiLutImpl::ValidateWindowCenterAndWidth(const Array1D<float>& vCenter, const Array1D<float>& vWidth,
                                                      ErrorLog& errorlog)
{
    if (vCenter.GetSize() != vWidth.GetSize()) {
        Error(errorlog, "DS", kCenterTag, "VoiLut: Window center and width have mismatched size.");
        return false;
    }
    for (std::uint32_t i = 0; i < vWidth.GetSize(); ++i) {
        if (vWidth[i] < 1.0f) {  // a NaN passes
            Error(errorlog, "DS", kWidthTag, "VoiLut: Center Width must be >= 1.0");
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------------------ VoiLut

VoiLut::VoiLut() = default;
VoiLut::VoiLut(const VoiLut& voiLut) = default;
VoiLut::~VoiLut() = default;

VoiLut& VoiLut::operator=(const VoiLut& voiLut)
{
    if (this != &voiLut)
        m_pImpl = voiLut.m_pImpl;
    return *this;
}

bool VoiLut::operator==(const VoiLut& voiLut) const
{
    const VoiLutImpl& a = *m_pImpl;
    const VoiLutImpl& b = *voiLut.m_pImpl;
    if (a.m_arrayLUTSequence.GetSize() != b.m_arrayLUTSequence.GetSize())
        return false;
    for (std::uint32_t i = 0; i < a.m_arrayLUTSequence.GetSize(); ++i)
        if (a.m_arrayLUTSequence[i] != b.m_arrayLUTSequence[i])
            return false;
    return SameFloats(a.m_arrayWindowCenter, b.m_arrayWindowCenter) &&
           SameFloats(a.m_arrayWindowWidth, b.m_arrayWindowWidth) &&
           a.m_WindowCenterAndWidthExplanation == b.m_WindowCenterAndWidthExplanation &&
           a.m_nLUTFunction == b.m_nLUTFunction && a.m_strLUTFunction == b.m_strLUTFunction;
}

bool VoiLut::operator!=(const VoiLut& voiLut) const { return !(*this == voiLut); }

bool VoiLut::SetVoiLutItems(const Array1D<VoiLutItem>& vItems)
{
    Array1D<VoiLutItem> vCopy(vItems);
    if (vCopy.GetSize() != vItems.GetSize())
        return false;
    m_pImpl->m_arrayLUTSequence = vCopy;
    return true;
}

bool VoiLut::GetVoiLutItems(Array1D<VoiLutItem>& vItems) const
{
    Array1D<VoiLutItem> vCopy(m_pImpl->m_arrayLUTSequence);
    if (vCopy.GetSize() != m_pImpl->m_arrayLUTSequence.GetSize())
        return false;
    vItems = vCopy;
    return true;
}

Array1D<VoiLut::VoiLutItem>& VoiLut::GetLUTSequence() { return m_pImpl->m_arrayLUTSequence; }
const Array1D<VoiLut::VoiLutItem>& VoiLut::GetLUTSequence() const { return m_pImpl->m_arrayLUTSequence; }

bool VoiLut::DeleteLUTSequence()
{
    m_pImpl->m_arrayLUTSequence.FreeMemory();
    return true;
}

bool VoiLut::SetWindowCenterAndWidth(const Array1D<float>& vCenter, const Array1D<float>& vWidth)
{
    ErrorLog scratch;
    if (!VoiLutImpl::ValidateWindowCenterAndWidth(vCenter, vWidth, scratch))
        return false;
    Array1D<float> vCenterCopy(vCenter);
    Array1D<float> vWidthCopy(vWidth);
    if (vCenterCopy.GetSize() != vCenter.GetSize() || vWidthCopy.GetSize() != vWidth.GetSize())
        return false;
    m_pImpl->m_arrayWindowCenter = vCenterCopy;
    m_pImpl->m_arrayWindowWidth = vWidthCopy;
    return true;
}

bool VoiLut::SetWindowCenterAndWidth(float fCenter, float fWidth)
{
    Array1D<float> vCenter;
    Array1D<float> vWidth;
    if (!vCenter.Add(fCenter) || !vWidth.Add(fWidth))
        return false;
    return SetWindowCenterAndWidth(vCenter, vWidth);
}

bool VoiLut::GetWindowCenterAndWidth(Array1D<float>& vCenter, Array1D<float>& vWidth) const
{
    const VoiLutImpl& r = *m_pImpl;
    if (r.m_arrayWindowCenter.GetSize() == 0 || r.m_arrayWindowCenter.GetSize() != r.m_arrayWindowWidth.GetSize())
        return false;
    vCenter = r.m_arrayWindowCenter;
    vWidth = r.m_arrayWindowWidth;
    return vCenter.GetSize() == r.m_arrayWindowCenter.GetSize() && vWidth.GetSize() == r.m_arrayWindowWidth.GetSize();
}

bool VoiLut::GetWindowCenterAndWidth(float& fCenter, float& fWidth) const
{
    const VoiLutImpl& r = *m_pImpl;
    if (r.m_arrayWindowCenter.GetSize() == 0 || r.m_arrayWindowCenter.GetSize() != r.m_arrayWindowWidth.GetSize())
        return false;
    fCenter = r.m_arrayWindowCenter[0];
    fWidth = r.m_arrayWindowWidth[0];
    return true;
}

bool VoiLut::DeleteWindowCenterAndWidth()
{
    m_pImpl->m_arrayWindowCenter.FreeMemory();
    m_pImpl->m_arrayWindowWidth.FreeMemory();
    return true;
}

bool VoiLut::SetWindowCenterAndWidthExplanation(const Array1D<DcsLongString>& vExplanation)
{
    for (std::uint32_t i = 0; i < vExplanation.GetSize(); ++i)
        if (!vExplanation[i].IsValid())
            return false;
    return m_pImpl->m_WindowCenterAndWidthExplanation.SetValue(vExplanation);
}

bool VoiLut::GetWindowCenterAndWidthExplanation(Array1D<DcsString>& vExplanation) const
{
    const AttributeString& explanation = m_pImpl->m_WindowCenterAndWidthExplanation;
    if (explanation.GetNumberOfValues() == 0)
        return false;
    return explanation.GetValue(vExplanation);
}

bool VoiLut::DeleteWindowCenterAndWidthExplanation()
{
    m_pImpl->m_WindowCenterAndWidthExplanation.FreeMemory();
    return true;
}

bool VoiLut::SetLUTFunction(VOI_LUT_FUNCTION nFunction)
{
    m_pImpl->m_nLUTFunction = nFunction;
    m_pImpl->m_strLUTFunction = TextOf(nFunction);
    return true;
}

VoiLut::VOI_LUT_FUNCTION VoiLut::GetLUTFunction() const { return m_pImpl->m_nLUTFunction; }

DcsString VoiLut::GetLUTFunctionAsString() const { return m_pImpl->m_strLUTFunction; }

bool VoiLut::DeleteLUTFunction()
{
    m_pImpl->m_nLUTFunction = enumUnknownVoiLutFunction;
    m_pImpl->m_strLUTFunction = "";
    return true;
}

void VoiLut::FreeMemory() { m_pImpl->FreeMemory(); }

bool VoiLut::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    m_pImpl->FreeMemory();
    return m_pImpl->SetAttr(manager, errorlog);
}

bool VoiLut::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return m_pImpl->UpdateAttr(manager, errorlog);
}

bool VoiLut::GetAttributes(AttributeManager& manager, ErrorLog& errorlog) { return m_pImpl->GetAttr(manager, errorlog); }

bool VoiLut::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const VoiLutImpl& r = *m_pImpl;
    bool bResult = true;
    for (std::uint32_t i = 0; i < r.m_arrayLUTSequence.GetSize(); ++i) {
        bool bItem = true;
        {
            ErrorLogPathScope path(errorlog, kSequenceTag);  // the item's own messages
            bItem = r.m_arrayLUTSequence[i].IsValid(manager, errorlog);
        }
        if (!bItem) {
            Error(errorlog, "SQ", kSequenceTag, ",VoiLut: Item in LUT Sequence is not valid.");
            bResult = false;
        }
    }
    const std::uint32_t nCenters = r.m_arrayWindowCenter.GetSize();
    const std::uint32_t nWidths = r.m_arrayWindowWidth.GetSize();
    if (r.m_arrayLUTSequence.GetSize() == 0 && (nCenters == 0 || nWidths == 0)) {
        DcsString message;
        FormatString(message, "VoiLut: Window Center(Size=%d) and Width(Size=%d) are needed if LUT Sequence is not used",
                     int(nCenters), int(nWidths));
        Error(errorlog, "DS", kCenterTag, message);
        bResult = false;
    }
    if (!VoiLutImpl::ValidateWindowCenterAndWidth(r.m_arrayWindowCenter, r.m_arrayWindowWidth, errorlog))
        bResult = false;
    const std::uint32_t nExplanations = r.m_WindowCenterAndWidthExplanation.GetNumberOfValues();
    if (nExplanations > 0 && (nExplanations != nCenters || nExplanations != nWidths)) {
        Error(errorlog, "LO", kWindowExplanationTag, "VoiLut: Window Explanations and Center/Width must have same VM.");
        bResult = false;
    }
    if (r.m_nLUTFunction == enumUnknownVoiLutFunction && !r.m_strLUTFunction.IsEmpty())
        AttributeAccessDetail::LogWarning(errorlog, DcsString("CS"), kFunctionTag, "VoiLut: Invalid LUT Function %s",
                                          AttributeAccessDetail::ValueText(r.m_strLUTFunction).c_str());
    return bResult;
}

} // namespace ZORVA
