// The client's DICOS sessions: the A-ASSOCIATE-RQ it builds, the judging of the
// answer, the release and the abort, and the presentation context table.
#include <string>

#include "modules/SopClassUID.h"
#include "network/client/IDcsClientImpl.h"
#include "network/protocol/ProtocolUIDs.h"
#include "network/transport/PDUTransport.h"

namespace ZORVA {
namespace Network {

namespace {

std::string Text(const DcsString& ds) { return ds.Get() != nullptr ? ds.Get() : ""; }

void AddError(ErrorLog& errorlog, const std::string& str) { errorlog.AddError(DcsString(str.c_str())); }

// The SOP classes of each flag bit, in order ("501" stands for the DICOS root).
const char* const kFlagClasses[8][12] = {
    {".1", ".1.1", ".1.2", ".1.3", ".7.1", ".7.2", ".7.3", ".7.4", ".8.1", ".8.2", ".8.3", ".8.4"},
    {".4", ".4.1", ".4.2", ".4.3"},
    {".5", ".5.1", ".5.2", ".5.3"},
    {".2.2", ".2.2.1", ".2.2.2", ".2.2.3"},
    {".2.1", ".2.1.1", ".2.1.2", ".2.1.3"},
    {".6"},
    {".3"},
    {}};
const char* const kDicosRoot = "1.2.840.10008.5.1.4.1.1.501";

// The P-DATA-TF PDUs passed over while a release waits for its answer.
const int kMaxPDataBeforeRelease = 1024;

// The transfer-syntax constants are read when a request is made, never copied at
// start-up: their own start-up order across units is not fixed.

}  // namespace

// ---------------------------------------------------------------- the request

void IDcsClientImpl::GetOfferedTransferSyntaxes(Array1D<DcsUniqueIdentifier>& vTransferSyntaxes) const
{
    const char* const kJpegLossless = ProtocolUIDs::kJpegLossless;
    const char* const kExplicitLittle = ProtocolUIDs::kExplicitLittleEndian;
    const char* const kExplicitExtended = ProtocolUIDs::kExplicitLittleEndianExtended;
    const char* const kImplicitLittle = ProtocolUIDs::kImplicitLittleEndian;
    const char* const kPrioritized[] = {kJpegLossless, kExplicitLittle, kExplicitExtended, kImplicitLittle};
    const char* const kAllowed[] = {kExplicitLittle, kExplicitExtended, kImplicitLittle, kJpegLossless};
    const char* const kDisabled[] = {kExplicitLittle, kExplicitExtended, kImplicitLittle};
    const char* const* pList = m_nDataCompression == 1 ? kPrioritized : m_nDataCompression == 2 ? kAllowed : kDisabled;
    const uint32_t nCount = (m_nDataCompression == 1 || m_nDataCompression == 2) ? 4 : 3;
    if (vTransferSyntaxes.GetSize() != nCount) vTransferSyntaxes.SetSize(nCount, false);
    for (uint32_t i = 0; i < nCount && i < vTransferSyntaxes.GetSize(); ++i)
        vTransferSyntaxes[i] = DcsUniqueIdentifier(pList[i]);
}

bool IDcsClientImpl::SelectTransferSyntaxes(const DcsUniqueIdentifier& uidSopClass,
                                            const Array1D<DcsUniqueIdentifier>& vOffered,
                                            Array1D<DcsUniqueIdentifier>& vSelected) const
{
    vSelected.FreeMemory();
    if (vOffered.GetSize() == 0) return false;
    const bool bKeepJpeg = Is16BitPixelDataSopClassUID(uidSopClass);
    for (uint32_t i = 0; i < vOffered.GetSize(); ++i)
        if (bKeepJpeg || !(vOffered[i] == ProtocolUIDs::kJpegLossless)) vSelected.Add(vOffered[i]);
    return true;
}

bool IDcsClientImpl::BuildAssociateRequest(int nSopClassUIDs, RequestAssociatePDU& request,
                                           RequestedContextMap& mapRequested)
{
    Array1D<DcsUniqueIdentifier> vClasses;
    for (int nBit = 0; nBit < 8; ++nBit) {
        if ((nSopClassUIDs & (1 << nBit)) == 0) continue;
        if (nBit == 7) {
            vClasses.Add(DcsUniqueIdentifier(kVerificationSopClassUID));
            continue;
        }
        for (const char* pSuffix : kFlagClasses[nBit])
            if (pSuffix != nullptr) vClasses.Add(DcsUniqueIdentifier((std::string(kDicosRoot) + pSuffix).c_str()));
    }
    for (const DcsUniqueIdentifier& uid : m_setSopClassUIDs) vClasses.Add(uid);
    return BuildRequestBody(request, vClasses, mapRequested);
}

bool IDcsClientImpl::BuildAssociateRequest(const DcsUniqueIdentifier& uidSopClass, RequestAssociatePDU& request)
{
    Array1D<DcsUniqueIdentifier> vClasses;
    vClasses.Add(uidSopClass);
    RequestedContextMap mapRequested;
    return BuildRequestBody(request, vClasses, mapRequested);
}

bool IDcsClientImpl::BuildRequestBody(RequestAssociatePDU& request, const Array1D<DcsUniqueIdentifier>& vSopClassUIDs,
                                      RequestedContextMap& mapRequested)
{
    request.FreeMemory();
    mapRequested.clear();
    if (!request.SetCallingApplicationEntity(m_aeSource)) {
        m_errorlog.AddError(DcsString("Invalid source application name"));
        return false;
    }
    if (!request.SetCalledApplicationEntity(m_aeDestination)) {
        m_errorlog.AddError(DcsString("Invalid destination application name"));
        return false;
    }
    request.SetImplementationClassUID(DcsUniqueIdentifier(kImplementationClassUID));
    request.SetImplementationVersionName(DcsShortString("1.0.1"));
    Array1D<DcsUniqueIdentifier> vOffered;
    GetOfferedTransferSyntaxes(vOffered);
    if (m_nMaxPDULength != 0) request.SetMaximumLength(m_nMaxPDULength);

    if (!m_dsUserName.IsEmpty()) {
        const bool bPasscode = !m_dsPasscode.IsEmpty();
        const bool bSet = bPasscode ? request.SetUserIdentityUserNameAndPasscode(m_dsUserName, m_dsPasscode)
                                    : request.SetUserIdentityUserName(m_dsUserName);
        if (!bSet) {
            request.FreeMemory();
            return false;
        }
        if (bPasscode && !m_bUseSsl)
            m_errorlog.AddWarning(DcsString("The user identity's passcode is sent without TLS: anyone on the path "
                                            "can read it (BuildAssociateRequest)"));
    }

    // IDs 1, 3, ... 255: past the 128th class no ID is left, and the class is refused
    // rather than given an ID already in use.
    m_nNextPresentationContextID = m_nFirstPresentationContextID;
    uint32_t nNextID = m_nFirstPresentationContextID;
    uint32_t nAdded = 0;
    for (uint32_t i = 0; i < vSopClassUIDs.GetSize(); ++i) {
        const DcsUniqueIdentifier& uid = vSopClassUIDs[i];
        Array1D<DcsUniqueIdentifier> vSelected;
        SelectTransferSyntaxes(uid, vOffered, vSelected);
        if (nNextID <= 255 &&
            request.AddPresentationContext(static_cast<uint8_t>(nNextID), uid, vSelected)) {
            ++nAdded;
            mapRequested.insert(std::make_pair(static_cast<uint8_t>(nNextID), uid));
            nNextID += 2;
            if (nNextID <= 255) m_nNextPresentationContextID = static_cast<uint8_t>(nNextID);
        } else {
            AddError(m_errorlog, FormatString("Unable to add presentation context item: SOP Class UID = %s, "
                                              "Presentation Context ID = %i",
                                              Text(uid).c_str(), static_cast<int>(nNextID)));
        }
    }
    OnPresentationContextsAdded(request, vSopClassUIDs);
    if (nAdded < vSopClassUIDs.GetSize()) {
        m_errorlog.AddError(DcsString("Failed to add all presentation context items"));
        request.FreeMemory();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the session

bool IDcsClientImpl::StartDicosSession(int nSopClassUIDs)
{
    RequestAssociatePDU request(GetApplicationContextName());
    BeginSessionStart();
    RequestedContextMap mapRequested;
    if (!BuildAssociateRequest(nSopClassUIDs, request, mapRequested)) return false;
    if (!NegotiateAssociation(request, mapRequested)) return false;
    if (m_nResult == IClient::enumResultNone) {
        m_nSessionState = 1;
        return true;
    }
    ReleaseAssociation();
    return false;
}

void IDcsClientImpl::BeginSessionStart()
{
    m_mapPresentationContexts.clear();
    m_nMessageID = 0;
    m_nNextPresentationContextID = m_nFirstPresentationContextID;
    m_bSending = 0;
    m_errorlog.FreeMemory();
    m_nResult = IClient::enumResultNone;
}

bool IDcsClientImpl::StartDicosSession(const DcsUniqueIdentifier& uidSopClass)
{
    BeginSessionStart();
    if (!RequestAssociation(uidSopClass)) return false;
    m_nSessionState = 1;
    return true;
}

bool IDcsClientImpl::RequestAssociation(const DcsUniqueIdentifier& uidSopClass)
{
    RequestAssociatePDU request(GetApplicationContextName());
    m_nResult = IClient::enumResultNone;
    if (!BuildAssociateRequest(uidSopClass, request)) {
        m_nResult = IClient::enumResultFailed;
        return false;
    }
    RequestedContextMap mapRequested;
    mapRequested.insert(std::make_pair(m_nFirstPresentationContextID, uidSopClass));
    if (!NegotiateAssociation(request, mapRequested)) return false;
    if (m_nResult != IClient::enumResultNone) {
        ReleaseAssociation();
        return false;
    }
    return true;
}

// Every send goes in one attempt that gives up once the server took no byte for the
// write time-out, and the answer must come within the read time-out: a server that
// stops answering or reading holds the client no longer than that. A malformed answer
// ends the association with an A-ABORT and the connection at once (what is left of it
// on the wire would be taken for the next PDU).
bool IDcsClientImpl::NegotiateAssociation(RequestAssociatePDU& request, const RequestedContextMap& mapRequested)
{
    m_uidServerImplementationClass.FreeMemory();
    m_dsServerImplementationVersion.FreeMemory();
    if (!SendPDUOnSocket(request, m_socket, m_errorlog, false)) {
        m_errorlog.AddError(DcsString("Failed to send A-Associate-RQ"));
        m_nResult = IClient::enumResultFailed;
        return false;
    }
    const WaitDeadline deadline = AnswerDeadline();
    PDUHeader header;
    if (!ReceivePDUHeaderBy(header, m_socket, m_errorlog, deadline)) {
        m_errorlog.AddError(DcsString("Failed to receive PDU header"));
        m_nResult = IClient::enumResultFailed;
        // No answer in time: the association is in no known state.
        AbortAndClose(Abort::enumReasonNotSpecified);
        return false;
    }
    switch (header.GetPDUType()) {
    case PDUBase::enumPDUAssociateAC: {
        AcceptAssociatePDU accept(GetApplicationContextName());
        MemoryFile body;
        int32_t nFlags = 0;
        const bool bReceived = ReceivePDUBodyBy(header, m_socket, m_errorlog, deadline, body);
        if (!bReceived || !accept.Read(body, header, m_errorlog, nFlags)) {
            m_errorlog.AddError(DcsString("Failed to receive A-Associate-AC PDU"));
            m_nResult = IClient::enumResultFailed;
            AbortAndClose(bReceived ? Abort::enumInvalidPDUParameterValue : Abort::enumReasonNotSpecified);
            return false;
        }
        if (!JudgeAccept(accept, mapRequested)) {
            m_nResult = IClient::enumResultFailed;
            AbortAndClose(Abort::enumInvalidPDUParameterValue);
            return false;
        }
        return true;
    }
    case PDUBase::enumPDUAssociateRJ:
    case PDUBase::enumPDUAbort: {
        const bool bAbort = header.GetPDUType() == PDUBase::enumPDUAbort;
        RejectAssociatePDU reject;
        Abort abort;
        DcsString dsText;
        const bool bRead = bAbort ? ReceiveDescribed(abort, header, m_socket, m_errorlog, dsText, deadline)
                                  : ReceiveDescribed(reject, header, m_socket, m_errorlog, dsText, deadline);
        m_errorlog.AddError(bRead ? dsText
                                  : DcsString(bAbort ? "Failed to receive A-Abort PDU"
                                                     : "Failed to receive A-Associate-RJ PDU"));
        m_nResult = IClient::enumResultFailed;
        // After an A-ABORT the association is gone: the connection goes with it. So it
        // does after an answer that could not be read.
        if (bAbort || !bRead) CloseAndClearSession();
        return false;
    }
    default:
        AddError(m_errorlog, FormatString("Unexpected PDU received (0x%04X). Expected A-Associate-AC, "
                                          "A-Associate-RJ, or A-Abort.",
                                          static_cast<unsigned>(header.GetPDUType())));
        m_nResult = IClient::enumResultFailed;
        AbortAndClose(Abort::enumUnexpectedPDU);
        return false;
    }
}

bool IDcsClientImpl::JudgeAccept(const AcceptAssociatePDU& accept, const RequestedContextMap& mapRequested)
{
    m_uidServerImplementationClass = accept.GetImplementationClassUID();
    m_dsServerImplementationVersion = accept.GetImplementationVersionName();
    const uint32_t nItems = accept.GetNumberOfPresentationContextItems();
    if (nItems != mapRequested.size()) {
        m_errorlog.AddError(DcsString("Unexpected number of Presentation Context Items"));
        return false;
    }
    for (uint32_t i = 0; i < nItems; ++i) {
        uint8_t nResult = 0, nID = 0;
        DcsUniqueIdentifier uidTransferSyntax;
        if (!accept.GetPresentationContext(i, nResult, nID, uidTransferSyntax)) {
            AddError(m_errorlog, FormatString("Unable to find Presentation Context Item (Index = %i)", static_cast<int>(i)));
            return false;
        }
        // A rejected item's transfer syntax has no meaning.
        if (nResult == 0 && (uidTransferSyntax.IsEmpty() || !uidTransferSyntax.IsValid())) {
            AddError(m_errorlog, FormatString("Invalid transfer syntax: %s", Text(uidTransferSyntax).c_str()));
            return false;
        }
        const auto requested = mapRequested.find(nID);
        if (requested == mapRequested.end()) {
            AddError(m_errorlog, FormatString("Unable to find SOP Class UID for Presentation Context ID %i",
                                              static_cast<int>(nID)));
            return false;
        }
        NegotiatedPresentationContext context;
        context.nPresentationContextID = nID;
        context.uidTransferSyntax = uidTransferSyntax;
        context.uidAbstractSyntax = requested->second;
        context.nResult = nResult;
        m_mapPresentationContexts.insert(std::make_pair(nID, context));
    }
    // The server's maximum (0: no limit) bounds what the client sends; it is kept apart
    // from what the request advertised, which bounds what the server sends.
    const uint32_t nServerMax = accept.GetMaximumLength();
    if (nServerMax != 0 && nServerMax < m_nMinimumMaxPDULength) {
        m_errorlog.AddError(DcsString("A-Associate-AC maximum size for data PDU too small"));
        return false;
    }
    m_nServerMaxPDULength = nServerMax;
    OnAssociateAccepted(accept);
    // Rejected contexts are a proper answer: the association is released.
    for (const auto& entry : m_mapPresentationContexts) {
        const NegotiatedPresentationContext& context = entry.second;
        if (context.nResult == 0) continue;
        m_nResult = IClient::enumResultFailed;
        switch (context.nResult) {
        case 1:
            m_errorlog.AddError(DcsString("User name and/or passcode rejected by host"));
            break;
        case 3:
            AddError(m_errorlog,
                     FormatString("SOP Class UID (%s) rejected by host", Text(context.uidAbstractSyntax).c_str()));
            break;
        case 4:
            AddError(m_errorlog, FormatString("Transfer syntax (%s) rejected by host (SOP Class UID: %s)",
                                              Text(context.uidTransferSyntax).c_str(),
                                              Text(context.uidAbstractSyntax).c_str()));
            break;
        default:
            AddError(m_errorlog, FormatString("Rejected by host. No reason provided. (SOP Class UID: %s)",
                                              Text(context.uidAbstractSyntax).c_str()));
            break;
        }
    }
    return true;
}

bool IDcsClientImpl::StopDicosSession()
{
    if (m_nSessionState != 0) ReleaseAssociation();
    m_nSessionState = 0;
    return true;
}

bool IDcsClientImpl::ReleaseAssociation()
{
    ReleaseRQ request;
    if (!m_socket.IsConnected() || !SendPDUOnSocket(request, m_socket, m_errorlog, false)) return false;
    // The A-RELEASE-RP, and whatever comes before it, within the read time-out.
    const WaitDeadline deadline = AnswerDeadline();
    PDUHeader header;
    if (!ReceivePDUHeaderBy(header, m_socket, m_errorlog, deadline)) return false;
    // Answers still on their way (the client manager reads none) come before the
    // A-RELEASE-RP; a bounded number of them is passed over.
    for (int i = 0; i < kMaxPDataBeforeRelease && header.GetPDUType() == PDUBase::enumPDUDataTF; ++i) {
        MemoryFile skipped;
        if (!ReceivePDUBodyBy(header, m_socket, m_errorlog, deadline, skipped) ||
            !ReceivePDUHeaderBy(header, m_socket, m_errorlog, deadline)) {
            AbortAndClose(Abort::enumReasonNotSpecified);
            return false;
        }
    }
    ResetAnswers();
    if (header.GetPDUType() == PDUBase::enumPDUReleaseRP) {
        ReleaseRP reply;
        if (ReceivePDUBy(reply, header, m_socket, m_errorlog, deadline)) return true;
        CloseAndClearSession();
        return false;
    }
    if (header.GetPDUType() == PDUBase::enumPDUAbort) {
        Abort abort;
        DcsString dsText;
        if (ReceiveDescribed(abort, header, m_socket, m_errorlog, dsText, deadline)) m_errorlog.AddError(dsText);
        CloseAndClearSession();
        return false;
    }
    AddError(m_errorlog, FormatString("Expected A-Release-RP PDU. Received %s PDU Type %i (ReleaseAssociation)",
                                      Text(GetPDUTypeName(header.GetPDUType())).c_str(),
                                      static_cast<int>(header.GetPDUType())));
    AbortAndClose(Abort::enumUnexpectedPDU);
    return false;
}

void IDcsClientImpl::ReleaseAndDisconnect()
{
    if (!m_socket.IsConnected()) return;
    ReleaseAssociation();
    CloseAndClearSession();
}

void IDcsClientImpl::CloseAndClearSession()
{
    if (m_socket.IsConnected()) {
        m_socket.Close(Socket::kConnectWaitMs);
        OnDisconnected();
    }
    m_mapPresentationContexts.clear();
    m_nMessageID = 0;
    m_nNextPresentationContextID = m_nFirstPresentationContextID;
    ResetAnswers();
}

void IDcsClientImpl::AbortAndClose(int32_t nReason)
{
    Abort abort;
    if (!abort.SetSourceAndReason(Abort::enumSourceServiceProvider, nReason))
        abort.SetSourceAndReason(Abort::enumSourceServiceProvider, Abort::enumReasonNotSpecified);
    if (m_socket.IsConnected()) {
        ErrorLog ignored;
        SendPDUOnSocket(abort, m_socket, ignored, false);
    }
    CloseAndClearSession();
}

bool IDcsClientImpl::ConnectAndRequestAssociation(const DcsUniqueIdentifier& uidSopClass)
{
    if (!OpenConnection()) return false;
    if (RequestAssociation(uidSopClass)) return true;
    CloseConnection();
    return false;
}

// ---------------------------------------------------------------- the table

bool IDcsClientImpl::GetTransferSyntax(uint8_t nID, DcsUniqueIdentifier& uidTransferSyntax) const
{
    const auto found = m_mapPresentationContexts.find(nID);
    if (found == m_mapPresentationContexts.end()) {
        uidTransferSyntax.FreeMemory();
        return false;
    }
    uidTransferSyntax = found->second.uidTransferSyntax;
    return true;
}

bool IDcsClientImpl::GetTransferSyntax(const DcsUniqueIdentifier& uidSopClass,
                                       DcsUniqueIdentifier& uidTransferSyntax) const
{
    uint8_t nID = 0;
    if (!GetPresentationContextID(uidSopClass, nID)) {
        uidTransferSyntax.FreeMemory();
        return false;
    }
    return GetTransferSyntax(nID, uidTransferSyntax);
}

bool IDcsClientImpl::GetPresentationContextID(const DcsUniqueIdentifier& uidSopClass, uint8_t& nID) const
{
    for (const auto& entry : m_mapPresentationContexts) {
        if (entry.second.uidAbstractSyntax == uidSopClass) {
            nID = entry.first;
            return true;
        }
    }
    return false;
}

bool IDcsClientImpl::HasPresentationContextID(uint8_t nID) const { return m_mapPresentationContexts.count(nID) != 0; }

bool IDcsClientImpl::IsSopClassAccepted(const DcsUniqueIdentifier& uidSopClass) const
{
    for (const auto& entry : m_mapPresentationContexts)
        if (entry.second.uidAbstractSyntax.IsEqualIgnoreCase(uidSopClass)) return entry.second.nResult == 0;
    return false;
}

bool IDcsClientImpl::HasAnyOf(const char* const* ppUIDs, uint32_t nCount) const
{
    for (const auto& entry : m_mapPresentationContexts)
        for (uint32_t i = 0; i < nCount; ++i)
            if (entry.second.uidAbstractSyntax == ppUIDs[i]) return true;
    return false;
}

}  // namespace Network
}  // namespace ZORVA
