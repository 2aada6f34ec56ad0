#pragma once
// Helpers of the pixel data stream tests: image descriptions in a manager,
// hand-built Pixel Data elements and a checking memory manager.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "attributes/TestHelpers.h"

namespace PixelTest {

/// Transfer syntax UIDs the pixel tests write and read.
const char* const kImplicit = "1.2.840.10008.1.2";
const char* const kExplicit = "1.2.840.10008.1.2.1";
const char* const kExtended = "1.2.840.10008.1.2.1.64";
const char* const kBigEndian = "1.2.840.10008.1.2.2";
const char* const kDeflated = "1.2.840.10008.1.2.1.99";
const char* const kJpeg = "1.2.840.10008.1.2.4.70";
const char* const kRle = "1.2.840.10008.1.2.5";

/// The description attributes a pixel data read needs.
struct Description
{
    std::uint16_t nBitsAllocated = 16;
    std::uint16_t nBitsStored = 16;
    std::uint16_t nHighBit = 15;
    std::uint16_t nPixelRepresentation = 0;
    std::uint16_t nRows = 2;
    std::uint16_t nColumns = 3;
    int nFrames = 1;            ///< -1: no Number of Frames
    std::uint16_t nSamples = 1;
    std::uint16_t nPlanar = 0;
    const char* pSyntax = "1.2.840.10008.1.2.1";
};

inline void Describe(ZORVA::AttributeManager& m, const Description& d)
{
    using namespace ZORVA;
    using ZorvaTest::MakeNumbers;
    typedef AttributeUnsignedInt16Bit US;
    m.AddAttribute(ZorvaTest::MakeString(0x0002, 0x0010, d.pSyntax, AttributeString::enumUI));
    m.AddAttribute(MakeNumbers<US, unsigned short>(0x0028, 0x0002, {d.nSamples}));
    if (d.nSamples > 1) m.AddAttribute(MakeNumbers<US, unsigned short>(0x0028, 0x0006, {d.nPlanar}));
    if (d.nFrames >= 0)
        m.AddAttribute(ZorvaTest::MakeString(0x0028, 0x0008, std::to_string(d.nFrames).c_str(), AttributeString::enumIS));
    m.AddAttribute(MakeNumbers<US, unsigned short>(0x0028, 0x0010, {d.nRows}));
    m.AddAttribute(MakeNumbers<US, unsigned short>(0x0028, 0x0011, {d.nColumns}));
    m.AddAttribute(MakeNumbers<US, unsigned short>(0x0028, 0x0100, {d.nBitsAllocated}));
    m.AddAttribute(MakeNumbers<US, unsigned short>(0x0028, 0x0101, {d.nBitsStored}));
    m.AddAttribute(MakeNumbers<US, unsigned short>(0x0028, 0x0102, {d.nHighBit}));
    m.AddAttribute(MakeNumbers<US, unsigned short>(0x0028, 0x0103, {d.nPixelRepresentation}));
}

/// Little- or big-endian integers appended to a byte vector.
// The description of what a pixel attribute holds, for writing it in a syntax.
inline Description DescriptionOf(const ZORVA::AttributePixelData& pixel, const char* pSyntax)
{
    Description d;
    d.nBitsAllocated = d.nBitsStored = pixel.GetBitsAllocated();
    d.nHighBit = pixel.GetHighBit();
    d.nPixelRepresentation = pixel.IsUnsigned() ? 0 : 1;
    d.nRows = pixel.GetRows();
    d.nColumns = pixel.GetColumns();
    d.nFrames = int(pixel.GetNumberOfFrames());
    d.nSamples = std::uint16_t(pixel.GetSamplesPerPixel());
    d.nPlanar = pixel.GetPlanarConfiguration();
    d.pSyntax = pSyntax;
    return d;
}

inline void Put16(std::vector<unsigned char>& v, std::uint16_t x, bool bBig = false)
{
    if (bBig) { v.push_back(x >> 8); v.push_back(x & 0xFF); }
    else { v.push_back(x & 0xFF); v.push_back(x >> 8); }
}
inline void Put32(std::vector<unsigned char>& v, std::uint32_t x, bool bBig = false)
{
    if (bBig) { Put16(v, x >> 16, true); Put16(v, x & 0xFFFF, true); }
    else { Put16(v, x & 0xFFFF); Put16(v, x >> 16); }
}
inline void Put64(std::vector<unsigned char>& v, std::uint64_t x)
{
    Put32(v, static_cast<std::uint32_t>(x));
    Put32(v, static_cast<std::uint32_t>(x >> 32));
}
inline void PutBytes(std::vector<unsigned char>& v, const std::vector<unsigned char>& b)
{
    v.insert(v.end(), b.begin(), b.end());
}

/// Header of the Pixel Data element in explicit VR (tag, VR, reserved field).
inline std::vector<unsigned char> ExplicitHeader(const char* pVR, bool bBig = false, std::uint16_t nElement = 0x0010)
{
    std::vector<unsigned char> v;
    Put16(v, 0x7FE0, bBig);
    Put16(v, nElement, bBig);
    v.push_back(pVR[0]);
    v.push_back(pVR[1]);
    v.push_back(0);
    v.push_back(0);
    return v;
}

/// The messages of a log, one string.
inline std::string Messages(const ZORVA::ErrorLog& log) { return ZORVA::ToUTF8(log.GetErrorLog()); }

/// A memory manager that checks every block it hands out comes back exactly once.
class CheckingManager : public ZORVA::IMemoryManager
{
public:
    explicit CheckingManager(ZORVA::MemoryBuffer::MEMORY_POLICY nPolicy, int nDeclineFrom = -1)
        : m_nPolicy(nPolicy), m_nDeclineFrom(nDeclineFrom)
    {
    }
    ~CheckingManager()
    {
        for (unsigned char* p : m_Live) delete[] p;
    }
    bool OnAllocate(ZORVA::MemoryBuffer& mb, std::uint64_t nSize) override
    {
        if (m_nDeclineFrom >= 0 && m_nRequests++ >= m_nDeclineFrom) return false;
        unsigned char* p = new unsigned char[nSize];
        if (m_nPolicy == ZORVA::MemoryBuffer::enumPolicy_DoesNotOwnData) m_Live.insert(p);
        mb.SetBuffer(p, nSize);
        ++m_nAllocated;
        return true;
    }
    bool OnDeallocate(ZORVA::MemoryBuffer& mb) override
    {
        auto it = m_Live.find(mb.GetData());
        EXPECT_TRUE(it != m_Live.end()) << "unknown or repeated block";
        if (it == m_Live.end()) return false;
        delete[] *it;
        m_Live.erase(it);
        ++m_nReturned;
        return true;
    }
    ZORVA::MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return m_nPolicy; }

    ZORVA::MemoryBuffer::MEMORY_POLICY m_nPolicy;
    int m_nDeclineFrom;
    int m_nRequests = 0;
    std::set<unsigned char*> m_Live;
    int m_nAllocated = 0;
    int m_nReturned = 0;
};

/// A manager that reports itself as a sequence item.
class ItemManager : public ZORVA::AttributeManager
{
public:
    bool IsSequenceItem() const override { return true; }
};

/// The bytes of slice i of a volume.
inline std::vector<unsigned char> SliceBytes(const ZORVA::Volume& vol, std::uint32_t i)
{
    ZORVA::MemoryBufferConst view;
    if (!vol.GetSliceAsBuffer(view, i)) return {};
    return std::vector<unsigned char>(view.GetData(), view.GetData() + view.GetSize());
}

} // namespace PixelTest
