/*
 * Runs the host as a child process and talks to it over two pipes, where each message is a 4-byte
 * length in native byte order followed by its body. The constructor forks and starts the program,
 * Send and Receive frame and unframe JSON, and the destructor closes the input, waits and kills if
 * needed. Reads and waits take a time limit, so a silent host fails a test instead of hanging it;
 * writes have none. WaitForExit keeps the exit code, because a child can be reaped just once.
 */
#include "tests/browser_host/host_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "browser_module/extension_key/extension_identity.h"

namespace harvexa::test {

HostProcess::HostProcess(const std::vector<std::string>& extra_env) {
    // Without this, writing to a host that has ended would kill the test process; now write fails
    // and WriteRaw throws. The setting holds for the whole process, and the child inherits it
    // through execve.
    std::signal(SIGPIPE, SIG_IGN);
    int to_host[2];
    int from_host[2];
    // Close-on-exec keeps the pipe ends out of the started program. If the host held a copy of its
    // own input's write end, it would never see the end of that input.
    if (pipe2(to_host, O_CLOEXEC) != 0 || pipe2(from_host, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    std::vector<std::string> env_text;
    for (char** entry = environ; *entry != nullptr; ++entry) env_text.emplace_back(*entry);
    env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> env;
    // Takes pointers only after env_text is complete, since adding more strings could move the
    // earlier ones. It is also done before the fork, so the child needs no memory allocation.
    for (auto& entry : env_text) env.push_back(entry.data());
    env.push_back(nullptr);
    std::string program = HARVEXA_HOST_PATH;
    std::string origin = browser::kExtensionOrigin;
    char* argv[] = {program.data(), origin.data(), nullptr};
    const pid_t parent = getpid();

    pid_ = fork();
    if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come. A changed
        // parent id reveals that case.
        if (getppid() != parent) _exit(126);
        // The copies made by dup2 do not carry the close-on-exec flag, so these two stay open in
        // the host.
        dup2(to_host[0], STDIN_FILENO);
        dup2(from_host[1], STDOUT_FILENO);
        execve(argv[0], argv, env.data());
        // Reached only when execve fails; _exit skips the exit handlers copied from the test
        // process.
        _exit(127);
    }
    // The parent must drop the child's ends: while it held the write end of the output, reading
    // would not see the end when the host exits.
    close(to_host[0]);
    close(from_host[1]);
    input_ = to_host[1];
    output_ = from_host[0];
}

// The end of input asks the host to leave by itself. After 3 seconds it is killed, and the second
// wait reaps it so that no zombie stays.
HostProcess::~HostProcess() {
    CloseInput();
    if (!WaitForExit(std::chrono::seconds(3))) {
        kill(pid_, SIGKILL);
        WaitForExit(std::chrono::seconds(10));
    }
    close(output_);
}

void HostProcess::SendBytes(std::string_view body, std::optional<std::uint32_t> declared_length) {
    // A declared length that differs from the body lets tests send broken frames, such as 100
    // declared for 8 bytes sent.
    const std::uint32_t length = declared_length.value_or(static_cast<std::uint32_t>(body.size()));
    std::string framed(sizeof length, '\0');
    std::memcpy(framed.data(), &length, sizeof length);
    framed.append(body);
    WriteRaw(framed);
}

void HostProcess::WriteRaw(std::string_view framed) {
    std::size_t done = 0;
    while (done < framed.size()) {
        const ssize_t n = write(input_, framed.data() + done, framed.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::system_error(errno, std::generic_category(), "write to the host");
        // A pipe may take just part of a large message, so the loop continues after the bytes
        // already written.
        done += static_cast<std::size_t>(n);
    }
}

void HostProcess::CloseInput() {
    if (input_ >= 0) close(input_);
    // The -1 lets the destructor call this again after a test has closed the input itself.
    input_ = -1;
}

bool HostProcess::ReadExactly(char* data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    std::size_t done = 0;
    while (done < size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{output_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the deadline decides
        // whether to go on.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(output_, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero means that the host closed its output; a message cut off there counts as none.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> HostProcess::ReceiveBytes(std::chrono::milliseconds bound) {
    // One deadline covers both the prefix and the body, so the total wait stays within bound.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::uint32_t length = 0;
    if (!ReadExactly(reinterpret_cast<char*>(&length), sizeof length, deadline)) return std::nullopt;
    std::string body(length, '\0');
    if (!ReadExactly(body.data(), body.size(), deadline)) return std::nullopt;
    return body;
}

nlohmann::json HostProcess::Receive(std::chrono::milliseconds bound) {
    const std::optional<std::string> body = ReceiveBytes(bound);
    return body ? nlohmann::json::parse(*body) : nlohmann::json();
}

nlohmann::json HostProcess::Call(const nlohmann::json& request) {
    Send(request);
    return JoinPieces(*this, Receive());
}

std::optional<int> HostProcess::WaitForExit(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!exit_code_) {
        int status = 0;
        const pid_t result = waitpid(pid_, &status, WNOHANG);
        if (result == pid_) {
            // A signal is reported as 128 plus its number, as shells do: SIGKILL, number 9, gives
            // 137.
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (result < 0 && errno != EINTR) {
            // waitpid failed for good, so -1 is kept as the result and the loop ends.
            exit_code_ = -1;
        } else {
            // Tested after waitpid, so even a bound of zero looks at the process once.
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return exit_code_;
}

nlohmann::json JoinPieces(HostProcess& host, nlohmann::json first) {
    if (!first.is_object() || !first.contains("piece")) return first;
    std::string text = first["text"].get<std::string>();
    const std::size_t pieces = first["pieces"].get<std::size_t>();
    // The first message is piece 1, so reading starts at 2. A missing piece or one out of order
    // gives null instead of a wrongly joined text.
    for (std::size_t piece = 2; piece <= pieces; ++piece) {
        const nlohmann::json next = host.Receive();
        if (!next.is_object() || next.value("piece", 0u) != piece) return nullptr;
        text += next["text"].get<std::string>();
    }
    // A single piece may end in the middle of a value, so only the joined text is parsed.
    return nlohmann::json::parse(text);
}

}  // namespace harvexa::test
