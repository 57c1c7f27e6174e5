/*
 * The entry points through which COM gets the band's class factory, asks whether the library may
 * be unloaded, and has it registered or unregistered.
 */
#include "platform/com/module_exports.h"

#include "platform/com/class_factory.h"
#include "platform/com/module_lock.h"
#include "platform/shell/known_folders.h"
#include "side_bar/band/band_identifiers.h"
#include "side_bar/band/band_registration.h"
#include "side_bar/band/side_bar_band.h"

using harvexa::com::CLSID;
using harvexa::com::HRESULT;
using harvexa::com::IID;

namespace {

// An exported function's address marks this library, whose path registration writes as the server
// to load.
std::string ThisModulePath() { return harvexa::ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)); }

}  // namespace

extern "C" HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object) {
    if (clsid == nullptr || iid == nullptr || object == nullptr) return harvexa::com::E_POINTER;
    if (*clsid == harvexa::side_bar::kBandClsid) {
        return harvexa::com::CreateClassFactory<harvexa::side_bar::SideBarBand>(*iid, object);
    }
    *object = nullptr;
    // The output is already null, so a caller that overlooks this code finds no stale pointer.
    return harvexa::com::CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllCanUnloadNow() { return harvexa::com::CanUnloadModule(); }

extern "C" HRESULT DllRegisterServer() { return harvexa::side_bar::RegisterSideBar(ThisModulePath()); }

extern "C" HRESULT DllUnregisterServer() { return harvexa::side_bar::UnregisterSideBar(ThisModulePath()); }
