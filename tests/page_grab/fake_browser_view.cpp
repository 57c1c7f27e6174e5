/*
 * Presents plain values through the browser interfaces, so that a page grab can run without a
 * browser. Windows() builds new window objects on each call; those hand out document objects,
 * which in turn build documents for their readable frames. The wrappers are thin views: the
 * underlying FakeDocument values are shared, so a change to one shows through each wrapper made
 * from it.
 */
#include "tests/page_grab/fake_browser_view.h"

namespace harvexa::test {
namespace {

class Document final : public IPageDocument {
public:
    explicit Document(std::shared_ptr<FakeDocument> values) : values_(std::move(values)) {}

    std::string Url() const override { return values_->url; }
    std::vector<DocumentLink> Links() const override
    {
        if (values_->links_fail) {
            throw BrowserError("the browser went away");
        }
        return values_->links;
    }
    std::size_t FrameCount() const override { return values_->frames.size(); }
    FrameRead Frame(std::size_t index) const override
    {
        // at() throws std::out_of_range for an index of FrameCount() or more, so a walk that runs
        // too far shows up.
        const FakeFrame& frame = values_->frames.at(index);
        // The document stays null for a denied or windowless frame, and the outcome tells the two
        // apart.
        FrameRead read{frame.outcome, nullptr};
        if (frame.outcome == FrameRead::Outcome::Readable) {
            read.document = std::make_unique<Document>(frame.document);
        }
        return read;
    }
    std::string SelectionType() const override { return values_->selection_type; }
    std::string SelectionHtml() const override { return values_->selection_html; }
    std::string FirstBaseHref() const override { return values_->base_href; }

private:
    std::shared_ptr<FakeDocument> values_;
};

class Window final : public IBrowserWindow {
public:
    explicit Window(FakeWindow values) : values_(std::move(values)) {}

    bool IsForeground() const override { return values_.foreground; }
    std::string LocationUrl() const override { return values_.location_url; }
    std::unique_ptr<IPageDocument> Document() const override
    {
        if (values_.document == nullptr) {
            return nullptr;
        }
        // The namespace is needed because this method's own name hides the class inside Window.
        return std::make_unique<test::Document>(values_.document);
    }
    void ShowBrowserBar() override
    {
        if (values_.bars_shown != nullptr) {
            ++*values_.bars_shown;
        }
    }

private:
    FakeWindow values_;
};

}  // namespace

FakeFrame Frame(FakeDocument document)
{
    return {FrameRead::Outcome::Readable, std::make_shared<FakeDocument>(std::move(document))};
}

FakeFrame DeniedFrame()
{
    return {FrameRead::Outcome::Denied, nullptr};
}

FakeFrame WindowlessFrame()
{
    return {FrameRead::Outcome::NoWindow, nullptr};
}

std::vector<std::unique_ptr<IBrowserWindow>> FakeBrowserWindows::Windows()
{
    std::vector<std::unique_ptr<IBrowserWindow>> windows;
    // Each wrapper copies its FakeWindow, but the copy keeps the same bars_shown pointer, so the
    // count still reaches the test.
    for (const FakeWindow& window : windows_) {
        windows.push_back(std::make_unique<Window>(window));
    }
    return windows;
}

}  // namespace harvexa::test
