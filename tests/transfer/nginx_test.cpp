/*
 * Runs transfers against a real nginx and compares the file that arrives with nginx's own log of
 * requests. The fixture starts the server with TLS while no certificate variable is set; tests
 * then write pattern files on the server and fetch them into local_path_. A test that wants the
 * server's certificate accepted sets SSL_CERT_FILE or SSL_CERT_DIR for a limited scope. The last
 * test sends the same kind of URL through URLDownloadToFileA instead of the transfer.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "main_program/engine/transfer/system_downloader.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/peers/nginx_peer.h"
#include "tests/support/peers/openssl_tools.h"
#include "tests/support/peers/pattern_file.h"
#include "tests/support/peers/text_file.h"
#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

using testing::HasSubstr;

// Transfers from a real nginx, with a TLS listener whose certificate no system trusts.
class NginxTransferTest : public TransferTest {
protected:
    // Members are constructed before SetUp, so both certificate variables are already unset when
    // nginx starts. A failed start is a fatal failure, and googletest then does not run the test
    // body.
    void SetUp() override {
        TransferTest::SetUp();
        nginx_.EnableTls();
        ASSERT_TRUE(nginx_.Start());
    }

    FetchOutcome FetchUrl(const std::string& url) { return transfer().Fetch(url, local_path_, sink_); }

    NginxPeer nginx_;
    // Tests that trust the certificate say so; a developer's own setting must not.
    ScopedVariable no_certificate_file_{"SSL_CERT_FILE", nullptr};
    ScopedVariable no_certificate_folder_{"SSL_CERT_DIR", nullptr};
};

TEST_F(NginxTransferTest, APartialFileIsResumedWith206AndACompleteOneTakes416) {
    constexpr std::uint64_t kSize = 10500;
    nginx_.WritePatternFile("dir/a.zip", kSize);
    struct Case {
        const char* name;
        std::uint64_t on_disk;
        int status;
    };
    // With 10000 of 10500 bytes on disk the range is "bytes=10000-" and 206 brings the last 500.
    // With all 10500 the range starts one past the last byte, 10499; nginx answers 416, and the
    // fetch counts that as done and leaves the file whole.
    const Case kCases[] = {{"partial", 10000, 206}, {"complete", kSize, 416}};
    std::size_t logged = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WritePatternFile(local_path_, c.on_disk);
        NewTransfer();
        transfer().SetResume();

        ASSERT_EQ(FetchOutcome::Done, FetchUrl(nginx_.Url("/dir/a.zip")));

        EXPECT_TRUE(FileHoldsPattern(local_path_, kSize));
        EXPECT_EQ(kSize, transfer().BytesSoFar());
        // The log grows over the cases, so each one expects one entry more than before. It is
        // waited for because nginx logs a request only when it has finished with it, which can be
        // after the client has the body.
        const auto requests = nginx_.WaitForRequests(logged + 1);
        ASSERT_EQ(logged + 1, requests.size());
        EXPECT_EQ("bytes=" + std::to_string(c.on_disk) + "-", requests.back().range);
        EXPECT_EQ(c.status, requests.back().status);
        logged = requests.size();
    }
}

// As the job does: a new transfer and session for each file; the connection stays open between them.
TEST_F(NginxTransferTest, FilesOneAfterAnotherTravelOnOneKeptAliveConnection) {
    nginx_.WritePatternFile("a.zip", 30000);
    nginx_.WritePatternFile("b.zip", 40000);
    // Needed for the https case only, but harmless to http.
    const ScopedVariable trusted("SSL_CERT_FILE", nginx_.CertificatePath().c_str());
    struct Case {
        const char* scheme;
        // A pointer to member lets each case pick the function that builds its URL, plain or TLS.
        std::string (NginxPeer::*url)(const std::string&) const;
    };
    const Case kCases[] = {{"http", &NginxPeer::Url}, {"https", &NginxPeer::TlsUrl}};
    std::size_t logged = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scheme);
        for (const std::string file : {"a.zip", "b.zip"}) {
            NewTransfer();
            ASSERT_EQ(FetchOutcome::Done, FetchUrl((nginx_.*c.url)("/" + file)));
            EXPECT_TRUE(FileHoldsPattern(local_path_, file == "a.zip" ? 30000 : 40000));
        }
        const auto requests = nginx_.WaitForRequests(logged + 2);
        ASSERT_EQ(logged + 2, requests.size());
        EXPECT_EQ(c.scheme, requests[logged].scheme);
        EXPECT_EQ(requests[logged].connection, requests[logged + 1].connection);
        // Requests are numbered within their connection: 1 and then 2 on the same connection means
        // that it outlived the transfer that opened it. The https case starts at 1 again, on a
        // connection of its own.
        EXPECT_EQ(1u, requests[logged].connection_request);
        EXPECT_EQ(2u, requests[logged + 1].connection_request);
        logged = requests.size();
    }
}

TEST_F(NginxTransferTest, A256MiBFileArrivesByteForByte) {
    constexpr std::uint64_t kSize = 256ull << 20;
    nginx_.WritePatternFile("big.iso", kSize);
    RecordingSink sink(false);

    ASSERT_EQ(FetchOutcome::Done, transfer().Fetch(nginx_.Url("/big.iso"), local_path_, sink));

    EXPECT_TRUE(FileHoldsPattern(local_path_, kSize));
    EXPECT_EQ(kSize, transfer().BytesSoFar());
    EXPECT_EQ("256 MB of 256 MB", sink.last().status);
    EXPECT_EQ(100, sink.last().percent);
    const auto requests = nginx_.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(200, requests[0].status);
    // One request with status 200 and all 268435456 bytes: the body came in one piece, with no
    // continuation.
    EXPECT_EQ(kSize, requests[0].body_bytes);
}

// The transfer never asks about a certificate: one the system does not trust fails the file
// like any network error. The system's certificates are where OpenSSL programs look for them.
TEST_F(NginxTransferTest, AnUntrustedCertificateFailsTheFileAndTheSystemsCertificatesAreTrusted) {
    nginx_.WritePatternFile("a.zip", 30000);
    const std::string folder = dir_.File("certificates");
    ASSERT_TRUE(MakeCertificateFolder(nginx_.CertificatePath(), folder));
    struct Case {
        const char* name;
        const char* variable;  // nullptr: none set
        std::string value;
    };
    // The untrusted case has to stay first, because it expects an empty request log and the two
    // after it add entries.
    const Case kCases[] = {
        {"unknown authority", nullptr, ""},
        {"bundle named by SSL_CERT_FILE", "SSL_CERT_FILE", nginx_.CertificatePath().string()},
        {"folder named by SSL_CERT_DIR", "SSL_CERT_DIR", folder},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Lives for one round of the loop, so its destructor unsets the variable again before the
        // next case.
        std::optional<ScopedVariable> trusted;
        if (c.variable != nullptr) trusted.emplace(c.variable, c.value.c_str());
        WriteTextFile(local_path_, "earlier");
        NewTransfer();

        const FetchOutcome outcome = FetchUrl(nginx_.TlsUrl("/a.zip"));

        if (c.variable == nullptr) {
            EXPECT_EQ(FetchOutcome::Failed, outcome);
            EXPECT_THAT(transfer().FailureReason(), HasSubstr("certificate"));
            EXPECT_FALSE(transfer().HasLocalError());
            // The fetch fails before any body arrives, so the earlier file must stay untouched.
            EXPECT_EQ("earlier", ReadTextFile(local_path_));
            // The handshake fails before an HTTP request is sent, which leaves nginx nothing to
            // log.
            EXPECT_TRUE(nginx_.Requests().empty());
        } else {
            EXPECT_EQ(FetchOutcome::Done, outcome) << transfer().StatusText();
            EXPECT_TRUE(FileHoldsPattern(local_path_, 30000));
        }
    }
}

TEST_F(NginxTransferTest, TheSystemDownloaderTrustsTheSameCertificates) {
    nginx_.WritePatternFile("a.zip", 30000);
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "unknown authority");
        std::optional<ScopedVariable> bundle;
        // Set in the second round only; the first runs with both variables unset by the fixture.
        if (trusted) bundle.emplace("SSL_CERT_FILE", nginx_.CertificatePath().c_str());
        CBindProgress callback(sink_, &control_);

        const SystemDownloadResult result = URLDownloadToFileA(nginx_.TlsUrl("/a.zip"), local_path_, callback);

        if (trusted) {
            EXPECT_TRUE(result.Succeeded()) << result.message;
            EXPECT_TRUE(FileHoldsPattern(local_path_, 30000));
        } else {
            // Compares just the start of the message, up to its first line break, and leaves the
            // text after it open.
            EXPECT_THAT(SystemDownloadFailureText(result), testing::StartsWith("Error IE = 0x800C000E\r\n"));
        }
    }
}

}  // namespace
}  // namespace harvexa::test
