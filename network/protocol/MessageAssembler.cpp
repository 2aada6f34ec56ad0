// Putting DIMSE messages together from received PDVs.
#include "network/protocol/MessageAssembler.h"

#include <algorithm>
#include <cstring>

#include "network/protocol/PDUBytes.h"
#include "network/protocol/PDataTF.h"

namespace ZORVA {
namespace Network {

namespace {

// The first mapping of a growable data block.
const uint64_t kFirstDataBytes = 1024 * 1024;

}  // namespace

MessageAssembler::MessageAssembler(uint64_t nDataLimit)
    : m_nDataLimit(nDataLimit),
      m_nContextID(0),
      m_pBlock(nullptr),
      m_nMapped(0),
      m_nDataSize(0),
      m_bDiscarding(false),
      m_bComplete(false),
      m_nAbortReason(0)
{
}

MessageAssembler::~MessageAssembler() { Reset(); }

void MessageAssembler::Reset()
{
    m_nContextID = 0;
    m_command.clear();
    m_pCommand.reset();
    ReleaseData();
    m_bDiscarding = false;
    m_bComplete = false;
}

void MessageAssembler::ReleaseData()
{
    if (m_pBlock != nullptr) PixelBlock::Release(m_pBlock);
    m_pBlock = nullptr;
    m_nMapped = 0;
    std::vector<uint8_t>().swap(m_fallback);
    m_nDataSize = 0;
}

void MessageAssembler::DiscardData()
{
    ReleaseData();
    m_bDiscarding = true;
}

bool MessageAssembler::Fail(uint8_t nReason, const std::string& strMessage, ErrorLog& errorlog)
{
    errorlog.AddError(DcsString(("MessageAssembler - " + strMessage).c_str()));
    m_nAbortReason = nReason;
    Reset();
    return false;
}

bool MessageAssembler::AddPDataTF(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog)
{
    std::vector<uint8_t> body;
    if (!PDUBytes::ReadBody(file, header, PDUBase::enumPDUDataTF, 6, PDataTF::kBodyLimit, body, errorlog,
                            "MessageAssembler"))
        return Fail(6, "P-DATA-TF body does not read", errorlog);
    return AddBody(body.data(), body.size(), errorlog);
}

bool MessageAssembler::AddData(const uint8_t* pData, uint32_t nSize, ErrorLog& errorlog)
{
    if (m_bDiscarding) return true;
    if (nSize > m_nDataLimit - m_nDataSize)
        return Fail(6, FormatString("Data set larger than the limit of %llu bytes",
                                    static_cast<unsigned long long>(m_nDataLimit)),
                    errorlog);
    if (nSize == 0) return true;
    const uint64_t nNewSize = m_nDataSize + nSize;
    unsigned char* pRoom = nullptr;
    if (m_nDataSize == 0 && m_pBlock == nullptr && m_fallback.empty()) {
        m_pBlock = PixelBlock::AllocateGrowable(m_nDataLimit, 1, std::min(m_nDataLimit, std::max(nNewSize, kFirstDataBytes)));
        m_nMapped = 0;
    }
    if (m_pBlock != nullptr) {
        if (nNewSize > m_nMapped) {
            unsigned char* pMoved = PixelBlock::Grow(m_pBlock, nNewSize, m_nMapped);
            if (pMoved != nullptr) m_pBlock = pMoved;
        }
        pRoom = m_pBlock != nullptr && nNewSize <= m_nMapped ? m_pBlock : nullptr;
    } else {
        try {
            m_fallback.resize(nNewSize);
            pRoom = m_fallback.data();
        } catch (const std::exception&) {
            pRoom = nullptr;
        }
    }
    if (pRoom == nullptr) return Fail(6, "No memory for the data set", errorlog);
    std::memcpy(pRoom + m_nDataSize, pData, nSize);
    m_nDataSize = nNewSize;
    return true;
}

bool MessageAssembler::AddBody(const uint8_t* pBody, std::size_t nSize, ErrorLog& errorlog)
{
    m_nAbortReason = 0;
    std::vector<PDVItem> vItems;
    if (!SplitPDVItems(pBody, nSize, vItems, errorlog, "MessageAssembler")) return Fail(6, "Invalid PDV item", errorlog);
    for (const PDVItem& item : vItems) {
        if (m_contexts.count(item.nContextID) == 0)
            return Fail(6, FormatString("PDV on presentation context %u, which was not accepted", item.nContextID),
                        errorlog);
        if (m_bComplete) return Fail(5, "PDV after a complete message", errorlog);
        if (m_nContextID != 0 && item.nContextID != m_nContextID)
            return Fail(5, FormatString("PDV on presentation context %u inside a message on context %u",
                                        item.nContextID, m_nContextID),
                        errorlog);
        m_nContextID = item.nContextID;
        const bool bCommand = (item.nControl & 1) != 0;
        const bool bLast = (item.nControl & 2) != 0;
        if (bCommand) {
            if (m_pCommand) return Fail(5, "Command fragment inside a data set", errorlog);
            if (item.nSize > CommandFragmentItemBase::kCommandLimit - m_command.size())
                return Fail(6, "Command set larger than 64 KiB", errorlog);
            m_command.insert(m_command.end(), item.pData, item.pData + item.nSize);
            if (!bLast) continue;
            m_pCommand = CommandFragmentItemBase::Decode(m_command.data(), m_command.size(), errorlog);
            if (!m_pCommand) return Fail(6, "Invalid command set", errorlog);
            m_pCommand->SetPresentationContextID(m_nContextID);
            m_pCommand->SetLastFragment(true);
            std::vector<uint8_t>().swap(m_command);
            if (!m_pCommand->HasDataSet()) m_bComplete = true;
        } else {
            if (!m_pCommand) return Fail(5, "Data fragment before the command is complete", errorlog);
            if (!m_pCommand->HasDataSet()) return Fail(5, "Data fragment for a command without data set", errorlog);
            if (!AddData(item.pData, item.nSize, errorlog)) return false;
            if (bLast) m_bComplete = true;
        }
    }
    return true;
}

bool MessageAssembler::TakeMessage(std::unique_ptr<CommandFragmentItemBase>& command, uint8_t& nContextID,
                                   MemoryBuffer& data)
{
    if (!m_bComplete) return false;
    data.FreeMemory();
    data.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (m_nDataSize > 0) {
        if (m_pBlock != nullptr) {
            // The buffer owns the block from here on (its release goes to the block).
            data.SetBuffer(m_pBlock, m_nDataSize);
            m_pBlock = nullptr;
        } else {
            if (!data.GrowTo(m_nDataSize)) return false;
            std::memcpy(data.GetData(), m_fallback.data(), m_nDataSize);
        }
    }
    command = std::move(m_pCommand);
    nContextID = m_nContextID;
    Reset();
    return true;
}

}  // namespace Network
}  // namespace ZORVA
