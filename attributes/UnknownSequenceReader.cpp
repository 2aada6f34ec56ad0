// A UN element of undefined length: a sequence encoded in implicit VR little endian,
// as other writers keep a sequence (a private one, say) whose VR they do not know.

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"

namespace ZORVA {

bool AttributeSequence::IsUnknownOfUndefinedLength(IFile& file, bool bExplicitVR)
{
    // Explicit VR: two reserved bytes, then the 32-bit length. All ones reads the same in
    // either byte order.
    unsigned char field[6] = {0, 0, 0, 0, 0, 0};
    const std::uint64_t nField = bExplicitVR ? 6 : 4;
    if (!file.HasBytesLeft(nField) || !file.Peek(field, nField)) return false;
    const unsigned char* pLength = field + (bExplicitVR ? 2 : 0);
    return pLength[0] == 0xFF && pLength[1] == 0xFF && pLength[2] == 0xFF && pLength[3] == 0xFF;
}

bool AttributeSequence::ReadUnknownWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                              const AttributeHeader& header, AttributeManager& manager)
{
    FreeMemory();
    SetTag(header.GetTag());
    if (bExplicitVR) {
        std::uint16_t nReserved = 0;
        if (!file.Read(nReserved)) return false;
    }
    errorlog.AddWarning(DcsString("UN"), GetTag(),
                        DcsString("UN element of undefined length read as a sequence in implicit VR little endian"));
    // The length and the items are little endian, also in a big-endian stream.
    const std::int32_t nEndian = file.GetEndian();
    if (nEndian != 0) file.SetEndian(0);
    const bool bResult = ReadValue(file, errorlog, false, manager);
    if (nEndian != 0) file.SetEndian(nEndian);
    return bResult;
}

} // namespace ZORVA
