// libFuzzer harness: the readers of the upper-layer PDUs. The input is a whole PDU:
// its 6-byte header is read as a receiver reads it, and the rest (an exact-size copy,
// whatever length the header states) goes to the reader of the header's type - the
// association request, accept, reject, release or abort; any other type goes to the
// request reader. A PDU that reads is written again, and what is written must read
// back and write to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzFile.h"
#include "core/MemoryFile.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/PDU.h"

namespace {

using namespace ZORVA;
using namespace ZORVA::Network;

std::unique_ptr<PDUBase> MakeReader(uint8_t nType)
{
    switch (nType) {
        case 2: return std::make_unique<AcceptAssociatePDU>();
        case 3: return std::make_unique<RejectAssociatePDU>();
        case 5: return std::make_unique<ReleaseRQ>();
        case 6: return std::make_unique<ReleaseRP>();
        case 7: return std::make_unique<Abort>();
        default: return std::make_unique<RequestAssociatePDU>();
    }
}

// Reads the PDU in the bytes (header and body) into the reader; flags for the
// association readers.
bool ReadPDU(const std::uint8_t* pData, std::size_t nSize, PDUBase& pdu, ErrorLog& errorlog, int32_t& nFlags)
{
    MemoryFile head;
    head.OpenReadingWriting(std::string());
    head.SetEndian(1);
    head.Write(static_cast<const void*>(pData), nSize < 6 ? nSize : 6);
    head.SeekToBeginning();
    PDUHeader header;
    if (!header.Read(head)) return false;
    std::unique_ptr<std::uint8_t[]> pBody = Fuzz::CopyInput(pData + 6, nSize - 6);
    MemoryFile body;
    body.OpenReading(std::string());
    body.SetEndian(1);
    body.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    body.SetBuffer(pBody.get(), nSize - 6);
    if (auto* pAssociate = dynamic_cast<AssociatePDUCommon*>(&pdu)) return pAssociate->Read(body, header, errorlog, nFlags);
    return pdu.Read(body, header, errorlog);
}

std::vector<std::uint8_t> WritePDU(const PDUBase& pdu, bool& bWritten)
{
    MemoryFile file;
    file.OpenReadingWriting(std::string());
    ErrorLog errorlog;
    bWritten = pdu.Write(file, errorlog);
    if (!bWritten) return {};
    return std::vector<std::uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < 6) return 0;
    std::unique_ptr<PDUBase> pdu = MakeReader(pData[0]);
    ErrorLog errorlog;
    int32_t nFlags = 0;
    const bool bResult = ReadPDU(pData, nSize, *pdu, errorlog, nFlags);
    Fuzz::CheckFailureIsReported(bResult, errorlog, "PDU reader");
    if (!bResult) return 0;

    // What was read writes (when it is complete enough to be written) to a PDU that
    // reads back to the same bytes.
    bool bWritten = false;
    const std::vector<std::uint8_t> first = WritePDU(*pdu, bWritten);
    if (!bWritten) return 0;
    std::unique_ptr<PDUBase> again = MakeReader(first[0]);
    ErrorLog againLog;
    int32_t nAgainFlags = 0;
    bool bAgain = false;
    if (!ReadPDU(first.data(), first.size(), *again, againLog, nAgainFlags) ||
        WritePDU(*again, bAgain) != first) {
        std::fprintf(stderr, "a PDU written from a read one does not read back to the same bytes: %s\n",
                     againLog.GetErrorLog().Get() ? againLog.GetErrorLog().Get() : "");
        std::abort();
    }
    return 0;
}
