#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace harvexa::test {

// One running object peer (object_peer_main.cpp) with pipes to its stdin and stdout. The
// destructor kills and reaps it, so no test leaves a child behind, also when it fails.
class PeerProcess {
public:
    // Starts the peer and waits until it runs; `object_namespace` replaces the inherited
    // HARVEXA_OBJECT_NAMESPACE when given.
    explicit PeerProcess(std::optional<std::string> object_namespace = std::nullopt);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Sends one command and returns its answer line ("" when none came within a few seconds).
    std::string Ask(const std::string& command);
    // Sends a command whose answer is read later with Answer(), for a command that blocks.
    void Send(const std::string& command);
    std::string Answer();

    // kill -9, then reaps the process.
    void Kill();
    // Closes its stdin so that it ends by itself, then reaps it.
    void EndNormally();

private:
    void Reap();

    pid_t pid_ = -1;
    int to_peer_ = -1;
    int from_peer_ = -1;
    std::string pending_;
};

}  // namespace harvexa::test
