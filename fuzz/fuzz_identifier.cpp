// libFuzzer harness: the query/retrieve identifier reader. The input is an identifier
// in implicit VR little endian, read with DicosFile::ReadForNetworkProtocol; what
// reads goes to QueryLevelDICOM::Read under each information model, and an identifier
// that reads is matched against itself and answered.
#include "FuzzFile.h"
#include "attributes/AttributeManager.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "network/protocol/QueryLevelDICOM.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    using namespace ZORVA;
    ErrorLog errorlog;
    AttributeManager identifier;
    if (!Fuzz::ReadNetworkDataSet(pData, nSize, identifier, errorlog, "1.2.840.10008.1.2")) return 0;
    for (const char* pModel : {"1.2.840.10008.5.1.4.1.2.1.1", "1.2.840.10008.5.1.4.1.2.2.1", "1.2.840.10008.5.1.4.1.2.3.1"}) {
        Network::QueryLevelDICOM query;
        ErrorLog queryLog;
        const bool bRead = query.Read(identifier, DcsUniqueIdentifier(pModel), queryLog);
        Fuzz::CheckFailureIsReported(bRead, queryLog, "QueryLevelDICOM::Read");
        if (!bRead) continue;
        query.Matches(identifier);
        AttributeManager response;
        query.BuildResponse(identifier, response, queryLog);
    }
    return 0;
}
