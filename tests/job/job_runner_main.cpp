// Runs one download job of one file, for the tests that end it from outside and for
// bench_engine, which times it:
//     job_runner <url> <local path>
// Exits 0 when the file was downloaded, 1 otherwise.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: job_runner <url> <local path>\n");
        return 2;
    }
    LatestStateWindow window;
    SkippingPrompt prompt;
    harvexa::CDownloadJob job({harvexa::QueueEntry{argv[1], argv[2], "", 0}},
                              harvexa::JobInterfaces{window, window, prompt, prompt});
    if (!job.Begin()) return 1;
    window.WaitForClose();
    job.Stop();
    return job.FilesDownloaded() == 1 ? 0 : 1;
}
