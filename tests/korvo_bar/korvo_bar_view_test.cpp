/*
 * Tests what a view costs and what the page sees while the bar's watcher threads write.
 * AttachChannel starts the watchers and opens the named channel objects, and DetachChannel has to
 * undo both before it returns. The first test counts threads and descriptors around that pair, the
 * second looks for leftover named objects. The last one reads texts in a tight loop while a job
 * publishes, to catch a text that mixes two reports.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/named_mutex.h"
#include "platform/kernel_objects/shared_memory.h"
#include "shared/channels/blocks.h"
#include "shared/channels/object_names.h"
#include "tests/korvo_bar/bar_page.h"

namespace harvexa::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The iterator leaves out "." and "..", so an empty folder gives 0; a folder that cannot be opened
// throws.
std::size_t CountEntries(const char* folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// On Linux this folder has one entry per thread of the process, the main thread included.
std::size_t ThreadCount() { return CountEntries("/proc/self/task"); }
// The listing's own descriptor counts in both looks alike.
std::size_t OpenDescriptors() { return CountEntries("/proc/self/fd"); }

TEST_F(KorvoBarTest, WhenTheViewGoesTheWatchersStopAndEveryObjectIsClosed) {
    auto job = StartJob();
    BarPage page;
    // A first view, so that threads a runtime starts with the process's first thread
    // (ThreadSanitizer's) are there before counting.
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    ASSERT_EQ(com::S_OK, page.Call("DetachChannel"));
    // Taken with the job already started and the view detached, so whatever the test itself holds
    // for the job is in the baseline too.
    const std::size_t threads = ThreadCount();
    const std::size_t descriptors = OpenDescriptors();
    // The second round shows that a detached bar can be attached again and that nothing piles up
    // from one view to the next.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
        // An attached view runs three watcher threads.
        EXPECT_EQ(threads + 3, ThreadCount());
        ASSERT_NO_FATAL_FAILURE(ShowReport(*job, page, round));
        const auto detaching = Clock::now();
        ASSERT_EQ(com::S_OK, page.Call("DetachChannel"));
        // Stopped within one of their short waits, not after a whole pause.
        EXPECT_LT(Clock::now() - detaching, 1s);
        // Counted straight after the call without any waiting, so the threads must have ended by
        // the time DetachChannel returns.
        EXPECT_EQ(threads, ThreadCount());
        EXPECT_EQ(descriptors, OpenDescriptors());
    }
    const ShownTexts lastShown = page.Texts();
    // The job's answer confirms that report 9 is out. The two seconds then give a leftover watcher
    // time to show it, which would change the texts.
    job->Send("publish 9");
    ASSERT_TRUE(job->WaitForLine("published 9"));
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(lastShown, page.Texts()) << "a watcher still runs";
    EXPECT_EQ(com::S_FALSE, page.Call("PauseDownload"));
}

TEST_F(KorvoBarTest, TheChannelsObjectsGoWhenTheLastViewGoes) {
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(com::S_OK, page.Call("DetachChannel"));
    // Nobody else held them, so opening them now creates them afresh.
    kobj::SharedMemory progress, commands;
    kobj::NamedMutex freeAbort;
    kobj::AutoResetEvent doneDown, doneError;
    ASSERT_TRUE(progress.Open(kProgressBlockName, sizeof(ProgressBlock)));
    ASSERT_TRUE(commands.Open(kCommandBlockName, sizeof(CommandBlock)));
    ASSERT_TRUE(freeAbort.Open(kCommandMutexName));
    ASSERT_TRUE(doneDown.Open(kProgressEventName));
    ASSERT_TRUE(doneError.Open(kJobErrorEventName));
    // Created() is true only if this Open made the object. Had the bar kept a handle, the Open
    // would have found the existing object and this would be false.
    EXPECT_TRUE(progress.Created());
    EXPECT_TRUE(commands.Created());
    EXPECT_TRUE(freeAbort.Created());
    EXPECT_TRUE(doneDown.Created());
    EXPECT_TRUE(doneError.Created());
}

// Every text a watcher may write, whole.
bool IsWholeText(const std::string& name, const std::string& text) {
    // The long texts end in one letter repeated 240 times: the group takes the first and the back
    // reference demands 239 more of the same. A text that starts with a's and goes on with b's
    // fails, as does one cut short.
    static const std::regex headline("Ready|Downloading file [0-9]+ of [0-9]+|Done\\.\\.\\.");
    static const std::regex current("@your command|file [0-9]+ ([a-z])\\1{239}|Done\\.\\.\\.");
    static const std::regex status("No download|status [0-9]+ ([a-z])\\1{239}|Done\\.\\.\\.");
    static const std::regex percent("[0-9]{1,3}%");
    const std::regex& pattern = name == "HeadlineMsg" ? headline : name == "IEMsg" ? current : name == "CustomMsg" ? status : percent;
    return std::regex_match(text, pattern);
}

TEST_F(KorvoBarTest, ThePageNeverReadsATornText) {
    auto job = StartJob();
    BarPage page;
    ASSERT_EQ(com::S_OK, page.Call("AttachChannel"));
    std::atomic<bool> publishing{true};
    std::thread reports([&] {
        for (int k = 1; publishing; ++k) {
            job->Send("publish-long " + std::to_string(k));
            // Uneven gaps vary the timing between writer and reader: every seventh report is
            // followed by 400 ms, the others by 30 ms. Every eleventh is also followed by a final
            // report and a longer rest.
            std::this_thread::sleep_for(k % 7 == 0 ? 400ms : 30ms);
            if (k % 11 == 0) {
                job->Send("final");
                std::this_thread::sleep_for(1200ms);
            }
        }
    });
    std::size_t reads = 0;
    std::size_t changes = 0;
    std::string last;
    const auto until = Clock::now() + 6s;
    while (Clock::now() < until) {
        for (const char* name : {"HeadlineMsg", "IEMsg", "CustomMsg", "PercDone"}) {
            const std::string text = page.Text(name);
            ++reads;
            ASSERT_TRUE(IsWholeText(name, text)) << name << " read as \"" << text << "\"";
            if (std::string(name) == "IEMsg" && text != last) {
                ++changes;
                last = text;
            }
        }
    }
    // Has to come before the join, since the publishing loop ends only when it sees the flag
    // cleared.
    publishing = false;
    reports.join();
    // Guards against an empty success: if the texts had hardly changed, whole reads would prove
    // nothing.
    EXPECT_GE(changes, 3u) << "the watchers hardly wrote while the page read (" << reads << " reads)";
}

}  // namespace
}  // namespace harvexa::test
