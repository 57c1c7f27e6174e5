#include <benchmark/benchmark.h>

#include <string>

#include "shared/links/link_parser.h"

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

}  // namespace

BENCHMARK_MAIN();
