#ifndef ZORVA_ATTRIBUTES_TRANSFERSYNTAXPREDICATES_H
#define ZORVA_ATTRIBUTES_TRANSFERSYNTAXPREDICATES_H

// Classification of transfer syntax UIDs: views of the transfer-syntax table
// (core/TransferSyntaxTable.h), exact comparison.

#include "core/DcsString.h"

namespace ZORVA {

/// Any of the 32 known transfer syntax UIDs.
bool IsKnownTransferSyntax(const DcsString& strUID);
/// Implicit VR LE, explicit VR LE, extended explicit VR LE, JPEG lossless (.70), RLE.
bool IsNetworkTransferSyntax(const DcsString& strUID);
/// Implicit VR little endian.
bool IsImplicitVRLittleEndian(const DcsString& strUID);
/// Every UID but explicit VR big endian; false for a value without text object.
bool IsLittleEndianTransferSyntax(const DcsString& strUID);

} // namespace ZORVA

#endif
