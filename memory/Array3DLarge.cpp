#include "memory/Array3DLarge.h"

#include "core/PixelBlock.h"

#include <cstring>
#include <new>

namespace ZORVA {

// ---------------------------------------------------------------------------
// Iterator

template <typename T>
Array3DLarge<T>::Iterator::Iterator()
    : m_nIndex(-1), m_pArray(nullptr), m_ppEntry(nullptr), m_nDirection(ITERATION_DIRECTION_FORWARD)
{
}

template <typename T>
Array3DLarge<T>::Iterator::Iterator(Array3DLarge& vArray, ITERATION_DIRECTION nDirection)
    : m_nIndex(0), m_pArray(&vArray), m_ppEntry(vArray.GetBuffer()), m_nDirection(nDirection)
{
}

template <typename T>
Array3DLarge<T>::Iterator::~Iterator()
{
}

template <typename T>
void Array3DLarge<T>::Iterator::InitBegin(Array3DLarge& vArray)
{
    m_nIndex = 0;
    m_pArray = &vArray;
    m_ppEntry = vArray.GetBuffer();
    m_nDirection = ITERATION_DIRECTION_FORWARD;
}

template <typename T>
void Array3DLarge<T>::Iterator::MoveBy(std::int64_t nSteps)
{
    if (!m_pArray || m_nIndex < 0)
        return;
    const std::int64_t nNew = static_cast<std::int64_t>(m_nIndex) + nSteps;
    if (nNew < 0 || nNew >= static_cast<std::int64_t>(m_pArray->GetDepth()))
    {
        m_nIndex = -1;
        m_ppEntry = nullptr;
        return;
    }
    m_nIndex = static_cast<std::int32_t>(nNew);
    m_ppEntry = m_pArray->GetBuffer() + m_nIndex;
}

template <typename T>
typename Array3DLarge<T>::Iterator& Array3DLarge<T>::Iterator::operator++()
{
    MoveBy(m_nDirection == ITERATION_DIRECTION_FORWARD ? 1 : -1);
    return *this;
}

template <typename T>
typename Array3DLarge<T>::Iterator& Array3DLarge<T>::Iterator::operator--()
{
    MoveBy(m_nDirection == ITERATION_DIRECTION_FORWARD ? -1 : 1);
    return *this;
}

template <typename T>
typename Array3DLarge<T>::Iterator& Array3DLarge<T>::Iterator::operator+=(std::int32_t n)
{
    MoveBy(m_nDirection == ITERATION_DIRECTION_FORWARD ? static_cast<std::int64_t>(n)
                                                       : -static_cast<std::int64_t>(n));
    return *this;
}

template <typename T>
typename Array3DLarge<T>::Iterator& Array3DLarge<T>::Iterator::operator-=(std::int32_t n)
{
    MoveBy(m_nDirection == ITERATION_DIRECTION_FORWARD ? -static_cast<std::int64_t>(n)
                                                       : static_cast<std::int64_t>(n));
    return *this;
}

template <typename T>
Array2D<T>* Array3DLarge<T>::Iterator::operator*() const
{
    // Read through the index, so that a slice list that grew since the last move is
    // still read at its current address.
    if (!m_pArray || m_nIndex < 0 || static_cast<std::uint32_t>(m_nIndex) >= m_pArray->GetDepth())
        return nullptr;
    return m_pArray->GetBuffer()[m_nIndex];
}

// ---------------------------------------------------------------------------
// Array3DLarge

template <typename T>
Array3DLarge<T>::Array3DLarge()
    : m_nWidth(0), m_nHeight(0), m_nMemoryPolicy(MemoryPolicy::OWNS_SLICES)
{
}

template <typename T>
Array3DLarge<T>::Array3DLarge(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth,
                              MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
    : m_nWidth(0), m_nHeight(0), m_nMemoryPolicy(nMemoryPolicy)
{
    Allocate(nWidth, nHeight, nDepth);
}

template <typename T>
Array3DLarge<T>::Array3DLarge(const Array3DLarge& vol)
    : Array1D<Array2D<T>*>(), Array3DLargeBase(), m_nWidth(0), m_nHeight(0),
      m_nMemoryPolicy(MemoryPolicy::OWNS_SLICES)
{
    *this = vol;
}

template <typename T>
Array3DLarge<T>::~Array3DLarge()
{
    DeleteAllSlices();
    // The base class releases the pointer array, the member the debug list.
}

template <typename T>
void Array3DLarge<T>::DeleteAllSlices()
{
    Array2D<T>** ppSlices = this->GetBuffer();
    const std::uint32_t nDepth = this->GetSize();
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        delete ppSlices[i];
        ppSlices[i] = nullptr;
    }
    m_vDebugSlices.FreeMemory();
}

template <typename T>
void Array3DLarge<T>::DeleteSlices()
{
    DeleteAllSlices();
    this->Clear();
}

template <typename T>
void Array3DLarge<T>::FreeMemory()
{
    DeleteAllSlices();
    Array1D<Array2D<T>*>::FreeMemory();
    m_nWidth = 0;
    m_nHeight = 0;
}

template <typename T>
std::uint32_t Array3DLarge<T>::GetSizeInBytes() const
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_nWidth) * m_nHeight * GetDepth() * sizeof(T));
}

template <typename T>
Array2D<T>* Array3DLarge<T>::GetSlice(std::uint32_t nD) const
{
    if (nD >= GetDepth())
        return nullptr;
    return const_cast<Array3DLarge*>(this)->GetBuffer()[nD];
}

template <typename T>
bool Array3DLarge<T>::GetPixelBlock(const void*& pFirst, std::uint64_t& nStride) const
{
    const std::uint32_t nDepth = GetDepth();
    const std::uint64_t nSliceBytes = static_cast<std::uint64_t>(m_nWidth) * m_nHeight * sizeof(T);
    const Array2D<T>* pSlice0 = GetSlice(0);
    if (nDepth == 0 || nSliceBytes == 0 || !pSlice0 || !pSlice0->GetBuffer())
        return false;
    const unsigned char* pStart = reinterpret_cast<const unsigned char*>(pSlice0->GetBuffer());
    const unsigned char* pBase = nullptr;
    std::uint64_t nBlockSize = 0;
    if (!PixelBlock::Find(pStart, pBase, nBlockSize))
        return false;
    std::uint64_t nStep = PixelBlock::Stride(nSliceBytes);
    if (nDepth > 1)
    {
        const Array2D<T>* pSlice1 = GetSlice(1);
        const unsigned char* pNext = pSlice1 ? reinterpret_cast<const unsigned char*>(pSlice1->GetBuffer()) : nullptr;
        if (!pNext || pNext <= pStart)
            return false;
        nStep = static_cast<std::uint64_t>(pNext - pStart);
    }
    if (nStep < nSliceBytes)
        return false;
    // Every slice of the array's size at its place, the last one inside the block.
    const std::uint64_t nOffset = static_cast<std::uint64_t>(pStart - pBase);
    if ((nDepth > 1 && nStep > (nBlockSize - nOffset) / (nDepth - 1)) ||
        nOffset + nStep * (nDepth - 1) + nSliceBytes > nBlockSize)
        return false;
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        const Array2D<T>* pSlice = GetSlice(i);
        if (!pSlice || pSlice->GetWidth() != m_nWidth || pSlice->GetHeight() != m_nHeight ||
            reinterpret_cast<const unsigned char*>(pSlice->GetBuffer()) != pStart + nStep * i)
            return false;
    }
    pFirst = pStart;
    nStride = nStep;
    return true;
}

template <typename T>
bool Array3DLarge<T>::AppendSlice(Array2D<T>* pSlice)
{
    return this->Add(pSlice);
}

template <typename T>
bool Array3DLarge<T>::CreateSlicesInOneBlock(std::uint32_t nDepth)
{
    // Entries 0..nDepth-1 of the slice list are null. The pixels of all slices come
    // from one block, slice i at i x stride bytes from the first; each slice owns its
    // part (one reference of the block), so a slice moved out of the array, handed to
    // a caller or left last keeps its pixels, and the block goes with its last slice.
    Array2D<T>** ppSlices = this->GetBuffer();
    const std::uint64_t nSliceBytes = static_cast<std::uint64_t>(m_nWidth) * m_nHeight * sizeof(T);
    unsigned char* pBlock = nDepth > 0 ? PixelBlock::Allocate(nSliceBytes, nDepth) : nullptr;
    const std::uint64_t nStride = PixelBlock::Stride(nSliceBytes);
    bool bAllPixels = true;
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        Array2D<T>* pSlice = new (std::nothrow) Array2D<T>();
        if (!pSlice)
        {
            // The parts not handed to a slice give their references back.
            for (std::uint32_t k = i; pBlock && k < nDepth; ++k)
                PixelBlock::ReleaseIfPart(pBlock + k * nStride);
            FreeMemory();
            return false;
        }
        ppSlices[i] = pSlice;
        if (pBlock)
            pSlice->MoveData(reinterpret_cast<T*>(pBlock + i * nStride), m_nWidth, m_nHeight);
        else if (!pSlice->SetSize(m_nWidth, m_nHeight)) // empty slices, or no block to be had
            bAllPixels = false;                         // the slice stays empty
    }
    return bAllPixels;
}

template <typename T>
bool Array3DLarge<T>::Allocate(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth)
{
    if (nWidth == m_nWidth && nHeight == m_nHeight && nDepth == GetDepth())
        return true;

    if (m_nMemoryPolicy == MemoryPolicy::OWNS_SLICES)
    {
        if (!Array2D<T>::IsSizeSupported(nWidth, nHeight))
        {
            FreeMemory();
            return false;
        }
        if (nDepth != GetDepth())
        {
            // SetSize runs FreeMemory first, which deletes the old slices.
            if (!this->SetSize(nDepth, false))
            {
                FreeMemory();
                return false;
            }
        }
        else
        {
            DeleteAllSlices();
        }
        m_nWidth = nWidth;
        m_nHeight = nHeight;

        Array2D<T>** ppSlices = this->GetBuffer();
        for (std::uint32_t i = 0; i < nDepth; ++i)
            ppSlices[i] = nullptr;

        return CreateSlicesInOneBlock(nDepth);
    }

    if (m_nMemoryPolicy == MemoryPolicy::DOES_NOT_OWN_SLICES)
    {
        FreeMemory();
        if (!Array2D<T>::IsSizeSupported(nWidth, nHeight))
            return false;
        if (!this->Reserve(nDepth))
        {
            m_nWidth = nWidth;
            m_nHeight = nHeight;
            return false;
        }
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        return true;
    }

    return false;
}

template <typename T>
Array3DLarge<T>& Array3DLarge<T>::operator=(const Array3DLarge& vol)
{
    if (&vol == this)
        return *this;

    // Only the stored value changes here: the slices keep their own flags.
    m_nMemoryPolicy = MemoryPolicy::OWNS_SLICES;

    const std::uint32_t nDepth = vol.GetDepth();
    if (nDepth == GetDepth() && vol.m_nWidth == m_nWidth && vol.m_nHeight == m_nHeight)
    {
        for (std::uint32_t i = 0; i < nDepth; ++i)
        {
            Array2D<T>* pDst = GetSlice(i);
            const Array2D<T>* pSrc = vol.GetSlice(i);
            if (pDst && pSrc)
                *pDst = *pSrc;
        }
        return *this;
    }

    FreeMemory();
    if (!this->SetSize(nDepth, false))
    {
        FreeMemory();
        return *this;
    }
    Array2D<T>** ppSlices = this->GetBuffer();
    for (std::uint32_t i = 0; i < nDepth; ++i)
        ppSlices[i] = nullptr;
    bool bUniform = vol.m_nWidth > 0 && vol.m_nHeight > 0;
    for (std::uint32_t i = 0; i < nDepth && bUniform; ++i)
    {
        const Array2D<T>* pSrc = vol.GetSlice(i);
        bUniform = pSrc && pSrc->GetBuffer() && pSrc->GetWidth() == vol.m_nWidth && pSrc->GetHeight() == vol.m_nHeight;
    }
    if (bUniform)
    {
        // Every source slice has the array's size: the copy is one block too.
        m_nWidth = vol.m_nWidth;
        m_nHeight = vol.m_nHeight;
        CreateSlicesInOneBlock(nDepth);
        if (GetDepth() != nDepth)
            return *this; // no slice object could be had: left empty
        for (std::uint32_t i = 0; i < nDepth; ++i)
            *ppSlices[i] = *vol.GetSlice(i); // a slice left without pixels gets its own
        return *this;
    }
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        Array2D<T>* pSlice = new (std::nothrow) Array2D<T>();
        if (!pSlice)
        {
            FreeMemory();
            return *this;
        }
        ppSlices[i] = pSlice;
        *pSlice = *vol.GetSlice(i);
    }
    m_nWidth = vol.m_nWidth;
    m_nHeight = vol.m_nHeight;
    return *this;
}

template <typename T>
bool Array3DLarge<T>::operator==(const Array3DLarge& vol) const
{
    if (&vol == this)
        return true;
    const std::uint32_t nDepth = GetDepth();
    if (nDepth != vol.GetDepth() || m_nWidth != vol.m_nWidth || m_nHeight != vol.m_nHeight)
        return false;
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        const Array2D<T>* pA = GetSlice(i);
        const Array2D<T>* pB = vol.GetSlice(i);
        if (pA == pB)
            continue;
        if (!pA || !pB || *pA != *pB)
            return false;
    }
    return true;
}

template <typename T>
bool Array3DLarge<T>::operator!=(const Array3DLarge& vol) const
{
    return !(*this == vol);
}

template <typename T>
Array2D<T>* Array3DLarge<T>::AddSlice(std::uint32_t nWidth, std::uint32_t nHeight)
{
    if (nWidth == 0 || nHeight == 0)
        return nullptr;
    if (m_nWidth == 0)
    {
        if (!Array2D<T>::IsSizeSupported(nWidth, nHeight))
            return nullptr;
        m_nWidth = nWidth;
        m_nHeight = nHeight;
    }

    Array2D<T>* pSlice = new (std::nothrow) Array2D<T>();
    if (!pSlice)
        return nullptr;
    pSlice->SetSize(m_nWidth, m_nHeight); // stays empty when the pixels cannot be had

    if (m_nMemoryPolicy == MemoryPolicy::OWNS_SLICES)
    {
        if (!AppendSlice(pSlice))
        {
            delete pSlice;
            return nullptr;
        }
        return pSlice;
    }

    // Referencing array: the caller keeps the slice (and its pixels); the array gets
    // a slice that refers to them. When the array cannot take that slice (no pixels
    // for it, or no room in the slice list), nothing of it is handed out.
    if (!AddSlice(pSlice, EARLY_OUT, nullptr))
    {
        delete pSlice;
        return nullptr;
    }
    return pSlice;
}

template <typename T>
Array2D<T>* Array3DLarge<T>::AddSlice(T* pSlice, std::uint32_t nWidth, std::uint32_t nHeight)
{
    if (nWidth == 0 || nHeight == 0 || !pSlice)
        return nullptr;
    if (!Array2D<T>::IsSizeSupported(nWidth, nHeight))
        return nullptr;
    if (m_nWidth == 0)
    {
        m_nWidth = nWidth;
        m_nHeight = nHeight;
    }
    // The slice covers the array's width x height: never lay it over a smaller buffer.
    const std::uint64_t nGiven = static_cast<std::uint64_t>(nWidth) * nHeight;
    const std::uint64_t nNeeded = static_cast<std::uint64_t>(m_nWidth) * m_nHeight;
    if (nGiven < nNeeded)
        return nullptr;

    Array2D<T>* pNew = new (std::nothrow) Array2D<T>();
    if (!pNew)
        return nullptr;
    try
    {
        pNew->SetOverlay(pSlice, m_nWidth, m_nHeight);
    }
    catch (...)
    {
        delete pNew;
        return nullptr;
    }
    if (!AppendSlice(pNew))
    {
        delete pNew; // an overlay: the caller's buffer stays the caller's
        return nullptr;
    }
    pNew->SetOwnsData(m_nMemoryPolicy == MemoryPolicy::OWNS_SLICES);
    return pNew;
}

template <typename T>
bool Array3DLarge<T>::AddDebugSlice(const T* pfFillValue)
{
    Array2D<T>* pSlice = new (std::nothrow) Array2D<T>();
    if (!pSlice)
        return false;
    // Of the fill value, or of zeros without one; a slice that cannot get its memory
    // is not added.
    if (!pSlice->SetSize(m_nWidth, m_nHeight))
    {
        delete pSlice;
        return false;
    }
    pSlice->Zero(pfFillValue ? *pfFillValue : T(0));
    if (!AppendSlice(pSlice))
    {
        delete pSlice;
        return false;
    }
    if (!m_vDebugSlices.Add(pSlice))
    {
        // The slice list owns it anyway; only the record of debug slices is short.
    }
    return true;
}

template <typename T>
bool Array3DLarge<T>::AddSlice(Array2D<T>* pNewSlice, ADD_SLICE_FAILURE_POLICY nFailurePolicy,
                               const T* pfFillValue)
{
    if (!pNewSlice)
        return false;
    const std::uint32_t nW = pNewSlice->GetWidth();
    const std::uint32_t nH = pNewSlice->GetHeight();
    if (nW == 0 || nH == 0)
        return false;
    if (m_nMemoryPolicy == MemoryPolicy::OWNS_SLICES && !pNewSlice->OwnsData())
        return false;
    if (!pNewSlice->GetBuffer())
        return false;

    if (m_nWidth == 0 && m_nHeight == 0)
    {
        m_nWidth = nW;
        m_nHeight = nH;
    }
    if (nW != m_nWidth || nH != m_nHeight)
    {
        if (nFailurePolicy == ADD_DEBUG_SLICE)
            AddDebugSlice(pfFillValue);
        return false;
    }

    Array2D<T>* pNew = new (std::nothrow) Array2D<T>();
    if (!pNew)
        return false;
    try
    {
        pNew->SetOverlay(pNewSlice->GetBuffer(), m_nWidth, m_nHeight);
    }
    catch (...)
    {
        delete pNew;
        return false;
    }
    if (!AppendSlice(pNew))
    {
        delete pNew; // an overlay without ownership: pNewSlice keeps its pixels
        if (nFailurePolicy == ADD_DEBUG_SLICE)
            AddDebugSlice(pfFillValue);
        return false;
    }
    if (pNewSlice->OwnsData() && m_nMemoryPolicy == MemoryPolicy::OWNS_SLICES)
    {
        pNewSlice->SetOwnsData(false);
        pNew->SetOwnsData(true);
    }
    return true;
}

template <typename T>
bool Array3DLarge<T>::AddSlices(const Iterator& itStart, const Iterator& itEnd,
                                ADD_SLICE_FAILURE_POLICY nFailurePolicy, const T* pfFillValue)
{
    // Appending this array's own slices to itself would never reach the end.
    if (itStart.GetArray() == this)
        return false;

    bool bResult = true;
    Iterator it(itStart);
    while (it.GetIndex() != itEnd.GetIndex())
    {
        if (!it.GetArray() || it.GetIndex() < 0)
            return false; // the walker cannot advance towards itEnd
        if (!AddSlice(*it, nFailurePolicy, pfFillValue))
        {
            if (nFailurePolicy == EARLY_OUT)
                return false;
            bResult = false;
        }
        ++it;
    }
    return bResult;
}

template <typename T>
bool Array3DLarge<T>::TakeSlice(Array2D<T>* pSlice)
{
    if (!pSlice || pSlice->GetWidth() == 0 || pSlice->GetHeight() == 0)
        return false;
    if (m_nWidth == 0 && m_nHeight == 0)
    {
        if (!AppendSlice(pSlice))
            return false;
        m_nWidth = pSlice->GetWidth();
        m_nHeight = pSlice->GetHeight();
        return true;
    }
    if (pSlice->GetWidth() != m_nWidth || pSlice->GetHeight() != m_nHeight)
        return false;
    return AppendSlice(pSlice);
}

template <typename T>
void Array3DLarge<T>::SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy)
{
    m_nMemoryPolicy = nMemPolicy;
    if (nMemPolicy != MemoryPolicy::OWNS_SLICES)
        return;

    // Owning slices must own what they hold: a slice over someone else's pixels gets
    // its own copy, so that the lender's block is never released here.
    const std::uint32_t nDepth = GetDepth();
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        Array2D<T>* pSlice = GetSlice(i);
        if (!pSlice || pSlice->OwnsData())
            continue;
        if (!pSlice->GetBuffer() || pSlice->GetWidth() == 0 || pSlice->GetHeight() == 0)
        {
            pSlice->SetOwnsData(false);
            continue;
        }
        Array2D<T> vCopy;
        vCopy = *pSlice; // sizes differ from an empty array: a fresh, owned copy
        if (vCopy.GetWidth() != pSlice->GetWidth() || vCopy.GetHeight() != pSlice->GetHeight())
            continue; // no memory for the copy: the slice keeps borrowing
        pSlice->MoveData(vCopy);
    }
}

template <typename T>
void Array3DLarge<T>::Zero(const T& zero)
{
    const T value = zero;
    const std::uint32_t nDepth = GetDepth();
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        Array2D<T>* pSlice = GetSlice(i);
        if (pSlice)
            pSlice->Zero(value);
    }
}

template class Array3DLarge<signed char>;
template class Array3DLarge<unsigned char>;
template class Array3DLarge<short>;
template class Array3DLarge<unsigned short>;
template class Array3DLarge<int>;
template class Array3DLarge<unsigned int>;
template class Array3DLarge<long>;
template class Array3DLarge<unsigned long>;
template class Array3DLarge<float>;

} // namespace ZORVA
