#pragma once

// The C entry points of a COM module (a shared object): declared here for the module that
// defines them, and as function pointer types and symbol names for the loaders that look them
// up with dlsym (the browser host and the registration program).

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace harvexa::com {

extern "C" {
using DllGetClassObjectFunction = HRESULT (*)(const CLSID* clsid, const IID* iid, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();
}

inline constexpr const char* kDllGetClassObjectSymbol = "DllGetClassObject";
inline constexpr const char* kDllCanUnloadNowSymbol = "DllCanUnloadNow";
inline constexpr const char* kDllRegisterServerSymbol = "DllRegisterServer";
inline constexpr const char* kDllUnregisterServerSymbol = "DllUnregisterServer";

}  // namespace harvexa::com

// Visible even when a module is built with hidden symbols, since the loader finds them by name.
extern "C" {
[[gnu::visibility("default")]] harvexa::com::HRESULT DllGetClassObject(const harvexa::com::CLSID* clsid,
                                                                        const harvexa::com::IID* iid,
                                                                        void** object);
[[gnu::visibility("default")]] harvexa::com::HRESULT DllCanUnloadNow();
[[gnu::visibility("default")]] harvexa::com::HRESULT DllRegisterServer();
[[gnu::visibility("default")]] harvexa::com::HRESULT DllUnregisterServer();
}
