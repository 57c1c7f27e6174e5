#pragma once

#include "shared/link_handoff/handoff_reader.h"

namespace harvexa {

// Reading the links of the foreground browser window, when no hand-off runs, and opening
// the side bar in that window once a download starts.
class IPageGrab {
public:
    virtual ~IPageGrab() = default;

    // Adds the page's links through the picker; true when it dealt with a highlighted area
    // (and told the user itself when that held no link), so the picker adds no message.
    virtual bool GrabForegroundPage(IHandoffPicker& picker) = 0;
    virtual void ShowDownloadBar() = 0;
};

}  // namespace harvexa
