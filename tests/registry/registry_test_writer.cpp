// A second process for the store's cross-process tests.
//   registry_test_writer load GATE PREFIX COUNT: once the file GATE exists, writes COUNT
//     distinct DWORD values PREFIX-0 .. into HKCU\Software\Load, one call each.
//   registry_test_writer churn SIZE: rewrites the binary value HKCU\Software\Churn\Big
//     (SIZE bytes, all one byte that changes each time) until it is killed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "platform/registry/registry.h"

using namespace harvexa::reg;

namespace {

bool WaitForGate(const char* gate) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (access(gate, F_OK) != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

int Load(const char* gate, const std::string& prefix, int count) {
    if (!WaitForGate(gate)) return 2;
    for (int i = 0; i < count; ++i) {
        ScopedKey key;
        long error = RegCreateKeyEx(kHkeyCurrentUser, "Software\\Load", key.receive());
        const std::uint32_t value = static_cast<std::uint32_t>(i);
        if (error == kErrorSuccess) error = RegSetValueEx(key.get(), prefix + "-" + std::to_string(i), kRegDword, &value, 4);
        if (error != kErrorSuccess) {
            std::fprintf(stderr, "write %d failed with %ld\n", i, error);
            return 1;
        }
    }
    return 0;
}

int Churn(std::size_t size) {
    ScopedKey key;
    if (RegCreateKeyEx(kHkeyCurrentUser, "Software\\Churn", key.receive()) != kErrorSuccess) return 1;
    std::vector<std::uint8_t> data(size);
    for (unsigned round = 0;; ++round) {
        data.assign(size, static_cast<std::uint8_t>(round % 251));
        RegSetValueEx(key.get(), "Big", kRegBinary, data.data(), static_cast<std::uint32_t>(size));
        if (round == 0) {
            std::puts("started");
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "load" && argc == 5) return Load(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "churn" && argc == 3) return Churn(std::strtoul(argv[2], nullptr, 10));
    std::fprintf(stderr, "usage: registry_test_writer load GATE PREFIX COUNT | churn SIZE\n");
    return 2;
}
