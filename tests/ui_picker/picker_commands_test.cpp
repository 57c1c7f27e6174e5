/*
 * Presses the picker's buttons and checks what follows: the ticks, the message boxes and the job
 * handed to the recording job window. A test first offers its links, then opens the picker, which
 * takes them in as rows, and in most cases waits for the size query before it touches the ticks.
 * The wait matters because the query applies the size rules too and could untick a row after the
 * test has set it. Sizes come from a scripted local server or, where large ones are needed, from
 * local files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main_program/folders/recent_folders.h"
#include "shared/settings/settings_key.h"
#include "tests/ui_picker/picker_fixture.h"

namespace harvexa::test {
namespace {

// Adds to the fixture what the command tests share. Local files let the size query meet a size of
// 250 MB without a reply body of that length.
class PickerCommands : public PickerFixture {
protected:
    // A local file of `size` bytes (sparse), offered as a file:// link.
    void OfferLocalFile(const std::string& name, std::uintmax_t size)
    {
        const std::string path = files_.File(name);
        // resize_file() needs an existing file, so an empty one is made first.
        std::ofstream(path).close();
        std::filesystem::resize_file(path, size);
        Offer("file://" + path);
    }

    void Press(int id) { Button(id)->click(); }

    std::vector<bool> Ticks() const
    {
        std::vector<bool> ticks;
        for (int row = 0; row < RowCount(); ++row) {
            ticks.push_back(Ticked(row));
        }
        return ticks;
    }

    TempDir files_;
};

TEST_F(PickerCommands, SelectAllAndDeselectAllSetEveryTick)
{
    ScriptedHttpServer server(SizedFiles({{"/a.zip", 10}, {"/b.zip", 10}, {"/c.zip", 10}}));
    for (const char* path : {"/a.zip", "/b.zip", "/c.zip"}) {
        Offer(server.Url(path));
    }
    Open();
    ASSERT_TRUE(WaitForSizes());

    Press(ui::CLinkPickerDlg::kDeselectAllId);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Ticks());
    // One tick set by hand tells setting from toggling: a toggle would turn false, true, false
    // into true, false, true.
    SetTicked(1, true);
    EXPECT_EQ((std::vector<bool>{false, true, false}), Ticks());
    Press(ui::CLinkPickerDlg::kSelectAllId);
    EXPECT_EQ((std::vector<bool>{true, true, true}), Ticks());
}

TEST_F(PickerCommands, SizeFilterUnticksKnownSizesOutsideTheRulesAndCountsThem)
{
    struct Rule { const char* name; std::uint32_t value; };
    struct Case {
        const char* name;
        std::vector<Rule> rules;
        int deselected;
        // Of empty.zip, 500, 2000, 300000 and 262144001 bytes; the last is unticked by hand.
        std::vector<bool> ticks;
    };
    // A type of 0 counts the limit in KB and 1 in MB. 250 MB is 262144000 bytes, so the last file
    // is one byte over it; 250 KB is 256000 bytes, so 300000 is over that. The file of 0 bytes
    // stays ticked even under "at least 1 KB", because a size of 0 stands for an unknown one. In
    // the third case 500, 300000 and 262144001 fall outside, which gives 3 although the last row
    // was unticked beforehand.
    const Case kCases[] = {
        {"at most 250 MB", {{settings::kGraterOn, 1}, {settings::kGraterSize, 250}, {settings::kGraterType, 1}},
         1, {true, true, true, true, false}},
        {"at least 1 KB", {{settings::kSmallerOn, 1}, {settings::kSmallerSize, 1}, {settings::kSmallerType, 0}},
         1, {true, false, true, true, false}},
        {"1 KB to 250 KB",
         {{settings::kGraterOn, 1}, {settings::kGraterSize, 250}, {settings::kGraterType, 0},
          {settings::kSmallerOn, 1}, {settings::kSmallerSize, 1}, {settings::kSmallerType, 0}},
         3, {true, false, true, false, false}},
        // 4096 MB does not wrap to 0: no file here is above it.
        {"at most 4096 MB", {{settings::kGraterOn, 1}, {settings::kGraterSize, 4096}, {settings::kGraterType, 1}},
         0, {true, true, true, true, false}},
    };
    OfferLocalFile("empty.zip", 0);
    OfferLocalFile("small.zip", 500);
    OfferLocalFile("kilo.zip", 2000);
    OfferLocalFile("mid.zip", 300000);
    OfferLocalFile("huge.zip", 262144001);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Rules of the case before must go: with the 250 MB limit left over, the second case would
        // report 2 files instead of 1.
        RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, settings::kSettingsKeyPath);
        for (const Rule& rule : c.rules) {
            SettingsKey().WriteDword(rule.name, rule.value);
        }
        messages_.shown.clear();
        // The fake intake keeps its links, so each round builds a new picker with the same five
        // rows.
        Open();
        ASSERT_TRUE(WaitForSizes());
        EXPECT_EQ("500 bytes", SizeText(1));
        // The query has judged each row already; the filter counts rows unticked before, too.
        Press(ui::CLinkPickerDlg::kSelectAllId);
        SetTicked(4, false);

        Press(ui::CLinkPickerDlg::kSizeFilterId);

        EXPECT_EQ(c.ticks, Ticks());
        ASSERT_EQ(1u, messages_.shown.size());
        EXPECT_EQ(std::to_string(c.deselected) +
                      " file(s) deselected according to the file size filter. Go to the program's "
                      "settings to make adjustments if necessary.",
                  messages_.shown[0].text);
        EXPECT_EQ(ui::MessageCaption::ApplicationName, messages_.shown[0].caption);
    }
}

TEST_F(PickerCommands, IllegalFolderKeepsThePickerAsItWas)
{
    ScriptedHttpServer server(SizedFiles({{"/a.zip", 10}, {"/b.zip", 10}}));
    Offer(server.Url("/a.zip"));
    Offer(server.Url("/b.zip"));
    Open();
    ASSERT_TRUE(WaitForSizes());
    // Focus is checked below, and a control gets it just in the active window.
    ASSERT_TRUE(Activate());
    SetTicked(1, false);

    // None of these starts with a slash: the list has an empty text, a relative path, drive and
    // share names, a tilde, and an absolute path behind a blank.
    const char* kDestinations[] = {"", "Downloads/", "C:", "D:\\Downloads", "\\\\server\\share", "~/Downloads",
                                   " /home/a/"};
    for (const char* destination : kDestinations) {
        SCOPED_TRACE(destination);
        messages_.shown.clear();
        SetDestination(destination);
        // Focus is moved off the box first, so finding it there afterwards shows that the refusal
        // put it back.
        Button(ui::CLinkPickerDlg::kDownloadSelectedId)->setFocus();

        Press(ui::CLinkPickerDlg::kDownloadSelectedId);

        ASSERT_EQ(1u, messages_.shown.size());
        EXPECT_EQ("Illegal folder", messages_.shown[0].text);
        EXPECT_EQ(ui::MessageCaption::ApplicationName, messages_.shown[0].caption);
        EXPECT_TRUE(DestinationHasFocus());
        EXPECT_TRUE(picker_->isVisible());
        EXPECT_EQ((std::vector<bool>{true, false}), Ticks());
        EXPECT_EQ(destination, Destination()->currentText().toStdString());
    }
    EXPECT_EQ(0, jobs_.runs);
    // A refused folder must not enter the recent folders either.
    EXPECT_TRUE(LoadRecentFolders(MainProgramProfile()).empty());
}

TEST_F(PickerCommands, DownloadSelectedRunsTheJobOfTheTickedRowsWhileHidden)
{
    ScriptedHttpServer server(SizedFiles({{"/a.zip", 1500}, {"/b%20c.zip", 20}, {"/d.pdf", 30}}));
    Offer(server.Url("/a.zip"), "http://site/one.html");
    Offer(server.Url("/b%20c.zip"), "");
    Offer(server.Url("/d.pdf"), "http://site/two.html");
    grab_.fail = true;  // the side bar cannot be opened: the download goes on
    Open();
    ASSERT_TRUE(WaitForSizes());
    // A row unticked and ticked again has to count like one that was left alone.
    SetTicked(0, false);
    SetTicked(0, true);
    SetTicked(2, false);
    SetDestination("/srv/dest");

    Press(ui::CLinkPickerDlg::kDownloadSelectedId);

    ASSERT_EQ(1, jobs_.runs);
    // The recorder starts with picker_visible set to true, so false can come just from RunJob()
    // having met a hidden picker.
    EXPECT_FALSE(jobs_.picker_visible);
    EXPECT_EQ(1, grab_.bars_shown);
    ASSERT_EQ(2u, jobs_.entries.size());
    EXPECT_EQ(server.Url("/a.zip"), jobs_.entries[0].url);
    EXPECT_EQ("/srv/dest/a.zip", jobs_.entries[0].local_path);
    EXPECT_EQ("http://site/one.html", jobs_.entries[0].referer);
    EXPECT_EQ(1500u, jobs_.entries[0].size);
    EXPECT_EQ(server.Url("/b%20c.zip"), jobs_.entries[1].url);
    // The escape is decoded for the file name alone, while the URL keeps its %20. The slash
    // missing after the typed folder is added when the path is joined.
    EXPECT_EQ("/srv/dest/b c.zip", jobs_.entries[1].local_path);
    EXPECT_EQ("", jobs_.entries[1].referer);
    EXPECT_EQ(20u, jobs_.entries[1].size);

    EXPECT_EQ(QDialog::Accepted, picker_->result());
    EXPECT_FALSE(picker_->isVisible());
    // Both stores keep the folder as it was typed, without the added slash.
    EXPECT_EQ(std::vector<std::string>{"/srv/dest"}, LoadRecentFolders(MainProgramProfile()));
    EXPECT_EQ("/srv/dest", SettingsKey().ReadString(settings::kBrowseDir, ""));
}

TEST_F(PickerCommands, NoTickedRowGivesAnEmptyJob)
{
    ScriptedHttpServer server(SizedFiles({{"/a.zip", 10}}));
    Offer(server.Url("/a.zip"));
    Open();
    Press(ui::CLinkPickerDlg::kDeselectAllId);
    SetDestination("/srv/dest/");

    Press(ui::CLinkPickerDlg::kDownloadSelectedId);

    // The job window is still called, so an IJobWindow has to cope with an empty list of entries.
    ASSERT_EQ(1, jobs_.runs);
    EXPECT_TRUE(jobs_.entries.empty());
}

TEST_F(PickerCommands, ALongUrlReachesTheJobWhole)
{
    ScriptedHttpServer server;
    // The path has 2105 characters: the slash, 2100 times x and the extension. A fixed buffer of 2
    // KB anywhere on the way would cut it.
    const std::string url = server.Url("/" + std::string(2100, 'x') + ".zip");
    Offer(url);
    Open();
    ASSERT_TRUE(WaitForSizes());
    // Makes the tick independent of what the size query decided about this row.
    Press(ui::CLinkPickerDlg::kSelectAllId);
    SetDestination("/srv/dest/");

    Press(ui::CLinkPickerDlg::kDownloadSelectedId);

    ASSERT_EQ(1u, jobs_.entries.size());
    EXPECT_EQ(url, jobs_.entries[0].url);
}

}  // namespace
}  // namespace harvexa::test
