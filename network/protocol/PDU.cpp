// The PDU header, the PDU base, the type names, and the A-ASSOCIATE-RJ, A-RELEASE and
// A-ABORT PDUs.
#include "network/protocol/PDU.h"

#include "network/protocol/PDUBytes.h"

namespace ZORVA {
namespace Network {

using PDUBytes::kShortBodySize;

PDUHeader::PDUHeader() : m_nPDUType(0), m_nPDULength(0) {}

bool PDUHeader::Read(MemoryFile& file)
{
    if (!file.HasBytesLeft(kSize)) return false;
    uint8_t nType = 0, nReserved = 0;
    uint32_t nLength = 0;
    if (!file.Read(nType) || !file.Read(nReserved) || !file.Read(nLength)) return false;
    m_nPDUType = nType;
    m_nPDULength = nLength;
    return true;
}

PDUBase::PDUBase(uint8_t nPDUType) : m_nPDUType(nPDUType) {}
PDUBase::~PDUBase() = default;

DcsString GetPDUTypeName(uint32_t nTypeCode)
{
    switch (nTypeCode & 0xFF) {
        case 0x01: return DcsString("A-Associate-RQ");
        case 0x02: return DcsString("A-Associate-AC");
        case 0x03: return DcsString("A-Associate-RJ");
        case 0x04: return DcsString("P-DATA-TF");
        case 0x05: return DcsString("A-Release-RQ");
        case 0x06: return DcsString("A-Release-RP");
        case 0x07: return DcsString("A-Abort");
        case 0x10: return DcsString("Application Context");
        case 0x20: return DcsString("Presentation Context RQ");
        case 0x21: return DcsString("Presentation Context AC");
        case 0x30: return DcsString("Abstract Syntax RQ");
        case 0x40: return DcsString("Transfer Syntax");
        case 0x50: return DcsString("User Information");
        case 0x51: return DcsString("Maximum Length");
        case 0x52: return DcsString("Implementation Class UID RQ");
        case 0x53: return DcsString("Asynchronous Operations");
        case 0x54: return DcsString("Role Selection Negotiation");
        case 0x55: return DcsString("Implementation Version Name RQ");
        case 0x56: return DcsString("Class Extended Negotiation");
        case 0x57: return DcsString("Class Common Extended Negotiation RQ");
        case 0x58: return DcsString("User Identity Extended Negotiation RQ");
        case 0x59: return DcsString("User Identity Extended Negotiation AC");
        default: return DcsString("<Unknown Type>");
    }
}

// ---------------------------------------------------------------- A-ASSOCIATE-RJ

namespace {

const char* RejectResultName(uint8_t nResult)
{
    switch (nResult) {
        case 1: return "rejected-permanent";
        case 2: return "rejected-transient";
        default: return nullptr;
    }
}

const char* RejectSourceName(uint8_t nSource)
{
    switch (nSource) {
        case 1: return "DICOM UL service-user";
        case 2: return "DICOM UL service-provider (ACSE related function)";
        case 3: return "DICOM UL service-provider (Presentation related function)";
        default: return nullptr;
    }
}

// The reason's name for its source; "reserved" for the values the source reserves;
// null outside the source's values. bNamedOnly leaves the reserved ones out.
const char* RejectReasonName(uint8_t nSource, uint8_t nReason, bool bNamedOnly = false)
{
    const char* pReserved = bNamedOnly ? nullptr : "reserved";
    switch (nSource) {
        case 1:
            switch (nReason) {
                case 1: return "no-reason-given";
                case 2: return "application-context-name-not-supported";
                case 3: return "calling-AE-title-not-recognized";
                case 4: case 5: case 6: return pReserved;
                case 7: return "called-AE-title-not-recognized";
                case 8: case 9: case 10: return pReserved;
                default: return nullptr;
            }
        case 2:
            switch (nReason) {
                case 1: return "no-reason-given";
                case 2: return "protocol-version-not-supported";
                default: return nullptr;
            }
        case 3:
            switch (nReason) {
                case 0: return pReserved;
                case 1: return "temporary-congestion";
                case 2: return "local-limit-exceeded";
                case 3: case 4: case 5: case 6: case 7: return pReserved;
                default: return nullptr;
            }
        default: return nullptr;
    }
}

}  // namespace

RejectAssociatePDU::RejectAssociatePDU() : PDUBase(enumPDUAssociateRJ), m_nResult(0), m_nSource(0), m_nReason(0)
{
}

RejectAssociatePDU::~RejectAssociatePDU() = default;

bool RejectAssociatePDU::SetRejection(int32_t nResult, int32_t nSource, int32_t nReason)
{
    if (nResult < 1 || nResult > 2 || nSource < 1 || nSource > 3 || nReason < 0 || nReason > 255) return false;
    if (RejectReasonName(static_cast<uint8_t>(nSource), static_cast<uint8_t>(nReason), true) == nullptr)
        return false;
    m_nResult = static_cast<uint8_t>(nResult);
    m_nSource = static_cast<uint8_t>(nSource);
    m_nReason = static_cast<uint8_t>(nReason);
    return true;
}

bool RejectAssociatePDU::ToString(DcsString& text) const
{
    const char* pSource = RejectSourceName(m_nSource);
    const char* pReason = RejectReasonName(m_nSource, m_nReason);
    const char* pResult = RejectResultName(m_nResult);
    if (pSource == nullptr || pReason == nullptr || pResult == nullptr) {
        text = "";
        return false;
    }
    FormatString(text, "Rejection: Source = %s, Reason = %s, Result = %s", pSource, pReason, pResult);
    return true;
}

void RejectAssociatePDU::FreeMemory()
{
    m_nResult = 0;
    m_nSource = 0;
    m_nReason = 0;
}

bool RejectAssociatePDU::Write(IFile& file, ErrorLog& errorlog) const
{
    if (RejectResultName(m_nResult) == nullptr || RejectSourceName(m_nSource) == nullptr) {
        errorlog.AddError("RejectAssociatePDU::Write - Result, source and reason not set");
        return false;
    }
    PDUBytes::Builder body;
    body.U8(0);
    body.U8(m_nResult);
    body.U8(m_nSource);
    body.U8(m_nReason);
    return PDUBytes::WritePDU(file, GetPDUType(), body, errorlog, "RejectAssociatePDU::Write");
}

bool RejectAssociatePDU::Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog)
{
    FreeMemory();
    std::vector<uint8_t> body;
    if (!PDUBytes::ReadBody(file, header, GetPDUType(), kShortBodySize, kShortBodySize, body, errorlog,
                            "RejectAssociatePDU::Read"))
        return false;
    DcsString message;
    if (RejectResultName(body[1]) == nullptr) {
        FormatString(message, "RejectAssociatePDU::Read - Invalid result %u", static_cast<unsigned>(body[1]));
    } else if (RejectSourceName(body[2]) == nullptr) {
        FormatString(message, "RejectAssociatePDU::Read - Invalid source %u", static_cast<unsigned>(body[2]));
    } else {
        m_nResult = body[1];
        m_nSource = body[2];
        m_nReason = body[3];
        return true;
    }
    errorlog.AddError(message);
    return false;
}

// ---------------------------------------------------------------- A-RELEASE-RQ/RP

ReleasePDUBase::ReleasePDUBase(uint8_t nPDUType) : PDUBase(nPDUType) {}
ReleasePDUBase::~ReleasePDUBase() = default;

void ReleasePDUBase::FreeMemory() {}

bool ReleasePDUBase::Write(IFile& file, ErrorLog& errorlog) const
{
    PDUBytes::Builder body;
    body.Fill(0, kShortBodySize);
    return PDUBytes::WritePDU(file, GetPDUType(), body, errorlog, "ReleasePDUBase::Write");
}

bool ReleasePDUBase::Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog)
{
    std::vector<uint8_t> body;
    return PDUBytes::ReadBody(file, header, GetPDUType(), kShortBodySize, kShortBodySize, body, errorlog,
                              "ReleasePDUBase::Read");
}

ReleaseRQ::ReleaseRQ() : ReleasePDUBase(enumPDUReleaseRQ) {}
ReleaseRP::ReleaseRP() : ReleasePDUBase(enumPDUReleaseRP) {}

// ---------------------------------------------------------------- A-ABORT

namespace {

bool IsAbortReason(int32_t nReason)
{
    return nReason == 0 || nReason == 1 || nReason == 2 || nReason == 4 || nReason == 5 || nReason == 6;
}

}  // namespace

Abort::Abort() : PDUBase(enumPDUAbort), m_bSet(false), m_nSource(0), m_nReason(0) {}
Abort::~Abort() = default;

bool Abort::SetSourceAndReason(int32_t nSource, int32_t nReason)
{
    if (nSource < 0 || nSource > 2 || !IsAbortReason(nReason)) return false;
    m_bSet = true;
    m_nSource = static_cast<uint8_t>(nSource);
    m_nReason = static_cast<uint8_t>(nReason);
    return true;
}

bool Abort::ToString(DcsString& text) const
{
    const char* pSource = m_nSource == 0 ? "DICOM UL User" : "DICOM UL Provider";
    const char* pReason = nullptr;
    switch (m_nReason) {
        case 0: pReason = "No Reason"; break;
        case 1: case 4: pReason = "Unrecognized PDU"; break;
        case 2: case 5: pReason = "Unexpected PDU"; break;
        case 6: pReason = "Invalid PDU Parameter"; break;
        default: break;
    }
    if (!m_bSet || m_nSource > 2 || pReason == nullptr) {
        text = "";
        return false;
    }
    FormatString(text, "Abort: Source = %s, Reason = %s", pSource, pReason);
    return true;
}

void Abort::FreeMemory()
{
    m_bSet = false;
    m_nSource = 0;
    m_nReason = 0;
}

bool Abort::Write(IFile& file, ErrorLog& errorlog) const
{
    if (!m_bSet) {
        errorlog.AddError("Abort::Write - Source and reason not set");
        return false;
    }
    const bool bUser = m_nSource == enumSourceServiceUser;
    PDUBytes::Builder body;
    body.U8(0);
    body.U8(0);
    body.U8(bUser ? static_cast<uint8_t>(enumSourceServiceUser) : static_cast<uint8_t>(enumSourceServiceProvider));
    body.U8(bUser ? 0 : m_nReason);
    return PDUBytes::WritePDU(file, GetPDUType(), body, errorlog, "Abort::Write");
}

bool Abort::Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog)
{
    FreeMemory();
    std::vector<uint8_t> body;
    if (!PDUBytes::ReadBody(file, header, GetPDUType(), kShortBodySize, kShortBodySize, body, errorlog,
                            "Abort::Read"))
        return false;
    const uint8_t nSource = body[2], nReason = body[3];
    DcsString message;
    if (nSource > 2) {
        FormatString(message, "Abort::Read - Invalid source %u", static_cast<unsigned>(nSource));
    } else if (nSource != enumSourceServiceUser && !IsAbortReason(nReason)) {
        FormatString(message, "Abort::Read - Invalid reason %u", static_cast<unsigned>(nReason));
    } else {
        m_bSet = true;
        m_nSource = nSource;
        m_nReason = nSource == enumSourceServiceUser ? 0 : nReason;
        return true;
    }
    errorlog.AddError(message);
    return false;
}

}  // namespace Network
}  // namespace ZORVA
