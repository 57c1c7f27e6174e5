/*
 * Runs the object peer as a child process with a pipe each way and turns its output into answer
 * lines. The constructor forks, starts the program and waits for "ready"; from then on Send writes
 * commands and Answer gathers bytes in pending_ until a line is whole. Kill and EndNormally both
 * finish in Reap, which sets the pid and both descriptors to -1. Ending a peer twice is therefore
 * harmless, and after that Send writes nothing and Answer returns only lines already in pending_.
 */
#include "tests/kernel_objects/peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace harvexa::test {
namespace {

constexpr int kAnswerTimeoutMs = 5000;

std::vector<std::string> PeerEnvironment(const std::optional<std::string>& object_namespace) {
    static const std::string kKey = "HARVEXA_OBJECT_NAMESPACE=";
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The inherited entry is dropped, since with two entries it would be open which one the
        // peer finds. The key includes "=", so a variable whose longer name starts the same way is
        // kept.
        if (object_namespace && std::strncmp(*entry, kKey.c_str(), kKey.size()) == 0) continue;
        entries.emplace_back(*entry);
    }
    if (object_namespace) entries.push_back(kKey + *object_namespace);
    return entries;
}

}  // namespace

PeerProcess::PeerProcess(std::optional<std::string> object_namespace) {
    // A peer that died must fail the test through its missing answer, not kill the test by SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    int to_child[2];
    int from_child[2];
    // Close-on-exec keeps these ends out of other children. A later peer that inherited the write
    // end would keep this one from seeing the end of its stdin.
    if (pipe2(to_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(from_child, O_CLOEXEC) != 0) {
        close(to_child[0]);
        close(to_child[1]);
        throw std::runtime_error("pipe failed");
    }
    // Everything the child needs is prepared before fork: between fork and exec it may only
    // make async-signal-safe calls.
    std::vector<std::string> environment = PeerEnvironment(object_namespace);
    std::vector<char*> envp;
    // envp points into the strings of `environment`, so that vector must not change from here
    // until execve.
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = KOBJ_PEER_PATH;
    char* argv[] = {program.data(), nullptr};

    pid_ = fork();
    if (pid_ == 0) {
        // The copies made by dup2 do not carry the close-on-exec flag, so they alone survive
        // execve.
        dup2(to_child[0], STDIN_FILENO);
        dup2(from_child[1], STDOUT_FILENO);
        execve(program.c_str(), argv, envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    close(to_child[0]);
    // If the parent kept this write end, reading would never report the end of the output after
    // the peer died.
    close(from_child[1]);
    to_peer_ = to_child[1];
    from_peer_ = from_child[0];
    if (pid_ < 0) {
        // No child exists, so Reap just closes the pipes. This must happen here, as the destructor
        // does not run when the constructor throws.
        Reap();
        throw std::runtime_error("fork failed");
    }
    if (Answer() != "ready") {
        Kill();
        throw std::runtime_error("object peer did not start");
    }
}

PeerProcess::~PeerProcess() { Kill(); }

std::string PeerProcess::Ask(const std::string& command) {
    Send(command);
    return Answer();
}

void PeerProcess::Send(const std::string& command) {
    const std::string line = command + "\n";
    if (to_peer_ >= 0) (void)!write(to_peer_, line.data(), line.size());
}

std::string PeerProcess::Answer() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    for (;;) {
        // Bytes after the newline stay for the next call: "ok\nobt" returns "ok" and keeps "obt".
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // Worked out anew on each pass, so partial lines and interrupted polls do not stretch the
        // total limit of 5000 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
        if (from_peer_ < 0 || left.count() <= 0) return "";
        pollfd wait_for{from_peer_, POLLIN, 0};
        const int ready = poll(&wait_for, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return "";
        char buffer[256];
        const ssize_t got = read(from_peer_, buffer, sizeof buffer);
        if (got <= 0) return "";
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

void PeerProcess::Kill() {
    // The check matters: kill with -1 would signal every process that the user may signal.
    if (pid_ > 0) kill(pid_, SIGKILL);
    Reap();
}

void PeerProcess::EndNormally() {
    if (to_peer_ >= 0) close(to_peer_);
    to_peer_ = -1;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    while (pid_ > 0) {
        const pid_t ended = waitpid(pid_, nullptr, WNOHANG);
        // An error other than EINTR means that there is nothing left to wait for. After the
        // SIGKILL below, the loop goes on until waitpid has collected the child.
        if (ended == pid_ || (ended < 0 && errno != EINTR)) {
            pid_ = -1;
        } else if (std::chrono::steady_clock::now() > give_up) {
            kill(pid_, SIGKILL);
        } else {
            usleep(1000);
        }
    }
    Reap();
}

void PeerProcess::Reap() {
    if (pid_ > 0) {
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    if (to_peer_ >= 0) close(to_peer_);
    if (from_peer_ >= 0) close(from_peer_);
    to_peer_ = -1;
    from_peer_ = -1;
}

}  // namespace harvexa::test
