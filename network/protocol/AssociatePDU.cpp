// The fields of the A-ASSOCIATE-RQ and -AC, their checks, and the PDUs' write and
// read entry points (the wire form is in AssociatePDUWire.cpp).
#include "network/protocol/AssociatePDU.h"

#include <new>

#include "network/protocol/AssociatePDUImpl.h"

namespace ZORVA {
namespace Network {

namespace {

const uint32_t kFieldLimit = PDUBytes::kItemLimit;

// The bytes into the array; false, array empty, when it cannot be sized.
bool ToArray(const uint8_t* p, std::size_t n, Array1D<uint8_t>& v)
{
    if (!v.SetSize(static_cast<uint32_t>(n), false)) {
        v.FreeMemory();
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) v[static_cast<uint32_t>(i)] = p[i];
    return true;
}

bool ToArray(const std::string& str, Array1D<uint8_t>& v)
{
    return ToArray(reinterpret_cast<const uint8_t*>(str.data()), str.size(), v);
}

bool ToArray(const std::vector<uint8_t>& bytes, Array1D<uint8_t>& v) { return ToArray(bytes.data(), bytes.size(), v); }

}  // namespace

// ---------------------------------------------------------------- common

AssociatePDUCommon::AssociatePDUCommon(uint8_t nPDUType, const DcsUniqueIdentifier& uidApplicationContextName)
    : PDUBase(nPDUType)
{
    std::string strName;
    if (PDUBytes::UIDText(uidApplicationContextName, strName)) m_pImpl->m_strApplicationContextName = strName;
}

AssociatePDUCommon::AssociatePDUCommon(const AssociatePDUCommon& pdu) = default;
AssociatePDUCommon& AssociatePDUCommon::operator=(const AssociatePDUCommon& pdu) = default;
AssociatePDUCommon::~AssociatePDUCommon() = default;

void AssociatePDUCommon::FreeMemory() { m_pImpl->Reset(); }

bool AssociatePDUCommon::Write(IFile& file, ErrorLog& errorlog) const
{
    const bool bRequest = GetPDUType() == enumPDUAssociateRQ;
    const char* pOrigin = "AssociatePDUCommon::Write";
    try {
        PDUBytes::Builder body;
        if (!BuildAssociateBody(*m_pImpl, bRequest, body, errorlog, pOrigin)) return false;
        return PDUBytes::WritePDU(file, GetPDUType(), body, errorlog, pOrigin);
    } catch (const std::bad_alloc&) {
        errorlog.AddError("Failed allocating memory");
        return false;
    }
}

bool AssociatePDUCommon::Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog)
{
    int32_t nErrorFlags = 0;
    return Read(file, header, errorlog, nErrorFlags);
}

bool AssociatePDUCommon::Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog, int32_t& nErrorFlags)
{
    nErrorFlags = 0;
    const bool bRequest = GetPDUType() == enumPDUAssociateRQ;
    const char* pOrigin = bRequest ? "RequestAssociatePDU::Read" : "AcceptAssociatePDU::Read";
    try {
        // The fixed fields (68 bytes) at least; at most the association limit.
        std::vector<uint8_t> body;
        ImplAssociatePDUCommon record;
        const bool bRead = PDUBytes::ReadBody(file, header, GetPDUType(), 68, PDUBytes::kAssociateBodyLimit, body,
                                              errorlog, pOrigin) &&
                           ParseAssociateBody(body, bRequest, record, nErrorFlags, errorlog, pOrigin);
        PDUBytes::Wipe(body);
        if (bRead) {
            *m_pImpl = record;
            return true;
        }
    } catch (const std::bad_alloc&) {
        errorlog.AddError("Failed allocating memory");
    }
    m_pImpl->Reset();
    return false;
}

bool AssociatePDUCommon::SetApplicationContextName(const DcsUniqueIdentifier& uidName)
{
    std::string str;
    if (!PDUBytes::UIDText(uidName, str)) return false;
    m_pImpl->m_strApplicationContextName = str;
    return true;
}

DcsUniqueIdentifier AssociatePDUCommon::GetApplicationContextName() const
{
    return DcsUniqueIdentifier(m_pImpl->m_strApplicationContextName.c_str());
}

bool AssociatePDUCommon::SetCallingApplicationEntity(const DcsApplicationEntity& aeTitle)
{
    return PDUBytes::TitleText(aeTitle, m_pImpl->m_strCallingAE);
}

bool AssociatePDUCommon::SetCalledApplicationEntity(const DcsApplicationEntity& aeTitle)
{
    return PDUBytes::TitleText(aeTitle, m_pImpl->m_strCalledAE);
}

DcsApplicationEntity AssociatePDUCommon::GetCallingApplicationEntity() const
{
    return DcsApplicationEntity(m_pImpl->m_strCallingAE.c_str());
}

DcsApplicationEntity AssociatePDUCommon::GetCalledApplicationEntity() const
{
    return DcsApplicationEntity(m_pImpl->m_strCalledAE.c_str());
}

uint16_t AssociatePDUCommon::GetProtocolVersion() const { return m_pImpl->m_nProtocolVersion; }

void AssociatePDUCommon::SetMaximumLength(uint32_t nMaximumLength)
{
    m_pImpl->m_bHasMaximumLength = true;
    m_pImpl->m_nMaximumLength = nMaximumLength;
}

uint32_t AssociatePDUCommon::GetMaximumLength() const
{
    return m_pImpl->m_bHasMaximumLength ? m_pImpl->m_nMaximumLength : 0;
}

bool AssociatePDUCommon::HasMaximumLength() const { return m_pImpl->m_bHasMaximumLength; }

bool AssociatePDUCommon::SetImplementationClassUID(const DcsUniqueIdentifier& uidClass)
{
    return PDUBytes::UIDText(uidClass, m_pImpl->m_strImplementationClassUID);
}

DcsUniqueIdentifier AssociatePDUCommon::GetImplementationClassUID() const
{
    return DcsUniqueIdentifier(m_pImpl->m_strImplementationClassUID.c_str());
}

bool AssociatePDUCommon::SetImplementationVersionName(const DcsShortString& dsName)
{
    if (dsName.IsEmpty()) {
        m_pImpl->m_strImplementationVersionName.clear();
        return true;
    }
    if (!dsName.IsValid()) return false;
    const std::string str = PDUBytes::WireText(dsName);
    if (str.size() > 16) return false;
    m_pImpl->m_strImplementationVersionName = str;
    return true;
}

DcsShortString AssociatePDUCommon::GetImplementationVersionName() const
{
    return DcsShortString(m_pImpl->m_strImplementationVersionName.c_str());
}

void AssociatePDUCommon::SetAsynchronousOperationsWindow(uint16_t nInvoked, uint16_t nPerformed)
{
    m_pImpl->m_bHasAsyncWindow = true;
    m_pImpl->m_nAsyncInvoked = nInvoked;
    m_pImpl->m_nAsyncPerformed = nPerformed;
}

void AssociatePDUCommon::ClearAsynchronousOperationsWindow()
{
    m_pImpl->m_bHasAsyncWindow = false;
    m_pImpl->m_nAsyncInvoked = 0;
    m_pImpl->m_nAsyncPerformed = 0;
}

bool AssociatePDUCommon::HasAsynchronousOperationsWindow() const { return m_pImpl->m_bHasAsyncWindow; }

bool AssociatePDUCommon::GetAsynchronousOperationsWindow(uint16_t& nInvoked, uint16_t& nPerformed) const
{
    nInvoked = m_pImpl->m_nAsyncInvoked;
    nPerformed = m_pImpl->m_nAsyncPerformed;
    return m_pImpl->m_bHasAsyncWindow;
}

bool AssociatePDUCommon::AddRoleSelection(const DcsUniqueIdentifier& uidSopClass, uint8_t nSCURole,
                                          uint8_t nSCPRole)
{
    RoleSelectionRecord role;
    if (nSCURole > 1 || nSCPRole > 1 || !PDUBytes::UIDText(uidSopClass, role.strSopClassUID)) return false;
    role.nSCURole = nSCURole;
    role.nSCPRole = nSCPRole;
    m_pImpl->m_vRoles.push_back(role);
    return true;
}

uint32_t AssociatePDUCommon::GetNumberOfRoleSelections() const
{
    return static_cast<uint32_t>(m_pImpl->m_vRoles.size());
}

bool AssociatePDUCommon::GetRoleSelection(uint32_t nIndex, DcsUniqueIdentifier& uidSopClass, uint8_t& nSCURole,
                                          uint8_t& nSCPRole) const
{
    if (nIndex >= m_pImpl->m_vRoles.size()) return false;
    const RoleSelectionRecord& role = m_pImpl->m_vRoles[nIndex];
    uidSopClass = role.strSopClassUID.c_str();
    nSCURole = role.nSCURole;
    nSCPRole = role.nSCPRole;
    return true;
}

bool AssociatePDUCommon::FindRoleSelection(const DcsUniqueIdentifier& uidSopClass, uint8_t& nSCURole,
                                           uint8_t& nSCPRole) const
{
    const std::string str = PDUBytes::WireText(uidSopClass);
    for (const RoleSelectionRecord& role : m_pImpl->m_vRoles) {
        if (role.strSopClassUID == str) {
            nSCURole = role.nSCURole;
            nSCPRole = role.nSCPRole;
            return true;
        }
    }
    return false;
}

bool AssociatePDUCommon::AddExtendedNegotiation(uint8_t nItemType, const Array1D<uint8_t>& vValue)
{
    if ((nItemType != 0x56 && nItemType != 0x57) || vValue.GetSize() > kFieldLimit) return false;
    ExtendedNegotiationRecord record;
    record.nItemType = nItemType;
    if (vValue.GetSize() > 0) record.vValue.assign(vValue.GetBuffer(), vValue.GetBuffer() + vValue.GetSize());
    m_pImpl->m_vExtended.push_back(record);
    return true;
}

uint32_t AssociatePDUCommon::GetNumberOfExtendedNegotiations() const
{
    return static_cast<uint32_t>(m_pImpl->m_vExtended.size());
}

bool AssociatePDUCommon::GetExtendedNegotiation(uint32_t nIndex, uint8_t& nItemType, Array1D<uint8_t>& vValue) const
{
    if (nIndex >= m_pImpl->m_vExtended.size()) return false;
    nItemType = m_pImpl->m_vExtended[nIndex].nItemType;
    return ToArray(m_pImpl->m_vExtended[nIndex].vValue, vValue);
}

bool AssociatePDUCommon::SetUserIdentityUserName(const DcsString& dsUserName)
{
    const std::string strName = PDUBytes::WireText(dsUserName);
    if (dsUserName.IsEmpty() || !dsUserName.IsValid() || strName.empty() || strName.size() > kFieldLimit)
        return false;
    ImplAssociatePDUCommon& record = *m_pImpl;
    record.m_bHasUserIdentity = true;
    record.m_nUserIdentityType = enumUserIdentityUserName;
    record.m_primaryField.Assign(strName.data(), strName.size());
    record.m_secondaryField.Clear();
    return true;
}

bool AssociatePDUCommon::SetUserIdentityUserNameAndPasscode(const DcsString& dsUserName, const DcsString& dsPasscode)
{
    const std::string strName = PDUBytes::WireText(dsUserName);
    SecretBytes passcode;
    {
        std::string strPasscode = PDUBytes::WireText(dsPasscode);
        passcode.Assign(strPasscode.data(), strPasscode.size());
        PDUBytes::Wipe(strPasscode);
    }
    if (dsUserName.IsEmpty() || !dsUserName.IsValid() || dsPasscode.IsEmpty() || !dsPasscode.IsValid() ||
        strName.empty() || strName.size() > kFieldLimit || passcode.Get().empty() ||
        passcode.Get().size() > kFieldLimit)
        return false;
    ImplAssociatePDUCommon& record = *m_pImpl;
    record.m_bHasUserIdentity = true;
    record.m_nUserIdentityType = enumUserIdentityUserNameAndPasscode;
    record.m_primaryField.Assign(strName.data(), strName.size());
    record.m_secondaryField = passcode;
    return true;
}

bool AssociatePDUCommon::SetUserIdentity(uint8_t nType, const Array1D<uint8_t>& vPrimaryField,
                                         const Array1D<uint8_t>& vSecondaryField)
{
    if (nType < enumUserIdentityUserName || nType > enumUserIdentityJWT) return false;
    const uint32_t nPrimary = vPrimaryField.GetSize(), nSecondary = vSecondaryField.GetSize();
    if (nPrimary == 0 || nPrimary > kFieldLimit || nSecondary > kFieldLimit) return false;
    if ((nType == enumUserIdentityUserNameAndPasscode) != (nSecondary > 0)) return false;
    ImplAssociatePDUCommon& record = *m_pImpl;
    record.m_bHasUserIdentity = true;
    record.m_nUserIdentityType = nType;
    record.m_primaryField.Assign(vPrimaryField.GetBuffer(), nPrimary);
    if (nSecondary > 0)
        record.m_secondaryField.Assign(vSecondaryField.GetBuffer(), nSecondary);
    else
        record.m_secondaryField.Clear();
    return true;
}

void AssociatePDUCommon::SetUserIdentityPositiveResponseRequested(bool bRequested)
{
    m_pImpl->m_bPositiveResponseRequested = bRequested;
}

void AssociatePDUCommon::ClearUserIdentity()
{
    ImplAssociatePDUCommon& record = *m_pImpl;
    record.m_bHasUserIdentity = false;
    record.m_nUserIdentityType = 0;
    record.m_bPositiveResponseRequested = false;
    record.m_primaryField.Clear();
    record.m_secondaryField.Clear();
}

bool AssociatePDUCommon::HasUserIdentity() const { return m_pImpl->m_bHasUserIdentity; }

uint8_t AssociatePDUCommon::GetUserIdentityType() const
{
    return m_pImpl->m_bHasUserIdentity ? m_pImpl->m_nUserIdentityType : 0;
}

bool AssociatePDUCommon::IsUserIdentityPositiveResponseRequested() const
{
    return m_pImpl->m_bHasUserIdentity && m_pImpl->m_bPositiveResponseRequested;
}

bool AssociatePDUCommon::GetUserIdentityUserName(DcsString& dsUserName) const
{
    const uint8_t nType = GetUserIdentityType();
    if (nType != enumUserIdentityUserName && nType != enumUserIdentityUserNameAndPasscode) return false;
    dsUserName = m_pImpl->m_primaryField.Get().c_str();
    return true;
}

bool AssociatePDUCommon::GetUserIdentityPasscode(DcsString& dsPasscode) const
{
    if (GetUserIdentityType() != enumUserIdentityUserNameAndPasscode) return false;
    dsPasscode = m_pImpl->m_secondaryField.Get().c_str();
    return true;
}

bool AssociatePDUCommon::GetUserIdentityPrimaryField(Array1D<uint8_t>& vField) const
{
    return m_pImpl->m_bHasUserIdentity && ToArray(m_pImpl->m_primaryField.Get(), vField);
}

bool AssociatePDUCommon::GetUserIdentitySecondaryField(Array1D<uint8_t>& vField) const
{
    return m_pImpl->m_bHasUserIdentity && ToArray(m_pImpl->m_secondaryField.Get(), vField);
}

bool AssociatePDUCommon::SetUserIdentityServerResponse(const Array1D<uint8_t>& vResponse)
{
    if (vResponse.GetSize() > kFieldLimit) return false;
    m_pImpl->m_bHasServerResponse = true;
    m_pImpl->m_serverResponse.Assign(vResponse.GetBuffer(), vResponse.GetSize());
    return true;
}

void AssociatePDUCommon::ClearUserIdentityServerResponse()
{
    m_pImpl->m_bHasServerResponse = false;
    m_pImpl->m_serverResponse.Clear();
}

bool AssociatePDUCommon::HasUserIdentityServerResponse() const { return m_pImpl->m_bHasServerResponse; }

bool AssociatePDUCommon::GetUserIdentityServerResponse(Array1D<uint8_t>& vResponse) const
{
    return m_pImpl->m_bHasServerResponse && ToArray(m_pImpl->m_serverResponse.Get(), vResponse);
}

uint32_t AssociatePDUCommon::GetNumberOfPresentationContextItems() const
{
    return static_cast<uint32_t>(m_pImpl->m_vContexts.size());
}

// ---------------------------------------------------------------- request

RequestAssociatePDU::RequestAssociatePDU() : AssociatePDUCommon(enumPDUAssociateRQ, DcsUniqueIdentifier()) {}

RequestAssociatePDU::RequestAssociatePDU(const DcsUniqueIdentifier& uidApplicationContextName)
    : AssociatePDUCommon(enumPDUAssociateRQ, uidApplicationContextName)
{
}

RequestAssociatePDU::RequestAssociatePDU(const RequestAssociatePDU& pdu) = default;
RequestAssociatePDU& RequestAssociatePDU::operator=(const RequestAssociatePDU& pdu) = default;
RequestAssociatePDU::~RequestAssociatePDU() = default;

bool RequestAssociatePDU::AddPresentationContext(uint8_t nID, const DcsUniqueIdentifier& uidAbstractSyntax,
                                                 const Array1D<DcsUniqueIdentifier>& vTransferSyntaxes)
{
    PresentationContextRecord context;
    context.nID = nID;
    if ((nID & 1) == 0 || vTransferSyntaxes.GetSize() == 0 || !PDUBytes::UIDText(uidAbstractSyntax, context.strAbstractSyntax))
        return false;
    for (uint32_t i = 0; i < vTransferSyntaxes.GetSize(); ++i) {
        std::string str;
        if (!PDUBytes::UIDText(vTransferSyntaxes[i], str)) return false;
        context.vTransferSyntaxes.push_back(str);
    }
    m_pImpl->m_vContexts.push_back(context);
    return true;
}

bool RejectionForRequest(const RequestAssociatePDU& request, int32_t nReadFlags, RejectAssociatePDU& reject)
{
    if ((nReadFlags & AssociatePDUCommon::enumReadErrorProtocolVersion) != 0) {
        return reject.SetRejection(RejectAssociatePDU::enumRejectedPermanent,
                                   RejectAssociatePDU::enumSourceServiceProviderACSE,
                                   RejectAssociatePDU::enumACSEProtocolVersionNotSupported);
    }
    if ((nReadFlags & AssociatePDUCommon::enumReadErrorNoPresentationContext) != 0 ||
        request.GetNumberOfPresentationContextItems() == 0) {
        return reject.SetRejection(RejectAssociatePDU::enumRejectedPermanent,
                                   RejectAssociatePDU::enumSourceServiceUser, RejectAssociatePDU::enumUserNoReasonGiven);
    }
    return false;
}

bool RequestAssociatePDU::GetPresentationContext(uint32_t nIndex, uint8_t& nID, DcsUniqueIdentifier& uidAbstractSyntax,
                                                 Array1D<DcsUniqueIdentifier>& vTransferSyntaxes) const
{
    if (nIndex >= m_pImpl->m_vContexts.size()) return false;
    const PresentationContextRecord& context = m_pImpl->m_vContexts[nIndex];
    nID = context.nID;
    uidAbstractSyntax = context.strAbstractSyntax.c_str();
    const uint32_t nCount = static_cast<uint32_t>(context.vTransferSyntaxes.size());
    if (!vTransferSyntaxes.SetSize(nCount, false)) return false;
    for (uint32_t i = 0; i < nCount; ++i) vTransferSyntaxes[i] = context.vTransferSyntaxes[i].c_str();
    return true;
}

// ---------------------------------------------------------------- accept

AcceptAssociatePDU::AcceptAssociatePDU() : AssociatePDUCommon(enumPDUAssociateAC, DcsUniqueIdentifier()) {}

AcceptAssociatePDU::AcceptAssociatePDU(const DcsUniqueIdentifier& uidApplicationContextName)
    : AssociatePDUCommon(enumPDUAssociateAC, uidApplicationContextName)
{
}

AcceptAssociatePDU::AcceptAssociatePDU(const AcceptAssociatePDU& pdu) = default;
AcceptAssociatePDU& AcceptAssociatePDU::operator=(const AcceptAssociatePDU& pdu) = default;
AcceptAssociatePDU::~AcceptAssociatePDU() = default;

void AcceptAssociatePDU::SetFromRequest(const RequestAssociatePDU& request)
{
    ImplAssociatePDUCommon& record = *m_pImpl;
    record.Reset();
    record.m_strApplicationContextName = PDUBytes::WireText(request.GetApplicationContextName());
    record.m_strCalledAE = PDUBytes::WireText(request.GetCalledApplicationEntity());
    record.m_strCallingAE = PDUBytes::WireText(request.GetCallingApplicationEntity());
}

bool AcceptAssociatePDU::AddPresentationContext(uint8_t nID, uint8_t nResult,
                                                const DcsUniqueIdentifier& uidTransferSyntax)
{
    if ((nID & 1) == 0 || nResult > enumTransferSyntaxesNotSupported) return false;
    PresentationContextRecord context;
    context.nID = nID;
    context.nResult = nResult;
    std::string str;
    if (PDUBytes::UIDText(uidTransferSyntax, str)) {
        context.vTransferSyntaxes.push_back(str);
    } else if (nResult == enumAcceptance || !uidTransferSyntax.IsEmpty()) {
        return false;
    } else {
        context.vTransferSyntaxes.push_back(std::string());
    }
    m_pImpl->m_vContexts.push_back(context);
    return true;
}

bool AcceptAssociatePDU::GetPresentationContext(uint32_t nIndex, uint8_t& nResult, uint8_t& nID,
                                                DcsUniqueIdentifier& uidTransferSyntax) const
{
    if (nIndex >= m_pImpl->m_vContexts.size()) return false;
    const PresentationContextRecord& context = m_pImpl->m_vContexts[nIndex];
    nResult = context.nResult;
    nID = context.nID;
    uidTransferSyntax = context.vTransferSyntaxes.empty() ? "" : context.vTransferSyntaxes[0].c_str();
    return true;
}

}  // namespace Network
}  // namespace ZORVA
