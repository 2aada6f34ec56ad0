#pragma once
// Helpers of the transport tests: connected loopback pairs, byte patterns, and peer
// processes (the openssl tool) with a bounded lifetime.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/DcsString.h"
#include "core/MemoryBuffer.h"
#include "network/transport/Socket.h"

extern char** environ;

namespace TransportTest {

using ZORVA::DcsString;
using ZORVA::MemoryBuffer;
using ZORVA::Network::Socket;
using Clock = std::chrono::steady_clock;

inline std::string Text(const DcsString& ds)
{
    return ds.Get() ? std::string(ds.Get()) : std::string();
}

inline long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

inline std::vector<unsigned char> Pattern(size_t nSize, unsigned nSeed)
{
    std::vector<unsigned char> v(nSize);
    uint32_t x = nSeed * 2654435761u + 1;
    for (size_t i = 0; i < nSize; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<unsigned char>(x >> 16);
    }
    return v;
}

inline std::vector<unsigned char> Bytes(const MemoryBuffer& buffer)
{
    return std::vector<unsigned char>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// A listening socket on the loopback address of the family, port 0.
inline bool Listen(Socket& listener, const char* strHost)
{
    listener.SetLocalBindAddress(strHost);
    return listener.BindAndListen(0);
}

// Connects client to a fresh listener on strHost, the accept running on its own
// thread; server receives the accepted connection.
inline bool ConnectPair(const char* strHost, Socket& client, Socket& server, uint32_t nIdleMs = 1000)
{
    Socket listener;
    if (!Listen(listener, strHost)) {
        ADD_FAILURE() << Text(listener.GetLastErrorText());
        return false;
    }
    listener.SetMaxReadIdleMs(nIdleMs);
    listener.SetMaxSendIdleMs(nIdleMs);
    bool bAccepted = false;
    std::thread acceptor([&] { bAccepted = listener.AcceptNextConnection(5000, server); });
    bool bConnected = client.Connect(strHost, listener.GetLocalPort(), false, Socket::kConnectWaitMs);
    acceptor.join();
    client.SetMaxReadIdleMs(nIdleMs);
    client.SetMaxSendIdleMs(nIdleMs);
    EXPECT_TRUE(bConnected) << Text(client.GetLastErrorText());
    EXPECT_TRUE(bAccepted) << Text(listener.GetLastErrorText());
    return bConnected && bAccepted;
}

// Reads everything the socket gets until nSize bytes arrived (bounded by the idle time
// of each wait and by nAttempts receives).
inline std::vector<unsigned char> ReceiveAll(Socket& socket, size_t nSize, int nAttempts = 50)
{
    std::vector<unsigned char> v;
    while (v.size() < nSize && nAttempts-- > 0) {
        MemoryBuffer buffer;
        size_t nWant = std::min<size_t>(nSize - v.size(), 1 << 20);
        if (socket.ReceiveBytesN(nWant, buffer)) {
            v.insert(v.end(), buffer.GetData(), buffer.GetData() + buffer.GetSize());
        } else if (!socket.IsConnected()) {
            break;
        }
    }
    return v;
}

inline std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A program run as a peer: its output goes to a file, and it is killed at the end of
// its lifetime (timeout(1)) or when the object goes.
class PeerProcess {
public:
    PeerProcess() = default;
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess() { Kill(); }

    bool Start(const std::vector<std::string>& vArgs, const std::string& strOutput, int nLifetimeSeconds = 20)
    {
        m_strOutput = strOutput;
        std::vector<std::string> vAll = {"timeout", "-s", "KILL", std::to_string(nLifetimeSeconds)};
        vAll.insert(vAll.end(), vArgs.begin(), vArgs.end());
        std::vector<char*> argv;
        for (std::string& s : vAll) argv.push_back(&s[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        int nResult = posix_spawnp(&m_pid, "timeout", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (nResult != 0) {
            m_pid = -1;
        }
        return nResult == 0;
    }

    std::string Output() const { return ReadFile(m_strOutput); }

    // Waits (bounded) until the output holds the text.
    bool WaitForText(const std::string& strText, int nMs = 5000)
    {
        Clock::time_point start = Clock::now();
        while (MsSince(start) < nMs) {
            if (Output().find(strText) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Waits (bounded) for the process to end.
    bool WaitExit(int nMs = 5000)
    {
        Clock::time_point start = Clock::now();
        while (m_pid > 0 && MsSince(start) < nMs) {
            int nStatus = 0;
            if (waitpid(m_pid, &nStatus, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_pid <= 0;
    }

    void Kill()
    {
        if (m_pid > 0) {
            // timeout(1) leads its own process group: the peer goes with it.
            kill(-m_pid, SIGKILL);
            kill(m_pid, SIGKILL);
            int nStatus = 0;
            waitpid(m_pid, &nStatus, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    std::string m_strOutput;
};

}  // namespace TransportTest
