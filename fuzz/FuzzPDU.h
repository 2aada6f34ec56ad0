// Shared helpers of the PDU harnesses: a whole PDU read as a receiver reads it, and
// a PDU written to bytes.
#ifndef ZORVA_FUZZ_FUZZPDU_H
#define ZORVA_FUZZ_FUZZPDU_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "core/MemoryFile.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/PDU.h"

namespace ZORVA {
namespace Fuzz {

// Reads the PDU in the bytes: the 6-byte header from a big-endian memory file, the
// rest (an exact-size copy, whatever length the header states) into the reader;
// flags for the association readers.
inline bool ReadPDU(const std::uint8_t* pData, std::size_t nSize, Network::PDUBase& pdu, ErrorLog& errorlog,
                    int32_t& nFlags)
{
    MemoryFile head;
    head.OpenReadingWriting(std::string());
    head.SetEndian(1);
    head.Write(static_cast<const void*>(pData), nSize < 6 ? nSize : 6);
    head.SeekToBeginning();
    Network::PDUHeader header;
    if (!header.Read(head)) return false;
    std::unique_ptr<std::uint8_t[]> pBody = CopyInput(pData + 6, nSize - 6);
    MemoryFile body;
    body.OpenReading(std::string());
    body.SetEndian(1);
    body.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    body.SetBuffer(pBody.get(), nSize - 6);
    if (auto* pAssociate = dynamic_cast<Network::AssociatePDUCommon*>(&pdu))
        return pAssociate->Read(body, header, errorlog, nFlags);
    return pdu.Read(body, header, errorlog);
}

// The PDU's bytes; empty, bWritten false, when the writer refuses it.
inline std::vector<std::uint8_t> WritePDU(const Network::PDUBase& pdu, bool& bWritten)
{
    MemoryFile file;
    file.OpenReadingWriting(std::string());
    ErrorLog errorlog;
    bWritten = pdu.Write(file, errorlog);
    if (!bWritten) return {};
    return std::vector<std::uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

}  // namespace Fuzz
}  // namespace ZORVA

#endif  // ZORVA_FUZZ_FUZZPDU_H
