#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/links/file_type_filter.h"
#include "shared/links/link_parser.h"
#include "shared/settings/settings_key.h"

namespace {

constexpr std::size_t kPageBytes = std::size_t{50} << 20;
constexpr int kAnchors = 100000;

// Something like a long listing page: paragraphs and other tags between the anchors.
std::string MakePage() {
    const std::string paragraph =
        "<p class=\"row\">Lorem ipsum dolor sit amet, <b>consectetur</b> adipiscing elit; "
        "sed do eiusmod tempor <span title=\"x > y\">incididunt</span> ut labore.</p>\n";
    const std::size_t per_anchor = kPageBytes / kAnchors;
    std::string page;
    page.reserve(kPageBytes + per_anchor);
    for (int i = 0; i < kAnchors; ++i) {
        const std::size_t start = page.size();
        page += "<a class=\"dl\" href=\"files/archive" + std::to_string(i) + ".zip\" title=\"Archive\">get</a>\n";
        while (page.size() - start + paragraph.size() <= per_anchor) page += paragraph;
        page.append(per_anchor - (page.size() - start), ' ');
    }
    return page;
}

void BM_ScanLargePage(benchmark::State& state) {
    const std::string page = MakePage();
    harvexa::LinkParser parser;
    parser.SetPageURL("http://site/dir/page.html");
    parser.SetBaseDir("");
    for (auto _ : state) {
        state.PauseTiming();
        parser.SetHTML(page);
        state.ResumeTiming();
        benchmark::DoNotOptimize(parser.Scan());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
    state.counters["links"] = static_cast<double>(parser.GetCount());
}
BENCHMARK(BM_ScanLargePage)->Unit(benchmark::kMillisecond);

// 100,000 links through the file-type filter, as the picker receives them: every call reads
// the "Filter" setting afresh from a settings key that holds other settings. Argument 1
// stores a list of the user's own, 0 keeps the default. Works on a store of its own unless
// HARVEXA_REGISTRY names one.
void BM_FilterHundredThousandLinks(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "harvexa-bench-XXXXXX").string();
    const bool own_store = std::getenv("HARVEXA_REGISTRY") == nullptr && mkdtemp(folder.data()) != nullptr;
    if (own_store) setenv("HARVEXA_REGISTRY", (folder + "/registry.sqlite").c_str(), 1);
    harvexa::SettingsKey().WriteDword(harvexa::settings::kProxyPort, 3128);
    if (state.range(0) == 1) harvexa::SettingsKey().WriteString(harvexa::settings::kFilter, "zip; exe; iso; pdf;");
    std::vector<std::string> urls;
    for (int i = 0; i < 100000; ++i) urls.push_back("http://site/dir/file" + std::to_string(i) + (i % 2 == 0 ? ".zip" : ".html"));
    for (auto _ : state) {
        int passed = 0;
        for (const std::string& url : urls) passed += harvexa::MatchesFileTypeFilter(url, harvexa::FilterModule::MainProgram);
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(urls.size()));
    if (own_store) {
        unsetenv("HARVEXA_REGISTRY");
        std::filesystem::remove_all(folder);
    }
}
BENCHMARK(BM_FilterHundredThousandLinks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
