#pragma once

// What registering the side bar module writes into the browser's entries, and what
// unregistering it removes (its own entries and the browser module's "All Files" entry and
// button). See docs/side-bar.md for the table.

#include <cstdint>
#include <string>

#include "platform/com/hresult.h"

namespace harvexa::side_bar {

// The bar's width: 215 pixels and a vertical scroll bar (Chromium's on Linux is 15).
inline constexpr std::uint32_t kVerticalScrollBarWidth = 15;
inline constexpr std::uint32_t kBarSize = 215 + kVerticalScrollBarWidth;

// `module_path` is the full path of the loaded HarvexaBar.so.
com::HRESULT RegisterSideBar(const std::string& module_path);
com::HRESULT UnregisterSideBar(const std::string& module_path);

}  // namespace harvexa::side_bar
