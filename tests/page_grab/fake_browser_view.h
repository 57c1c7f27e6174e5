#pragma once

// A browser view made of plain values: documents with links, frames and a selection, and
// windows that hold them. A document can be told to fail at a read, as a browser that went
// away does.

#include <memory>
#include <string>
#include <vector>

#include "main_program/page_grab/browser_view.h"

namespace harvexa::test {

struct FakeFrame;

struct FakeDocument {
    std::string url;
    std::vector<DocumentLink> links;
    std::vector<FakeFrame> frames;
    std::string selection_type = "None";
    std::string selection_html;
    std::string base_href;
    bool links_fail = false;  // reading the link collection throws
};

struct FakeFrame {
    FrameRead::Outcome outcome = FrameRead::Outcome::Readable;
    std::shared_ptr<FakeDocument> document;
};

FakeFrame Frame(FakeDocument document);
FakeFrame DeniedFrame();
FakeFrame WindowlessFrame();

struct FakeWindow {
    bool foreground = true;
    std::string location_url;
    std::shared_ptr<FakeDocument> document;  // null: no HTML document
    int* bars_shown = nullptr;               // counts ShowBrowserBar calls when set
};

class FakeBrowserWindows final : public IBrowserWindows {
public:
    explicit FakeBrowserWindows(std::vector<FakeWindow> windows) : windows_(std::move(windows)) {}
    std::vector<std::unique_ptr<IBrowserWindow>> Windows() override;

private:
    std::vector<FakeWindow> windows_;
};

}  // namespace harvexa::test
