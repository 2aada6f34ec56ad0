// Query/retrieve on the server: C-FIND, C-GET, C-MOVE and C-CANCEL over the folder the
// application names (SetQueryRetrieveFolder). Without a folder the query/retrieve SOP
// classes are not accepted at all.
//
// The folder is listed afresh for every request (DicosFileListing, header reads only).
// The levels map the listing: PATIENT the object of inspection, STUDY the scan, SERIES
// the series, IMAGE the SOP instance; an entity's values are read from the header of
// its first file and matched with QueryLevelDICOM.
//
// Bounds: at most the cap of matches (SetMaximumNumberOfMatches) per request, more give
// 0xA700 before any answer; one sub-operation in flight and one instance at a time,
// sent as stored (read in chunks) when the file's transfer syntax is the accepted one,
// else read whole and encoded again; a C-CANCEL is looked for between answers and
// sub-operations; every wait is bounded by the association idle time. Only files of
// the listing whose real path stays inside the folder are served, and no text of the
// peer becomes part of a path.
#ifndef ZORVA_NETWORK_SERVER_QUERYRETRIEVE_H
#define ZORVA_NETWORK_SERVER_QUERYRETRIEVE_H

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/MemoryBuffer.h"
#include "network/protocol/DIMSE.h"
#include "network/transport/Socket.h"

namespace ZORVA {
namespace Network {

struct ServerSettings;
class RequestAssociatePDU;
class AcceptAssociatePDU;

// A C-MOVE destination the application allows.
struct MoveDestination {
    std::string strTitle;
    std::string strHost;
    int32_t nPort = 0;
};

// The query/retrieve part of the server's settings.
struct QueryRetrieveSettings {
    static constexpr uint32_t kDefaultMaximumNumberOfMatches = 10000;

    std::string strFolder;  // "" serves nothing
    bool bSearchSubfolders = false;
    std::vector<MoveDestination> vDestinations;
    uint32_t nMaximumMatches = kDefaultMaximumNumberOfMatches;
};

// Whether the SOP class is one of the query/retrieve classes (FIND, GET, MOVE of the
// Patient Root, Study Root and Patient/Study Only models).
bool IsQueryRetrieveSopClass(const std::string& strUID);
// Adds those classes to the set.
void AddQueryRetrieveSopClasses(std::set<std::string>& classes);

// What the session gives the service: its socket and its next message.
class QueryRetrieveLink {
public:
    enum RECEIVED { enumReceivedMessage, enumReceivedNothing, enumReceivedEnd };
    virtual ~QueryRetrieveLink();
    virtual Socket& GetSocket() = 0;
    // The next whole message of the association: at once when bWait is false (nothing
    // when no byte is waiting), else within the association idle time. enumReceivedEnd
    // when the association ended (abort, release, loss, time-out, a protocol fault).
    virtual RECEIVED ReceiveMessage(bool bWait, std::unique_ptr<CommandFragmentItemBase>& pCommand,
                                    uint8_t& nContextID, MemoryBuffer& data) = 0;
    virtual void Log(const std::string& strMessage) = 0;
};

// One accepted presentation context of the association.
struct AcceptedContext {
    std::string strAbstract;
    std::string strTransfer;
    bool bSCPRole = false;  // the requester takes the SCP role for it (C-GET stores)
};

// Answers the requester's SCP/SCU role selections for the classes it has a context of
// (each proposed role accepted) and marks the contexts where it takes the SCP role.
void AnswerRoleSelections(const RequestAssociatePDU& request, AcceptAssociatePDU& accept,
                          std::map<uint8_t, AcceptedContext>& contexts);

// Sends the command in P-DATA-TF PDUs no longer than the peer's maximum (0: no
// maximum, one PDU), cut into command fragments as needed.
bool SendCommandWithin(Socket& socket, const CommandFragmentItemBase& command, uint32_t nPeerMaximum,
                       ErrorLog& errorlog);

class QueryRetrieveService {
public:
    QueryRetrieveService(const ServerSettings& settings, QueryRetrieveLink& link,
                         const std::map<uint8_t, AcceptedContext>& contexts, uint32_t nPeerMaximumPDU,
                         const std::string& strCallingTitle);

    // Whether the command is a request the service answers.
    static bool IsQueryRetrieveCommand(uint16_t nCommandField);
    // Answers one C-FIND, C-GET or C-MOVE request; false when the association cannot
    // go on.
    bool Handle(CommandFragmentItemBase& command, uint8_t nContextID, MemoryBuffer& data);

private:
    class Impl;
    const ServerSettings& m_settings;
    QueryRetrieveLink& m_link;
    const std::map<uint8_t, AcceptedContext>& m_contexts;
    uint32_t m_nPeerMaximumPDU;
    std::string m_strCallingTitle;
};

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_SERVER_QUERYRETRIEVE_H
