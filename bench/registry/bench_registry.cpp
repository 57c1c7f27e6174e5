// Reads and writes per second of the registry store, through RegistryKey (open, one access,
// close, as every settings reader does) and through an open key handle.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/registry.h"
#include "shared/settings/registry_key.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"

namespace {

using namespace harvexa;

// Each pass builds a temporary SettingsKey, so opening and closing the key are part of the
// measured time. The write before the loop puts 3128 in the store, so the reads take the stored
// value and not the fallback 8080.
void BM_RegistryKeyReadDword(benchmark::State& state) {
    SettingsKey().WriteDword(settings::kProxyPort, 3128);
    for (auto _ : state) benchmark::DoNotOptimize(SettingsKey().ReadDword(settings::kProxyPort, 8080));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryKeyReadDword);

void BM_RegistryKeyReadString(benchmark::State& state) {
    // The argument sets the length of the stored text: 16 or 4096 characters, so the two runs show
    // how the cost of a read grows with the size of the value.
    SettingsKey().WriteString(settings::kFilter, std::string(state.range(0), 'z'));
    for (auto _ : state) benchmark::DoNotOptimize(SettingsKey().ReadString(settings::kFilter, ""));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryKeyReadString)->Arg(16)->Arg(4096);

// Measures the fallback path: this program never writes the name, so the read ends in the default
// 1.
void BM_RegistryKeyReadMissing(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SettingsKey().ReadDword("Never Written", 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryKeyReadMissing);

void BM_RegistryKeyWriteDword(benchmark::State& state) {
    std::uint32_t value = 0;
    // The number changes on every pass, so no write repeats the one before it.
    for (auto _ : state) SettingsKey().WriteDword(settings::kSfAction, ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryKeyWriteDword);

void BM_OpenKeyQueryValue(benchmark::State& state) {
    // Written before the key is opened, so the query in the loop has a value to find.
    SettingsKey().WriteDword(settings::kProxyPort, 3128);
    reg::ScopedKey key;
    reg::RegOpenKeyEx(reg::kHkeyCurrentUser, settings::kSettingsKeyPath, key.receive());
    for (auto _ : state) {
        std::uint32_t value = 0;
        // Set again on every pass, because the query receives pointers to both variables and can
        // change them.
        std::uint32_t size = sizeof value;
        benchmark::DoNotOptimize(reg::RegQueryValueEx(key.get(), settings::kProxyPort, nullptr, &value, &size));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenKeyQueryValue);

void BM_OpenKeySetValue(benchmark::State& state) {
    reg::ScopedKey key;
    // Creates the key where the read benchmark opens it, so this one can run alone on an empty
    // store.
    reg::RegCreateKeyEx(reg::kHkeyCurrentUser, settings::kSettingsKeyPath, key.receive());
    std::uint32_t value = 0;
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(reg::RegSetValueEx(key.get(), "Counter", reg::kRegDword, &value, 4));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenKeySetValue);

}  // namespace

// The benchmark works on a store of its own unless HARVEXA_REGISTRY names one.
int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "harvexa-bench-XXXXXX").string();
    // The variable is tested first, so no folder is made when a store is already named. mkdtemp
    // replaces the six X characters inside the string itself, which is why later lines can use
    // `folder` as the real path.
    const bool own_store = std::getenv("HARVEXA_REGISTRY") == nullptr && mkdtemp(folder.data()) != nullptr;
    if (own_store) setenv("HARVEXA_REGISTRY", (folder + "/registry.sqlite").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs only when mkdtemp made the folder above, so a store named by the caller is not deleted.
    if (own_store) std::filesystem::remove_all(folder);
    return 0;
}
