#pragma once

// Finds the module that serves a class, through the registry store as COM does: a ProgID
// names its CLSID in HKEY_CLASSES_ROOT\<ProgID>\CLSID, and the CLSID its module in
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32.

#include <string>
#include <string_view>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace harvexa::host {

struct ClassLocation {
    com::HRESULT hr = com::S_OK;
    com::CLSID clsid{};
    std::string module_path;
    std::string error;  // what failed, for the answer; empty on success
};

// `name` is a CLSID in braces or a ProgID. CO_E_CLASSSTRING for a ProgID that is not
// registered or names no valid CLSID, REGDB_E_CLASSNOTREG for a class without an in-process
// server.
ClassLocation LocateClass(std::string_view name);

}  // namespace harvexa::host
