#pragma once
// Raw deflate (no zlib header) by zlib itself: the independent producer of the
// deflated streams the tests read back.

#include <zlib.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ZorvaTest {

inline std::vector<unsigned char> RawDeflate(const std::vector<unsigned char>& in, int nLevel = 6)
{
    z_stream z{};
    deflateInit2(&z, nLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// RawDeflate of nZeros zero bytes (a deflate bomb), fed to zlib in 1 MiB pieces, so neither the
// zeros nor the worst-case output buffer are held whole; made once per size and level in a run.
inline const std::vector<unsigned char>& RawDeflateZeros(std::uint64_t nZeros, int nLevel = 6)
{
    static std::map<std::pair<std::uint64_t, int>, std::vector<unsigned char>> s_made;
    std::vector<unsigned char>& out = s_made[std::make_pair(nZeros, nLevel)];
    if (!out.empty() || nZeros == 0) return out;
    z_stream z{};
    deflateInit2(&z, nLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    const std::vector<unsigned char> zeros(1u << 20, 0);
    unsigned char chunk[1 << 16];
    std::uint64_t nLeft = nZeros;
    int nFlush = Z_NO_FLUSH;
    do {
        if (z.avail_in == 0 && nLeft) {
            const uInt n = static_cast<uInt>(nLeft < zeros.size() ? nLeft : zeros.size());
            z.next_in = const_cast<Bytef*>(zeros.data());
            z.avail_in = n;
            nLeft -= n;
        }
        if (nLeft == 0) nFlush = Z_FINISH;
        z.next_out = chunk;
        z.avail_out = sizeof(chunk);
        const int nResult = deflate(&z, nFlush);
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - z.avail_out));
        if (nResult == Z_STREAM_END || nResult == Z_STREAM_ERROR) break;
    } while (true);
    deflateEnd(&z);
    return out;
}

}  // namespace ZorvaTest
