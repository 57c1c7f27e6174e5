#pragma once

// The links of the browser window the user is in: those of its highlighted text when there is
// such a selection, else every anchor of the page and of its readable frames.

#include <functional>
#include <memory>
#include <string>

#include "main_program/page_grab/browser_view.h"
#include "main_program/picker/page_grab.h"

namespace harvexa {

inline constexpr const char* kNoHighlightedLinksMessage =
    "No links within highlighted page area that match selected file type filter criteria";
inline constexpr const char* kFramesDeniedWarning =
    "Warning! This page consists of frames originating from different domains. Cross-frame "
    "scripting security model does not permit reading contents between such frames. Please use "
    "right context menu within a frame and choose Harvexa: Download All/Highlighted Files option "
    "for that frame only.";

class ForegroundPageGrab final : public IPageGrab {
public:
    // `show_message` shows a text in a box owned by the picker, captioned "Download Harvexa".
    ForegroundPageGrab(IBrowserWindows& windows, std::function<void(const char*)> show_message);

    bool GrabForegroundPage(IHandoffPicker& picker) override;
    void ShowDownloadBar() override;

private:
    // True when it dealt with a highlighted area of `document`.
    bool GrabSelection(IHandoffPicker& picker, const IPageDocument& document);
    void GrabFrames(IHandoffPicker& picker, const IPageDocument& document);
    void AddLinks(IHandoffPicker& picker, const IPageDocument& document);

    IBrowserWindows& windows_;
    std::function<void(const char*)> show_message_;
    std::unique_ptr<IBrowserWindow> grab_browser_;
    std::string current_referer_;
    bool frame_denied_ = false;
};

}  // namespace harvexa
