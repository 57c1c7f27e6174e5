/*
 * Takes real downloads from the hand-off of a page to the files on disk, through the picker, the
 * file-exists prompt and the closing notice. OpenPicker fills a JSON snapshot of the controls and
 * a window id: the snapshot is for reading text and positions, the id for sending keys and clicks.
 * The notice helper expects one zero exit code for each OpenPicker so far, so the two are called
 * in pairs. Helper calls are wrapped in ASSERT_NO_FATAL_FAILURE because a fatal failure inside a
 * helper returns only from that helper.
 */
#include <gtest/gtest.h>

#include "platform/shell/byte_size.h"
#include "shared/settings/settings_key.h"
#include "tests/e2e/download_fixture.h"
#include "tests/support/http_server/generated_body.h"

namespace harvexa::test {
namespace {

using nlohmann::json;

TEST_F(DownloadEndToEndTest, HandedOffLinksAreListedWithSizesAndEnterDownloadsThem) {
    json picker;
    std::string window;
    ASSERT_NO_FATAL_FAILURE(OpenPicker(picker, window));

    const json list = Control(picker, kLinkListId);
    ASSERT_EQ(list["rows"].size(), site.files().size()) << list.dump(1);
    for (std::size_t i = 0; i < site.files().size(); ++i) {
        const auto& file = site.files()[i];
        SCOPED_TRACE(file.name);
        const json& row = list["rows"][i];
        EXPECT_EQ(row["cells"][0], site.FileUrl(file.name));
        EXPECT_EQ(row["cells"][1], StrFormatByteSizeA(file.size));
        // The fallback is false, so a row that reports no check state fails too.
        EXPECT_EQ(row.value("checked", false), true);
    }
    // The page links notes.txt, but it is not among the site's files. No request at all shows that
    // it was left out before sizes were asked for.
    EXPECT_EQ(site.RequestsFor("notes.txt"), 0u);
    EXPECT_TRUE(Control(picker, kDownloadSelectedId).value("focus", false)) << "Download Selected has the focus";

    ASSERT_TRUE(windows.SendKeys(window, {"Return"}));
    ASSERT_NO_FATAL_FAILURE(ExpectNoticeOfAllFilesThenClose());
    for (const auto& file : site.files()) ExpectDownloaded(file.name, file);
    EXPECT_EQ(SettingsKey().ReadString(settings::kBrowseDir, ""), downloads.string() + "/");
}

TEST_F(DownloadEndToEndTest, ASecondRunPromptsForTheExistingFilesAndAutoRenameAllNumbersThem) {
    json picker;
    std::string window;
    ASSERT_NO_FATAL_FAILURE(OpenPicker(picker, window));
    ASSERT_TRUE(windows.SendKeys(window, {"Return"}));
    ASSERT_NO_FATAL_FAILURE(ExpectNoticeOfAllFilesThenClose());

    // The first run left all three files in the folder, so this job meets an existing file at
    // once.
    ASSERT_NO_FATAL_FAILURE(OpenPicker(picker, window));
    ASSERT_TRUE(windows.SendKeys(window, {"Return"}));
    json prompt;
    ASSERT_TRUE(probe.WaitForWindow(
        kFileExistsTitle, "it is shown", [](const json&) { return true; }, prompt));
    EXPECT_NE(ControlText(prompt, kFileExistsMessageId).find("archive.zip"), std::string::npos) << prompt.dump(1);
    std::string prompt_window;
    ASSERT_TRUE(windows.WaitFor(kFileExistsTitle, prompt_window));
    // "Auto-rename" has the focus; "Auto-rename All" is four buttons on in the tab order.
    ASSERT_TRUE(windows.SendKeys(prompt_window, {"Tab", "Tab", "Tab", "Tab", "space"}));
    // This is the second hand-off, so two zero exit codes are expected here.
    ASSERT_NO_FATAL_FAILURE(ExpectNoticeOfAllFilesThenClose());

    // The number runs on through the job and does not restart at 0001 for each file name.
    const char* numbered[] = {"[0001] archive.zip", "[0002] manual.pdf", "[0003] photo.jpg"};
    for (std::size_t i = 0; i < site.files().size(); ++i) {
        ExpectDownloaded(site.files()[i].name, site.files()[i]);
        ExpectDownloaded(numbered[i], site.files()[i]);
    }
    // Three originals and three numbered copies; a leftover partial file would make it more than
    // 6.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads), {}), 6);
    EXPECT_TRUE(windows.VisibleTitles().empty());
}

// The top-level row of the folder tree with that name, as the probe last saw it.
json TreeRow(const json& picker, const std::string& name) {
    const json tree = Control(picker, kFolderTreeId);
    // A tree without rows is read as an empty list, so the result is null, as it is when no name
    // matches.
    for (const json& row : tree.value("rows", json::array()))
        if (row["cells"][0] == name) return row;
    return nullptr;
}

std::function<bool(const json&)> DestinationShows(const std::string& text) {
    // The text is captured by value, so the returned function does not depend on the caller's
    // string staying alive.
    return [text](const json& picker) { return ControlText(picker, kDestinationId) == text; };
}

TEST_F(DownloadEndToEndTest, AFolderClickedInTheTreeIsTheDestinationAndDownloadSelectedSavesThere) {
    const std::filesystem::path home = display.home();
    // Starting in Documents makes the first click on Home a real change of destination.
    std::filesystem::create_directory(home / "Documents");
    ASSERT_TRUE(SettingsKey().WriteString(settings::kBrowseDir, (home / "Documents").string() + "/"));
    json picker;
    std::string window;
    ASSERT_NO_FATAL_FAILURE(OpenPicker(picker, window));
    ASSERT_TRUE(probe.WaitForWindow(kPickerTitle, "the box shows Documents",
                                    DestinationShows((home / "Documents").string() + "/"), picker));

    // Folder paths end in a slash, while "Computer" is no folder and leaves the box empty. The
    // last click goes back to Home so that the download has a folder to save in.
    const struct {
        const char* item;
        std::string destination;
    } kClicks[] = {
        {"Home", home.string() + "/"},
        {"File System", "/"},
        {"Computer", ""},
        {"Home", home.string() + "/"},
    };
    for (const auto& click : kClicks) {
        SCOPED_TRACE(click.item);
        ASSERT_TRUE(windows.ClickInside(window, TreeRow(picker, click.item)["rect"])) << picker.dump(1);
        // The wait also refreshes the snapshot, so the next click uses the row positions as they
        // are after this one.
        ASSERT_TRUE(probe.WaitForWindow(kPickerTitle, "the box shows \"" + click.destination + "\"",
                                        DestinationShows(click.destination), picker, std::chrono::seconds(5)));
    }

    ASSERT_TRUE(windows.ClickInside(window, Control(picker, kDownloadSelectedId)["rect"]));
    ASSERT_NO_FATAL_FAILURE(ExpectNoticeOfAllFilesThenClose());
    for (const auto& file : site.files()) {
        SCOPED_TRACE(file.name);
        EXPECT_TRUE(FileHoldsGeneratedBytes((home / file.name).string(), file.seed, file.size));
        EXPECT_FALSE(std::filesystem::exists(home / "Documents" / file.name));
    }
    // The setting began as Documents, so this shows that the clicked folder was stored.
    EXPECT_EQ(SettingsKey().ReadString(settings::kBrowseDir, ""), home.string() + "/");
}

}  // namespace
}  // namespace harvexa::test
