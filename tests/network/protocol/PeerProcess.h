// A peer program (DCMTK's tools) run as a child process of a test, its output thrown
// away; killed when it goes.
#ifndef ZORVA_TESTS_NETWORK_PROTOCOL_PEERPROCESS_H
#define ZORVA_TESTS_NETWORK_PROTOCOL_PEERPROCESS_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace PDUTest {

struct Peer {
    pid_t pid = -1;
    Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer() { Stop(); }

    bool Start(const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int nResult = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (nResult != 0) pid = -1;
        return nResult == 0;
    }
    void Stop()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            int nStatus = 0;
            waitpid(pid, &nStatus, 0);
            pid = -1;
        }
    }
    // True while the program runs (it has not ended on its own).
    bool Running()
    {
        if (pid <= 0) return false;
        int nStatus = 0;
        if (waitpid(pid, &nStatus, WNOHANG) != pid) return true;
        pid = -1;
        return false;
    }
    // The exit code, waiting at most about nSeconds; -1 when it does not end by then
    // or ends by a signal.
    int Wait(int nSeconds)
    {
        for (int i = 0; i < nSeconds * 20 && pid > 0; ++i) {
            int nStatus = 0;
            if (waitpid(pid, &nStatus, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
            }
            usleep(50000);
        }
        return -1;
    }
};

}  // namespace PDUTest

#endif  // ZORVA_TESTS_NETWORK_PROTOCOL_PEERPROCESS_H
