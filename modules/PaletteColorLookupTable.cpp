// Palette colour lookup tables. The descriptor changes its form (none, US, SS) with
// the data set and the setters, and the reads correct a descriptor that disagrees with
// the entries found, so the table is written by hand rather than on a field table.
#include "modules/PaletteColorLookupTable.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"

namespace ZORVA {

namespace {

const Tag kPixelRepresentationTag(0x0028, 0x0103);
const Tag kPhotometricTag(0x0028, 0x0004);
const Tag kFrameTypeSequenceTag(0x0018, 0x9329);
const Tag kPixelPresentationTag(0x0008, 0x9205);
const std::uint32_t kMaxEntries = 65536;

void Error(ErrorLog& log, const char* pVR, const Tag& tag, const char* pMessage)
{
    log.AddError(DcsString(pVR), tag, DcsString(pMessage));
}

void Warning(ErrorLog& log, const char* pVR, const Tag& tag, const char* pMessage)
{
    log.AddWarning(DcsString(pVR), tag, DcsString(pMessage));
}

// Copies any array of 16-bit values into the entries as their bit patterns.
template <class T>
bool CopyWords(const Array1D<T>& from, Array1D<unsigned short>& to)
{
    if (static_cast<const void*>(&from) == static_cast<const void*>(&to))
        return true;
    if (to.GetSize() != from.GetSize()) {
        to.FreeMemory();
        if (from.GetSize() > 0 && !to.SetSize(from.GetSize(), false))
            return false;
    }
    for (std::uint32_t i = 0; i < from.GetSize(); ++i)
        to[i] = static_cast<unsigned short>(from[i]);
    return true;
}

} // namespace

class PaletteColorLookupTable::PaletteColorLookupTableImpl
{
public:
    AttributeUtils::Attribute16Bit m_Descriptor;  // none, US or SS, carrying the descriptor's tag
    Tag m_DataTag;
    Array1D<unsigned short> m_Entries;

    bool HoldsSigned() const { return m_Descriptor.GetSigned() != nullptr; }
    bool HoldsUnsigned() const { return m_Descriptor.GetUnsigned() != nullptr; }
    const char* FormVR() const { return HoldsSigned() ? "SS" : "US"; }

    Tag DescriptorTag() const
    {
        if (const AttributeSignedInt16Bit* p = m_Descriptor.GetSigned())
            return p->GetTag();
        if (const AttributeUnsignedInt16Bit* p = m_Descriptor.GetUnsigned())
            return p->GetTag();
        return Tag();
    }

    // Values 1 to 3 of the held form as numbers (a signed form with its sign); false
    // unless the form holds exactly three values.
    bool Values(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3) const
    {
        if (const AttributeSignedInt16Bit* p = m_Descriptor.GetSigned()) {
            if (p->GetSize() != 3)
                return false;
            n1 = (*p)[0];
            n2 = (*p)[1];
            n3 = (*p)[2];
            return true;
        }
        if (const AttributeUnsignedInt16Bit* p = m_Descriptor.GetUnsigned()) {
            if (p->GetSize() != 3)
                return false;
            n1 = (*p)[0];
            n2 = (*p)[1];
            n3 = (*p)[2];
            return true;
        }
        return false;
    }

    // Value 1 of the held form replaced by a 16-bit pattern.
    void SetFirstValue(std::uint16_t nValue)
    {
        if (AttributeSignedInt16Bit* p = m_Descriptor.GetSigned())
            (*p)[0] = static_cast<short>(nValue);
        else if (AttributeUnsignedInt16Bit* p = m_Descriptor.GetUnsigned())
            (*p)[0] = nValue;
    }

    // The descriptor's tag and the data tag must both be palette tags (not necessarily
    // of one channel).
    bool TagsValid() const
    {
        const Tag descriptor = DescriptorTag();
        return descriptor.GetGroup() == 0x0028 && descriptor.GetElement() >= 0x1101 &&
               descriptor.GetElement() <= 0x1103 && m_DataTag.GetGroup() == 0x0028 &&
               m_DataTag.GetElement() >= 0x1201 && m_DataTag.GetElement() <= 0x1203;
    }

    // Switches the form and sets the three values.
    bool SetDescriptorValues(bool bSigned, std::uint16_t n1, std::uint16_t n2, std::uint16_t n3)
    {
        if (bSigned) {
            m_Descriptor.SetSigned();
            AttributeSignedInt16Bit* p = m_Descriptor.GetSigned();
            if (!p || !p->Allocate(3))
                return false;
            (*p)[0] = static_cast<short>(n1);
            (*p)[1] = static_cast<short>(n2);
            (*p)[2] = static_cast<short>(n3);
        } else {
            m_Descriptor.SetUnsigned();
            AttributeUnsignedInt16Bit* p = m_Descriptor.GetUnsigned();
            if (!p || !p->Allocate(3))
                return false;
            (*p)[0] = n1;
            (*p)[1] = n2;
            (*p)[2] = n3;
        }
        return true;
    }

    // Sets the entries from an array of n values (1 to nMax) and the descriptor.
    template <class T>
    bool SetTable(const Array1D<T>& data, std::uint16_t nFirst, bool bSigned, bool b8Bit, std::uint32_t nMax)
    {
        const std::uint32_t n = data.GetSize();
        if (n < 1 || n > nMax)
            return false;
        Array1D<unsigned short> entries;
        if (static_cast<const void*>(&data) == static_cast<const void*>(&m_Entries)) {
            entries = m_Entries;
        } else if (b8Bit) {
            if (!entries.SetSize(n, false))
                return false;
            for (std::uint32_t i = 0; i < n; ++i) {
                const unsigned short byte = static_cast<unsigned char>(data[i]);
                entries[i] = static_cast<unsigned short>(byte * 257u);
            }
        } else if (!CopyWords(data, entries)) {
            return false;
        }
        if (entries.GetSize() != n)
            return false;
        // Build the descriptor on a copy, so that a failure leaves the table as it was.
        PaletteColorLookupTableImpl next;
        next.m_Descriptor = m_Descriptor;
        if (!next.SetDescriptorValues(bSigned, static_cast<std::uint16_t>(n == kMaxEntries ? 0 : n), nFirst,
                                      b8Bit ? 8 : 16))
            return false;
        m_Descriptor = next.m_Descriptor;
        m_Entries = entries;
        return true;
    }

    // The entries of a found data attribute: OW with an even byte count, or US or SS
    // values. 0: taken; 1: absent, of another class, or OB; 2: odd OW; 3: too many
    // entries; 4: no memory.
    int ReadData(AttributeManager& manager, Array1D<unsigned short>& entries) const
    {
        AttributeOther* pOther = nullptr;
        AttributeUnsignedInt16Bit* pUnsigned = nullptr;
        AttributeSignedInt16Bit* pSigned = nullptr;
        if (manager.FindAttribute(m_DataTag, pOther, false) && pOther) {
            if (!pOther->IsOW())
                return 1;
            const std::uint64_t nBytes = pOther->GetBuffer().GetSize();
            if (nBytes % 2 != 0)
                return 2;
            if (nBytes / 2 > kMaxEntries)
                return 3;
            return pOther->GetValue(entries) ? 0 : 4;
        }
        if (manager.FindAttribute(m_DataTag, pUnsigned, false) && pUnsigned) {
            if (pUnsigned->GetSize() > kMaxEntries)
                return 3;
            return pUnsigned->GetValue(entries) ? 0 : 4;
        }
        if (manager.FindAttribute(m_DataTag, pSigned, false) && pSigned) {
            if (pSigned->GetSize() > kMaxEntries)
                return 3;
            return CopyWords(pSigned->GetValueArray(), entries) ? 0 : 4;
        }
        return 1;
    }

    // Messages of a data attribute that is present but cannot be taken; true when one
    // was logged.
    bool ReportData(int nRead, ErrorLog& errorlog) const
    {
        switch (nRead) {
        case 2:
            Error(errorlog, "OW", m_DataTag, "Palette Color Lookup Table Data has an odd number of bytes");
            return true;
        case 3:
            Error(errorlog, "OW", m_DataTag, "Palette Color Lookup Table Data has more than 65536 entries");
            return true;
        case 4:
            errorlog.AddError(DcsString("Failed allocating memory"));
            return true;
        default:
            return false;
        }
    }

    // Reads the descriptor attribute of the manager into the held form (steps common to
    // both reads). 0: read; 1: invalid VR (nothing held); 2: not copied.
    int ReadDescriptor(AttributeManager& manager, ErrorLog& errorlog, DcsString& strVR)
    {
        const Tag tag = DescriptorTag();
        manager.GetAttributeVR(tag, strVR);
        m_Descriptor.FreeMemory();
        bool bCopied = false;
        if (strVR == "SS") {
            m_Descriptor.SetSigned();
            AttributeSignedInt16Bit* p = m_Descriptor.GetSigned();
            if (p) {
                p->SetTag(tag);
                bCopied = manager.GetAttribute(tag, *p, false);
            }
        } else if (strVR == "US") {
            m_Descriptor.SetUnsigned();
            AttributeUnsignedInt16Bit* p = m_Descriptor.GetUnsigned();
            if (p) {
                p->SetTag(tag);
                bCopied = manager.GetAttribute(tag, *p, false);
            }
        } else {
            DcsString message;
            FormatString(message, "Invalid VR. Expected %s or %s.", "SS", "US");
            errorlog.AddError(DcsString("US"), tag, message);
            return 1;
        }
        if (!bCopied) {
            errorlog.AddError(strVR, tag, DcsString("Attribute not found"));
            return 2;
        }
        return 0;
    }

    // The corrections and checks of a read descriptor against the entries found.
    bool CheckDescriptor(const char* pVR, ErrorLog& errorlog)
    {
        const Tag tag = DescriptorTag();
        std::int32_t n1 = 0, n2 = 0, n3 = 0;
        if (!Values(n1, n2, n3)) {
            Error(errorlog, pVR, tag, "Palette Color Lookup Table Descriptor must have 3 values");
            return false;
        }
        const std::uint32_t nStored = m_Entries.GetSize();
        if (nStored == kMaxEntries && n1 != 0) {
            SetFirstValue(0);
            Warning(errorlog, pVR, tag,
                    "Number of entries should be zero, which indicates 65536 entries.  Value has been changed to "
                    "zero.");
            n1 = 0;
        }
        if (n1 == 0)
            return true;
        if (n3 != 8 && n3 != 16) {
            Error(errorlog, pVR, tag, "Invalid value for bits per entry.  Can only be 8 or 16.");
            return false;
        }
        if (HoldsSigned() && n1 < 0) {
            SetFirstValue(static_cast<std::uint16_t>(nStored));
            Warning(errorlog, pVR, tag, "Number of entries is negative");
            return true;
        }
        if (static_cast<std::uint32_t>(n1) != nStored) {
            SetFirstValue(static_cast<std::uint16_t>(nStored));
            Warning(errorlog, pVR, tag, "Number of entries does not match the actual number of entries found");
        }
        return true;
    }
};

namespace {

struct Channel {
    std::uint16_t nDescriptor;
    std::uint16_t nData;
};

bool ChannelOf(PaletteColorLookupTable::LUT_COLOR nColor, Channel& channel)
{
    switch (nColor) {
    case PaletteColorLookupTable::enumRed: channel = {0x1101, 0x1201}; return true;
    case PaletteColorLookupTable::enumGreen: channel = {0x1102, 0x1202}; return true;
    case PaletteColorLookupTable::enumBlue: channel = {0x1103, 0x1203}; return true;
    default: return false;
    }
}

} // namespace

PaletteColorLookupTable::PaletteColorLookupTable() = default;

PaletteColorLookupTable::PaletteColorLookupTable(LUT_COLOR nColor)
{
    Channel channel;
    if (!ChannelOf(nColor, channel))
        return;
    m_pImpl->m_Descriptor.SetUnsigned();
    if (AttributeUnsignedInt16Bit* p = m_pImpl->m_Descriptor.GetUnsigned())
        p->SetTag(Tag(0x0028, channel.nDescriptor));
    m_pImpl->m_DataTag = Tag(0x0028, channel.nData);
}

PaletteColorLookupTable::PaletteColorLookupTable(const PaletteColorLookupTable& table) = default;

PaletteColorLookupTable& PaletteColorLookupTable::operator=(const PaletteColorLookupTable& table)
{
    if (this != &table)
        m_pImpl = table.m_pImpl;
    return *this;
}

PaletteColorLookupTable::~PaletteColorLookupTable() = default;

bool PaletteColorLookupTable::operator==(const PaletteColorLookupTable& table) const
{
    const PaletteColorLookupTableImpl& a = *m_pImpl;
    const PaletteColorLookupTableImpl& b = *table.m_pImpl;
    return a.m_Descriptor == b.m_Descriptor && a.m_DataTag == b.m_DataTag && a.m_Entries == b.m_Entries;
}

bool PaletteColorLookupTable::operator!=(const PaletteColorLookupTable& table) const { return !(*this == table); }

void PaletteColorLookupTable::FreeMemory()
{
    PaletteColorLookupTableImpl& r = *m_pImpl;
    const Tag tag = r.DescriptorTag();
    r.m_Descriptor.FreeMemory();
    r.m_Descriptor.SetUnsigned();
    if (AttributeUnsignedInt16Bit* p = r.m_Descriptor.GetUnsigned())
        p->SetTag(tag);
    r.m_Entries.FreeMemory();
}

bool PaletteColorLookupTable::IsEmpty() const { return m_pImpl->m_Entries.GetSize() == 0; }
bool PaletteColorLookupTable::IsSigned() const { return m_pImpl->HoldsSigned(); }
bool PaletteColorLookupTable::IsUnsigned() const { return m_pImpl->HoldsUnsigned(); }

bool PaletteColorLookupTable::Is8Bit() const
{
    std::int32_t n1 = 0, n2 = 0, n3 = 0;
    return m_pImpl->Values(n1, n2, n3) && n3 == 8;
}

bool PaletteColorLookupTable::Is16Bit() const
{
    std::int32_t n1 = 0, n2 = 0, n3 = 0;
    return m_pImpl->Values(n1, n2, n3) && n3 == 16;
}

bool PaletteColorLookupTable::GetLUTDescriptor(unsigned short& nEntries, unsigned short& nFirstValueMapped,
                                               unsigned short& nBitsPerEntry)
{
    m_pImpl->m_Descriptor.SetUnsigned();
    const AttributeUnsignedInt16Bit* p = m_pImpl->m_Descriptor.GetUnsigned();
    if (!p || p->GetSize() != 3)
        return false;
    nEntries = (*p)[0];
    nFirstValueMapped = (*p)[1];
    nBitsPerEntry = (*p)[2];
    return true;
}

bool PaletteColorLookupTable::GetLUTDescriptor(short& nEntries, short& nFirstValueMapped, short& nBitsPerEntry)
{
    m_pImpl->m_Descriptor.SetSigned();
    const AttributeSignedInt16Bit* p = m_pImpl->m_Descriptor.GetSigned();
    if (!p || p->GetSize() != 3)
        return false;
    nEntries = (*p)[0];
    nFirstValueMapped = (*p)[1];
    nBitsPerEntry = (*p)[2];
    return true;
}

bool PaletteColorLookupTable::SetLUTData(const Array1D<unsigned char>& vData, unsigned short nFirstValueMapped)
{
    return m_pImpl->SetTable(vData, nFirstValueMapped, false, true, kMaxEntries);
}

bool PaletteColorLookupTable::SetLUTData(const Array1D<signed char>& vData, short nFirstValueMapped)
{
    return m_pImpl->SetTable(vData, static_cast<std::uint16_t>(nFirstValueMapped), true, true, 32767);
}

bool PaletteColorLookupTable::SetLUTData(const Array1D<unsigned short>& vData, unsigned short nFirstValueMapped)
{
    return m_pImpl->SetTable(vData, nFirstValueMapped, false, false, kMaxEntries);
}

bool PaletteColorLookupTable::SetLUTData(const Array1D<short>& vData, short nFirstValueMapped)
{
    return m_pImpl->SetTable(vData, static_cast<std::uint16_t>(nFirstValueMapped), true, false, 32767);
}

bool PaletteColorLookupTable::GetLUTData(Array1D<unsigned char>& vData) const
{
    const PaletteColorLookupTableImpl& r = *m_pImpl;
    std::int32_t n1 = 0, n2 = 0, n3 = 0;
    if (!r.Values(n1, n2, n3) || n1 < 0 || n3 != 8)
        return false;
    const std::uint32_t nCount = n1 == 0 ? kMaxEntries : static_cast<std::uint32_t>(n1);
    if (nCount > r.m_Entries.GetSize())
        return false;  // the descriptor names entries that are not stored
    if (vData.GetSize() != nCount) {
        vData.FreeMemory();
        if (!vData.SetSize(nCount, false))
            return false;
    }
    for (std::uint32_t i = 0; i < nCount; ++i)
        vData[i] = static_cast<unsigned char>(r.m_Entries[i] & 0xFF);
    return true;
}

bool PaletteColorLookupTable::GetLUTData(Array1D<unsigned short>& vData) const
{
    const PaletteColorLookupTableImpl& r = *m_pImpl;
    std::int32_t n1 = 0, n2 = 0, n3 = 0;
    if (!r.Values(n1, n2, n3) || n3 != 16)
        return false;
    Array1D<unsigned short> vCopy(r.m_Entries);
    if (vCopy.GetSize() != r.m_Entries.GetSize())
        return false;
    vData = vCopy;
    return true;
}

bool PaletteColorLookupTable::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    PaletteColorLookupTableImpl& r = *m_pImpl;
    const bool bRequired = IsPaletteColorRequired(manager);
    if (!r.HoldsSigned() && !r.HoldsUnsigned())
        r.m_Descriptor.SetUnsigned();  // an unset tag, which the rule below refuses
    if (!r.TagsValid()) {
        errorlog.AddError(DcsString("Descriptor and data tags for palette color not set or invalid"));
        return false;
    }
    AttributeUnsignedInt16Bit representation;
    unsigned short nRepresentation = 0;
    if (!manager.GetAttribute(kPixelRepresentationTag, representation, false)) {
        Error(errorlog, "US", kPixelRepresentationTag, "Pixel Representation not found");
        return false;
    }
    if (!representation.GetValue(nRepresentation) || nRepresentation > 1) {
        Error(errorlog, "US", kPixelRepresentationTag, "Must be a value of 0 or 1");
        return false;
    }

    bool bResult = true;
    const Tag descriptorTag = r.DescriptorTag();
    const bool bDescriptor = manager.HasAttribute(descriptorTag);
    if (bDescriptor) {
        DcsString strVR;
        if (r.ReadDescriptor(manager, errorlog, strVR) != 0 && bRequired)
            bResult = false;
    }

    // The entries are read straight into the table.
    const int nRead = r.ReadData(manager, r.m_Entries);
    if (nRead != 0) {
        if (r.ReportData(nRead, errorlog)) {
            bResult = false;
        } else if (bRequired) {
            Error(errorlog, "OW", r.m_DataTag, "Palette Color Lookup Table Data not found");
            bResult = false;
        }
    }

    if (bDescriptor) {
        if (r.HoldsSigned()) {
            if (nRepresentation == 0) {
                Error(errorlog, "US", descriptorTag, "Descriptor set to signed when Pixel Representation is unsigned");
                bResult = false;
            }
            if (!r.CheckDescriptor("SS", errorlog))
                bResult = false;
        } else if (r.HoldsUnsigned()) {
            if (nRepresentation == 1) {
                Error(errorlog, "SS", descriptorTag, "Descriptor set to usigned when Pixel Representation is signed");
                bResult = false;
            }
            if (!r.CheckDescriptor("US", errorlog))
                bResult = false;
        }
    }
    return bResult;
}

bool PaletteColorLookupTable::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    PaletteColorLookupTableImpl& r = *m_pImpl;
    if (!r.HoldsSigned() && !r.HoldsUnsigned())
        r.m_Descriptor.SetUnsigned();
    if (!r.TagsValid())
        return false;
    if (manager.HasAttribute(r.DescriptorTag())) {
        DcsString strVR;
        if (r.ReadDescriptor(manager, errorlog, strVR) != 0)
            return false;
    }
    if (manager.HasAttribute(r.m_DataTag)) {
        AttributeOther* pOther = nullptr;
        AttributeUnsignedInt16Bit* pUnsigned = nullptr;
        AttributeSignedInt16Bit* pSigned = nullptr;
        if (!(manager.FindAttribute(r.m_DataTag, pOther, false) && pOther) &&
            !(manager.FindAttribute(r.m_DataTag, pUnsigned, false) && pUnsigned) &&
            !(manager.FindAttribute(r.m_DataTag, pSigned, false) && pSigned)) {
            Error(errorlog, "OW", r.m_DataTag, "LUT attribute not found");
            return false;
        }
        // The entries are read straight into the table.
        const int nRead = r.ReadData(manager, r.m_Entries);
        if (nRead != 0 && r.ReportData(nRead, errorlog))
            return false;
    }
    return true;
}

bool PaletteColorLookupTable::GetAttributes(AttributeManager& manager, ErrorLog& errorlog) const
{
    const PaletteColorLookupTableImpl& r = *m_pImpl;
    if (!r.TagsValid()) {
        errorlog.AddError(DcsString("Descriptor and data tags for palette color not set or invalid"));
        return false;
    }
    if (r.m_Entries.GetSize() > kMaxEntries) {
        Error(errorlog, "OW", r.m_DataTag,
              "Unable to save LUT attribute in attribute manager: more than 65536 entries");
        return false;
    }
    bool bAdded = false;
    if (const AttributeSignedInt16Bit* p = r.m_Descriptor.GetSigned())
        bAdded = manager.AddAttribute(*p);
    else if (const AttributeUnsignedInt16Bit* p = r.m_Descriptor.GetUnsigned())
        bAdded = manager.AddAttribute(*p);
    if (!bAdded) {
        Error(errorlog, r.FormVR(), r.DescriptorTag(), "Lookup Table Descriptor Failed to save data in attribute manager");
        return false;
    }
    AttributeOther* pData = nullptr;
    if (!manager.FindOrCreateAttribute(r.m_DataTag, pData, true, false) || !pData || !pData->SetValue(r.m_Entries)) {
        Error(errorlog, "OW", r.m_DataTag, "Unable to save LUT attribute in attribute manager");
        return false;
    }
    return true;
}

bool PaletteColorLookupTable::IsValid(AttributeManager& manager, ErrorLog& errorlog) const
{
    const PaletteColorLookupTableImpl& r = *m_pImpl;
    bool bResult = r.TagsValid();
    const char* pVR = r.FormVR();
    const Tag tag = r.DescriptorTag();

    AttributeUnsignedInt16Bit* pRepresentation = nullptr;
    unsigned short nRepresentation = 0;
    const bool bFound = manager.FindAttribute(kPixelRepresentationTag, pRepresentation, false) && pRepresentation;
    if (!bFound) {
        Error(errorlog, pVR, tag, "Descriptor requires pixel representation (0028, 0103) to be present");
        bResult = false;
    }
    if (!bFound || !pRepresentation->GetValue(nRepresentation) || nRepresentation > 1) {
        Error(errorlog, pVR, tag, "Descriptor requires pixel representation (0028, 0103) to have a value of 0 or 1");
        return false;
    }
    if ((nRepresentation == 0 && !r.HoldsUnsigned()) || (nRepresentation == 1 && !r.HoldsSigned()))
        return false;
    std::int32_t n1 = 0, n2 = 0, n3 = 0;
    if (!r.Values(n1, n2, n3)) {
        Error(errorlog, pVR, tag, "Descriptor must have 3 values.");
        return false;
    }
    const std::uint32_t nStored = r.m_Entries.GetSize();
    if (nStored == kMaxEntries) {
        if (n1 != 0) {
            Error(errorlog, pVR, tag, "Descriptor's number of entries must equal 0 when the number of entries is 2^16.");
            return false;
        }
        return bResult;
    }
    if (n1 == 0)
        return bResult;
    if (n3 != 8 && n3 != 16) {
        Error(errorlog, pVR, tag, "Descriptor's bits per entry must be 8 or 16.");
        return false;
    }
    if (static_cast<std::uint16_t>(n1) != static_cast<std::uint16_t>(nStored)) {
        Error(errorlog, pVR, tag, "Descriptor's number of entries does match the number of entries found.");
        bResult = false;
    }
    return bResult;
}

bool PaletteColorLookupTable::IsPaletteColorRequired(AttributeManager& manager)
{
    AttributeString* pPhotometric = nullptr;
    if (manager.FindAttribute(kPhotometricTag, pPhotometric, false) && pPhotometric && (*pPhotometric)[0] &&
        *(*pPhotometric)[0] == "PALETTE COLOR")
        return true;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kFrameTypeSequenceTag, pSequence, false) || !pSequence ||
        pSequence->GetNumberOfItems() != 1)
        return false;
    AttributeSequence::SequenceItem* pItem = (*pSequence)[0];
    AttributeString* pPresentation = nullptr;
    if (!pItem || !pItem->FindAttribute(kPixelPresentationTag, pPresentation, false) || !pPresentation ||
        !(*pPresentation)[0])
        return false;
    const DcsString& presentation = *(*pPresentation)[0];
    return presentation == "COLOR" || presentation == "MIXED";
}

bool PaletteColorLookupTable::SetDescriptor(std::uint16_t nEntries, std::int32_t nFirstMapped,
                                            std::uint16_t nBitsPerEntry)
{
    if (nFirstMapped < -32768 || nFirstMapped > 65535)
        return false;
    return m_pImpl->SetDescriptorValues(nFirstMapped < 0, nEntries, static_cast<std::uint16_t>(nFirstMapped),
                                        nBitsPerEntry);
}

bool PaletteColorLookupTable::GetDescriptor(std::uint16_t& nEntries, std::int32_t& nFirstMapped,
                                            std::uint16_t& nBitsPerEntry) const
{
    std::int32_t n1 = 0, n2 = 0, n3 = 0;
    if (!m_pImpl->Values(n1, n2, n3))
        return false;
    nEntries = static_cast<std::uint16_t>(n1);
    nFirstMapped = n2;
    nBitsPerEntry = static_cast<std::uint16_t>(n3);
    return true;
}

bool PaletteColorLookupTable::SetData(const Array1D<unsigned short>& vData)
{
    if (vData.GetSize() > kMaxEntries)
        return false;
    Array1D<unsigned short> vCopy(vData);
    if (vCopy.GetSize() != vData.GetSize())
        return false;
    m_pImpl->m_Entries = vCopy;
    return true;
}

bool PaletteColorLookupTable::GetData(Array1D<unsigned short>& vData) const
{
    vData = m_pImpl->m_Entries;
    return vData.GetSize() == m_pImpl->m_Entries.GetSize();
}

Tag PaletteColorLookupTable::GetDescriptorTag() const { return m_pImpl->DescriptorTag(); }
Tag PaletteColorLookupTable::GetDataTag() const { return m_pImpl->m_DataTag; }

#define ZORVA_PALETTE_CHANNEL(Cls, nColor)                                                          \
    Cls::Cls() : PaletteColorLookupTable(nColor) {}                                                 \
    Cls::Cls(const Cls& table) = default;                                                           \
    Cls::~Cls() = default;                                                                          \
    Cls& Cls::operator=(const Cls& table)                                                           \
    {                                                                                               \
        PaletteColorLookupTable::operator=(table);                                                  \
        return *this;                                                                               \
    }                                                                                               \
    bool Cls::operator==(const Cls& table) const { return PaletteColorLookupTable::operator==(table); } \
    bool Cls::operator!=(const Cls& table) const { return PaletteColorLookupTable::operator!=(table); }

ZORVA_PALETTE_CHANNEL(PaletteColorLookupTableRed, enumRed)
ZORVA_PALETTE_CHANNEL(PaletteColorLookupTableGreen, enumGreen)
ZORVA_PALETTE_CHANNEL(PaletteColorLookupTableBlue, enumBlue)

#undef ZORVA_PALETTE_CHANNEL

bool IsPaletteColorLookupTableRequired(AttributeManager& manager)
{
    return PaletteColorLookupTable::IsPaletteColorRequired(manager);
}

} // namespace ZORVA
