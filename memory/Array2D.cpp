#include "memory/Array2D.h"

#include "core/PixelBlock.h"

#include <cstring>
#include <new>

namespace ZORVA {

template <typename T>
bool Array2D<T>::IsSizeSupported(std::uint32_t nWidth, std::uint32_t nHeight)
{
    const std::uint64_t nBytes = static_cast<std::uint64_t>(nWidth) * nHeight * sizeof(T);
    return nBytes <= 0xFFFFFFFFull;
}

template <typename T>
Array2D<T>::Array2D()
    : m_pData(nullptr), m_nWidth(0), m_nHeight(0), m_bOwnsData(false)
{
}

template <typename T>
Array2D<T>::Array2D(std::uint32_t nWidth, std::uint32_t nHeight)
    : Array2D()
{
    if (nWidth != 0 || nHeight != 0)
        SetSize(nWidth, nHeight);
}

template <typename T>
Array2D<T>::Array2D(const Array2D& vSrc)
    : Array2D()
{
    *this = vSrc;
}

template <typename T>
Array2D<T>::~Array2D()
{
    if (m_bOwnsData && !PixelBlock::ReleaseIfPart(m_pData))
        delete[] m_pData;
}

template <typename T>
bool Array2D<T>::SetSize(std::uint32_t nWidth, std::uint32_t nHeight)
{
    if (nWidth == m_nWidth && nHeight == m_nHeight)
        return true;

    FreeMemory();
    if (!IsSizeSupported(nWidth, nHeight))
        return false;

    // A width or height of 0 still gives an owned block, of no element.
    const std::uint64_t nCount = static_cast<std::uint64_t>(nWidth) * nHeight;
    T* pData = new (std::nothrow) T[static_cast<std::size_t>(nCount)];
    if (!pData)
    {
        m_pData = nullptr;
        return false;
    }
    m_pData = pData;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_bOwnsData = true;
    return true;
}

template <typename T>
bool Array2D<T>::SetOverlay(T* pBuf, std::uint32_t nWidth, std::uint32_t nHeight)
{
    FreeMemory();
    if (!IsSizeSupported(nWidth, nHeight))
        return false;
    // A view only: nothing is allocated, whatever the size.
    m_pData = pBuf;
    m_bOwnsData = false;
    m_nWidth = pBuf ? nWidth : 0;
    m_nHeight = pBuf ? nHeight : 0;
    return true;
}

template <typename T>
void Array2D<T>::MoveData(T* pSource, std::uint32_t nWidth, std::uint32_t nHeight)
{
    FreeMemory();
    if (!pSource)
        return;
    // From here on the buffer is the array's, whatever its size.
    m_pData = pSource;
    m_bOwnsData = true;
    if (!IsSizeSupported(nWidth, nHeight))
        return; // refused size: owned, released with the array, holds no element
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

template <typename T>
void Array2D<T>::MoveData(Array2D& vSrc)
{
    if (&vSrc == this)
    {
        FreeMemory();
        m_pData = nullptr;
        return;
    }
    FreeMemory();
    m_nWidth = vSrc.m_nWidth;
    m_nHeight = vSrc.m_nHeight;
    m_pData = vSrc.m_pData;
    // Ownership travels with the buffer: a borrowed buffer stays borrowed.
    m_bOwnsData = vSrc.m_bOwnsData;
    vSrc.m_pData = nullptr;
    vSrc.m_bOwnsData = false;
    vSrc.FreeMemory();
}

template <typename T>
void Array2D<T>::Zero(const T& zero)
{
    if (!m_pData || m_nWidth == 0 || m_nHeight == 0)
        return;
    const T value = zero; // zero may be an element of this array
    const std::size_t nCount = static_cast<std::size_t>(m_nWidth) * m_nHeight;
    for (std::size_t k = 0; k < nCount; ++k)
        m_pData[k] = value;
}

template <typename T>
void Array2D<T>::FreeMemory()
{
    if (m_bOwnsData)
    {
        if (!PixelBlock::ReleaseIfPart(m_pData))
            delete[] m_pData;
        m_pData = nullptr;
    }
    m_nWidth = 0;
    m_nHeight = 0;
    m_bOwnsData = false;
}

template <typename T>
std::uint32_t Array2D<T>::GetSizeInBytes() const
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_nWidth) * m_nHeight * sizeof(T));
}

template <typename T>
std::uint32_t Array2D<T>::GetWidth() const
{
    return m_nWidth;
}

template <typename T>
std::uint32_t Array2D<T>::GetHeight() const
{
    return m_nHeight;
}

template <typename T>
void Array2D<T>::GetSize(std::uint32_t& nW, std::uint32_t& nH) const
{
    nW = GetWidth();
    nH = GetHeight();
}

template <typename T>
Array2D<T>& Array2D<T>::operator=(const Array2D& vSrc)
{
    if (&vSrc == this)
        return *this;
    const std::uint32_t nHeight = vSrc.GetHeight();
    const std::uint32_t nWidth = vSrc.GetWidth();
    if (!SetSize(nWidth, nHeight))
        return *this;
    if (!m_pData || !vSrc.m_pData || nHeight == 0 || nWidth == 0)
        return *this;
    // Both blocks are contiguous.
    std::memmove(m_pData, vSrc.m_pData, static_cast<std::size_t>(nWidth) * sizeof(T) * nHeight);
    return *this;
}

template <typename T>
bool Array2D<T>::operator==(const Array2D& vOther) const
{
    if (&vOther == this)
        return true;
    if (GetWidth() != vOther.GetWidth())
        return false;
    if (GetHeight() != vOther.GetHeight())
        return false;
    if (m_nWidth == 0 || m_nHeight == 0)
        return true;
    if (m_pData && vOther.m_pData)
        return m_pData == vOther.m_pData ||
               std::memcmp(m_pData, vOther.m_pData, GetSizeInBytes()) == 0;
    return true;
}

template <typename T>
bool Array2D<T>::operator!=(const Array2D& vOther) const
{
    return !(*this == vOther);
}

template class Array2D<char>;
template class Array2D<signed char>;
template class Array2D<unsigned char>;
template class Array2D<short>;
template class Array2D<unsigned short>;
template class Array2D<int>;
template class Array2D<unsigned int>;
template class Array2D<long>;
template class Array2D<unsigned long>;
template class Array2D<float>;

} // namespace ZORVA
