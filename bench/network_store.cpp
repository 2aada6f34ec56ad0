// The network client manager storing the 512 x 512 x 400 uint16 CT data set of
// BenchCT.h (200 MiB of pixels) on three loopback storescp peers (DCMTK, started
// here with --ignore: they receive and drop the data) from one encoding, beside three
// single-client stores of the same data set (one encoding each). Compression is off,
// so that the transfer, not the JPEG coder, is measured.
//
// Every measured operation runs in a child process of its own (fork): time and memory
// are those of one fresh process doing it once. Counters: stored, the servers that
// stored the object; extra_MB, the child's peak resident size (VmHWM) above its
// resident size once the data set was built; cpu_ms, the child's CPU milliseconds of
// the operation. The manager holds the data set and one encoding of it (extra_MB near
// pixel_MB); a copy per server or per PDU would show as a multiple of it.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "network/client/DcsClient.h"
#include "memory/Array3DLarge.h"
#include "network/client/DcsClientManager.h"

#include "BenchCT.h"
#include "BenchChild.h"

extern char** environ;

using namespace ZORVA;

namespace {

const char* const kCTClass = "1.2.840.10008.5.1.4.1.1.501.1";
const int kPeers = 3;

uint16_t FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof(addr);
    uint16_t nPort = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &nLength) == 0)
        nPort = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return nPort;
}

// The peers, started once and killed at exit.
struct Peers {
    pid_t pids[kPeers] = {-1, -1, -1};
    uint16_t ports[kPeers] = {0, 0, 0};
    bool bReady = false;

    Peers()
    {
        bReady = true;
        for (int i = 0; i < kPeers; ++i) {
            ports[i] = FreePort();
            const std::string strPort = std::to_string(ports[i]);
            std::vector<std::string> args{"storescp", "-pm", "--ignore", strPort};
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            if (posix_spawnp(&pids[i], argv[0], &actions, nullptr, argv.data(), environ) != 0) {
                pids[i] = -1;
                bReady = false;
            }
            posix_spawn_file_actions_destroy(&actions);
        }
        // Listening within 10 s.
        for (int i = 0; i < kPeers && bReady; ++i) {
            bool bUp = false;
            for (int k = 0; k < 200 && !bUp; ++k) {
                Network::DcsClient probe;
                probe.SetServerPortandIP(ports[i], DcsString("127.0.0.1"));
                bUp = probe.ConnectToServer();
                if (bUp)
                    probe.DisconnectFromServer();
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            bReady = bUp;
        }
    }
    ~Peers()
    {
        for (pid_t pid : pids) {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                int nStatus = 0;
                ::waitpid(pid, &nStatus, 0);
            }
        }
    }
};

Peers& ThePeers()
{
    static Peers peers;
    return peers;
}

Network::DcsClient ClientFor(uint16_t nPort)
{
    Network::DcsClient client;
    client.SetServerPortandIP(nPort, DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("ZORVA_BENCH"));
    client.SetDestinationApplication(DcsApplicationEntity("STORESCP"));
    client.SetApplicationContextName(DcsUniqueIdentifier("1.2.840.10008.3.1.1.1"));
    client.DisableDataCompression();
    return client;
}

using BenchChild::Sample;

// Builds the data set in a child, then runs send (which returns the servers that
// stored it) and reports.
template <typename F>
Sample InChild(F send)
{
    return BenchChild::InChild([&send]() {
        AttributeManager manager;
        BenchCT::AddCT(manager, kCTClass, "1.2.826.0.1.3680043.2.1125.34.1");
        BenchChild::MarkBase();
        const double dStart = BenchChild::Now();
        BenchChild::g_dCount = send(manager);
        return BenchChild::Now() - dStart;
    });
}

void Report(benchmark::State& state, const Sample& s)
{
    state.SetIterationTime(s.dSeconds);
    state.counters["stored"] = s.dCount;
    state.counters["extra_MB"] = s.dExtraMB;
    state.counters["cpu_ms"] = s.dCpuSeconds * 1000.0;
    state.counters["pixel_MB"] = double(BenchCT::kPixelBytes) / (1024.0 * 1024.0);
}

void BM_ManagerStoreOnThreePeers(benchmark::State& state)
{
    if (!ThePeers().bReady) {
        state.SkipWithError("storescp did not start");
        return;
    }
    for (auto _ : state) {
        const Sample s = InChild([](AttributeManager& data) {
            Network::DcsClientManager manager;
            ErrorLog log;
            for (uint16_t nPort : ThePeers().ports) manager.ManageClient(ClientFor(nPort), log);
            manager.ConnectToServers(log);
            manager.StartDicosSessions(Network::DcsClient::enumSopCT, log);
            const int nStored = manager.Store(data, log);
            manager.StopDicosSessions();
            manager.DisconnectFromServers();
            return nStored;
        });
        if (!s.bOk) {
            state.SkipWithError("the child failed");
            return;
        }
        Report(state, s);
    }
}
BENCHMARK(BM_ManagerStoreOnThreePeers)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ThreeSingleClientStores(benchmark::State& state)
{
    if (!ThePeers().bReady) {
        state.SkipWithError("storescp did not start");
        return;
    }
    for (auto _ : state) {
        const Sample s = InChild([](AttributeManager& data) {
            int nStored = 0;
            for (uint16_t nPort : ThePeers().ports) {
                Network::DcsClient client = ClientFor(nPort);
                nStored += client.Store(data) ? 1 : 0;
            }
            return nStored;
        });
        if (!s.bOk) {
            state.SkipWithError("the child failed");
            return;
        }
        Report(state, s);
    }
}
BENCHMARK(BM_ThreeSingleClientStores)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
