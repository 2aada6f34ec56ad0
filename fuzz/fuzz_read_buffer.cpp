// libFuzzer harness: DicosFile::Read of a MemoryBuffer holding a whole stream
// (preamble, meta group, data set), once in full and once header-only (the
// header-only read leaves out the DICOS version check; with
// ZORVA_FUZZ_SKIP_VERSION_CHECK=1 in the environment both do).
#include "FuzzFile.h"
#include "attributes/AttributeManager.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    using namespace ZORVA;
    static const bool bSkipAlways = [] {
        const char* p = std::getenv("ZORVA_FUZZ_SKIP_VERSION_CHECK");
        return p != nullptr && p[0] == '1';
    }();
    std::unique_ptr<std::uint8_t[]> pCopy = Fuzz::CopyInput(pData, nSize);
    for (const bool bHeaderOnly : {false, true}) {
        MemoryBuffer buffer;
        buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        buffer.SetBuffer(pCopy.get(), nSize);
        ErrorLog errorlog;
        AttributeManager manager;
        const bool bResult = DicosFile::Read(buffer, errorlog, manager, bHeaderOnly, bHeaderOnly || bSkipAlways);
        Fuzz::CheckFailureIsReported(bResult, errorlog, "DicosFile::Read(MemoryBuffer)");
        if (buffer.GetData() != pCopy.get() || buffer.GetSize() != nSize) {
            std::fprintf(stderr, "DicosFile::Read did not give the buffer its bytes back\n");
            std::abort();
        }
    }
    return 0;
}
