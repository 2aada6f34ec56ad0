#pragma once
// Growable one-dimensional array used throughout the toolkit's public
// signatures in place of standard containers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace ZORVA {

template <typename T>
class Array1D {
public:
    Array1D() : m_pBuffer(nullptr), m_nSize(0), m_nCapacity(0), m_bOwnsBuffer(false) {}

    explicit Array1D(uint32_t size) : Array1D() {
        if (size == 0) return;
        T* p = Allocate(size);
        if (!p) return;
        m_pBuffer = p;
        m_nSize = size;
        m_nCapacity = size;
        m_bOwnsBuffer = true;
    }

    Array1D(const Array1D& other) : Array1D() { CopyFrom(other); }

    // Copies the elements. An owning array of the source's size keeps its buffer and
    // assigns the elements in place (nothing is allocated, so it cannot fail for lack
    // of memory); otherwise a deep copy like the copy constructor (capacity = the
    // source's size).
    Array1D& operator=(const Array1D& other) {
        if (this == &other) return *this;
        if (m_nSize == other.m_nSize && m_bOwnsBuffer && (m_pBuffer != nullptr || m_nSize == 0)) {
            for (uint32_t i = 0; i < m_nSize; ++i) m_pBuffer[i] = other.m_pBuffer[i];
            return *this;
        }
        FreeMemory();
        CopyFrom(other);
        return *this;
    }

    // False for different sizes. Arithmetic, enumeration and pointer elements then
    // compare byte for byte when both arrays have storage (so 0.0 and -0.0 differ and
    // a NaN equals the same NaN), and two arrays are equal when neither has storage
    // but not when only one has. Other elements compare with their own operator==;
    // an empty array, or one without storage, then equals any array of its size.
    bool operator==(const Array1D& other) const {
        if (this == &other) return true;
        if (m_nSize != other.m_nSize) return false;
        const bool bMine = m_pBuffer != nullptr;
        const bool bOther = other.m_pBuffer != nullptr;
        if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value || std::is_pointer<T>::value) {
            if (!bMine || !bOther) return bMine == bOther;
            return m_nSize == 0 ||
                   std::memcmp(m_pBuffer, other.m_pBuffer, std::size_t(m_nSize) * sizeof(T)) == 0;
        } else {
            if (!bMine || !bOther || m_nSize == 0) return true;
            for (uint32_t i = 0; i < m_nSize; ++i)
                if (!(m_pBuffer[i] == other.m_pBuffer[i])) return false;
            return true;
        }
    }
    bool operator!=(const Array1D& other) const { return !(*this == other); }

    virtual ~Array1D() {
        if (m_bOwnsBuffer) delete[] m_pBuffer;
        m_pBuffer = nullptr;
    }

    // Releases an owned buffer (destroying its elements) and empties the array.
    // A buffer adopted with SetOverlay is left to its owner.
    virtual void FreeMemory() {
        if (m_bOwnsBuffer && m_pBuffer) delete[] m_pBuffer;
        m_pBuffer = nullptr;
        m_nSize = 0;
        m_nCapacity = 0;
        m_bOwnsBuffer = false;
    }

    virtual uint32_t GetSizeInBytes() const {
        return static_cast<uint32_t>(m_nSize * static_cast<uint32_t>(sizeof(T)));
    }

    bool Empty() const { return m_nSize == 0; }
    void Clear() { m_nSize = 0; }

    // New buffer of nSize elements; contents are not kept.
    bool SetSize(uint32_t nSize, bool bAllocateExtraCapacity) {
        if (nSize == m_nSize) return true;
        FreeMemory();
        uint32_t nCapacity = nSize;
        if (bAllocateExtraCapacity) {
            if (nSize < 2) {
                nCapacity = 2;
            } else {
                const uint64_t c = uint64_t(nSize) + nSize / 2;
                if (c > 0xFFFFFFFFull) return false;  // would wrap below the size
                nCapacity = static_cast<uint32_t>(c);
            }
        }
        T* p = Allocate(nCapacity, true);
        if (!p) return false;
        m_pBuffer = p;
        m_nSize = nSize;
        m_nCapacity = nCapacity;
        m_bOwnsBuffer = true;
        return true;
    }

    // Buffer of reserveCapacity elements. The elements are kept when they all fit;
    // when reserveCapacity is below the size, none is kept and the size becomes 0.
    // On failure the array is unchanged.
    bool Reserve(uint32_t reserveCapacity) {
        T* p = Allocate(reserveCapacity, true);
        if (!p) return false;
        const uint32_t nKeep = m_nSize <= reserveCapacity ? m_nSize : 0;
        for (uint32_t i = 0; i < nKeep; ++i) p[i] = m_pBuffer[i];
        if (m_bOwnsBuffer) delete[] m_pBuffer;
        m_pBuffer = p;
        m_nSize = nKeep;
        m_nCapacity = reserveCapacity;
        m_bOwnsBuffer = true;
        return true;
    }

    // Grows the capacity by numAdditionalElements, keeping the elements.
    bool Extend(uint32_t numAdditionalElements) {
        if (numAdditionalElements == 0) return true;
        const uint64_t c = uint64_t(m_nCapacity) + numAdditionalElements;
        if (c > 0xFFFFFFFFull) return false;  // would wrap: refuse, keep the data
        const uint32_t nNewCapacity = static_cast<uint32_t>(c);
        T* p = Allocate(nNewCapacity);
        if (!p) return false;
        for (uint32_t i = 0; i < m_nSize; ++i) p[i] = m_pBuffer[i];
        if (m_bOwnsBuffer) delete[] m_pBuffer;
        m_pBuffer = p;
        m_nCapacity = nNewCapacity;
        m_bOwnsBuffer = true;
        return true;
    }

    // Adopts the caller's buffer of nSize elements without owning it.
    bool SetOverlay(T* pBuf, uint32_t nSize) {
        FreeMemory();
        m_nSize = nSize;
        m_pBuffer = pBuf;
        m_bOwnsBuffer = false;
        m_nCapacity = nSize + nSize / 2;
        return true;
    }

    void Zero(const T& zero) {
        if (m_nSize == 0) return;
        const T value = zero;  // zero may be an element of this array
        for (uint32_t i = 0; i < m_nSize; ++i) m_pBuffer[i] = value;
    }

    // Appends value. Grows to m + m/2 (m = max(size, 2)) when full. An adopted
    // buffer is first copied into an owned one, since the caller's storage
    // only holds the adopted elements.
    bool Add(const T& value) {
        if (m_bOwnsBuffer && m_nSize < m_nCapacity) {
            m_pBuffer[m_nSize++] = value;
            return true;
        }
        const uint32_t m = m_nSize < 2 ? 2u : m_nSize;
        const uint64_t c = uint64_t(m) + m / 2;
        if (c > 0xFFFFFFFFull) return false;
        const uint32_t nNewCapacity = static_cast<uint32_t>(c);
        T* p = Allocate(nNewCapacity);
        if (!p) return false;
        try {
            p[m_nSize] = value;  // value may live in the old buffer: copy it first
        } catch (...) {
            delete[] p;
            return false;
        }
        for (uint32_t i = 0; i < m_nSize; ++i) p[i] = std::move(m_pBuffer[i]);
        if (m_bOwnsBuffer) delete[] m_pBuffer;
        m_pBuffer = p;
        m_nCapacity = nNewCapacity;
        m_bOwnsBuffer = true;
        ++m_nSize;
        return true;
    }

    uint32_t GetSize() const { return m_nSize; }
    void GetSize(uint32_t& nSize) const { nSize = m_nSize; }
    uint32_t GetCapacity() const { return m_nCapacity; }
    void GetCapacity(uint32_t& nCapacity) const { nCapacity = m_nCapacity; }
    uint32_t GetNumUnusedElements() const {
        return m_nCapacity > m_nSize ? m_nCapacity - m_nSize : 0;
    }

    T& operator[](uint32_t n) { return m_pBuffer[n]; }
    const T& operator[](uint32_t n) const { return m_pBuffer[n]; }
    T* GetBuffer() { return m_pBuffer; }
    const T* GetBuffer() const { return m_pBuffer; }

protected:
    static T* Allocate(uint32_t n, bool bAllowZero = false) {
        if (n == 0 && !bAllowZero) return nullptr;
        try {
            return new T[n];
        } catch (...) {
            return nullptr;
        }
    }

    void CopyFrom(const Array1D& other) {
        const uint32_t n = other.m_nSize;
        if (n == 0) return;
        T* p = Allocate(n);
        if (!p) return;
        for (uint32_t i = 0; i < n; ++i) p[i] = other.m_pBuffer[i];
        m_pBuffer = p;
        m_nSize = n;
        m_nCapacity = n;
        m_bOwnsBuffer = true;
    }

    T* m_pBuffer;
    uint32_t m_nSize;
    uint32_t m_nCapacity;
    bool m_bOwnsBuffer;
};

}  // namespace ZORVA
