#include "platform/com/module_exports.h"

#include "browser_module/module/class_table.h"
#include "platform/com/module_lock.h"

using harvexa::com::CLSID;
using harvexa::com::HRESULT;
using harvexa::com::IID;

extern "C" HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object) {
    if (clsid == nullptr || iid == nullptr || object == nullptr) return harvexa::com::E_POINTER;
    for (const harvexa::browser::ModuleClass& entry : harvexa::browser::ModuleClasses()) {
        if (entry.clsid == *clsid) return entry.create_factory(*iid, object);
    }
    *object = nullptr;
    return harvexa::com::CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllCanUnloadNow() { return harvexa::com::CanUnloadModule(); }

extern "C" HRESULT DllRegisterServer() { return harvexa::com::E_NOTIMPL; }

extern "C" HRESULT DllUnregisterServer() { return harvexa::com::E_NOTIMPL; }
