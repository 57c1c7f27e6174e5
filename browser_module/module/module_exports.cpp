/*
 * Implements the exported C functions through which COM and the host use the module. Class
 * requests are looked up in the class table, registration goes to the registration code, and the
 * two host hooks forward to the module services.
 */
#include "platform/com/module_exports.h"

#include "browser_module/dialogs/qt_korvo_down_dialogs.h"
#include "browser_module/korvo_down/module_services.h"
#include "browser_module/module/class_table.h"
#include "browser_module/module/host_seams.h"
#include "browser_module/registration/module_registration.h"
#include "platform/com/module_lock.h"
#include "platform/shell/known_folders.h"

using harvexa::com::CLSID;
using harvexa::com::HRESULT;
using harvexa::com::IID;

namespace {

// The module's own windows unless the host installs others; set as the module is loaded.
harvexa::browser::QtKorvoDownDialogs qt_dialogs;
// The comma expression runs SetDefaultDialogs during loading; the bool exists only to give that
// call a place. It must stay below qt_dialogs, because objects in one file are initialised in the
// order they are defined.
const bool qt_dialogs_installed = (harvexa::browser::SetDefaultDialogs(&qt_dialogs), true);

std::string ThisModulePath() { return harvexa::ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)); }

}  // namespace

extern "C" HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object) {
    if (clsid == nullptr || iid == nullptr || object == nullptr) return harvexa::com::E_POINTER;
    // The first entry with the requested CLSID decides the outcome, and its factory result is
    // returned unchanged, errors included.
    for (const harvexa::browser::ModuleClass& entry : harvexa::browser::ModuleClasses()) {
        if (entry.clsid == *clsid) return entry.create_factory(*iid, object);
    }
    *object = nullptr;
    // The output pointer was cleared first, as COM expects of a failed request.
    return harvexa::com::CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllCanUnloadNow() { return harvexa::com::CanUnloadModule(); }

extern "C" HRESULT DllRegisterServer() {
    // Errors go through Dialogs(), so a host that installed its own windows shows them there.
    return harvexa::browser::RegisterBrowserModule(ThisModulePath(), [](const std::string& error) {
        harvexa::browser::Dialogs().ShowMessage(error, harvexa::browser::Caption::ModuleName);
    });
}

extern "C" HRESULT DllUnregisterServer() { return harvexa::browser::UnregisterBrowserModule(); }

extern "C" void HarvexaSetNavigateHandler(HarvexaNavigateHandler handler, void* context) {
    harvexa::browser::SetNavigateHandler(handler, context);
}

extern "C" void HarvexaSetDialogs(harvexa::browser::IKorvoDownDialogs* dialogs) {
    harvexa::browser::SetDialogs(dialogs);
}
