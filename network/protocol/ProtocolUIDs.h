// The UIDs and DIMSE status values that the client, the server's sessions and its
// query/retrieve service all speak: application context names, the Verification SOP
// class, the transfer syntaxes they negotiate, the implementation class UID they
// present, and the status values of their answers.
#ifndef ZORVA_NETWORK_PROTOCOL_PROTOCOLUIDS_H
#define ZORVA_NETWORK_PROTOCOL_PROTOCOLUIDS_H

#include <cstdint>

#include "dicosfile/MetaElementKeys.h"

namespace ZORVA {
namespace Network {
namespace ProtocolUIDs {

inline constexpr const char* kDicosApplicationContext = "1.2.840.10008.3.1.1.1.3";
inline constexpr const char* kDicomApplicationContext = "1.2.840.10008.3.1.1.1";
inline constexpr const char* kVerificationSopClass = "1.2.840.10008.1.1";
inline constexpr const char* kImplementationClassUID = ::ZORVA::ImplementationClassUID;

inline constexpr const char* kImplicitLittleEndian = "1.2.840.10008.1.2";
inline constexpr const char* kExplicitLittleEndian = "1.2.840.10008.1.2.1";
inline constexpr const char* kExplicitLittleEndianExtended = "1.2.840.10008.1.2.1.64";
inline constexpr const char* kJpegLossless = "1.2.840.10008.1.2.4.70";

}  // namespace ProtocolUIDs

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
inline constexpr uint16_t kRetrieveTooManyMatches = 0xA701;
inline constexpr uint16_t kRetrieveNoneDone = 0xA702;
inline constexpr uint16_t kMoveDestinationUnknown = 0xA801;
inline constexpr uint16_t kDataSetDoesNotMatch = 0xA900;
inline constexpr uint16_t kCannotUnderstand = 0xC000;

}  // namespace Status

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_PROTOCOLUIDS_H
