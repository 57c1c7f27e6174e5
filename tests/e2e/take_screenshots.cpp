// Screenshots of the picker, the progress window in the middle of a download, the file-exists
// prompt and the completion notice, taken from real processes on an Xvfb of its own.
//
//     e2e_screenshots <folder>        (scripts/screenshots passes docs/screenshots)

#include <cstdio>
#include <thread>

#include "shared/settings/settings_key.h"
#include "tests/e2e/harvexa_windows.h"
#include "tests/e2e/example_site.h"
#include "tests/support/display/display_windows.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

using nlohmann::json;

// Time for the last change the probe saw to reach the screen.
constexpr auto kSettle = std::chrono::milliseconds(400);

class Screenshots {
public:
    explicit Screenshots(std::filesystem::path out) : out_(std::move(out)) {}

    testing::AssertionResult Take() {
        if (auto started = display_.Start(); !started) return started;
        // In the programs' own home, so the folder tree shows it below Home.
        downloads_ = display_.home() / "Downloads";
        std::filesystem::create_directories(downloads_);
        // A file the job finds already there brings the prompt.
        WriteTextFile(downloads_ / "manual.pdf", "an earlier copy\n");
        SettingsKey().WriteString(settings::kBrowseDir, downloads_.string() + "/");
        SettingsKey().WriteDword(settings::kSfAction, 0);

        if (auto handed = HandOffPage(display_, probe_, site_.PageUrl(), dir_.path() / "grab.log"); !handed)
            return handed;
        json seen;
        if (auto sized =
                probe_.WaitForWindow(kPickerTitle, "every row has its size", EveryRowSized(site_.PickerRows()), seen);
            !sized)
            return sized;
        std::string picker;
        if (auto shot = Shoot(kPickerTitle, "picker.png", picker); !shot) return shot;
        if (auto keys = windows_.SendKeys(picker, {"Return"}); !keys) return keys;

        auto mid_download = [](const json& window) {
            for (const auto& control : window["controls"]) {
                const int value = control.value("value", -1);
                if (value > 0 && value < 100) return true;
            }
            return false;
        };
        if (auto held = probe_.WaitForWindow(kProgressTitle, "the progress bar is part-way", mid_download, seen); !held)
            return held;
        std::string progress;
        if (auto shot = Shoot(kProgressTitle, "progress.png", progress); !shot) return shot;

        std::string prompt;
        if (auto shot = Shoot(kFileExistsTitle, "file-exists.png", prompt); !shot) return shot;
        if (auto keys = windows_.SendKeys(prompt, {"Return"}); !keys) return keys;

        std::string notice;
        if (auto shot = Shoot(kNoticeTitle, "notice.png", notice); !shot) return shot;
        if (auto keys = windows_.SendKeys(notice, {"Return"}); !keys) return keys;
        return display_.WaitUntilEnded(MainProgram());
    }

private:
    testing::AssertionResult Shoot(const char* title, const char* file, std::string& window) {
        json seen;
        if (auto shown = probe_.WaitForWindow(
                title, "it is shown", [](const json&) { return true; }, seen, std::chrono::seconds(60));
            !shown)
            return shown;
        if (auto found = windows_.WaitFor(title, window); !found) return found;
        std::this_thread::sleep_for(kSettle);
        if (auto shot = windows_.Screenshot(window, out_ / file); !shot) return shot;
        std::printf("%s\n", (out_ / file).c_str());
        return testing::AssertionSuccess();
    }

    std::filesystem::path out_;
    TempDir dir_;
    std::filesystem::path downloads_;
    XvfbDisplay display_{dir_.path()};
    DisplayWindows windows_{display_};
    WidgetProbe probe_{dir_.path() / "probe"};
    // The bundled example, its first file held long enough to be seen half-way.
    ExampleSite site_{"archive.zip", std::chrono::seconds(4)};
};

}  // namespace
}  // namespace harvexa::test

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_screenshots <folder>\n");
        return 2;
    }
    // The programs inherit this: a registry store and object namespace of this run only.
    harvexa::test::TempDir store;
    setenv("HARVEXA_REGISTRY", store.File("registry.sqlite").c_str(), 1);
    setenv("HARVEXA_OBJECT_NAMESPACE", ("screenshots-" + std::to_string(getpid())).c_str(), 1);
    std::filesystem::create_directories(argv[1]);
    const auto taken = harvexa::test::Screenshots(argv[1]).Take();
    if (!taken) std::fprintf(stderr, "%s\n", taken.message());
    return taken ? 0 : 1;
}
