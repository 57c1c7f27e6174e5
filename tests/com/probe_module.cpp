#include "platform/com/class_factory.h"
#include "platform/com/module_exports.h"

// A module with one class, built twice under different CLSIDs, loaded as the host loads modules.

using namespace harvexa::com;

namespace {

class Probe final : public ComObject<IUnknown> {};

constexpr CLSID kProbeClsid = MakeGuid(HARVEXA_PROBE_CLSID);

}  // namespace

HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object) {
    if (clsid == nullptr || iid == nullptr || object == nullptr) return E_POINTER;
    if (*clsid != kProbeClsid) {
        *object = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return CreateClassFactory<Probe>(*iid, object);
}

HRESULT DllCanUnloadNow() { return CanUnloadModule(); }

HRESULT DllRegisterServer() { return S_OK; }

HRESULT DllUnregisterServer() { return S_OK; }
