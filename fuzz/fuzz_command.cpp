// libFuzzer harness: the DIMSE command reader. The input is a command set (implicit
// VR little endian, group 0000); one that decodes encodes (a data set type other than
// 0x0101 written as 0x0000), and what it encodes to decodes and encodes to the same
// bytes.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzFile.h"
#include "network/protocol/DIMSE.h"

using namespace ZORVA;
using namespace ZORVA::Network;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    std::unique_ptr<std::uint8_t[]> pCopy = Fuzz::CopyInput(pData, nSize);
    ErrorLog errorlog;
    std::unique_ptr<CommandFragmentItemBase> command = CommandFragmentItemBase::Decode(pCopy.get(), nSize, errorlog);
    Fuzz::CheckFailureIsReported(command != nullptr, errorlog, "command reader");
    if (!command) return 0;
    std::vector<std::uint8_t> bytes;
    ErrorLog encodeLog;
    std::vector<std::uint8_t> again;
    std::unique_ptr<CommandFragmentItemBase> decoded;
    if (!command->Encode(bytes, encodeLog) ||
        !(decoded = CommandFragmentItemBase::Decode(bytes.data(), bytes.size(), encodeLog)) ||
        !decoded->Encode(again, encodeLog) || again != bytes) {
        std::fprintf(stderr, "a decoded command does not encode to bytes that decode to the same command\n");
        std::abort();
    }
    return 0;
}
