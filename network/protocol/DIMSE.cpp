// The PDVs, the DIMSE command sets and the DIMSE status texts.
#include "network/protocol/DIMSE.h"

#include <utility>

#include "dicosfile/TransferSyntax.h"
#include "network/protocol/PDUBytes.h"

namespace ZORVA {
namespace Network {

namespace {

enum FIELD_FORM { enumFormNumber, enumFormUID, enumFormTitle, enumFormText, enumFormBytes };

// The form of a command element's value, by element number.
FIELD_FORM FormOf(uint16_t nElement)
{
    switch (nElement) {
        case 0x0002:
        case 0x0003:
        case 0x1000:
        case 0x1001: return enumFormUID;
        case 0x0600:
        case 0x1030: return enumFormTitle;
        case 0x0902: return enumFormText;
        case 0x0100:
        case 0x0110:
        case 0x0120:
        case 0x0700:
        case 0x0800:
        case 0x0900:
        case 0x0903:
        case 0x1020:
        case 0x1021:
        case 0x1022:
        case 0x1023:
        case 0x1031: return enumFormNumber;
        default: return enumFormBytes;
    }
}

void PutLE16(std::string& s, uint16_t n)
{
    s.push_back(static_cast<char>(n & 0xFF));
    s.push_back(static_cast<char>(n >> 8));
}

void PutLE32(std::string& s, uint32_t n)
{
    PutLE16(s, static_cast<uint16_t>(n));
    PutLE16(s, static_cast<uint16_t>(n >> 16));
}

uint32_t LE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool WriteBytes(IFile& file, const void* p, uint64_t n, ErrorLog& errorlog, const char* pOrigin)
{
    if (n == 0 || file.Write(p, n)) return true;
    errorlog.AddError(DcsString(FormatString("%s - Failed to write PDV bytes", pOrigin).c_str()));
    return false;
}

}  // namespace

// ---- PDV ------------------------------------------------------------------------------

PDV::PDV(bool bCommand) : m_nContextID(0), m_bCommand(bCommand), m_bLast(false) {}

PDV::~PDV() = default;

bool PDV::SetPresentationContextID(uint8_t nID)
{
    if ((nID & 1) == 0) return false;
    m_nContextID = nID;
    return true;
}

bool PDV::WriteItemHeader(IFile& file, ErrorLog& errorlog) const
{
    const uint64_t nLength = GetFragmentSize() + 2;
    if (nLength > 0xFFFFFFFFull) {
        errorlog.AddError("PDV::Write - Fragment too large for a PDV item");
        return false;
    }
    const uint8_t header[6] = {static_cast<uint8_t>(nLength >> 24), static_cast<uint8_t>(nLength >> 16),
                               static_cast<uint8_t>(nLength >> 8),  static_cast<uint8_t>(nLength),
                               m_nContextID,                       GetMessageControlHeader()};
    return WriteBytes(file, header, sizeof(header), errorlog, "PDV::Write");
}

DataPDV::DataPDV(std::shared_ptr<const void> owner, const uint8_t* pData, uint64_t nSize, bool bCommand)
    : PDV(bCommand), m_owner(std::move(owner)), m_pData(pData), m_nSize(nSize)
{
}

DataPDV::~DataPDV() = default;

bool DataPDV::WriteFragment(IFile& file, ErrorLog& errorlog) const
{
    return WriteBytes(file, m_pData, m_nSize, errorlog, "DataPDV::Write");
}

GatheredDataPDV::GatheredDataPDV(std::shared_ptr<const GatherFile> source, uint64_t nOffset, uint64_t nSize)
    : PDV(false), m_source(std::move(source)), m_nOffset(nOffset), m_nSize(nSize)
{
}

GatheredDataPDV::~GatheredDataPDV() = default;

bool GatheredDataPDV::GetPieces(std::vector<GatherFile::Piece>& vPieces) const
{
    return m_source && m_source->GetPieces(m_nOffset, m_nSize, vPieces);
}

bool GatheredDataPDV::WriteFragment(IFile& file, ErrorLog& errorlog) const
{
    std::vector<GatherFile::Piece> vPieces;
    if (!GetPieces(vPieces)) {
        errorlog.AddError(DcsString("GatheredDataPDV::Write - the fragment lies past the end of its data"));
        return false;
    }
    for (const GatherFile::Piece& piece : vPieces)
        if (!WriteBytes(file, piece.pData, piece.nSize, errorlog, "GatheredDataPDV::Write")) return false;
    return true;
}

// ---- Commands ---------------------------------------------------------------------------

CommandFragmentItemBase::CommandFragmentItemBase(uint16_t nCommandField, std::vector<uint16_t> vRequired,
                                                 int32_t nDataSet)
    : PDV(true), m_nCommandField(nCommandField), m_vRequired(std::move(vRequired)), m_nDataSet(nDataSet)
{
    SetNumber(enumCommandField, nCommandField);
    SetDataSetPresent(nDataSet == 1);
}

CommandFragmentItemBase::~CommandFragmentItemBase() = default;

void CommandFragmentItemBase::SetNumber(uint16_t nElement, uint16_t nValue)
{
    std::string str;
    PutLE16(str, nValue);
    m_fields[nElement] = str;
}

bool CommandFragmentItemBase::GetNumber(uint16_t nElement, uint16_t& nValue) const
{
    const auto it = m_fields.find(nElement);
    if (it == m_fields.end() || it->second.size() != 2) return false;
    nValue = LE16(reinterpret_cast<const uint8_t*>(it->second.data()));
    return true;
}

bool CommandFragmentItemBase::GetText(uint16_t nElement, std::string& strValue) const
{
    strValue.clear();
    const auto it = m_fields.find(nElement);
    if (it == m_fields.end()) return false;
    std::string str = it->second;
    while (!str.empty() && (str.back() == '\0' || str.back() == ' ')) str.pop_back();
    const std::size_t nFirst = str.find_first_not_of(' ');
    strValue = nFirst == std::string::npos ? std::string() : str.substr(nFirst);
    return true;
}

bool CommandFragmentItemBase::SetUID(uint16_t nElement, const DcsUniqueIdentifier& uid)
{
    std::string str;
    if (!PDUBytes::UIDText(uid, str) || str.size() > 64) return false;
    if (str.size() & 1) str.push_back('\0');
    m_fields[nElement] = str;
    return true;
}

bool CommandFragmentItemBase::GetUID(uint16_t nElement, DcsUniqueIdentifier& uid) const
{
    std::string str;
    if (!GetText(nElement, str) || str.empty()) {
        uid = DcsUniqueIdentifier();
        return false;
    }
    uid = DcsUniqueIdentifier(str.c_str());
    return true;
}

bool CommandFragmentItemBase::SetTitle(uint16_t nElement, const DcsApplicationEntity& ae)
{
    std::string str;
    if (!PDUBytes::TitleText(ae, str)) return false;
    if (str.size() & 1) str.push_back(' ');
    m_fields[nElement] = str;
    return true;
}

bool CommandFragmentItemBase::GetTitle(uint16_t nElement, DcsApplicationEntity& ae) const
{
    std::string str;
    if (!GetText(nElement, str) || str.empty()) {
        ae = DcsApplicationEntity();
        return false;
    }
    ae = DcsApplicationEntity(str.c_str());
    return true;
}

bool CommandFragmentItemBase::SetAffectedSopClassUID(const DcsUniqueIdentifier& uid)
{
    return SetUID(enumAffectedSopClassUID, uid);
}

bool CommandFragmentItemBase::GetAffectedSopClassUID(DcsUniqueIdentifier& uid) const
{
    return GetUID(enumAffectedSopClassUID, uid);
}

uint16_t CommandFragmentItemBase::GetMessageID() const
{
    uint16_t n = 0;
    return GetNumber(enumMessageID, n) ? n : 0;
}

uint16_t CommandFragmentItemBase::GetMessageIDBeingRespondedTo() const
{
    uint16_t n = 0;
    return GetNumber(enumMessageIDBeingRespondedTo, n) ? n : 0;
}

bool CommandFragmentItemBase::HasDataSet() const
{
    uint16_t n = kNoDataSet;
    return GetNumber(enumCommandDataSetType, n) && n != kNoDataSet;
}

bool CommandFragmentItemBase::IsValid() const
{
    uint16_t nField = 0;
    if (!GetNumber(enumCommandField, nField) || nField != m_nCommandField) return false;
    if (!HasField(enumCommandDataSetType)) return false;
    if (m_nDataSet == 1 && !HasDataSet()) return false;
    if (m_nDataSet == 0 && HasDataSet()) return false;
    for (const uint16_t nElement : m_vRequired) {
        const auto it = m_fields.find(nElement);
        if (it == m_fields.end()) return false;
        const FIELD_FORM nForm = FormOf(nElement);
        if (nForm == enumFormNumber && it->second.size() != 2) return false;
        std::string str;
        if ((nForm == enumFormUID || nForm == enumFormTitle) && (!GetText(nElement, str) || str.empty())) return false;
    }
    for (const auto& field : m_fields)
        if (FormOf(field.first) == enumFormNumber && field.second.size() != 2) return false;
    return true;
}

void CommandFragmentItemBase::EncodeElements(std::string& bytes) const
{
    bytes.clear();
    for (const auto& field : m_fields) {
        if (field.first == 0x0000) continue;
        PutLE16(bytes, 0x0000);
        PutLE16(bytes, field.first);
        PutLE32(bytes, static_cast<uint32_t>(field.second.size()));
        bytes += field.second;
    }
}

uint32_t CommandFragmentItemBase::GetCommandGroupLength() const
{
    std::string bytes;
    EncodeElements(bytes);
    const uint64_t n = bytes.size() + GetHeldDataSize();
    return n > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

uint64_t CommandFragmentItemBase::GetFragmentSize() const
{
    std::string bytes;
    EncodeElements(bytes);
    return 12 + bytes.size();
}

bool CommandFragmentItemBase::Encode(std::vector<uint8_t>& vBytes, ErrorLog& errorlog) const
{
    vBytes.clear();
    if (!IsValid()) {
        errorlog.AddError(DcsString(
            FormatString("CommandFragmentItemBase::Encode - Invalid command 0x%04X: a required field is missing",
                         static_cast<unsigned>(m_nCommandField))
                .c_str()));
        return false;
    }
    std::string elements;
    EncodeElements(elements);
    if (elements.size() + 12 > kCommandLimit) {
        errorlog.AddError("CommandFragmentItemBase::Encode - Command set too large");
        return false;
    }
    std::string all;
    PutLE16(all, 0x0000);
    PutLE16(all, 0x0000);
    PutLE32(all, 4);
    PutLE32(all, static_cast<uint32_t>(elements.size()));
    all += elements;
    vBytes.assign(all.begin(), all.end());
    return true;
}

bool CommandFragmentItemBase::WriteFragment(IFile& file, ErrorLog& errorlog) const
{
    std::vector<uint8_t> v;
    if (!Encode(v, errorlog)) return false;
    return WriteBytes(file, v.data(), v.size(), errorlog, "CommandFragmentItemBase::Write");
}

bool CommandFragmentItemBase::IsEqual(const CommandFragmentItemBase& other) const
{
    return m_nCommandField == other.m_nCommandField &&
           GetPresentationContextID() == other.GetPresentationContextID() && m_fields == other.m_fields;
}

namespace {

std::unique_ptr<CommandFragmentItemBase> MakeCommand(uint16_t nField)
{
    switch (nField) {
        case CommandFragmentItemBase::enumCStoreRQ: return std::make_unique<CStoreRQ>();
        case CommandFragmentItemBase::enumCStoreRSP: return std::make_unique<CStoreRSP>();
        case CommandFragmentItemBase::enumCGetRQ: return std::make_unique<CGetRQ>();
        case CommandFragmentItemBase::enumCGetRSP: return std::make_unique<CGetRSP>();
        case CommandFragmentItemBase::enumCFindRQ: return std::make_unique<CFindRQ>();
        case CommandFragmentItemBase::enumCFindRSP: return std::make_unique<CFindRSP>();
        case CommandFragmentItemBase::enumCMoveRQ: return std::make_unique<CMoveRQ>();
        case CommandFragmentItemBase::enumCMoveRSP: return std::make_unique<CMoveRSP>();
        case CommandFragmentItemBase::enumCEchoRQ: return std::make_unique<CEchoRQ>();
        case CommandFragmentItemBase::enumCEchoRSP: return std::make_unique<CEchoRSP>();
        case CommandFragmentItemBase::enumCCancelRQ: return std::make_unique<CCancelRQ>();
        default: return nullptr;
    }
}

std::unique_ptr<CommandFragmentItemBase> DecodeFailure(ErrorLog& errorlog, const std::string& strWhy)
{
    errorlog.AddError(DcsString(("CommandFragmentItemBase::Decode - " + strWhy).c_str()));
    return nullptr;
}

}  // namespace

std::unique_ptr<CommandFragmentItemBase> CommandFragmentItemBase::Decode(const uint8_t* pData, std::size_t nSize,
                                                                         ErrorLog& errorlog)
{
    if (nSize > kCommandLimit) return DecodeFailure(errorlog, "Command set larger than 64 KiB");
    std::map<uint16_t, std::string> fields;
    std::size_t nPos = 0;
    bool bGroupLength = false;
    while (nPos < nSize) {
        if (nSize - nPos < 8) return DecodeFailure(errorlog, "Truncated command element");
        const uint16_t nGroup = LE16(pData + nPos);
        const uint16_t nElement = LE16(pData + nPos + 2);
        const uint32_t nLength = LE32(pData + nPos + 4);
        nPos += 8;
        if (nGroup != 0x0000)
            return DecodeFailure(errorlog, FormatString("Element (%04X,%04X) outside the command group", nGroup, nElement));
        if (nLength > nSize - nPos)
            return DecodeFailure(errorlog, FormatString("Element (0000,%04X) runs past the command set", nElement));
        if (!fields.empty() && nElement <= fields.rbegin()->first)
            return DecodeFailure(errorlog, FormatString("Element (0000,%04X) out of order or repeated", nElement));
        if (nElement == 0x0000) {
            if (nPos != 8 || nLength != 4 || LE32(pData + nPos) != nSize - 12)
                return DecodeFailure(errorlog, "Command Group Length does not match the command set");
            bGroupLength = true;
        } else {
            const FIELD_FORM nForm = FormOf(nElement);
            if (nForm == enumFormNumber && nLength != 2)
                return DecodeFailure(errorlog, FormatString("Element (0000,%04X) is not a 2-byte number", nElement));
            std::string& strValue = fields[nElement];
            strValue.assign(reinterpret_cast<const char*>(pData + nPos), nLength);
            // A UID or title holding a NUL inside would read as the text before it.
            std::string strText;
            if ((nForm == enumFormUID || nForm == enumFormTitle) && !PDUBytes::TextFromWire(strValue, strText))
                return DecodeFailure(errorlog, FormatString("Element (0000,%04X) holds a NUL byte inside its text", nElement));
        }
        nPos += nLength;
    }
    if (!bGroupLength) return DecodeFailure(errorlog, "Missing Command Group Length");
    const auto itField = fields.find(enumCommandField);
    if (itField == fields.end()) return DecodeFailure(errorlog, "Missing Command Field");
    const uint16_t nField = LE16(reinterpret_cast<const uint8_t*>(itField->second.data()));
    std::unique_ptr<CommandFragmentItemBase> command = MakeCommand(nField);
    if (!command) return DecodeFailure(errorlog, FormatString("Unknown Command Field 0x%04X", nField));
    command->m_fields = std::move(fields);
    // Any data set type other than "none" reads as present.
    if (command->HasDataSet()) command->SetDataSetPresent(true);
    if (!command->IsValid())
        return DecodeFailure(errorlog, FormatString("Command 0x%04X lacks a required field or has the wrong data set type", nField));
    return command;
}

CEchoRQ::CEchoRQ()
    : CommandFragmentItemBase(enumCEchoRQ, {enumAffectedSopClassUID, enumMessageID}, 0)
{
    SetAffectedSopClassUID(uidVerificationSopClass());
}
CEchoRQ::~CEchoRQ() = default;

ResponseBase::ResponseBase(uint16_t nCommandField, int32_t nDataSet)
    : CommandFragmentItemBase(nCommandField, {enumMessageIDBeingRespondedTo, enumStatus}, nDataSet)
{
}
ResponseBase::~ResponseBase() = default;

uint16_t ResponseBase::GetStatus() const
{
    uint16_t n = 0;
    return GetNumber(enumStatus, n) ? n : 0;
}

CEchoRSP::CEchoRSP() : ResponseBase(enumCEchoRSP, 0) {}
CEchoRSP::~CEchoRSP() = default;

CStoreRQ::CStoreRQ()
    : CommandFragmentItemBase(enumCStoreRQ, {enumAffectedSopClassUID, enumMessageID, enumPriority, enumAffectedSopInstanceUID},
                              1)
{
    SetNumber(enumPriority, enumPriorityMedium);
    m_dataFile.OpenReadingWriting(std::string());
}

CStoreRQ::CStoreRQ(const CStoreRQ& rq) : CommandFragmentItemBase(rq), m_dataFile(rq.m_dataFile) {}

CStoreRQ::~CStoreRQ() = default;

uint64_t CStoreRQ::GetHeldDataSize() const { return const_cast<MemoryFile&>(m_dataFile).GetSize(); }

CStoreRSP::CStoreRSP() : ResponseBase(enumCStoreRSP, 0) {}
CStoreRSP::~CStoreRSP() = default;

CFindRQ::CFindRQ() : CommandFragmentItemBase(enumCFindRQ, {enumAffectedSopClassUID, enumMessageID, enumPriority}, 1)
{
    SetNumber(enumPriority, enumPriorityMedium);
}
CFindRQ::~CFindRQ() = default;

CFindRSP::CFindRSP() : ResponseBase(enumCFindRSP, -1) {}
CFindRSP::~CFindRSP() = default;

CGetRQ::CGetRQ() : CommandFragmentItemBase(enumCGetRQ, {enumAffectedSopClassUID, enumMessageID, enumPriority}, 1)
{
    SetNumber(enumPriority, enumPriorityMedium);
}
CGetRQ::~CGetRQ() = default;

RetrieveResponseBase::RetrieveResponseBase(uint16_t nCommandField) : ResponseBase(nCommandField, -1) {}
RetrieveResponseBase::~RetrieveResponseBase() = default;

void RetrieveResponseBase::SetSuboperations(uint16_t nRemaining, uint16_t nCompleted, uint16_t nFailed,
                                            uint16_t nWarning)
{
    SetNumber(enumNumberOfRemainingSuboperations, nRemaining);
    SetNumber(enumNumberOfCompletedSuboperations, nCompleted);
    SetNumber(enumNumberOfFailedSuboperations, nFailed);
    SetNumber(enumNumberOfWarningSuboperations, nWarning);
}

CGetRSP::CGetRSP() : RetrieveResponseBase(enumCGetRSP) {}
CGetRSP::~CGetRSP() = default;

CMoveRQ::CMoveRQ()
    : CommandFragmentItemBase(enumCMoveRQ, {enumAffectedSopClassUID, enumMessageID, enumPriority, enumMoveDestination}, 1)
{
    SetNumber(enumPriority, enumPriorityMedium);
}
CMoveRQ::~CMoveRQ() = default;

CMoveRSP::CMoveRSP() : RetrieveResponseBase(enumCMoveRSP) {}
CMoveRSP::~CMoveRSP() = default;

CCancelRQ::CCancelRQ() : CommandFragmentItemBase(enumCCancelRQ, {enumMessageIDBeingRespondedTo}, 0) {}
CCancelRQ::~CCancelRQ() = default;

STATUS_CLASS GetStatusClass(uint32_t nStatus)
{
    if (nStatus == 0x0000) return enumStatusSuccess;
    if (nStatus == 0xFF00 || nStatus == 0xFF01) return enumStatusPending;
    if (nStatus == 0xFE00) return enumStatusCancel;
    if (nStatus == 0x0001 || nStatus == 0x0107 || nStatus == 0x0116 || (nStatus & 0xF000) == 0xB000)
        return enumStatusWarning;
    return enumStatusFailure;
}

}  // namespace Network

namespace {

struct StatusText {
    uint32_t nStatus;
    const char* pText;
};

const StatusText kStatusTexts[] = {
    {0x0000, "Success"},
    {0x0105, "Attribute not found "},
    {0x0107, "Attribute list error"},
    {0x0110, "Processing Failure"},
    {0x0111, "Duplicate SOP Instance"},
    {0x0112, " SOP Instance UID not found"},
    {0x0117, "Invalid SOP Instance UID"},
    {0x0118, "SOP Class UID not found"},
    {0x0119, "Class-Instance conflict"},
    {0x0120, "Missing attribute"},
    {0x0121, "Mistyped argument"},
    {0x0122, "Refused: SOP Class not supported"},
    {0x0124, "Refused: Not authorized"},
    {0x0210, "Duplicate invocation"},
    {0x0211, "Unknown operation"},
    {0x0213, "Resource limitation"},
    {0xA700, "Refused: Out of resources"},
    {0xA701, "Refused: Out of resources - Unable to calculate number of matches"},
    {0xA702, "Refused: Out of resources - Unable to perform sub-operations"},
    {0xA900, "Data does not match SOP Class"},
    {0xB000, "Coercion of data elements"},
    {0xB006, "Data elements discarded"},
    {0xB007, "Data does not match SOP Class"},
    {0xC000, "Cannot understand"},
    {0xFE00, "Cancel"},
    {0xFF00, "Pending"},
    {0xFF01, "Pending with warning"},
};

}  // namespace

DcsString& GetStatusText(DcsString& str, uint32_t nStatus)
{
    for (const StatusText& row : kStatusTexts) {
        if (row.nStatus == nStatus) {
            str = row.pText;
            return str;
        }
    }
    if ((nStatus & 0xFFFFF000u) == 0xC000u)
        FormatString(str, "Cannot understand (0x%04X)", static_cast<unsigned>(nStatus));
    else
        str = "<Unknown Status Enumeration>";
    return str;
}

}  // namespace ZORVA
