// A stand-in for a browser module: each registration export appends
// "<module name> <export>" to the file named by HARVEXA_MODULE_CALL_LOG.

#include <cstdio>
#include <cstdlib>

namespace {

int Record(const char* export_name) {
    const char* log = std::getenv("HARVEXA_MODULE_CALL_LOG");
    if (log == nullptr) return 1;
    std::FILE* file = std::fopen(log, "a");
    if (file == nullptr) return 1;
    std::fprintf(file, "%s %s\n", MODULE_NAME, export_name);
    std::fclose(file);
    return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int DllRegisterServer() { return Record("DllRegisterServer"); }
extern "C" __attribute__((visibility("default"))) int DllUnregisterServer() { return Record("DllUnregisterServer"); }
