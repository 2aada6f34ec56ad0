#include "attributes/TransferSyntaxPredicates.h"

#include <string>

namespace ZORVA {

namespace {

// The 32 transfer syntax UIDs the toolkit knows, in table order.
const char* const g_TransferSyntaxUIDs[32] = {
    "1.2.840.10008.1.2.1",    "1.2.840.10008.1.2",      "1.2.840.10008.1.2.1.99", "1.2.840.10008.1.2.2",
    "1.2.840.10008.1.2.1.64", "1.2.840.10008.1.2.4.50", "1.2.840.10008.1.2.4.51", "1.2.840.10008.1.2.4.52",
    "1.2.840.10008.1.2.4.53", "1.2.840.10008.1.2.4.54", "1.2.840.10008.1.2.4.55", "1.2.840.10008.1.2.4.56",
    "1.2.840.10008.1.2.4.57", "1.2.840.10008.1.2.4.58", "1.2.840.10008.1.2.4.59", "1.2.840.10008.1.2.4.60",
    "1.2.840.10008.1.2.4.61", "1.2.840.10008.1.2.4.62", "1.2.840.10008.1.2.4.63", "1.2.840.10008.1.2.4.64",
    "1.2.840.10008.1.2.4.65", "1.2.840.10008.1.2.4.66", "1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.4.80",
    "1.2.840.10008.1.2.4.81", "1.2.840.10008.1.2.4.90", "1.2.840.10008.1.2.4.91", "1.2.840.10008.1.2.4.92",
    "1.2.840.10008.1.2.4.93", "1.2.840.10008.1.2.4.94", "1.2.840.10008.1.2.4.95", "1.2.840.10008.1.2.5"};

// Exact DcsString equality (same length and characters, narrow or wide).
bool Equals(const DcsString& strUID, const char* pUID)
{
    if (strUID.IsWideString()) return ToUTF8(strUID) == pUID;
    return strUID == DcsString(pUID);
}

} // namespace

bool IsKnownTransferSyntax(const DcsString& strUID)
{
    for (int i = 0; i < 32; ++i)
        if (Equals(strUID, g_TransferSyntaxUIDs[i])) return true;
    return false;
}

bool IsNetworkTransferSyntax(const DcsString& strUID)
{
    return Equals(strUID, "1.2.840.10008.1.2") || Equals(strUID, "1.2.840.10008.1.2.1") ||
           Equals(strUID, "1.2.840.10008.1.2.1.64") || Equals(strUID, "1.2.840.10008.1.2.4.70") ||
           Equals(strUID, "1.2.840.10008.1.2.5");
}

bool IsImplicitVRLittleEndian(const DcsString& strUID) { return Equals(strUID, "1.2.840.10008.1.2"); }

bool IsLittleEndianTransferSyntax(const DcsString& strUID)
{
    // A value without text object is not little endian either.
    if (strUID.Get() == nullptr) return false;
    return !Equals(strUID, "1.2.840.10008.1.2.2");
}

} // namespace ZORVA
