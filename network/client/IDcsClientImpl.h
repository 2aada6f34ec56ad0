// The record and the operations behind a Network::DcsClient, for the client itself
// and for the client manager. A derived implementation may override the virtual
// operations (the hooks do nothing by default).
//
// Maximum PDU lengths: m_nMaxPDULength is what a request advertises (0: the protocol's
// default); m_nServerMaxPDULength is what the server's A-ASSOCIATE-AC stated, which
// bounds every P-DATA-TF the client sends (0: no limit).
#ifndef ZORVA_NETWORK_CLIENT_IDCSCLIENTIMPL_H
#define ZORVA_NETWORK_CLIENT_IDCSCLIENTIMPL_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "network/client/DcsClient.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/DIMSE.h"
#include "network/protocol/MessageAssembler.h"
#include "network/protocol/PDataTF.h"
#include "network/transport/PDUTransport.h"
#include "network/transport/Socket.h"

namespace ZORVA {

class AttributeManager;

namespace Network {

class Certificate;

// One presentation context of the server's A-ASSOCIATE-AC.
struct NegotiatedPresentationContext {
    uint8_t nPresentationContextID = 0;
    DcsUniqueIdentifier uidTransferSyntax;
    DcsUniqueIdentifier uidAbstractSyntax;  // the SOP class the request proposed under the ID
    int32_t nResult = 0;                    // 0 acceptance, 1 user, 2 no reason, 3 abstract, 4 transfer syntaxes
};

class IDcsClientImpl {
public:
    // The presentation contexts of one request: ID to the proposed SOP class UID.
    typedef std::map<uint8_t, DcsUniqueIdentifier> RequestedContextMap;

    // Fixed values of the associations.
    static const char* const kDicosApplicationContextName;  // "1.2.840.10008.3.1.1.1.3"
    static const char* const kImplementationClassUID;
    static const char* const kVerificationSopClassUID;     // "1.2.840.10008.1.1"
    static constexpr uint32_t kMinimumMaxPDULength = 1000;
    static constexpr uint32_t kDefaultTimeoutMs = 1000;
    // The largest data set an answer may carry (the client's answers carry none).
    static constexpr uint64_t kAnswerDataLimit = 65536;

    IDcsClientImpl();
    IDcsClientImpl(const IDcsClientImpl&) = delete;
    IDcsClientImpl& operator=(const IDcsClientImpl&) = delete;
    virtual ~IDcsClientImpl();

    // The settings that a copied client takes.
    void CopySettingsFrom(const IDcsClientImpl& other);

    // ---- Virtual operations ---------------------------------------------------------
    virtual bool FreeMemory();
    virtual bool SetClientIP(const DcsString& dsIP);
    virtual bool SetSourceApplication(const DcsApplicationEntity& aeSrc);
    virtual bool Echo();
    virtual bool Store(AttributeManager& manager, bool bCommandAlone);
    virtual bool StartDicosSession(int nSopClassUIDs);
    virtual bool StartDicosSession(const DcsUniqueIdentifier& uidSopClass);
    virtual bool StopDicosSession();
    virtual DcsUniqueIdentifier GetApplicationContextName() const;
    virtual bool BuildAssociateRequest(const DcsUniqueIdentifier& uidSopClass, RequestAssociatePDU& request);
    virtual void OnConnected() {}
    virtual void OnDisconnected() {}
    virtual bool BuildAssociateRequest(int nSopClassUIDs, RequestAssociatePDU& request,
                                       RequestedContextMap& mapRequested);
    virtual void GetOfferedTransferSyntaxes(Array1D<DcsUniqueIdentifier>& vTransferSyntaxes) const;
    virtual void OnPresentationContextsAdded(RequestAssociatePDU& /*request*/,
                                             const Array1D<DcsUniqueIdentifier>& /*vSopClassUIDs*/)
    {
    }
    virtual bool SelectTransferSyntaxes(const DcsUniqueIdentifier& uidSopClass,
                                        const Array1D<DcsUniqueIdentifier>& vOffered,
                                        Array1D<DcsUniqueIdentifier>& vSelected) const;
    virtual void OnAssociateAccepted(const AcceptAssociatePDU& /*accept*/) {}

    // ---- Connection -----------------------------------------------------------------
    bool OpenConnection();
    void CloseConnection();
    bool ConnectToServer();
    void DisconnectFromServer();
    bool IsValid() const;
    bool SetSslCertificate(const DcsString& dsFilenamePFX, const DcsString& dsPassword, const DcsString& dsCN,
                           ErrorLog& errorlog);
    bool SetSslCertificate(const DcsString& dsFilenameCert, ErrorLog& errorlog);
    void EnableSsl(bool bEnableSsl);
    DcsString GetClientIP() const;

    // ---- Association ----------------------------------------------------------------
    bool NegotiateAssociation(RequestAssociatePDU& request, const RequestedContextMap& mapRequested);
    bool RequestAssociation(const DcsUniqueIdentifier& uidSopClass);
    // Sends A-RELEASE-RQ and waits for the A-RELEASE-RP (at most the read time-out in
    // all); false (with a message) when another answer or none came.
    bool ReleaseAssociation();
    void ReleaseAndDisconnect();
    void CloseAndClearSession();
    // A-ABORT from the client (service provider) with the reason, then the connection
    // closed at once.
    void AbortAndClose(int32_t nReason);
    bool ConnectAndRequestAssociation(const DcsUniqueIdentifier& uidSopClass);

    // ---- Presentation context table -------------------------------------------------
    bool GetTransferSyntax(uint8_t nID, DcsUniqueIdentifier& uidTransferSyntax) const;
    bool GetTransferSyntax(const DcsUniqueIdentifier& uidSopClass, DcsUniqueIdentifier& uidTransferSyntax) const;
    bool GetPresentationContextID(const DcsUniqueIdentifier& uidSopClass, uint8_t& nID) const;
    bool HasPresentationContextID(uint8_t nID) const;
    bool IsSopClassAccepted(const DcsUniqueIdentifier& uidSopClass) const;
    bool HasAnyOf(const char* const* ppUIDs, uint32_t nCount) const;

    // ---- Transfers --------------------------------------------------------------------
    template <class Module>
    bool StoreModule(Module& module, ErrorLog& errorlog, bool bCommandAlone);
    // The status of the answer to the request, which may come in several PDVs and
    // PDUs, within the read time-out; false when the exchange ended (the result is set).
    bool WaitForCStoreResponse(const CStoreRQ& request, int32_t& nStatus, bool bMoreToSend);
    // A server reads the whole data set (and may decode its pixels) before it answers a
    // C-STORE: the answer is awaited for one read time-out, and one more for each 8 MiB
    // of the data set.
    static uint32_t StoreAnswerReadTimeouts(uint64_t nDataSize) { return 1 + uint32_t(nDataSize >> 23); }
    uint32_t m_nStoreAnswerReadTimeouts = 1;
    // The end of a wait for the server's next answer: the read time-out from now.
    WaitDeadline AnswerDeadline() const { return WaitDeadline(m_socket.GetMaxReadIdleMs()); }
    // For the client manager: the data set encoded once, a header per client.
    bool GetAcceptedTransferSyntax(AttributeManager& manager, DcsUniqueIdentifier& uidTransferSyntax,
                                   ErrorLog& errorlog);
    uint32_t GetPDUMessageHeaderSize(AttributeManager& manager, ErrorLog& errorlog);
    bool GeneratePDUMessageData(const DcsUniqueIdentifier& uidTransferSyntax, AttributeManager& manager,
                                MemoryFile& file, ErrorLog& errorlog, int& nDataSize);
    bool GeneratePDUMessageHeader(AttributeManager& manager, MemoryFile& file, ErrorLog& errorlog, int nDataSize,
                                  int& nHeaderSize);
    bool SendMemoryFile(MemoryFile& file, ErrorLog& errorlog);
    // C-STORE of a data set already encoded in the transfer syntax the server accepted
    // for the class, in the open session; the PDUs refer to the bytes where they lie.
    // The exchange's messages go to the client's log (emptied first).
    bool StoreEncodedDataSet(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance,
                             const uint8_t* pData, uint64_t nSize);

    const DcsUniqueIdentifier& GetServerImplementationClassUID() const { return m_uidServerImplementationClass; }
    const DcsShortString& GetServerImplementationVersionName() const { return m_dsServerImplementationVersion; }

    // ---- The record -----------------------------------------------------------------
    bool m_bConnectedByCaller;
    int32_t m_nDataCompression;
    std::map<uint8_t, NegotiatedPresentationContext> m_mapPresentationContexts;
    uint8_t m_nNextPresentationContextID;
    uint16_t m_nMessageID;
    DcsString m_dsUserName;
    DcsString m_dsPasscode;
    int32_t m_nServerPort;
    DcsString m_dsServerIP;
    Socket m_socket;
    DcsString m_dsClientIP;
    IClient::RESULT m_nResult;
    int32_t m_bSending;
    int32_t m_nSessionState;
    AttributeManager* m_pStoreSource;
    DcsApplicationEntity m_aeSource;
    DcsApplicationEntity m_aeDestination;
    DcsUniqueIdentifier m_uidServerImplementationClass;
    DcsShortString m_dsServerImplementationVersion;
    uint32_t m_nMinimumMaxPDULength;
    uint32_t m_nMaxPDULength;
    uint32_t m_nServerMaxPDULength;
    ErrorLog m_errorlog;
    uint8_t m_nFirstPresentationContextID;
    int32_t m_nReadTimeoutMs;
    int32_t m_nWriteTimeoutMs;
    std::set<DcsUniqueIdentifier> m_setSopClassUIDs;
    bool m_bUseSsl;
    // Set by a failed SetSslCertificate: no connect until EnableSsl.
    bool m_bSslCertificateFailed;
    DcsUniqueIdentifier m_uidApplicationContextName;
    // The layout flag of the running Store (command PDV alone in the first PDU).
    bool m_bCommandAlone;
    // The server's answers put together from their PDVs: the message under way, and the
    // PDV items of the last P-DATA-TF not yet taken (a PDU may hold several messages).
    MessageAssembler m_answers{kAnswerDataLimit};
    MemoryFile m_answerBody;
    std::vector<PDVItem> m_vAnswerItems;
    std::size_t m_nNextAnswerItem = 0;

private:
    // How the wait for the server's next DIMSE message ended.
    enum ANSWER {
        enumAnswerMessage,     // a whole message came (command out)
        enumAnswerNoHeader,    // no PDU by the deadline, or the connection was lost
        enumAnswerAbort,       // an A-ABORT header came (its body is the caller's)
        enumAnswerOtherPDU,    // a header of another PDU type (its body unread)
        enumAnswerBodyFailed,  // a P-DATA-TF whose body did not come
        enumAnswerInvalid      // PDVs that make no message (the A-ABORT reason out)
    };
    // Reads P-DATA-TF PDUs until one DIMSE message is complete, the PDVs of a PDU one
    // at a time, every PDU by the deadline. The messages go to m_errorlog.
    ANSWER ReceiveAnswer(const WaitDeadline& deadline, std::unique_ptr<CommandFragmentItemBase>& command,
                         PDUHeader& header, uint8_t& nAbortReason);
    // Forgets any answer under way and takes the accepted contexts of the table.
    void ResetAnswers();
    // The chain check and the socket's client certificate (file name in the message of
    // the certificate-file form); TLS on when both succeed.
    bool UseClientCertificate(const Certificate& cert, ErrorLog& errorlog, const char* pFilename);
    // What both session starts do first: the table, the counters, the log, the result.
    void BeginSessionStart();
    bool BuildRequestBody(RequestAssociatePDU& request, const Array1D<DcsUniqueIdentifier>& vSopClassUIDs,
                          RequestedContextMap& mapRequested);
    // Judges an A-ASSOCIATE-AC: the result failed when a context was rejected; false,
    // with the message, when the AC is malformed or cannot be worked with.
    bool JudgeAccept(const AcceptAssociatePDU& accept, const RequestedContextMap& mapRequested);
    void RunCStore();
    void RunCEcho();
    // The request, its PDUs over the encoded data set (moved into them), the sends and
    // the answers; sets the result.
    void SendCStore(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance, uint8_t nContextID,
                    MemoryFile& data);
    // The request (its message ID taken) and its PDUs, which cut gives; false, the
    // result set, when cut fails.
    bool BuildCStorePDUs(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance,
                         uint8_t nContextID, CStoreRQ& request, std::vector<PDataTF>& vPDUs,
                         const std::function<bool(std::vector<PDataTF>&)>& cut);
    // The sends of the PDUs and the answers; sets the result.
    void SendCStorePDUs(const CStoreRQ& request, const std::vector<PDataTF>& vPDUs, uint64_t nDataSize);
    // The C-STORE of the data set in an encapsulated syntax to a server that states a
    // maximum PDU length: the PDUs are cut and sent as the data set is written, its
    // frames encoded on the codec pool meanwhile (the same PDUs as SendCStorePDUs
    // sends). False when the data set could not be written before any PDU left (the
    // other roads are then taken); true once the exchange ran, the result set.
    bool StreamCStore(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance, uint8_t nContextID,
                      DicosFile::TRANSFER_SYNTAX nSyntax);
    // The request's fields, its message ID taken.
    void PrepareCStoreRQ(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance,
                         uint8_t nContextID, CStoreRQ& request);
    // Ends the data set of a request the server answered before its last fragment left
    // (a data PDV of no bytes flagged last), so that the next message on the
    // association starts with its command; a failed send closes the connection.
    void EndAnsweredDataSet(uint8_t nContextID);
    // After the last PDU: the answers, pending ones included, within the time-outs
    // granted for nPDUs PDUs; sets the result.
    void FinishCStore(const CStoreRQ& request, int32_t nStatus, std::size_t nPDUs);
    // The SOP class and instance UIDs of the data set; false with the attribute's error.
    bool ReadStoreUIDs(AttributeManager& manager, DcsUniqueIdentifier& uidClass, DcsUniqueIdentifier& uidInstance,
                       ErrorLog& errorlog, const char* pPrefix, bool bInstance);
    void EndStore(IClient::RESULT nResult);
    // The presentation context of the SOP class and its transfer syntax; false with the
    // message (after pPrefix) when either is missing.
    bool FindContext(const DcsUniqueIdentifier& uidClass, uint8_t& nContextID, DcsUniqueIdentifier& uidTransferSyntax,
                     ErrorLog& errorlog, const char* pPrefix);
};

// The encoding of an accepted transfer syntax; false for one the client does not send.
bool GetTransferSyntaxEncoding(const DcsUniqueIdentifier& uidTransferSyntax, DicosFile::TRANSFER_SYNTAX& nSyntax);

// Writes the front part (PDU header, command, data item header) or the data part of a
// P-DATA-TF holding exactly one C-STORE-RQ into the file (opened when it is not).
bool GenerateCStoreRQMessageHeader(const PDataTF& pdu, MemoryFile& file, ErrorLog& errorlog);
bool GenerateCStoreRQMessageData(const PDataTF& pdu, MemoryFile& file, ErrorLog& errorlog);
// Both, into the emptied file.
bool GenerateCStoreRQMessage(const PDataTF& pdu, MemoryFile& file, ErrorLog& errorlog);

// Adds the lines of source to errorlog, after its own.
void AppendLog(const ErrorLog& source, ErrorLog& errorlog);

// Receives the body of a PDU whose header came and describes it (ToString).
template <class PDU>
bool ReceiveDescribed(PDU& pdu, const PDUHeader& header, Socket& socket, ErrorLog& errorlog, DcsString& dsText,
                      const WaitDeadline& deadline)
{
    return ReceivePDUBy(pdu, header, socket, errorlog, deadline) && pdu.ToString(dsText);
}

// Overwrites a text's characters before it is emptied.
void WipeText(DcsString& dsText);

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_CLIENT_IDCSCLIENTIMPL_H
