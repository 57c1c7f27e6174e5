/*
 * Keeps the process-wide hooks through which the module reaches its windows and the browser. The
 * setters only store pointers, and Dialogs and NavigateBrowser look at them on every call, so a
 * change counts from the next call on. Without any hook the module still works: questions are
 * cancelled and navigation succeeds without effect.
 */
#include "browser_module/korvo_down/module_services.h"

#include <cstdio>

#include "platform/com/hresult.h"
#include "platform/shell/known_folders.h"

namespace harvexa::browser {

namespace {

class NoDialogs final : public IKorvoDownDialogs {
public:
    std::optional<std::string> AskSubFolderName(const std::string&, const FolderNameCheck&) override {
        return std::nullopt;
    }
    bool AskYesNo(const std::string&, Caption) override { return false; }
    std::optional<std::string> AskOpenFile(const OpenFileRequest&) override { return std::nullopt; }
    void ShowMessage(const std::string& text, Caption) override { std::fprintf(stderr, "Harvexa.so: %s\n", text.c_str()); }
};

// Neither object is owned here. Null means that this step of the choice in Dialogs is skipped.
IKorvoDownDialogs* installed_dialogs = nullptr;
IKorvoDownDialogs* default_dialogs = nullptr;

HarvexaNavigateHandler navigate_handler = nullptr;
void* navigate_context = nullptr;

}  // namespace

// The address of a function compiled into this module identifies the module's file, not the host's
// program.
std::string ModuleFolder() { return harvexa::ModuleFolder(reinterpret_cast<const void*>(&ModuleFolder)); }

IKorvoDownDialogs& WindowlessDialogs() {
    // Built on the first call, so it is ready even while other static objects are being
    // initialised.
    static NoDialogs no_dialogs;
    return no_dialogs;
}

IKorvoDownDialogs& Dialogs() {
    if (installed_dialogs != nullptr) return *installed_dialogs;
    if (default_dialogs != nullptr) return *default_dialogs;
    return WindowlessDialogs();
}

void SetDialogs(IKorvoDownDialogs* dialogs) { installed_dialogs = dialogs; }
void SetDefaultDialogs(IKorvoDownDialogs* dialogs) { default_dialogs = dialogs; }

std::int32_t NavigateBrowser(const std::string& url) {
    if (navigate_handler == nullptr) return com::S_OK;
    return navigate_handler(navigate_context, url.c_str());
}

void SetNavigateHandler(HarvexaNavigateHandler handler, void* context) {
    // The context is not interpreted here; it goes back to the handler as its first argument.
    navigate_handler = handler;
    navigate_context = context;
}

}  // namespace harvexa::browser
