// C-STORE over loopback of the 512 x 512 x 400 uint16 CT (BenchCT.h), in explicit VR
// little endian and JPEG lossless, between every pair of DCMTK's storescu / storescp
// (--ignore) and the toolkit's client / server (tag level, the callback drops what it
// gets); then 16 stores at once (16 toolkit clients to one toolkit server, 16 storescu to
// storescp --fork), of 100-frame data sets so that the clients fit in memory beside the
// other work on the machine.
//
// Every server runs in a process of its own (the toolkit's is this program started with
// --serve), started fresh for each case; its peak resident size (VmHWM) is read just
// before it is stopped. MB/s counts the data set bytes from the association request to
// the release (storescu: its whole run). Counters: MBps, server_peak_MiB, dataset_MiB.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "memory/Array3DLarge.h"

#include "BenchCT.h"
#include "attributes/DicosData.h"
#include "dicosfile/DicosFile.h"
#include "network/client/DcsClient.h"
#include "network/server/DcsServer.h"
#include "tests/network/protocol/PeerProcess.h"

using namespace ZORVA;

namespace {

const char* const kCTClass = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kDicomContext = "1.2.840.10008.3.1.1.1";

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A field of /proc/<pid>/status in KiB.
std::uint64_t StatusKB(pid_t pid, const char* pKey)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(pKey, 0) == 0) return std::strtoull(line.c_str() + std::strlen(pKey), nullptr, 10);
    return 0;
}

// True when something accepts connections on 127.0.0.1 at the port.
bool Listens(int nPort)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(nPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bConnected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return bConnected;
}

// ---- The toolkit's server process ------------------------------------------------------

class DropAll : public Network::IReceiveCallback {
public:
    using Network::IReceiveCallback::OnReceiveDicosFile;
    void OnReceiveDicosFileError(ErrorLog&, Utils::SessionData&) override {}
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>&, ErrorLog&) override {}
};

volatile sig_atomic_t g_bStop = 0;

// --serve <port file> <cap MiB>: listens on 127.0.0.1 at a free port, writes the port into
// the file and serves until SIGTERM.
int Serve(const char* pPortFile, const char* pCapMiB)
{
    signal(SIGTERM, [](int) { g_bStop = 1; });
    DropAll callback;
    Network::DcsServer server;
    server.SetMaximumNumberOfSessions(64);
    server.SetMaximumBufferedBytes(std::strtoull(pCapMiB, nullptr, 10) << 20);
    if (!server.SetIP(DcsString("127.0.0.1")) || !server.SetPort(0) ||
        !server.StartListening(callback, nullptr, Network::IDcsServer::enumMethodTagAPI, false)) {
        return 1;
    }
    {
        std::ofstream out(std::string(pPortFile) + ".tmp");
        out << server.GetPort() << "\n";
    }
    std::rename((std::string(pPortFile) + ".tmp").c_str(), pPortFile);
    while (!g_bStop) usleep(20000);
    server.StopListening();
    return 0;
}

// ---- Child processes -------------------------------------------------------------------

// Waits for the peer to end; its exit code (-1 when a signal ended it).
int WaitExit(PDUTest::Peer& peer)
{
    int nStatus = 0;
    if (peer.pid <= 0 || waitpid(peer.pid, &nStatus, 0) != peer.pid) return -1;
    peer.pid = -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

std::string g_strFolder;
std::string g_strSelf;

// A server process: the toolkit's or storescp; its port and peak.
struct ServerProcess {
    PDUTest::Peer peer;
    int nPort = 0;

    bool StartToolkit(unsigned nCapMiB)
    {
        const std::string strPortFile = g_strFolder + "/port";
        std::remove(strPortFile.c_str());
        peer.Start({g_strSelf, "--serve", strPortFile, std::to_string(nCapMiB)});
        for (int i = 0; i < 500 && peer.pid > 0; ++i) {
            std::ifstream in(strPortFile);
            if (in >> nPort) return true;
            usleep(10000);
        }
        return false;
    }
    bool StartStorescp(bool bFork)
    {
        nPort = 0;
        for (int n = 0; n < 20 && nPort == 0; ++n) {
            const int nTry = 20000 + (getpid() * 7 + n * 131) % 30000;
            std::vector<std::string> args = {"storescp", "--ignore", "-pm", "+xa", "-aet", "STORESCP"};
            if (bFork) args.push_back("--fork");
            args.push_back(std::to_string(nTry));
            peer.Start(args);
            usleep(200000);
            int nStatus = 0;
            if (peer.pid > 0 && waitpid(peer.pid, &nStatus, WNOHANG) == 0) nPort = nTry;
            if (nPort == 0) peer.pid = -1;
            // On a loaded machine storescp may not listen yet: wait (bounded) until it does.
            for (int i = 0; nPort != 0 && i < 250 && !Listens(nPort); ++i) usleep(20000);
        }
        return nPort != 0;
    }
    // Stops it; its peak resident size in MiB.
    double Stop()
    {
        if (peer.pid <= 0) return 0;
        const double dPeak = StatusKB(peer.pid, "VmHWM:") / 1024.0;
        kill(peer.pid, SIGTERM);
        usleep(100000);
        peer.Stop();
        return dPeak;
    }
};

// ---- The data sets ---------------------------------------------------------------------

struct DataSet {
    std::string strExplicit;
    std::string strJpeg;
    double dMiB = 0;
};

DataSet g_full;   // 400 frames
DataSet g_small;  // 100 frames, for the 16 at once

bool MakeFiles(DataSet& ds, std::uint32_t nFrames, const char* pName)
{
    AttributeManager manager;
    BenchCT::AddCT(manager, kCTClass, "1.2.826.0.1.3680043.2.1125.77.1");
    if (nFrames != BenchCT::kFrames) {
        AttributePixelData* pPixel = nullptr;
        if (!manager.FindAttribute(pPixel) || pPixel == nullptr) return false;
        AttributePixelData* pSmall = new AttributePixelData();
        pSmall->AllocateUnsigned16(BenchCT::kSide, BenchCT::kSide, nFrames, 1, 0);
        for (std::uint32_t f = 0; f < nFrames; ++f)
            BenchCT::FillSlice(pSmall->GetUnsigned16()->GetSlice(f)->GetBuffer(), f);
        manager.AddAttribute(pSmall);
        Array1D<unsigned short> values(1);
        values[0] = static_cast<unsigned short>(nFrames);
        AttributeUnsignedInt16Bit* pFrames = new AttributeUnsignedInt16Bit(values);
        pFrames->SetTag(0x0028, 0x0008);
        manager.AddAttribute(pFrames);
    }
    ErrorLog log;
    ds.strExplicit = g_strFolder + "/" + pName + "_explicit.dcs";
    ds.strJpeg = g_strFolder + "/" + pName + "_jpeg.dcs";
    ds.dMiB = double(BenchCT::kSide) * BenchCT::kSide * nFrames * 2 / (1024.0 * 1024.0);
    return DicosFile::Write(Filename(ds.strExplicit.c_str()), log, manager, DicosFile::enumLittleEndianExplicit) &&
           DicosFile::Write(Filename(ds.strJpeg.c_str()), log, manager, DicosFile::enumLosslessJPEG);
}

// ---- The senders ---------------------------------------------------------------------------

// storescu of the file: its whole run in seconds, negative on failure.
double Storescu(const std::string& strFile, int nPort, bool bJpeg)
{
    const double dStart = Now();
    PDUTest::Peer peer;
    if (!peer.Start({"storescu", "-R", bJpeg ? "-xs" : "-xe", "-aet", "STORESCU", "-aec", "STORESCP", "127.0.0.1",
                     std::to_string(nPort), strFile}) ||
        WaitExit(peer) != 0) {
        return -1;
    }
    return Now() - dStart;
}

// The toolkit's client: the data set read from the file first, then the association
// request to the release, in seconds; negative on failure.
double ToolkitClient(AttributeManager& manager, int nPort, bool bJpeg, bool bDicomPeer)
{
    Network::DcsClient client;
    client.SetServerPortandIP(nPort, DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("ZORVA"));
    client.SetDestinationApplication(DcsApplicationEntity("STORESCP"));
    client.SetReadTimeoutInMilliseconds(60000);
    client.SetWriteTimeoutInMilliseconds(60000);
    if (bDicomPeer) client.SetApplicationContextName(DcsUniqueIdentifier(kDicomContext));
    if (!bJpeg) client.DisableDataCompression();
    const double dStart = Now();
    const bool bStored = client.ConnectToServer() && client.StartDicosSession(Network::DcsClient::enumSopCT) &&
                         client.Store(manager);
    client.DisconnectFromServer();
    return bStored ? Now() - dStart : -1;
}

bool ReadManager(AttributeManager& manager, const std::string& strFile)
{
    ErrorLog log;
    return manager.ReadFile(Filename(strFile.c_str()), log, false);
}

enum SIDE { enumDcmtk, enumToolkit };

// bOnTheFly: the toolkit's client reads the explicit VR file and compresses its native
// pixel data on the fly (JPEG lossless, its default), as a scan made in memory is sent.
void Pair(benchmark::State& state, SIDE nClient, SIDE nServer, bool bJpeg, bool bOnTheFly = false)
{
    const std::string& strFile = bJpeg && !bOnTheFly ? g_full.strJpeg : g_full.strExplicit;
    AttributeManager manager;
    if (nClient == enumToolkit && !ReadManager(manager, strFile)) {
        state.SkipWithError("the file does not read");
        return;
    }
    double dBest = 1e9;
    double dPeak = 0;
    for (auto _ : state) {
        ServerProcess server;
        const bool bStarted = nServer == enumToolkit ? server.StartToolkit(4096) : server.StartStorescp(false);
        if (!bStarted) {
            state.SkipWithError("the server did not start");
            return;
        }
        const double dSeconds = nClient == enumDcmtk ? Storescu(strFile, server.nPort, bJpeg)
                                                     : ToolkitClient(manager, server.nPort, bJpeg, nServer == enumDcmtk);
        dPeak = std::max(dPeak, server.Stop());
        if (dSeconds < 0) {
            state.SkipWithError("the store failed");
            return;
        }
        state.SetIterationTime(dSeconds);
        dBest = std::min(dBest, dSeconds);
    }
    state.counters["MBps"] = g_full.dMiB * 1.048576 / dBest;
    state.counters["server_peak_MiB"] = dPeak;
    state.counters["dataset_MiB"] = g_full.dMiB;
}

void Concurrent(benchmark::State& state, SIDE nSide)
{
    const int kStores = 16;
    const unsigned kCapMiB = 1024;
    std::vector<AttributeManager> vManagers(nSide == enumToolkit ? kStores : 0);
    for (AttributeManager& m : vManagers) {
        if (!ReadManager(m, g_small.strExplicit)) {
            state.SkipWithError("the file does not read");
            return;
        }
    }
    double dBest = 1e9;
    double dPeak = 0;
    for (auto _ : state) {
        ServerProcess server;
        if (!(nSide == enumToolkit ? server.StartToolkit(kCapMiB) : server.StartStorescp(true))) {
            state.SkipWithError("the server did not start");
            return;
        }
        std::atomic<int> nFailed{0};
        const double dStart = Now();
        std::vector<std::thread> vThreads;
        for (int i = 0; i < kStores; ++i) {
            vThreads.emplace_back([&, i] {
                const double d = nSide == enumToolkit ? ToolkitClient(vManagers[i], server.nPort, false, false)
                                                      : Storescu(g_small.strExplicit, server.nPort, false);
                if (d < 0) ++nFailed;
            });
        }
        for (std::thread& t : vThreads) t.join();
        const double dSeconds = Now() - dStart;
        dPeak = std::max(dPeak, server.Stop());
        if (nFailed > 0) {
            state.SkipWithError("a store failed");
            return;
        }
        state.SetIterationTime(dSeconds);
        dBest = std::min(dBest, dSeconds);
    }
    state.counters["MBps"] = kStores * g_small.dMiB * 1.048576 / dBest;
    state.counters["server_peak_MiB"] = dPeak;
    state.counters["dataset_MiB"] = g_small.dMiB;
    state.counters["cap_MiB"] = nSide == enumToolkit ? kCapMiB : 0;
}

}  // namespace

BENCHMARK_CAPTURE(Pair, storescu_to_storescp_explicit, enumDcmtk, enumDcmtk, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pair, zorva_to_zorva_explicit, enumToolkit, enumToolkit, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pair, storescu_to_zorva_explicit, enumDcmtk, enumToolkit, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pair, zorva_to_storescp_explicit, enumToolkit, enumDcmtk, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pair, storescu_to_storescp_jpeg, enumDcmtk, enumDcmtk, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pair, zorva_to_zorva_jpeg, enumToolkit, enumToolkit, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pair, storescu_to_zorva_jpeg, enumDcmtk, enumToolkit, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pair, zorva_to_storescp_jpeg, enumToolkit, enumDcmtk, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pair, zorva_to_zorva_native_compressed_on_the_fly, enumToolkit, enumToolkit, true, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Concurrent, zorva_16_clients_one_server, enumToolkit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Concurrent, storescu_16_to_storescp_fork, enumDcmtk)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--serve") return Serve(argv[2], argv[3]);
    char self[4096] = {0};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    g_strSelf = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
    char folder[] = "/tmp/zorva_bench_net_XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    g_strFolder = folder;
    if (!MakeFiles(g_full, BenchCT::kFrames, "ct400") || !MakeFiles(g_small, 100, "ct100")) {
        std::fprintf(stderr, "the data sets could not be written\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (std::system(("rm -rf '" + g_strFolder + "'").c_str()) != 0) return 1;
    return 0;
}
