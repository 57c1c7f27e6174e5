#pragma once

// The lock count of the loaded module this code is linked into: every live object and
// every LockServer(true) holds one, and DllCanUnloadNow answers S_OK only at zero.
// The symbols are hidden so that two modules in one process never share a count.

#include <cstdint>

#include "platform/com/hresult.h"

namespace harvexa::com {

[[gnu::visibility("hidden")]] void LockModule();
[[gnu::visibility("hidden")]] void UnlockModule();
[[gnu::visibility("hidden")]] std::int32_t ModuleLockCount();

// What a module's DllCanUnloadNow returns: S_OK when nothing holds it, else S_FALSE.
[[gnu::visibility("hidden")]] HRESULT CanUnloadModule();

}  // namespace harvexa::com
