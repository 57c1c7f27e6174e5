/*
 * Covers how a transfer follows a redirect: which Referer goes along, which targets are refused
 * and with what text, and how the Location header is found. The last two tests join a redirect
 * with a broken connection, where the continuation must ask for the missing bytes from the right
 * place. The scripted servers record the requests, and the checks read these records after Fetch
 * returns.
 */
#include <gtest/gtest.h>

#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

TEST_F(TransferTest, FollowsOneRedirectWithTheRefererOfTheGivenUrl) {
    for (const int status : {301, 302, 303}) {
        SCOPED_TRACE(status);
        server_.SetScript([this, status](const RecordedRequest& request) {
            // The target lies in another folder, so a Referer made from it would be
            // /other/index.html and could not be mistaken for the expected /dir/index.html.
            if (request.Target() == "/dir/a.zip") return RedirectReply(status, server_.Url("/other/b.zip"));
            return TextReply(200, "moved content");
        });
        NewTransfer();
        ASSERT_EQ(FetchOutcome::Done, Fetch("/dir/a.zip"));
        EXPECT_EQ("moved content", LocalFile());
        const RecordedRequest redirected = server_.Requests().back();
        EXPECT_EQ("/other/b.zip", redirected.Target());
        EXPECT_EQ(server_.Url("/dir/index.html"), redirected.Header("Referer"));
    }
}

TEST_F(TransferTest, RedirectFailuresHaveTheirTexts) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        const char* status_text;
    };
    ScriptedReply no_location = TextReply(302, "");
    // The first case is answered by the same redirect at /again too, so it shows that one redirect
    // is followed and the next is reported as an error. Port 99999 is beyond the largest port,
    // 65535.
    const std::vector<Case> kCases = {
        {"a second redirect", RedirectReply(302, server_.Url("/again")), "Site returned error:302"},
        {"no Location", no_location, "Error: Site redirects with no new location"},
        {"relative Location", RedirectReply(302, "/b.zip"), "Error: the redirected URL could not be parsed."},
        {"bad port", RedirectReply(302, "http://host:99999/b.zip"), "Error: the redirected URL could not be parsed."},
        {"https", RedirectReply(302, "https://127.0.0.1/b.zip"),
         "Error: the redirected URL does not reference a HTTP resource."},
        {"ftp", RedirectReply(302, "ftp://127.0.0.1/b.zip"),
         "Error: the redirected URL does not reference a HTTP resource."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        server_.SetScript(Always(c.reply));
        NewTransfer();
        EXPECT_EQ(FetchOutcome::Failed, Fetch("/a.zip"));
        EXPECT_EQ(c.status_text, transfer().StatusText());
        // The fault lies with the site's answer, so it must not be reported as a local one.
        EXPECT_FALSE(transfer().HasLocalError());
    }
}

TEST_F(TransferTest, FindsLocationInsideAnotherHeaderName) {
    // The search is for the text "Location:" anywhere in the head, as the platform's was.
    ScriptedReply redirect = TextReply(302, "");
    // The reply has no Location header of its own, so the second request can come only from the
    // text found inside this name.
    redirect.headers.emplace_back("Content-Location", server_.Url("/elsewhere.zip"));
    server_.SetScript([&](const RecordedRequest& request) {
        return request.Target() == "/a.zip" ? redirect : TextReply(200, "found");
    });
    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));
    EXPECT_EQ("/elsewhere.zip", server_.Requests().back().Target());
}

TEST_F(TransferTest, HeadLinesEndedByABareLineFeedAreReadLineByLine) {
    ScriptedHttpServer other;
    ScriptedReply cut = CutReply(5000, 12, 3000);
    ScriptedReply rest = RangedReply(5000, 12);
    // All the heads in this test, the redirect's included, end their lines with a bare line feed.
    // A reader that waits for a carriage return would run one header into the next.
    cut.bare_line_feeds = rest.bare_line_feeds = true;
    other.SetScript(InTurn({cut, rest}));
    ScriptedReply redirect = RedirectReply(302, other.Url("/b.bin"));
    // The cookie is set by the first server and must not turn up in the requests to the second.
    redirect.headers.emplace_back("Set-Cookie", "sid=SECRET");
    redirect.bare_line_feeds = true;
    server_.SetScript(Always(redirect));

    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip")) << transfer().StatusText();

    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 12, 5000));
    // 5000 / 1024 is 4.88, and the total must count the whole file, not just the 2000 bytes of the
    // continuation.
    EXPECT_EQ("4.88 KB of 4.88 KB", sink_.last().status);
    const auto requests = other.Requests();
    ASSERT_EQ(2u, requests.size());
    for (const RecordedRequest& request : requests) {
        SCOPED_TRACE(request.request_line);
        EXPECT_EQ("GET /b.bin HTTP/1.1", request.request_line);
        EXPECT_EQ(std::nullopt, request.Header("Cookie"));
    }
    // The first answer broke off after 3000 bytes, so the continuation starts at offset 3000.
    EXPECT_EQ("bytes=3000-", requests[1].Header("Range"));
}

TEST_F(TransferTest, AContinuationIsRedirectedWithTheRefererOfTheTarget) {
    const ScriptedReply cut = CutReply(5000, 9, 1200);
    const ScriptedReply rest = RangedReply(5000, 9);
    int answered = 0;
    server_.SetScript([&](const RecordedRequest& request) {
        if (request.Target() == "/a.zip") return RedirectReply(302, server_.Url("/files/b.zip"));
        // Only requests for the target are counted: the first gets the answer that breaks off
        // after 1200 bytes, later ones the rest.
        return answered++ == 0 ? cut : rest;
    });

    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));

    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 9, 5000));
    const auto requests = server_.Requests();
    // The order is /a.zip, its target, then /a.zip again and its target again. A continuation goes
    // back to the given URL, and both of its requests carry the range.
    ASSERT_EQ(4u, requests.size());
    EXPECT_EQ(server_.Url("/index.html"), requests[1].Header("Referer"));
    EXPECT_EQ("/a.zip", requests[2].Target());
    EXPECT_EQ("bytes=1200-", requests[2].Header("Range"));
    EXPECT_EQ("bytes=1200-", requests[3].Header("Range"));
    // The continuation's Referer comes from the folder of the target, while the first pass used
    // the folder of the given URL.
    EXPECT_EQ(server_.Url("/files/index.html"), requests[3].Header("Referer"));
}

}  // namespace
}  // namespace harvexa::test
