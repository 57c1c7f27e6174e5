#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "shared/settings/settings_key.h"
#include "tests/size_query/size_query_fixture.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/support/peers/local_port.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// A reply whose size cannot be learned from the head. Without Content-Length the end of the body
// is marked by closing the connection, so both flags have to be set together.
ScriptedReply WithoutLength(std::uint64_t size) {
    ScriptedReply reply = GeneratedReply(size, 1);
    reply.send_content_length = false;
    reply.close_connection = true;
    return reply;
}

// Answers by exact request target and gives 404 for a target not in the map, which is how a test
// gets a missing file without scripting one. The lambda holds its own copy of the map, so the
// script stays usable after the argument is gone.
ReplyScript ByTarget(std::map<std::string, ScriptedReply> replies) {
    return [replies](const RecordedRequest& request) {
        const auto found = replies.find(request.Target());
        return found == replies.end() ? TextReply(404, "not here") : found->second;
    };
}

// Puts one row per outcome into a single check, so it also shows that a failed row does not keep
// later ones from being asked. The tick stays when the file can be fetched, even with an unknown
// size, and goes when the row ends in an error.
TEST_F(SizeQueryTest, EachRowGetsItsSizeOrTheReasonItCannotBeFetched) {
    ScriptedHttpServer server;
    // The script is set after construction because some redirect replies contain the server's own
    // address.
    server.SetScript(ByTarget({
        {"/big.zip", GeneratedReply(2400016, 1)},
        {"/stream", WithoutLength(5000)},
        {"/moved", RedirectReply(302, server.Url("/big.zip"))},
        {"/no-location", TextReply(302, "")},
        {"/to-https", RedirectReply(301, "https://127.0.0.1/a.zip")},
        {"/to-nowhere", RedirectReply(303, "no url at all")},
        {"/twice", RedirectReply(302, server.Url("/moved"))},
        {"/empty", TextReply(200, "")},
    }));
    TempDir dir;
    WriteTextFile(dir.File("here.zip"), std::string(5000, 'x'));

    // Size 0 stands for a failed row, an unknown length and an empty file alike; only the text
    // tells them apart.
    struct RowCase {
        std::string url;
        std::string text;
        bool ticked;
        std::uint64_t size;
    };
    // Sizes are cut, not rounded, to two decimals: 2400016 / 1048576 is 2.2888 and shows as 2.28
    // MB, 5000 / 1024 is 4.8828 and shows as 4.88 KB. One redirect is followed and no more: /twice
    // leads to /moved, whose own 302 becomes the error. In the last row %65 is the letter e, so
    // the path decodes to here.zip.
    const RowCase kCases[] = {
        {server.Url("/gone.zip"), "Error: 404", false, 0},
        {server.Url("/big.zip"), "2.28 MB", true, 2400016},
        {server.Url("/stream"), "Unknown", true, 0},
        {server.Url("/moved"), "2.28 MB", true, 2400016},
        {server.Url("/no-location"), "Error: Site redirects with no new location", false, 0},
        {server.Url("/to-https"), "Error: the redirected URL does not reference a HTTP resource.", false, 0},
        {server.Url("/to-nowhere"), "Error: the redirected URL could not be parsed.", false, 0},
        {server.Url("/twice"), "Error: 302", false, 0},
        {server.Url("/empty"), "0 bytes", true, 0},
        {"www.example.com/a.zip", "Adress error", false, 0},
        {"file://" + dir.File("missing.zip"), "File Not Found", false, 0},
        {"file://" + dir.File("here.zip"), "4.88 KB", true, 5000},
        {"file://" + dir.File("h%65re.zip"), "4.88 KB", true, 5000},
    };
    std::vector<PickerRow> picker_rows;
    for (const RowCase& c : kCases) picker_rows.push_back(PickerRow{c.url});
    PickerRows rows(picker_rows);

    Check(rows);

    // One reset for thirteen rows: the list is reset per check, not per row.
    ASSERT_EQ(1, rows.Resets());
    const std::vector<std::uint64_t> sizes = rows.Sizes();
    // Ends the test on a mismatch, since the loop indexes sizes by case number.
    ASSERT_EQ(std::size(kCases), sizes.size());
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].url);
        EXPECT_EQ(kCases[i].text, rows.Row(i).size_text);
        EXPECT_EQ(kCases[i].ticked, rows.Row(i).ticked);
        EXPECT_EQ(kCases[i].size, sizes[i]);
    }
}

// Row 0 goes from server to other and row 1 stays on server, so heads with bare line feeds have to
// be split correctly both for a Location and for a file's length.
TEST_F(SizeQueryTest, HeadLinesEndedByABareLineFeedAreReadLineByLine) {
    ScriptedReply file = GeneratedReply(2400016, 1);
    file.bare_line_feeds = true;
    // A second server on its own port records the redirected request apart from the one row 1
    // sends for the same path.
    ScriptedHttpServer other(ByTarget({{"/b.bin", file}}));
    ScriptedReply redirect = RedirectReply(302, other.Url("/b.bin"));
    redirect.headers.emplace_back("Set-Cookie", "sid=SECRET");
    redirect.bare_line_feeds = true;
    ScriptedHttpServer server(ByTarget({{"/moved", redirect}, {"/b.bin", file}}));
    PickerRows rows({{server.Url("/moved")}, {server.Url("/b.bin")}});

    Check(rows);

    for (std::size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(rows.Row(row).url);
        EXPECT_EQ("2.28 MB", rows.Row(row).size_text);
        EXPECT_TRUE(rows.Row(row).ticked);
    }
    EXPECT_THAT(rows.Sizes(), ElementsAre(2400016u, 2400016u));
    const std::vector<RecordedRequest> requests = other.Requests();
    ASSERT_EQ(1u, requests.size());
    // The exact request line shows that nothing from a neighbouring header line ran into the
    // address, and the absent Cookie that the first server's Set-Cookie was not carried over to
    // the second.
    EXPECT_EQ("GET /b.bin HTTP/1.1", requests[0].request_line);
    EXPECT_EQ(std::nullopt, requests[0].Header("Cookie"));
}

TEST_F(SizeQueryTest, ANetworkErrorShowsThePlatformsMessage) {
    PickerRows rows({{"http://127.0.0.1:" + std::to_string(PickFreePort()) + "/a.zip"}});

    Check(rows);

    // Leaves out the first letter so that wordings such as "Connection refused" and "Could not
    // connect" both match.
    EXPECT_THAT(rows.Row(0).size_text, testing::HasSubstr("onnect"));
    EXPECT_FALSE(rows.Row(0).ticked);
}

// Looks at the requests and not at the row texts. Four rows make five requests, because the last
// row's redirect is followed by another one.
TEST_F(SizeQueryTest, RequestsCarryTheHeaderBlockAndTheRowsReferer) {
    ScriptedHttpServer server;
    server.SetScript(ByTarget({{"/dir/a.zip", TextReply(200, "a")}, {"/dir/moved", RedirectReply(302, server.Url("/new/a.zip"))},
                               {"/new/a.zip", TextReply(200, "a")}}));
    PickerRows rows({{server.Url("/dir/a.zip"), "http://pages.example/list.html"},
                     {server.Url("/dir/a.zip?x=1"), ""},
                     {server.Url("/dir/a.zip"), "file:///home/u/page.html"},
                     {server.Url("/dir/moved"), "http://pages.example/list.html"}});

    Check(rows);

    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(5u, requests.size());
    // A row without a referer gets one made from its own address: the folder plus index.html. The
    // redirected request gets this too, built from the folder of the row's address, /dir, and not
    // from the target's /new; the row's own referer is not repeated there. nullptr in the table
    // below marks these two requests.
    const std::string synthetic = server.Url("/dir/index.html");
    const char* const kExpectedReferers[] = {"http://pages.example/list.html", nullptr, "file:///home/u/page.html",
                                             "http://pages.example/list.html", nullptr};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].request_line);
        EXPECT_TRUE(requests[i].request_line.starts_with("GET "));
        EXPECT_EQ("*/*", requests[i].Header("Accept"));
        EXPECT_EQ("Download Harvexa 2.2", requests[i].Header("User-Agent"));
        EXPECT_EQ(kExpectedReferers[i] != nullptr ? kExpectedReferers[i] : synthetic, requests[i].Header("Referer"));
    }
    EXPECT_EQ("/new/a.zip", requests[4].Target());
}

// With both filters on, the two known sizes lose their ticks but keep their text and size. The
// stream has no known length to compare, so its row stays ticked although its size is 0.
TEST_F(SizeQueryTest, KnownSizesPassTheSizeFilter) {
    ScriptedHttpServer server(ByTarget({{"/big.zip", GeneratedReply(2400016, 1)}, {"/small.zip", GeneratedReply(1000, 1)},
                                        {"/stream", WithoutLength(5000)}}));
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kGraterOn, 1));
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kGraterSize, 2));
    ASSERT_TRUE(SettingsKey().WriteDword(settings::kSmallerOn, 1));
    PickerRows rows({{server.Url("/big.zip")}, {server.Url("/small.zip")}, {server.Url("/stream")}});

    Check(rows);

    EXPECT_EQ("2.28 MB", rows.Row(0).size_text);
    EXPECT_FALSE(rows.Row(0).ticked);
    EXPECT_EQ("1000 bytes", rows.Row(1).size_text);
    EXPECT_FALSE(rows.Row(1).ticked);
    EXPECT_EQ("Unknown", rows.Row(2).size_text);
    EXPECT_TRUE(rows.Row(2).ticked);
    EXPECT_THAT(rows.Sizes(), ElementsAre(2400016u, 1000u, 0u));
}

// A Stop given before Run is remembered: Run then returns without even resetting the list, and the
// row keeps its initial text.
TEST_F(SizeQueryTest, AStopBeforeTheStartTouchesNothing) {
    PickerRows rows({{"http://127.0.0.1:1/a.zip"}});
    CSizeQuery query(rows, credentials_, certificates_);

    query.Stop();
    query.Run();

    EXPECT_EQ(0, rows.Resets());
    EXPECT_EQ("Please wait...", rows.Row(0).size_text);
}

// Run works through the rows before it returns, so the stop can be placed exactly, from inside the
// query as row 1 turns to "Checking...". Row 0 is done by then, row 1 keeps that text and sends no
// request, and row 2 is not reached.
TEST_F(SizeQueryTest, AStopEndsTheCheckAtItsNextTest) {
    ScriptedHttpServer server([](const RecordedRequest&) { return GeneratedReply(1000, 1); });
    PickerRows rows({{server.Url("/1.zip")}, {server.Url("/2.zip")}, {server.Url("/3.zip")}});
    CSizeQuery query(rows, credentials_, certificates_);
    // Set only once the query exists, because the callback captures it by reference.
    rows.on_text = [&](std::size_t row, std::string_view text) {
        if (row == 1 && text == "Checking...") query.Stop();
    };

    query.Run();

    EXPECT_EQ("1000 bytes", rows.Row(0).size_text);
    EXPECT_EQ("Checking...", rows.Row(1).size_text);
    EXPECT_EQ("Please wait...", rows.Row(2).size_text);
    EXPECT_EQ(1u, server.Requests().size());
}

// The answer is withheld until release is set, which happens after Wait has returned. A query that
// sat the wait out would receive the four bytes of "late" and show a size in place of
// "Checking...".
TEST_F(SizeQueryTest, AStopGivesUpARequestStillWaitingForItsAnswer) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ScriptedHttpServer server([released](const RecordedRequest&) {
        // Bounded, so that an assertion failing before set_value cannot hold this handler for
        // good.
        released.wait_for(60s);
        return TextReply(200, "late");
    });
    PickerRows rows({{server.Url("/slow.zip")}, {server.Url("/next.zip")}});
    CSizeQuery query(rows, credentials_, certificates_);
    query.Start();
    // The stop must hit a request already under way, so the test first waits until the server has
    // recorded one.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(1u, server.Requests().size());

    query.Stop();
    query.Wait();
    release.set_value();

    EXPECT_EQ("Checking...", rows.Row(0).size_text);
    EXPECT_EQ("Please wait...", rows.Row(1).size_text);
}

TEST_F(SizeQueryTest, ARowTakesItsSizeFromTheHeadWithoutWaitingForTheBody) {
    // The head comes at once, the body only when the server stops: longer than this test may take.
    ScriptedReply paused = GeneratedReply(1000, 1);
    paused.hold_after = 0;
    paused.hold_for = 120s;
    ScriptedHttpServer server([paused](const RecordedRequest&) { return paused; });
    PickerRows rows({{server.Url("/1.zip")}, {server.Url("/2.zip")}});
    // The product's own time-outs, under which a wait for the body would last the whole pause.
    CSizeQuery query(rows, credentials_, certificates_);
    query.Start();
    // The 30 s limit lies well below the 120 s pause, so a query that waits for a body fails here
    // and does not merely pass late. The last row is the one polled, since row 0 has to be
    // finished before it.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (rows.Row(1).size_text != "1000 bytes" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }

    EXPECT_EQ("1000 bytes", rows.Row(0).size_text);
    EXPECT_EQ("1000 bytes", rows.Row(1).size_text);
    EXPECT_THAT(rows.Sizes(), ElementsAre(1000u, 1000u));
    query.Stop();
    query.Wait();
}

// The 404 in the middle must not cost the connection: three requests, one connection. The last row
// asks for /1.zip again on the other port, and as both servers would answer it, the size tells
// which one did: 1000 bytes from the first, 2000 / 1024 = 1.95 KB from the second.
TEST_F(SizeQueryTest, ConsecutiveRowsOnOneServerShareAConnection) {
    ScriptedHttpServer first([](const RecordedRequest& request) {
        return request.Target() == "/missing" ? TextReply(404, "not here") : GeneratedReply(1000, 1);
    });
    ScriptedHttpServer second([](const RecordedRequest&) { return GeneratedReply(2000, 1); });
    // Both servers are 127.0.0.1: only the port tells them apart.
    PickerRows rows({{first.Url("/1.zip")}, {first.Url("/missing")}, {first.Url("/2.zip")}, {second.Url("/1.zip")}});

    Check(rows);

    const std::vector<RecordedRequest> on_first = first.Requests();
    ASSERT_EQ(3u, on_first.size());
    EXPECT_EQ(1, first.ConnectionCount());
    EXPECT_EQ("1000 bytes", rows.Row(2).size_text);
    ASSERT_EQ(1u, second.Requests().size());
    EXPECT_EQ("/1.zip", second.Requests()[0].Target());
    EXPECT_EQ("1.95 KB", rows.Row(3).size_text);
}

// Wrong credentials lead to a second 401, which becomes the row's error and not another prompt.
// Cancelling gives the same text, so the list of prompts is checked in each case.
TEST_F(SizeQueryTest, A401AsksForCredentialsOnce) {
    struct CredentialCase {
        const char* name;
        std::optional<Credentials> answer;
        const char* text;
        bool ticked;
    };
    const CredentialCase kCases[] = {
        {"right credentials", Credentials{"ann", "secret"}, "1000 bytes", true},
        {"wrong credentials", Credentials{"ann", "guess"}, "Error: 401", false},
        {"prompt cancelled", std::nullopt, "Error: 401", false},
    };
    for (const CredentialCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer server([](const RecordedRequest& request) {
            return HasBasicCredentials(request, "ann", "secret") ? GeneratedReply(1000, 1) : BasicChallenge("files");
        });
        // A fresh object starts with no recorded prompts, so ElementsAre below counts this case
        // alone.
        credentials_ = AnsweringCredentials();
        credentials_.answer = c.answer;
        PickerRows rows({{server.Url("/private/a.zip")}});

        Check(rows);

        EXPECT_EQ(c.text, rows.Row(0).size_text);
        EXPECT_EQ(c.ticked, rows.Row(0).ticked);
        EXPECT_THAT(credentials_.asked, ElementsAre("127.0.0.1:" + std::to_string(server.Port()) + " files"));
    }
}

}  // namespace
}  // namespace harvexa::test
