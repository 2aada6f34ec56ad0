#pragma once
// A fast 64-bit hash of a run of bytes (four lanes of multiply-rotate rounds over
// 32-byte stripes, then an avalanche): it tells whether bytes are still those seen
// before at memory speed. Not for security: a peer that chooses the bytes can collide.

#include <cstdint>
#include <cstring>

namespace ZORVA {

namespace ContentHashDetail {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;

inline std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
inline std::uint64_t Read64(const unsigned char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint64_t Round(std::uint64_t acc, std::uint64_t input)
{
    acc += input * kP2;
    return Rotl(acc, 31) * kP1;
}
inline std::uint64_t Merge(std::uint64_t acc, std::uint64_t v)
{
    acc ^= Round(0, v);
    return acc * kP1 + kP4;
}

} // namespace ContentHashDetail

inline std::uint64_t HashBytes64(const void* pData, std::uint64_t nSize)
{
    using namespace ContentHashDetail;
    const unsigned char* p = static_cast<const unsigned char*>(pData);
    const unsigned char* const pEnd = p + nSize;
    std::uint64_t h;
    if (nSize >= 32) {
        std::uint64_t v1 = kP1 + kP2, v2 = kP2, v3 = 0, v4 = 0 - kP1;
        for (const unsigned char* pLimit = pEnd - 32; p <= pLimit; p += 32) {
            v1 = Round(v1, Read64(p));
            v2 = Round(v2, Read64(p + 8));
            v3 = Round(v3, Read64(p + 16));
            v4 = Round(v4, Read64(p + 24));
        }
        h = Rotl(v1, 1) + Rotl(v2, 7) + Rotl(v3, 12) + Rotl(v4, 18);
        h = Merge(Merge(Merge(Merge(h, v1), v2), v3), v4);
    } else {
        h = kP5;
    }
    h += nSize;
    for (; p + 8 <= pEnd; p += 8) h = Rotl(h ^ Round(0, Read64(p)), 27) * kP1 + kP4;
    for (; p < pEnd; ++p) h = Rotl(h ^ (*p * kP5), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

} // namespace ZORVA
