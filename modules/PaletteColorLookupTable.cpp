#include "modules/PaletteColorLookupTable.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"

namespace ZORVA {

struct PaletteColorLookupTable::ImplPaletteColorLookupTable
{
    Tag m_DescriptorTag;
    Tag m_DataTag;
    const char* m_pColor = "";
    std::uint16_t m_nEntries = 0;
    std::int32_t m_nFirstMapped = 0;
    std::uint16_t m_nBitsPerEntry = 16;
    Array1D<unsigned short> m_vData;
};

namespace {

// Pixel Representation of the manager: 0 unsigned, 1 signed, -1 absent or without value.
int PixelRepresentationOf(AttributeManager& manager)
{
    AttributeUnsignedInt16Bit* pRep = nullptr;
    unsigned short n = 0;
    if (!manager.FindAttribute(Tag(0x0028, 0x0103), pRep, true) || !pRep || !pRep->GetValue(n)) return -1;
    return n == 0 ? 0 : 1;
}

std::uint32_t EntryCount(std::uint16_t nEntries) { return nEntries == 0 ? 65536u : nEntries; }

} // namespace

PaletteColorLookupTable::PaletteColorLookupTable(const Tag& descriptorTag, const Tag& dataTag, const char* pColor)
{
    m_pImpl->m_DescriptorTag = descriptorTag;
    m_pImpl->m_DataTag = dataTag;
    m_pImpl->m_pColor = pColor;
}

PaletteColorLookupTable::PaletteColorLookupTable(const PaletteColorLookupTable& table) = default;
PaletteColorLookupTable& PaletteColorLookupTable::operator=(const PaletteColorLookupTable& table) = default;
PaletteColorLookupTable::~PaletteColorLookupTable() = default;

bool PaletteColorLookupTable::operator==(const PaletteColorLookupTable& table) const
{
    const ImplPaletteColorLookupTable& a = *m_pImpl;
    const ImplPaletteColorLookupTable& b = *table.m_pImpl;
    return a.m_DescriptorTag == b.m_DescriptorTag && a.m_DataTag == b.m_DataTag && a.m_nEntries == b.m_nEntries &&
           a.m_nFirstMapped == b.m_nFirstMapped && a.m_nBitsPerEntry == b.m_nBitsPerEntry && a.m_vData == b.m_vData;
}

bool PaletteColorLookupTable::operator!=(const PaletteColorLookupTable& table) const { return !(*this == table); }

bool PaletteColorLookupTable::SetDescriptor(std::uint16_t nEntries, std::int32_t nFirstMapped, std::uint16_t nBitsPerEntry)
{
    if (nFirstMapped < -32768 || nFirstMapped > 65535) return false;
    m_pImpl->m_nEntries = nEntries;
    m_pImpl->m_nFirstMapped = nFirstMapped;
    m_pImpl->m_nBitsPerEntry = nBitsPerEntry;
    return true;
}

bool PaletteColorLookupTable::GetDescriptor(std::uint16_t& nEntries, std::int32_t& nFirstMapped,
                                            std::uint16_t& nBitsPerEntry) const
{
    nEntries = m_pImpl->m_nEntries;
    nFirstMapped = m_pImpl->m_nFirstMapped;
    nBitsPerEntry = m_pImpl->m_nBitsPerEntry;
    return true;
}

bool PaletteColorLookupTable::SetData(const Array1D<unsigned short>& vData)
{
    Array1D<unsigned short> vCopy(vData);
    if (vCopy.GetSize() != vData.GetSize()) return false;
    m_pImpl->m_vData = vCopy;
    return true;
}

bool PaletteColorLookupTable::GetData(Array1D<unsigned short>& vData) const
{
    vData = m_pImpl->m_vData;
    return vData.GetSize() == m_pImpl->m_vData.GetSize();
}

Tag PaletteColorLookupTable::GetDescriptorTag() const { return m_pImpl->m_DescriptorTag; }
Tag PaletteColorLookupTable::GetDataTag() const { return m_pImpl->m_DataTag; }

bool PaletteColorLookupTable::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplPaletteColorLookupTable& r = *m_pImpl;
    DcsString strMessage;
    DcsString strVR;
    if (!manager.GetAttributeVR(r.m_DescriptorTag, strVR)) {
        FormatString(strMessage, "Missing required attribute Palette Color Lookup Table Descriptor (%s)", r.m_pColor);
        errorlog.AddError(DcsString("US"), r.m_DescriptorTag, strMessage);
        return false;
    }
    bool bSigned = false;
    std::int32_t nValues[3] = {0, 0, 0};
    std::uint32_t nCount = 0;
    if (strVR == DcsString("SS")) {
        AttributeSignedInt16Bit* p = nullptr;
        if (manager.FindAttribute(r.m_DescriptorTag, p) && p) {
            nCount = p->GetSize();
            for (std::uint32_t i = 0; i < 3 && i < nCount; ++i) nValues[i] = (*p)[i];
        }
        bSigned = true;
    } else {
        AttributeUnsignedInt16Bit* p = nullptr;
        if (manager.FindAttribute(r.m_DescriptorTag, p) && p) {
            nCount = p->GetSize();
            for (std::uint32_t i = 0; i < 3 && i < nCount; ++i) nValues[i] = (*p)[i];
        }
    }
    if (nCount != 3) {
        FormatString(strMessage, "Palette Color Lookup Table Descriptor (%s) must have 3 values", r.m_pColor);
        errorlog.AddError(strVR, r.m_DescriptorTag, strMessage);
        return false;
    }
    const int nRep = PixelRepresentationOf(manager);
    if (bSigned && nRep == 0) {
        FormatString(strMessage,
                     "Palette Color Lookup Table Descriptor (%s) must be US since pixel representation (0028, 0103) "
                     "specifies unsigned data",
                     r.m_pColor);
        errorlog.AddError(strVR, r.m_DescriptorTag, strMessage);
        return false;
    }
    Array1D<unsigned short> vData;
    bool bData = false;
    AttributeOther* pOther = nullptr;
    AttributeUnsignedInt16Bit* pUS = nullptr;
    if (manager.FindAttribute(r.m_DataTag, pOther) && pOther)
        bData = pOther->GetValue(vData);
    else if (manager.FindAttribute(r.m_DataTag, pUS) && pUS)
        bData = pUS->GetValue(vData);
    if (!bData) {
        FormatString(strMessage, "Missing required attribute Palette Color Lookup Table Data (%s)", r.m_pColor);
        errorlog.AddError(DcsString("OW"), r.m_DataTag, strMessage);
        return false;
    }
    r.m_nEntries = static_cast<std::uint16_t>(nValues[0]);
    r.m_nFirstMapped = bSigned ? static_cast<std::int16_t>(nValues[1]) : static_cast<std::uint16_t>(nValues[1]);
    r.m_nBitsPerEntry = static_cast<std::uint16_t>(nValues[2]);
    r.m_vData = vData;
    return true;
}

bool PaletteColorLookupTable::GetAttributes(AttributeManager& manager, ErrorLog& errorlog) const
{
    const ImplPaletteColorLookupTable& r = *m_pImpl;
    DcsString strMessage;
    bool bResult = true;
    bool bAdded = false;
    if (r.m_nFirstMapped < 0) {
        AttributeSignedInt16Bit desc;
        desc.SetTag(r.m_DescriptorTag);
        Array1D<short> v;
        v.Add(static_cast<short>(r.m_nEntries));
        v.Add(static_cast<short>(r.m_nFirstMapped));
        v.Add(static_cast<short>(r.m_nBitsPerEntry));
        bAdded = desc.SetValue(v) && manager.AddAttribute(desc);
    } else {
        AttributeUnsignedInt16Bit desc;
        desc.SetTag(r.m_DescriptorTag);
        Array1D<unsigned short> v;
        v.Add(r.m_nEntries);
        v.Add(static_cast<unsigned short>(r.m_nFirstMapped));
        v.Add(r.m_nBitsPerEntry);
        bAdded = desc.SetValue(v) && manager.AddAttribute(desc);
    }
    if (!bAdded) {
        FormatString(strMessage, "Unable to save Palette Color Lookup Table Descriptor (%s) in attribute manager",
                     r.m_pColor);
        errorlog.AddError(DcsString(r.m_nFirstMapped < 0 ? "SS" : "US"), r.m_DescriptorTag, strMessage);
        bResult = false;
    }
    AttributeOther data;
    data.SetTag(r.m_DataTag);
    if (!data.SetValue(r.m_vData) || !manager.AddAttribute(data)) {
        FormatString(strMessage, "Unable to save Palette Color Lookup Table Data (%s) in attribute manager", r.m_pColor);
        errorlog.AddError(DcsString("OW"), r.m_DataTag, strMessage);
        bResult = false;
    }
    return bResult;
}

bool PaletteColorLookupTable::IsValid(AttributeManager& manager, ErrorLog& errorlog) const
{
    const ImplPaletteColorLookupTable& r = *m_pImpl;
    DcsString strMessage;
    bool bResult = true;
    if (r.m_nFirstMapped < 0 && PixelRepresentationOf(manager) == 0) {
        FormatString(strMessage,
                     "Palette Color Lookup Table Descriptor (%s) must not have a negative first mapped value since "
                     "pixel representation (0028, 0103) specifies unsigned data",
                     r.m_pColor);
        errorlog.AddError(DcsString("US"), r.m_DescriptorTag, strMessage);
        bResult = false;
    }
    if (r.m_nBitsPerEntry != 8 && r.m_nBitsPerEntry != 16) {
        FormatString(strMessage, "Palette Color Lookup Table Descriptor (%s) must have 8 or 16 bits per entry",
                     r.m_pColor);
        errorlog.AddError(DcsString("US"), r.m_DescriptorTag, strMessage);
        bResult = false;
    }
    if (r.m_vData.GetSize() != EntryCount(r.m_nEntries)) {
        FormatString(strMessage, "Palette Color Lookup Table Data (%s) must have %u entries, has %u", r.m_pColor,
                     EntryCount(r.m_nEntries), static_cast<unsigned>(r.m_vData.GetSize()));
        errorlog.AddError(DcsString("OW"), r.m_DataTag, strMessage);
        bResult = false;
    }
    return bResult;
}

PaletteColorLookupTableRed::PaletteColorLookupTableRed()
    : PaletteColorLookupTable(Tag(0x0028, 0x1101), Tag(0x0028, 0x1201), "Red")
{
}

PaletteColorLookupTableGreen::PaletteColorLookupTableGreen()
    : PaletteColorLookupTable(Tag(0x0028, 0x1102), Tag(0x0028, 0x1202), "Green")
{
}

PaletteColorLookupTableBlue::PaletteColorLookupTableBlue()
    : PaletteColorLookupTable(Tag(0x0028, 0x1103), Tag(0x0028, 0x1203), "Blue")
{
}

bool IsPaletteColorLookupTableRequired(AttributeManager& manager)
{
    AttributeString* pPhotometric = nullptr;
    DcsString strText;
    if (manager.FindAttribute(Tag(0x0028, 0x0004), pPhotometric) && pPhotometric &&
        pPhotometric->GetValue(strText)) {
        strText.TrimSpaces();
        if (strText == DcsString("PALETTE COLOR")) return true;
    }
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(Tag(0x0018, 0x9329), pSequence) || !pSequence || pSequence->GetNumberOfItems() != 1)
        return false;
    AttributeSequence::SequenceItem* pItem = (*pSequence)[0];
    AttributeString* pPresentation = nullptr;
    if (!pItem || !pItem->FindAttribute(Tag(0x0008, 0x9205), pPresentation) || !pPresentation ||
        !pPresentation->GetValue(strText))
        return false;
    strText.TrimSpaces();
    return strText == DcsString("COLOR") || strText == DcsString("MIXED");
}

} // namespace ZORVA
