#include "memory/Bitmap.h"

#include <cstring>
#include <ostream>

namespace ZORVA {

namespace {

std::uint64_t ByteCount(std::uint64_t numBits, bool bEven)
{
    std::uint64_t n = numBits / 8 + ((numBits % 8) != 0 ? 1 : 0);
    if (bEven && (n % 2) != 0)
        ++n;
    return n;
}

bool MultiplyFits(std::uint64_t a, std::uint64_t b, std::uint64_t& r)
{
    if (a != 0 && b > UINT64_MAX / a)
        return false;
    r = a * b;
    return true;
}

} // namespace

Bitmap::Bitmap()
    : m_nNumBits(0), m_nX(0), m_nY(0), m_nZ(0)
{
}

Bitmap::Bitmap(std::uint64_t numBits)
    : m_nNumBits(numBits), m_nX(0), m_nY(0), m_nZ(0)
{
    Size(numBits, true);
}

Bitmap::Bitmap(std::uint64_t xDim, std::uint64_t yDim, std::uint64_t zDim)
    : m_nNumBits(0), m_nX(xDim), m_nY(yDim), m_nZ(zDim)
{
    std::uint64_t nXY = 0;
    std::uint64_t nBits = 0;
    if (!MultiplyFits(xDim, yDim, nXY) || !MultiplyFits(nXY, zDim, nBits))
    {
        // A bit count that does not fit cannot be stored: an empty mask.
        m_nX = m_nY = m_nZ = 0;
        return;
    }
    m_nNumBits = nBits;
    Size(nBits, true);
}

Bitmap::Bitmap(const Bitmap& bitmap)
    : m_nNumBits(bitmap.m_nNumBits), m_nX(bitmap.m_nX), m_nY(bitmap.m_nY), m_nZ(bitmap.m_nZ),
      m_mbBits(bitmap.m_mbBits)
{
}

Bitmap& Bitmap::operator=(const Bitmap& bitmap)
{
    if (&bitmap == this)
        return *this;
    m_nNumBits = bitmap.m_nNumBits;
    m_nX = bitmap.m_nX;
    m_nY = bitmap.m_nY;
    m_nZ = bitmap.m_nZ;
    m_mbBits.FreeMemory();
    m_mbBits = bitmap.m_mbBits;
    return *this;
}

bool Bitmap::operator==(const Bitmap& bitmap) const
{
    return m_nNumBits == bitmap.m_nNumBits && m_nX == bitmap.m_nX && m_nY == bitmap.m_nY && m_nZ == bitmap.m_nZ &&
           m_mbBits == bitmap.m_mbBits;
}

bool Bitmap::operator!=(const Bitmap& bitmap) const
{
    return !(*this == bitmap);
}

void Bitmap::Size(std::uint64_t numBits, bool bEven)
{
    m_mbBits.FreeMemory();
    if (!m_mbBits.GrowTo(ByteCount(numBits, bEven)))
        return;
    if (m_mbBits.GetData() && m_mbBits.GetSize() > 0)
        std::memset(m_mbBits.GetData(), 0, static_cast<std::size_t>(m_mbBits.GetSize()));
}

bool Bitmap::SetDims(std::uint64_t x, std::uint64_t y, std::uint64_t z, bool bAllocateEvenNumberOfBytes)
{
    if (x == 0 || y == 0 || z == 0)
        return false;
    std::uint64_t nXY = 0;
    std::uint64_t nBits = 0;
    if (!MultiplyFits(x, y, nXY) || !MultiplyFits(nXY, z, nBits))
        return false;
    m_nX = x;
    m_nY = y;
    m_nZ = z;
    m_nNumBits = nBits;
    Size(nBits, bAllocateEvenNumberOfBytes);
    return true;
}

bool Bitmap::AdoptBits(std::uint64_t x, std::uint64_t y, std::uint64_t z, MemoryBuffer& mb)
{
    if (x == 0 || y == 0 || z == 0 || &mb == &m_mbBits)
        return false;
    std::uint64_t nXY = 0;
    std::uint64_t nBits = 0;
    if (!MultiplyFits(x, y, nXY) || !MultiplyFits(nXY, z, nBits))
        return false;
    if (mb.GetSize() < ByteCount(nBits, false) || !mb.GetData())
        return false;
    m_mbBits.FreeMemory();
    MemoryBuffer::Move(m_mbBits, mb);
    m_nX = x;
    m_nY = y;
    m_nZ = z;
    m_nNumBits = nBits;
    return true;
}

void Bitmap::SetNumBits(std::uint64_t numBits, bool bAllocateEvenNumberOfBytes)
{
    m_nNumBits = numBits;
    Size(numBits, bAllocateEvenNumberOfBytes);
}

void Bitmap::FreeMemory()
{
    m_mbBits.FreeMemory();
    m_nNumBits = m_nX = m_nY = m_nZ = 0;
}

bool Bitmap::VoxelIndex(std::uint64_t x, std::uint64_t y, std::uint64_t z, std::uint64_t& nIndex) const
{
    // x + (y + z * height) * width, refused when it does not fit in 64 bits.
    std::uint64_t nZY = 0;
    if (!MultiplyFits(z, m_nY, nZY) || nZY > UINT64_MAX - y)
        return false;
    std::uint64_t nRow = 0;
    if (!MultiplyFits(nZY + y, m_nX, nRow) || nRow > UINT64_MAX - x)
        return false;
    nIndex = nRow + x;
    return true;
}

bool Bitmap::SetBit(std::uint64_t bitIndex, bool bit)
{
    const std::uint64_t nByte = bitIndex / 8;
    if (nByte >= m_mbBits.GetSize() || !m_mbBits.GetData())
        return false;
    const unsigned char nMask = static_cast<unsigned char>(1u << (bitIndex % 8));
    if (bit)
        m_mbBits[nByte] = static_cast<unsigned char>(m_mbBits[nByte] | nMask);
    else
        m_mbBits[nByte] = static_cast<unsigned char>(m_mbBits[nByte] & ~nMask);
    return true;
}

bool Bitmap::SetBit(std::uint64_t x, std::uint64_t y, std::uint64_t z, bool bit)
{
    std::uint64_t nIndex = 0;
    return VoxelIndex(x, y, z, nIndex) && SetBit(nIndex, bit);
}

bool Bitmap::GetBit(std::uint64_t bitIndex, bool& bit) const
{
    const std::uint64_t nByte = bitIndex / 8;
    if (nByte >= m_mbBits.GetSize() || !m_mbBits.GetData())
        return false;
    bit = (m_mbBits[nByte] >> (bitIndex % 8)) & 1u;
    return true;
}

bool Bitmap::GetBit(std::uint64_t x, std::uint64_t y, std::uint64_t z, bool& bit) const
{
    std::uint64_t nIndex = 0;
    return VoxelIndex(x, y, z, nIndex) && GetBit(nIndex, bit);
}

bool Bitmap::GetBit(std::uint64_t bitIndex) const
{
    bool bit = false;
    return GetBit(bitIndex, bit) && bit;
}

bool Bitmap::GetBit(std::uint64_t x, std::uint64_t y, std::uint64_t z) const
{
    bool bit = false;
    return GetBit(x, y, z, bit) && bit;
}

bool Bitmap::GetDims(std::uint32_t& x, std::uint32_t& y, std::uint32_t& z) const
{
    std::uint64_t x64 = 0, y64 = 0, z64 = 0;
    const bool bResult = GetDims(x64, y64, z64);
    x = static_cast<std::uint32_t>(x64);
    y = static_cast<std::uint32_t>(y64);
    z = static_cast<std::uint32_t>(z64);
    return bResult;
}

bool Bitmap::GetDims(std::uint64_t& x, std::uint64_t& y, std::uint64_t& z) const
{
    if (m_nNumBits == 0 || m_nX != 0 || m_nY != 0 || m_nZ != 0)
    {
        x = m_nX;
        y = m_nY;
        z = m_nZ;
        return true;
    }
    x = y = z = 0;
    return false;
}

bool Bitmap::SetBitmapData(MemoryBuffer& mb, bool move)
{
    if (move)
        MemoryBuffer::Move(m_mbBits, mb);
    else
        m_mbBits = mb;
    return true;
}

bool Bitmap::SetBitmapData(const MemoryBuffer& mb)
{
    m_mbBits = mb;
    return true;
}

bool Bitmap::Compare(const Bitmap& rhs, std::uint64_t iNumBytesToCompare) const
{
    const std::uint64_t nA = m_mbBits.GetSize();
    const std::uint64_t nB = rhs.m_mbBits.GetSize();
    std::uint64_t nCount = iNumBytesToCompare;
    if (nCount == 0)
        nCount = nA < nB ? nA : nB;
    else if (nCount > nA || nCount > nB)
        return false;
    if (nCount > 0)
    {
        const unsigned char* pA = m_mbBits.GetData();
        const unsigned char* pB = rhs.m_mbBits.GetData();
        if (!pA || !pB || std::memcmp(pA, pB, static_cast<std::size_t>(nCount)) != 0)
            return false;
    }
    return m_nNumBits == rhs.m_nNumBits && m_nX == rhs.m_nX && m_nY == rhs.m_nY && m_nZ == rhs.m_nZ;
}

std::ostream& operator<<(std::ostream& os, const Bitmap& bitmap)
{
    os << "Bitmap[NB=" << bitmap.GetNumBits() << "] Dims[" << bitmap.GetWidth() << "," << bitmap.GetHeight() << ","
       << bitmap.GetDepth() << "]";
    return os;
}

} // namespace ZORVA
