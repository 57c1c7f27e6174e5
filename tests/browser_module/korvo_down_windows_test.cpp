/*
 * Runs the module in a separate host process on a private X display and answers its real windows
 * with key presses. A test starts the host with a list of member calls, waits for a window by
 * title, checks its text through the widget probe, sends keys and finally reads the host's report.
 * Each call blocks the host until its window is answered, so a test must close the windows in the
 * order of the calls. In the report 0 is S_OK and 1 is S_FALSE, and a call without a value leaves
 * a blank before the line end. The last test does the same without a display.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "shared/settings/settings_key.h"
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

// The xdotool keys that type `text` (letters, digits and the punctuation of paths).
std::vector<std::string> TypingKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) {
        switch (c) {
        case '/': keys.push_back("slash"); break;
        case '-': keys.push_back("minus"); break;
        case '.': keys.push_back("period"); break;
        case '_': keys.push_back("underscore"); break;
        case ' ': keys.push_back("space"); break;
        // Letters and digits are their own key names; punctuation needs the names above. A
        // character outside both groups is passed on as it is.
        default: keys.push_back(std::string(1, c));
        }
    }
    return keys;
}

// A list of the window shows a row whose first cell is `text`.
std::function<bool(const json&)> ListsRow(const std::string& text) {
    // The text is captured by value because the returned function outlives the argument. Controls
    // without rows and rows without cells simply do not match.
    return [text](const json& window) {
        for (const json& control : window.value("controls", json::array())) {
            for (const json& row : control.value("rows", json::array())) {
                const json cells = row.value("cells", json::array());
                if (!cells.empty() && cells[0] == text) return true;
            }
        }
        return false;
    };
}

// KorvoDown's own Qt windows in a host process that has no QApplication, on a display of the
// test's own, answered with keys as a user would.
class KorvoDownWindowsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(display_.Start()); }

    ChildProcess& StartHost(const std::vector<std::string>& calls) {
        // The probe's command line: its own path, the module to load, then one argument per member
        // call.
        std::vector<std::string> argv = {KORVO_DOWN_HOST_PROBE, BuiltModulePath().string()};
        argv.insert(argv.end(), calls.begin(), calls.end());
        return display_.Launch(argv, output_, probe_.Environment());
    }
    // The host's report once it has ended.
    std::string Finished(ChildProcess& host) {
        // The report is read only after the wait, so that it is complete. It is attached to the
        // exit code check, so a host that hangs or fails shows how far it came.
        const std::optional<int> exit_code = host.WaitForExit(std::chrono::seconds(20));
        const std::string report = ReadTextFile(output_);
        EXPECT_EQ(std::optional<int>(0), exit_code) << report;
        return report;
    }
    json Shown(const std::string& title) {
        json window;
        // The condition accepts the window as soon as it exists; its text is checked by the caller
        // on the returned description.
        EXPECT_TRUE(probe_.WaitForWindow(title, "it is shown", [](const json&) { return true; }, window));
        return window;
    }

    TempDir dir_;
    // Built from dir_, as are the display and the probe, so dir_ has to stay the first member.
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
    // ctrl+a selects the proposed "New Folder", so that the typing replaces it. The name becomes
    // "bad?", refused for its question mark.
    ASSERT_TRUE(windows_.SendKeys(window, {"ctrl+a", "b", "a", "d", "question", "Return"}));

    const json refusal = Shown("Harvexa");
    EXPECT_TRUE(ShowsText(refusal, "A folder name cannot contain any of the following characters:\n/ \\ : * ? \" < > |"))
        << refusal.dump(1);
    std::string box;
    ASSERT_TRUE(windows_.WaitFor("Harvexa", box));
    ASSERT_TRUE(windows_.SendKeys(box, {"Return"}));
    // The box has to be gone before the next keys are sent, so that they do not race with its
    // closing.
    ASSERT_TRUE(windows_.WaitUntilClosed(box));
    ASSERT_TRUE(windows_.IsVisible(window)) << "the dialog stays open";
    ASSERT_TRUE(windows_.SendKeys(window, {"ctrl+a", "g", "o", "o", "d", "Return"}));

    const std::string report = Finished(host);
    EXPECT_NE(std::string::npos, report.find("CreateSubFolder -> 0 \n")) << report;
    // SubFolder gives the new folder with a slash at its end. "CreateSubFolder -> 0 " also ends in
    // the text searched for, but no path follows it there, so the match can only be the second
    // call.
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
    // "New Folder" is the name the dialog proposes, so this is the folder that would exist if
    // Escape had been taken for consent.
    EXPECT_FALSE(fs::exists(dir_.path() / "New Folder"));
}

TEST_F(KorvoDownWindowsTest, RemoveFolderAsksAndYesRemovesTheTree) {
    const fs::path tree = dir_.path() / "old downloads";
    fs::create_directories(tree / "sub");
    // A file inside a subfolder makes sure that the whole tree is removed, which deleting a single
    // empty folder would not do.
    std::ofstream(tree / "sub" / "a.zip") << "x";
    ChildProcess& host = StartHost({"RemoveFolder=" + tree.string()});

    const json question = Shown("Harvexa");
    EXPECT_TRUE(ShowsText(question, "Are you sure you want to remove folder:\n" + tree.string())) << question.dump(1);
    std::string window;
    ASSERT_TRUE(windows_.WaitFor("Harvexa", window));
    // Return presses the default button, so this also pins Yes as the default of the question.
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
    // Both lines are searched for as one text, so the flag must be read right after the failed
    // call. The second 0 is the flag's value, the first its HRESULT.
    EXPECT_NE(std::string::npos, report.find("PlayWave -> 0 \nbPlayingWave -> 0 0\n")) << report;
}

TEST_F(KorvoDownWindowsTest, BrowseWavePathGivesTheFileChosenInTheOpenDialog) {
    const fs::path sounds = dir_.path() / "sounds";
    fs::create_directory(sounds);
    WriteTextFile(sounds / "bell.wav", "RIFF");
    WriteTextFile(sounds / "notes.txt", "x");
    // Two calls open two dialogs one after the other: the first is answered with a file, the
    // second is cancelled.
    ChildProcess& host = StartHost({"BrowseWavePath", "BrowseWavePath"});

    std::string window;
    ASSERT_TRUE(windows_.WaitFor("Open", window));
    std::vector<std::string> keys = TypingKeys((sounds / "bell").string());
    // Put in front so that the typed path replaces whatever name the field holds.
    keys.insert(keys.begin(), "ctrl+a");
    keys.push_back("Return");
    ASSERT_TRUE(windows_.SendKeys(window, keys));
    // Both dialogs are titled "Open". Without this wait the next search could find the first one
    // again and send Escape to it.
    ASSERT_TRUE(windows_.WaitUntilClosed(window));
    ASSERT_TRUE(windows_.WaitFor("Open", window));
    ASSERT_TRUE(windows_.SendKeys(window, {"Escape"}));

    // The name typed without its extension gets "wav".
    const std::string report = Finished(host);
    // The cancelled call gives an empty value with S_OK, the same code as a choice, so a page can
    // tell them apart only by the text.
    EXPECT_NE(std::string::npos, report.find("BrowseWavePath -> 0 " + (sounds / "bell.wav").string() + "\nBrowseWavePath -> 0 \n"))
        << report;
}

TEST_F(KorvoDownWindowsTest, ImportURLsProposesTheLastListAndReportsOneWithoutUrls) {
    const fs::path lists = dir_.path() / "lists";
    fs::create_directory(lists);
    // A readable list with no URL in it, so the import fails for its content and not because the
    // file is missing.
    WriteTextFile(lists / "old links.txt", "nothing to fetch\r\n");
    // Folder and file name are stored apart, the folder with its final slash, and both before the
    // host starts so that its dialog can propose them.
    ASSERT_TRUE(SettingsKey().WriteString("ImpPath", lists.string() + "/"));
    ASSERT_TRUE(SettingsKey().WriteString("ListFileName", "old links.txt"));
    ChildProcess& host = StartHost({"ImportURLs"});

    // Return right away could come before the dialog has read the folder it proposes.
    json dialog;
    ASSERT_TRUE(probe_.WaitForWindow("Open", "it lists the last list", ListsRow("old links.txt"), dialog));
    std::string window;
    ASSERT_TRUE(windows_.WaitFor("Open", window));
    // Accepts the proposed file without typing, so the box that follows also proves that the
    // proposal was a usable path.
    ASSERT_TRUE(windows_.SendKeys(window, {"Return"}));
    const json box = Shown("Download Harvexa");
    EXPECT_TRUE(ShowsText(box, "Failed to import URLs")) << box.dump(1);
    std::string box_window;
    ASSERT_TRUE(windows_.WaitFor("Download Harvexa", box_window));
    ASSERT_TRUE(windows_.SendKeys(box_window, {"Return"}));
    const std::string report = Finished(host);
    EXPECT_NE(std::string::npos, report.find("ImportURLs -> 1 \n")) << report;
}

// Without any display the module shows nothing and the host goes on: questions count as
// cancelled, messages go to standard error.
TEST(KorvoDownWithoutDisplay, QuestionsAreCancelledAndMessagesWritten) {
    TempDir dir;
    ScopedVariable no_x("DISPLAY", std::nullopt);
    ScopedVariable no_wayland("WAYLAND_DISPLAY", std::nullopt);
    // Cleared as well because it can select a Qt platform that needs no display, and then the
    // windows would open after all.
    ScopedVariable no_platform("QT_QPA_PLATFORM", std::nullopt);
    ScopedVariable audio("HARVEXA_AUDIO_DEVICE", "null");
    // The time limit turns a host that waits for an answer nobody can give into a failure instead
    // of a hang.
    const ToolResult run = RunTool({KORVO_DOWN_HOST_PROBE, BuiltModulePath().string(),
                                    "CreateSubFolder=" + dir.path().string(), "PlayWave=/nowhere/bell.wav"},
                                   dir.path(), std::chrono::seconds(20));
    EXPECT_EQ(0, run.exit_code) << run.output;
    // The same 1 that Escape gives in the dialog, so a page cannot tell a missing display from a
    // user who cancelled.
    EXPECT_NE(std::string::npos, run.output.find("CreateSubFolder -> 1 ")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Error playing wave file: /nowhere/bell.wav")) << run.output;
}

}  // namespace
}  // namespace harvexa::test
