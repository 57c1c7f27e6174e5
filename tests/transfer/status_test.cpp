/*
 * Checks how a transfer reports its end when the server refuses, when no connection comes about
 * and when the URL or session is unusable. The later tests look at the route instead: successive
 * transfers share a connection, and the proxy choice decides where requests go. There the scripted
 * server plays the proxy itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

TEST_F(TransferTest, AnAnswerOtherThan200FailsWithItsStatus) {
    // Even 206 is a failure here, because the request asked for no range.
    for (const int status : {204, 206, 403, 404, 407, 416, 500}) {
        SCOPED_TRACE(status);
        server_.SetScript(Always(TextReply(status, "no")));
        NewTransfer();
        EXPECT_EQ(FetchOutcome::Failed, Fetch("/a.zip"));
        EXPECT_EQ("Site returned error:" + std::to_string(status), transfer().StatusText());
        EXPECT_EQ(static_cast<unsigned>(status), transfer().StatusCode());
        // The body of an error answer must not be left behind as the downloaded file.
        EXPECT_FALSE(std::filesystem::exists(local_path_));
    }
}

TEST_F(TransferTest, ANetworkErrorFailsWithTheLibraryMessage) {
    const std::string closed_port_url = "http://127.0.0.1:1/a.zip";
    EXPECT_EQ(FetchOutcome::Failed, transfer().Fetch(closed_port_url, local_path_, sink_));
    // The first letter is left out so that "Connect" and "connect" both match.
    EXPECT_NE(std::string::npos, transfer().StatusText().find("onnect")) << transfer().StatusText();
    EXPECT_FALSE(transfer().HasLocalError());
    // No answer arrived, so there is no HTTP status to report.
    EXPECT_EQ(0u, transfer().StatusCode());
    EXPECT_EQ(transfer().StatusText(), transfer().FailureReason());
}

TEST_F(TransferTest, AnUnparsableUrlFailsInTheConnectionStep) {
    EXPECT_EQ(FetchOutcome::Failed, transfer().Fetch("not a url", local_path_, sink_));
    EXPECT_FALSE(transfer().StatusText().empty());
}

TEST(CFileTransferWithoutSession, Fails) {
    TempDir dir;
    CFileTransfer transfer;
    RecordingSink sink;
    EXPECT_EQ(FetchOutcome::Failed, transfer.Fetch("http://127.0.0.1:1/a.zip", dir.File("a.zip"), sink));
    // CreateSession was not called, so Fetch fails without leaving a text.
    EXPECT_EQ("", transfer.StatusText());
}

TEST_F(TransferTest, FilesOneAfterAnotherShareTheProcesssConnection) {
    server_.SetScript(Always(TextReply(200, "same server")));
    for (int file = 0; file < 3; ++file) {
        NewTransfer();
        ASSERT_EQ(FetchOutcome::Done, Fetch("/file" + std::to_string(file)));
    }
    EXPECT_EQ(3u, server_.Requests().size());
    // Each pass replaces the transfer object, so the connection has to outlive the transfer that
    // opened it.
    EXPECT_EQ(1, server_.ConnectionCount());
}

TEST_F(TransferTest, ANamedProxyGetsEveryRequest) {
    server_.SetScript(Always(TextReply(200, "via proxy")));
    NewTransfer(2, "127.0.0.1", server_.Port());

    ASSERT_EQ(FetchOutcome::Done, transfer_->Fetch("http://files.example/a.zip", local_path_, sink_));

    EXPECT_EQ("via proxy", LocalFile());
    // A proxy gets the full URL in the request line, which shows that the client did not go to
    // files.example itself.
    EXPECT_EQ("GET http://files.example/a.zip HTTP/1.1", server_.Requests().back().request_line);
}

TEST_F(TransferTest, ThePreconfiguredProxyIsTheDesktopsProxyVariable) {
    server_.SetScript(Always(TextReply(200, "via desktop proxy")));
    setenv("http_proxy", server_.Url("").c_str(), 1);
    for (const std::uint32_t proxy_type : {0u, 1u}) {
        SCOPED_TRACE(proxy_type);
        // Proxy types 0 and 1 must both take the variable; the name and port given here would lead
        // nowhere.
        NewTransfer(proxy_type, "ignored", 1);
        // A failure here lets the loop go on, so that the variable is still removed at the end and
        // does not reach later tests.
        EXPECT_EQ(FetchOutcome::Done, transfer_->Fetch("http://files.example/a.zip", local_path_, sink_));
        EXPECT_EQ("GET http://files.example/a.zip HTTP/1.1", server_.Requests().back().request_line);
    }
    unsetenv("http_proxy");
}

}  // namespace
}  // namespace harvexa::test
