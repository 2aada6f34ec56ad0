// libFuzzer harness: the readers of the upper-layer PDUs. The input is a whole PDU:
// its 6-byte header is read as a receiver reads it, and the rest (an exact-size copy,
// whatever length the header states) goes to the reader of the header's type - the
// association request, accept, reject, release or abort; any other type goes to the
// request reader. A PDU that reads is written again, and what is written must read
// back and write to the same bytes. A request that no acceptor can serve (no
// presentation context, no protocol version 1) is answered with the rejection the
// server sends, which must write and read back.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzFile.h"
#include "FuzzPDU.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < 6) return 0;
    std::unique_ptr<PDUBase> pdu = MakeReader(pData[0]);
    ErrorLog errorlog;
    int32_t nFlags = 0;
    const bool bResult = Fuzz::ReadPDU(pData, nSize, *pdu, errorlog, nFlags);
    Fuzz::CheckFailureIsReported(bResult, errorlog, "PDU reader");
    if (!bResult) return 0;

    // A request no acceptor can serve gets its rejection, which writes and reads back.
    if (auto* pRequest = dynamic_cast<RequestAssociatePDU*>(pdu.get())) {
        RejectAssociatePDU reject;
        if (RejectionForRequest(*pRequest, nFlags, reject)) {
            bool bRejectWritten = false;
            const std::vector<std::uint8_t> vReject = Fuzz::WritePDU(reject, bRejectWritten);
            RejectAssociatePDU back;
            ErrorLog rejectLog;
            int32_t nRejectFlags = 0;
            if (!bRejectWritten ||
                !Fuzz::ReadPDU(vReject.data(), vReject.size(), back, rejectLog, nRejectFlags) ||
                back.GetResult() != reject.GetResult() || back.GetReason() != reject.GetReason()) {
                std::fprintf(stderr, "the rejection of an unservable request does not write and read back\n");
                std::abort();
            }
        }
    }

    // What was read writes (when it is complete enough to be written) to a PDU that
    // reads back to the same bytes.
    bool bWritten = false;
    const std::vector<std::uint8_t> first = Fuzz::WritePDU(*pdu, bWritten);
    if (!bWritten) return 0;
    std::unique_ptr<PDUBase> again = MakeReader(first[0]);
    ErrorLog againLog;
    int32_t nAgainFlags = 0;
    bool bAgain = false;
    if (!Fuzz::ReadPDU(first.data(), first.size(), *again, againLog, nAgainFlags) ||
        Fuzz::WritePDU(*again, bAgain) != first) {
        std::fprintf(stderr, "a PDU written from a read one does not read back to the same bytes: %s\n",
                     againLog.GetErrorLog().Get() ? againLog.GetErrorLog().Get() : "");
        std::abort();
    }
    return 0;
}
