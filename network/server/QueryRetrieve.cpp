// Query/retrieve on the server: the listing and matching of the served folder, the
// C-FIND answers and the C-STORE sub-operations of C-GET (on the requester's
// association) and C-MOVE (on one association with the destination).
#include "network/server/QueryRetrieve.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "attributes/AttributeManager.h"
#include "network/protocol/ProtocolUIDs.h"
#include "attributes/AttributeString.h"
#include "core/File.h"
#include "core/Folder.h"
#include "dicosfile/DicosFile.h"
#include "listing/DicosFileListing.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/MessageAssembler.h"
#include "network/protocol/PDU.h"
#include "network/protocol/PDataTF.h"
#include "network/protocol/QueryLevelDICOM.h"
#include "network/server/DcsServerImpl.h"
#include "network/transport/PDUTransport.h"

namespace ZORVA {
namespace Network {

namespace {

const char* const kQueryRetrieveClasses[] = {
    "1.2.840.10008.5.1.4.1.2.1.1", "1.2.840.10008.5.1.4.1.2.1.2", "1.2.840.10008.5.1.4.1.2.1.3",
    "1.2.840.10008.5.1.4.1.2.2.1", "1.2.840.10008.5.1.4.1.2.2.2", "1.2.840.10008.5.1.4.1.2.2.3",
    "1.2.840.10008.5.1.4.1.2.3.1", "1.2.840.10008.5.1.4.1.2.3.2", "1.2.840.10008.5.1.4.1.2.3.3"};


constexpr size_t kChunk = 65536;             // the bytes read from a file at a time
constexpr uint32_t kDefaultPeerPDU = 16384;  // when the peer states no maximum
constexpr uint32_t kSubAssociationPDU = 65536;
constexpr uint32_t kConnectWaitMs = 2000;
constexpr uint32_t kPollMs = 200;

std::string Str(const DcsString& str) { return str.Get() != nullptr ? str.Get() : ""; }

std::string TrimUID(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

bool SyntaxEnum(const std::string& strUID, DicosFile::TRANSFER_SYNTAX& nSyntax)
{
    if (strUID.size() > 64) return false;  // longer than any UID
    return WriterTransferSyntax(TransferSyntaxInfo::Find(strUID.c_str(), static_cast<uint32_t>(strUID.size())),
                                nSyntax);
}

// Where a stored file's data set starts and its transfer syntax: the preamble, "DICM"
// and the elements of group 0002 (explicit VR little endian).
bool ReadFileLayout(std::FILE* pFile, uint64_t& nDataOffset, std::string& strSyntax)
{
    uint8_t head[132];
    if (std::fread(head, 1, sizeof(head), pFile) != sizeof(head) || std::memcmp(head + 128, "DICM", 4) != 0) {
        return false;
    }
    uint64_t nAt = 132;
    for (int nElements = 0; nElements < 256; ++nElements) {
        uint8_t element[12];
        const size_t nGot = std::fread(element, 1, 8, pFile);
        if (nGot < 8 || (element[0] | (element[1] << 8)) != 0x0002) break;
        const uint16_t nElement = static_cast<uint16_t>(element[2] | (element[3] << 8));
        const std::string strVR(reinterpret_cast<const char*>(element + 4), 2);
        uint32_t nLength = 0;
        uint64_t nHeader = 8;
        if (strVR == "OB" || strVR == "OW" || strVR == "SQ" || strVR == "UN" || strVR == "UT" || strVR == "UC" ||
            strVR == "UR" || strVR == "OF" || strVR == "OD" || strVR == "OL" || strVR == "OV") {
            if (std::fread(element + 8, 1, 4, pFile) != 4) return false;
            nLength = static_cast<uint32_t>(element[8] | (element[9] << 8) | (element[10] << 16)) |
                      (static_cast<uint32_t>(element[11]) << 24);
            nHeader = 12;
        } else {
            nLength = static_cast<uint32_t>(element[6] | (element[7] << 8));
        }
        if (nLength > 65536) return false;
        std::string strValue(nLength, '\0');
        if (nLength > 0 && std::fread(&strValue[0], 1, nLength, pFile) != nLength) return false;
        if (nElement == 0x0010) strSyntax = TrimUID(strValue);
        nAt += nHeader + nLength;
    }
    nDataOffset = nAt;
    return !strSyntax.empty() && std::fseek(pFile, static_cast<long>(nAt), SEEK_SET) == 0;
}

// A P-DATA-TF of one PDV of data (or, with bCommand, of a command).
bool SendDataPDV(Socket& socket, uint8_t nContextID, const uint8_t* pData, uint32_t nSize, bool bLast,
                 ErrorLog& errorlog, bool bCommand = false)
{
    const uint32_t nItem = nSize + 2;
    const uint32_t nPDU = nItem + 4;
    const uint8_t head[12] = {4,
                              0,
                              static_cast<uint8_t>(nPDU >> 24),
                              static_cast<uint8_t>(nPDU >> 16),
                              static_cast<uint8_t>(nPDU >> 8),
                              static_cast<uint8_t>(nPDU),
                              static_cast<uint8_t>(nItem >> 24),
                              static_cast<uint8_t>(nItem >> 16),
                              static_cast<uint8_t>(nItem >> 8),
                              static_cast<uint8_t>(nItem),
                              nContextID,
                              static_cast<uint8_t>((bLast ? 2 : 0) | (bCommand ? 1 : 0))};
    if (!SendBufferOnSocket(head, sizeof(head), socket, errorlog, true)) return false;
    return nSize == 0 || SendBufferOnSocket(pData, nSize, socket, errorlog, true);
}

}  // namespace

bool SendCommandWithin(Socket& socket, const CommandFragmentItemBase& command, uint32_t nPeerMaximum,
                       ErrorLog& errorlog)
{
    std::vector<uint8_t> vBytes;
    if (!command.IsValid() || command.GetPresentationContextID() == 0 || !command.Encode(vBytes, errorlog)) {
        errorlog.AddError(DcsString("a command could not be built"));
        return false;
    }
    // The PDV item's length, context ID and control header take six bytes of the PDU.
    const uint64_t nFragment = nPeerMaximum > 6 ? nPeerMaximum - 6 : vBytes.size();
    size_t nAt = 0;
    do {
        const uint32_t nPart = static_cast<uint32_t>(std::min<uint64_t>(nFragment, vBytes.size() - nAt));
        if (!SendDataPDV(socket, command.GetPresentationContextID(), vBytes.data() + nAt, nPart,
                         nAt + nPart == vBytes.size(), errorlog, true)) {
            return false;
        }
        nAt += nPart;
    } while (nAt < vBytes.size());
    return true;
}

namespace {

// The largest data fragment a PDU of the peer takes.
uint32_t FragmentSize(uint32_t nPeerMaximum)
{
    const uint32_t nMaximum = nPeerMaximum == 0 ? kDefaultPeerPDU : nPeerMaximum;
    return static_cast<uint32_t>(std::min<uint64_t>(nMaximum - 6, kChunk));
}

bool SendMemoryData(Socket& socket, uint8_t nContextID, const uint8_t* pData, uint64_t nSize, uint32_t nFragment,
                    ErrorLog& errorlog)
{
    uint64_t nAt = 0;
    do {
        const uint32_t nPart = static_cast<uint32_t>(std::min<uint64_t>(nFragment, nSize - nAt));
        if (!SendDataPDV(socket, nContextID, pData + nAt, nPart, nAt + nPart == nSize, errorlog)) return false;
        nAt += nPart;
    } while (nAt < nSize);
    return true;
}

// One matched instance to send.
struct Instance {
    std::string strPath;
    std::string strClass;
    std::string strUID;
};

// A C-STORE sub-operation: the command, then the data set - as stored when the file is
// in the accepted syntax (read in chunks), else read and encoded again. False with a
// message when it could not be sent; bConnectionLost tells whether the socket failed.
bool SendStore(Socket& socket, const Instance& instance, uint8_t nContextID, const std::string& strAccepted,
               uint16_t nMessageID, const std::string& strOriginator, uint16_t nOriginatorID, uint32_t nPeerMaximum,
               ErrorLog& errorlog, bool& bConnectionLost)
{
    bConnectionLost = false;
    // The file may have changed since it was listed: a FIFO would block for ever.
    std::FILE* pFile = OpenRegularFileStream(instance.strPath);
    if (pFile == nullptr) {
        errorlog.AddError(DcsString(("cannot open " + instance.strPath + ": " + OpenErrorText(errno)).c_str()));
        return false;
    }
    uint64_t nDataOffset = 0;
    std::string strSyntax;
    const bool bLayout = ReadFileLayout(pFile, nDataOffset, strSyntax);
    MemoryFile encoded;
    if (!bLayout || strSyntax != strAccepted) {
        std::fclose(pFile);
        pFile = nullptr;
        DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit;
        AttributeManager manager;
        if (!SyntaxEnum(strAccepted, nSyntax) || !DicosFile::Read(Filename(instance.strPath), errorlog, manager) ||
            !DicosFile::WriteForNetworkProtocol(encoded, errorlog, manager, nSyntax)) {
            errorlog.AddError(DcsString(("cannot encode " + instance.strPath + " in " + strAccepted).c_str()));
            return false;
        }
    }
    CStoreRQ request;
    request.SetAffectedSopClassUID(DcsUniqueIdentifier(instance.strClass.c_str()));
    request.SetAffectedSopInstanceUID(DcsUniqueIdentifier(instance.strUID.c_str()));
    request.SetMessageID(nMessageID);
    request.SetPriority(CommandFragmentItemBase::enumPriorityMedium);
    request.SetDataSetPresent(true);
    request.SetPresentationContextID(nContextID);
    if (!strOriginator.empty()) {
        request.SetMoveOriginatorApplicationEntityTitle(DcsApplicationEntity(strOriginator.c_str()));
        request.SetMoveOriginatorMessageID(nOriginatorID);
    }
    const uint32_t nFragment = FragmentSize(nPeerMaximum);
    bool bSent = SendCommandWithin(socket, request, nPeerMaximum, errorlog);
    if (bSent && pFile == nullptr) {
        bSent = SendMemoryData(socket, nContextID, encoded.GetBuffer(), encoded.GetSize(), nFragment, errorlog);
    } else if (bSent) {
        // One chunk ahead, so that the last fragment is known as such.
        std::vector<uint8_t> vChunk(nFragment);
        std::vector<uint8_t> vNext(nFragment);
        size_t nGot = std::fread(vChunk.data(), 1, vChunk.size(), pFile);
        while (bSent) {
            const size_t nNext = nGot == vChunk.size() ? std::fread(vNext.data(), 1, vNext.size(), pFile) : 0;
            const bool bLast = nNext == 0;
            bSent = SendDataPDV(socket, nContextID, vChunk.data(), static_cast<uint32_t>(nGot), bLast, errorlog);
            if (bLast) break;
            vChunk.swap(vNext);
            nGot = nNext;
        }
        if (std::ferror(pFile) != 0) {
            // The peer got a data set cut short: the association cannot go on.
            errorlog.AddError(DcsString(("reading " + instance.strPath + " failed").c_str()));
            bSent = false;
        }
    }
    if (pFile != nullptr) std::fclose(pFile);
    bConnectionLost = !bSent;
    return bSent;
}

std::string RealPath(const std::string& strPath)
{
    char buffer[PATH_MAX];
    return realpath(strPath.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

}  // namespace

bool IsQueryRetrieveSopClass(const std::string& strUID)
{
    for (const char* pUID : kQueryRetrieveClasses) {
        if (strUID == pUID) return true;
    }
    return false;
}

void AddQueryRetrieveSopClasses(std::set<std::string>& classes)
{
    for (const char* pUID : kQueryRetrieveClasses) classes.insert(pUID);
}

QueryRetrieveLink::~QueryRetrieveLink() = default;

QueryRetrieveService::QueryRetrieveService(const ServerSettings& settings, QueryRetrieveLink& link,
                                           const std::map<uint8_t, AcceptedContext>& contexts,
                                           uint32_t nPeerMaximumPDU, const std::string& strCallingTitle)
    : m_settings(settings), m_link(link), m_contexts(contexts), m_nPeerMaximumPDU(nPeerMaximumPDU),
      m_strCallingTitle(strCallingTitle)
{
}

bool QueryRetrieveService::IsQueryRetrieveCommand(uint16_t nCommandField)
{
    return nCommandField == CommandFragmentItemBase::enumCFindRQ ||
           nCommandField == CommandFragmentItemBase::enumCGetRQ ||
           nCommandField == CommandFragmentItemBase::enumCMoveRQ;
}

// The work of one request.
class QueryRetrieveService::Impl {
public:
    Impl(QueryRetrieveService& service, CommandFragmentItemBase& command, uint8_t nContextID)
        : m_service(service), m_command(command), m_nContextID(nContextID),
          m_strTransfer(service.m_contexts.at(nContextID).strTransfer),
          m_strClass(service.m_contexts.at(nContextID).strAbstract)
    {
    }
    bool Run(MemoryBuffer& data);

private:
    struct Entity {
        std::string strKey;
        std::vector<size_t> vInstances;
    };

    bool Answer(ResponseBase& response, uint16_t nStatus, const AttributeManager* pIdentifier);
    bool Refuse(uint16_t nStatus, const std::string& strWhy);
    bool ListAndMatch(QueryLevelDICOM& query, std::vector<std::unique_ptr<AttributeManager>>* pResponses,
                      std::vector<Instance>& vMatched, uint16_t& nRefusal);
    bool Find(QueryLevelDICOM& query);
    bool Retrieve(QueryLevelDICOM& query, bool bMove);
    // A C-CANCEL of this request among the messages that wait; other messages are
    // logged and dropped. False when the association ended.
    bool PollCancel(bool& bCancelled);
    bool SendRetrieveResponse(uint16_t nStatus, uint32_t nRemaining, uint32_t nCompleted, uint32_t nFailed,
                              uint32_t nWarning, const std::vector<std::string>* pFailedUIDs);
    uint16_t WaitStoreResponse(uint16_t nMessageID, bool& bEnded, bool& bCancelled);

    QueryRetrieveService& m_service;
    CommandFragmentItemBase& m_command;
    uint8_t m_nContextID;
    // The SOP Instance UID key of an IMAGE identifier: the instance's unique key, which
    // the level's key table leaves out. Without it an IMAGE retrieve by UID would match
    // every image of the other keys.
    bool m_bInstanceKey = false;
    std::vector<std::string> m_vInstanceKey;
    std::string m_strTransfer;
    std::string m_strClass;
};

bool QueryRetrieveService::Handle(CommandFragmentItemBase& command, uint8_t nContextID, MemoryBuffer& data)
{
    if (m_contexts.count(nContextID) == 0) return true;
    Impl impl(*this, command, nContextID);
    return impl.Run(data);
}

bool QueryRetrieveService::Impl::Answer(ResponseBase& response, uint16_t nStatus, const AttributeManager* pIdentifier)
{
    response.SetAffectedSopClassUID(DcsUniqueIdentifier(m_strClass.c_str()));
    response.SetMessageIDBeingRespondedTo(m_command.GetMessageID());
    response.SetStatus(nStatus);
    response.SetPresentationContextID(m_nContextID);
    response.SetDataSetPresent(pIdentifier != nullptr);
    ErrorLog errorlog;
    Socket& socket = m_service.m_link.GetSocket();
    if (pIdentifier == nullptr) {
        if (SendCommandWithin(socket, response, m_service.m_nPeerMaximumPDU, errorlog)) return true;
    } else {
        DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit;
        SyntaxEnum(m_strTransfer, nSyntax);
        MemoryFile encoded;
        AttributeManager copy(*pIdentifier);
        if (!DicosFile::WriteForNetworkProtocol(encoded, errorlog, copy, nSyntax)) {
            m_service.m_link.Log("an identifier could not be encoded: " + Str(errorlog.GetErrorLog()));
            return false;
        }
        if (SendCommandWithin(socket, response, m_service.m_nPeerMaximumPDU, errorlog) &&
            SendMemoryData(socket, m_nContextID, encoded.GetBuffer(), encoded.GetSize(),
                           FragmentSize(m_service.m_nPeerMaximumPDU), errorlog)) {
            return true;
        }
    }
    m_service.m_link.Log("Failed to send an answer: " + Str(errorlog.GetErrorLog()));
    return false;
}

bool QueryRetrieveService::Impl::Refuse(uint16_t nStatus, const std::string& strWhy)
{
    DcsString strMessage;
    FormatString(strMessage, "query/retrieve request refused with status 0x%04X: ", nStatus);
    m_service.m_link.Log(Str(strMessage) + strWhy);
    const uint16_t nField = m_command.GetCommandField();
    std::unique_ptr<ResponseBase> pResponse;
    if (nField == CommandFragmentItemBase::enumCFindRQ) {
        pResponse.reset(new CFindRSP());
    } else if (nField == CommandFragmentItemBase::enumCGetRQ) {
        pResponse.reset(new CGetRSP());
    } else {
        pResponse.reset(new CMoveRSP());
    }
    return Answer(*pResponse, nStatus, nullptr);
}

bool QueryRetrieveService::Impl::Run(MemoryBuffer& data)
{
    // The request's class is its context's, of the kind the command asks (the last
    // component: 1 FIND, 2 MOVE, 3 GET).
    DcsUniqueIdentifier uidAffected;
    m_command.GetAffectedSopClassUID(uidAffected);
    const uint16_t nKind = m_command.GetCommandField();
    const char cKind = nKind == CommandFragmentItemBase::enumCFindRQ ? '1'
                       : nKind == CommandFragmentItemBase::enumCMoveRQ ? '2' : '3';
    if (TrimUID(Str(uidAffected)) != m_strClass || m_strClass.back() != cKind) {
        return Refuse(Status::kSopClassNotSupported, "the request's SOP class is not the query/retrieve class of its context");
    }

    AttributeManager identifier;
    ErrorLog errorlog;
    MemoryFile file;
    file.OpenReading("identifier");
    file.TakeBuffer(data);
    if (!DicosFile::ReadForNetworkProtocol(file, errorlog, identifier, DcsString(m_strTransfer.c_str()))) {
        return Refuse(Status::kCannotUnderstand, "the identifier does not read: " + Str(errorlog.GetErrorLog()));
    }
    QueryLevelDICOM query;
    if (!query.Read(identifier, DcsUniqueIdentifier(m_strClass.c_str()), errorlog)) {
        return Refuse(Status::kDataSetDoesNotMatch, Str(errorlog.GetErrorLog()));
    }
    const AttributeString* pInstanceKey = nullptr;
    if (query.GetLevel() == QueryLevelDICOM::enumLevelImage &&
        identifier.FindAttribute(Tag(0x0008, 0x0018), pInstanceKey) && pInstanceKey != nullptr) {
        m_bInstanceKey = true;
        for (uint32_t i = 0; i < pInstanceKey->GetSize(); ++i) {
            const std::string strUID = TrimUID(Str(*(*pInstanceKey)[i]));
            if (!strUID.empty()) m_vInstanceKey.push_back(strUID);
        }
    }
    const uint16_t nField = m_command.GetCommandField();
    if (nField == CommandFragmentItemBase::enumCFindRQ) return Find(query);
    return Retrieve(query, nField == CommandFragmentItemBase::enumCMoveRQ);
}

bool QueryRetrieveService::Impl::ListAndMatch(QueryLevelDICOM& query,
                                              std::vector<std::unique_ptr<AttributeManager>>* pResponses,
                                              std::vector<Instance>& vMatched, uint16_t& nRefusal)
{
    const QueryRetrieveSettings& qr = m_service.m_settings.queryRetrieve;
    const std::string strRoot = RealPath(qr.strFolder);
    nRefusal = 0;
    if (strRoot.empty()) {
        m_service.m_link.Log("the query/retrieve folder " + qr.strFolder + " cannot be opened");
        return true;
    }
    DicosFileListing listing;
    Array1D<std::pair<Filename, ErrorLog>> vErrors;
    listing.FindDicosFiles(Folder(qr.strFolder), qr.bSearchSubfolders, vErrors);
    Array1D<DicosFileListing::SopInstanceFiles> vFiles;
    listing.GetSopInstanceFiles(vFiles);

    // The instances whose file stays inside the folder, grouped by the level's entity.
    std::vector<Instance> vInstances;
    std::vector<Entity> vEntities;
    std::map<std::string, size_t> entityIndex;
    for (uint32_t i = 0; i < vFiles.GetSize(); ++i) {
        const DicosFileListing::SopInstanceFiles& files = vFiles[i];
        // Every file of the instance is served (an instance may span several), the first
        // one gives the entity's values.
        std::vector<std::string> vReal;
        for (uint32_t j = 0; j < files.m_arrayFilenames.GetSize(); ++j) {
            const std::string strPath = files.m_arrayFilenames[j].GetFullPath();
            const std::string strReal = RealPath(strPath);
            if (strReal.compare(0, strRoot.size() + 1, strRoot + "/") != 0) {
                m_service.m_link.Log("not served, its real path leaves the folder: " + strPath);
                continue;
            }
            vReal.push_back(strReal);
        }
        if (vReal.empty()) continue;
        std::string strKey;
        switch (query.GetLevel()) {
        case QueryLevelDICOM::enumLevelPatient:
            strKey = Str(files.m_dsOOIID);
            break;
        case QueryLevelDICOM::enumLevelStudy:
            strKey = Str(files.m_dsScanInstanceUID);
            break;
        case QueryLevelDICOM::enumLevelSeries:
            strKey = Str(files.m_dsSeriesInstanceUID);
            break;
        default:
            strKey = Str(files.m_dsSopInstanceUID);
            break;
        }
        auto found = entityIndex.find(strKey);
        if (found == entityIndex.end()) {
            found = entityIndex.emplace(strKey, vEntities.size()).first;
            vEntities.push_back(Entity{strKey, {}});
        }
        for (const std::string& strReal : vReal) {
            vEntities[found->second].vInstances.push_back(vInstances.size());
            vInstances.push_back(Instance{strReal, TrimUID(Str(files.m_dsSopClassUID)),
                                          TrimUID(Str(files.m_dsSopInstanceUID))});
        }
    }

    const uint32_t nCap = qr.nMaximumMatches;
    uint32_t nMatches = 0;
    for (const Entity& entity : vEntities) {
        AttributeManager header;
        ErrorLog errorlog;
        const std::string& strFirst = vInstances[entity.vInstances.front()].strPath;
        if (!DicosFile::Read(Filename(strFirst), errorlog, header, true, true)) {
            m_service.m_link.Log("not served, its header does not read: " + strFirst);
            continue;
        }
        if (!m_vInstanceKey.empty() &&
            !QueryLevelDICOM::MatchKey(m_vInstanceKey, {vInstances[entity.vInstances.front()].strUID}, "UI")) {
            continue;
        }
        if (!query.Matches(header)) continue;
        if (pResponses != nullptr) {
            if (++nMatches > nCap) {
                nRefusal = Status::kFindOutOfResources;
                return false;
            }
            std::unique_ptr<AttributeManager> pResponse(new AttributeManager());
            if (!query.BuildResponse(header, *pResponse, errorlog)) {
                m_service.m_link.Log("a match could not be answered: " + Str(errorlog.GetErrorLog()));
                continue;
            }
            if (m_bInstanceKey) {
                AttributeString instance(DcsString(vInstances[entity.vInstances.front()].strUID.c_str()),
                                         AttributeString::enumUI);
                instance.SetTag(Tag(0x0008, 0x0018));
                pResponse->AddAttribute(instance);
            }
            AttributeString title(DcsString(Str(m_service.m_settings.aeName).c_str()), AttributeString::enumAE);
            title.SetTag(Tag(0x0008, 0x0054));
            pResponse->AddAttribute(title);
            pResponses->push_back(std::move(pResponse));
        } else {
            for (size_t nIndex : entity.vInstances) {
                if (vMatched.size() >= nCap) {
                    nRefusal = Status::kRetrieveTooManyMatches;
                    return false;
                }
                vMatched.push_back(vInstances[nIndex]);
            }
        }
    }
    return true;
}

bool QueryRetrieveService::Impl::PollCancel(bool& bCancelled)
{
    while (true) {
        std::unique_ptr<CommandFragmentItemBase> pCommand;
        uint8_t nContextID = 0;
        MemoryBuffer data;
        const QueryRetrieveLink::RECEIVED nReceived = m_service.m_link.ReceiveMessage(false, pCommand, nContextID, data);
        if (nReceived == QueryRetrieveLink::enumReceivedNothing) return true;
        if (nReceived == QueryRetrieveLink::enumReceivedEnd) return false;
        if (pCommand && pCommand->GetCommandField() == CommandFragmentItemBase::enumCCancelRQ &&
            pCommand->GetMessageIDBeingRespondedTo() == m_command.GetMessageID()) {
            bCancelled = true;
        } else {
            m_service.m_link.Log("ignored a message that came during a query/retrieve operation");
        }
    }
}

bool QueryRetrieveService::Impl::Find(QueryLevelDICOM& query)
{
    std::vector<std::unique_ptr<AttributeManager>> vResponses;
    std::vector<Instance> vUnused;
    uint16_t nRefusal = 0;
    if (!ListAndMatch(query, &vResponses, vUnused, nRefusal)) {
        return Refuse(nRefusal, "more matches than the cap of " +
                                    std::to_string(m_service.m_settings.queryRetrieve.nMaximumMatches));
    }
    bool bCancelled = false;
    for (const auto& pResponse : vResponses) {
        if (!PollCancel(bCancelled)) return false;
        if (bCancelled) break;
        CFindRSP pending;
        if (!Answer(pending, Status::kPending, pResponse.get())) return false;
    }
    if (!bCancelled && !PollCancel(bCancelled)) return false;
    CFindRSP final;
    return Answer(final, bCancelled ? Status::kCancelled : Status::kSuccess, nullptr);
}

bool QueryRetrieveService::Impl::SendRetrieveResponse(uint16_t nStatus, uint32_t nRemaining, uint32_t nCompleted,
                                                      uint32_t nFailed, uint32_t nWarning,
                                                      const std::vector<std::string>* pFailedUIDs)
{
    std::unique_ptr<RetrieveResponseBase> pResponse;
    if (m_command.GetCommandField() == CommandFragmentItemBase::enumCGetRQ) {
        pResponse.reset(new CGetRSP());
    } else {
        pResponse.reset(new CMoveRSP());
    }
    pResponse->SetSuboperations(static_cast<uint16_t>(nRemaining), static_cast<uint16_t>(nCompleted),
                                static_cast<uint16_t>(nFailed), static_cast<uint16_t>(nWarning));
    if (pFailedUIDs == nullptr || pFailedUIDs->empty()) return Answer(*pResponse, nStatus, nullptr);
    AttributeManager identifier;
    Array1D<DcsString> vUIDs;
    vUIDs.SetSize(static_cast<uint32_t>(pFailedUIDs->size()), false);
    for (size_t i = 0; i < pFailedUIDs->size(); ++i) vUIDs[static_cast<uint32_t>(i)] = (*pFailedUIDs)[i].c_str();
    AttributeString failed;
    failed.SetValue(vUIDs, AttributeString::enumUI);
    failed.SetTag(Tag(0x0008, 0x0058));
    identifier.AddAttribute(failed);
    return Answer(*pResponse, nStatus, &identifier);
}

// The C-STORE-RSP of a C-GET sub-operation, on the requester's association; a
// C-CANCEL that comes first is noted. 0 with bEnded when the association ended.
uint16_t QueryRetrieveService::Impl::WaitStoreResponse(uint16_t nMessageID, bool& bEnded, bool& bCancelled)
{
    bEnded = false;
    for (int nMessages = 0; nMessages < 1000; ++nMessages) {
        std::unique_ptr<CommandFragmentItemBase> pCommand;
        uint8_t nContextID = 0;
        MemoryBuffer data;
        if (m_service.m_link.ReceiveMessage(true, pCommand, nContextID, data) != QueryRetrieveLink::enumReceivedMessage) {
            bEnded = true;
            return 0;
        }
        if (!pCommand) continue;
        const uint16_t nField = pCommand->GetCommandField();
        if (nField == CommandFragmentItemBase::enumCCancelRQ &&
            pCommand->GetMessageIDBeingRespondedTo() == m_command.GetMessageID()) {
            bCancelled = true;
            continue;
        }
        if (nField == CommandFragmentItemBase::enumCStoreRSP && pCommand->GetMessageIDBeingRespondedTo() == nMessageID) {
            const uint16_t nStatus = static_cast<ResponseBase&>(*pCommand).GetStatus();
            return nStatus;
        }
        m_service.m_link.Log("ignored a message that came during a C-GET");
    }
    bEnded = true;
    return 0;
}

namespace {

// The association with a C-MOVE destination.
class SubAssociation {
public:
    SubAssociation(const ServerSettings& settings, QueryRetrieveLink& link) : m_settings(settings), m_link(link) {}
    ~SubAssociation()
    {
        if (m_socket.IsConnected()) m_socket.Close(kConnectWaitMs);
    }

    bool Open(const MoveDestination& destination, const std::vector<Instance>& vInstances,
              const std::vector<std::string>& vSyntaxes);
    // The accepted context for the instance (its class, its file's syntax first); 0
    // when none.
    uint8_t ContextFor(const std::string& strClass, const std::string& strSyntax, std::string& strAccepted) const;
    // The status of the C-STORE-RSP; false when the association ended.
    bool WaitStoreResponse(uint16_t nMessageID, uint16_t& nStatus);
    void Release();
    Socket& GetSocket() { return m_socket; }
    uint32_t GetPeerMaximum() const { return m_nPeerMaximum; }

private:
    bool ReceivePDU(PDUHeader& header, MemoryBuffer& body);

    const ServerSettings& m_settings;
    QueryRetrieveLink& m_link;
    Socket m_socket;
    std::map<uint8_t, std::pair<std::string, std::string>> m_proposed;  // ID -> class, file syntax
    std::map<uint8_t, std::string> m_accepted;                         // ID -> transfer syntax
    uint32_t m_nPeerMaximum = 0;
    MessageAssembler m_assembler;
};

bool SubAssociation::ReceivePDU(PDUHeader& header, MemoryBuffer& body)
{
    const uint64_t nDeadline = ServerClockMs() + m_settings.nIdleTimeoutMs;
    MemoryBuffer head;
    while (!m_socket.ReceiveBytesN(PDUHeader::kSize, head)) {
        if (!m_socket.IsConnected() || ServerClockMs() > nDeadline) return false;
    }
    MemoryFile file;
    file.OpenReading("PDU header");
    file.SetEndian(1);
    file.TakeBuffer(head);
    header.Read(file);
    const uint32_t nLimit = header.GetPDUType() == PDUBase::enumPDUDataTF ? kSubAssociationPDU : 65536;
    if (header.GetPDULength() > nLimit) return false;
    body.FreeMemory();
    if (header.GetPDULength() == 0) return true;
    while (!m_socket.ReceiveBytesN(header.GetPDULength(), body)) {
        if (!m_socket.IsConnected() || ServerClockMs() > nDeadline) return false;
    }
    return true;
}

bool SubAssociation::Open(const MoveDestination& destination, const std::vector<Instance>& vInstances,
                          const std::vector<std::string>& vSyntaxes)
{
    m_socket.SetMaxReadIdleMs(kPollMs);
    m_socket.SetMaxSendIdleMs(m_settings.nWriteTimeoutMs);
    if (!m_socket.Connect(DcsString(destination.strHost.c_str()), destination.nPort, false, kConnectWaitMs)) {
        m_link.Log("cannot connect to the move destination " + destination.strTitle);
        return false;
    }
    RequestAssociatePDU request{DcsUniqueIdentifier(ProtocolUIDs::kDicomApplicationContext)};
    const std::string strOwn = TrimUID(Str(m_settings.aeName));
    request.SetCallingApplicationEntity(DcsApplicationEntity(strOwn.empty() ? "ZORVA" : strOwn.c_str()));
    request.SetCalledApplicationEntity(DcsApplicationEntity(destination.strTitle.c_str()));
    request.SetMaximumLength(kSubAssociationPDU);
    request.SetImplementationClassUID(DcsUniqueIdentifier(ProtocolUIDs::kImplementationClassUID));
    std::set<std::pair<std::string, std::string>> pairs;
    uint8_t nID = 1;
    for (size_t i = 0; i < vInstances.size() && nID < 255; ++i) {
        const auto pair = std::make_pair(vInstances[i].strClass, vSyntaxes[i]);
        if (!pairs.insert(pair).second) continue;
        std::vector<std::string> vOffer;
        if (!pair.second.empty()) vOffer.push_back(pair.second);
        for (const char* pSyntax : {ProtocolUIDs::kExplicitLittleEndian, ProtocolUIDs::kImplicitLittleEndian}) {
            if (pair.second != pSyntax) vOffer.push_back(pSyntax);
        }
        Array1D<DcsUniqueIdentifier> vOffered;
        vOffered.SetSize(static_cast<uint32_t>(vOffer.size()), false);
        for (size_t j = 0; j < vOffer.size(); ++j) vOffered[static_cast<uint32_t>(j)] = vOffer[j].c_str();
        if (request.AddPresentationContext(nID, DcsUniqueIdentifier(pair.first.c_str()), vOffered)) {
            m_proposed[nID] = pair;
            nID = static_cast<uint8_t>(nID + 2);
        }
    }
    ErrorLog errorlog;
    PDUHeader header;
    MemoryBuffer body;
    if (!SendPDUOnSocket(request, m_socket, errorlog, true) || !ReceivePDU(header, body) ||
        header.GetPDUType() != PDUBase::enumPDUAssociateAC) {
        m_link.Log("the move destination " + destination.strTitle + " did not accept the association");
        return false;
    }
    AcceptAssociatePDU accept;
    MemoryFile file;
    file.OpenReading("A-ASSOCIATE-AC");
    file.SetEndian(1);
    file.TakeBuffer(body);
    int32_t nFlags = 0;
    if (!accept.Read(file, header, errorlog, nFlags)) {
        m_link.Log("the move destination's A-ASSOCIATE-AC does not read");
        return false;
    }
    std::set<uint8_t> accepted;
    for (uint32_t i = 0; i < accept.GetNumberOfPresentationContextItems(); ++i) {
        uint8_t nResult = 0;
        uint8_t nContext = 0;
        DcsUniqueIdentifier uidSyntax;
        if (!accept.GetPresentationContext(i, nResult, nContext, uidSyntax)) continue;
        if (nResult != AssociatePDUCommon::enumAcceptance || m_proposed.count(nContext) == 0) continue;
        m_accepted[nContext] = TrimUID(Str(uidSyntax));
        accepted.insert(nContext);
    }
    m_assembler.SetAcceptedContexts(accepted);
    m_nPeerMaximum = accept.GetMaximumLength();
    return true;
}

uint8_t SubAssociation::ContextFor(const std::string& strClass, const std::string& strSyntax,
                                   std::string& strAccepted) const
{
    uint8_t nFound = 0;
    for (const auto& context : m_accepted) {
        const auto& proposed = m_proposed.at(context.first);
        if (proposed.first != strClass) continue;
        if (nFound == 0 || context.second == strSyntax) {
            nFound = context.first;
            strAccepted = context.second;
        }
        if (context.second == strSyntax) break;
    }
    return nFound;
}

bool SubAssociation::WaitStoreResponse(uint16_t nMessageID, uint16_t& nStatus)
{
    while (true) {
        PDUHeader header;
        MemoryBuffer body;
        if (!ReceivePDU(header, body) || header.GetPDUType() != PDUBase::enumPDUDataTF) return false;
        ErrorLog errorlog;
        if (!m_assembler.AddBody(body.GetData(), header.GetPDULength(), errorlog)) return false;
        if (!m_assembler.IsComplete()) continue;
        std::unique_ptr<CommandFragmentItemBase> pCommand;
        uint8_t nContextID = 0;
        MemoryBuffer data;
        if (!m_assembler.TakeMessage(pCommand, nContextID, data) || !pCommand) return false;
        if (pCommand->GetCommandField() == CommandFragmentItemBase::enumCStoreRSP &&
            pCommand->GetMessageIDBeingRespondedTo() == nMessageID) {
            nStatus = static_cast<ResponseBase&>(*pCommand).GetStatus();
            return true;
        }
    }
}

void SubAssociation::Release()
{
    ErrorLog errorlog;
    if (SendPDUOnSocket(ReleaseRQ(), m_socket, errorlog, true)) {
        PDUHeader header;
        MemoryBuffer body;
        ReceivePDU(header, body);
    }
    m_socket.Close(kConnectWaitMs);
}

std::string FileSyntax(const std::string& strPath)
{
    std::FILE* pFile = OpenRegularFileStream(strPath);
    if (pFile == nullptr) return std::string();
    uint64_t nOffset = 0;
    std::string strSyntax;
    ReadFileLayout(pFile, nOffset, strSyntax);
    std::fclose(pFile);
    return strSyntax;
}

}  // namespace

bool QueryRetrieveService::Impl::Retrieve(QueryLevelDICOM& query, bool bMove)
{
    const QueryRetrieveSettings& qr = m_service.m_settings.queryRetrieve;
    const MoveDestination* pDestination = nullptr;
    if (bMove) {
        DcsApplicationEntity aeDestination;
        static_cast<CMoveRQ&>(m_command).GetMoveDestination(aeDestination);
        const std::string strTitle = TrimUID(Str(aeDestination));
        for (const MoveDestination& destination : qr.vDestinations) {
            if (destination.strTitle == strTitle) pDestination = &destination;
        }
        if (pDestination == nullptr) return Refuse(Status::kMoveDestinationUnknown, "unknown move destination " + strTitle);
    }
    std::vector<std::unique_ptr<AttributeManager>>* pNoResponses = nullptr;
    std::vector<Instance> vMatched;
    uint16_t nRefusal = 0;
    if (!ListAndMatch(query, pNoResponses, vMatched, nRefusal)) {
        return Refuse(nRefusal, "more sub-operations than the cap of " + std::to_string(qr.nMaximumMatches));
    }
    std::vector<std::string> vSyntaxes;
    for (const Instance& instance : vMatched) vSyntaxes.push_back(FileSyntax(instance.strPath));

    std::unique_ptr<SubAssociation> pSub;
    if (bMove && !vMatched.empty()) {
        pSub.reset(new SubAssociation(m_service.m_settings, m_service.m_link));
        if (!pSub->Open(*pDestination, vMatched, vSyntaxes)) pSub.reset();
    }
    const uint32_t nTotal = static_cast<uint32_t>(vMatched.size());
    uint32_t nCompleted = 0;
    uint32_t nFailed = 0;
    uint32_t nWarning = 0;
    std::vector<std::string> vFailed;
    bool bCancelled = false;
    bool bSubLost = bMove && pSub == nullptr;
    uint16_t nMessageID = 0;
    size_t nDone = 0;
    for (; nDone < vMatched.size(); ++nDone) {
        if (!PollCancel(bCancelled)) return false;
        if (bCancelled) break;
        const Instance& instance = vMatched[nDone];
        bool bOk = false;
        uint16_t nStatus = 0;
        if (!bSubLost) {
            std::string strAccepted;
            uint8_t nContext = 0;
            if (bMove) {
                nContext = pSub->ContextFor(instance.strClass, vSyntaxes[nDone], strAccepted);
            } else {
                for (const auto& context : m_service.m_contexts) {
                    if (!context.second.bSCPRole || context.second.strAbstract != instance.strClass) continue;
                    if (nContext == 0 || context.second.strTransfer == vSyntaxes[nDone]) {
                        nContext = context.first;
                        strAccepted = context.second.strTransfer;
                    }
                }
            }
            ErrorLog errorlog;
            bool bLost = false;
            if (nContext == 0) {
                m_service.m_link.Log("no presentation context for " + instance.strClass + " of " + instance.strUID);
            } else if (bMove) {
                ++nMessageID;
                if (SendStore(pSub->GetSocket(), instance, nContext, strAccepted, nMessageID, m_service.m_strCallingTitle,
                              m_command.GetMessageID(), pSub->GetPeerMaximum(), errorlog, bLost)) {
                    bOk = pSub->WaitStoreResponse(nMessageID, nStatus);
                    bSubLost = !bOk;
                } else {
                    bSubLost = bLost;
                }
            } else {
                ++nMessageID;
                bool bEnded = false;
                if (SendStore(m_service.m_link.GetSocket(), instance, nContext, strAccepted, nMessageID, "", 0,
                              m_service.m_nPeerMaximumPDU, errorlog, bLost)) {
                    nStatus = WaitStoreResponse(nMessageID, bEnded, bCancelled);
                    if (bEnded) return false;
                    bOk = true;
                } else if (bLost) {
                    return false;
                }
            }
            if (!errorlog.GetErrorLog().IsEmpty()) {
                m_service.m_link.Log("sub-operation for " + instance.strUID + " failed: " + Str(errorlog.GetErrorLog()));
            }
        }
        if (bOk && GetStatusClass(nStatus) == enumStatusSuccess) {
            ++nCompleted;
        } else if (bOk && GetStatusClass(nStatus) == enumStatusWarning) {
            ++nWarning;
        } else {
            ++nFailed;
            vFailed.push_back(instance.strUID);
        }
        if (!SendRetrieveResponse(Status::kPending, nTotal - static_cast<uint32_t>(nDone) - 1, nCompleted, nFailed, nWarning,
                                  nullptr)) {
            return false;
        }
    }
    if (pSub && !bSubLost) pSub->Release();
    pSub.reset();
    const uint32_t nRemaining = nTotal - nCompleted - nFailed - nWarning;
    uint16_t nFinal = Status::kSuccess;
    if (bCancelled) {
        nFinal = Status::kCancelled;
    } else if (nFailed > 0) {
        nFinal = nCompleted + nWarning == 0 ? Status::kRetrieveNoneDone : Status::kWarningSubOperationsFailed;
    } else if (nWarning > 0) {
        nFinal = Status::kWarningSubOperationsFailed;
    }
    // The failed list goes with a warning or a cancel; a refusal carries the counts only
    // (DCMTK's retrieve tools do not read a data set after a failure status).
    return SendRetrieveResponse(nFinal, nRemaining, nCompleted, nFailed, nWarning,
                                nFinal == Status::kRetrieveNoneDone ? nullptr : &vFailed);
}

void AnswerRoleSelections(const RequestAssociatePDU& request, AcceptAssociatePDU& accept,
                          std::map<uint8_t, AcceptedContext>& contexts)
{
    for (uint32_t i = 0; i < request.GetNumberOfRoleSelections(); ++i) {
        DcsUniqueIdentifier uidClass;
        uint8_t nSCU = 0;
        uint8_t nSCP = 0;
        if (!request.GetRoleSelection(i, uidClass, nSCU, nSCP)) continue;
        const std::string strClass = TrimUID(Str(uidClass));
        bool bAccepted = false;
        for (auto& context : contexts) {
            if (context.second.strAbstract != strClass) continue;
            bAccepted = true;
            if (nSCP == 1) context.second.bSCPRole = true;
        }
        if (bAccepted) accept.AddRoleSelection(uidClass, nSCU, nSCP);
    }
}

}  // namespace Network
}  // namespace ZORVA
