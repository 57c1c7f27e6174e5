#pragma once

// The main program's view of the browser's windows and their documents, whatever carries it
// (the running hosts and the extension, or a fake in tests). Every read may throw
// BrowserError: the browser went away, answered nonsense, or refused.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace harvexa {

class BrowserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One element of a document's link collection: anchors carry an href, image-map areas
// are in the collection too but are no anchors.
struct DocumentLink {
    bool is_anchor = true;
    std::string href;
};

class IPageDocument;

// What reading one entry of a frames collection gave.
struct FrameRead {
    enum class Outcome {
        NoWindow,  // the entry has no window to read
        Denied,    // its document is of another origin: the browser does not let it be read
        Readable,
    };
    Outcome outcome = Outcome::NoWindow;
    std::unique_ptr<IPageDocument> document;  // only when Readable
};

class IPageDocument {
public:
    virtual ~IPageDocument() = default;
    virtual std::string Url() const = 0;
    // The document's link collection (anchors and areas with an href) in index order.
    virtual std::vector<DocumentLink> Links() const = 0;
    virtual std::size_t FrameCount() const = 0;
    virtual FrameRead Frame(std::size_t index) const = 0;
    // "Text" for a selected range of text; anything else means nothing is highlighted.
    virtual std::string SelectionType() const = 0;
    virtual std::string SelectionHtml() const = 0;
    // The href of the first base element in document order; empty when there is none.
    virtual std::string FirstBaseHref() const = 0;
};

// One top-level browser window.
class IBrowserWindow {
public:
    virtual ~IBrowserWindow() = default;
    // Whether this is the window the user is in: the desktop's foreground window.
    virtual bool IsForeground() const = 0;
    virtual std::string LocationUrl() const = 0;
    // The HTML document it shows; null when it shows none (a PDF, a folder, a browser page).
    virtual std::unique_ptr<IPageDocument> Document() const = 0;
    // Opens the program's side bar in this window.
    virtual void ShowBrowserBar() = 0;
};

// The browser windows of every running browser, standing in for the shell's window collection.
class IBrowserWindows {
public:
    virtual ~IBrowserWindows() = default;
    virtual std::vector<std::unique_ptr<IBrowserWindow>> Windows() = 0;
};

}  // namespace harvexa
