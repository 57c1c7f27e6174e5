// Registers or unregisters a COM module by calling its exports, as a registration tool does:
//   harvexa_test_register_module MODULE register|unregister
// Prints the HRESULT; exits 0 when it is a success code.

#include <cstdio>
#include <cstring>

#include <dlfcn.h>

#include "platform/com/module_exports.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "register") != 0 && std::strcmp(argv[2], "unregister") != 0)) {
        std::fprintf(stderr, "Usage: %s MODULE register|unregister\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const bool registering = std::strcmp(argv[2], "register") == 0;
    const auto entry = reinterpret_cast<harvexa::com::DllRegisterServerFunction>(dlsym(
        module, registering ? harvexa::com::kDllRegisterServerSymbol : harvexa::com::kDllUnregisterServerSymbol));
    if (entry == nullptr) {
        std::fprintf(stderr, "%s has no %s\n", argv[1], registering ? "DllRegisterServer" : "DllUnregisterServer");
        return 2;
    }
    const harvexa::com::HRESULT hr = entry();
    std::printf("0x%08X\n", static_cast<unsigned>(hr));
    return harvexa::com::SUCCEEDED(hr) ? 0 : 1;
}
