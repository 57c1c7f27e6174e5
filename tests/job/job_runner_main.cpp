// Runs one download job, for the tests that end it from outside and for bench_engine and
// bench_many_files, which time it:
//     job_runner <url> <local path>       one file
//     job_runner --list <file>            the files of lines "<url> <local path>"
// Exits 0 when every file was downloaded, 1 otherwise.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "main_program/engine/existing_file/file_exists_prompt.h"
#include "main_program/engine/existing_file/folder_number_scan.h"
#include "main_program/engine/job/download_job.h"

namespace {

// A window as the real one should be: Update stores the latest state and returns.
class LatestStateWindow : public harvexa::ProgressSink, public harvexa::IJobObserver {
public:
    void Update(std::string_view, std::string_view, int percent) override { percent_ = percent; }
    void CounterTextChanged(std::string_view) override {}
    void EntryTaken(std::string_view) override {}
    void PausedChanged(bool) override {}
    void PublishProgress(std::string_view, std::string_view, int) override {}
    void SignalFailures() override {}
    void ShowFileError(std::string_view message) override { std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data()); }
    void CloseWindow() override {
        std::lock_guard lock(mutex_);
        closed_ = true;
        closed_signal_.notify_all();
    }
    void WaitForClose() {
        std::unique_lock lock(mutex_);
        closed_signal_.wait(lock, [this] { return closed_; });
    }

private:
    std::atomic<int> percent_{0};
    std::mutex mutex_;
    std::condition_variable closed_signal_;
    bool closed_ = false;
};

class SkippingPrompt : public harvexa::IFileExistsPrompt, public harvexa::IListingErrorReport {
public:
    harvexa::FileExistsAnswer Ask(const harvexa::FileExistsQuestion&) override { return harvexa::FileExistsAnswer::Skip; }
    void ShowListingError(const std::string&) override {}
};

// The entries of a list file; none when it cannot be read or a line has no blank.
std::vector<harvexa::QueueEntry> ListedEntries(const char* path) {
    std::vector<harvexa::QueueEntry> entries;
    std::ifstream list(path);
    for (std::string line; std::getline(list, line);) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) return {};
        entries.push_back(harvexa::QueueEntry{line.substr(0, blank), line.substr(blank + 1), "", 0});
    }
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: job_runner <url> <local path> | job_runner --list <file>\n");
        return 2;
    }
    std::vector<harvexa::QueueEntry> entries = std::string(argv[1]) == "--list"
                                                   ? ListedEntries(argv[2])
                                                   : std::vector<harvexa::QueueEntry>{{argv[1], argv[2], "", 0}};
    if (entries.empty()) return 2;
    const std::size_t files = entries.size();
    LatestStateWindow window;
    SkippingPrompt prompt;
    harvexa::CDownloadJob job(std::move(entries), harvexa::JobInterfaces{window, window, prompt, prompt});
    if (!job.Begin()) return 1;
    window.WaitForClose();
    job.Stop();
    return static_cast<std::size_t>(job.FilesDownloaded()) == files ? 0 : 1;
}
