// HarvexaHost: the native messaging host of the browser extension. See docs/host-protocol.md.

#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#include <unistd.h>

#include "browser_module/host/answer_pieces.h"
#include "browser_module/host/host_session.h"
#include "browser_module/host/native_messages.h"
#include "browser_module/host/request_inbox.h"

namespace {

constexpr const char* kUsageText =
    "Usage: HarvexaHost [ORIGIN]\n"
    "The native messaging host of the Download Harvexa browser extension: the browser starts it\n"
    "and talks to it over standard input and output (length-prefixed JSON messages). It creates\n"
    "the registered COM objects the extension's pages use and reads the browser entries that\n"
    "registration wrote. It is not meant to be run by hand.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "      --version  show the version and exit\n";

// The browser kills a host 2 s after its input ends; a call still running by then is cut
// short here first, so the host ends on its own terms.
constexpr std::chrono::milliseconds kEndOfInputGrace{1500};
// How often the browser entries are compared while a watch is on and no call runs.
constexpr std::chrono::milliseconds kWatchInterval{500};

bool Send(harvexa::host::MessageWriter& writer, const nlohmann::json& answer) {
    for (const std::string& message : harvexa::host::AnswerMessages(answer, harvexa::host::kMaxAnswerBytes)) {
        if (!writer.Write(message)) return false;
    }
    return true;
}

int Serve() {
    using harvexa::host::ReadStatus;
    // A browser that has gone away shows as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    harvexa::host::MessageWriter writer(STDOUT_FILENO);
    harvexa::host::HostSession session([&writer](const nlohmann::json& event) { return Send(writer, event); });
    harvexa::host::RequestInbox inbox(STDIN_FILENO, kEndOfInputGrace);
    for (;;) {
        std::optional<harvexa::host::ReadResult> next = inbox.Next(kWatchInterval);
        if (!next) {
            std::optional<nlohmann::json> entries = session.BrowserEntriesChange();
            if (entries && !Send(writer, {{"event", "browser-entries"}, {"value", std::move(*entries)}})) return 0;
            continue;
        }
        bool go_on = true;
        switch (next->status) {
            case ReadStatus::End:
                return 0;
            case ReadStatus::Message:
                go_on = Send(writer, session.Answer(next->body));
                break;
            case ReadStatus::Truncated:
                Send(writer, harvexa::host::ErrorAnswer(nullptr, "truncated",
                                                        "The input ended inside a message: its length prefix said " +
                                                            std::to_string(next->declared_length) + " bytes, " +
                                                            std::to_string(next->body.size()) + " came"));
                go_on = false;
                break;
            case ReadStatus::TooLarge:
                Send(writer, harvexa::host::ErrorAnswer(nullptr, "too-large",
                                                        "A message of " + std::to_string(next->declared_length) +
                                                            " bytes is longer than the host takes (" +
                                                            std::to_string(harvexa::host::kMaxRequestBytes) + ")"));
                go_on = false;
                break;
        }
        inbox.Done();
        if (!go_on) return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::cout << kUsageText;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "HarvexaHost " HARVEXA_VERSION "\n";
        return 0;
    }
    return Serve();
}
