/*
 * Checks how the remaining links are exported to a text file, and how a second window gives its
 * queue to a job that is already running. The first two tests call the path and settings helpers
 * directly. The window tests run a real dialog against the scripted server: a held first file
 * keeps the job alive while the side bar sends its requests, and then the written file, the stored
 * settings and the message boxes are compared. Settings outlive the object that writes them, so a
 * test stores the values it depends on before it uses them.
 */
#include "main_program/ui/progress/download_progress_dlg.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main_program/ui/common/control_id.h"
#include "main_program/ui/progress/link_export.h"
#include "main_program/ui/progress/progress_control_ids.h"
#include "shared/settings/settings_key.h"
#include "tests/ui_progress/progress_window_fixture.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

using namespace std::chrono_literals;
using test::ProgressWindowTest;
using test::WaitUntil;

// Binary mode keeps the \r\n line ends as they are, so texts compare byte for byte. A file that
// cannot be opened gives an empty string, so a polling caller simply tries again.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LinkExport, ATextExtensionIsAddedUnlessThereIsOne)
{
    // Of these endings only .txt counts, in either case of letters: links.csv becomes
    // links.csv.txt, and the dot in the folder name a.d is not taken for an extension.
    const struct {
        const char* chosen;
        const char* written;
    } kCases[] = {
        {"/home/a/links", "/home/a/links.txt"},   {"/home/a/links.txt", "/home/a/links.txt"},
        {"/home/a/links.TXT", "/home/a/links.TXT"}, {"/home/a/links.csv", "/home/a/links.csv.txt"},
        {"/home/a.d/links", "/home/a.d/links.txt"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(c.written, WithTextExtension(c.chosen));
    }
}

TEST(LinkExport, TheDialogStartsInTheExportFolderElseDocumentsElseBrowseDir)
{
    // The default file name is expected below before one is stored, so no value of an earlier test
    // may be left.
    SettingsKey().DeleteKeyTree();
    ASSERT_TRUE(SettingsKey().WriteString(settings::kBrowseDir, "/srv/pics/"));
    ASSERT_TRUE(SettingsKey().WriteString(settings::kExpPath, "/srv/lists"));
    EXPECT_EQ("/srv/lists", ExportStartFolder());
    EXPECT_EQ("HarvexaFileLinks.txt", ExportFileName());
    ASSERT_TRUE(SettingsKey().WriteString(settings::kListFileName, "mine.txt"));
    EXPECT_EQ("mine.txt", ExportFileName());

    test::TempDir home;
    const std::string oldHome = std::getenv("HOME");
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
    // An empty export path counts as none, so the choice falls to the documents folder and, while
    // this home has none, to the browse folder.
    ASSERT_TRUE(SettingsKey().WriteString(settings::kExpPath, ""));
    EXPECT_EQ("/srv/pics/", ExportStartFolder()) << "no documents folder in this home";
    // The folder is looked for at each call: creating it is enough to put it ahead of the browse
    // folder, which is still set.
    std::filesystem::create_directory(home.path() / "Documents");
    EXPECT_EQ(home.File("Documents"), ExportStartFolder());
    setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(ProgressWindowTest, TheSideBarsExportWritesTheRemainingQueue)
{
    // The held body keeps the job on its first file, so the queue stays the same for both exports.
    Serve("/held.bin", HeldReply());
    const auto window = MakeWindow({Entry("/held.bin"), Entry("/b.bin"), Entry("/c.bin")});
    const std::vector<std::string> urls = {server_.Url("/held.bin"), server_.Url("/b.bin"), server_.Url("/c.bin")};
    // The file still being downloaded counts as remaining, so all three URLs are expected, each
    // ended by \r\n.
    const std::string expected = urls[0] + "\r\n" + urls[1] + "\r\n" + urls[2] + "\r\n";
    ASSERT_TRUE(SettingsKey().WriteString(settings::kExpPath, downloads_.path().string()));
    export_.answer = downloads_.File("links");
    Run(*window, [&] {
        ASSERT_TRUE(side_bar_.RequestExport());
        // The condition never holds, so this waits out the full 1300 ms while events go on. It
        // also carries the window past its first second, so the next request is accepted.
        WaitUntil([] { return false; }, 1300ms);
        EXPECT_TRUE(export_.asked.empty()) << "a request in the window's first second is ignored";

        ASSERT_TRUE(side_bar_.RequestExport());
        // The dialog answered with "links", so the file to look for already has the added
        // extension.
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(downloads_.File("links.txt")); }));
        ASSERT_EQ(1u, export_.asked.size());
        EXPECT_EQ(downloads_.path().string(), export_.asked[0].startFolder);
        EXPECT_EQ("HarvexaFileLinks.txt", export_.asked[0].fileName);
        // The file can exist before its text is complete, so the contents are polled as well.
        EXPECT_TRUE(WaitUntil([&] { return FileText(downloads_.File("links.txt")) == expected; }));

        ASSERT_TRUE(side_bar_.RequestExport());
        EXPECT_TRUE(WaitUntil([&] { return FileText(downloads_.File("links.txt")) == expected + "\r\n" + expected; }))
            << "a second export appends after a blank line";
        EXPECT_EQ("links", export_.asked.back().fileName) << "the name chosen last time is proposed";
    });
    EXPECT_EQ(downloads_.path().string(), SettingsKey().ReadString(settings::kExpPath, ""));
    // The name is stored as it was chosen, without the .txt added for writing.
    EXPECT_EQ("links", SettingsKey().ReadString(settings::kListFileName, ""));
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ProgressWindowTest, AnExportFileThatCannotBeWrittenIsReportedAndNothingIsRemembered)
{
    Serve("/held.bin", HeldReply());
    const auto window = MakeWindow({Entry("/held.bin")});
    ASSERT_TRUE(SettingsKey().WriteString(settings::kExpPath, "/srv/lists"));
    // The parent folders do not exist, so the file cannot be created.
    export_.answer = downloads_.File("no/such/folder/links.txt");
    Run(*window, [&] {
        WaitUntil([] { return false; }, 1100ms);
        ASSERT_TRUE(side_bar_.RequestExport());
        EXPECT_TRUE(WaitUntil([&] { return !boxes_.shown.empty(); }));
    });
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(MessageCaption::ApplicationName, boxes_.shown[0].caption);
    EXPECT_NE(std::string::npos, boxes_.shown[0].text.find("links.txt")) << boxes_.shown[0].text;
    EXPECT_EQ("/srv/lists", SettingsKey().ReadString(settings::kExpPath, ""));
    // The odd default tells a name that was never stored from one stored as empty.
    EXPECT_EQ("<unset>", SettingsKey().ReadString(settings::kListFileName, "<unset>"));
}

TEST_F(ProgressWindowTest, ASecondWindowHandsItsQueueToTheRunningJob)
{
    Serve("/held.bin", HeldReply());
    const auto owner = MakeWindow({Entry("/held.bin"), Entry("/b.bin")});
    std::unique_ptr<CDownloadProgressDlg> second;
    Run(*owner, [&] {
        // The first job must have taken held.bin before the second window starts, so that there is
        // a running job to hand over to.
        ASSERT_TRUE(WaitUntil([&] { return Text(*owner, kIdcCounter) == "Downloading file 1 of 2"; }));
        second = MakeWindow({Entry("/b.bin"), Entry("/c.bin", 2400016), Entry("/d.bin")});
        // This exec() returns although held.bin is still being held: the second window gives its
        // entries away and runs no job itself.
        second->exec();
        EXPECT_TRUE(second->HandedOver());
        EXPECT_FALSE(second->isVisible());
        auto* list = FindControlAs<QTableView>(owner.get(), kIdcRemainingList);
        // Only b.bin was left in the list. The second b.bin is dropped as a duplicate and c.bin
        // and d.bin are added: 1 + 2 = 3 rows, and 2 + 2 = 4 files in the counter.
        EXPECT_TRUE(WaitUntil([&] { return list->model()->rowCount() == 3; })) << "b.bin was queued already";
        EXPECT_TRUE(WaitUntil([&] { return Text(*owner, kIdcCounter) == "Downloading file 1 of 4"; }));
        // New entries go behind b.bin, so row 1 is c.bin. 2400016 / 1048576 is 2.288..., which is
        // cut to 2.28 and not rounded up.
        EXPECT_EQ("2.28 MB", list->model()->index(1, 1).data().toString());
    });
    EXPECT_EQ(4u, owner->Job().QueueLength());
    EXPECT_FALSE(second->IsFinished());
}

}  // namespace
}  // namespace harvexa::ui
