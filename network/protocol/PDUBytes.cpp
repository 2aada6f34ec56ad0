// Big-endian byte building and bounded parsing of PDU bodies.
#include "network/protocol/PDUBytes.h"

#include <cstring>

namespace ZORVA {
namespace Network {
namespace PDUBytes {

Builder::~Builder() { Wipe(m_bytes); }

void Builder::Padded(const std::string& str, std::size_t nWidth)
{
    const std::size_t n = str.size() < nWidth ? str.size() : nWidth;
    Bytes(str.data(), n);
    Fill(' ', nWidth - n);
}

std::size_t Builder::BeginItem(uint8_t nType)
{
    const std::size_t nOffset = m_bytes.size();
    U8(nType);
    U8(0);
    U16(0);
    return nOffset;
}

bool Builder::EndItem(std::size_t nOffset)
{
    const std::size_t nLength = m_bytes.size() - nOffset - 4;
    if (nLength > kItemLimit) return false;
    m_bytes[nOffset + 2] = static_cast<uint8_t>(nLength >> 8);
    m_bytes[nOffset + 3] = static_cast<uint8_t>(nLength);
    return true;
}

bool Builder::Item(uint8_t nType, const std::string& strValue)
{
    const std::size_t nOffset = BeginItem(nType);
    Bytes(strValue);
    return EndItem(nOffset);
}

bool Parser::U8(uint8_t& n)
{
    if (Left() < 1) return false;
    n = m_pData[m_nPos++];
    return true;
}

bool Parser::U16(uint16_t& n)
{
    if (Left() < 2) return false;
    n = static_cast<uint16_t>((m_pData[m_nPos] << 8) | m_pData[m_nPos + 1]);
    m_nPos += 2;
    return true;
}

bool Parser::U32(uint32_t& n)
{
    uint16_t nHigh = 0, nLow = 0;
    if (Left() < 4 || !U16(nHigh) || !U16(nLow)) return false;
    n = (static_cast<uint32_t>(nHigh) << 16) | nLow;
    return true;
}

bool Parser::Skip(std::size_t n)
{
    if (Left() < n) return false;
    m_nPos += n;
    return true;
}

bool Parser::Bytes(std::string& str, std::size_t n)
{
    if (Left() < n) return false;
    str.assign(reinterpret_cast<const char*>(m_pData + m_nPos), n);
    m_nPos += n;
    return true;
}

bool Parser::Bytes(std::vector<uint8_t>& v, std::size_t n)
{
    if (Left() < n) return false;
    v.assign(m_pData + m_nPos, m_pData + m_nPos + n);
    m_nPos += n;
    return true;
}

bool Parser::Sub(std::size_t n, Parser& sub)
{
    if (Left() < n) return false;
    sub = Parser(m_pData + m_nPos, n);
    m_nPos += n;
    return true;
}

bool WritePDU(IFile& file, uint8_t nType, const Builder& body, ErrorLog& errorlog, const char* pOrigin)
{
    uint8_t header[PDUHeader::kSize];
    const uint32_t nLength = static_cast<uint32_t>(body.Size());
    header[0] = nType;
    header[1] = 0;
    header[2] = static_cast<uint8_t>(nLength >> 24);
    header[3] = static_cast<uint8_t>(nLength >> 16);
    header[4] = static_cast<uint8_t>(nLength >> 8);
    header[5] = static_cast<uint8_t>(nLength);
    const void* pHeader = header;
    const void* pBody = body.Data().data();
    if (!file.Write(pHeader, sizeof(header)) || (nLength > 0 && !file.Write(pBody, nLength))) {
        DcsString message;
        FormatString(message, "%s - Failed writing the PDU (%u bytes) to the file", pOrigin,
                     static_cast<unsigned>(nLength + PDUHeader::kSize));
        errorlog.AddError(message);
        return false;
    }
    return true;
}

bool ReadBody(MemoryFile& file, const PDUHeader& header, uint8_t nExpectedType, uint32_t nMinimum,
              uint32_t nMaximum, std::vector<uint8_t>& body, ErrorLog& errorlog, const char* pOrigin)
{
    DcsString message;
    const uint32_t nLength = header.GetPDULength();
    if (header.GetPDUType() != nExpectedType) {
        FormatString(message, "%s - Received PDU type 0x%02X (%s), expected 0x%02X (%s)", pOrigin,
                     static_cast<unsigned>(header.GetPDUType()), GetPDUTypeName(header.GetPDUType()).Get(),
                     static_cast<unsigned>(nExpectedType), GetPDUTypeName(nExpectedType).Get());
    } else if (nLength < nMinimum || nLength > nMaximum) {
        if (nMinimum == nMaximum) {
            FormatString(message, "%s - PDU length %u, expected %u", pOrigin, static_cast<unsigned>(nLength),
                         static_cast<unsigned>(nMinimum));
        } else {
            FormatString(message, "%s - PDU length %u outside the limits %u to %u", pOrigin,
                         static_cast<unsigned>(nLength), static_cast<unsigned>(nMinimum),
                         static_cast<unsigned>(nMaximum));
        }
    } else if (!file.HasBytesLeft(nLength)) {
        const uint64_t nSize = file.GetSize(), nPosition = file.GetCurrentPosition();
        FormatString(message, "%s - PDU length %u exceeds the %llu bytes of the received body", pOrigin,
                     static_cast<unsigned>(nLength),
                     static_cast<unsigned long long>(nPosition < nSize ? nSize - nPosition : 0));
    } else {
        body.resize(nLength);
        if (nLength == 0 || file.Read(static_cast<void*>(body.data()), nLength)) return true;
        FormatString(message, "%s - Failed reading the PDU body", pOrigin);
    }
    errorlog.AddError(message);
    return false;
}

bool TextFromWire(const std::string& strBytes, std::string& strText)
{
    std::size_t n = strBytes.size();
    while (n > 0 && (strBytes[n - 1] == '\0' || strBytes[n - 1] == ' ')) --n;
    if (std::memchr(strBytes.data(), '\0', n) != nullptr) return false;
    strText.assign(strBytes.data(), n);
    return true;
}

std::string WireText(const DcsString& value) { return ToUTF8(value); }

void Wipe(std::string& str)
{
    volatile char* p = str.empty() ? nullptr : &str[0];
    for (std::size_t i = 0; i < str.size(); ++i) p[i] = 0;
    str.clear();
    str.shrink_to_fit();
}

void Wipe(std::vector<uint8_t>& v)
{
    volatile uint8_t* p = v.data();
    for (std::size_t i = 0; i < v.size(); ++i) p[i] = 0;
    v.clear();
    v.shrink_to_fit();
}

// A UID as the wire carries it: valid and not empty.
bool UIDText(const DcsUniqueIdentifier& uid, std::string& strText)
{
    if (uid.IsEmpty() || !uid.IsValid()) return false;
    strText = PDUBytes::WireText(uid);
    return !strText.empty();
}

// An AE title: 1 to 16 printable ASCII characters without backslash, not all spaces.
// The text without its leading and trailing spaces.
bool TitleText(const DcsApplicationEntity& ae, std::string& strText)
{
    if (ae.IsEmpty() || !ae.IsValid()) return false;
    const std::string str = PDUBytes::WireText(ae);
    if (str.empty() || str.size() > 16) return false;
    for (const char c : str)
        if (c < 0x20 || c > 0x7E || c == '\\') return false;
    const std::size_t nFirst = str.find_first_not_of(' ');
    if (nFirst == std::string::npos) return false;
    const std::size_t nLast = str.find_last_not_of(' ');
    strText = str.substr(nFirst, nLast - nFirst + 1);
    return true;
}

}  // namespace PDUBytes
}  // namespace Network
}  // namespace ZORVA
