/*
 * Questions the running browser hosts over one socket connection per question, first for the
 * window each last had in focus and later for that window's page. Listing skips a host that fails
 * to answer. The window objects it returns keep just the host's name and the window's number, so
 * reading a page or showing the bar connects anew and can throw BrowserError even though the
 * listing succeeded.
 */
#include "main_program/page_grab/host_browser_windows.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "main_program/page_grab/page_snapshot.h"
#include "platform/kernel_objects/named_socket.h"
#include "shared/identifiers/host_socket_name.h"

namespace harvexa {
namespace {

// Hosts are asked one after another, so two silent ones can hold up Windows() for about six
// seconds.
constexpr std::chrono::milliseconds kShortAnswerWait{3000};
// A page of many links is read, joined and parsed in the browser before it comes.
constexpr std::chrono::milliseconds kPageAnswerWait{30000};

// The host's reply to one question: {"browser_pid": ..., "answer": ...}.
nlohmann::json Ask(const std::string& host, const nlohmann::json& question, std::chrono::milliseconds wait)
{
    const kobj::FileDescriptor connection = kobj::ConnectNamedSocket(host);
    if (!connection) {
        throw BrowserError("The browser's host has gone");
    }
    if (!kobj::WriteLine(connection.get(), question.dump())) {
        throw BrowserError("The browser's host took no question");
    }
    const std::optional<std::string> line = kobj::ReadLine(connection.get(), wait);
    if (!line) {
        throw BrowserError("The browser did not answer");
    }
    // With exceptions turned off, text that is not JSON parses to a discarded value, which is no
    // object and so ends in the same BrowserError as an error answer. Callers can therefore index
    // "answer" as an object without checking it again.
    nlohmann::json reply = nlohmann::json::parse(*line, nullptr, false);
    if (!reply.is_object() || !reply.contains("answer") || !reply["answer"].is_object() ||
        reply["answer"].contains("error")) {
        throw BrowserError("The browser could not answer");
    }
    return reply;
}

class HostWindow final : public IBrowserWindow {
public:
    HostWindow(std::string host, std::int64_t window, bool foreground, std::string url)
        : host_(std::move(host)), window_(window), foreground_(foreground), url_(std::move(url))
    {
    }

    bool IsForeground() const override { return foreground_; }
    std::string LocationUrl() const override { return url_; }

    std::unique_ptr<IPageDocument> Document() const override
    {
        nlohmann::json reply = Ask(host_, {{"kind", "read-page"}, {"window", window_}}, kPageAnswerWait);
        // The answer moves into shared storage before `document` is taken from it, because the
        // snapshot keeps a reference into this JSON.
        auto whole = std::make_shared<const nlohmann::json>(std::move(reply["answer"]));
        const nlohmann::json& document = (*whole)["document"];
        if (!document.is_object()) {
            return nullptr;
        }
        // The tab may have moved on since the windows were listed, so LocationUrl() follows the
        // page just read.
        if ((*whole)["url"].is_string()) {
            url_ = (*whole)["url"].get<std::string>();
        }
        return std::make_unique<PageSnapshot>(whole, document);
    }

    void ShowBrowserBar() override { Ask(host_, {{"kind", "show-bar"}, {"window", window_}}, kShortAnswerWait); }

private:
    std::string host_;
    std::int64_t window_;
    bool foreground_;
    mutable std::string url_;  // the tab's URL, as of the last read
};

}  // namespace

std::vector<std::unique_ptr<IBrowserWindow>> HostBrowserWindows::Windows()
{
    std::vector<std::unique_ptr<IBrowserWindow>> windows;
    std::vector<std::string> hosts = kobj::NamedSockets(ids::kBrowserHostSocketName);
    std::sort(hosts.begin(), hosts.end());
    for (const std::string& host : hosts) {
        try {
            const nlohmann::json reply = Ask(host, {{"kind", "focused-window"}}, kShortAnswerWait);
            const nlohmann::json& answer = reply["answer"];
            if (!answer.contains("window") || !answer["window"].is_number_integer()) {
                continue;
            }
            // A browser's own word is not enough, as two browsers may both report focus: with
            // foreground process 4120, the one with pid 5300 is refused. A missing pid reads as 0,
            // which must not match an unknown foreground process.
            const bool foreground = answer.value("focused", false) && foreground_process_ != 0 &&
                                    reply.value("browser_pid", 0) == foreground_process_;
            windows.push_back(std::make_unique<HostWindow>(host, answer["window"].get<std::int64_t>(), foreground,
                                                           answer.value("url", "")));
        } catch (const BrowserError&) {
            // A host that has gone (its socket left behind) or a browser that cannot answer
            // has no window to offer.
        }
    }
    return windows;
}

}  // namespace harvexa
