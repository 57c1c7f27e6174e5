/*
 * Starts a server as a child process on free ports and waits until all of them accept connections.
 * A port found free can be taken before the server binds it, so StartOnce reports such a lost race
 * and Start tries again with new ports. The first success settles the ports, and later starts
 * reuse them.
 */
#include "tests/support/peers/server_process.h"

#include <algorithm>
#include "tests/support/peers/local_port.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {

namespace {

constexpr int kStartAttempts = 5;
constexpr auto kStartBound = std::chrono::seconds(15);

std::vector<std::uint16_t> PickDistinctFreePorts(std::size_t count) {
    std::vector<std::uint16_t> ports;
    while (ports.size() < count) {
        const std::uint16_t port = PickFreePort();
        // A picked port is not bound yet, so the same one can come up twice.
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
    }
    return ports;
}

}  // namespace

ServerProcess::ServerProcess(std::size_t port_count, std::filesystem::path output_path)
    : output_path_(std::move(output_path)), ports_(port_count, 0) {}

testing::AssertionResult ServerProcess::Start(const Prepare& prepare, const std::filesystem::path& diagnostics_path) {
    if (Running()) return testing::AssertionFailure() << "the server is already running (pid " << pid() << ")";
    for (int attempt = 1;; ++attempt) {
        if (!ports_settled_) ports_ = PickDistinctFreePorts(ports_.size());
        bool lost_port_race = false;
        auto started = StartOnce(prepare, diagnostics_path, lost_port_race);
        if (started) {
            ports_settled_ = true;
            return started;
        }
        // Other failures would only repeat, so they return at once; a lost race returns on the
        // fifth attempt.
        if (!lost_port_race || attempt == kStartAttempts) return started;
    }
}

testing::AssertionResult ServerProcess::StartOnce(const Prepare& prepare, const std::filesystem::path& diagnostics_path,
                                                  bool& lost_port_race) {
    const std::vector<std::string> argv = prepare(ports_);
    std::filesystem::remove(output_path_);
    // Remembers where the log ends now, so a failure quotes only what this start adds; a log not
    // yet there counts as 0.
    const std::size_t earlier_log = ReadTextFile(diagnostics_path).size();
    process_ = std::make_unique<ChildProcess>(argv, output_path_);
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    bool accepting = true;
    for (const std::uint16_t port : ports_) {
        // The ports share one deadline: if the first needs 10 of the 15 seconds, the second has 5
        // left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        accepting = accepting && WaitUntilAccepting(port, left, [this] { return process_->Running(); });
    }
    // An accepting port may belong to another process while this one failed to bind, so the child
    // must still be running.
    if (accepting && process_->Running()) return testing::AssertionSuccess();

    // Taken before Stop below, after which each failure would look like an early end.
    const bool ended_early = !process_->Running();
    lost_port_race = ended_early && !ports_settled_ &&
                     std::any_of(ports_.begin(), ports_.end(), [](std::uint16_t port) { return PortTaken(port); });
    const auto exit_code = process_->WaitForExit(std::chrono::milliseconds(0));
    process_->Stop();
    const std::string log = ReadTextFile(diagnostics_path);
    auto failure = testing::AssertionFailure() << argv.front();
    if (ended_early)
        failure << " ended at start with exit code " << exit_code.value_or(-1);
    else
        failure << " did not accept connections within " << kStartBound.count() << " s";
    // The minimum covers a log that has become shorter, where substr would throw.
    return failure << "\noutput:\n" << ReadTextFile(output_path_) << "\nlog " << diagnostics_path.string() << ":\n"
                   << log.substr(std::min(earlier_log, log.size()));
}

void ServerProcess::Stop() {
    if (process_) process_->Stop();
}

bool ServerProcess::Running() { return process_ && process_->Running(); }

}  // namespace harvexa::test
