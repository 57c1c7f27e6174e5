#include "browser_module/module/class_table.h"

#include "browser_module/korvo_down/korvo_down.h"
#include "platform/com/class_factory.h"
#include "shared/identifiers/fixed_identifiers.h"

namespace harvexa::browser {

namespace {

// A class joins the module with one line here (and its registration entries).
constexpr ModuleClass kModuleClasses[] = {
    {ids::kKorvoDownClsid, &com::CreateClassFactory<KorvoDown>},
};

}  // namespace

std::span<const ModuleClass> ModuleClasses() { return kModuleClasses; }

}  // namespace harvexa::browser
