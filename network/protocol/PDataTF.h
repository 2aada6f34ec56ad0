// P-DATA-TF (PDU type 4): the PDVs of DIMSE messages (network/protocol/DIMSE.h).
// A body of PDV items; the writer writes them as held, the reader turns each
// command PDV flagged last into its DIMSE command object and keeps every other
// fragment (data, or the front part of a command that spans PDVs) as a DataPDV
// referring to the received bytes. Putting the fragments of a message together
// across PDUs is the MessageAssembler's (network/protocol/MessageAssembler.h).
#ifndef ZORVA_NETWORK_PROTOCOL_PDATATF_H
#define ZORVA_NETWORK_PROTOCOL_PDATATF_H

#include <cstdint>
#include <memory>
#include <vector>

#include "network/protocol/DIMSE.h"
#include "network/protocol/PDU.h"

namespace ZORVA {
namespace Network {

// One PDV item of a received body, referring to its bytes.
struct PDVItem {
    uint8_t nContextID;
    uint8_t nControl;  // message control header
    const uint8_t* pData;
    uint32_t nSize;
};

// The PDV items one P-DATA-TF may hold; a body with more is refused.
constexpr std::size_t kMaxPDVItemsPerPDU = 4096;

// Splits a P-DATA-TF body into its PDV items: each at least 2 bytes and within the
// body, an odd context ID, control bits 2-7 clear, at least one item. False, with a
// message naming pOrigin, otherwise.
bool SplitPDVItems(const uint8_t* pBody, std::size_t nSize, std::vector<PDVItem>& vItems, ErrorLog& errorlog,
                   const char* pOrigin);

class PDataTF : public PDUBase {
public:
    // The largest body that Read takes.
    static constexpr uint32_t kBodyLimit = 64u * 1024u * 1024u;

    PDataTF();
    PDataTF(const PDataTF& pdu);
    PDataTF& operator=(const PDataTF& pdu);
    ~PDataTF() override;

    // Adds the request and the data set it holds (moved out of the request when bMove
    // is set, else copied) as the command PDV and one data PDV, both flagged last.
    // The layout flag matters only to BuildSizeRestrictedCStoreRQ (one PDU holds both
    // PDVs here either way). False for an invalid request or one without a
    // presentation context.
    bool AddCStoreRQ(CStoreRQ& request, bool bMove, bool bCommandAlone);
    // Cuts the request and the encoded data set (moved when bMove is set, else copied;
    // the PDVs refer to it in place) into P-DATA-TF PDUs of at most nMaxPDULength body
    // bytes each, appended to vPDUs: the command PDV first - alone in the first PDU when
    // bCommandAlone is set, else followed there by the start of the data - then data
    // PDVs of at most nMaxPDULength - 6 bytes, the last flagged as the last fragment (an
    // empty data set gives one empty last data PDV). A maximum of 0 sets no limit (one
    // PDU). False, vPDUs unchanged, for an invalid request, a request that already
    // holds data, or a maximum that is not above 106 bytes or below the command PDV.
    static bool BuildSizeRestrictedCStoreRQ(MemoryFile& data, const CStoreRQ& request, std::vector<PDataTF>& vPDUs,
                                            uint32_t nMaxPDULength, bool bMove, bool bCommandAlone);
    // The same cut of a data set held by a gathering stream, which the data PDVs share
    // and send as its pieces.
    static bool BuildSizeRestrictedCStoreRQ(const std::shared_ptr<const GatherFile>& data, const CStoreRQ& request,
                                            std::vector<PDataTF>& vPDUs, uint32_t nMaxPDULength, bool bCommandAlone);
    // Adds a command PDV (flagged last) unless an equal one is present; false for an
    // invalid command or one without a presentation context.
    bool AddCommand(const CommandFragmentItemBase& command);
    // Adds a command with the data set that follows it (copied), as AddCStoreRQ does:
    // for C-FIND, C-GET and C-MOVE identifiers and the pending C-FIND-RSP.
    bool AddMessage(const CommandFragmentItemBase& command, const MemoryFile& data);

    // The first C-STORE-RSP that answers the request (same Affected SOP Class and
    // Instance UIDs, Message ID Being Responded To the request's Message ID, same
    // presentation context), copied to response.
    bool GetCStoreRSP(const CStoreRQ& request, CStoreRSP& response) const;
    // Whether a C-ECHO-RSP answers the request (presentation context, Affected SOP
    // Class UID, Message ID); the status is not looked at.
    bool HasCEchoRSP(const CEchoRQ& request) const;

    // The front part (PDU header, command PDV, the item header of the data PDV) and the
    // data part (the data bytes) of a P-DATA-TF that holds exactly one C-STORE-RQ and
    // its data PDV.
    bool WriteHeaderForSingleCStoreRQ(IFile& file, ErrorLog& errorlog) const;
    bool WriteDataForSingleCStoreRQ(IFile& file, ErrorLog& errorlog) const;
    // The size of the front part for these values: PDU header, command PDV and data
    // item header. 0 for values a request refuses.
    static uint32_t GetHeaderSizeForSingleCStoreRQ(const DcsApplicationEntity& aeMoveOriginator,
                                                   const DcsUniqueIdentifier& uidSopClass,
                                                   const DcsUniqueIdentifier& uidSopInstance);

    uint32_t GetNumberOfPDVs() const { return static_cast<uint32_t>(m_vPDVs.size()); }
    // Null past the end.
    const PDV* GetPDV(uint32_t nIndex) const { return nIndex < m_vPDVs.size() ? m_vPDVs[nIndex] : nullptr; }
    // Takes a PDV (owned from then on).
    void AddPDV(PDV* pPDV) { m_vPDVs.push_back(pPDV); }

    void FreeMemory() override;
    // Fails without PDVs, for a PDV without presentation context, an invalid command,
    // or a body past 32 bits.
    bool Write(IFile& file, ErrorLog& errorlog) const override;
    // The checks of Write, with the body length they find.
    bool CheckForWrite(uint32_t& nBodyLength, ErrorLog& errorlog) const;
    // Items of at least 2 bytes (context ID, control header) within the body, odd
    // context IDs, control header bits 2-7 clear, at least one PDV; every command PDV
    // flagged last must decode.
    bool Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog) override;

private:
    // The body length; false past 32 bits.
    bool BodyLength(uint32_t& nLength, ErrorLog& errorlog, const char* pOrigin) const;
    bool IsSingleCStoreRQ() const;
    // The checks of BuildSizeRestrictedCStoreRQ, and its cut of nDataSize bytes whose
    // data PDVs makeData(offset, size) gives (context and last flag set).
    static bool CanCutCStoreRQ(const CStoreRQ& request, uint32_t nMaxPDULength);
    template <typename MakeData>
    static void CutCStoreRQ(const CStoreRQ& request, uint64_t nDataSize, std::vector<PDataTF>& vPDUs,
                            uint32_t nMaxPDULength, bool bCommandAlone, const MakeData& makeData);

    std::vector<PDV*> m_vPDVs;
};

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_PDATATF_H
