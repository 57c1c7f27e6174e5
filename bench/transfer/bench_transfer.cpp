// Loopback download speed of the built-in transfer and the system downloader next to plain
// libcurl writing straight to a file, all from the scripted test server.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <curl/curl.h>

#include "main_program/engine/transfer/file_transfer.h"
#include "main_program/engine/transfer/system_downloader.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/support/test_main/temp_dir.h"

namespace {

using harvexa::test::ScriptedHttpServer;

// 256 shifted left by 20 is 268,435,456 bytes (256 MiB), the size of each download.
constexpr std::size_t kBodySize = 256u << 20;

// Keeps only the last percentage, so progress reports add next to nothing to the measured time.
class NullSink : public harvexa::ProgressSink {
public:
    void Update(std::string_view, std::string_view, int percent) override { last_percent_ = percent; }
    int last_percent_ = 0;
};

// The server is built on the first call and then shared by the three benchmarks. Its handler
// ignores the request, so any path gets a generated body of kBodySize bytes.
ScriptedHttpServer& Server() {
    static ScriptedHttpServer server(
        [](const harvexa::test::RecordedRequest&) { return harvexa::test::GeneratedReply(kBodySize, 1); });
    return server;
}

// libcurl takes any result other than the number of bytes offered as a write error. It passes a
// size of 1, so the item count fwrite returns is that number of bytes, and a short write stops the
// transfer.
std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<FILE*>(file));
}

// The baseline for the other two. It makes a new easy handle on every pass, so setting up the
// connection is timed as well.
void BM_PlainLibcurlToFile(benchmark::State& state) {
    harvexa::test::TempDir dir;
    const std::string url = Server().Url("/a.bin");
    for (auto _ : state) {
        FILE* file = std::fopen(dir.File("a.bin").c_str(), "wb");
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl failed");
        curl_easy_cleanup(easy);
        // Closing inside the loop counts the flush of the last buffered bytes as part of the
        // download.
        std::fclose(file);
    }
    // Four passes, for example, count as 4 * 268,435,456 = 1,073,741,824 bytes, from which the
    // library derives the rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void BM_FileTransferFetch(benchmark::State& state) {
    harvexa::test::TempDir dir;
    const std::string url = Server().Url("/a.bin");
    NullSink sink;
    for (auto _ : state) {
        // A new transfer and session on every pass keeps the setup cost in the result, as in the
        // baseline.
        harvexa::CFileTransfer transfer;
        transfer.CreateSession("Download Harvexa", nullptr);
        if (transfer.Fetch(url, dir.File("a.bin"), sink) != harvexa::FetchOutcome::Done) state.SkipWithError("fetch failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void BM_SystemDownloader(benchmark::State& state) {
    harvexa::test::TempDir dir;
    const std::string url = Server().Url("/a.bin");
    NullSink sink;
    for (auto _ : state) {
        harvexa::CBindProgress callback(sink, nullptr);
        if (!harvexa::URLDownloadToFileA(url, dir.File("a.bin"), callback).Succeeded()) state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

// Rates use wall-clock time: a download spends much of its time waiting on the socket, which the
// CPU time of this thread would leave out.
BENCHMARK(BM_PlainLibcurlToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileTransferFetch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SystemDownloader)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
