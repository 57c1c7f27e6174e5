#pragma once

namespace harvexa::ids {

// The named socket under which every browser host announces itself to the main program; each
// host's instance is its process id.
inline constexpr const char* kBrowserHostSocketName = "HarvexaHost";

}  // namespace harvexa::ids
