// The receiver's side of DIMSE messages: the PDVs of received P-DATA-TF PDUs put
// together into one command and, when the command says one follows, one data set.
//
// Command fragments are gathered up to 64 KiB; data fragments go straight into one
// block whose memory is mapped as it fills and moves, never copied, when it grows
// (core/PixelBlock.h), up to the data limit; the finished data set is handed out as
// a MemoryBuffer that owns exactly its bytes. A message is complete once the command's
// last fragment has come and, when a data set follows, the data set's last fragment.
//
// What a peer must not send ends the association: AddPDataTF returns false with a
// message and GetAbortReason gives the A-ABORT reason - 6 (invalid PDU parameter)
// for a command set over 64 KiB, a data set over the limit, a PDV outside its PDU,
// or a PDV on a presentation context that was not accepted; 5 (unexpected PDU
// parameter) for data before the command is complete, a command fragment inside a
// data set, a PDV of another context within a message, or any PDV after a complete
// message that was not yet taken.
#ifndef ZORVA_NETWORK_PROTOCOL_MESSAGEASSEMBLER_H
#define ZORVA_NETWORK_PROTOCOL_MESSAGEASSEMBLER_H

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/MemoryBuffer.h"
#include "core/PixelBlock.h"
#include "network/protocol/DIMSE.h"
#include "network/protocol/PDU.h"

namespace ZORVA {
namespace Network {

class MessageAssembler {
public:
    // The default cap of a data set.
    static constexpr uint64_t kDefaultDataLimit = 4ull * 1024 * 1024 * 1024;

    explicit MessageAssembler(uint64_t nDataLimit = kDefaultDataLimit);
    MessageAssembler(const MessageAssembler&) = delete;
    MessageAssembler& operator=(const MessageAssembler&) = delete;
    ~MessageAssembler();

    // The presentation contexts that PDVs may use (those accepted for the association).
    void SetAcceptedContexts(const std::set<uint8_t>& contexts) { m_contexts = contexts; }

    // Takes the body of a received P-DATA-TF (the file positioned at it, the header
    // received before it). False on a violation (see the top of this file): the
    // message so far is dropped, GetAbortReason gives the reason.
    bool AddPDataTF(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog);
    // The same for a body already in memory.
    bool AddBody(const uint8_t* pBody, std::size_t nSize, ErrorLog& errorlog);

    bool IsComplete() const { return m_bComplete; }
    // Hands out the complete message - its command, its presentation context and its
    // data set (empty when none followed) - and gets ready for the next. False while
    // the message is not complete.
    bool TakeMessage(std::unique_ptr<CommandFragmentItemBase>& command, uint8_t& nContextID, MemoryBuffer& data);
    // The A-ABORT reason of the last violation; 0 when none.
    uint8_t GetAbortReason() const { return m_nAbortReason; }
    // Drops the message so far.
    void Reset();
    // Drops the data set of the message under way, what came and what is still to come:
    // its fragments are taken and forgotten, past the data limit too, and the message
    // completes as before with an empty data set. For a data set the receiver refuses
    // while it is still coming.
    void DiscardData();

private:
    // Frees the data set received so far.
    void ReleaseData();
    bool Fail(uint8_t nReason, const std::string& strMessage, ErrorLog& errorlog);
    bool AddData(const uint8_t* pData, uint32_t nSize, ErrorLog& errorlog);

    uint64_t m_nDataLimit;
    std::set<uint8_t> m_contexts;
    uint8_t m_nContextID;                 // of the message under way, 0 before its first PDV
    std::vector<uint8_t> m_command;       // command fragments so far
    std::unique_ptr<CommandFragmentItemBase> m_pCommand;  // once the command is complete
    unsigned char* m_pBlock;              // the data set, in a growable block when one can be had
    uint64_t m_nMapped;                   // the block's mapped bytes
    std::vector<uint8_t> m_fallback;      // the data set otherwise
    uint64_t m_nDataSize;
    bool m_bDiscarding;                   // the data set is taken and forgotten
    bool m_bComplete;
    uint8_t m_nAbortReason;
};

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_MESSAGEASSEMBLER_H
