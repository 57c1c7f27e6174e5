#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace harvexa {

// How the writer tells the user what went wrong: the browser module shows a message box
// captioned "Download Harvexa", the command-line grab prints it.
class IHandoffMessages {
public:
    virtual ~IHandoffMessages() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

enum class HandoffOutcome {
    Completed,         // every link that fits was taken by the reader (or refused by it)
    NothingToHandOff,  // no link given, or none that fits: nothing started, no message
    ProgramNotFound,   // "Unable to find %s" shown; nothing handed off
    ReaderStopped,     // the reader did not take a link within its bound: the rest were not handed off
    ChannelFailed,     // the named objects could not be had: nothing started
};

struct HandoffResult {
    HandoffOutcome outcome = HandoffOutcome::ChannelFailed;
    std::size_t linksTaken = 0;       // acknowledged by the reader, kept or refused alike
    std::size_t linksTooLong = 0;     // 2048 bytes or more: a cut URL would fetch another file
    bool refererTooLong = false;      // the links then travel with an empty referer
};

// Starts the main program of `programFolder` and passes it `links`, in order, one per
// exchange, each with `referer`. Waits for another writer's transfer to end first, and at
// most kLinkTakenWaitMs for each link. Blocks the calling thread for the whole transfer.
HandoffResult HandOffLinks(const std::vector<std::string>& links, const std::string& referer,
                           const std::string& programFolder, IHandoffMessages& messages);

}  // namespace harvexa
