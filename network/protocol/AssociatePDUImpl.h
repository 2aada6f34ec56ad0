// Internal to network/protocol: the record of the A-ASSOCIATE-RQ and -AC.
#ifndef ZORVA_NETWORK_PROTOCOL_ASSOCIATEPDUIMPL_H
#define ZORVA_NETWORK_PROTOCOL_ASSOCIATEPDUIMPL_H

#include <cstdint>
#include <string>
#include <vector>

#include "network/protocol/AssociatePDU.h"
#include "network/protocol/PDUBytes.h"

namespace ZORVA {
namespace Network {

// Bytes that are zeroed before their memory is given back: on assignment, on Clear
// and on destruction.
class SecretBytes {
public:
    SecretBytes() = default;
    SecretBytes(const SecretBytes& other) : m_str(other.m_str) {}
    SecretBytes& operator=(const SecretBytes& other)
    {
        if (this != &other) {
            Clear();
            m_str = other.m_str;
        }
        return *this;
    }
    ~SecretBytes() { Clear(); }

    void Assign(const void* p, std::size_t n)
    {
        Clear();
        m_str.assign(static_cast<const char*>(p), n);
    }
    void Clear() { PDUBytes::Wipe(m_str); }
    const std::string& Get() const { return m_str; }

private:
    std::string m_str;
};

struct PresentationContextRecord {
    uint8_t nID = 0;
    uint8_t nResult = 0;                        // accept only
    std::string strAbstractSyntax;              // request only
    std::vector<std::string> vTransferSyntaxes; // an accept holds at most one
};

struct RoleSelectionRecord {
    std::string strSopClassUID;
    uint8_t nSCURole = 0;
    uint8_t nSCPRole = 0;
};

struct ExtendedNegotiationRecord {
    uint8_t nItemType = 0;
    std::vector<uint8_t> vValue;
};

class AssociatePDUCommon::ImplAssociatePDUCommon {
public:
    // Everything but the application context name back to its state after
    // construction.
    void Reset()
    {
        const std::string strName = m_strApplicationContextName;
        *this = ImplAssociatePDUCommon();
        m_strApplicationContextName = strName;
    }

    std::string m_strApplicationContextName;
    std::string m_strCalledAE;
    std::string m_strCallingAE;
    uint16_t m_nProtocolVersion = 1;
    std::vector<PresentationContextRecord> m_vContexts;

    bool m_bHasMaximumLength = true;
    uint32_t m_nMaximumLength = AssociatePDUCommon::kDefaultMaximumLength;
    std::string m_strImplementationClassUID;
    std::string m_strImplementationVersionName;
    bool m_bHasAsyncWindow = false;
    uint16_t m_nAsyncInvoked = 0;
    uint16_t m_nAsyncPerformed = 0;
    std::vector<RoleSelectionRecord> m_vRoles;
    std::vector<ExtendedNegotiationRecord> m_vExtended;

    bool m_bHasUserIdentity = false;
    uint8_t m_nUserIdentityType = 0;
    bool m_bPositiveResponseRequested = false;
    SecretBytes m_primaryField;
    SecretBytes m_secondaryField;
    bool m_bHasServerResponse = false;
    SecretBytes m_serverResponse;
};

// The body of the PDU (after the 6-byte header) into the builder; false with a
// message naming pOrigin when the content cannot form one.
bool BuildAssociateBody(const AssociatePDUCommon::ImplAssociatePDUCommon& record, bool bRequest,
                        PDUBytes::Builder& body, ErrorLog& errorlog, const char* pOrigin);
// Parses the body into the record (a fresh one), setting the flags.
bool ParseAssociateBody(const std::vector<uint8_t>& body, bool bRequest,
                        AssociatePDUCommon::ImplAssociatePDUCommon& record, int32_t& nErrorFlags,
                        ErrorLog& errorlog, const char* pOrigin);

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_PROTOCOL_ASSOCIATEPDUIMPL_H
