#ifndef ZORVA_MEMORY_BITMAP_H
#define ZORVA_MEMORY_BITMAP_H

#include <cstdint>
#include <iosfwd>

#include "memory/MemoryBuffer.h"

namespace ZORVA {

/// Bit-packed mask of one to three dimensions. Bit i lies in byte i / 8 at bit position
/// i % 8 (least significant bit first); voxel (x, y, z) is bit x + (y + z * height) * width.
class Bitmap
{
public:
    Bitmap();
    explicit Bitmap(std::uint64_t numBits);
    Bitmap(std::uint64_t xDim, std::uint64_t yDim, std::uint64_t zDim);
    Bitmap(const Bitmap& bitmap);

    Bitmap& operator=(const Bitmap& bitmap);
    bool operator==(const Bitmap& bitmap) const;
    bool operator!=(const Bitmap& bitmap) const;

    /// Sizes the mask to x * y * z zeroed bits; false (nothing changes) for a zero
    /// dimension or a bit count that does not fit.
    bool SetDims(std::uint64_t x, std::uint64_t y, std::uint64_t z, bool bAllocateEvenNumberOfBytes);
    /// Sizes the mask to numBits zeroed bits; the dimensions stay.
    void SetNumBits(std::uint64_t numBits, bool bAllocateEvenNumberOfBytes);
    void FreeMemory();

    bool SetBit(std::uint64_t bitIndex, bool bit);
    bool SetBit(std::uint64_t x, std::uint64_t y, std::uint64_t z, bool bit);
    bool GetBit(std::uint64_t bitIndex, bool& bit) const;
    bool GetBit(std::uint64_t x, std::uint64_t y, std::uint64_t z, bool& bit) const;
    bool GetBit(std::uint64_t bitIndex) const;
    bool GetBit(std::uint64_t x, std::uint64_t y, std::uint64_t z) const;

    std::uint64_t GetNumBits() const { return m_nNumBits; }
    std::uint64_t GetWidth() const { return m_nX; }
    std::uint64_t GetHeight() const { return m_nY; }
    std::uint64_t GetDepth() const { return m_nZ; }
    bool GetDims(std::uint32_t& x, std::uint32_t& y, std::uint32_t& z) const;
    bool GetDims(std::uint64_t& x, std::uint64_t& y, std::uint64_t& z) const;
    /// Size of the bit storage in bytes.
    std::uint64_t GetSize() const { return m_mbBits.GetSize(); }

    MemoryBuffer& GetBitmap() { return m_mbBits; }
    const MemoryBuffer& GetBitmap() const { return m_mbBits; }

    /// move true: the bitmap takes mb's block and policy (mb ends empty); move false:
    /// the bytes are assigned. Bit count and dimensions do not change.
    bool SetBitmapData(MemoryBuffer& mb, bool move);
    bool SetBitmapData(const MemoryBuffer& mb);
    /// Sizes the mask to x * y * z bits held in mb's block, which the bitmap takes over
    /// (mb ends empty) without allocating or clearing anything. False, nothing changed,
    /// for a zero dimension, a bit count that does not fit, or a block too small for it.
    bool AdoptBits(std::uint64_t x, std::uint64_t y, std::uint64_t z, MemoryBuffer& mb);

    /// Compares the first iNumBytesToCompare bytes (0: the smaller size) and the bit
    /// count and dimensions.
    bool Compare(const Bitmap& rhs, std::uint64_t iNumBytesToCompare) const;

private:
    void Size(std::uint64_t numBits, bool bEven);
    /// Bit number of a voxel; false when it does not fit in 64 bits.
    bool VoxelIndex(std::uint64_t x, std::uint64_t y, std::uint64_t z, std::uint64_t& nIndex) const;

    std::uint64_t m_nNumBits;
    std::uint64_t m_nX;
    std::uint64_t m_nY;
    std::uint64_t m_nZ;
    MemoryBuffer m_mbBits;
};

/// Writes "Bitmap[NB=<bits>] Dims[<x>,<y>,<z>]".
std::ostream& operator<<(std::ostream& os, const Bitmap& bitmap);

} // namespace ZORVA

#endif
