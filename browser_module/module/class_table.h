#pragma once

#include <span>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace harvexa::browser {

// One creatable class of the module: DllGetClassObject hands out `create_factory`'s factory
// for `clsid`.
struct ModuleClass {
    com::CLSID clsid;
    com::HRESULT (*create_factory)(const com::IID& iid, void** object);
};

std::span<const ModuleClass> ModuleClasses();

}  // namespace harvexa::browser
