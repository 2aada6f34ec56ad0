// libFuzzer harness: DicosFile::ReadForNetworkProtocol of a bare data set in the
// transfer syntax ZORVA_FUZZ_TRANSFER_SYNTAX (set per executable by the build), once
// taking the frames found and once, as the server reads, requiring those Number of
// Frames gives.
#include "FuzzFile.h"
#include "attributes/AttributeManager.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

#ifndef ZORVA_FUZZ_TRANSFER_SYNTAX
#define ZORVA_FUZZ_TRANSFER_SYNTAX "1.2.840.10008.1.2.1"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    using namespace ZORVA;
    for (bool bFramesAsDeclared : {false, true}) {
        ErrorLog errorlog;
        AttributeManager manager;
        const bool bResult = Fuzz::ReadNetworkDataSet(pData, nSize, manager, errorlog, ZORVA_FUZZ_TRANSFER_SYNTAX,
                                                      bFramesAsDeclared);
        Fuzz::CheckFailureIsReported(bResult, errorlog, "DicosFile::ReadForNetworkProtocol");
    }
    return 0;
}
