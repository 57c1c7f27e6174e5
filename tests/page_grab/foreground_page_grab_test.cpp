/*
 * Drives ForegroundPageGrab over fake windows and checks the rows it hands to a picker, the
 * messages it raises and its return value. A table describes each browser state as nested values;
 * one test runs each entry with its own windows, picker and message list, so no state passes
 * between entries. Two further tests count how often the download bar is shown, once after a grab
 * and once without one, because an earlier grab decides which windows get it.
 */
#include "main_program/page_grab/foreground_page_grab.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/page_grab/fake_browser_view.h"

namespace harvexa::test {
namespace {

struct Row {
    std::string url;
    std::string referer;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it to print rows when a
// comparison fails, in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.url << " (from " << row.referer << ")";
}

// Takes what the picker would: no exact duplicates, and no pages (".htm").
class RecordingPicker final : public IHandoffPicker {
public:
    // The answer depends on the rows added so far, so duplicates are caught only when each
    // accepted link is added before the next is asked about. The comparison is exact: two
    // spellings of one address would both pass.
    bool AcceptLink(const std::string& url) override
    {
        // The suffix is case-sensitive and must be at the very end: "page2.htm" is refused while
        // "page.html" is accepted.
        const bool page = url.size() >= 4 && url.ends_with(".htm");
        return !page && std::none_of(rows.begin(), rows.end(), [&](const Row& row) { return row.url == url; });
    }
    void SetCurrentReferer(const std::string&) override {}
    void AddLinkRow(const std::string& url, const std::string& referer, bool ticked) override
    {
        EXPECT_TRUE(ticked);
        rows.push_back({url, referer});
    }

    std::vector<Row> rows;
};

// The first member of DocumentLink tells the two kinds apart: true marks an anchor, false an
// image-map area, which a grab leaves out.
DocumentLink Anchor(std::string href)
{
    return {true, std::move(href)};
}

DocumentLink Area(std::string href)
{
    return {false, std::move(href)};
}

FakeWindow PageWindow(FakeDocument document)
{
    FakeWindow window;
    // The URL has to be copied before the next line moves the document away, or the window would
    // report whatever string the move left behind.
    window.location_url = document.url;
    window.document = std::make_shared<FakeDocument>(std::move(document));
    return window;
}

// Takes the document by value and returns it, so a call can wrap a designated initializer in
// place. The type becomes "Text" even when html is empty.
FakeDocument Selected(FakeDocument document, std::string html)
{
    document.selection_type = "Text";
    document.selection_html = std::move(html);
    return document;
}

const std::string kPage = "http://site.test/dir/page.html";

// Members left out at the end of an entry mean no messages and no handled selection. An entry that
// sets selection_handled therefore has to spell out messages too, as an empty list where none is
// expected.
struct Case {
    const char* name;
    std::vector<FakeWindow> windows;
    std::vector<Row> rows;
    std::vector<std::string> messages;
    bool selection_handled = false;
};

std::vector<Case> Cases()
{
    FakeWindow not_in_front = PageWindow({.url = "http://other.test/", .links = {Anchor("http://other.test/o.zip")}});
    not_in_front.foreground = false;
    FakeWindow no_document;
    no_document.location_url = "file:///home/user/";
    FakeWindow failing = PageWindow({.url = "http://first.test/",
                                     .frames = {Frame({.url = "http://first.test/f.html", .links_fail = true})}});
    // The page's own anchor is read before the frame's links throw, so this row exists by the time
    // the window is given up and must survive.
    failing.document->links = {Anchor("http://first.test/kept.zip")};

    // The denied-frame entry shows the scope of a denial. Inside f1 the walk takes g1, meets the
    // denied frame and skips g3; back at the top it goes on with f2, meets the second denied frame
    // and skips f4. That leaves g1.zip and f2.zip and, despite two denials, one warning. The
    // selection entries show how an address resolves: "one.zip" against /dir/page.html gives
    // /dir/one.zip, "/two.zip" gives /two.zip, and a base element takes precedence over the
    // frame's URL, though the referer remains that URL.
    return {
        {"anchors in index order, areas and duplicates left out",
         {PageWindow({.url = kPage,
                      .links = {Anchor("http://site.test/b.zip"), Area("http://site.test/map.zip"),
                                Anchor("http://site.test/a.zip"), Anchor("http://site.test/b.zip"),
                                Anchor("http://site.test/page2.htm")}})},
         {{"http://site.test/b.zip", kPage}, {"http://site.test/a.zip", kPage}}},
        {"only image-map areas: nothing",
         {PageWindow({.url = kPage, .links = {Area("http://site.test/1.zip"), Area("http://site.test/2.zip")}})},
         {}},
        {"frames depth first, each row with its own document's URL",
         {PageWindow({.url = kPage,
                      .links = {Anchor("http://site.test/top.zip")},
                      .frames = {Frame({.url = "http://site.test/f1.html",
                                        .links = {Anchor("http://site.test/f1.zip")},
                                        .frames = {Frame({.url = "http://site.test/f1a.html",
                                                          .links = {Anchor("http://site.test/f1a.zip")}})}}),
                                 WindowlessFrame(),
                                 Frame({.url = "http://site.test/f2.html", .links = {Anchor("http://site.test/f2.zip")}})}})},
         {{"http://site.test/top.zip", kPage},
          {"http://site.test/f1.zip", "http://site.test/f1.html"},
          {"http://site.test/f1a.zip", "http://site.test/f1a.html"},
          {"http://site.test/f2.zip", "http://site.test/f2.html"}}},
        {"a denied frame ends its own collection only, and warns once",
         {PageWindow({.url = kPage,
                      .frames = {Frame({.url = "http://site.test/f1.html",
                                        .frames = {Frame({.url = "http://site.test/g1.html",
                                                          .links = {Anchor("http://site.test/g1.zip")}}),
                                                   DeniedFrame(),
                                                   Frame({.url = "http://site.test/g3.html",
                                                          .links = {Anchor("http://site.test/g3.zip")}})}}),
                                 Frame({.url = "http://site.test/f2.html", .links = {Anchor("http://site.test/f2.zip")}}),
                                 DeniedFrame(),
                                 Frame({.url = "http://site.test/f4.html", .links = {Anchor("http://site.test/f4.zip")}})}})},
         {{"http://site.test/g1.zip", "http://site.test/g1.html"}, {"http://site.test/f2.zip", "http://site.test/f2.html"}},
         {kFramesDeniedWarning}},
        {"a frameset whose second of three frames is denied",
         {PageWindow({.url = kPage,
                      .frames = {Frame({.url = "http://site.test/1.html", .links = {Anchor("http://site.test/1.zip")}}),
                                 DeniedFrame(),
                                 Frame({.url = "http://site.test/3.html", .links = {Anchor("http://site.test/3.zip")}})}})},
         {{"http://site.test/1.zip", "http://site.test/1.html"}},
         {kFramesDeniedWarning}},
        {"a selection of two anchors: those two, the page URL with slashes as referer",
         {PageWindow(Selected({.url = "http://site.test\\dir\\page.html", .links = {Anchor("http://site.test/other.zip")}},
                              "<a href=\"one.zip\">1</a> text <a href=\"/two.zip\">2</a>"))},
         {{"http://site.test/dir/one.zip", "http://site.test/dir/page.html"},
          {"http://site.test/two.zip", "http://site.test/dir/page.html"}},
         {},
         true},
        {"a selection without anchors: its message, handled",
         {PageWindow(Selected({.url = kPage, .links = {Anchor("http://site.test/a.zip")}}, "<b>just text</b>"))},
         {},
         {kNoHighlightedLinksMessage},
         true},
        {"a selection whose anchors are all refused: the same message",
         {PageWindow(Selected({.url = kPage}, "<a href=\"page2.htm\">x</a>"))},
         {},
         {kNoHighlightedLinksMessage},
         true},
        {"a caret is no selection: the page is read",
         {PageWindow({.url = kPage, .links = {Anchor("http://site.test/a.zip")}, .selection_type = "Caret",
                      .selection_html = "<a href=\"sel.zip\">s</a>"})},
         {{"http://site.test/a.zip", kPage}}},
        {"a selected range with no HTML: the page is read",
         {PageWindow(Selected({.url = kPage, .links = {Anchor("http://site.test/a.zip")}}, ""))},
         {{"http://site.test/a.zip", kPage}}},
        {"the frameset's own selection is not examined",
         {PageWindow(Selected({.url = kPage,
                               .links = {Anchor("http://site.test/main.zip")},
                               .frames = {Frame({.url = "http://site.test/f.html"})}},
                              "<a href=\"selected.zip\">s</a>"))},
         {{"http://site.test/main.zip", kPage}}},
        {"a later frame's selection replaces an earlier one; its base element and URL decide",
         {PageWindow({.url = kPage,
                      .frames = {Frame(Selected({.url = "http://site.test/f1.html"}, "<a href=\"first.zip\">1</a>")),
                                 DeniedFrame(),
                                 Frame(Selected({.url = "http://site.test/sub/f2.html", .base_href = "http://files.test/base/"},
                                                "<a href=\"second.zip\">2</a>"))}})},
         {{"http://files.test/base/second.zip", "http://site.test/sub/f2.html"}},
         {kFramesDeniedWarning},
         true},
        {"a selection in a frame of another folder resolves against that frame's page",
         {PageWindow({.url = "http://site.test/set/frameset.html",
                      .frames = {Frame(Selected({.url = "http://site.test/pages/f.html"}, "<a href=\"x.zip\">x</a>"))}})},
         {{"http://site.test/pages/x.zip", "http://site.test/pages/f.html"}},
         {},
         true},
        {"windows not in front are passed over",
         {not_in_front, PageWindow({.url = kPage, .links = {Anchor("http://site.test/a.zip")}})},
         {{"http://site.test/a.zip", kPage}}},
        {"the window in front shows no HTML document: nothing, even from later windows",
         {no_document, PageWindow({.url = kPage, .links = {Anchor("http://site.test/a.zip")}})},
         {}},
        {"no window in front: nothing", {not_in_front}, {}},
        {"a failing window is abandoned, its rows kept, and the next one read",
         {failing, PageWindow({.url = kPage, .links = {Anchor("http://site.test/a.zip")}})},
         {{"http://first.test/kept.zip", "http://first.test/"}, {"http://site.test/a.zip", kPage}}},
    };
}

TEST(ForegroundPageGrab, WalksTheWindowInFront)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        FakeBrowserWindows windows(c.windows);
        std::vector<std::string> messages;
        ForegroundPageGrab grab(windows, [&](const char* text) { messages.emplace_back(text); });
        RecordingPicker picker;
        // The result tells whether a selection was dealt with, not whether rows were added: a
        // selection without links gives true and no rows, a page read for its links gives false
        // with rows.
        EXPECT_EQ(grab.GrabForegroundPage(picker), c.selection_handled);
        EXPECT_EQ(picker.rows, c.rows);
        EXPECT_EQ(messages, c.messages);
    }
}

// Both windows are in front, so the flag alone cannot pick one; the grab reads the first and the
// bar has to follow it.
TEST(ForegroundPageGrab, ShowsTheBarInTheWindowItRead)
{
    int grabbed_bars = 0;
    int later_bars = 0;
    FakeWindow grabbed = PageWindow({.url = kPage});
    grabbed.bars_shown = &grabbed_bars;
    FakeWindow later = PageWindow({.url = kPage});
    later.bars_shown = &later_bars;
    FakeBrowserWindows windows({grabbed, later});
    ForegroundPageGrab grab(windows, [](const char*) {});
    RecordingPicker picker;
    // The page has no links, yet reading it is enough for its window to be remembered. Without
    // this call the bar would go to the later window as well.
    grab.GrabForegroundPage(picker);
    grab.ShowDownloadBar();
    EXPECT_EQ(grabbed_bars, 1);
    EXPECT_EQ(later_bars, 0);
}

TEST(ForegroundPageGrab, WithoutAGrabShowsTheBarInEveryFrontWindowWithAPage)
{
    int front_bars = 0;
    int back_bars = 0;
    int empty_bars = 0;
    FakeWindow front = PageWindow({.url = kPage});
    front.bars_shown = &front_bars;
    FakeWindow back = PageWindow({.url = kPage});
    back.foreground = false;
    back.bars_shown = &back_bars;
    // In front by default but without a document, so it must get no bar.
    FakeWindow empty;
    empty.bars_shown = &empty_bars;
    // The window that should get the bar comes last, so the two before it must be passed over
    // without ending the walk. A grab behaves differently here, since it stops at a front window
    // that has no page.
    FakeBrowserWindows windows({back, empty, front});
    ForegroundPageGrab grab(windows, [](const char*) {});
    grab.ShowDownloadBar();
    EXPECT_EQ(front_bars, 1);
    EXPECT_EQ(back_bars, 0);
    EXPECT_EQ(empty_bars, 0);
}

}  // namespace
}  // namespace harvexa::test
