/*
 * Checks URLDownloadToFileA, the second way to fetch a file, through its result code, its progress
 * updates and what it leaves in the folder. The fixture's Download joins the recording sink and
 * the job's control in one callback, so a test can skip or abort while bytes arrive. Failed and
 * stopped downloads must leave no partial file, and a file from before must survive a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "main_program/engine/transfer/system_downloader.h"
#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;

class SystemDownloaderTest : public TransferTest {
protected:
    SystemDownloadResult Download(const std::string& url) {
        CBindProgress callback(sink_, &control_);
        return URLDownloadToFileA(url, local_path_, callback);
    }
    // Only the target may be left in the folder: no hidden partial file.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) names.push_back(entry.path().filename());
        return names;
    }
};

TEST_F(SystemDownloaderTest, CopiesAFileUrl) {
    // The source lies in the same folder as the target under another name, so neither overwrites
    // the other.
    const std::string source = dir_.File("source.bin");
    {
        // The inner block closes the stream, so the bytes are on disk before the download reads
        // them.
        std::ofstream file(source, std::ios::binary);
        file << GeneratedBytes(21, 0, 300000);
    }
    const std::string url = "file://" + source;

    const SystemDownloadResult result = Download(url);

    ASSERT_TRUE(result.Succeeded()) << SystemDownloadFailureText(result);
    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 21, 300000));
    EXPECT_EQ(url, sink_.last().current);
    // 300000 / 1024 is 292.97, and the shown size is cut off, not rounded up to 293.
    EXPECT_EQ("292 KB of 292 KB", sink_.last().status);
    EXPECT_EQ(100, sink_.last().percent);
}

TEST_F(SystemDownloaderTest, FollowsRedirectsOverHttp) {
    server_.SetScript([this](const RecordedRequest& request) {
        if (request.Target() == "/a.zip") return RedirectReply(302, server_.Url("/b.zip"));
        // This second redirect has a relative Location. CFileTransfer refuses both a second
        // redirect and a relative one, whereas this downloader must follow them.
        if (request.Target() == "/b.zip") return RedirectReply(301, "/files/c.zip");
        return GeneratedReply(70000, 22);
    });

    const SystemDownloadResult result = Download(server_.Url("/a.zip"));

    ASSERT_TRUE(result.Succeeded()) << SystemDownloadFailureText(result);
    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 22, 70000));
    // The progress shows the address reached after the redirects, not the one asked for.
    EXPECT_EQ(server_.Url("/files/c.zip"), sink_.last().current);
    EXPECT_EQ((std::vector<std::string>{"a.zip"}), FolderEntries());
}

TEST_F(SystemDownloaderTest, FailuresHaveAResultAndTheLibraryMessage) {
    struct Case {
        const char* name;
        std::string url;
        const char* failure_text;
    };
    server_.SetScript(Always(TextReply(404, "gone")));
    const std::vector<Case> kCases = {
        {"404", server_.Url("/a.zip"), "Error IE = 0x800C0006\r\nHTTP response code said error\r\n"},
        {"refused", "http://127.0.0.1:1/a.zip", "Error IE = 0x800C0004\r\nCouldn't connect to server\r\n"},
        {"missing file", "file://" + dir_.File("none.bin"), "Error IE = 0x800C0006\r\nCouldn't read a file:// file\r\n"},
        {"folder", "file://" + dir_.path().string(), "Error IE = 0x800C0006\r\nCouldn't read a file:// file\r\n"},
        {"unknown scheme", "gopher://127.0.0.1/a", "Error IE = 0x800C000D\r\nUnsupported protocol\r\n"},
    };
    // Written once before the loop, so that each failure has to leave the same old content in
    // place.
    WriteLocalFile("earlier download");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const SystemDownloadResult result = Download(c.url);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(c.failure_text, SystemDownloadFailureText(result));
        EXPECT_EQ("earlier download", LocalFile());
        EXPECT_EQ((std::vector<std::string>{"a.zip"}), FolderEntries());
    }
}

TEST_F(SystemDownloaderTest, ASkipEndsAsAnAbortedDownload) {
    server_.SetScript(Always(GeneratedReply(4 << 20, 23)));
    bool asked = false;
    sink_.on_update = [&](const ProgressUpdate& update) {
        // Waits for a percentage above 0, so the skip comes while the body is arriving. It is
        // asked for once, since a later update could otherwise set the request again after it was
        // taken.
        if (!asked && update.percent > 0) {
            asked = true;
            control_.RequestSkip();
        }
    };

    const SystemDownloadResult result = Download(server_.Url("/a.zip"));

    EXPECT_EQ(com::E_ABORT, result.result);
    EXPECT_EQ("Error IE = 0x80004004\r\nOperation was aborted by an application callback\r\n",
              SystemDownloadFailureText(result));
    EXPECT_EQ("Skipping", sink_.last().current);
    // The skip request is used up by the download it ends, so it would not also skip the next
    // file.
    EXPECT_FALSE(control_.SkipRequested());
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(SystemDownloaderTest, AbortEndsAStalledDownloadPromptly) {
    ScriptedReply reply = GeneratedReply(10000, 24);
    // The server goes silent after 2000 of 10000 bytes, so no further data arrives to wake the
    // download.
    reply.stall_after = 2000;
    server_.SetScript(Always(reply));
    // The download needs its own thread because the abort must come from outside while it waits.
    // The future's destructor waits for that thread, so the captured test object stays valid even
    // if a check fails first.
    auto download = std::async(std::launch::async, [&] { return Download(server_.Url("/a.zip")); });
    // Gives the download time to reach the stall before the abort.
    std::this_thread::sleep_for(200ms);
    const auto asked = std::chrono::steady_clock::now();
    control_.RequestAbort();
    ASSERT_EQ(std::future_status::ready, download.wait_for(5s));
    // The 5 s above only bound the test; the abort itself has to take effect within half a second.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
    EXPECT_EQ(com::E_ABORT, download.get().result);
    EXPECT_TRUE(FolderEntries().empty());
}

TEST(SystemDownloadFailureText, SaysSoWhenThereIsNoMessage) {
    // An empty message is replaced by a fixed sentence, while the result code is still printed in
    // hex.
    EXPECT_EQ("Error IE = 0x800C0008\r\nNo message available.\r\n",
              SystemDownloadFailureText({static_cast<com::HRESULT>(0x800C0008u), ""}));
}

}  // namespace
}  // namespace harvexa::test
