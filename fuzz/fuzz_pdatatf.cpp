// libFuzzer harness: the receiver of DIMSE messages. The input is a whole P-DATA-TF
// (its 6-byte header read as a receiver reads it, the rest an exact-size copy): it
// goes to PDataTF::Read and, as a series of bodies, to a MessageAssembler that
// accepts every context. A PDU that reads is written again, and what is written must
// read back and write to the same bytes; an assembler refusal must give an abort
// reason of 5 or 6.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "FuzzFile.h"
#include "FuzzPDU.h"
#include "core/MemoryFile.h"
#include "network/protocol/MessageAssembler.h"
#include "network/protocol/PDataTF.h"

namespace {

using namespace ZORVA;
using namespace ZORVA::Network;

// The input cut into bodies at the bytes 0xFE 0xED (a PDU boundary of the fuzzer's
// choosing), fed to an assembler; complete messages are taken as they come.
void Assemble(const std::uint8_t* pData, std::size_t nSize)
{
    std::set<uint8_t> contexts;
    for (int i = 1; i < 256; i += 2) contexts.insert(static_cast<uint8_t>(i));
    MessageAssembler assembler(1 << 20);
    assembler.SetAcceptedContexts(contexts);
    std::size_t nStart = 0;
    for (std::size_t i = 0; i <= nSize; ++i) {
        if (i < nSize && !(i + 1 < nSize && pData[i] == 0xFE && pData[i + 1] == 0xED)) continue;
        std::unique_ptr<std::uint8_t[]> pBody = Fuzz::CopyInput(pData + nStart, i - nStart);
        ErrorLog errorlog;
        if (!assembler.AddBody(pBody.get(), i - nStart, errorlog)) {
            Fuzz::CheckFailureIsReported(false, errorlog, "MessageAssembler");
            if (assembler.GetAbortReason() != 5 && assembler.GetAbortReason() != 6) {
                std::fprintf(stderr, "assembler refusal without abort reason 5 or 6\n");
                std::abort();
            }
            return;
        }
        if (assembler.IsComplete()) {
            std::unique_ptr<CommandFragmentItemBase> command;
            uint8_t nContext = 0;
            MemoryBuffer data;
            if (!assembler.TakeMessage(command, nContext, data) || !command) {
                std::fprintf(stderr, "a complete message could not be taken\n");
                std::abort();
            }
        }
        nStart = i + 2;
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < 6) return 0;
    Assemble(pData + 6, nSize - 6);
    PDataTF pdu;
    ErrorLog errorlog;
    int32_t nFlags = 0;
    const bool bResult = Fuzz::ReadPDU(pData, nSize, pdu, errorlog, nFlags);
    Fuzz::CheckFailureIsReported(bResult, errorlog, "P-DATA-TF reader");
    if (!bResult) return 0;
    bool bWritten = false;
    const std::vector<std::uint8_t> first = Fuzz::WritePDU(pdu, bWritten);
    if (!bWritten) return 0;
    PDataTF again;
    ErrorLog againLog;
    bool bAgain = false;
    if (!Fuzz::ReadPDU(first.data(), first.size(), again, againLog, nFlags) || Fuzz::WritePDU(again, bAgain) != first) {
        std::fprintf(stderr, "a P-DATA-TF written from a read one does not read back to the same bytes: %s\n",
                     againLog.GetErrorLog().Get() ? againLog.GetErrorLog().Get() : "");
        std::abort();
    }
    return 0;
}
