#pragma once
// Raw deflate (no zlib header) by zlib itself: the independent producer of the
// deflated streams the tests read back.

#include <zlib.h>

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

}  // namespace ZorvaTest
