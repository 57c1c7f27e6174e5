/*
 * Fills the picker with links from the browser window in the foreground. Highlighted text is tried
 * first; only when there is none to scan are the page's own links and those of its frames added,
 * depth first. The members current_referer_ and frame_denied_ carry the referer and the access
 * result between the methods, so the referer must be set before AddLinks runs. The window taken is
 * kept in grab_browser_, where ShowDownloadBar finds it later.
 */
#include "main_program/page_grab/foreground_page_grab.h"

#include <optional>

#include "shared/links/link_parser.h"

namespace harvexa {
namespace {

constexpr const char* kTextSelection = "Text";

struct SelectionScan {
    LinkParser parser;
    int result = LinkParser::kEmptyHtml;
};

// The highlighted area of `source`, its relative links made absolute against that document.
SelectionScan ScanSelection(const IPageDocument& source)
{
    SelectionScan scan;
    scan.parser.SetPageURL(source.Url());
    scan.parser.SetBaseDir(source.FirstBaseHref());
    scan.parser.SetHTML(source.SelectionHtml());
    scan.result = scan.parser.Scan();
    return scan;
}

}  // namespace

ForegroundPageGrab::ForegroundPageGrab(IBrowserWindows& windows, std::function<void(const char*)> show_message)
    : windows_(windows), show_message_(std::move(show_message))
{
}

void ForegroundPageGrab::ShowDownloadBar()
{
    // A window kept from an earlier call or grab is used again, without checking whether it is
    // still in the foreground.
    if (grab_browser_ != nullptr) {
        grab_browser_->ShowBrowserBar();
        return;
    }
    for (std::unique_ptr<IBrowserWindow>& window : windows_.Windows()) {
        if (window->IsForeground() && window->Document() != nullptr) {
            grab_browser_ = std::move(window);
            grab_browser_->ShowBrowserBar();
        }
    }
}

bool ForegroundPageGrab::GrabForegroundPage(IHandoffPicker& picker)
{
    frame_denied_ = false;
    bool selection_handled = false;
    for (std::unique_ptr<IBrowserWindow>& window : windows_.Windows()) {
        try {
            if (!window->IsForeground()) {
                continue;
            }
            std::unique_ptr<IPageDocument> document = window->Document();
            if (document == nullptr) {
                // A foreground window without an HTML document ends the search; the windows after
                // it are not tried.
                break;
            }
            // Taken before the page is read, so the window stays available to ShowDownloadBar even
            // if a later read throws.
            grab_browser_ = std::move(window);
            // True also when the highlighted text held no acceptable link: the user has been told,
            // and the whole page is not added instead.
            if (GrabSelection(picker, *document)) {
                selection_handled = true;
                break;
            }
            current_referer_ = grab_browser_->LocationUrl();
            AddLinks(picker, *document);
            if (document->FrameCount() != 0) {
                GrabFrames(picker, *document);
            }
            // Reached only when the page was read to the end. A BrowserError skips it, and the
            // loop goes on to the next window.
            break;
        } catch (const BrowserError&) {
            // This window could not be read to the end; what it gave so far stays.
        }
    }
    // Shown once after the loop, however many frames were denied in either the selection or the
    // link pass.
    if (frame_denied_) {
        show_message_(kFramesDeniedWarning);
    }
    return selection_handled;
}

void ForegroundPageGrab::AddLinks(IHandoffPicker& picker, const IPageDocument& document)
{
    for (const DocumentLink& link : document.Links()) {
        if (!link.is_anchor) {
            continue;
        }
        if (picker.AcceptLink(link.href)) {
            picker.AddLinkRow(link.href, current_referer_, true);
        }
    }
}

void ForegroundPageGrab::GrabFrames(IHandoffPicker& picker, const IPageDocument& document)
{
    for (std::size_t i = 0; i < document.FrameCount(); ++i) {
        FrameRead frame = document.Frame(i);
        if (frame.outcome == FrameRead::Outcome::NoWindow) {
            continue;
        }
        if (frame.outcome == FrameRead::Outcome::Denied) {
            frame_denied_ = true;
            // Ends this level only: of frames A, B and C with B denied, A's links stay and C is
            // not read, while a calling GrabFrames continues with its next frame.
            return;
        }
        // Links of a frame carry the frame's URL as referer, not the window's. Nested calls
        // overwrite the member, so it is set again for each readable frame.
        current_referer_ = frame.document->Url();
        AddLinks(picker, *frame.document);
        if (frame.document->FrameCount() != 0) {
            GrabFrames(picker, *frame.document);
        }
    }
}

bool ForegroundPageGrab::GrabSelection(IHandoffPicker& picker, const IPageDocument& document)
{
    // Holds one scan at most: if frames 0 and 2 both have highlighted text, the scan of frame 2
    // replaces that of frame 0.
    std::optional<SelectionScan> last_scan;
    if (document.FrameCount() == 0) {
        if (document.SelectionType() == kTextSelection) {
            last_scan = ScanSelection(document);
        }
    } else {
        // One level only, and the frameset's own selection is not looked at.
        for (std::size_t i = 0; i < document.FrameCount(); ++i) {
            FrameRead frame = document.Frame(i);
            if (frame.outcome == FrameRead::Outcome::NoWindow) {
                continue;
            }
            if (frame.outcome == FrameRead::Outcome::Denied) {
                frame_denied_ = true;
                // Unlike in GrabFrames, the frames after a denied one are still looked at.
                continue;
            }
            if (frame.document->SelectionType() == kTextSelection) {
                last_scan = ScanSelection(*frame.document);
            }
        }
    }
    // Nothing highlighted, or nothing in it to scan, sends the caller on to the whole page.
    if (!last_scan || last_scan->result == LinkParser::kEmptyHtml) {
        return false;
    }
    bool added = false;
    if (last_scan->result == LinkParser::kLinksFound) {
        for (std::size_t i = 0; i < last_scan->parser.GetCount(); ++i) {
            current_referer_ = last_scan->parser.GetPageURL();
            const std::string& link = last_scan->parser.GetAt(i);
            if (picker.AcceptLink(link)) {
                picker.AddLinkRow(link, current_referer_, true);
                added = true;
            }
        }
    }
    // Covers both a selection without links and one whose links the picker all refused.
    if (!added) {
        show_message_(kNoHighlightedLinksMessage);
    }
    return true;
}

}  // namespace harvexa
