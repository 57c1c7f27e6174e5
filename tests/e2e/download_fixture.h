#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/shell/byte_size.h"
#include "shared/settings/settings_key.h"
#include "tests/e2e/harvexa_windows.h"
#include "tests/e2e/sample_site.h"
#include "tests/support/display/display_windows.h"
#include "tests/support/http_server/generated_body.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// The picker, the progress window, the file-exists prompt and the notice of real Harvexa
// processes started by HarvexaGrab, driven with keys and the mouse on a display of the test's own.
class DownloadEndToEndTest : public testing::Test {
protected:
    DownloadEndToEndTest() : DownloadEndToEndTest("", std::chrono::milliseconds(0)) {}
    // The site's `slow_file` pauses half-way for `hold`.
    DownloadEndToEndTest(const std::string& slow_file, std::chrono::milliseconds hold)
        : site{{{"archive.zip", 5000, 1}, {"manual.pdf", 3000, 2}, {"photo.jpg", 1536, 3}}, slow_file, hold} {}

    void SetUp() override {
        ASSERT_TRUE(display.Start());
        std::filesystem::create_directory(downloads);
        ASSERT_TRUE(SettingsKey().WriteString(settings::kBrowseDir, downloads.string() + "/"));
        ASSERT_TRUE(SettingsKey().WriteDword(settings::kSfAction, 0));
    }

    // Hands the page off and waits for the picker with every size filled in.
    void OpenPicker(nlohmann::json& picker, std::string& window) {
        ASSERT_TRUE(
            HandOffPage(display, probe, site.PageUrl(), dir.path() / ("grab-" + std::to_string(++runs) + ".log")));
        ASSERT_TRUE(
            probe.WaitForWindow(kPickerTitle, "every row has its size", EveryRowSized(site.files().size()), picker));
        ASSERT_TRUE(windows.WaitFor(kPickerTitle, window));
        ASSERT_EQ(display.Running(MainProgram()).size(), 1u) << "one picker for each hand-off";
    }

    // The notice of a job that fetched every file of the site; Enter closes it and the program ends.
    void ExpectNoticeOfAllFilesThenClose() {
        ExpectNoticeThenClose(site.files().size(), site.TotalSize());
    }

    // The notice of a job that fetched `files` files of `bytes` bytes; Enter closes it and the program ends.
    void ExpectNoticeThenClose(std::size_t files, std::uint64_t bytes) {
        nlohmann::json notice;
        ASSERT_TRUE(probe.WaitForWindow(
            kNoticeTitle, "it is shown", [](const nlohmann::json&) { return true; }, notice));
        EXPECT_TRUE(ShowsText(notice, std::to_string(files) + " file(s) downloaded.")) << notice.dump(1);
        EXPECT_TRUE(ShowsText(notice, StrFormatByteSizeA(bytes) + " bytes transferred.")) << notice.dump(1);
        std::string window;
        ASSERT_TRUE(windows.WaitFor(kNoticeTitle, window));
        ASSERT_TRUE(windows.SendKeys(window, {"Return"}));
        ASSERT_TRUE(display.WaitUntilEnded(MainProgram()));
        EXPECT_EQ(display.ExitCodes(MainProgram()), std::vector<int>(runs, 0));
    }

    void ExpectDownloaded(const std::string& local_name, const SampleFile& file) {
        SCOPED_TRACE(local_name);
        EXPECT_TRUE(FileHoldsGeneratedBytes((downloads / local_name).string(), file.seed, file.size));
    }

    TempDir dir;
    std::filesystem::path downloads = dir.path() / "downloads";
    XvfbDisplay display{dir.path()};
    DisplayWindows windows{display};
    WidgetProbe probe{dir.path() / "probe"};
    SampleSite site;
    int runs = 0;
};

}  // namespace harvexa::test
