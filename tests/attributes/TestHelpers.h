#pragma once
// Small helpers shared by the attribute tests.

#include <string>
#include <vector>

#include "attributes/Attributes.h"
#include "attributes/AttributeManagerImpl.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "memory/IMemoryManager.h"
#include "memory/Volume.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"

namespace ZorvaTest {

/// A memory stream open for reading and writing, in the given byte order.
inline void OpenStream(ZORVA::MemoryFile& file, int nEndian = 0)
{
    file.OpenReadingWriting(std::string());
    file.SetEndian(nEndian);
}

/// Every byte of the stream, from its start.
inline std::vector<unsigned char> StreamBytes(ZORVA::MemoryFile& file)
{
    const std::uint64_t nPos = file.GetCurrentPosition();
    std::vector<unsigned char> v(static_cast<std::size_t>(file.GetSize()));
    file.SeekToBeginning();
    if (!v.empty()) file.Read(v.data(), v.size());
    file.SeekFromBeginning(static_cast<std::int64_t>(nPos));
    return v;
}

/// Every byte of the stream as text.
inline std::string StreamText(ZORVA::MemoryFile& file)
{
    const std::vector<unsigned char> v = StreamBytes(file);
    return std::string(v.begin(), v.end());
}

/// A stream holding the given bytes, positioned at its start.
inline void StreamFrom(ZORVA::MemoryFile& file, const std::vector<unsigned char>& bytes, int nEndian = 0)
{
    OpenStream(file, nEndian);
    if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
    file.SeekToBeginning();
}

inline std::string Text(const ZORVA::DcsString& s) { return ZORVA::ToUTF8(s); }

inline ZORVA::AttributeString MakeString(std::uint16_t g, std::uint16_t e, const char* pValue,
                                         ZORVA::AttributeString::STRING_VR vr)
{
    ZORVA::AttributeString a(ZORVA::DcsString(pValue), vr);
    a.SetTag(g, e);
    return a;
}

template <class C, typename T>
C MakeNumbers(std::uint16_t g, std::uint16_t e, std::initializer_list<T> values)
{
    ZORVA::Array1D<T> v(static_cast<std::uint32_t>(values.size()));
    std::uint32_t i = 0;
    for (const T& x : values) v[i++] = x;
    C a(v);
    a.SetTag(g, e);
    return a;
}

/// Adds an unsigned 16-bit attribute holding one value.
inline void AddUS(ZORVA::AttributeManager& m, std::uint16_t g, std::uint16_t e, unsigned short v)
{
    m.AddAttribute(MakeNumbers<ZORVA::AttributeUnsignedInt16Bit, unsigned short>(g, e, {v}));
}

/// Whether the manager holds the attribute with its used flag set.
inline bool IsUsed(ZORVA::AttributeManager& m, std::uint16_t g, std::uint16_t e)
{
    auto& map = m.GetImpl()->GetAttributes();
    auto it = map.find(ZORVA::AttributeKey(g, e));
    return it != map.end() && it->second.m_bUsed;
}

} // namespace ZorvaTest
