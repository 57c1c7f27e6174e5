#pragma once

// What a host that loads Harvexa.so may install besides calling the four COM exports
// (docs/browser-module.md): the browser navigation behind KorvoDown's Navigate, and windows of
// its own in place of the module's Qt dialogs. Look the functions up with dlsym by name.

#include "browser_module/korvo_down/korvo_down_dialogs.h"
#include "browser_module/korvo_down/navigate_handler.h"

extern "C" {
// A null handler: Navigate does nothing and returns S_OK.
using HarvexaSetNavigateHandlerFunction = void (*)(HarvexaNavigateHandler handler, void* context);
// A null pointer: the module's own Qt windows again. The dialogs must outlive every call.
using HarvexaSetDialogsFunction = void (*)(harvexa::browser::IKorvoDownDialogs* dialogs);

[[gnu::visibility("default")]] void HarvexaSetNavigateHandler(HarvexaNavigateHandler handler, void* context);
[[gnu::visibility("default")]] void HarvexaSetDialogs(harvexa::browser::IKorvoDownDialogs* dialogs);
}

namespace harvexa::browser {

inline constexpr const char* kSetNavigateHandlerSymbol = "HarvexaSetNavigateHandler";
inline constexpr const char* kSetDialogsSymbol = "HarvexaSetDialogs";

}  // namespace harvexa::browser
