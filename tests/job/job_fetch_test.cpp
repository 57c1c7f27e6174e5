/*
 * Checks how a job fetches its entries and what it records when that fails. The URL scheme and the
 * stored settings decide which downloader and which proxy serve an entry, so a test writes the
 * settings first and then makes the job. Results are judged by the saved bytes, the job's counters
 * and the rows of the error log. Tests that loop over cases give every round a new job and a new
 * observer, because an observer that has seen one close request stays closed and would end the
 * next wait at once.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/shell/file_error_message.h"
#include "shared/settings/settings_key.h"
#include "tests/job/job_fixture.h"
#include "tests/support/http_server/generated_body.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/peers/pattern_file.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/peers/tinyproxy_peer.h"

namespace harvexa::test {
namespace {

using testing::ElementsAre;

constexpr std::uint64_t kSeed = 5;

TEST_F(JobTest, FileUrlsAreCopiedByTheSystemDownloader) {
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kDownloadType, 0));
    WritePatternFile(dir_.File("source.bin"), 5000);
    // Both spellings must work, since a URL scheme is matched without regard to case.
    for (const std::string scheme : {"file://", "FILE://"}) {
        SCOPED_TRACE(scheme);
        const std::string target = downloads_ + "copy.bin";
        // The second round needs an empty place: a leftover copy would bring up the existing-file
        // prompt, whose default answer here is Skip, and could also pass for the new result.
        std::filesystem::remove(target);
        RecordingObserver observer;
        job_ = std::make_unique<CDownloadJob>(std::vector<QueueEntry>{{scheme + dir_.File("source.bin"), target, "", 0}},
                                              JobInterfaces{progress_, observer, prompt_, listing_errors_});
        ASSERT_TRUE(job_->Begin());
        ASSERT_TRUE(observer.WaitForClose(std::chrono::seconds(30)));
        job_->Stop();

        EXPECT_EQ(1, job_->FilesDownloaded());
        EXPECT_EQ(5000u, job_->BytesTransferred());
        EXPECT_TRUE(FileHoldsPattern(target, 5000));
    }
}

TEST_F(JobTest, AFileUrlNamingAFolderFailsLikeAMissingFile) {
    std::filesystem::create_directory(dir_.File("folder.bin"));
    const std::string folder_url = "file://" + dir_.File("folder.bin");
    const std::string missing_url = "file://" + dir_.File("missing.bin");
    // The folder exists and the other path does not, yet both entries must end with the same
    // reason, in queue order.
    MakeJob({Entry(folder_url, "folder.bin"), Entry(missing_url, "missing.bin")});

    RunToEnd();

    EXPECT_EQ(0, job_->FilesDownloaded());
    EXPECT_EQ(0u, job_->BytesTransferred());
    // The failed copy must not leave a file or folder behind under the target name.
    EXPECT_FALSE(std::filesystem::exists(downloads_ + "folder.bin"));
    const std::string reason = "Error IE = 0x800C0006\r\nCouldn't read a file:// file\r\n";
    EXPECT_EQ(ExpectedRow(folder_url, reason) + ExpectedRow(missing_url, reason), ErrorLogRows(ErrorLogText()));
}

TEST_F(JobTest, ANameAsLongAsTheFolderAllowsIsSavedByEitherDownloader) {
    ScriptedHttpServer server([](const RecordedRequest&) { return GeneratedReply(30000, kSeed); });
    const std::string source = dir_.File("source.bin");
    // The local source holds the same bytes the server generates, so one content check serves the
    // HTTP rounds and the file URL round.
    WriteTextFile(source, GeneratedBytes(kSeed, 0, 30000));
    struct NameCase {
        const char* name;
        std::uint32_t download_type;
        std::string url;
    };
    const NameCase kCases[] = {
        {"built-in transfer", 0, server.Url("/a.bin")},
        {"Download Type 1", 1, server.Url("/a.bin")},
        {"file URL", 0, "file://" + source},
    };
    // Names saved so far. Its size picks the first letter of the next name, giving a, b and c in
    // turn, so the rounds do not collide and the list is already in sorted order.
    std::vector<std::string> saved;
    for (const NameCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SettingsKey().WriteDword(settings::kDownloadType, c.download_type));
        // 255 bytes, the most a folder entry may have.
        const std::string name = std::string(251, static_cast<char>('a' + saved.size())) + ".bin";
        RecordingObserver observer;
        // Built by hand rather than with MakeJob, which would connect the fixture's own observer.
        job_ = std::make_unique<CDownloadJob>(std::vector<QueueEntry>{Entry(c.url, name)},
                                              JobInterfaces{progress_, observer, prompt_, listing_errors_});
        ASSERT_TRUE(job_->Begin());
        ASSERT_TRUE(observer.WaitForClose(std::chrono::seconds(30)));
        job_->Stop();

        EXPECT_EQ(1, job_->FilesDownloaded());
        EXPECT_TRUE(FileHoldsGeneratedBytes(downloads_ + name, kSeed, 30000));
        saved.push_back(name);
        std::vector<std::string> entries;
        // The whole folder is compared, so a helper file left beside the download would be noticed
        // too. The iterator promises no order, hence the sort.
        for (const auto& entry : std::filesystem::directory_iterator(downloads_)) entries.push_back(entry.path().filename());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(saved, entries);
    }
}

TEST_F(JobTest, DownloadType1FetchesWithTheSystemDownloaderWhichNeverResumes) {
    ScriptedHttpServer server([](const RecordedRequest& request) {
        return request.Target() == "/a.bin" ? GeneratedReply(30000, kSeed) : TextReply(404, "not here");
    });
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kDownloadType, 1));
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kSfAction, 4));
    // The target already holds 7 bytes. A continued download would ask for a range and move fewer
    // bytes, so the checks want all 30000 transferred and no Range header.
    WriteTextFile(downloads_ + "a.bin", "partial");
    MakeJob({Entry(server.Url("/a.bin"), "a.bin"), Entry(server.Url("/gone.bin"), "gone.bin")});

    RunToEnd();

    EXPECT_EQ(1, job_->FilesDownloaded());
    EXPECT_EQ(30000u, job_->BytesTransferred());
    EXPECT_TRUE(FileHoldsGeneratedBytes(downloads_ + "a.bin", kSeed, 30000));
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(std::nullopt, server.Requests()[0].Header("Range"));
    const std::string rows = ErrorLogRows(ErrorLogText());
    // The one row's reason is the system downloader's "Error IE = 0x%08lX\r\n..." text.
    std::string row_start = ExpectedRow(server.Url("/gone.bin"), "Error IE = 0x");
    // Cuts the row after "0x" so that it matches whatever digits follow. The search runs from the
    // back because the cell with the link also ends in "</td>".
    row_start.erase(row_start.rfind("</td>"));
    EXPECT_TRUE(rows.starts_with(row_start)) << rows;
    // The first link is also the last one. Together with the matched start this proves that the
    // log has exactly one row.
    EXPECT_EQ(rows.find("<a href="), rows.rfind("<a href="));
}

TEST_F(JobTest, FailuresAreLoggedInOrderWithTheirReasons) {
    ScriptedHttpServer server([](const RecordedRequest& request) {
        const std::string target = request.Target();
        if (target == "/ok.bin") return GeneratedReply(3000, kSeed);
        // A redirect status without a Location header, unlike the next reply, which names a
        // location with a scheme the job refuses to follow.
        if (target == "/moved") return TextReply(302, "");
        if (target == "/secure") return RedirectReply(302, "https://127.0.0.1:1/a.bin");
        if (target == "/elsewhere.bin") return GeneratedReply(3000, kSeed);
        return TextReply(404, "not here");
    });
    // The server delivers this file normally; the failure is local, because the folder that should
    // receive it does not exist.
    const std::string missing_folder_path = downloads_ + "no such folder/elsewhere.bin";
    MakeJob({Entry(server.Url("/gone.bin?a=1&b=2"), "gone.bin"), Entry(server.Url("/ok.bin"), "ok.bin"),
             Entry(server.Url("/moved"), "moved"), Entry(server.Url("/secure"), "secure"),
             QueueEntry{server.Url("/elsewhere.bin"), missing_folder_path, "", 0}});

    RunToEnd();

    EXPECT_EQ(1, job_->FilesDownloaded());
    // Four entries fail, but the observer is signalled once for the whole job.
    EXPECT_EQ(1, observer_.FailureSignals());
    const std::string log = ErrorLogText();
    EXPECT_TRUE(log.starts_with("<html>\r\n"));
    EXPECT_TRUE(log.ends_with("</html>"));
    // The log is HTML, so the "&" of the queued URL is expected as "&amp;". The row for ok.bin is
    // absent and the others keep their queue order.
    EXPECT_EQ(ExpectedRow(server.Url("/gone.bin?a=1&amp;b=2"), "Site returned error:404") +
                  ExpectedRow(server.Url("/moved"), "Error: Site redirects with no new location") +
                  ExpectedRow(server.Url("/secure"), "Error: the redirected URL does not reference a HTTP resource.") +
                  ExpectedRow(server.Url("/elsewhere.bin"),
                              FileErrorMessage(ENOENT, missing_folder_path, FileOpenIntent::Create)),
              ErrorLogRows(log));
}

TEST_F(JobTest, ProxyTypeChoosesTheProxyOfEveryFile) {
    NginxPeer nginx;
    TinyproxyPeer proxy;
    ASSERT_TRUE(nginx.Start());
    ASSERT_TRUE(proxy.Start());
    nginx.WritePatternFile("dir/a.bin", 30000);
    const std::string url = nginx.Url("/dir/a.bin");

    struct ProxyCase {
        const char* name;
        std::uint32_t proxy_type;
        bool named;  // else the desktop's http_proxy variable names it
    };
    const ProxyCase kCases[] = {{"named proxy", 2, true}, {"preconfigured proxy", 1, false}};
    // The proxy's request list grows over both rounds, so each round expects one more than the
    // last count: 1, then 2.
    std::size_t seen = 0;
    for (const ProxyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const RegistryKey key = SettingsKey();
        ASSERT_TRUE(key.WriteDword(settings::kProxyType, c.proxy_type));
        // In the preconfigured round the stored name and port do not lead to the test proxy, so
        // the request can reach it only through the environment variable.
        ASSERT_TRUE(key.WriteString(settings::kProxyName, c.named ? proxy.host() : "0.0.0.0"));
        ASSERT_TRUE(key.WriteDword(settings::kProxyPort, c.named ? proxy.port() : 9));
        if (c.named) {
            // Without the variable, a request seen by the proxy must have come from the stored
            // name and port.
            unsetenv("http_proxy");
        } else {
            setenv("http_proxy", ("http://" + proxy.HostPort()).c_str(), 1);
        }
        std::filesystem::remove(downloads_ + "a.bin");
        RecordingObserver observer;
        job_ = std::make_unique<CDownloadJob>(std::vector<QueueEntry>{Entry(url, "a.bin")},
                                              JobInterfaces{progress_, observer, prompt_, listing_errors_});
        ASSERT_TRUE(job_->Begin());
        ASSERT_TRUE(observer.WaitForClose(std::chrono::seconds(30)));
        job_->Stop();

        EXPECT_TRUE(FileHoldsPattern(downloads_ + "a.bin", 30000));
        const std::vector<std::string> requests = proxy.RequestsSeen();
        ASSERT_EQ(seen + 1, requests.size());
        // A client puts the absolute URL in the request line when it talks to a proxy; a direct
        // request would carry just the path.
        EXPECT_EQ("GET " + url + " HTTP/1.1", requests.back());
        seen = requests.size();
    }
    // The environment belongs to the whole process, so the variable must not outlast this test.
    unsetenv("http_proxy");
}

// A small tmpfs mounted for the test, unmounted when it ends.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& folder) : folder_(folder) {
        // The mount point has to exist before mount is called.
        std::filesystem::create_directories(folder_);
        if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=1m") == 0) {
            mounted_ = true;
        } else {
            // errno is turned into text at once, since later calls may overwrite it.
            error_ = std::strerror(errno);
        }
    }
    ~SmallFileSystem() {
        // A detaching unmount succeeds even while a file on it is still open. Without a successful
        // mount there is nothing to undo.
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string error_;
};

TEST_F(JobTest, AFullFileSystemFailsThatFileAndTheJobGoesOn) {
    // As a local it is destroyed before the fixture's dir_, so the mount is gone by the time the
    // temporary folder is removed.
    const SmallFileSystem small(dir_.File("small"));
    if (!small.mounted()) GTEST_SKIP() << "mounting a 1 MiB tmpfs is not allowed here: " << small.error();
    ScriptedHttpServer server([](const RecordedRequest& request) {
        // 3 MiB cannot fit in the 1 MiB file system, whereas next.bin goes to the ordinary
        // downloads folder and has room.
        return GeneratedReply(request.Target() == "/big.bin" ? 3 << 20 : 3000, kSeed);
    });
    const std::string full_path = dir_.File("small") + "/big.bin";
    MakeJob({QueueEntry{server.Url("/big.bin"), full_path, "", 0}, Entry(server.Url("/next.bin"), "next.bin")});

    RunToEnd();

    EXPECT_EQ(1, job_->FilesDownloaded());
    EXPECT_TRUE(FileHoldsGeneratedBytes(downloads_ + "next.bin", kSeed, 3000));
    // The reason names the full disk, although the file itself could be opened and the space ran
    // out while writing.
    EXPECT_EQ(ExpectedRow(server.Url("/big.bin"), FileErrorMessage(ENOSPC, full_path, FileOpenIntent::Create)),
              ErrorLogRows(ErrorLogText()));
}

}  // namespace
}  // namespace harvexa::test
