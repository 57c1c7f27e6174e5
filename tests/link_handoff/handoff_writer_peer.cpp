// A browser module's writer in a process of its own:
//   handoff_writer_peer <program folder> <referer> <links file, one per line>
// Prints the outcome as "outcome=... taken=N too_long=N referer_too_long=0|1" and every
// message the writer shows as "message=...".

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "shared/link_handoff/handoff_writer.h"

namespace {

class PrintedMessages : public harvexa::IHandoffMessages {
public:
    void ShowMessage(const std::string& text) override { std::cout << "message=" << text << std::endl; }
};

const char* OutcomeName(harvexa::HandoffOutcome outcome) {
    switch (outcome) {
        case harvexa::HandoffOutcome::Completed: return "completed";
        case harvexa::HandoffOutcome::NothingToHandOff: return "nothing";
        case harvexa::HandoffOutcome::ProgramNotFound: return "program-not-found";
        case harvexa::HandoffOutcome::ReaderStopped: return "reader-stopped";
        case harvexa::HandoffOutcome::ChannelFailed: return "channel-failed";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    std::vector<std::string> links;
    std::ifstream in(argv[3]);
    for (std::string line; std::getline(in, line);) links.push_back(line);
    PrintedMessages messages;
    const harvexa::HandoffResult result = harvexa::HandOffLinks(links, argv[2], argv[1], messages);
    std::cout << "outcome=" << OutcomeName(result.outcome) << " taken=" << result.linksTaken
              << " too_long=" << result.linksTooLong << " referer_too_long=" << (result.refererTooLong ? 1 : 0)
              << std::endl;
    return 0;
}
