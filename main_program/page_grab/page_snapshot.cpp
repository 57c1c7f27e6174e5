/*
 * Serves a page document straight from the parsed JSON, looking fields up on each call and copying
 * out just what was asked for. Every read goes through one wrapper, so a missing key or a wrong
 * type reaches the caller as BrowserError. Snapshots of frames point into the same JSON and share
 * its ownership.
 */
#include "main_program/page_grab/page_snapshot.h"

namespace harvexa {
namespace {

// Reads through `read`, turning a snapshot of the wrong shape into the browser's error.
template <typename Read>
auto Checked(Read read)
{
    try {
        return read();
    } catch (const nlohmann::json::exception& error) {
        throw BrowserError(std::string("The browser's answer is malformed: ") + error.what());
    }
}

}  // namespace

PageSnapshot::PageSnapshot(std::shared_ptr<const nlohmann::json> whole, const nlohmann::json& node)
    : whole_(std::move(whole)), node_(node)
{
}

std::string PageSnapshot::Url() const
{
    return Checked([&] { return node_.at("url").get<std::string>(); });
}

std::vector<DocumentLink> PageSnapshot::Links() const
{
    // A single link without its "anchor" or "href" fails the whole list; no partial list is
    // returned.
    return Checked([&] {
        std::vector<DocumentLink> links;
        const nlohmann::json& all = node_.at("links");
        links.reserve(all.size());
        for (const nlohmann::json& link : all) {
            links.push_back({link.at("anchor").get<bool>(), link.at("href").get<std::string>()});
        }
        return links;
    });
}

std::size_t PageSnapshot::FrameCount() const
{
    return Checked([&] { return node_.at("frames").size(); });
}

FrameRead PageSnapshot::Frame(std::size_t index) const
{
    return Checked([&] {
        // An index past the last frame makes at() throw, and so ends as BrowserError too.
        const nlohmann::json& frame = node_.at("frames").at(index);
        const std::string outcome = frame.at("outcome").get<std::string>();
        if (outcome == "readable") {
            // The child shares ownership of the whole answer, so it stays valid after this
            // snapshot is gone.
            return FrameRead{FrameRead::Outcome::Readable, std::make_unique<PageSnapshot>(whole_, frame.at("document"))};
        }
        if (outcome == "denied") {
            return FrameRead{FrameRead::Outcome::Denied, nullptr};
        }
        // Any other outcome text counts as a frame without a window, not as an error.
        return FrameRead{FrameRead::Outcome::NoWindow, nullptr};
    });
}

std::string PageSnapshot::SelectionType() const
{
    return Checked([&] { return node_.at("selection").at("type").get<std::string>(); });
}

std::string PageSnapshot::SelectionHtml() const
{
    return Checked([&] { return node_.at("selection").at("html").get<std::string>(); });
}

std::string PageSnapshot::FirstBaseHref() const
{
    return Checked([&] { return node_.at("base").get<std::string>(); });
}

}  // namespace harvexa
