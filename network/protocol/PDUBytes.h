// Internal to network/protocol: big-endian byte building and bounded parsing of PDU
// bodies, shared by the PDU classes.
#ifndef ZORVA_NETWORK_PROTOCOL_PDUBYTES_H
#define ZORVA_NETWORK_PROTOCOL_PDUBYTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/MemoryFile.h"
#include "network/protocol/PDU.h"

namespace ZORVA {
namespace Network {
namespace PDUBytes {

// The largest body of an A-ASSOCIATE-RQ or -AC that is written or read.
const uint32_t kAssociateBodyLimit = 65536;
// The body of an A-ASSOCIATE-RJ, A-RELEASE-RQ/RP and A-ABORT.
const uint32_t kShortBodySize = 4;
// The largest length of an item or sub-item (a 16-bit field).
const uint32_t kItemLimit = 0xFFFF;

// Appends big-endian fields to a byte vector.
// The bytes are zeroed when the builder goes (a body may hold a passcode).
class Builder {
public:
    Builder() = default;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    void Reserve(std::size_t n) { m_bytes.reserve(n); }
    void U8(uint8_t n) { m_bytes.push_back(n); }
    void U16(uint16_t n)
    {
        m_bytes.push_back(static_cast<uint8_t>(n >> 8));
        m_bytes.push_back(static_cast<uint8_t>(n));
    }
    void U32(uint32_t n)
    {
        U16(static_cast<uint16_t>(n >> 16));
        U16(static_cast<uint16_t>(n));
    }
    void Bytes(const void* p, std::size_t n)
    {
        const uint8_t* pBytes = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), pBytes, pBytes + n);
    }
    void Bytes(const std::string& str) { Bytes(str.data(), str.size()); }
    void Bytes(const std::vector<uint8_t>& v) { Bytes(v.data(), v.size()); }
    void Fill(uint8_t n, std::size_t nCount) { m_bytes.insert(m_bytes.end(), nCount, n); }
    // The text left-aligned in a field of nWidth bytes, padded with spaces (the text is
    // at most nWidth bytes).
    void Padded(const std::string& str, std::size_t nWidth);
    // Starts an item: type, reserved byte, 16-bit length patched by EndItem. Returns
    // the offset to give to EndItem.
    std::size_t BeginItem(uint8_t nType);
    // Patches the item's length; false when it exceeds 0xFFFF.
    bool EndItem(std::size_t nOffset);
    // An item holding the bytes.
    bool Item(uint8_t nType, const std::string& strValue);

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads big-endian fields from a byte range, never past its end.
class Parser {
public:
    Parser(const uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize), m_nPos(0) {}

    std::size_t Left() const { return m_nSize - m_nPos; }
    std::size_t Position() const { return m_nPos; }
    bool AtEnd() const { return m_nPos == m_nSize; }
    bool U8(uint8_t& n);
    bool U16(uint16_t& n);
    bool U32(uint32_t& n);
    bool Skip(std::size_t n);
    bool Bytes(std::string& str, std::size_t n);
    bool Bytes(std::vector<uint8_t>& v, std::size_t n);
    // A parser over the next n bytes, which this one skips; false when fewer are left.
    bool Sub(std::size_t n, Parser& sub);

private:
    const uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos;
};

// Writes the header (type, 0, body length) and the body into the file. False when the
// file refuses the bytes (the message names pOrigin).
bool WritePDU(IFile& file, uint8_t nType, const Builder& body, ErrorLog& errorlog, const char* pOrigin);

// Checks the header against the expected type and the body limits [nMinimum, nMaximum]
// and against the bytes left in the file, then reads exactly the body. False with a
// message naming pOrigin otherwise.
bool ReadBody(MemoryFile& file, const PDUHeader& header, uint8_t nExpectedType, uint32_t nMinimum,
              uint32_t nMaximum, std::vector<uint8_t>& body, ErrorLog& errorlog, const char* pOrigin);

// A UID or title read from the wire: the bytes up to the end, less trailing NUL and
// space padding. False when a NUL byte remains inside (not a text).
bool TextFromWire(const std::string& strBytes, std::string& strText);

// Text of a value as the wire carries it (UTF-8 for wide text).
std::string WireText(const DcsString& value);

// A UID as the wire carries it: valid and not empty.
bool UIDText(const DcsUniqueIdentifier& uid, std::string& strText);
// An AE title: 1 to 16 printable ASCII characters without backslash, not all spaces.
// The text without its leading and trailing spaces.
bool TitleText(const DcsApplicationEntity& ae, std::string& strText);

// Zeroes the bytes in a way the compiler keeps, then empties the container.
void Wipe(std::string& str);
void Wipe(std::vector<uint8_t>& v);

}  // namespace PDUBytes
}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_PDUBYTES_H
