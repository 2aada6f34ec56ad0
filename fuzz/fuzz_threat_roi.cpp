// libFuzzer harness: the threat region-of-interest read of a PTO representation item.
// The input gives the extents and base as raw float bits (so NaN, infinities,
// negative and huge values all occur), the number of extents values, the read mode and
// the mask bytes. A mask that is taken must hold one bit per voxel of its dimensions
// with at most one byte more; the check, the write and a second read must not fault.
#include <cstring>

#include "FuzzFile.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "modality/tdr/CommonTDR.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    using namespace ZORVA;
    if (nSize < 25)
        return 0;
    float values[6];
    std::memcpy(values, pData, sizeof(values));
    const std::uint8_t nFlags = pData[24];
    const std::uint32_t nExtents = nFlags % 5;  // 0 to 4 values
    const bool bStrict = (nFlags & 0x08) != 0;

    AttributeManager item;
    AttributeSequence* pSequence = nullptr;
    if (!item.FindOrCreateAttribute(Tag(0x4010, 0x1001), pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(1, &item) || !(*pSequence)[0])
        return 0;
    AttributeManager& roiItem = *(*pSequence)[0];
    Array1D<float> extents;
    for (std::uint32_t i = 0; i < nExtents; ++i)
        extents.Add(values[i % 3]);
    Array1D<float> base;
    for (int i = 3; i < 6; ++i)
        base.Add(values[i]);
    AttributeFloat* pExtents = nullptr;
    AttributeFloat* pBase = nullptr;
    AttributeOther* pMask = nullptr;
    if (roiItem.FindOrCreateAttribute(Tag(0x4010, 0x1005), pExtents, true, false) && pExtents)
        pExtents->SetValue(extents);
    if (roiItem.FindOrCreateAttribute(Tag(0x4010, 0x1004), pBase, true, false) && pBase)
        pBase->SetValue(base);
    std::unique_ptr<std::uint8_t[]> pCopy = Fuzz::CopyInput(pData + 25, nSize - 25);
    MemoryBuffer bytes;
    bytes.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    bytes.SetBuffer(pCopy.get(), nSize - 25);
    if (roiItem.FindOrCreateAttribute(Tag(0x4010, 0x1006), pMask, true, false) && pMask)
        pMask->SetValue(bytes, AttributeOther::enumOB);

    TDRTypes::CommonSpecificTDR::ThreatROI roi;
    ErrorLog errorlog;
    const bool bResult = bStrict ? roi.SetAttributes(item, errorlog) : roi.UpdateAttributes(item, errorlog);
    Fuzz::CheckFailureIsReported(bResult, errorlog, "ThreatROI read");
    const Bitmap& mask = roi.GetBitmap();
    if (mask.GetNumBits() != 0) {
        const std::uint64_t nBits = mask.GetWidth() * mask.GetHeight() * mask.GetDepth();
        const std::uint64_t nExpected = nBits / 8 + (nBits % 8 != 0 ? 1 : 0);
        if (mask.GetNumBits() != nBits || (mask.GetSize() != nExpected && mask.GetSize() != nExpected + 1)) {
            std::fprintf(stderr, "a mask was taken whose bytes do not hold its voxels\n");
            std::abort();
        }
        bool bit = false;
        mask.GetBit(mask.GetWidth() - 1, mask.GetHeight() - 1, mask.GetDepth() - 1, bit);
    }
    if (errorlog.GetPathDepth() != 0) {
        std::fprintf(stderr, "the read left a path entry on the log\n");
        std::abort();
    }
    roi.IsValid(item, errorlog);
    AttributeManager written;
    roi.GetAttributes(written, errorlog);
    TDRTypes::CommonSpecificTDR::ThreatROI again;
    again.UpdateAttributes(written, errorlog);
    if (mask.GetNumBits() != 0 && !again.GetBitmap().Compare(mask, 0)) {
        std::fprintf(stderr, "a written mask did not read back\n");
        std::abort();
    }
    return 0;
}
