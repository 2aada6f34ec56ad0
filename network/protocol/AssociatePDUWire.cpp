// The wire form of the A-ASSOCIATE-RQ and -AC bodies: building them from the record
// and parsing them into it, every length checked against what is left of its parent.
#include <cstdarg>
#include <string>

#include "network/protocol/AssociatePDUImpl.h"

namespace ZORVA {
namespace Network {

namespace {

using Record = AssociatePDUCommon::ImplAssociatePDUCommon;

enum : uint8_t {
    kApplicationContextItem = 0x10,
    kContextRQItem = 0x20,
    kContextACItem = 0x21,
    kAbstractSyntaxItem = 0x30,
    kTransferSyntaxItem = 0x40,
    kUserInformationItem = 0x50,
    kMaximumLengthItem = 0x51,
    kImplementationClassItem = 0x52,
    kAsyncWindowItem = 0x53,
    kRoleSelectionItem = 0x54,
    kImplementationVersionItem = 0x55,
    kUserIdentityRQItem = 0x58,
    kUserIdentityACItem = 0x59
};

// The fixed fields before the items: version, reserved, two titles, reserved.
const std::size_t kFixedSize = 68;

bool AddError(ErrorLog& errorlog, const char* pOrigin, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));

bool AddError(ErrorLog& errorlog, const char* pOrigin, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    const std::string strText = FormatStringV(pFormat, args);
    va_end(args);
    DcsString message;
    FormatString(message, "%s - %s", pOrigin, strText.c_str());
    errorlog.AddError(message);
    return false;
}

std::string ItemName(uint8_t nType) { return GetPDUTypeName(nType).Get(); }

// ---------------------------------------------------------------- building

class BodyWriter {
public:
    BodyWriter(PDUBytes::Builder& body, ErrorLog& errorlog, const char* pOrigin)
        : m_body(body), m_errorlog(errorlog), m_pOrigin(pOrigin)
    {
    }

    bool End(std::size_t nOffset, uint8_t nType)
    {
        if (m_body.EndItem(nOffset)) return true;
        return AddError(m_errorlog, m_pOrigin, "%s item of %u bytes exceeds the item limit of 65535 bytes",
                        ItemName(nType).c_str(), static_cast<unsigned>(m_body.Size() - nOffset - 4));
    }
    bool Item(uint8_t nType, const std::string& strValue)
    {
        const std::size_t nOffset = m_body.BeginItem(nType);
        m_body.Bytes(strValue);
        return End(nOffset, nType);
    }

    bool Context(const PresentationContextRecord& context, bool bRequest)
    {
        const uint8_t nType = bRequest ? kContextRQItem : kContextACItem;
        const std::size_t nOffset = m_body.BeginItem(nType);
        m_body.U8(context.nID);
        m_body.U8(0);
        m_body.U8(bRequest ? 0 : context.nResult);
        m_body.U8(0);
        if (bRequest && !Item(kAbstractSyntaxItem, context.strAbstractSyntax)) return false;
        for (const std::string& strSyntax : context.vTransferSyntaxes)
            if (!Item(kTransferSyntaxItem, strSyntax)) return false;
        return End(nOffset, nType);
    }

    bool UserInformation(const Record& record, bool bRequest)
    {
        const std::size_t nOffset = m_body.BeginItem(kUserInformationItem);
        std::size_t nSub = m_body.BeginItem(kMaximumLengthItem);
        m_body.U32(record.m_nMaximumLength);
        if (!End(nSub, kMaximumLengthItem) || !Item(kImplementationClassItem, record.m_strImplementationClassUID))
            return false;
        if (record.m_bHasAsyncWindow) {
            nSub = m_body.BeginItem(kAsyncWindowItem);
            m_body.U16(record.m_nAsyncInvoked);
            m_body.U16(record.m_nAsyncPerformed);
            if (!End(nSub, kAsyncWindowItem)) return false;
        }
        for (const RoleSelectionRecord& role : record.m_vRoles) {
            nSub = m_body.BeginItem(kRoleSelectionItem);
            m_body.U16(static_cast<uint16_t>(role.strSopClassUID.size()));
            m_body.Bytes(role.strSopClassUID);
            m_body.U8(role.nSCURole);
            m_body.U8(role.nSCPRole);
            if (!End(nSub, kRoleSelectionItem)) return false;
        }
        if (!record.m_strImplementationVersionName.empty() &&
            !Item(kImplementationVersionItem, record.m_strImplementationVersionName))
            return false;
        for (const ExtendedNegotiationRecord& extended : record.m_vExtended) {
            nSub = m_body.BeginItem(extended.nItemType);
            m_body.Bytes(extended.vValue);
            if (!End(nSub, extended.nItemType)) return false;
        }
        if (bRequest && record.m_bHasUserIdentity) {
            const std::string& strPrimary = record.m_primaryField.Get();
            const std::string& strSecondary = record.m_secondaryField.Get();
            // Room for the whole sub-item first: no copy of the fields is left behind in
            // memory given back while the body grows.
            m_body.Reserve(m_body.Size() + 10 + strPrimary.size() + strSecondary.size());
            nSub = m_body.BeginItem(kUserIdentityRQItem);
            m_body.U8(record.m_nUserIdentityType);
            m_body.U8(record.m_bPositiveResponseRequested ? 1 : 0);
            m_body.U16(static_cast<uint16_t>(strPrimary.size()));
            m_body.Bytes(strPrimary);
            m_body.U16(static_cast<uint16_t>(strSecondary.size()));
            m_body.Bytes(strSecondary);
            if (!End(nSub, kUserIdentityRQItem)) return false;
        }
        if (!bRequest && record.m_bHasServerResponse) {
            const std::string& strResponse = record.m_serverResponse.Get();
            m_body.Reserve(m_body.Size() + 6 + strResponse.size());
            nSub = m_body.BeginItem(kUserIdentityACItem);
            m_body.U16(static_cast<uint16_t>(strResponse.size()));
            m_body.Bytes(strResponse);
            if (!End(nSub, kUserIdentityACItem)) return false;
        }
        return End(nOffset, kUserInformationItem);
    }

private:
    PDUBytes::Builder& m_body;
    ErrorLog& m_errorlog;
    const char* m_pOrigin;
};

// ---------------------------------------------------------------- parsing

class BodyReader {
public:
    BodyReader(Record& record, int32_t& nErrorFlags, ErrorLog& errorlog, const char* pOrigin)
        : m_record(record), m_nErrorFlags(nErrorFlags), m_errorlog(errorlog), m_pOrigin(pOrigin)
    {
    }

    bool Fail(const char* pFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, pFormat);
        const std::string strText = FormatStringV(pFormat, args);
        va_end(args);
        return AddError(m_errorlog, m_pOrigin, "%s", strText.c_str());
    }

    // The next item or sub-item of the parent: its type and a parser over its value.
    bool NextItem(PDUBytes::Parser& parent, uint8_t& nType, PDUBytes::Parser& item, const char* pParent)
    {
        uint8_t nReserved = 0;
        uint16_t nLength = 0;
        if (parent.Left() < 4 || !parent.U8(nType) || !parent.U8(nReserved) || !parent.U16(nLength))
            return Fail("%u bytes left in the %s, too few for an item header", static_cast<unsigned>(parent.Left()),
                        pParent);
        if (!parent.Sub(nLength, item))
            return Fail("%s item length %u runs past the %s (%u bytes left)", ItemName(nType).c_str(),
                        static_cast<unsigned>(nLength), pParent, static_cast<unsigned>(parent.Left()));
        return true;
    }

    // The whole value of the item as text (UID, title or name).
    bool Text(PDUBytes::Parser& item, uint8_t nType, std::string& strText)
    {
        std::string strBytes;
        if (!item.Bytes(strBytes, item.Left()) || !PDUBytes::TextFromWire(strBytes, strText))
            return Fail("%s item holds a NUL byte inside its text", ItemName(nType).c_str());
        return true;
    }

    bool Title(PDUBytes::Parser& body, std::string& strTitle, const char* pWhich)
    {
        std::string strBytes;
        if (!body.Bytes(strBytes, 16) || !PDUBytes::TextFromWire(strBytes, strTitle))
            return Fail("The %s AE title holds a NUL byte", pWhich);
        const std::size_t nFirst = strTitle.find_first_not_of(' ');
        strTitle.erase(0, nFirst == std::string::npos ? strTitle.size() : nFirst);
        return true;
    }

    bool Body(const std::vector<uint8_t>& bytes, bool bRequest)
    {
        PDUBytes::Parser body(bytes.data(), bytes.size());
        uint16_t nVersion = 0, nReserved = 0;
        if (bytes.size() < kFixedSize || !body.U16(nVersion) || !body.U16(nReserved))
            return Fail("PDU body of %u bytes, too short", static_cast<unsigned>(bytes.size()));
        m_record.m_nProtocolVersion = nVersion;
        if ((nVersion & 1) == 0) m_nErrorFlags |= AssociatePDUCommon::enumReadErrorProtocolVersion;
        if (!Title(body, m_record.m_strCalledAE, "called") || !Title(body, m_record.m_strCallingAE, "calling") ||
            !body.Skip(32))
            return false;

        m_record.m_bHasMaximumLength = false;
        m_record.m_nMaximumLength = 0;
        const uint8_t nContextType = bRequest ? kContextRQItem : kContextACItem;
        int nApplicationContexts = 0;
        bool bUserInformation = false;
        while (!body.AtEnd()) {
            uint8_t nType = 0;
            PDUBytes::Parser item(nullptr, 0);
            if (!NextItem(body, nType, item, "PDU body")) return false;
            if (nType == kApplicationContextItem) {
                std::string strName;
                if (!Text(item, nType, strName)) return false;
                if (++nApplicationContexts == 1) m_record.m_strApplicationContextName = strName;
            } else if (nType == nContextType) {
                if (!Context(item, bRequest)) return false;
            } else if (nType == kUserInformationItem) {
                if (bUserInformation) return Fail("User Information item repeated");
                bUserInformation = true;
                if (!UserInformation(item, bRequest)) return false;
            }
            // Any other item is skipped.
        }
        if (nApplicationContexts != 1) {
            m_nErrorFlags |= AssociatePDUCommon::enumReadErrorApplicationContext;
            if (nApplicationContexts == 0) m_record.m_strApplicationContextName.clear();
        }
        if (m_record.m_vContexts.empty()) m_nErrorFlags |= AssociatePDUCommon::enumReadErrorNoPresentationContext;
        if (!m_record.m_bHasMaximumLength) m_nErrorFlags |= AssociatePDUCommon::enumReadErrorNoMaximumLength;
        return true;
    }

    bool Context(PDUBytes::Parser& item, bool bRequest)
    {
        PresentationContextRecord context;
        uint8_t nReserved = 0;
        if (item.Left() < 4 || !item.U8(context.nID) || !item.U8(nReserved) || !item.U8(context.nResult) ||
            !item.U8(nReserved))
            return Fail("%s item of %u bytes, too short", ItemName(bRequest ? kContextRQItem : kContextACItem).c_str(),
                        static_cast<unsigned>(item.Left()));
        const unsigned nID = context.nID;
        if ((nID & 1) == 0) return Fail("Presentation context ID %u is even", nID);
        for (const PresentationContextRecord& other : m_record.m_vContexts)
            if (other.nID == context.nID) return Fail("Presentation context ID %u repeated", nID);
        if (bRequest) context.nResult = 0;
        if (!bRequest && context.nResult > AssociatePDUCommon::enumTransferSyntaxesNotSupported)
            return Fail("Presentation context ID %u: invalid result %u", nID, static_cast<unsigned>(context.nResult));
        bool bAbstractSyntax = false;
        while (!item.AtEnd()) {
            uint8_t nType = 0;
            PDUBytes::Parser sub(nullptr, 0);
            if (!NextItem(item, nType, sub, "presentation context item")) return false;
            std::string strText;
            if (nType == kAbstractSyntaxItem && bRequest) {
                if (bAbstractSyntax) return Fail("Presentation context ID %u: abstract syntax repeated", nID);
                if (!Text(sub, nType, strText)) return false;
                if (strText.empty()) return Fail("Presentation context ID %u: empty abstract syntax", nID);
                bAbstractSyntax = true;
                context.strAbstractSyntax = strText;
            } else if (nType == kTransferSyntaxItem) {
                if (!Text(sub, nType, strText)) return false;
                if (strText.empty() && bRequest) return Fail("Presentation context ID %u: empty transfer syntax", nID);
                context.vTransferSyntaxes.push_back(strText);
            }
        }
        const std::size_t nSyntaxes = context.vTransferSyntaxes.size();
        if (bRequest && !bAbstractSyntax) return Fail("Presentation context ID %u without abstract syntax", nID);
        if (bRequest && nSyntaxes == 0) return Fail("Presentation context ID %u without transfer syntax", nID);
        if (!bRequest) {
            // A context that is not accepted may come without a transfer syntax, or with
            // an empty one; an accepted one names exactly one.
            if (nSyntaxes > 1) return Fail("Presentation context ID %u with %u transfer syntaxes", nID,
                                           static_cast<unsigned>(nSyntaxes));
            if (context.nResult == AssociatePDUCommon::enumAcceptance &&
                (nSyntaxes == 0 || context.vTransferSyntaxes[0].empty()))
                return Fail("Accepted presentation context ID %u without transfer syntax", nID);
            if (nSyntaxes == 0) context.vTransferSyntaxes.push_back(std::string());
        }
        m_record.m_vContexts.push_back(context);
        return true;
    }

    // A sub-item that may come once: false after a message when it came before.
    bool Once(bool& bSeen, uint8_t nType)
    {
        if (bSeen) return Fail("%s sub-item repeated", ItemName(nType).c_str());
        bSeen = true;
        return true;
    }

    bool FixedSize(const PDUBytes::Parser& sub, uint8_t nType, std::size_t nSize)
    {
        if (sub.Left() == nSize) return true;
        return Fail("%s sub-item of %u bytes, expected %u", ItemName(nType).c_str(), static_cast<unsigned>(sub.Left()),
                    static_cast<unsigned>(nSize));
    }

    bool UserInformation(PDUBytes::Parser& item, bool bRequest)
    {
        bool bImplementationClass = false, bImplementationVersion = false, bIdentity = false;
        while (!item.AtEnd()) {
            uint8_t nType = 0;
            PDUBytes::Parser sub(nullptr, 0);
            if (!NextItem(item, nType, sub, "User Information item")) return false;
            switch (nType) {
                case kMaximumLengthItem:
                    if (!Once(m_record.m_bHasMaximumLength, nType) || !FixedSize(sub, nType, 4)) return false;
                    sub.U32(m_record.m_nMaximumLength);
                    break;
                case kImplementationClassItem:
                    if (!Once(bImplementationClass, nType) ||
                        !Text(sub, nType, m_record.m_strImplementationClassUID))
                        return false;
                    break;
                case kAsyncWindowItem:
                    if (!Once(m_record.m_bHasAsyncWindow, nType) || !FixedSize(sub, nType, 4)) return false;
                    sub.U16(m_record.m_nAsyncInvoked);
                    sub.U16(m_record.m_nAsyncPerformed);
                    break;
                case kRoleSelectionItem:
                    if (!RoleSelection(sub)) return false;
                    break;
                case kImplementationVersionItem:
                    if (!Once(bImplementationVersion, nType) ||
                        !Text(sub, nType, m_record.m_strImplementationVersionName))
                        return false;
                    break;
                case 0x56:
                case 0x57: {
                    ExtendedNegotiationRecord extended;
                    extended.nItemType = nType;
                    sub.Bytes(extended.vValue, sub.Left());
                    m_record.m_vExtended.push_back(extended);
                    break;
                }
                case kUserIdentityRQItem:
                    if (bRequest && (!Once(bIdentity, nType) || !UserIdentity(sub))) return false;
                    break;
                case kUserIdentityACItem:
                    if (!bRequest && (!Once(bIdentity, nType) || !ServerResponse(sub))) return false;
                    break;
                default:
                    break;  // skipped
            }
        }
        return true;
    }

    bool RoleSelection(PDUBytes::Parser& sub)
    {
        RoleSelectionRecord role;
        uint16_t nLength = 0;
        std::string strBytes;
        if (!sub.U16(nLength) || sub.Left() != static_cast<std::size_t>(nLength) + 2)
            return Fail("%s sub-item: SOP class UID length %u does not fit the sub-item",
                        ItemName(kRoleSelectionItem).c_str(), static_cast<unsigned>(nLength));
        if (!sub.Bytes(strBytes, nLength) || !PDUBytes::TextFromWire(strBytes, role.strSopClassUID))
            return Fail("%s sub-item holds a NUL byte inside its text", ItemName(kRoleSelectionItem).c_str());
        sub.U8(role.nSCURole);
        sub.U8(role.nSCPRole);
        if (role.nSCURole > 1 || role.nSCPRole > 1)
            return Fail("%s sub-item: invalid roles SCU %u, SCP %u", ItemName(kRoleSelectionItem).c_str(),
                        static_cast<unsigned>(role.nSCURole), static_cast<unsigned>(role.nSCPRole));
        m_record.m_vRoles.push_back(role);
        return true;
    }

    bool UserIdentity(PDUBytes::Parser& sub)
    {
        uint8_t nType = 0, nPositive = 0;
        uint16_t nPrimary = 0, nSecondary = 0;
        std::string strPrimary, strSecondary;
        const bool bOk = sub.U8(nType) && sub.U8(nPositive) && sub.U16(nPrimary) &&
                         sub.Bytes(strPrimary, nPrimary) && sub.U16(nSecondary) &&
                         sub.Bytes(strSecondary, nSecondary) && sub.AtEnd();
        if (bOk) {
            m_record.m_bHasUserIdentity = true;
            m_record.m_nUserIdentityType = nType;
            m_record.m_bPositiveResponseRequested = nPositive != 0;
            m_record.m_primaryField.Assign(strPrimary.data(), strPrimary.size());
            m_record.m_secondaryField.Assign(strSecondary.data(), strSecondary.size());
        }
        PDUBytes::Wipe(strPrimary);
        PDUBytes::Wipe(strSecondary);
        if (!bOk) return Fail("%s sub-item: field lengths do not fit the sub-item", ItemName(kUserIdentityRQItem).c_str());
        return true;
    }

    bool ServerResponse(PDUBytes::Parser& sub)
    {
        uint16_t nLength = 0;
        std::string strResponse;
        const bool bOk = sub.U16(nLength) && sub.Bytes(strResponse, nLength) && sub.AtEnd();
        if (bOk) {
            m_record.m_bHasServerResponse = true;
            m_record.m_serverResponse.Assign(strResponse.data(), strResponse.size());
        }
        PDUBytes::Wipe(strResponse);
        if (!bOk) return Fail("%s sub-item: response length does not fit the sub-item", ItemName(kUserIdentityACItem).c_str());
        return true;
    }

private:
    Record& m_record;
    int32_t& m_nErrorFlags;
    ErrorLog& m_errorlog;
    const char* m_pOrigin;
};

}  // namespace

bool BuildAssociateBody(const Record& record, bool bRequest, PDUBytes::Builder& body, ErrorLog& errorlog,
                        const char* pOrigin)
{
    if (record.m_strApplicationContextName.empty())
        return AddError(errorlog, pOrigin, "Application context name not set");
    if (bRequest && (record.m_strCalledAE.empty() || record.m_strCallingAE.empty()))
        return AddError(errorlog, pOrigin, "Called and calling AE titles must be set");
    if (record.m_vContexts.empty()) return AddError(errorlog, pOrigin, "No presentation context item");
    if (record.m_strImplementationClassUID.empty())
        return AddError(errorlog, pOrigin, "Implementation class UID not set");

    body.U16(1);  // protocol version 1
    body.U16(0);
    body.Padded(record.m_strCalledAE, 16);
    body.Padded(record.m_strCallingAE, 16);
    body.Fill(0, 32);
    BodyWriter writer(body, errorlog, pOrigin);
    if (!writer.Item(kApplicationContextItem, record.m_strApplicationContextName)) return false;
    for (const PresentationContextRecord& context : record.m_vContexts)
        if (!writer.Context(context, bRequest)) return false;
    if (!writer.UserInformation(record, bRequest)) return false;
    if (body.Size() > PDUBytes::kAssociateBodyLimit)
        return AddError(errorlog, pOrigin, "PDU body of %u bytes exceeds the limit of %u bytes",
                        static_cast<unsigned>(body.Size()), static_cast<unsigned>(PDUBytes::kAssociateBodyLimit));
    return true;
}

bool ParseAssociateBody(const std::vector<uint8_t>& body, bool bRequest, Record& record, int32_t& nErrorFlags,
                        ErrorLog& errorlog, const char* pOrigin)
{
    BodyReader reader(record, nErrorFlags, errorlog, pOrigin);
    return reader.Body(body, bRequest);
}

}  // namespace Network
}  // namespace ZORVA
