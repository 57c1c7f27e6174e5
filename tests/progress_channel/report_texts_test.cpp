/*
 * Pins the exact wording of the lines a job puts in its reports. The texts are computed while the
 * table is built, and the loop then compares each with its expected value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "main_program/engine/progress_channel/report_texts.h"
#include "shared/file_names/url_file_name.h"

namespace harvexa {
namespace {

TEST(ReportTextsTest, TheTextsOfTheJobsReports) {
    struct TextCase {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The counter takes the current file's number and the files left, so {1, 2} reads 1 of 3. A
    // folder URL has nothing after its last slash, which leaves only the dots.
    const TextCase cases[] = {
        {"counter", CounterText({1, 2}), "Downloading file 1 of 3"},
        {"counter of the last file", CounterText({7, 0}), "Downloading file 7 of 7"},
        {"file name keeps its query", UrlFileName("http://site/get.php?f=a%20b.zip"), "get.php?f=a%20b.zip"},
        {"no slash", UrlFileName("a.zip"), "a.zip"},
        {"folder URL", RunningFileText("http://site/dir/"), "..."},
        {"running", RunningFileText("http://site/dir/a.zip"), "...a.zip"},
        {"paused", PausedText("http://site/dir/a.zip"), "a.zip...Paused"},
        {"resuming", ResumingText("http://site/dir/a.zip"), "a.zip...Resuming"},
        {"closing after a channel abort", ClosingText(true), "Aborted"},
        {"closing otherwise", ClosingText(false), "Done..."},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.text);
    }
}

}  // namespace
}  // namespace harvexa
