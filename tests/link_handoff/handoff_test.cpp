/*
 * Checks the link handoff across real processes: a writer child passes links and a referer to a
 * main program, and the test compares the rows that program recorded with the list it sent. A
 * typical test runs a writer to its end, checks the printed outcome, then waits for finished
 * reader runs, which add up over a test, so a second transfer waits for two. Tests that kill a
 * process also open the shared handoff objects themselves and watch the active count, which must
 * fall back to 0 before a later transfer can be trusted to start clean. The last test calls the
 * reader in-process, with no writer at all.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "shared/link_handoff/handoff_objects.h"
#include "shared/link_handoff/handoff_reader.h"
#include "tests/link_handoff/handoff_fixture.h"
#include "tests/link_handoff/listing_picker.h"
#include "tests/support/peers/child_process.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::pair<std::string, std::string>>;

const std::string kReferer = "http://site/dir/page.html";

TEST_F(HandoffTest, OneLinkReachesANewMainProgramWithItsReferer) {
    const WriterRun writer = RunWriter({"http://site/dir/a.zip"}, kReferer);
    EXPECT_EQ("completed", writer.outcome);
    EXPECT_EQ(1u, writer.taken);

    const std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    // The extra parentheses keep the EXPECT_EQ macro from splitting the braced list at its commas.
    EXPECT_EQ((Rows{{"http://site/dir/a.zip", kReferer}}), readers[0].rows);
    EXPECT_EQ("received 1\n", readers[0].done);
}

// Taken and listed are separate counts: the writer must get an answer for all 10000 links, while
// the rows hold just the first copy of each link the main program's filter lets through.
TEST_F(HandoffTest, TenThousandLinksArriveOnceEachInOrderAndRefusedOnesAreAcknowledged) {
    std::vector<std::string> links;
    // The size is tested once per pass and a pass adds up to three links, so the list can
    // overshoot 10000 by two; the resize below trims it.
    for (int i = 0; links.size() < 10000; ++i) {
        links.push_back("http://site/files/f" + std::to_string(i) + ".zip");
        // The browser module's list has wmv, the main program's has not; duplicates are listed once.
        if (i % 7 == 0) links.push_back("http://site/clips/c" + std::to_string(i) + ".wmv");
        // Repeats this pass's .zip link, which is second from the end when a .wmv was just added.
        // For i = 70 the list ends f70.zip, c70.wmv, so index size - 2 gives f70.zip; for i = 10
        // it is the last entry.
        if (i % 10 == 0) links.push_back(links[links.size() - (i % 7 == 0 ? 2 : 1)]);
    }
    links.resize(10000);
    Rows expected;
    std::set<std::string> listed;
    // Rebuilds the expected rows without the code under test: insert() reports true for the first
    // copy only, so order follows first appearance.
    for (const std::string& link : links) {
        if (link.ends_with(".zip") && listed.insert(link).second) expected.emplace_back(link, kReferer);
    }
    // Guards the test data itself. Every 70 passes add 70 .zip links, 10 .wmv links and 7 repeats,
    // so about 8000 of the 10000 links should be listed; a far higher number would mean that
    // refusals are hardly exercised.
    ASSERT_LT(expected.size(), 9000u);

    const WriterRun writer = RunWriter(links, kReferer);
    EXPECT_EQ("completed", writer.outcome);
    EXPECT_EQ(10000u, writer.taken);

    const std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    EXPECT_EQ("received 10000\n", readers[0].done);
    EXPECT_EQ(expected, readers[0].rows);
}

// The reader exits after three of five links, so the writer has to give up waiting, report the
// three that were taken and close the transfer.
TEST_F(HandoffTest, AReaderThatDiesMidTransferReleasesTheWriterAfterItsBound) {
    CHandoffObjects observer;
    ASSERT_TRUE(observer.Open());
    // Set before the writer starts, because a process gets its environment when it is started and
    // the reader is launched from the writer.
    setenv("HARVEXA_TEST_READER_EXIT_AFTER", "3", 1);
    const std::vector<std::string> links = {"http://s/1.zip", "http://s/2.zip", "http://s/3.zip", "http://s/4.zip",
                                            "http://s/5.zip"};
    const WriterRun stopped = RunWriter(links, kReferer);
    // The peer returns 0 for every handoff outcome, so this shows that the writer ended by itself
    // and was not killed or stuck; the outcome text tells the rest.
    EXPECT_EQ(0, stopped.exitCode);
    EXPECT_EQ("reader-stopped", stopped.outcome);
    EXPECT_EQ(3u, stopped.taken);
    EXPECT_EQ(0u, observer.Active().load());

    // Nothing the dead reader left behind holds up the next transfer.
    unsetenv("HARVEXA_TEST_READER_EXIT_AFTER");
    const WriterRun next = RunWriter({"http://s/6.zip"}, kReferer);
    EXPECT_EQ("completed", next.outcome);
    // Two readers were started by now, but the one that died left no finished run, so a single run
    // is expected and it belongs to the second transfer.
    const std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    EXPECT_EQ((Rows{{"http://s/6.zip", kReferer}}), readers[0].rows);
}

// The reader pauses after two links while the third is already on offer. Killing the writer there
// must not lose that third link, and the fourth, which was not offered yet, must not appear.
TEST_F(HandoffTest, AWriterKilledMidListEndsItsReadersTransferWithTheLinksTaken) {
    CHandoffObjects observer;
    ASSERT_TRUE(observer.Open());
    setenv("HARVEXA_TEST_READER_PAUSE_AFTER", "2", 1);
    const std::vector<std::string> links = {"http://s/1.zip", "http://s/2.zip", "http://s/3.zip", "http://s/4.zip"};
    ChildProcess writer(WriterCommand(links, kReferer, program_folder_), dir_.path() / "writer.txt");
    // Without this wait the kill could land before the third link is on offer, and the count of 3
    // below would depend on timing.
    ASSERT_TRUE(WaitForPausedReader());
    // The writer dies waiting for the reader to take the third link.
    kill(writer.pid(), SIGKILL);
    // A child ended by a signal is reported as 128 plus the signal number, here 128 + 9 = 137. An
    // empty result becomes -1, which cannot match.
    EXPECT_EQ(128 + SIGKILL, writer.WaitForExit(std::chrono::seconds(10)).value_or(-1));
    // SIGKILL gives the writer no chance to clean up, so its transfer still counts as active; the
    // resumed reader has to bring the count to 0.
    EXPECT_EQ(1u, observer.Active().load());
    ResumePausedReader();

    const std::vector<ReaderRun> readers = WaitForReaders(1, std::chrono::seconds(10));
    ASSERT_EQ(1u, readers.size());
    EXPECT_EQ("received 3\n", readers[0].done);
    EXPECT_EQ((Rows{{"http://s/1.zip", kReferer}, {"http://s/2.zip", kReferer}, {"http://s/3.zip", kReferer}}),
              readers[0].rows);
    EXPECT_EQ(0u, observer.Active().load());
}

TEST_F(HandoffTest, AMainProgramStartedAfterItsWriterWasKilledFindsNoTransfer) {
    // A main program that never reads leaves the killed writer's transfer open.
    const fs::path silentFolder = dir_.path() / "silent";
    fs::create_directories(silentFolder);
    const fs::path started = dir_.path() / "silent-started";
    WriteTextFile(silentFolder / "Harvexa", "#!/bin/sh\ntouch '" + started.string() + "'\n");
    fs::permissions(silentFolder / "Harvexa", fs::perms::owner_all);

    CHandoffObjects observer;
    ASSERT_TRUE(observer.Open());
    {
        ChildProcess writer(WriterCommand({"http://s/1.zip"}, kReferer, silentFolder), dir_.path() / "writer.txt");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(started) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(fs::exists(started));
        kill(writer.pid(), SIGKILL);
        EXPECT_EQ(128 + SIGKILL, writer.WaitForExit(std::chrono::seconds(10)).value_or(-1));
    }
    // Precondition for the rest of the test: if no transfer were left behind, the later program
    // would find none for the wrong reason.
    ASSERT_EQ(1u, observer.Active().load());

    // Started directly instead of by a writer. It must see that the open transfer's writer is
    // dead, report no transfer and reset the count.
    ChildProcess later({(program_folder_ / "Harvexa").string()}, dir_.path() / "later.txt");
    const std::vector<ReaderRun> readers = WaitForReaders(1, std::chrono::seconds(10));
    ASSERT_EQ(1u, readers.size());
    EXPECT_EQ("no-transfer\n", readers[0].done);
    EXPECT_EQ(0u, observer.Active().load());

    // And the next writer's transfer is its own, whole.
    const WriterRun next = RunWriter({"http://s/2.zip"}, kReferer);
    EXPECT_EQ("completed", next.outcome);
    const std::vector<ReaderRun> afterwards = WaitForReaders(2);
    ASSERT_EQ(2u, afterwards.size());
    const Rows expected = {{"http://s/2.zip", kReferer}};
    // The earlier no-transfer run is still among the results and their order is not relied on, so
    // either entry may hold the new row.
    EXPECT_TRUE(afterwards[0].rows == expected || afterwards[1].rows == expected);
}

// Each list has its own host and referer, so a link that strayed into the other transfer would
// show up in the row comparison.
TEST_F(HandoffTest, TwoWritersAtOnceEachHandTheirWholeListToTheirOwnReader) {
    std::vector<std::string> first, second;
    for (int i = 0; i < 300; ++i) {
        first.push_back("http://one/f" + std::to_string(i) + ".zip");
        second.push_back("http://two/s" + std::to_string(i) + ".zip");
    }
    const fs::path firstOut = dir_.path() / "writer-1.txt";
    const fs::path secondOut = dir_.path() / "writer-2.txt";
    {
        // Both children are started before either is waited for, so the two handoffs can overlap.
        ChildProcess a(WriterCommand(first, "http://one/", program_folder_), firstOut);
        ChildProcess b(WriterCommand(second, "http://two/", program_folder_), secondOut);
        EXPECT_EQ(0, a.WaitForExit(std::chrono::seconds(60)).value_or(-1));
        EXPECT_EQ(0, b.WaitForExit(std::chrono::seconds(60)).value_or(-1));
    }
    for (const fs::path& out : {firstOut, secondOut}) {
        SCOPED_TRACE(out.string());
        const WriterRun writer = ParseWriterOutput(0, ReadTextFile(out));
        EXPECT_EQ("completed", writer.outcome);
        EXPECT_EQ(300u, writer.taken);
    }

    std::vector<ReaderRun> readers = WaitForReaders(2);
    ASSERT_EQ(2u, readers.size());
    // Readers may finish in either order, so the runs are sorted by referer. The empty test comes
    // first because rows[0] does not exist in a run without rows.
    if (readers[0].rows.empty() || readers[0].rows[0].second != "http://one/") std::swap(readers[0], readers[1]);
    Rows expectedFirst, expectedSecond;
    for (const auto& link : first) expectedFirst.emplace_back(link, "http://one/");
    for (const auto& link : second) expectedSecond.emplace_back(link, "http://two/");
    EXPECT_EQ(expectedFirst, readers[0].rows);
    EXPECT_EQ(expectedSecond, readers[1].rows);
}

// Covers three ways a launch fails: no file, a file without execute permission, and a folder
// bearing the program's name. Each must give the same outcome and message and leave no transfer
// open.
TEST_F(HandoffTest, AMainProgramThatCannotBeStartedIsReportedAndEndsTheTransfer) {
    const fs::path missing = dir_.path() / "missing";
    const fs::path notExecutable = dir_.path() / "not-executable";
    const fs::path folderInstead = dir_.path() / "folder-instead";
    fs::create_directories(missing);
    fs::create_directories(notExecutable);
    fs::copy_file(FAKE_MAIN_PROGRAM_PATH, notExecutable / "Harvexa");
    fs::permissions(notExecutable / "Harvexa", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(folderInstead / "Harvexa");

    CHandoffObjects observer;
    ASSERT_TRUE(observer.Open());
    for (const fs::path& folder : {missing, notExecutable, folderInstead}) {
        SCOPED_TRACE(folder.string());
        const WriterRun writer = RunWriter({"http://site/a.zip"}, kReferer, folder);
        EXPECT_EQ("program-not-found", writer.outcome);
        EXPECT_EQ(std::vector<std::string>{"Unable to find " + (folder / "Harvexa").string()}, writer.messages);
        EXPECT_EQ(0u, observer.Active().load());
    }
    EXPECT_EQ(0u, ReadersStarted());
}

// Pins the field limit at 2047 bytes. The prefix is 12 bytes and ".zip" is 4, so 2031 filler
// characters make 2047, which fits, and 2032 make 2048, which does not.
TEST_F(HandoffTest, ALinkOrRefererThatDoesNotFitItsFieldIsNotHandedOff) {
    const std::string prefix = "http://site/";
    const std::string fits = prefix + std::string(2047 - prefix.size() - 4, 'f') + ".zip";
    const std::string tooLong = prefix + std::string(2048 - prefix.size() - 4, 'l') + ".zip";
    ASSERT_EQ(2047u, fits.size());
    ASSERT_EQ(2048u, tooLong.size());

    const WriterRun writer = RunWriter({"http://site/a.zip", tooLong, fits, "http://site/b.zip"}, kReferer);
    EXPECT_EQ("completed", writer.outcome);
    // The long link is counted apart and skipped, and the links after it still go through in
    // order.
    EXPECT_EQ(3u, writer.taken);
    EXPECT_EQ(1u, writer.tooLong);
    std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    EXPECT_EQ((Rows{{"http://site/a.zip", kReferer}, {fits, kReferer}, {"http://site/b.zip", kReferer}}), readers[0].rows);

    // 12 + 2036 = 2048 bytes, one too many. Unlike a long link, a long referer does not hold back
    // the links: they arrive with an empty referer.
    const std::string longReferer = prefix + std::string(2048 - prefix.size(), 'r');
    const WriterRun withLongReferer = RunWriter({"http://site/c.zip"}, longReferer);
    EXPECT_EQ("completed", withLongReferer.outcome);
    EXPECT_TRUE(withLongReferer.refererTooLong);
    readers = WaitForReaders(2);
    ASSERT_EQ(2u, readers.size());
    const Rows withoutReferer = {{"http://site/c.zip", ""}};
    EXPECT_TRUE(readers[0].rows == withoutReferer || readers[1].rows == withoutReferer);
}

// With no link left to send, the main program must not be launched at all.
TEST_F(HandoffTest, OnlyTooLongLinksStartNothing) {
    const std::string tooLong = "http://site/" + std::string(2048, 'l') + ".zip";
    const WriterRun writer = RunWriter({tooLong}, kReferer);
    EXPECT_EQ("nothing", writer.outcome);
    EXPECT_EQ(1u, writer.tooLong);
    EXPECT_EQ(0u, ReadersStarted());
}

// The callback stands for reading the browser; it must run exactly once, and the picker must not
// be given any row.
TEST(HandoffReaderTest, WithNoTransferRunningTheReaderReadsTheBrowserInstead) {
    ListingPicker picker;
    int browserReads = 0;
    EXPECT_EQ(ReceiveOutcome::NoTransfer, ReceiveLinks(picker, [&] { ++browserReads; }));
    EXPECT_EQ(1, browserReads);
    EXPECT_TRUE(picker.Rows().empty());
}

}  // namespace
}  // namespace harvexa::test
