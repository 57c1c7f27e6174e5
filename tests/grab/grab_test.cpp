#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/link_handoff/handoff_fixture.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/support/peers/child_process.h"
#include "tests/support/peers/program_run.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/scoped_variable.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::pair<std::string, std::string>>;

// HarvexaGrab copied beside the stand-in main program, run as a real process with a given
// standard input; ended by the test if it outlives its bound.
class GrabTest : public HandoffTest {
protected:
    void SetUp() override {
        HandoffTest::SetUp();
        fs::copy_file(HARVEXA_GRAB_PATH, program_folder_ / "HarvexaGrab");
        // The page servers of these tests are on this machine: no desktop proxy in between.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            // Programs differ in which spelling they read, so both are cleared.
            unsetenv(name);
        }
    }

    ProgramRun RunGrab(const std::vector<std::string>& arguments, const std::string& input = "",
                       const fs::path& folder = {}) {
        // An empty folder selects program_folder_. Passing another one runs a copy that has no
        // main program beside it.
        std::vector<std::string> argv = {((folder.empty() ? program_folder_ : folder) / "HarvexaGrab").string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProgram(argv, input);
    }

    // The stand-in main program shows no window; this tells HarvexaGrab that none is needed.
    ScopedVariable no_display_needed_{"QT_QPA_PLATFORM", "offscreen"};
};

// A server on 127.0.0.1 that takes connections (the system completes them) and never says
// a word.
class SilentServer {
public:
    // The zeroed address asks for port 0, so the system picks a free port and getsockname tells
    // which. A failure in any step leaves port_ at 0, which the caller has to check. Nothing calls
    // accept: the backlog alone lets a client connect, send its request and then wait.
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd_, 8) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

TEST_F(GrabTest, ASavedPageHandsOffItsMatchingAnchorsWithThePageAsReferer) {
    const fs::path page = dir_.path() / "site" / "page.html";
    fs::create_directories(page.parent_path());
    WriteTextFile(page,
                  "<html><body>\n"
                  "<a href=\"a.zip\">relative</a> <A HREF=/root/b.exe>root</A>\n"
                  "<a href=\"http://other/c.pdf\">absolute</a> <a href=\"next.html\">page</a>\n"
                  "<a href=\"clip.wmv\">the main program refuses wmv</a></body></html>\n");
    const std::string pageUrl = "file://" + page.string();
    const std::string folderUrl = "file://" + page.parent_path().string() + "/";

    const ProgramRun grab = RunGrab({page.string()});
    EXPECT_EQ(0, grab.exit_code) << grab.err;
    // Four counts what was sent: a.zip, b.exe, c.pdf and clip.wmv, while next.html fails the type
    // filter. The main program then turns clip.wmv away, which is why only three rows are expected
    // below.
    EXPECT_EQ("4 links handed off\n", grab.out);
    EXPECT_EQ("", grab.err);
    const std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    EXPECT_EQ((Rows{{folderUrl + "a.zip", pageUrl}, {"file:///root/b.exe", pageUrl}, {"http://other/c.pdf", pageUrl}}),
              readers[0].rows);
}

TEST_F(GrabTest, APageFromAWebServerHandsOffItsMatchingAnchors) {
    ScriptedHttpServer server([](const RecordedRequest& request) {
        if (request.Target() == "/dir/index.html") {
            return TextReply(200, "<a href=\"x.zip\">x</a><a href=\"/y.mp3\">y</a><a href=\"notes.txt\">n</a>");
        }
        return TextReply(404, "missing");
    });
    const std::string pageUrl = server.Url("/dir/index.html");

    const ProgramRun grab = RunGrab({pageUrl});
    EXPECT_EQ(0, grab.exit_code) << grab.err;
    const std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    // x.zip resolves against /dir/ and /y.mp3 against the server's root; notes.txt does not pass
    // the filter.
    EXPECT_EQ((Rows{{server.Url("/dir/x.zip"), pageUrl}, {server.Url("/y.mp3"), pageUrl}}), readers[0].rows);
    const std::vector<RecordedRequest> requests = server.Requests();
    // One request means that only the page was fetched; the links are handed on without being
    // asked for.
    ASSERT_EQ(1u, requests.size());
    // Asked with the engine's own header block.
    EXPECT_EQ(0u, requests[0].Header("User-Agent").value_or("").find("Download Harvexa"));
}

TEST_F(GrabTest, StandardInputGivesOneUrlPerLineWithoutAReferer) {
    // The input mixes CR LF, an empty line and plain line feeds, none of which may show up in a
    // row. b.html is dropped by the type filter, and with no page there is nothing to name as
    // referer.
    const ProgramRun grab = RunGrab({"-"}, "http://s/a.zip\r\n\nhttp://s/b.html\nhttp://s/c.gif\n");
    EXPECT_EQ(0, grab.exit_code) << grab.err;
    const std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    EXPECT_EQ((Rows{{"http://s/a.zip", ""}, {"http://s/c.gif", ""}}), readers[0].rows);
}

TEST_F(GrabTest, WhatWentWrongIsInTheExitStatusAndTheMessage) {
    ScriptedHttpServer server;  // answers every request with 404
    const fs::path noLinks = dir_.path() / "no-links.html";
    WriteTextFile(noLinks, "<a href=\"other.html\">nothing to download</a>");
    const fs::path lonely = dir_.path() / "lonely";
    fs::create_directories(lonely);
    // This copy stands alone in its folder, with no Harvexa beside it.
    fs::copy_file(HARVEXA_GRAB_PATH, lonely / "HarvexaGrab");
    const fs::path oneLink = dir_.path() / "one-link.html";
    WriteTextFile(oneLink, "<a href=\"a.zip\">a</a>");

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path folder;
        int exitCode;
        std::string message;
    };
    // The status tells the causes apart: 1 for no matching link, 2 for arguments it does not take,
    // 3 for a page it could not read, 4 for a missing main program. The FILE row shows that the
    // scheme is recognized in capitals and repeated as typed.
    const Case cases[] = {
        {"no matching link", {noLinks.string()}, {}, 1, "No links on this page that match selected file type filter criteria\n"},
        {"nothing on standard input", {"-"}, {}, 1, "No links on this page that match selected file type filter criteria\n"},
        {"no argument", {}, {}, 2, "Usage: HarvexaGrab PAGE\n"},
        {"two arguments", {"a", "b"}, {}, 2, "Usage: HarvexaGrab PAGE\n"},
        {"a file that is not there", {(dir_.path() / "absent.html").string()}, {}, 3, "Could not read "},
        {"a page the server does not have", {server.Url("/gone.html")}, {}, 3, "Could not read "},
        {"a folder", {dir_.path().string()}, {}, 3,
         "Could not read " + dir_.path().string() + ": it is a folder, not a saved page"},
        {"an ftp URL", {"ftp://127.0.0.1/files/"}, {}, 2,
         "HarvexaGrab takes http:// and https:// URLs, a saved HTML file or -, not ftp://\n"},
        {"a file URL", {"FILE://" + oneLink.string()}, {}, 2,
         "HarvexaGrab takes http:// and https:// URLs, a saved HTML file or -, not FILE://\n"},
        {"no main program beside it", {oneLink.string()}, lonely, 4, "Unable to find " + (lonely / "Harvexa").string() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun grab = RunGrab(c.arguments, "", c.folder);
        EXPECT_EQ(c.exitCode, grab.exit_code);
        // Position 0 means that the output starts with the message, so rows ending in "Could not
        // read " leave the rest open. A missing message gives npos and fails.
        EXPECT_EQ(0u, grab.err.find(c.message)) << grab.err;
        EXPECT_EQ("", grab.out);
    }
    // Counted once after the loop, this covers all the cases together.
    EXPECT_EQ(0u, ReadersStarted());
}

TEST_F(GrabTest, WithoutADisplayItSaysThePickerNeedsOneAndHandsNothingOff) {
    const fs::path oneLink = dir_.path() / "one-link.html";
    WriteTextFile(oneLink, "<a href=\"a.zip\">a</a>");
    // The fixture sets this variable to say that no display is needed, so it has to go before the
    // check for a display can take effect.
    const ScopedVariable platform("QT_QPA_PLATFORM", std::nullopt);
    const ScopedVariable display("DISPLAY", std::nullopt);
    const ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
    // Both the page and the standard input hold a matching link, so the missing display is the one
    // thing that can stop the hand-off; otherwise status 1 could hide status 6.
    for (const std::string& page : {oneLink.string(), std::string("-")}) {
        SCOPED_TRACE(page);
        const ProgramRun grab = RunGrab({page}, "http://s/a.zip\n");
        EXPECT_EQ(6, grab.exit_code);
        EXPECT_EQ("The link picker needs a display, and there is none: DISPLAY and WAYLAND_DISPLAY are not set. "
                  "Run HarvexaGrab in a desktop session (or over ssh -X).\n",
                  grab.err);
    }
    EXPECT_EQ(0u, ReadersStarted());
}

TEST_F(GrabTest, AServerThatKeepsQuietIsNamedWhileItIsWaitedFor) {
    const SilentServer server;
    // Port 0 means that the server could not be set up, and the rest would then test nothing.
    ASSERT_NE(0, server.port());
    const std::string waiting = "waiting for 127.0.0.1:" + std::to_string(server.port()) + "...\n";
    const fs::path output = dir_.path() / "quiet-grab.txt";
    // Ended mid-fetch, it cannot remove the folder it fetches into: that goes with the test's.
    const ScopedVariable temp("TMPDIR", dir_.path().string());
    ChildProcess grab({(program_folder_ / "HarvexaGrab").string(),
                       "http://127.0.0.1:" + std::to_string(server.port()) + "/index.html"},
                      output);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls until the notice appears, the program ends or the time is up, so a run that fails
    // early does not use the full thirty seconds.
    while (ReadTextFile(output).find(waiting) == std::string::npos && grab.Running() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The whole output has to be this one line, so a notice that is repeated or follows other text
    // fails too.
    EXPECT_EQ(waiting, ReadTextFile(output));
    EXPECT_TRUE(grab.Running()) << "it gave up on the server instead of waiting for it";
    // Stopped before the count, so the program cannot start a reader after it has been checked.
    grab.Stop();
    EXPECT_EQ(0u, ReadersStarted());
}

}  // namespace
}  // namespace harvexa::test
