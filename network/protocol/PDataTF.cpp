// P-DATA-TF: building, cutting, writing and reading.
#include "network/protocol/PDataTF.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "network/protocol/PDUBytes.h"

namespace ZORVA {
namespace Network {

namespace {

// The content size of a memory file.
uint64_t SizeOf(const MemoryFile& file) { return const_cast<MemoryFile&>(file).GetSize(); }

// A shared memory file holding the data: moved out of source, or copied.
std::shared_ptr<MemoryFile> ShareData(MemoryFile& source, bool bMove)
{
    if (!bMove) return std::make_shared<MemoryFile>(source);
    auto owner = std::make_shared<MemoryFile>();
    owner->OpenReadingWriting(std::string());
    if (!source.MoveTo(*owner)) return nullptr;
    return owner;
}

std::shared_ptr<MemoryFile> CopyData(const MemoryFile& source)
{
    return std::make_shared<MemoryFile>(source);
}

DataPDV* MakeDataPDV(const std::shared_ptr<MemoryFile>& owner, uint64_t nOffset, uint64_t nSize, uint8_t nContextID,
                     bool bLast)
{
    const uint8_t* p = owner->GetBuffer() != nullptr ? owner->GetBuffer() + nOffset : nullptr;
    auto* pPDV = new DataPDV(owner, p, nSize);
    pPDV->SetPresentationContextID(nContextID);
    pPDV->SetLastFragment(bLast);
    return pPDV;
}

bool WriteU8U8U32(IFile& file, uint8_t a, uint8_t b, uint32_t n)
{
    const uint8_t bytes[6] = {a, b, static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                              static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    return file.Write(bytes, sizeof(bytes));
}

}  // namespace

bool SplitPDVItems(const uint8_t* pBody, std::size_t nSize, std::vector<PDVItem>& vItems, ErrorLog& errorlog,
                   const char* pOrigin)
{
    vItems.clear();
    PDUBytes::Parser parser(pBody, nSize);
    while (!parser.AtEnd()) {
        // A sender puts one or a few PDVs in a PDU; a body of tiny items would cost
        // memory many times its size in items and PDV objects.
        if (vItems.size() == kMaxPDVItemsPerPDU) {
            errorlog.AddError(DcsString(
                FormatString("%s - More than %u PDV items in one PDU", pOrigin, unsigned(kMaxPDVItemsPerPDU)).c_str()));
            return false;
        }
        uint32_t nLength = 0;
        if (!parser.U32(nLength)) {
            errorlog.AddError(DcsString(FormatString("%s - Truncated PDV item length", pOrigin).c_str()));
            return false;
        }
        if (nLength < 2 || nLength > parser.Left()) {
            errorlog.AddError(DcsString(
                FormatString("%s - PDV item length %u does not fit the PDU (%u bytes left)", pOrigin, nLength,
                             static_cast<unsigned>(parser.Left()))
                    .c_str()));
            return false;
        }
        PDVItem item{};
        const std::size_t nStart = parser.Position();
        parser.U8(item.nContextID);
        parser.U8(item.nControl);
        if ((item.nContextID & 1) == 0) {
            errorlog.AddError(DcsString(
                FormatString("%s - PDV with even presentation context ID %u", pOrigin, item.nContextID).c_str()));
            return false;
        }
        if ((item.nControl & 0xFC) != 0) {
            errorlog.AddError(DcsString(
                FormatString("%s - PDV message control header 0x%02X has reserved bits set", pOrigin, item.nControl)
                    .c_str()));
            return false;
        }
        item.pData = pBody + nStart + 2;
        item.nSize = nLength - 2;
        parser.Skip(item.nSize);
        vItems.push_back(item);
    }
    if (vItems.empty()) {
        errorlog.AddError(DcsString(FormatString("%s - P-DATA-TF without PDV items", pOrigin).c_str()));
        return false;
    }
    return true;
}

PDataTF::PDataTF() : PDUBase(enumPDUDataTF) {}

PDataTF::PDataTF(const PDataTF& pdu) : PDUBase(pdu)
{
    m_vPDVs.reserve(pdu.m_vPDVs.size());
    for (const PDV* pPDV : pdu.m_vPDVs) m_vPDVs.push_back(pPDV->Clone());
}

PDataTF& PDataTF::operator=(const PDataTF& pdu)
{
    if (this != &pdu) {
        FreeMemory();
        for (const PDV* pPDV : pdu.m_vPDVs) m_vPDVs.push_back(pPDV->Clone());
    }
    return *this;
}

PDataTF::~PDataTF() { FreeMemory(); }

void PDataTF::FreeMemory()
{
    for (PDV* pPDV : m_vPDVs) delete pPDV;
    m_vPDVs.clear();
}

bool PDataTF::AddCommand(const CommandFragmentItemBase& command)
{
    if (!command.IsValid() || command.GetPresentationContextID() == 0) return false;
    for (const PDV* pPDV : m_vPDVs) {
        const auto* pCommand = dynamic_cast<const CommandFragmentItemBase*>(pPDV);
        if (pCommand != nullptr && pCommand->IsEqual(command)) return true;
    }
    PDV* pCopy = command.Clone();
    pCopy->SetLastFragment(true);
    m_vPDVs.push_back(pCopy);
    return true;
}

bool PDataTF::AddMessage(const CommandFragmentItemBase& command, const MemoryFile& data)
{
    if (!command.IsValid() || command.GetPresentationContextID() == 0 || !command.HasDataSet()) return false;
    std::shared_ptr<MemoryFile> owner = CopyData(data);
    PDV* pCopy = command.Clone();
    pCopy->SetLastFragment(true);
    m_vPDVs.push_back(pCopy);
    m_vPDVs.push_back(MakeDataPDV(owner, 0, SizeOf(*owner), command.GetPresentationContextID(), true));
    return true;
}

bool PDataTF::AddCStoreRQ(CStoreRQ& request, bool bMove, bool /*bCommandAlone*/)
{
    if (!request.IsValid() || request.GetPresentationContextID() == 0) return false;
    std::shared_ptr<MemoryFile> owner = ShareData(request.GetDataFile(), bMove);
    if (!owner) return false;
    // The command PDV without the data: the request's data set steps aside while it is
    // cloned, so that it is not copied a second time.
    MemoryFile held;
    held.OpenReadingWriting(std::string());
    if (!bMove) request.GetDataFile().MoveTo(held);
    auto* pCommand = static_cast<CStoreRQ*>(request.Clone());
    if (!bMove) held.MoveTo(request.GetDataFile());
    pCommand->SetLastFragment(true);
    m_vPDVs.push_back(pCommand);
    m_vPDVs.push_back(MakeDataPDV(owner, 0, SizeOf(*owner), request.GetPresentationContextID(), true));
    return true;
}

bool PDataTF::BuildSizeRestrictedCStoreRQ(MemoryFile& data, const CStoreRQ& request, std::vector<PDataTF>& vPDUs,
                                          uint32_t nMaxPDULength, bool bMove, bool bCommandAlone)
{
    if (!CanCutCStoreRQ(request, nMaxPDULength)) return false;
    std::shared_ptr<MemoryFile> owner = ShareData(data, bMove);
    if (!owner) return false;
    const uint8_t nContextID = request.GetPresentationContextID();
    const uint64_t nDataSize = SizeOf(*owner);
    CutCStoreRQ(request, nDataSize, vPDUs, nMaxPDULength, bCommandAlone, [&](uint64_t nOffset, uint64_t nPart) {
        return MakeDataPDV(owner, nOffset, nPart, nContextID, nOffset + nPart == nDataSize);
    });
    return true;
}

bool PDataTF::BuildSizeRestrictedCStoreRQ(const std::shared_ptr<const GatherFile>& data, const CStoreRQ& request,
                                          std::vector<PDataTF>& vPDUs, uint32_t nMaxPDULength, bool bCommandAlone)
{
    if (!data || !CanCutCStoreRQ(request, nMaxPDULength)) return false;
    const uint8_t nContextID = request.GetPresentationContextID();
    const uint64_t nDataSize = const_cast<GatherFile&>(*data).GetSize();
    CutCStoreRQ(request, nDataSize, vPDUs, nMaxPDULength, bCommandAlone, [&](uint64_t nOffset, uint64_t nPart) {
        auto* pPDV = new GatheredDataPDV(data, nOffset, nPart);
        pPDV->SetPresentationContextID(nContextID);
        pPDV->SetLastFragment(nOffset + nPart == nDataSize);
        return static_cast<PDV*>(pPDV);
    });
    return true;
}

bool PDataTF::CanCutCStoreRQ(const CStoreRQ& request, uint32_t nMaxPDULength)
{
    if (!request.IsValid() || request.GetPresentationContextID() == 0 || SizeOf(request.GetDataFile()) != 0)
        return false;
    const uint64_t nMax = nMaxPDULength == 0 ? 0xFFFFFFFFull : nMaxPDULength;
    return nMax > PDV::kItemHeaderSize + 100 && nMax >= request.GetItemSize();
}

template <typename MakeData>
void PDataTF::CutCStoreRQ(const CStoreRQ& request, uint64_t nDataSize, std::vector<PDataTF>& vPDUs,
                          uint32_t nMaxPDULength, bool bCommandAlone, const MakeData& makeData)
{
    const uint64_t nCommandItem = request.GetItemSize();
    const uint64_t nMax = nMaxPDULength == 0 ? 0xFFFFFFFFull : nMaxPDULength;
    std::vector<PDataTF> vNew;
    vNew.emplace_back();
    PDV* pCommand = request.Clone();
    pCommand->SetLastFragment(true);
    vNew.back().m_vPDVs.push_back(pCommand);
    uint64_t nOffset = 0;
    bool bDataStarted = false;
    // The start of the data beside the command, when there is room for a data PDV.
    if (!bCommandAlone && nMax - nCommandItem >= PDV::kItemHeaderSize) {
        const uint64_t nPart = std::min(nDataSize, nMax - nCommandItem - PDV::kItemHeaderSize);
        if (nPart > 0 || nDataSize == 0) {
            vNew.back().m_vPDVs.push_back(makeData(0, nPart));
            nOffset = nPart;
            bDataStarted = true;
        }
    }
    while (nOffset < nDataSize || !bDataStarted) {
        const uint64_t nPart = std::min(nDataSize - nOffset, nMax - PDV::kItemHeaderSize);
        vNew.emplace_back();
        vNew.back().m_vPDVs.push_back(makeData(nOffset, nPart));
        nOffset += nPart;
        bDataStarted = true;
    }
    for (PDataTF& pdu : vNew) vPDUs.push_back(std::move(pdu));
}

bool PDataTF::GetCStoreRSP(const CStoreRQ& request, CStoreRSP& response) const
{
    DcsUniqueIdentifier uidClass, uidInstance;
    request.GetAffectedSopClassUID(uidClass);
    request.GetAffectedSopInstanceUID(uidInstance);
    for (const PDV* pPDV : m_vPDVs) {
        const auto* pRSP = dynamic_cast<const CStoreRSP*>(pPDV);
        if (pRSP == nullptr) continue;
        DcsUniqueIdentifier uidRspClass, uidRspInstance;
        pRSP->GetAffectedSopClassUID(uidRspClass);
        pRSP->GetAffectedSopInstanceUID(uidRspInstance);
        if (uidRspClass == uidClass && uidRspInstance == uidInstance &&
            pRSP->GetMessageIDBeingRespondedTo() == request.GetMessageID() &&
            pRSP->GetPresentationContextID() == request.GetPresentationContextID()) {
            response = *pRSP;
            return true;
        }
    }
    return false;
}

bool PDataTF::HasCEchoRSP(const CEchoRQ& request) const
{
    DcsUniqueIdentifier uidClass;
    request.GetAffectedSopClassUID(uidClass);
    for (const PDV* pPDV : m_vPDVs) {
        const auto* pRSP = dynamic_cast<const CEchoRSP*>(pPDV);
        if (pRSP == nullptr) continue;
        DcsUniqueIdentifier uidRspClass;
        pRSP->GetAffectedSopClassUID(uidRspClass);
        if (uidRspClass == uidClass && pRSP->GetMessageIDBeingRespondedTo() == request.GetMessageID() &&
            pRSP->GetPresentationContextID() == request.GetPresentationContextID())
            return true;
    }
    return false;
}

bool PDataTF::BodyLength(uint32_t& nLength, ErrorLog& errorlog, const char* pOrigin) const
{
    uint64_t nTotal = 0;
    for (const PDV* pPDV : m_vPDVs) nTotal += pPDV->GetItemSize();
    if (nTotal > 0xFFFFFFFFull) {
        errorlog.AddError(DcsString(FormatString("%s - P-DATA-TF longer than 4 GiB", pOrigin).c_str()));
        return false;
    }
    nLength = static_cast<uint32_t>(nTotal);
    return true;
}

bool PDataTF::CheckForWrite(uint32_t& nBodyLength, ErrorLog& errorlog) const
{
    if (m_vPDVs.empty()) {
        errorlog.AddError("PDataTF::Write - No PDVs to write");
        return false;
    }
    for (const PDV* pPDV : m_vPDVs) {
        if (pPDV->GetPresentationContextID() == 0) {
            errorlog.AddError("PDataTF::Write - PDV without presentation context ID");
            return false;
        }
        const auto* pCommand = dynamic_cast<const CommandFragmentItemBase*>(pPDV);
        if (pCommand != nullptr && !pCommand->IsValid()) {
            errorlog.AddError("PDataTF::Write - Invalid command PDV");
            return false;
        }
    }
    return BodyLength(nBodyLength, errorlog, "PDataTF::Write");
}

bool PDataTF::Write(IFile& file, ErrorLog& errorlog) const
{
    uint32_t nLength = 0;
    if (!CheckForWrite(nLength, errorlog)) return false;
    if (!WriteU8U8U32(file, enumPDUDataTF, 0, nLength)) {
        errorlog.AddError("PDataTF::Write - Failed to write PDU header");
        return false;
    }
    for (const PDV* pPDV : m_vPDVs)
        if (!pPDV->WriteItemHeader(file, errorlog) || !pPDV->WriteFragment(file, errorlog)) return false;
    return true;
}

bool PDataTF::IsSingleCStoreRQ() const
{
    return m_vPDVs.size() == 2 && dynamic_cast<const CStoreRQ*>(m_vPDVs[0]) != nullptr &&
           dynamic_cast<const DataPDV*>(m_vPDVs[1]) != nullptr && !m_vPDVs[1]->IsCommand();
}

bool PDataTF::WriteHeaderForSingleCStoreRQ(IFile& file, ErrorLog& errorlog) const
{
    if (!IsSingleCStoreRQ()) {
        errorlog.AddError("PDataTF::WriteHeaderForSingleCStoreRQ - Must have exactly one C-Store-RQ PDV");
        return false;
    }
    uint32_t nLength = 0;
    if (!BodyLength(nLength, errorlog, "PDataTF::WriteHeaderForSingleCStoreRQ")) return false;
    if (!WriteU8U8U32(file, enumPDUDataTF, 0, nLength)) {
        errorlog.AddError("PDataTF::WriteHeaderForSingleCStoreRQ - Failed to write PDU header");
        return false;
    }
    return m_vPDVs[0]->WriteItemHeader(file, errorlog) && m_vPDVs[0]->WriteFragment(file, errorlog) &&
           m_vPDVs[1]->WriteItemHeader(file, errorlog);
}

bool PDataTF::WriteDataForSingleCStoreRQ(IFile& file, ErrorLog& errorlog) const
{
    if (!IsSingleCStoreRQ()) {
        errorlog.AddError("PDataTF::WriteDataForSingleCStoreRQ - Must have exactly one C-Store-RQ PDV");
        return false;
    }
    return m_vPDVs[1]->WriteFragment(file, errorlog);
}

uint32_t PDataTF::GetHeaderSizeForSingleCStoreRQ(const DcsApplicationEntity& aeMoveOriginator,
                                                 const DcsUniqueIdentifier& uidSopClass,
                                                 const DcsUniqueIdentifier& uidSopInstance)
{
    CStoreRQ request;
    if (!request.SetAffectedSopClassUID(uidSopClass) || !request.SetAffectedSopInstanceUID(uidSopInstance) ||
        !request.SetMoveOriginatorApplicationEntityTitle(aeMoveOriginator))
        return 0;
    request.SetMessageID(0);
    request.SetMoveOriginatorMessageID(0);
    return static_cast<uint32_t>(PDUHeader::kSize + request.GetItemSize() + PDV::kItemHeaderSize);
}

bool PDataTF::Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog)
{
    FreeMemory();
    auto body = std::make_shared<std::vector<uint8_t>>();
    if (!PDUBytes::ReadBody(file, header, enumPDUDataTF, 6, kBodyLimit, *body, errorlog, "PDataTF::Read"))
        return false;
    std::vector<PDVItem> vItems;
    if (!SplitPDVItems(body->data(), body->size(), vItems, errorlog, "PDataTF::Read")) return false;
    for (const PDVItem& item : vItems) {
        const bool bCommand = (item.nControl & 1) != 0;
        const bool bLast = (item.nControl & 2) != 0;
        PDV* pPDV = nullptr;
        if (bCommand && bLast) {
            std::unique_ptr<CommandFragmentItemBase> command =
                CommandFragmentItemBase::Decode(item.pData, item.nSize, errorlog);
            if (!command) {
                errorlog.AddError("PDataTF::Read - Invalid command PDV");
                FreeMemory();
                return false;
            }
            pPDV = command.release();
        } else {
            pPDV = new DataPDV(body, item.pData, item.nSize, bCommand);
        }
        pPDV->SetPresentationContextID(item.nContextID);
        pPDV->SetLastFragment(bLast);
        m_vPDVs.push_back(pPDV);
    }
    return true;
}

}  // namespace Network
}  // namespace ZORVA
