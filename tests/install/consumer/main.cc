// Writes a small DICOS data set into memory, reads it back and checks one value; then
// sends a user-level object to a port of 127.0.0.1 where nothing listens: the send must
// reach the network layer (which the library installs at start-up when the program
// links it) and fail there to connect.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"
#include "userapi/CT.h"
#include "zorva_version.h"

using namespace ZORVA;

int main()
{
#ifdef ZORVA_PACKAGE_VERSION
    if (std::strcmp(ZORVA_PACKAGE_VERSION, ZORVA_VERSION_STRING) != 0) {
        std::printf("package version %s, header version %s\n", ZORVA_PACKAGE_VERSION, ZORVA_VERSION_STRING);
        return 1;
    }
#endif
    AttributeManager manager;
    const struct { std::uint16_t nGroup, nElement; const char* pValue; AttributeString::STRING_VR nVR; } values[] = {
        {0x0008, 0x0016, "1.2.840.10008.5.1.4.1.1.501.1", AttributeString::enumUI},
        {0x0008, 0x0018, "1.2.826.0.1.3680043.2.1125.1.1", AttributeString::enumUI},
        {0x0010, 0x0010, "Bag^Blue", AttributeString::enumPN},
        {0x4010, 0x103A, "V03", AttributeString::enumCS},
    };
    for (const auto& v : values) {
        AttributeString a(v.pValue, v.nVR);
        a.SetTag(Tag(v.nGroup, v.nElement));
        manager.AddAttribute(a);
    }

    ErrorLog log;
    MemoryBuffer buffer;
    AttributeManager readBack;
    AttributeString name;
    DcsString value;
    if (!DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit) ||
        !DicosFile::Read(buffer, log, readBack) || !readBack.GetAttribute(Tag(0x0010, 0x0010), name, false) ||
        !name.GetValue(value) || !value.Get() || std::strcmp(value.Get(), "Bag^Blue") != 0) {
        std::printf("round trip failed:\n%s\n", log.GetErrorLog().Get());
        return 1;
    }
    std::printf("Zorva %s: %u bytes written and read back\n", ZORVA_VERSION_STRING, unsigned(buffer.GetSize()));

    // A port bound without listening: a connection to it is refused at once.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &nLength) != 0) {
        std::printf("no local port for the send\n");
        return 1;
    }
    ErrorLog sendLog;
    CT ct;
    const bool bSent = ct.SendOverNetwork(ntohs(address.sin_port), DcsString("127.0.0.1"), DcsApplicationEntity("CONSUMER"),
                                          DcsApplicationEntity("NOBODY"), sendLog, DcsString(""), DcsString(""));
    close(fd);
    const DcsString dsSendLog = sendLog.GetErrorLog();
    const std::string strSendLog = dsSendLog.Get() ? dsSendLog.Get() : "";
    if (bSent || strSendLog.empty() || strSendLog.find("needs the network layer") != std::string::npos) {
        std::printf("user-level send %s:\n%s\n", bSent ? "succeeded without a server" : "did not reach the network",
                    strSendLog.c_str());
        return 1;
    }
    std::printf("user-level send reached the network layer\n");
    return 0;
}
