#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/browser_module/korvo_down_module.h"
#include "tests/e2e/harvexa_windows.h"
#include "tests/support/display/display_windows.h"
#include "tests/support/peers/child_process.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// KorvoDown's own Qt windows in a host process that has no QApplication, on a display of the
// test's own, answered with keys as a user would.
class KorvoDownWindowsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(display_.Start()); }

    ChildProcess& StartHost(const std::vector<std::string>& calls) {
        std::vector<std::string> argv = {KORVO_DOWN_HOST_PROBE, BuiltModulePath().string()};
        argv.insert(argv.end(), calls.begin(), calls.end());
        return display_.Launch(argv, output_, probe_.Environment());
    }
    // The host's report once it has ended.
    std::string Finished(ChildProcess& host) {
        EXPECT_EQ(std::optional<int>(0), host.WaitForExit(std::chrono::seconds(20)));
        return ReadTextFile(output_);
    }
    json Shown(const std::string& title) {
        json window;
        EXPECT_TRUE(probe_.WaitForWindow(title, "it is shown", [](const json&) { return true; }, window));
        return window;
    }

    TempDir dir_;
    const fs::path output_ = dir_.path() / "host.log";
    XvfbDisplay display_{dir_.path()};
    DisplayWindows windows_{display_};
    WidgetProbe probe_{dir_.path() / "probe"};
};

TEST_F(KorvoDownWindowsTest, CreateDirectoryRefusesABadNameAndCreatesTheNextOne) {
    const fs::path parent = dir_.path() / "downloads";
    fs::create_directory(parent);
    ChildProcess& host = StartHost({"CreateSubFolder=" + parent.string(), "SubFolder"});

    const json dialog = Shown("   Create Directory");
    EXPECT_TRUE(ShowsText(dialog, "Create new subfolder in folder:\n" + parent.string())) << dialog.dump(1);
    EXPECT_TRUE(ShowsText(dialog, "New Folder")) << dialog.dump(1);
    std::string window;
    ASSERT_TRUE(windows_.WaitFor("   Create Directory", window));
    ASSERT_TRUE(windows_.SendKeys(window, {"ctrl+a", "b", "a", "d", "question", "Return"}));

    const json refusal = Shown("Harvexa");
    EXPECT_TRUE(ShowsText(refusal, "A folder name cannot contain any of the following characters:\n/ \\ : * ? \" < > |"))
        << refusal.dump(1);
    std::string box;
    ASSERT_TRUE(windows_.WaitFor("Harvexa", box));
    ASSERT_TRUE(windows_.SendKeys(box, {"Return"}));
    ASSERT_TRUE(windows_.WaitUntilClosed(box));
    ASSERT_TRUE(windows_.IsVisible(window)) << "the dialog stays open";
    ASSERT_TRUE(windows_.SendKeys(window, {"ctrl+a", "g", "o", "o", "d", "Return"}));

    const std::string report = Finished(host);
    EXPECT_NE(std::string::npos, report.find("CreateSubFolder -> 0 \n")) << report;
    EXPECT_NE(std::string::npos, report.find("SubFolder -> 0 " + parent.string() + "/good/\n")) << report;
    EXPECT_TRUE(fs::is_directory(parent / "good"));
}

TEST_F(KorvoDownWindowsTest, EscapeCancelsCreateDirectory) {
    ChildProcess& host = StartHost({"CreateSubFolder=" + dir_.path().string()});
    std::string window;
    ASSERT_TRUE(windows_.WaitFor("   Create Directory", window));
    ASSERT_TRUE(windows_.SendKeys(window, {"Escape"}));
    const std::string report = Finished(host);
    EXPECT_NE(std::string::npos, report.find("CreateSubFolder -> 1 \n")) << report;
    EXPECT_FALSE(fs::exists(dir_.path() / "New Folder"));
}

TEST_F(KorvoDownWindowsTest, RemoveFolderAsksAndYesRemovesTheTree) {
    const fs::path tree = dir_.path() / "old downloads";
    fs::create_directories(tree / "sub");
    std::ofstream(tree / "sub" / "a.zip") << "x";
    ChildProcess& host = StartHost({"RemoveFolder=" + tree.string()});

    const json question = Shown("Harvexa");
    EXPECT_TRUE(ShowsText(question, "Are you sure you want to remove folder:\n" + tree.string())) << question.dump(1);
    std::string window;
    ASSERT_TRUE(windows_.WaitFor("Harvexa", window));
    ASSERT_TRUE(windows_.SendKeys(window, {"Return"}));
    const std::string report = Finished(host);
    EXPECT_NE(std::string::npos, report.find("RemoveFolder -> 0 \n")) << report;
    EXPECT_FALSE(fs::exists(tree));
}

TEST_F(KorvoDownWindowsTest, AWaveFileThatCannotPlayIsShownInABox) {
    ChildProcess& host = StartHost({"PlayWave=/nowhere/bell.wav", "bPlayingWave"});
    const json box = Shown("Download Harvexa");
    EXPECT_TRUE(ShowsText(box, "Error playing wave file: /nowhere/bell.wav")) << box.dump(1);
    std::string window;
    ASSERT_TRUE(windows_.WaitFor("Download Harvexa", window));
    ASSERT_TRUE(windows_.SendKeys(window, {"Return"}));
    const std::string report = Finished(host);
    EXPECT_NE(std::string::npos, report.find("PlayWave -> 0 \nbPlayingWave -> 0 0\n")) << report;
}

// Without any display the module shows nothing and the host goes on: questions count as
// cancelled, messages go to standard error.
TEST(KorvoDownWithoutDisplay, QuestionsAreCancelledAndMessagesWritten) {
    TempDir dir;
    ScopedVariable no_x("DISPLAY", std::nullopt);
    ScopedVariable no_wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedVariable no_platform("QT_QPA_PLATFORM", std::nullopt);
    ScopedVariable audio("HARVEXA_AUDIO_DEVICE", "null");
    const ToolResult run = RunTool({KORVO_DOWN_HOST_PROBE, BuiltModulePath().string(),
                                    "CreateSubFolder=" + dir.path().string(), "PlayWave=/nowhere/bell.wav"},
                                   dir.path(), std::chrono::seconds(20));
    EXPECT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("CreateSubFolder -> 1 ")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Error playing wave file: /nowhere/bell.wav")) << run.output;
}

}  // namespace
}  // namespace harvexa::test
