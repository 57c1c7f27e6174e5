#pragma once

#include <functional>
#include <string>

namespace harvexa {

// The link picker's operations the reader uses, called on the picker's thread.
class IHandoffPicker {
public:
    virtual ~IHandoffPicker() = default;
    // The main program's file-type filter, then the duplicate test against the picker's list.
    virtual bool AcceptLink(const std::string& url) = 0;
    // The referer that arrived with the link being taken becomes the picker's current one.
    virtual void SetCurrentReferer(const std::string& referer) = 0;
    virtual void AddLinkRow(const std::string& url, const std::string& referer, bool ticked) = 0;
};

enum class ReceiveOutcome {
    Received,   // a transfer ran and has ended (its links may all have been refused)
    NoTransfer, // no transfer was running: `readForegroundBrowser` was called
};

// The reader of the link hand-off, run once while the picker initialises. Takes every link of
// the running transfer, acknowledging each whether the picker accepts it or not, and returns
// within kLinkReadyPollMs of the transfer's end. When none runs (or the channel cannot be
// opened) it calls `readForegroundBrowser` instead.
ReceiveOutcome ReceiveLinks(IHandoffPicker& picker, const std::function<void()>& readForegroundBrowser);

}  // namespace harvexa
