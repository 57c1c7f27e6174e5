/*
 * Checks the HTML error log byte for byte by writing it through CErrorLog into a temporary data
 * folder and reading the file back. A log of failures is opened, given rows and finished with a
 * creation time, while the empty page is written in one call with no Open before it. The fixture
 * fixes XDG_DATA_HOME and TZ before a test makes its CErrorLog, as the path and the printed time
 * depend on them. The later tests cover a path that cannot be opened, a file locked by another
 * writer and a log that was not opened.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "shared/error_log/error_log.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa {
namespace {

namespace fs = std::filesystem;

// Everything before the first row, with CRLF line endings. The table stays open here; its closing
// tag is written after the last row, together with the creation time, and so is not part of
// kFooter.
const std::string kHeader =
    "<html>\r\n"
    "\r\n"
    "<head>\r\n"
    "<title>Download Harvexa Error log</title>\r\n"
    "</head>\r\n"
    "\r\n"
    "<body bgcolor=\"#1F60A9\" text=\"#FFFFFF\" leftmargin=\"0\" topmargin=\"0\" rightmargin=\"0\" bottommargin=\"0\" scroll=\"yes\" /body style=\"font-family: Verdana; font-size: 10pt; color: #FFFFFF; text-indent: 20; text-align: Left; margin-left: 10; margin-right: 10\" link=\"#FFFFCC\" vlink=\"#FFFFCC\" alink=\"#CC0000\">\r\n"
    "\r\n"
    "<p>Download Harvexa encountered some error(s) while downloading following file(s):</p>\r\n"
    "<table width=\"95%\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\" style=\"font-family: Verdana; font-size: 10pt; color: #FFFFFF; text-indent: 20; text-align: Left; margin-left: 10; margin-right: 10\">\r\n"
    "\t<tr>\r\n"
    "\t\t<td bgcolor=\"#000099\" width=\"70%\" height=\"30\">\r\n"
    "\t\t\t<p align=\"left\"><b>File's Internet Address:</b></p>\r\n"
    "\t\t</td>\r\n"
    "\t\t<td bgcolor=\"#000099\" width=\"30%\"><b>Internet Error:</b></td>\r\n"
    "\t</tr>\r\n"
    "\r\n";

const std::string kFooter =
    "<p>(Hint: If you want, you may try downloading files again by pressing download button on toolbar)</p>\r\n"
    "\r\n"
    "</body>\r\n"
    "\r\n"
    "</html>";

// Differs from kHeader as early as the body tag, where scroll is "no" instead of "yes", so the two
// cannot share one opening text. No line ending follows the closing html tag.
const std::string kEmptyPage =
    "<html>\r\n"
    "\r\n"
    "<head>\r\n"
    "<title>Download Harvexa Error log</title>\r\n"
    "</head>\r\n"
    "\r\n"
    "<body bgcolor=\"#1F60A9\" text=\"#FFFFFF\" leftmargin=\"0\" topmargin=\"0\" rightmargin=\"0\" bottommargin=\"0\" scroll=\"no\" /body style=\"font-family: Verdana; font-size: 10pt; color: #FFFFFF; text-indent: 20; text-align: Left; margin-left: 10; margin-right: 10\" link=\"#FFFFCC\" vlink=\"#FFFFCC\" alink=\"#CC0000\">\r\n"
    "\r\n"
    "<p>Log is empty</p>\r\n"
    "\r\n"
    "\r\n"
    "</body>\r\n"
    "\r\n"
    "</html>";

// 2026-12-17 16:21:26 UTC, a Thursday.
constexpr std::time_t kCreatedAt = 1797524486;

class ErrorLogTest : public testing::Test {
protected:
    // The members below, and with them TZ, are set before SetUp runs. tzset then makes the C
    // library take up the new zone, which localtime_r need not do by itself.
    void SetUp() override { tzset(); }

    test::TempDir temp_;
    // Must stay between temp_ and data_home_variable_: members are initialised in the order of
    // declaration, and each of these uses the one before.
    std::string data_home_ = (temp_.path() / "data").string();
    test::ScopedVariable data_home_variable_{"XDG_DATA_HOME", data_home_};
    test::ScopedVariable time_zone_{"TZ", "UTC"};
};

TEST_F(ErrorLogTest, LivesInLocalApplicationData) {
    CErrorLog log;
    EXPECT_EQ(data_home_ + "/KorvoComputers/Download Harvexa/error_log.html", log.Path());
    // Constructing the log makes its folder but not the file, so a CErrorLog that is merely
    // created leaves no page behind.
    EXPECT_TRUE(fs::is_directory(data_home_ + "/KorvoComputers/Download Harvexa"));
    EXPECT_FALSE(fs::exists(log.Path()));
}

TEST_F(ErrorLogTest, FailuresGiveHeaderRowsAndFooter) {
    CErrorLog log;
    ASSERT_TRUE(log.Open());
    log.AddRow("http://site/a.zip", "Status Code 404: object not found");
    log.AddRow("http://site/b.zip", "Adress error");
    ASSERT_TRUE(log.Finish(kCreatedAt));

    // Rows appear in the order they were added, and the time is kCreatedAt written out in the
    // fixture's UTC zone.
    const std::string expected =
        kHeader +
        "\t<tr>\r\n"
        "\t\t<tr> <td bgcolor=\"#333399\" height=\"25\"><a href=\"http://site/a.zip\">http://site/a.zip</a></td>\r\n"
        "\t\t<td bgcolor=\"#333399\">Status Code 404: object not found</td>\r\n"
        "\t</tr>\r\n"
        "\t<tr>\r\n"
        "\t\t<tr> <td bgcolor=\"#333399\" height=\"25\"><a href=\"http://site/b.zip\">http://site/b.zip</a></td>\r\n"
        "\t\t<td bgcolor=\"#333399\">Adress error</td>\r\n"
        "\t</tr>\r\n"
        "</table><p> Log created on: Thursday, December 17, 2026, 16:21:26</p>\r\n" +
        kFooter;
    EXPECT_EQ(expected, test::ReadTextFile(log.Path()));
}

TEST_F(ErrorLogTest, UrlAndReasonCannotInjectMarkup) {
    CErrorLog log;
    ASSERT_TRUE(log.Open());
    log.AddRow("http://site/a.zip?x=1&y=\"><script>alert(1)</script>", "<b>bad</b> & \"worse\"");
    ASSERT_TRUE(log.Finish(kCreatedAt));

    // Each special character is escaped once: the & before y becomes &amp;, but the & that belongs
    // to &quot; is not escaped again. The address is used as link target and as link text, so both
    // places are checked.
    const std::string link = "http://site/a.zip?x=1&amp;y=&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;";
    const std::string row =
        "\t<tr>\r\n"
        "\t\t<tr> <td bgcolor=\"#333399\" height=\"25\"><a href=\"" + link + "\">" + link + "</a></td>\r\n"
        "\t\t<td bgcolor=\"#333399\">&lt;b&gt;bad&lt;/b&gt; &amp; &quot;worse&quot;</td>\r\n"
        "\t</tr>\r\n";
    // Compares the header and the row alone; the closing part is covered by the test before.
    EXPECT_EQ(kHeader + row, test::ReadTextFile(log.Path()).substr(0, kHeader.size() + row.size()));
}

TEST_F(ErrorLogTest, EmptyPageWithAndWithoutFinalLineEnding) {
    struct EmptyCase {
        const char* name;
        FinalLineEnding ending;
        std::string page;
    };
    const EmptyCase kCases[] = {
        {"main program", FinalLineEnding::Omitted, kEmptyPage},
        {"browser module", FinalLineEnding::Written, kEmptyPage + "\r\n"},
    };
    // Both cases write to the same path, so the second also shows that a page replaces the one
    // before instead of being appended to it.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CErrorLog log;
        ASSERT_TRUE(log.WriteEmpty(c.ending));
        EXPECT_EQ(c.page, test::ReadTextFile(log.Path()));
    }
}

TEST_F(ErrorLogTest, EmptyPageReplacesAnEarlierLogOfFailures) {
    {
        CErrorLog log;
        ASSERT_TRUE(log.Open());
        log.AddRow("http://site/a.zip", "Adress error");
        ASSERT_TRUE(log.Finish(kCreatedAt));
    }
    // The page of failures is longer than kEmptyPage, so any bytes left over from it would show in
    // the comparison.
    CErrorLog log;
    ASSERT_TRUE(log.WriteEmpty(FinalLineEnding::Omitted));
    EXPECT_EQ(kEmptyPage, test::ReadTextFile(log.Path()));
}

TEST_F(ErrorLogTest, DeleteRemovesTheFile) {
    CErrorLog log;
    ASSERT_TRUE(log.WriteEmpty(FinalLineEnding::Written));
    log.Delete();
    EXPECT_FALSE(fs::exists(log.Path()));
}

TEST_F(ErrorLogTest, UnopenableFileGivesTheFileError) {
    CErrorLog log;
    // A folder in the file's place makes opening for writing fail even for root, whom permission
    // bits would not stop. Its parent already exists because the constructor made it.
    fs::create_directory(log.Path());

    EXPECT_FALSE(log.Open());
    EXPECT_EQ("Access to " + log.Path() + " was denied.", log.FileError());
    EXPECT_FALSE(log.WriteEmpty(FinalLineEnding::Omitted));
    EXPECT_EQ("Access to " + log.Path() + " was denied.", log.FileError());
    EXPECT_TRUE(fs::is_empty(log.Path()));
}

TEST_F(ErrorLogTest, AnotherWriterKeepsTheLogAndItsContent) {
    CErrorLog first;
    ASSERT_TRUE(first.WriteEmpty(FinalLineEnding::Omitted));
    // flock locks belong to the open file description, so a second descriptor in this process
    // conflicts just as one in another program would.
    const int held = open(first.Path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_LE(0, held);
    // Without LOCK_NB this call waits, so the test would hang here if first still held a flock on
    // the file after WriteEmpty.
    ASSERT_EQ(0, flock(held, LOCK_EX));

    CErrorLog second;
    EXPECT_FALSE(second.Open());
    EXPECT_EQ("A sharing violation occurred while accessing " + second.Path() + ".", second.FileError());
    // The lock is advisory, so the file can still be read. Its unchanged content shows that a
    // refused Open has not truncated it.
    EXPECT_EQ(kEmptyPage, test::ReadTextFile(second.Path()));
    close(held);
}

TEST_F(ErrorLogTest, FinishWithoutOpenWritesNothing) {
    CErrorLog log;
    // With no Open before it, the row is dropped, and Finish reports failure instead of creating
    // the file.
    log.AddRow("http://site/a.zip", "Adress error");
    EXPECT_FALSE(log.Finish(kCreatedAt));
    EXPECT_FALSE(fs::exists(log.Path()));
}

}  // namespace
}  // namespace harvexa
