// JPEG 2000 frames over MemoryBuffer: the toolkit side of the JPEG 2000 adapter.
#include "dicosfile/codecs/Codecs.h"

#include "dicosfile/codecs/CodecOutput.h"
#include "dicosfile/codecs/J2kBackend.h"

namespace ZORVA {

bool DecodeJPEG2000(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint16_t nColumns,
                    std::uint16_t nRows, std::uint32_t nSamples, bool bSigned, std::uint32_t nPrecision,
                    IMemoryManager* pMemMgr)
{
    return DecodeJPEG2000BitsStored(in, nInSize, out, nColumns, nRows, nSamples, bSigned, nPrecision, nPrecision,
                                    pMemMgr);
}

bool DecodeJPEG2000BitsStored(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint16_t nColumns,
                              std::uint16_t nRows, std::uint32_t nSamples, bool bSigned, std::uint32_t nPrecision,
                              std::uint32_t nBitsStored, IMemoryManager* pMemMgr, std::uint64_t* pEnd)
{
    if (pEnd) *pEnd = nInSize;
    if (in.GetData() == nullptr || in.GetSize() == 0 || nInSize == 0)
        return true;
    if (nInSize > in.GetSize())
        return false;
    if (nPrecision == 0 || nPrecision > 16)
        return false;

    CodecOutput::Target target;
    target.pBuffer = &out;
    target.pManager = pMemMgr;

    J2kBackend::DecodeRequest request;
    request.pData = in.GetData();
    request.nSize = nInSize;
    request.nWidth = nColumns;
    request.nHeight = nRows;
    request.nComponents = nSamples;
    request.nMaxPrecision = nPrecision;
    request.nBytesPerSample = nPrecision <= 8 ? 1 : 2;
    request.bSigned = bSigned;
    request.nBitsStored = nBitsStored;
    request.pfnAllocate = CodecOutput::Allocate;
    request.pAllocateContext = &target;
    request.nEnd = nInSize;
    const bool bOk = J2kBackend::Decode(request);
    if (bOk && pEnd) *pEnd = request.nEnd;
    return bOk;
}

} // namespace ZORVA
