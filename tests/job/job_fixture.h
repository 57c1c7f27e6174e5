#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "main_program/engine/existing_file/file_exists_prompt.h"
#include "main_program/engine/existing_file/folder_number_scan.h"
#include "main_program/engine/job/download_job.h"
#include "main_program/engine/job/job_observer.h"
#include "main_program/engine/transfer/progress_sink.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

struct Report {
    std::string current;
    std::string status;
    int percent = 0;
};

// The window's side of a job: counter lines, pause captions, channel reports, failures and
// the close request, all kept; WaitForClose blocks until the job asked to close the window.
class RecordingObserver : public IJobObserver {
public:
    void CounterTextChanged(std::string_view text) override;
    void EntryTaken(std::string_view url) override;
    void PausedChanged(bool paused) override;
    void PublishProgress(std::string_view currentText, std::string_view statusText, int percent) override;
    void SignalFailures() override;
    void ShowFileError(std::string_view message) override;
    void CloseWindow() override;

    bool WaitForClose(std::chrono::milliseconds bound);
    std::vector<std::string> Counters() const;
    std::vector<std::string> TakenEntries() const;
    std::vector<bool> PauseCaptions() const;
    std::vector<Report> Reports() const;
    int FailureSignals() const;
    std::vector<std::string> FileErrors() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable closed_signal_;
    bool closed_ = false;
    std::vector<std::string> counters_;
    std::vector<std::string> taken_entries_;
    std::vector<bool> pause_captions_;
    std::vector<Report> reports_;
    int failure_signals_ = 0;
    std::vector<std::string> file_errors_;
};

// The progress window's Update: counts updates, keeps the current-file texts and runs an
// optional hook on the worker's thread after each.
class RecordingProgress : public ProgressSink {
public:
    void Update(std::string_view currentText, std::string_view statusText, int percent) override;

    std::function<void(const Report&)> on_update;
    std::size_t Count() const { return count_.load(); }
    std::vector<std::string> CurrentTexts() const;

private:
    std::atomic<std::size_t> count_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> current_texts_;
};

// Answers every question with one answer; `hold_until_abort` keeps the prompt open until the
// job is aborted, as a dialog stays open until the window closes it.
class AnsweringPrompt : public IFileExistsPrompt {
public:
    FileExistsAnswer Ask(const FileExistsQuestion& question) override;

    FileExistsAnswer answer = FileExistsAnswer::Skip;
    TransferControl* hold_until_abort = nullptr;
    std::function<void()> on_ask;  // runs on the worker's thread while the prompt is open
    std::atomic<int> asked{0};
};

class NoListingErrors : public IListingErrorReport {
public:
    void ShowListingError(const std::string&) override {}
};

// A job over entries in a fresh downloads folder, with its own error-log folder.
class JobTest : public ::testing::Test {
protected:
    void SetUp() override;

    QueueEntry Entry(const std::string& url, const std::string& name, std::uint64_t size = 0) const;
    CDownloadJob& MakeJob(std::vector<QueueEntry> entries);
    // Begin, wait until the job closes the window, then Stop.
    void RunToEnd();
    std::string ErrorLogText() const;
    std::string ErrorLogPath() const;

    TempDir dir_;
    std::string downloads_;
    RecordingObserver observer_;
    RecordingProgress progress_;
    AnsweringPrompt prompt_;
    NoListingErrors listing_errors_;
    std::unique_ptr<CDownloadJob> job_;
};

// The rows of an error log, between the table's head and "</table>".
std::string ErrorLogRows(const std::string& log);
// The four pieces of one row as the log writes them.
std::string ExpectedRow(const std::string& url, const std::string& reason);
// The page the error log writes for a job without failures, in the main program's form
// (no final line ending); its text is the error log's own test.
std::string MainProgramEmptyLogPage();

}  // namespace harvexa::test
