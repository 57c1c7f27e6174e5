// HarvexaHost: the native messaging host of the browser extension. See docs/host-protocol.md.

#include <csignal>
#include <iostream>
#include <string>

#include <unistd.h>

#include "browser_module/host/answer_pieces.h"
#include "browser_module/host/host_session.h"
#include "browser_module/host/native_messages.h"
#include "browser_module/host/request_inbox.h"
#include "platform/program_info/program_info.h"

namespace {

constexpr char kHelpText[] =
    "Usage: HarvexaHost [ORIGIN | --help | --version]\n"
    "The native messaging host of the Download Harvexa browser extension. The browser starts it\n"
    "(ORIGIN is the extension's) and talks to it over standard input and output in length-prefixed\n"
    "JSON messages: it creates the registered objects the extension's pages use and reads the\n"
    "browser entries that registration wrote (docs/host-protocol.md). It is not meant to be run\n"
    "by hand.\n"
    "\n"
    "  --help      print this text\n"
    "  --version   print the version and the build's revision\n"
    "\n"
    "Exit status: 0 once its input has ended or a message could not be read.\n"
    "\n"
    "Environment:\n"
    "  HARVEXA_REGISTRY          the registry store the classes and entries are read from, instead\n"
    "                            of $XDG_CONFIG_HOME/KorvoComputers/registry.sqlite (~/.config/...)\n"
    "  HARVEXA_OBJECT_NAMESPACE  keeps the links of separate test runs apart\n"
    "  DISPLAY, WAYLAND_DISPLAY  where the windows of the objects it creates are shown\n";

// The browser kills a host 2 s after its input ends; a call still running by then is cut
// short here first, so the host ends on its own terms.
constexpr std::chrono::milliseconds kEndOfInputGrace{1500};
// How often the browser entries are compared while a watch is on and no call runs.
constexpr std::chrono::milliseconds kWatchInterval{500};

// Writes the pieces of an answer in order and stops at the first failed write, since an answer
// with a gap could not be joined again. False tells the caller that the output is gone.
bool Send(harvexa::host::MessageWriter& writer, const nlohmann::json& answer) {
    for (const std::string& message : harvexa::host::AnswerMessages(answer, harvexa::host::kMaxAnswerBytes)) {
        if (!writer.Write(message)) return false;
    }
    return true;
}

// A declared length of 0 is taken to mean that the prefix itself was incomplete. Otherwise both
// numbers are reported, for example 100 bytes announced and 40 received.
std::string TruncatedText(const harvexa::host::ReadResult& read) {
    if (read.declared_length == 0) return "The input ended inside a length prefix";
    return "The input ended inside a message: its length prefix said " + std::to_string(read.declared_length) +
           " bytes, " + std::to_string(read.body.size()) + " came";
}

// Handles one message at a time until the input ends, a message cannot be read or a write fails.
// Each of these ways out returns 0.
int Serve() {
    using harvexa::host::ReadStatus;
    // A browser that has gone away shows as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    harvexa::host::MessageWriter writer(STDOUT_FILENO);
    // The session sends its own events through the same writer as the answers. The callback holds
    // a reference to it, so the writer must be declared first and outlive the session.
    harvexa::host::HostSession session([&writer](const nlohmann::json& event) { return Send(writer, event); });
    harvexa::host::RequestInbox inbox(STDIN_FILENO, kEndOfInputGrace);
    for (;;) {
        // An empty result means the interval passed without a message to handle. That idle moment
        // is used to look for changed browser entries.
        std::optional<harvexa::host::ReadResult> next = inbox.Next(kWatchInterval);
        if (!next) {
            std::optional<nlohmann::json> entries = session.BrowserEntriesChange();
            // An event carries no request id, because no request asked for it.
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
                // The id is null because the request it would name could not be read. The answer
                // is sent before the loop ends, so the extension can learn the reason.
                Send(writer, harvexa::host::ErrorAnswer(nullptr, "truncated", TruncatedText(*next)));
                go_on = false;
                break;
            // The error names both the declared length and the limit, then the host stops as it
            // does for a truncated message.
            case ReadStatus::TooLarge:
                Send(writer, harvexa::host::ErrorAnswer(nullptr, "too-large",
                                                        "A message of " + std::to_string(next->declared_length) +
                                                            " bytes is longer than the host takes (" +
                                                            std::to_string(harvexa::host::kMaxRequestBytes) + ")"));
                go_on = false;
                break;
        }
        // Reports the message as handled only after its answer has been written, and before the
        // next one is asked for.
        inbox.Done();
        if (!go_on) return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The information switches are handled before Serve, so their plain text never mixes with
    // length-prefixed messages on standard output. Any other argument, such as the origin the
    // browser passes, leads to serving.
    if (const harvexa::InfoSwitch info = harvexa::FindInfoSwitch(argc, argv); info != harvexa::InfoSwitch::None) {
        return harvexa::PrintInfo(info, "HarvexaHost", kHelpText, std::cout);
    }
    return Serve();
}
