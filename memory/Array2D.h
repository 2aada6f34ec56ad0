#ifndef ZORVA_MEMORY_ARRAY2D_H
#define ZORVA_MEMORY_ARRAY2D_H

#include <cstdint>

namespace ZORVA {

/// Two-dimensional array of one element type, row-major (width is the fast index),
/// reached through a table of row pointers. The array either owns its element buffer
/// (released with delete[]) or overlays a buffer that belongs to the caller.
///
/// The element count width x height is limited so that the byte size fits in 32 bits;
/// larger sizes are refused like a failed allocation.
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
    /// False (array empty) for a size too large. A failure to allocate the row table
    /// throws std::bad_alloc.
    virtual bool SetOverlay(T* pBuf, std::uint32_t nWidth, std::uint32_t nHeight);
    /// Takes over the caller's buffer (allocated with new T[]); it is released with
    /// delete[]. A failure to allocate the row table throws std::bad_alloc and leaves the
    /// buffer with the caller.
    virtual void MoveData(T* pSource, std::uint32_t nWidth, std::uint32_t nHeight);
    /// Takes over the buffer, row table, size and ownership of vSrc, which ends empty.
    virtual void MoveData(Array2D& vSrc);
    /// Writes the value zero into every element.
    virtual void Zero(const T& zero);
    /// Releases the row table and an owned buffer; the array becomes empty.
    virtual void FreeMemory();
    virtual std::uint32_t GetSizeInBytes() const;
    virtual std::uint32_t GetWidth() const;
    virtual std::uint32_t GetHeight() const;
    virtual void GetSize(std::uint32_t& nW, std::uint32_t& nH) const;

    Array2D& operator=(const Array2D& vSrc);
    bool operator==(const Array2D& vOther) const;
    bool operator!=(const Array2D& vOther) const;

    /// Element i of row j; no bounds check.
    T& At(std::uint32_t i, std::uint32_t j) { return m_ppRows[j][i]; }
    const T& At(std::uint32_t i, std::uint32_t j) const { return m_ppRows[j][i]; }
    T& Get(std::uint32_t i, std::uint32_t j) { return m_ppRows[j][i]; }
    const T& Get(std::uint32_t i, std::uint32_t j) const { return m_ppRows[j][i]; }
    void Set(std::uint32_t i, std::uint32_t j, const T& obj) { m_ppRows[j][i] = obj; }

    T* GetBuffer() { return m_pData; }
    const T* GetBuffer() const { return m_pData; }

    /// The owns-data flag: true when the array releases its buffer with delete[].
    bool OwnsData() const { return m_bOwnsData; }
    /// Changes the owns-data flag; takes effect at the next release.
    void SetOwnsData(bool bOwnsData) { m_bOwnsData = bOwnsData; }

    /// True when nWidth x nHeight elements fit the array's limits.
    static bool IsSizeSupported(std::uint32_t nWidth, std::uint32_t nHeight);

protected:
    T* m_pData;
    T** m_ppRows;
    std::uint32_t m_nWidth;
    std::uint32_t m_nHeight;
    bool m_bOwnsData;

private:
    void FillRows();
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
