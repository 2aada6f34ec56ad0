// The A-ASSOCIATE-RQ and A-ASSOCIATE-AC PDUs of the DICOS network protocol.
//
// Both carry, after the protocol version and the called and calling AE titles:
//   - the application context item (the application context name);
//   - the presentation context items: in a request an odd ID, the abstract syntax
//     and the transfer syntaxes offered; in an accept the ID, the result and the
//     transfer syntax chosen;
//   - the user information item: maximum length, implementation class UID and
//     version name, asynchronous operations window, SCP/SCU role selections, SOP
//     class (common) extended negotiations kept as bytes, and the user identity (in
//     a request its type 1 to 5 with the primary and secondary fields; in an accept
//     the server response).
// The layouts are those of the DICOM upper layer (see network/protocol/PDU.h for the
// byte order, the writers and the readers). A body is at most 64 KiB either way.
//
// Maximum length: the largest variable field of a P-DATA-TF that the sender of the
// PDU takes (the PDU length less the 6-byte header); 0 means no limit. Both PDUs
// advertise 1,048,576 until another value is set.
//
// The user identity's fields (the passcode among them) are wiped from memory when
// they are replaced, when the PDU is reset and when it is destroyed, and never reach
// a message.
#ifndef ZORVA_NETWORK_PROTOCOL_ASSOCIATEPDU_H
#define ZORVA_NETWORK_PROTOCOL_ASSOCIATEPDU_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"
#include "network/protocol/PDU.h"

namespace ZORVA {
namespace Network {

// What the A-ASSOCIATE-RQ and -AC share: every field but the presentation contexts,
// which each PDU adds and reads in its own form.
class AssociatePDUCommon : public PDUBase {
public:
    class ImplAssociatePDUCommon;

    // The bits that Read sets for an association that is well formed but cannot be
    // accepted as it is; the reader of a request chooses its answer from them.
    enum READ_ERROR_FLAGS {
        enumReadErrorNone = 0,
        enumReadErrorProtocolVersion = 1,       // bit 0 (version 1) of the protocol version clear
        enumReadErrorApplicationContext = 2,    // application context item missing or repeated
        enumReadErrorNoPresentationContext = 4, // no presentation context item
        enumReadErrorNoMaximumLength = 8        // no maximum length sub-item
    };
    // Types of the user identity of a request.
    enum USER_IDENTITY_TYPE {
        enumUserIdentityNone = 0,
        enumUserIdentityUserName = 1,
        enumUserIdentityUserNameAndPasscode = 2,
        enumUserIdentityKerberos = 3,
        enumUserIdentitySAML = 4,
        enumUserIdentityJWT = 5
    };
    // Results of a presentation context of an accept.
    enum PRESENTATION_CONTEXT_RESULT {
        enumAcceptance = 0,
        enumUserRejection = 1,
        enumNoReason = 2,
        enumAbstractSyntaxNotSupported = 3,
        enumTransferSyntaxesNotSupported = 4
    };

    // The maximum length both PDUs advertise until another is set.
    static constexpr uint32_t kDefaultMaximumLength = 1048576;

    ~AssociatePDUCommon() override;

    // Resets every field to its state after construction but the application
    // context name, which stays.
    void FreeMemory() override;
    // Writes the PDU. Refused, with the reason in the log: no application context
    // name, a request without both AE titles, no presentation context, no
    // implementation class UID, or an item or the whole body beyond its size limit.
    bool Write(IFile& file, ErrorLog& errorlog) const override;
    // Reads the body; the flags found are dropped.
    bool Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog) override;
    // Reads the body and sets nErrorFlags (READ_ERROR_FLAGS, 0 first) for an
    // association that is well formed but not acceptable: the read still succeeds.
    // A broken structure fails it: a length beyond the bytes left or the limit, an
    // item or sub-item running past its parent, an even or repeated presentation
    // context ID, a presentation context without abstract or transfer syntax (an
    // accepted one of an accept with other than one transfer syntax), a result
    // outside 0 to 4, a role value other than 0 or 1, a fixed-size sub-item of
    // another size, a repeated user information item or sub-item, or a text field
    // with a NUL byte inside. Unknown items and sub-items are skipped. On failure the
    // PDU is reset.
    bool Read(MemoryFile& file, const PDUHeader& header, ErrorLog& errorlog, int32_t& nErrorFlags);

    // Application context name: a valid, non-empty UID.
    bool SetApplicationContextName(const DcsUniqueIdentifier& uidName);
    DcsUniqueIdentifier GetApplicationContextName() const;

    // AE titles: false for an empty title (spaces only count as empty), more than 16
    // characters, or text that is not printable ASCII or holds a backslash. Read
    // titles come without their space padding.
    bool SetCallingApplicationEntity(const DcsApplicationEntity& aeTitle);
    bool SetCalledApplicationEntity(const DcsApplicationEntity& aeTitle);
    DcsApplicationEntity GetCallingApplicationEntity() const;
    DcsApplicationEntity GetCalledApplicationEntity() const;

    // The protocol version read (1 as written).
    uint16_t GetProtocolVersion() const;

    // Maximum length (see the top of this file). A read PDU without the sub-item
    // reports 0 and HasMaximumLength false.
    void SetMaximumLength(uint32_t nMaximumLength);
    uint32_t GetMaximumLength() const;
    bool HasMaximumLength() const;

    // Implementation class UID: a valid, non-empty UID.
    bool SetImplementationClassUID(const DcsUniqueIdentifier& uidClass);
    DcsUniqueIdentifier GetImplementationClassUID() const;
    // Implementation version name: a valid short string of 1 to 16 characters, or
    // the empty text to write none.
    bool SetImplementationVersionName(const DcsShortString& dsName);
    DcsShortString GetImplementationVersionName() const;

    // Asynchronous operations window: the maximum numbers of operations invoked and
    // performed (0: unlimited).
    void SetAsynchronousOperationsWindow(uint16_t nInvoked, uint16_t nPerformed);
    void ClearAsynchronousOperationsWindow();
    bool HasAsynchronousOperationsWindow() const;
    // False, values 0, without a window.
    bool GetAsynchronousOperationsWindow(uint16_t& nInvoked, uint16_t& nPerformed) const;

    // SCP/SCU role selections, in order: the SOP class UID (valid, non-empty) and the
    // SCU and SCP roles (1 support, 0 non-support; nothing else).
    bool AddRoleSelection(const DcsUniqueIdentifier& uidSopClass, uint8_t nSCURole, uint8_t nSCPRole);
    uint32_t GetNumberOfRoleSelections() const;
    bool GetRoleSelection(uint32_t nIndex, DcsUniqueIdentifier& uidSopClass, uint8_t& nSCURole,
                          uint8_t& nSCPRole) const;
    // The first selection for the SOP class; false when there is none.
    bool FindRoleSelection(const DcsUniqueIdentifier& uidSopClass, uint8_t& nSCURole, uint8_t& nSCPRole) const;

    // SOP class extended negotiation (sub-item type 0x56) and SOP class common
    // extended negotiation (0x57), kept as the bytes of the sub-item's value (after
    // its 4-byte item header) and written back as they are, in order. At most 0xFFFF
    // bytes.
    bool AddExtendedNegotiation(uint8_t nItemType, const Array1D<uint8_t>& vValue);
    uint32_t GetNumberOfExtendedNegotiations() const;
    bool GetExtendedNegotiation(uint32_t nIndex, uint8_t& nItemType, Array1D<uint8_t>& vValue) const;

    // User identity of a request. Type 1: the user name; type 2: user name and
    // passcode (as UTF-8). False, identity unchanged, for an empty or invalid text or
    // a field beyond 0xFFFF bytes.
    bool SetUserIdentityUserName(const DcsString& dsUserName);
    bool SetUserIdentityUserNameAndPasscode(const DcsString& dsUserName, const DcsString& dsPasscode);
    // Any type 1 to 5 with its primary field (not empty) and secondary field (not
    // empty for type 2, empty otherwise).
    bool SetUserIdentity(uint8_t nType, const Array1D<uint8_t>& vPrimaryField,
                         const Array1D<uint8_t>& vSecondaryField);
    void SetUserIdentityPositiveResponseRequested(bool bRequested);
    void ClearUserIdentity();
    bool HasUserIdentity() const;
    // USER_IDENTITY_TYPE as set or read (a read one may be any byte); 0 without one.
    uint8_t GetUserIdentityType() const;
    bool IsUserIdentityPositiveResponseRequested() const;
    // The primary field as text: false without an identity of type 1 or 2.
    bool GetUserIdentityUserName(DcsString& dsUserName) const;
    // The secondary field as text: false without an identity of type 2.
    bool GetUserIdentityPasscode(DcsString& dsPasscode) const;
    // The fields as bytes: false without an identity.
    bool GetUserIdentityPrimaryField(Array1D<uint8_t>& vField) const;
    bool GetUserIdentitySecondaryField(Array1D<uint8_t>& vField) const;

    // User identity server response of an accept (may be empty: a positive answer
    // for types 1 and 2). False beyond 0xFFFF bytes.
    bool SetUserIdentityServerResponse(const Array1D<uint8_t>& vResponse);
    void ClearUserIdentityServerResponse();
    bool HasUserIdentityServerResponse() const;
    bool GetUserIdentityServerResponse(Array1D<uint8_t>& vResponse) const;

    uint32_t GetNumberOfPresentationContextItems() const;

protected:
    AssociatePDUCommon(uint8_t nPDUType, const DcsUniqueIdentifier& uidApplicationContextName);
    AssociatePDUCommon(const AssociatePDUCommon& pdu);
    AssociatePDUCommon& operator=(const AssociatePDUCommon& pdu);

    ImplHolder<ImplAssociatePDUCommon> m_pImpl;
};

// A-ASSOCIATE-RQ (type 1).
class RequestAssociatePDU : public AssociatePDUCommon {
public:
    // Without a name: the one of a request that is read is taken from it.
    RequestAssociatePDU();
    explicit RequestAssociatePDU(const DcsUniqueIdentifier& uidApplicationContextName);
    RequestAssociatePDU(const RequestAssociatePDU& pdu);
    RequestAssociatePDU& operator=(const RequestAssociatePDU& pdu);
    ~RequestAssociatePDU() override;

    // Appends a presentation context item: the ID (odd), the abstract syntax (a valid,
    // non-empty UID) and one or more transfer syntaxes (valid, non-empty UIDs), in
    // order. False, nothing added, otherwise. An ID already used is not refused here.
    bool AddPresentationContext(uint8_t nID, const DcsUniqueIdentifier& uidAbstractSyntax,
                                const Array1D<DcsUniqueIdentifier>& vTransferSyntaxes);
    // The item at the index (from 0): false past the end.
    bool GetPresentationContext(uint32_t nIndex, uint8_t& nID, DcsUniqueIdentifier& uidAbstractSyntax,
                                Array1D<DcsUniqueIdentifier>& vTransferSyntaxes) const;
};

// The answer to a request that no acceptor can serve, whatever its settings, from the
// request and the flags its Read set: a protocol version without version 1 (rejected
// permanently by the ACSE provider, protocol version not supported) or no presentation
// context (rejected permanently by the service user, no reason given). False, the
// rejection untouched, for a request without such a fault.
bool RejectionForRequest(const RequestAssociatePDU& request, int32_t nReadFlags, RejectAssociatePDU& reject);

// A-ASSOCIATE-AC (type 2).
class AcceptAssociatePDU : public AssociatePDUCommon {
public:
    AcceptAssociatePDU();
    explicit AcceptAssociatePDU(const DcsUniqueIdentifier& uidApplicationContextName);
    AcceptAssociatePDU(const AcceptAssociatePDU& pdu);
    AcceptAssociatePDU& operator=(const AcceptAssociatePDU& pdu);
    ~AcceptAssociatePDU() override;

    // Starts the answer to a request: resets the accept, then takes the request's
    // application context name and its AE titles, which an accept returns unchanged.
    void SetFromRequest(const RequestAssociatePDU& request);

    // Appends a presentation context item: the ID (odd), the result
    // (PRESENTATION_CONTEXT_RESULT) and the transfer syntax (a valid UID; it may be
    // empty only when the context is not accepted). False, nothing added, otherwise.
    bool AddPresentationContext(uint8_t nID, uint8_t nResult, const DcsUniqueIdentifier& uidTransferSyntax);
    // The item at the index (from 0): false past the end. A rejected item may come
    // with an empty transfer syntax.
    bool GetPresentationContext(uint32_t nIndex, uint8_t& nResult, uint8_t& nID,
                                DcsUniqueIdentifier& uidTransferSyntax) const;
};

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_ASSOCIATEPDU_H
