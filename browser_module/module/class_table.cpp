#include "browser_module/module/class_table.h"

namespace harvexa::browser {

namespace {

constexpr ModuleClass kModuleClasses[] = {
    {com::CLSID{}, nullptr},
};

}  // namespace

std::span<const ModuleClass> ModuleClasses() { return std::span(kModuleClasses).first(0); }

}  // namespace harvexa::browser
