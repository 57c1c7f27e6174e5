#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/display/display_windows.h"
#include "tests/support/display/widget_probe.h"
#include "tests/support/display/xvfb_display.h"

namespace harvexa::test {

inline constexpr char kPickerTitle[] = "Download Harvexa - KorvoComputers";
inline constexpr char kProgressTitle[] = "Download status and remaining files - Download Harvexa - KorvoComputers";
inline constexpr char kFileExistsTitle[] = "Warning";
inline constexpr char kNoticeTitle[] = "Download Harvexa Info";

inline constexpr int kLinkListId = 1001;
inline constexpr int kDownloadSelectedId = 1009;
inline constexpr int kFolderTreeId = 1016;
inline constexpr int kDestinationId = 1037;
inline constexpr int kFileExistsMessageId = 1300;
inline constexpr int kFileExistsOverwriteAllId = 1306;
inline constexpr int kFileExistsSkipAllId = 1307;

// The progress window's lines and buttons.
inline constexpr int kCurrentFileId = 1002;
inline constexpr int kStatusId = 1004;
inline constexpr int kPercentageId = 1006;
inline constexpr int kCounterId = 1007;
inline constexpr int kHideId = 2;
inline constexpr int kPauseId = 1011;
inline constexpr int kSkipId = 1012;
inline constexpr int kAbortId = 1013;

const std::filesystem::path& MainProgram();  // the built "Harvexa"
const std::filesystem::path& GrabProgram();  // the built "HarvexaGrab", beside it

// Runs HarvexaGrab on the page, on the display and with the probe; success once it has handed
// the links to the new picker and ended.
testing::AssertionResult HandOffPage(XvfbDisplay& display, const WidgetProbe& probe, const std::string& page_url,
                                     const std::filesystem::path& log);

// The picker's list holds `rows` rows and none of them waits for its size any more.
std::function<bool(const nlohmann::json&)> EveryRowSized(std::size_t rows);

// Some control of the window shows exactly this text.
bool ShowsText(const nlohmann::json& window, const std::string& text);

}  // namespace harvexa::test
