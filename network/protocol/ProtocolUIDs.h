// The UIDs and DIMSE status values that the client, the server's sessions and its
// query/retrieve service all speak: application context names, the Verification SOP
// class, the transfer syntaxes they negotiate (rows of the core transfer-syntax
// table), the implementation class UID they present, and the status values of their
// answers.
#ifndef ZORVA_NETWORK_PROTOCOL_PROTOCOLUIDS_H
#define ZORVA_NETWORK_PROTOCOL_PROTOCOLUIDS_H

#include <cstdint>

#include "core/TransferSyntaxTable.h"
#include "dicosfile/DicosFile.h"
#include "dicosfile/MetaElementKeys.h"

namespace ZORVA {
namespace Network {
namespace ProtocolUIDs {

inline constexpr const char* kDicosApplicationContext = "1.2.840.10008.3.1.1.1.3";
inline constexpr const char* kDicomApplicationContext = "1.2.840.10008.3.1.1.1";
inline constexpr const char* kVerificationSopClass = "1.2.840.10008.1.1";
inline constexpr const char* kImplementationClassUID = ::ZORVA::ImplementationClassUID;

// Texts of the table's rows, set at start-up. Read them at run time only: a
// namespace-scope constant of another unit initialised from them may be set first
// (compilers do not all order the start-up of inline variables before the unit's
// own), and would hold a null text.
inline const char* const kImplicitLittleEndian = TransferSyntaxInfo::Get(TransferSyntaxId::LittleEndianImplicit).uid;
inline const char* const kExplicitLittleEndian = TransferSyntaxInfo::Get(TransferSyntaxId::LittleEndianExplicit).uid;
inline const char* const kExplicitLittleEndianExtended =
    TransferSyntaxInfo::Get(TransferSyntaxId::LittleEndianExplicitExtended).uid;
inline const char* const kJpegLossless = TransferSyntaxInfo::Get(TransferSyntaxId::LosslessJPEG).uid;

}  // namespace ProtocolUIDs

// The file writer's encoding of a transfer syntax it writes; false, nSyntax
// unchanged, for any other syntax (or none).
inline bool WriterTransferSyntax(const TransferSyntaxInfo* pSyntax, DicosFile::TRANSFER_SYNTAX& nSyntax)
{
    if (pSyntax == nullptr || !pSyntax->bWritable) return false;
    nSyntax = static_cast<DicosFile::TRANSFER_SYNTAX>(pSyntax->nWriterEnum);
    return true;
}

// DIMSE status values.
namespace Status {

inline constexpr uint16_t kSuccess = 0x0000;
inline constexpr uint16_t kPending = 0xFF00;
inline constexpr uint16_t kPendingWarning = 0xFF01;
inline constexpr uint16_t kCancelled = 0xFE00;
inline constexpr uint16_t kWarningSubOperationsFailed = 0xB000;
inline constexpr uint16_t kSopClassNotSupported = 0x0122;
inline constexpr uint16_t kUnrecognizedOperation = 0x0211;
inline constexpr uint16_t kFindOutOfResources = 0xA700;
inline constexpr uint16_t kStoreOutOfResources = 0xA700;
inline constexpr uint16_t kRetrieveTooManyMatches = 0xA701;
inline constexpr uint16_t kRetrieveNoneDone = 0xA702;
inline constexpr uint16_t kMoveDestinationUnknown = 0xA801;
inline constexpr uint16_t kDataSetDoesNotMatch = 0xA900;
inline constexpr uint16_t kCannotUnderstand = 0xC000;

}  // namespace Status

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_PROTOCOLUIDS_H
