// zlib compression of memory files, CRC-32, and the block-compressed form.

#include <zlib.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "core/MemoryFile.h"

namespace ZORVA {

namespace {

const uint64_t kZlibChunk = 0x40000000ULL;  // 1 GiB per zlib call (counts are 32-bit)
const uint64_t kMaxRatio = 1032;            // deflate cannot expand beyond this factor
const int32_t kBlockVersion = 0x100;

uInt Chunk(uint64_t n) { return static_cast<uInt>(n < kZlibChunk ? n : kZlibChunk); }

// Inflates nIn bytes: a zlib stream when allowed and the bytes start 78 9C, raw
// deflate otherwise. The output starts with nInitialRoom bytes and doubles; it
// may not exceed nLimit bytes. A stream that ends early, an error, or more
// output than the limit gives false.
bool InflateBytes(const unsigned char* pIn, uint64_t nIn, bool bZlibAllowed, uint64_t nInitialRoom,
                  uint64_t nLimit, MemoryBuffer& out, uint64_t& nProduced) {
    nProduced = 0;
    const uint64_t nCap = nLimit < UINT64_MAX ? nLimit + 1 : nLimit;  // one byte more reveals an overrun
    uint64_t nRoom = nInitialRoom < nCap ? nInitialRoom : nCap;
    if (nRoom == 0) nRoom = 1;
    out.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (!out.GrowToSafe(nRoom)) return false;

    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    const bool bZlib = bZlibAllowed && nIn > 2 && pIn[0] == 0x78 && pIn[1] == 0x9C;
    int nInit = bZlib ? inflateInit(&zs) : inflateInit2(&zs, -15);
    if (nInit != Z_OK) return false;

    static const unsigned char kEmpty = 0;
    uint64_t nConsumed = 0;
    bool bResult = false;
    for (;;) {
        if (zs.avail_in == 0 && nConsumed < nIn) {
            zs.next_in = const_cast<Bytef*>(pIn + nConsumed);
            zs.avail_in = Chunk(nIn - nConsumed);
        } else if (zs.avail_in == 0) {
            zs.next_in = const_cast<Bytef*>(&kEmpty);
        }
        if (nProduced >= nRoom) {
            if (nRoom >= nCap) break;  // over the limit
            uint64_t nNew = nRoom > nCap / 2 ? nCap : 2 * nRoom;
            if (!out.GrowToSafe(nNew)) break;
            nRoom = nNew;
        }
        zs.next_out = out.GetData() + nProduced;
        zs.avail_out = Chunk(nRoom - nProduced);
        const uInt nInBefore = zs.avail_in;
        const uInt nOutBefore = zs.avail_out;
        int nRet = inflate(&zs, Z_SYNC_FLUSH);
        nConsumed += nInBefore - zs.avail_in;
        nProduced += nOutBefore - zs.avail_out;
        if (nRet == Z_STREAM_END) {
            bResult = nProduced <= nLimit;
            break;
        }
        if (nRet != Z_OK && nRet != Z_BUF_ERROR) break;
        const bool bProgress = zs.avail_in != nInBefore || zs.avail_out != nOutBefore;
        const bool bOutputFull = zs.avail_out == 0;
        if (!bProgress && !bOutputFull && zs.avail_in == 0 && nConsumed >= nIn) break;  // stream cut short
        if (!bProgress && !bOutputFull && zs.avail_in != 0) break;                       // stuck
    }
    if (inflateEnd(&zs) != Z_OK) bResult = false;
    return bResult;
}

// An inflate state made once and reset for every stream it inflates.
class Inflater {
public:
    Inflater() : m_bReady(false) { std::memset(&m_zs, 0, sizeof(m_zs)); }
    ~Inflater() {
        if (m_bReady) inflateEnd(&m_zs);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates nIn bytes (a zlib stream when they start 78 9C, raw deflate
    // otherwise) into exactly nOut bytes at pOut: false for damaged data, a stream
    // cut short, or one that inflates to more or fewer bytes.
    bool InflateExact(const unsigned char* pIn, uint64_t nIn, unsigned char* pOut, uint64_t nOut) {
        const int nBits = nIn > 2 && pIn[0] == 0x78 && pIn[1] == 0x9C ? 15 : -15;
        if (m_bReady && inflateReset2(&m_zs, nBits) != Z_OK) {
            inflateEnd(&m_zs);
            m_bReady = false;
        }
        if (!m_bReady) {
            std::memset(&m_zs, 0, sizeof(m_zs));
            if (inflateInit2(&m_zs, nBits) != Z_OK) return false;
            m_bReady = true;
        }
        static const unsigned char kEmpty = 0;
        unsigned char nSpare = 0;
        uint64_t nConsumed = 0;
        uint64_t nProduced = 0;
        for (;;) {
            if (m_zs.avail_in == 0) {
                m_zs.next_in = const_cast<Bytef*>(nConsumed < nIn ? pIn + nConsumed : &kEmpty);
                m_zs.avail_in = Chunk(nIn - nConsumed);
            }
            // Once the room is full, one spare byte reveals output beyond it.
            const bool bFull = nProduced >= nOut;
            m_zs.next_out = bFull ? &nSpare : pOut + nProduced;
            m_zs.avail_out = bFull ? 1 : Chunk(nOut - nProduced);
            const uInt nInBefore = m_zs.avail_in;
            const uInt nOutBefore = m_zs.avail_out;
            const int nRet = inflate(&m_zs, Z_NO_FLUSH);
            const uint64_t nIn1 = nInBefore - m_zs.avail_in;
            const uint64_t nOut1 = nOutBefore - m_zs.avail_out;
            nConsumed += nIn1;
            if (bFull && nOut1 > 0) return false;
            nProduced += nOut1;
            if (nRet == Z_STREAM_END) return nProduced == nOut;
            if (nRet != Z_OK && nRet != Z_BUF_ERROR) return false;
            if (nIn1 == 0 && nOut1 == 0) return false;  // cut short, or stuck
        }
    }

private:
    z_stream m_zs;
    bool m_bReady;
};

// Compresses into a zlib stream with zlib's default level.
bool ZlibCompress(const unsigned char* pIn, uint64_t nIn, std::unique_ptr<unsigned char[]>& pOut, uint64_t& nOut) {
    static const unsigned char kEmpty = 0;
    uLongf nBound = compressBound(static_cast<uLong>(nIn));
    pOut.reset(new (std::nothrow) unsigned char[nBound > 0 ? nBound : 1]);
    if (!pOut) return false;
    uLongf nLength = nBound;
    if (compress(pOut.get(), &nLength, pIn != nullptr ? pIn : &kEmpty, static_cast<uLong>(nIn)) != Z_OK) return false;
    nOut = nLength;
    return true;
}

}  // namespace

bool MemoryFile::GetCrc32(uint32_t& nCrc) {
    uLong nValue = crc32(0L, Z_NULL, 0);
    const unsigned char* p = GetData();
    uint64_t nLeft = p != nullptr ? ContentSize() : 0;
    while (nLeft > 0) {
        const uInt n = Chunk(nLeft);
        nValue = crc32(nValue, p, n);
        p += n;
        nLeft -= n;
    }
    nCrc = static_cast<uint32_t>(nValue);
    return true;
}

bool MemoryFile::Compress(MemoryFile& destination) {
    destination.Close();
    if (!destination.Open(Filename("MemoryFile::Compress"), enumModeReadWrite)) return false;
    std::unique_ptr<unsigned char[]> pBlock;
    uint64_t nLength = 0;
    if (!ZlibCompress(GetData(), GetSize(), pBlock, nLength)) return false;
    if (!destination.Write(pBlock.get(), nLength, "Compressed Data")) return false;
    if (!destination.Resize(nLength)) return false;
    return destination.SeekToBeginning();
}

bool MemoryFile::Deflate(MemoryFile& destination) {
    destination.Close();
    if (!destination.Open(Filename("MemoryFile::Deflate"), enumModeReadWrite)) return false;
    const unsigned char* pIn = GetData();
    const uint64_t nIn = GetSize();
    const uint64_t nRoom = compressBound(static_cast<uLong>(nIn)) + 16;
    std::unique_ptr<unsigned char[]> pBlock(new (std::nothrow) unsigned char[nRoom]);
    if (!pBlock) return false;
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    if (deflateInit2(&zs, -1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    static const unsigned char kEmpty = 0;
    uint64_t nConsumed = 0;
    uint64_t nProduced = 0;
    int nRet = Z_OK;
    while (nRet == Z_OK || nRet == Z_BUF_ERROR) {
        if (zs.avail_in == 0) {
            zs.next_in = const_cast<Bytef*>(nConsumed < nIn ? pIn + nConsumed : &kEmpty);
            zs.avail_in = Chunk(nIn - nConsumed);
        }
        zs.next_out = pBlock.get() + nProduced;
        zs.avail_out = Chunk(nRoom - nProduced);
        const uInt nInBefore = zs.avail_in;
        const uInt nOutBefore = zs.avail_out;
        const bool bLast = nConsumed + nInBefore >= nIn;
        nRet = deflate(&zs, bLast ? Z_FINISH : Z_NO_FLUSH);
        nConsumed += nInBefore - zs.avail_in;
        nProduced += nOutBefore - zs.avail_out;
        if (nRet == Z_BUF_ERROR && zs.avail_in == nInBefore && zs.avail_out == nOutBefore) break;
    }
    const bool bEnded = nRet == Z_STREAM_END;
    if (deflateEnd(&zs) != Z_OK || !bEnded) return false;
    if (!destination.Write(pBlock.get(), nProduced, "Compressed Data")) return false;
    if (!destination.Resize(nProduced)) return false;
    return destination.SeekToBeginning();
}

bool MemoryFile::InflateInto(MemoryFile& destination, int64_t nExpectedSize, bool bZlibAllowed) {
    destination.Close();
    if (!destination.Open(Filename("MemoryFile::Uncompress"), enumModeReadWrite)) return false;
    const unsigned char* pIn = GetData();
    const uint64_t nIn = GetSize();
    if (pIn == nullptr || nIn == 0) return false;
    uint64_t nRoom = nExpectedSize >= 0 ? static_cast<uint64_t>(nExpectedSize) : 2 * nIn;
    // No stream can inflate beyond the deflate ratio: a larger expectation is not allocated.
    const uint64_t nPlausible = nIn < UINT64_MAX / kMaxRatio ? nIn * kMaxRatio + 1024 : UINT64_MAX;
    if (nRoom > nPlausible) nRoom = nPlausible;
    // Inflated straight into the destination's memory.
    uint64_t nProduced = 0;
    if (!InflateBytes(pIn, nIn, bZlibAllowed, nRoom, m_nInflateLimit, destination, nProduced)) {
        destination.Resize(0);
        destination.SeekToBeginning();
        return false;
    }
    // The bytes went straight into the destination's memory; its trace still sees
    // them as one labelled array write.
    destination.OnWriteArray(1, nProduced, "Uncompressed Data", 0, nullptr);
    if (!destination.Resize(nProduced)) return false;
    return destination.SeekToBeginning();
}

bool MemoryFile::Uncompress(MemoryFile& destination, int32_t nExpectedSize) {
    return InflateInto(destination, nExpectedSize, true);
}

bool MemoryFile::Inflate(MemoryFile& destination, int32_t nExpectedSize) {
    return InflateInto(destination, nExpectedSize, false);
}

bool MemoryFile::CompressByBlock(MemoryFile& destination, uint64_t nBlockSize) {
    if (nBlockSize == 0 || &destination == this) return false;
    const unsigned char* pData = GetData();
    const uint64_t nTotal = GetSize();
    const uint64_t nCount = nTotal / nBlockSize + (nTotal % nBlockSize != 0 ? 1 : 0);
    const uint64_t nBound = compressBound(static_cast<uLong>(nTotal < nBlockSize ? nTotal : nBlockSize));
    if (!destination.Open(Filename("MemoryFile::CompressByBlock"), enumModeReadWrite)) return false;
    if (nCount > 0 && nBound + 16 > (UINT64_MAX - 32) / nCount) return false;
    if (!destination.Reserve((nBound + 16) * nCount + 32)) return false;

    bool bResult = destination.WriteEndianMarker("Endian Data") &&
                   destination.Write(kBlockVersion, "MemoryFile::BLOCKVERSION") &&
                   destination.Write(static_cast<uint64_t>(nTotal), "Total Size") &&
                   destination.Write(static_cast<uint64_t>(nCount), "Number of Compressed Blocks");
    std::unique_ptr<unsigned char[]> pBlock;
    for (uint64_t i = 0; bResult && i < nCount; ++i) {
        const uint64_t nStart = i * nBlockSize;
        const uint64_t nLength = nTotal - nStart < nBlockSize ? nTotal - nStart : nBlockSize;
        uint64_t nCompressed = 0;
        bResult = ZlibCompress(pData + nStart, nLength, pBlock, nCompressed) &&
                  destination.Write(static_cast<uint64_t>(nLength), "Uncompressed size") &&
                  destination.Write(static_cast<uint64_t>(nCompressed), "Compressed size") &&
                  destination.WriteChunk(pBlock.get(), nCompressed);
    }
    destination.Resize(destination.GetCurrentPosition());
    return bResult;
}

bool MemoryFile::DecompressByBlock(MemoryFile& destination) {
    if (&destination == this) return false;
    const uint64_t nPosition = GetCurrentPosition();
    int32_t nVersion = 0;
    uint64_t nTotal = 0;
    uint64_t nCount = 0;
    bool bHeader = SeekFromBeginning(0) && ReadEndianMarker() && Read(nVersion) && nVersion <= kBlockVersion &&
                   Read(nTotal) && Read(nCount);
    if (bHeader) {
        // Every count and size must fit the bytes that follow.
        const uint64_t nRemaining = GetSize() - GetCurrentPosition();
        const uint64_t nMaxOutput = nRemaining < UINT64_MAX / kMaxRatio ? nRemaining * kMaxRatio : UINT64_MAX;
        bHeader = nCount <= nRemaining / 16 && nTotal <= nMaxOutput;
    }
    if (bHeader) {
        bHeader = destination.Open(Filename("MemoryFile::UncompressByBlock"), enumModeReadWrite) &&
                  destination.Reserve(nTotal);
    }
    if (!bHeader) {
        SeekFromBeginning(static_cast<int64_t>(nPosition));
        return false;
    }
    // One inflate state for all the blocks, each inflated straight into the destination.
    uint64_t nRebuilt = 0;
    Inflater inflater;
    for (uint64_t i = 0; i < nCount; ++i) {
        uint64_t nUncompressed = 0;
        uint64_t nCompressed = 0;
        if (!Read(nUncompressed) || !Read(nCompressed)) return false;
        const uint64_t nAt = GetCurrentPosition();
        if (nCompressed > GetSize() - nAt) return false;
        if (nUncompressed > nTotal - nRebuilt) return false;
        if (nCompressed < UINT64_MAX / kMaxRatio && nUncompressed > nCompressed * kMaxRatio) return false;
        if (destination.GetCapacity() < nRebuilt + nUncompressed) return false;
        if (!inflater.InflateExact(GetData() + nAt, nCompressed, destination.GetBuffer() + nRebuilt, nUncompressed))
            return false;
        nRebuilt += nUncompressed;
        if (!destination.Resize(nRebuilt) || !destination.SeekFromBeginning(static_cast<int64_t>(nRebuilt)))
            return false;
        if (!SeekFromCurrent(static_cast<int64_t>(nCompressed))) return false;
    }
    if (nRebuilt != nTotal) return false;
    SeekFromBeginning(static_cast<int64_t>(nPosition));
    return true;
}

}  // namespace ZORVA
