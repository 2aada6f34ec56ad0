#include "attributes/TransferSyntaxPredicates.h"

#include "core/TransferSyntaxTable.h"

namespace ZORVA {

bool IsKnownTransferSyntax(const DcsString& strUID) { return TransferSyntaxInfo::Find(strUID) != nullptr; }

bool IsNetworkTransferSyntax(const DcsString& strUID)
{
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(strUID);
    return pInfo && pInfo->bWritable;
}

bool IsImplicitVRLittleEndian(const DcsString& strUID)
{
    return IsTransferSyntax(strUID, TransferSyntaxId::LittleEndianImplicit);
}

bool IsLittleEndianTransferSyntax(const DcsString& strUID)
{
    // A value without text object is not little endian either; a text outside the
    // table is read as little endian.
    if (strUID.Get() == nullptr) return false;
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(strUID);
    return !pInfo || !pInfo->bBigEndian;
}

} // namespace ZORVA
