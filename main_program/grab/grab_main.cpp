// HarvexaGrab: what the browser's "Download All Files" does, from a command line. Takes the
// links of a page (or of standard input), keeps those the browser module's file-type filter
// passes and hands them to a new main program, "Harvexa" beside this program.

#include <chrono>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "main_program/grab/grab_links.h"
#include "main_program/grab/page_source.h"
#include "platform/program_info/program_info.h"
#include "platform/shell/display_check.h"
#include "platform/shell/known_folders.h"
#include "shared/link_handoff/handoff_writer.h"
#include "shared/text/ascii_text.h"
#include "shared/url_parse/afx_parse_url.h"

namespace {

enum ExitStatus {
    kHandedOff = 0,
    kNoLinks = 1,
    kUsage = 2,
    kPageNotRead = 3,
    kMainProgramNotFound = 4,
    kHandOffIncomplete = 5,
    kNoDisplay = 6,
};

// A server that took the connection and says nothing is waited for as long as a download
// would be; after this long the user is told what is being waited for.
constexpr std::chrono::seconds kQuietWait{3};

constexpr char kUsageText[] =
    "Usage: HarvexaGrab PAGE\n"
    "       HarvexaGrab --help | --version\n"
    "Hands the links of PAGE that match the file type filter to a new Download Harvexa picker.\n"
    "PAGE is an http:// or https:// URL, a saved HTML file, or - to read URLs one per line\n"
    "from standard input (sent without a referer).\n"
    "Exit status: 0 handed off, 1 no matching links, 2 usage, 3 page not read,\n"
    "4 main program not found, 5 hand-off not completed, 6 no display for the picker.\n";

constexpr char kEnvironmentText[] =
    "\n"
    "Environment:\n"
    "  DISPLAY, WAYLAND_DISPLAY  the desktop the picker is shown on (one of them is needed)\n"
    "  HARVEXA_REGISTRY          the settings file (the file-type list, the proxy), instead of\n"
    "                            $XDG_CONFIG_HOME/KorvoComputers/registry.sqlite (~/.config/...)\n"
    "  HARVEXA_OBJECT_NAMESPACE  keeps the links of separate test runs apart\n"
    "  http_proxy, https_proxy, all_proxy, no_proxy\n"
    "                            the system's proxy, used when \"Proxy Type\" is 1 (the default)\n"
    "  SSL_CERT_FILE, SSL_CERT_DIR  trusted certificates for https pages\n";

class PrintedMessages : public harvexa::IHandoffMessages {
public:
    void ShowMessage(const std::string& text) override { std::cerr << text << "\n"; }
};

int HandOff(const std::vector<std::string>& links, const std::string& referer) {
    if (links.empty()) {
        std::cerr << "No links on this page that match selected file type filter criteria\n";
        return kNoLinks;
    }
    PrintedMessages messages;
    const harvexa::HandoffResult result = harvexa::HandOffLinks(links, referer, harvexa::ProgramFolder(), messages);
    if (result.linksTooLong > 0) {
        std::cerr << result.linksTooLong << " links of 2048 bytes or more were not handed off\n";
    }
    if (result.refererTooLong) std::cerr << "The page URL is too long to go with the links as their referer\n";
    switch (result.outcome) {
        case harvexa::HandoffOutcome::Completed:
            std::cout << result.linksTaken << " links handed off\n";
            return kHandedOff;
        case harvexa::HandoffOutcome::NothingToHandOff:
            std::cerr << "No links on this page that match selected file type filter criteria\n";
            return kNoLinks;
        case harvexa::HandoffOutcome::ProgramNotFound:
            return kMainProgramNotFound;
        case harvexa::HandoffOutcome::ReaderStopped:
            std::cerr << "The main program stopped taking links: " << result.linksTaken << " of " << links.size()
                      << " handed off\n";
            return kHandOffIncomplete;
        case harvexa::HandoffOutcome::ChannelFailed:
            break;
    }
    std::cerr << "The link hand-off could not be opened\n";
    return kHandOffIncomplete;
}

// The page from its server, with a line on standard error once the server has kept quiet
// for a while.
harvexa::PageSource FetchTellingOfWaits(const std::string& url) {
    auto fetch = std::async(std::launch::async, harvexa::FetchWebPage, url);
    if (fetch.wait_for(kQuietWait) == std::future_status::timeout) {
        if (const auto parts = harvexa::AfxParseURL(url)) {
            std::cerr << "waiting for " << parts->server << ":" << parts->port << "...\n";
        }
    }
    return fetch.get();
}

}  // namespace

int main(int argc, char** argv) {
    harvexa::InfoSwitch info = harvexa::FindInfoSwitch(argc, argv);
    if (argc == 2 && std::string(argv[1]) == "-h") info = harvexa::InfoSwitch::Help;
    if (info != harvexa::InfoSwitch::None) {
        return harvexa::PrintInfo(info, "HarvexaGrab", std::string(kUsageText) + kEnvironmentText, std::cout);
    }
    if (argc != 2 || argv[1][0] == '\0') {
        std::cerr << kUsageText;
        return kUsage;
    }
    const std::string page = argv[1];
    if (harvexa::HasUrlScheme(page) && !harvexa::IsWebUrl(page)) {
        std::cerr << "HarvexaGrab takes http:// and https:// URLs, a saved HTML file or -, not "
                  << harvexa::ascii::UrlScheme(page) << "://\n";
        return kUsage;
    }
    // Checked before any work: the picker the links go to is a window.
    if (const std::string problem = harvexa::DisplayProblem(); !problem.empty()) {
        std::cerr << "The link picker needs a display, and there is none: " << problem
                  << ". Run HarvexaGrab in a desktop session (or over ssh -X).\n";
        return kNoDisplay;
    }
    if (page == "-") return HandOff(harvexa::ListedLinks(std::cin), "");

    const harvexa::PageSource source = harvexa::IsWebUrl(page) ? FetchTellingOfWaits(page) : harvexa::ReadLocalPage(page);
    if (!source.read) {
        std::cerr << "Could not read " << page << ": " << source.error << "\n";
        return kPageNotRead;
    }
    return HandOff(harvexa::PageLinks(source.html, source.pageUrl), source.pageUrl);
}
