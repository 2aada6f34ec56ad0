#ifndef ZORVA_MEMORY_ARRAY2D_H
#define ZORVA_MEMORY_ARRAY2D_H

#include <cstddef>
#include <cstdint>

namespace ZORVA {

/// Two-dimensional array of one element type, row-major (width is the fast index),
/// held in one contiguous block: element (i, j) is at offset j x width + i. The array
/// either owns its element buffer (released with delete[], or, for a part of a
/// PixelBlock such as the slices of a volume allocated whole, by dropping the part's
/// reference of its block) or overlays a buffer that belongs to the caller. Laying an array over a buffer allocates nothing, so views of
/// many slices cost no memory beyond the array objects themselves.
///
/// The element count width x height is limited so that the byte size fits in 32 bits;
/// larger sizes are refused like a failed allocation. A DICOS data element's length is
/// 32 bits, so a larger image could not be stored: its length would wrap on writing.
template <typename T>
class Array2D
{
public:
    Array2D();
    Array2D(std::uint32_t nWidth, std::uint32_t nHeight);
    Array2D(const Array2D& vSrc);
    virtual ~Array2D();

    /// Replaces the storage with an owned buffer of nWidth x nHeight elements (values
    /// not initialised) unless the size is unchanged. False on allocation failure or a
    /// size too large; the array is then empty.
    virtual bool SetSize(std::uint32_t nWidth, std::uint32_t nHeight);
    /// Uses the caller's buffer (at least nWidth x nHeight elements) without owning it.
    /// False (array empty) for a size too large. Allocates nothing.
    virtual bool SetOverlay(T* pBuf, std::uint32_t nWidth, std::uint32_t nHeight);
    /// Takes over the caller's buffer (allocated with new T[]); it is released with
    /// delete[]. Allocates nothing.
    virtual void MoveData(T* pSource, std::uint32_t nWidth, std::uint32_t nHeight);
    /// Takes over the buffer, size and ownership of vSrc, which ends empty.
    virtual void MoveData(Array2D& vSrc);
    /// Writes the value zero into every element.
    virtual void Zero(const T& zero);
    /// Releases an owned buffer; the array becomes empty.
    virtual void FreeMemory();
    virtual std::uint32_t GetSizeInBytes() const;
    virtual std::uint32_t GetWidth() const;
    virtual std::uint32_t GetHeight() const;
    virtual void GetSize(std::uint32_t& nW, std::uint32_t& nH) const;

    Array2D& operator=(const Array2D& vSrc);
    bool operator==(const Array2D& vOther) const;
    bool operator!=(const Array2D& vOther) const;

    /// Element i of row j; no bounds check.
    T& At(std::uint32_t i, std::uint32_t j) { return m_pData[Offset(i, j)]; }
    const T& At(std::uint32_t i, std::uint32_t j) const { return m_pData[Offset(i, j)]; }
    T& Get(std::uint32_t i, std::uint32_t j) { return m_pData[Offset(i, j)]; }
    const T& Get(std::uint32_t i, std::uint32_t j) const { return m_pData[Offset(i, j)]; }
    void Set(std::uint32_t i, std::uint32_t j, const T& obj) { m_pData[Offset(i, j)] = obj; }

    T* GetBuffer() { return m_pData; }
    const T* GetBuffer() const { return m_pData; }

    /// The owns-data flag: true when the array releases its buffer with delete[].
    bool OwnsData() const { return m_bOwnsData; }
    /// Changes the owns-data flag; takes effect at the next release.
    void SetOwnsData(bool bOwnsData) { m_bOwnsData = bOwnsData; }

    /// True when nWidth x nHeight elements fit the array's limits.
    static bool IsSizeSupported(std::uint32_t nWidth, std::uint32_t nHeight);

protected:
    std::size_t Offset(std::uint32_t i, std::uint32_t j) const
    {
        return static_cast<std::size_t>(j) * m_nWidth + i;
    }

    T* m_pData;
    std::uint32_t m_nWidth;
    std::uint32_t m_nHeight;
    bool m_bOwnsData;
};

extern template class Array2D<char>;
extern template class Array2D<signed char>;
extern template class Array2D<unsigned char>;
extern template class Array2D<short>;
extern template class Array2D<unsigned short>;
extern template class Array2D<int>;
extern template class Array2D<unsigned int>;
extern template class Array2D<long>;
extern template class Array2D<unsigned long>;
extern template class Array2D<float>;

} // namespace ZORVA

#endif
