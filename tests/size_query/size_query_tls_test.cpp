/*
 * Checks rows against an nginx server with TLS: a certificate the client does not know is put to
 * the user, and the answer decides whether the secure row gets a size or the certificate problem
 * as its text. The plain row after it has to succeed either way.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/size_query/size_query_fixture.h"
#include "tests/support/peers/nginx_peer.h"

namespace harvexa::test {
namespace {

using testing::ElementsAre;

TEST_F(SizeQueryTest, AnUnknownCertificateIsPutToTheUser) {
    NginxPeer nginx;
    nginx.EnableTls();
    ASSERT_TRUE(nginx.Start());
    nginx.WritePatternFile("a.zip", 5000);
    const std::string server = "127.0.0.1:" + std::to_string(nginx.tls_port());

    struct CertificateCase {
        const char* name;
        bool accept;
        bool ticked;
    };
    const CertificateCase kCases[] = {{"accepted", true, true}, {"declined", false, false}};
    // nginx keeps one request log for both cases, so this counts the entries of earlier ones.
    // Accepting adds two requests, declining only the plain one, as the secure row gives up before
    // sending any: 2 entries after the first case, 3 after the second.
    std::size_t logged = 0;
    for (const CertificateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The accepted case runs first, so the question in the declined case also shows that the
        // earlier consent was not kept.
        certificates_ = AnsweringCertificates();
        certificates_.accept = c.accept;
        // The plain row after the secure one is asked without TLS.
        PickerRows rows({{nginx.TlsUrl("/a.zip")}, {nginx.Url("/a.zip")}});

        Check(rows);

        EXPECT_THAT(certificates_.asked, ElementsAre(server));
        EXPECT_EQ(c.ticked, rows.Row(0).ticked);
        if (c.accept) {
            EXPECT_EQ("4.88 KB", rows.Row(0).size_text);
        } else {
            EXPECT_EQ(certificates_.problems[0], rows.Row(0).size_text);
            EXPECT_THAT(rows.Row(0).size_text, testing::HasSubstr("certificate"));
        }
        EXPECT_EQ("4.88 KB", rows.Row(1).size_text);
        const std::vector<NginxRequest> requests = nginx.WaitForRequests(logged + (c.accept ? 2 : 1));
        ASSERT_EQ(logged + (c.accept ? 2 : 1), requests.size());
        if (c.accept) {
            EXPECT_EQ("https", requests[logged].scheme);
        }
        EXPECT_EQ("http", requests.back().scheme);
        logged = requests.size();
    }
}

}  // namespace
}  // namespace harvexa::test
