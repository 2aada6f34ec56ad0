// Typed reads and writes of IFile: single values and arrays in the stream's
// byte order.

#include <emmintrin.h>

#include <cstring>

#include "core/IFile.h"

namespace ZORVA {

namespace {

const uint64_t kSwapChunk = 0x1000000ULL;  // 16 MiB per swapped write chunk

template <size_t N>
struct SwapTraits;
template <>
struct SwapTraits<2> {
    typedef uint16_t U;
    static U Swap(U v) { return __builtin_bswap16(v); }
};
template <>
struct SwapTraits<4> {
    typedef uint32_t U;
    static U Swap(U v) { return __builtin_bswap32(v); }
};
template <>
struct SwapTraits<8> {
    typedef uint64_t U;
    static U Swap(U v) { return __builtin_bswap64(v); }
};

// Byte reversal of 16 bytes holding 2-, 4- or 8-byte elements (SSE2 only).
inline __m128i Swap16x8(__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); }
inline __m128i Swap32x4(__m128i v) {
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
    return Swap16x8(v);
}
inline __m128i Swap64x2(__m128i v) {
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
    return Swap16x8(v);
}

// Copies nCount elements of N bytes from pSource to pDest reversing each
// element's bytes; pDest may equal pSource.
template <size_t N>
void SwapCopy(void* pDest, const void* pSource, uint64_t nCount) {
    typedef typename SwapTraits<N>::U U;
    unsigned char* pOut = static_cast<unsigned char*>(pDest);
    const unsigned char* pIn = static_cast<const unsigned char*>(pSource);
    uint64_t nBytes = nCount * N;
    while (nBytes >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pIn));
        v = N == 2 ? Swap16x8(v) : N == 4 ? Swap32x4(v) : Swap64x2(v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut), v);
        pIn += 16;
        pOut += 16;
        nBytes -= 16;
    }
    for (; nBytes >= N; nBytes -= N, pIn += N, pOut += N) {
        U v;
        std::memcpy(&v, pIn, N);
        v = SwapTraits<N>::Swap(v);
        std::memcpy(pOut, &v, N);
    }
}

void SwapCopyBySize(void* pDest, const void* pSource, uint64_t nCount, size_t nSize) {
    switch (nSize) {
        case 2: SwapCopy<2>(pDest, pSource, nCount); break;
        case 4: SwapCopy<4>(pDest, pSource, nCount); break;
        case 8: SwapCopy<8>(pDest, pSource, nCount); break;
        default: break;
    }
}

void SwapElementsBySize(void* pData, uint64_t nCount, size_t nSize) { SwapCopyBySize(pData, pData, nCount, nSize); }

}  // namespace

template <typename T>
bool IFile::ReadValue(T& v) {
    if (!CanRead()) return false;
    SetAccessMode(enumAccessRead);
    bool bResult = Read(static_cast<void*>(&v), sizeof(T));
    switch (sizeof(T)) {
        case 2: m_converters.pfnInPlace16(&v); break;
        case 4: m_converters.pfnInPlace32(&v); break;
        case 8: m_converters.pfnInPlace64(&v); break;
        default: break;
    }
    return bResult;
}

template <typename T>
bool IFile::ReadArray(T* p, uint64_t nCount) {
    if (nCount == 0) return true;
    if (!CanRead()) return false;
    SetAccessMode(enumAccessRead);
    if (nCount > UINT64_MAX / sizeof(T)) return false;
    bool bResult = Read(static_cast<void*>(p), nCount * sizeof(T));
    if (bResult && m_bSwap && sizeof(T) > 1) SwapElementsBySize(p, nCount, sizeof(T));
    return bResult;
}

template <typename T>
bool IFile::WriteValue(const T& v, int32_t nTypeCode, const std::string& strLabel, int32_t* pResult) {
    if (!CanWrite()) return false;
    OnWriteValue(nTypeCode, strLabel, pResult);
    SetAccessMode(enumAccessWrite);
    switch (sizeof(T)) {
        case 2: {
            uint16_t n = m_converters.pfnValue16(&v);
            return Write(static_cast<const void*>(&n), 2);
        }
        case 4: {
            uint32_t n = m_converters.pfnValue32(&v);
            return Write(static_cast<const void*>(&n), 4);
        }
        case 8: {
            uint64_t n = m_converters.pfnValue64(&v);
            return Write(static_cast<const void*>(&n), 8);
        }
        default:
            return Write(static_cast<const void*>(&v), sizeof(T));
    }
}

template <typename T>
bool IFile::WriteArray(const T* p, uint64_t nCount, int32_t nTypeCode, const std::string& strLabel, uint64_t nExtra,
                       int32_t* pResult) {
    if (!CanWrite()) return false;
    OnWriteArray(nTypeCode, nCount, strLabel, nExtra, pResult);
    if (nCount == 0) return true;
    SetAccessMode(enumAccessWrite);
    if (nCount > UINT64_MAX / sizeof(T)) return false;
    const uint64_t nTotal = nCount * sizeof(T);
    if (sizeof(T) == 1 || !m_bSwap) return Write(static_cast<const void*>(p), nTotal);
    // Swapped order: convert copies, chunk by chunk, so the caller's array
    // stays unchanged and the extra memory stays bounded.
    const uint64_t nScratch = nTotal < kSwapChunk ? nTotal : kSwapChunk;
    if (m_scratch.GetSize() < nScratch) {
        m_scratch.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
        if (!m_scratch.GrowTo(nScratch)) return false;
    }
    const unsigned char* pSource = reinterpret_cast<const unsigned char*>(p);
    uint64_t nLeft = nTotal;
    while (nLeft > 0) {
        const uint64_t nChunk = nLeft < nScratch ? nLeft : nScratch;  // a multiple of sizeof(T)
        SwapCopyBySize(m_scratch.GetData(), pSource, nChunk / sizeof(T), sizeof(T));
        if (!Write(static_cast<const void*>(m_scratch.GetData()), nChunk)) return false;
        pSource += nChunk;
        nLeft -= nChunk;
    }
    return true;
}

bool IFile::ReadBoolArray(bool* p, uint64_t nCount) {
    if (nCount == 0) return true;
    if (!CanRead()) return false;
    SetAccessMode(enumAccessRead);
    if (m_scratch.GetSize() < nCount) {
        m_scratch.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
        if (!m_scratch.GrowTo(nCount)) return false;
    }
    unsigned char* pBytes = m_scratch.GetData();
    bool bResult = Read(static_cast<void*>(pBytes), nCount);
    if (bResult) {
        for (uint64_t i = 0; i < nCount; ++i) p[i] = pBytes[i] != 0;
    }
    return bResult;
}

bool IFile::WriteBoolArray(const bool* p, uint64_t nCount, const std::string& strLabel, uint64_t nExtra,
                           int32_t* pResult) {
    if (!CanWrite()) return false;
    OnWriteArray(2, nCount, strLabel, nExtra, pResult);
    if (nCount == 0) return true;
    SetAccessMode(enumAccessWrite);
    if (m_scratch.GetSize() < nCount) {
        m_scratch.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
        if (!m_scratch.GrowTo(nCount)) return false;
    }
    unsigned char* pBytes = m_scratch.GetData();
    for (uint64_t i = 0; i < nCount; ++i) pBytes[i] = p[i] ? 1 : 0;
    return Write(static_cast<const void*>(pBytes), nCount);
}

// Single values.
bool IFile::Read(char& v) { return ReadValue(v); }
bool IFile::Read(signed char& v) { return ReadValue(v); }
bool IFile::Read(unsigned char& v) { return ReadValue(v); }
bool IFile::Read(bool& v) {
    unsigned char b = 0;
    bool bResult = ReadValue(b);
    v = b != 0;
    return bResult;
}
bool IFile::Read(short& v) { return ReadValue(v); }
bool IFile::Read(unsigned short& v) { return ReadValue(v); }
bool IFile::Read(int& v) { return ReadValue(v); }
bool IFile::Read(unsigned int& v) { return ReadValue(v); }
bool IFile::Read(long& v) { return ReadValue(v); }
bool IFile::Read(unsigned long& v) { return ReadValue(v); }
bool IFile::Read(float& v) { return ReadValue(v); }
bool IFile::Read(double& v) { return ReadValue(v); }

// Arrays.
bool IFile::Read(char* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(signed char* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(unsigned char* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(bool* p, uint64_t n) { return ReadBoolArray(p, n); }
bool IFile::Read(short* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(unsigned short* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(int* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(unsigned int* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(long* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(unsigned long* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(float* p, uint64_t n) { return ReadArray(p, n); }
bool IFile::Read(double* p, uint64_t n) { return ReadArray(p, n); }

// Single values, with their type codes.
bool IFile::Write(const char& v, const std::string& l, int32_t* r) { return WriteValue(v, 0, l, r); }
bool IFile::Write(const signed char& v, const std::string& l, int32_t* r) { return WriteValue(v, 0, l, r); }
bool IFile::Write(const unsigned char& v, const std::string& l, int32_t* r) { return WriteValue(v, 1, l, r); }
bool IFile::Write(const bool& v, const std::string& l, int32_t* r) {
    const unsigned char b = v ? 1 : 0;
    return WriteValue(b, 2, l, r);
}
bool IFile::Write(const short& v, const std::string& l, int32_t* r) { return WriteValue(v, 3, l, r); }
bool IFile::Write(const unsigned short& v, const std::string& l, int32_t* r) { return WriteValue(v, 4, l, r); }
bool IFile::Write(const int& v, const std::string& l, int32_t* r) { return WriteValue(v, 5, l, r); }
bool IFile::Write(const unsigned int& v, const std::string& l, int32_t* r) { return WriteValue(v, 6, l, r); }
bool IFile::Write(const long& v, const std::string& l, int32_t* r) { return WriteValue(v, 11, l, r); }
bool IFile::Write(const unsigned long& v, const std::string& l, int32_t* r) { return WriteValue(v, 12, l, r); }
bool IFile::Write(const float& v, const std::string& l, int32_t* r) { return WriteValue(v, 9, l, r); }
bool IFile::Write(const double& v, const std::string& l, int32_t* r) { return WriteValue(v, 10, l, r); }

// Arrays, with their type codes.
bool IFile::Write(const char* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 0, l, e, r);
}
bool IFile::Write(const signed char* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 0, l, e, r);
}
bool IFile::Write(const unsigned char* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 1, l, e, r);
}
bool IFile::Write(const bool* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteBoolArray(p, n, l, e, r);
}
bool IFile::Write(const short* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 3, l, e, r);
}
bool IFile::Write(const unsigned short* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 4, l, e, r);
}
bool IFile::Write(const int* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 5, l, e, r);
}
bool IFile::Write(const unsigned int* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 6, l, e, r);
}
bool IFile::Write(const long* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 11, l, e, r);
}
bool IFile::Write(const unsigned long* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 12, l, e, r);
}
bool IFile::Write(const float* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 9, l, e, r);
}
bool IFile::Write(const double* p, uint64_t n, const std::string& l, uint64_t e, int32_t* r) {
    return WriteArray(p, n, 10, l, e, r);
}

}  // namespace ZORVA
