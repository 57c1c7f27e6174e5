#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include <nlohmann/json.hpp>

namespace harvexa::test {

// HarvexaHost started as the browser starts it: the extension's origin as its argument, its
// standard input and output pipes to the test. Its stderr goes to the test's stderr. The
// destructor ends it.
class HostProcess {
public:
    explicit HostProcess(const std::vector<std::string>& extra_env = {});
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Writes one framed message; `declared_length` overrides the length prefix.
    void SendBytes(std::string_view body, std::optional<std::uint32_t> declared_length = std::nullopt);
    void Send(const nlohmann::json& request) { SendBytes(request.dump()); }
    // Bytes as they are, no length prefix.
    void WriteRaw(std::string_view bytes);
    void CloseInput();
    pid_t pid() const { return pid_; }

    // The next raw message, or nothing when none came within `bound` or the output ended.
    std::optional<std::string> ReceiveBytes(std::chrono::milliseconds bound = std::chrono::seconds(20));
    // The next message parsed; a JSON null when none came.
    nlohmann::json Receive(std::chrono::milliseconds bound = std::chrono::seconds(20));
    // Sends `request` and returns its answer, with pieces joined.
    nlohmann::json Call(const nlohmann::json& request);

    // The exit code, or nothing when it still runs after `bound`.
    std::optional<int> WaitForExit(std::chrono::milliseconds bound);

private:
    bool ReadExactly(char* data, std::size_t size, std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::optional<int> exit_code_;
};

// A whole answer from its messages: the message itself, or the text of its pieces joined.
nlohmann::json JoinPieces(HostProcess& host, nlohmann::json first);

}  // namespace harvexa::test
