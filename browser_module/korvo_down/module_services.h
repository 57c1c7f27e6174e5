#pragma once

#include <string>

#include "browser_module/korvo_down/korvo_down_dialogs.h"
#include "browser_module/korvo_down/navigate_handler.h"

// What the objects of the module take from the process that loaded it: where the module
// lies, the windows it shows and the browser it navigates.
namespace harvexa::browser {

// The folder of the loaded module file (no final '/').
std::string ModuleFolder();

// The dialogs installed by the loader, else the module's own default ones, else the windowless ones.
IKorvoDownDialogs& Dialogs();
// What stands in for windows where none can be shown: every question is cancelled, every
// message is written to standard error.
IKorvoDownDialogs& WindowlessDialogs();
void SetDialogs(IKorvoDownDialogs* dialogs);
void SetDefaultDialogs(IKorvoDownDialogs* dialogs);

// Hands `url` to the navigate handler the host installed; S_OK when none is installed.
std::int32_t NavigateBrowser(const std::string& url);
void SetNavigateHandler(HarvexaNavigateHandler handler, void* context);

}  // namespace harvexa::browser
