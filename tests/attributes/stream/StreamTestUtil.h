#pragma once
// Helpers of the stream tests: a byte builder for hand-made element streams,
// managers with a file meta group, and log searches.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"

namespace StreamTest {

/// Little- or big-endian byte builder.
class Bytes
{
public:
    explicit Bytes(bool bBigEndian = false) : m_bBig(bBigEndian) {}

    Bytes& U8(std::uint8_t v)
    {
        m_v.push_back(v);
        return *this;
    }
    Bytes& U16(std::uint16_t v) { return Num(v, 2); }
    Bytes& U32(std::uint32_t v) { return Num(v, 4); }
    Bytes& U64(std::uint64_t v) { return Num(v, 8); }
    Bytes& Text(const std::string& s)
    {
        m_v.insert(m_v.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Raw(const std::vector<std::uint8_t>& v)
    {
        m_v.insert(m_v.end(), v.begin(), v.end());
        return *this;
    }
    Bytes& Append(const Bytes& b) { return Raw(b.m_v); }
    Bytes& Tag(std::uint16_t g, std::uint16_t e) { return U16(g).U16(e); }

    /// Explicit VR, 2-byte length (strings, numbers, AT).
    Bytes& Short(std::uint16_t g, std::uint16_t e, const char* vr, const Bytes& value)
    {
        Tag(g, e).Text(vr).U16(static_cast<std::uint16_t>(value.Size()));
        return Append(value);
    }
    Bytes& ShortText(std::uint16_t g, std::uint16_t e, const char* vr, const std::string& s)
    {
        return Short(g, e, vr, Bytes(m_bBig).Text(s));
    }
    /// Explicit VR, reserved field and 4-byte length (OB, OW, UN, UT, SQ).
    Bytes& Long(std::uint16_t g, std::uint16_t e, const char* vr, const Bytes& value)
    {
        Tag(g, e).Text(vr).U16(0).U32(static_cast<std::uint32_t>(value.Size()));
        return Append(value);
    }
    /// Implicit VR: tag, 4-byte length, value.
    Bytes& Implicit(std::uint16_t g, std::uint16_t e, const Bytes& value)
    {
        Tag(g, e).U32(static_cast<std::uint32_t>(value.Size()));
        return Append(value);
    }

    std::size_t Size() const { return m_v.size(); }
    const std::vector<std::uint8_t>& Vector() const { return m_v; }
    bool IsBigEndian() const { return m_bBig; }

private:
    Bytes& Num(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i) {
            const int nShift = m_bBig ? 8 * (n - 1 - i) : 8 * i;
            m_v.push_back(static_cast<std::uint8_t>(v >> nShift));
        }
        return *this;
    }
    bool m_bBig;
    std::vector<std::uint8_t> m_v;
};

/// A readable and writable memory stream holding the bytes, at its start.
inline void Load(ZORVA::MemoryFile& file, const std::vector<std::uint8_t>& bytes, int nEndian = 0)
{
    file.OpenReadingWriting(std::string());
    file.SetEndian(0);
    if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
    file.SeekToBeginning();
    file.SetEndian(nEndian);
}

inline void OpenEmpty(ZORVA::MemoryFile& file, int nEndian = 0)
{
    file.OpenReadingWriting(std::string());
    file.SetEndian(nEndian);
}

inline std::vector<std::uint8_t> AllBytes(ZORVA::MemoryFile& file)
{
    const std::uint64_t nPos = file.GetCurrentPosition();
    const int nEndian = file.GetEndian();
    std::vector<std::uint8_t> v(static_cast<std::size_t>(file.GetSize()));
    file.SeekToBeginning();
    if (!v.empty()) file.Read(v.data(), v.size());
    file.SeekFromBeginning(static_cast<std::int64_t>(nPos));
    file.SetEndian(nEndian);
    return v;
}

inline std::string Utf8(const ZORVA::DcsString& s) { return ZORVA::ToUTF8(s); }

/// Every error and warning line of the log in one text.
inline std::string LogText(const ZORVA::ErrorLog& log) { return Utf8(log.GetErrorLog()); }
inline bool LogHas(const ZORVA::ErrorLog& log, const std::string& strPart)
{
    return LogText(log).find(strPart) != std::string::npos;
}
inline int CountOf(const std::string& strText, const std::string& strPart)
{
    int n = 0;
    for (std::size_t p = strText.find(strPart); p != std::string::npos; p = strText.find(strPart, p + 1)) ++n;
    return n;
}

inline ZORVA::AttributeString Str(std::uint16_t g, std::uint16_t e, const char* pValue,
                                  ZORVA::AttributeString::STRING_VR vr)
{
    ZORVA::AttributeString a(ZORVA::DcsString(pValue), vr);
    a.SetTag(g, e);
    return a;
}

template <class C, typename T>
C Num(std::uint16_t g, std::uint16_t e, std::initializer_list<T> values)
{
    ZORVA::Array1D<T> v(static_cast<std::uint32_t>(values.size()));
    std::uint32_t i = 0;
    for (const T& x : values) v[i++] = x;
    C a(v);
    a.SetTag(g, e);
    return a;
}

/// The SOP class, SOP instance and transfer syntax that a stream needs in its meta group.
inline void AddMetaBasics(ZORVA::AttributeManager& m, const char* pSyntax)
{
    using ZORVA::AttributeString;
    m.AddAttribute(Str(0x0002, 0x0002, "1.2.840.10008.5.1.4.1.1.501.2.1", AttributeString::enumUI));
    m.AddAttribute(Str(0x0002, 0x0003, "1.2.826.0.1.3680043.2.1125.1.5", AttributeString::enumUI));
    m.AddAttribute(Str(0x0002, 0x0010, pSyntax, AttributeString::enumUI));
}

/// First value of a string attribute ("<missing>" when absent).
inline std::string StringOf(ZORVA::AttributeManager& m, std::uint16_t g, std::uint16_t e, std::uint32_t i = 0)
{
    ZORVA::AttributeString* p = nullptr;
    if (!m.FindAttribute(g, e, p) || !p || p->GetSize() <= i) return "<missing>";
    return Utf8(*(*p)[i]);
}

/// Explicit VR little endian meta group for the syntax: preamble, "DICM", (0002,0000) and
/// the seven required elements of a DICOS stream.
inline Bytes MetaGroup(const std::string& strSyntax, bool bWithVersion = true)
{
    Bytes group;
    group.Long(0x0002, 0x0001, "OB", Bytes().U8(0).U8(1));
    group.ShortText(0x0002, 0x0002, "UI", "1.2.3.4");
    group.ShortText(0x0002, 0x0003, "UI", "1.2.3.4.5 ");
    if (bWithVersion) group.ShortText(0x0002, 0x0004, "CS", "V03 ");
    std::string strUID = strSyntax;
    if (strUID.size() & 1) strUID += '\0';
    group.ShortText(0x0002, 0x0010, "UI", strUID);
    group.ShortText(0x0002, 0x0012, "UI", "1.2.3.4.6 ");
    Bytes head;
    for (int i = 0; i < 128; ++i) head.U8(0);
    head.Text("DICM");
    head.Short(0x0002, 0x0000, "UL", Bytes().U32(static_cast<std::uint32_t>(group.Size())));
    return head.Append(group);
}

} // namespace StreamTest
