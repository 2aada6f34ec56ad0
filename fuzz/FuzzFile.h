// Shared helpers of the DicosFile harnesses.
#ifndef ZORVA_FUZZ_FUZZFILE_H
#define ZORVA_FUZZ_FUZZFILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

namespace ZORVA {
namespace Fuzz {

// An exact-size heap copy of the input, so that every overread shows.
inline std::unique_ptr<std::uint8_t[]> CopyInput(const std::uint8_t* pData, std::size_t nSize)
{
    std::unique_ptr<std::uint8_t[]> p(new std::uint8_t[nSize ? nSize : 1]);
    if (nSize) std::memcpy(p.get(), pData, nSize);
    return p;
}

// With ZORVA_FUZZ_REQUIRE_MESSAGE=1 in the environment, a read that fails
// without an error in the log is a finding too.
inline void CheckFailureIsReported(bool bResult, const ErrorLog& errorlog, const char* pWhat)
{
    static const bool bRequire = [] {
        const char* p = std::getenv("ZORVA_FUZZ_REQUIRE_MESSAGE");
        return p != nullptr && p[0] == '1';
    }();
    if (bRequire && !bResult && !errorlog.HasErrors()) {
        std::fprintf(stderr, "%s answered false without an error in the log\n", pWhat);
        std::abort();
    }
}

// DicosFile::ReadForNetworkProtocol of a bare data set in the transfer syntax, from
// an exact-size copy of the input.
inline bool ReadNetworkDataSet(const std::uint8_t* pData, std::size_t nSize, AttributeManager& manager,
                               ErrorLog& errorlog, const char* pTransferSyntax, bool bFramesAsDeclared = false)
{
    std::unique_ptr<std::uint8_t[]> pCopy = CopyInput(pData, nSize);
    MemoryFile memfile;
    memfile.OpenReading(std::string());
    memfile.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    memfile.SetBuffer(pCopy.get(), nSize);
    return DicosFile::ReadForNetworkProtocol(memfile, errorlog, manager, DcsString(pTransferSyntax),
                                             bFramesAsDeclared);
}

}  // namespace Fuzz
}  // namespace ZORVA

#endif
