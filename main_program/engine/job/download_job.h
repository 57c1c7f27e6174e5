#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "main_program/engine/existing_file/file_exists_prompt.h"
#include "main_program/engine/existing_file/folder_number_scan.h"
#include "main_program/engine/job/job_observer.h"
#include "shared/threads/gated_threads.h"
#include "main_program/engine/job/queue_entry.h"
#include "main_program/engine/job/remaining_files.h"
#include "main_program/engine/progress_channel/channel_job.h"
#include "main_program/engine/transfer/credential_prompt.h"
#include "main_program/engine/transfer/progress_sink.h"
#include "main_program/engine/transfer/status_window.h"
#include "main_program/engine/transfer/transfer_control.h"

namespace harvexa {

// What the job talks to: the progress window (sink, status line, observer) and the prompts.
// Every prompt is asked from the worker thread and must return soon after the job's control
// reports abort (TransferControl::AbortRequested), so that Abort and Stop end the worker
// promptly also while a prompt is open.
struct JobInterfaces {
    ProgressSink& progress;
    IJobObserver& observer;
    IFileExistsPrompt& file_exists_prompt;
    IListingErrorReport& listing_errors;
    StatusWindow* status_window = nullptr;
    CredentialPrompt* credential_prompt = nullptr;
};

// A download job: the queue of files, fetched one after another on the worker thread. The
// progress window owns it, starts it with Begin and destroys it when it closes; the channel
// listener appends entries and forwards the side bars' commands. Entries are only ever
// appended, and only the worker takes them.
class CDownloadJob : public IChannelJob {
public:
    CDownloadJob(std::vector<QueueEntry> entries, JobInterfaces interfaces);
    // Stops every job thread wherever it is.
    ~CDownloadJob() override;
    CDownloadJob(const CDownloadJob&) = delete;
    CDownloadJob& operator=(const CDownloadJob&) = delete;

    // Another thread of the job (channel listener, export thread, window thread), run from
    // Begin on; its body returns once its stop token is set. Before Begin.
    void AddThread(CGatedThreads::Body body);
    // Starts the worker and the added threads with the skip, abort and pause requests
    // cleared. False when a thread could not be created: nothing runs then, and the window
    // shows kWorkerThreadError and closes.
    bool Begin();
    // The window's closing: stops the worker (also inside a transfer or a prompt; a partial
    // file stays) and every added thread, and waits for them. Never from a job thread.
    void Stop();

    void AppendEntry(const std::string& url, const std::string& localPath, const std::string& referer,
                     std::uint64_t size) override;
    // Pausing a paused job changes nothing; one Resume lets it go on. While paused, no step
    // is taken and a transfer reads nothing.
    void Pause() override;
    void Resume() override;
    bool IsPaused() const;
    // Skips the current file at the transfer's next read; a skip set between files is
    // cleared when the next file starts.
    void Skip() override;
    // Ends the job at once: no further entry, no error log, IsFinished stays false; the
    // observer is told to close the window.
    void Abort() override;
    // True after Abort (the abort request the window's final report names).
    bool AbortRequested() const { return abort_requested_.load(); }

    bool IsFinished() const { return finished_.load(); }
    int FilesDownloaded() const { return files_downloaded_.load(); }
    std::uint64_t BytesTransferred() const { return bytes_transferred_.load(); }

    // Entries taken for download so far, the current one included.
    int FileNumber() const { return file_number_.load(); }
    // "Downloading file %d of %d": the file number and the file number plus the ticked rows.
    std::string CounterText() const;
    // The URL of the entry being processed; none before Begin and past the end of the queue.
    std::optional<std::string> CurrentUrl() const;
    // The URLs from the current entry to the end of the queue (the export).
    std::vector<std::string> UrlsFromCurrentEntry() const;
    // Every entry, in queue order (the hand-over to a running job).
    std::vector<QueueEntry> Entries() const;
    std::size_t QueueLength() const;
    // The progress bar's position: the last percent from 0 to 100 reported for a file.
    int BarPosition() const { return progress_.BarPosition(); }

    CRemainingFiles& RemainingFiles() { return remaining_; }
    // The requests the transfers and prompts watch.
    TransferControl& Control() { return control_; }

private:
    // The window's sink, remembering the bar's position for the "...Resuming" report.
    class BarTrackingSink : public ProgressSink {
    public:
        explicit BarTrackingSink(ProgressSink& window) : window_(window) {}
        void Update(std::string_view currentText, std::string_view statusText, int percent) override {
            if (percent >= 0) bar_.store(percent, std::memory_order_relaxed);
            window_.Update(currentText, statusText, percent);
        }
        int BarPosition() const { return bar_.load(std::memory_order_relaxed); }

    private:
        ProgressSink& window_;
        std::atomic<int> bar_{0};
    };

    struct Failure {
        std::string url;
        std::string reason;
    };

    void RunWorker();
    // Whether the current index is inside the queue; at the end the queue is closed, so an
    // entry appended from then on is not left behind untaken.
    bool HasCurrentEntry();
    QueueEntry CurrentEntry() const;
    void NextEntry();
    void WriteErrorLog(const std::vector<Failure>& failures);

    JobInterfaces interfaces_;
    BarTrackingSink progress_;
    TransferControl control_;
    CRemainingFiles remaining_;

    mutable std::mutex queue_mutex_;
    std::vector<QueueEntry> entries_;
    std::unordered_set<std::string> queued_urls_;
    std::size_t current_index_ = 0;
    bool worker_started_ = false;
    bool queue_closed_ = false;

    std::mutex pause_mutex_;
    int suspend_count_ = 0;

    std::atomic<int> file_number_{0};
    std::atomic<int> files_downloaded_{0};
    std::atomic<std::uint64_t> bytes_transferred_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> abort_requested_{false};
    bool begun_ = false;
    std::vector<CGatedThreads::Body> added_threads_;
    CGatedThreads threads_;
};

}  // namespace harvexa
