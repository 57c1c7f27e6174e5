// A host as small as a browser's COM runtime: loads the module named first, creates one
// KorvoDown through its exports and calls the members named after it, one per argument
// ("SubFolder", "CreateSubFolder=/srv"), on its main thread. It has no QApplication of its
// own, so any window comes from the module. Prints "<member> -> <HRESULT> <value>" per call.

#include <cstdio>
#include <string>

#include "tests/browser_module/korvo_down_module.h"

int main(int argc, char** argv) {
    using namespace harvexa;
    if (argc < 2) return 2;
    test::LoadedModule module(argv[1]);
    if (!module.loaded()) {
        std::fprintf(stderr, "%s\n", module.error().c_str());
        return 3;
    }
    test::ComRef<com::IDispatch> object = module.CreateKorvoDown();
    if (!object) return 4;
    const test::Script script(object.get());
    for (int i = 2; i < argc; ++i) {
        const std::string call = argv[i];
        const std::size_t equals = call.find('=');
        const std::string member = call.substr(0, equals);
        std::vector<com::Variant> args;
        if (equals != std::string::npos) args.emplace_back(call.substr(equals + 1));
        const test::CallResult result = script.Call(member, std::move(args));
        std::string value;
        if (result.value.type() == com::VarType::String) value = result.value.string_value();
        if (result.value.type() == com::VarType::Long) value = std::to_string(result.value.long_value());
        std::printf("%s -> %d %s\n", member.c_str(), result.hr, value.c_str());
        std::fflush(stdout);
    }
    return 0;
}
