// Shared pieces of the file entry points: the transfer-syntax mapping of the
// writers, the read-side DICOS version check and the per-thread last error.
#include <cstring>
#include <string.h>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/DcsUniqueIdentifier.h"
#include "dicosfile/DicosFile.h"
#include "dicosfile/DicosVersion.h"
#include "dicosfile/TransferSyntax.h"

namespace ZORVA {

bool DicosFile::GetTransferSyntaxUID(TRANSFER_SYNTAX nTransferSyntax, DcsUniqueIdentifier& uid)
{
    uid.FreeMemory();
    switch (nTransferSyntax) {
    case enumLittleEndianExplicit: uid = uidLittleEndianExplicit(); return true;
    case enumLittleEndianExplicitExtended: uid = uidLittleEndianExplicitExtended(); return true;
    case enumLittleEndianImplicit: uid = uidLittleEndianImplicit(); return true;
    case enumLosslessJPEG: uid = uidLosslessJPEG(); return true;
    case enumLosslessRLE: uid = uidLosslessRLE(); return true;
    }
    return false;
}

bool HasAcceptedDicosVersion(AttributeManager& manager)
{
    AttributeString version;
    if (!manager.GetAttribute(Tag(0x4010, 0x103A), version, false)) return false;
    const DcsString* pValue = version[0];
    if (!pValue) return false;
    return *pValue == GetDicosVersionV02() || *pValue == GetDicosVersionV02A() ||
           *pValue == GetDicosVersionV03();
}

// ---- Last error ---------------------------------------------------------------------

namespace {

const std::size_t kLastErrorSize = 1024;

struct LastError
{
    char m_text[kLastErrorSize];
    std::int32_t m_nNumber;
};

LastError& ThreadLastError()
{
    thread_local LastError lastError = {{0}, 0};
    return lastError;
}

// strerror_r comes in two flavours; both end up as text in the buffer.
void StoreDescription(char* pBuffer, std::size_t nSize, const char* pResult)
{
    if (pResult != pBuffer) {
        std::strncpy(pBuffer, pResult ? pResult : "", nSize - 1);
        pBuffer[nSize - 1] = 0;
    }
}
[[maybe_unused]] void StoreDescription(char*, std::size_t, int) {}

}  // namespace

DcsString GetLastErrorText()
{
    LastError& lastError = ThreadLastError();
    lastError.m_nNumber = 0;
    return DcsString(lastError.m_text);
}

char* GetLastErrorBuffer()
{
    LastError& lastError = ThreadLastError();
    lastError.m_nNumber = 0;
    return lastError.m_text;
}

std::int32_t GetLastErrorNumber()
{
    return ThreadLastError().m_nNumber;
}

void SetLastError(std::int32_t nErrorNumber)
{
    LastError& lastError = ThreadLastError();
    lastError.m_nNumber = nErrorNumber;
    lastError.m_text[0] = 0;
    if (nErrorNumber == 0) {
        std::strncpy(lastError.m_text, "Unknown error", kLastErrorSize - 1);
        return;
    }
    StoreDescription(lastError.m_text, kLastErrorSize, strerror_r(nErrorNumber, lastError.m_text, kLastErrorSize));
    lastError.m_text[kLastErrorSize - 1] = 0;
}

}  // namespace ZORVA
