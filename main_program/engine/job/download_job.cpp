/*
 * Runs the download queue on a worker thread while other threads append entries, pause, skip or
 * abort. The worker walks the queue by current_index_; for each ticked entry it settles the local
 * path, asks the existing-file policy, fetches the file and counts the result. queue_mutex_ guards
 * the queue and its index, pause_mutex_ orders Pause and Resume, and control_ carries the requests
 * into transfers and prompts. Begin must come before any work; Stop ends the threads, and the
 * destructor calls it too.
 */
#include "main_program/engine/job/download_job.h"

#include <utility>

#include "main_program/engine/existing_file/existing_file_policy.h"
#include "main_program/engine/existing_file/existing_file_settings.h"
#include "main_program/engine/job/entry_fetch.h"
#include "main_program/engine/job/job_texts.h"
#include "shared/error_log/error_log.h"
#include "shared/file_names/safe_file_name.h"
#include "shared/file_names/url_file_name.h"

namespace harvexa {

CDownloadJob::CDownloadJob(std::vector<QueueEntry> entries, JobInterfaces interfaces)
    : interfaces_(interfaces), progress_(interfaces.progress), entries_(std::move(entries)) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Entries of the initial list are all kept, even with equal URLs; the set only lets
        // AppendEntry turn away later ones.
        queued_urls_.insert(entries_[i].url);
        remaining_.AddRow(i, entries_[i]);
    }
}

CDownloadJob::~CDownloadJob() { Stop(); }

void CDownloadJob::AddThread(CGatedThreads::Body body) { added_threads_.push_back(std::move(body)); }

bool CDownloadJob::Begin() {
    if (begun_) return false;
    begun_ = true;
    bool created = threads_.Add([this](std::stop_token) { RunWorker(); });
    // After the first failure the short circuit adds no further thread, and StopAll below ends
    // those already created.
    for (CGatedThreads::Body& body : added_threads_) created = created && threads_.Add(std::move(body));
    added_threads_.clear();
    if (!created) {
        threads_.StopAll();
        return false;
    }
    // Requests are cleared while the gate still holds the threads, so none of them can act on a
    // request left from before Begin.
    control_.Reset();
    abort_requested_.store(false);
    threads_.OpenGate();
    return true;
}

void CDownloadJob::Stop() {
    // The abort request comes first because a transfer or an open prompt watches it; otherwise
    // StopAll would wait until they ended by themselves. abort_requested_ is left alone, so a
    // plain closing does not count as an Abort.
    control_.RequestAbort();
    threads_.StopAll();
}

void CDownloadJob::AppendEntry(const std::string& url, const std::string& localPath, const std::string& referer,
                               std::uint64_t size) {
    {
        // Entry and row are added under one hold of the lock, which keeps the rows in queue order
        // when several threads append.
        std::lock_guard lock(queue_mutex_);
        // Once the queue is closed the URL is not even recorded, since the left side of the test
        // already returns.
        if (queue_closed_ || !queued_urls_.insert(url).second) return;
        entries_.push_back(QueueEntry{url, localPath, referer, size});
        remaining_.AddRow(entries_.size() - 1, entries_.back());
    }
    interfaces_.observer.CounterTextChanged(CounterText());
    progress_.Update("", "", -1);
}

void CDownloadJob::Pause() {
    std::lock_guard lock(pause_mutex_);
    // Check and change happen under pause_mutex_, so suspend_count_ is only ever 0 or 1 and one
    // Resume undoes any number of Pause calls.
    if (suspend_count_ > 0) return;
    control_.Pause();
    ++suspend_count_;
    interfaces_.observer.PausedChanged(true);
    if (const auto url = CurrentUrl()) {
        interfaces_.observer.PublishProgress(UrlFileName(*url) + "...Paused", "", -1);
    }
}

void CDownloadJob::Resume() {
    std::lock_guard lock(pause_mutex_);
    // Told even when nothing was paused, so that the button's caption is right in every case.
    interfaces_.observer.PausedChanged(false);
    if (suspend_count_ == 0) return;
    // The file and the bar as they stood while paused: the worker moves on once let go.
    const std::optional<std::string> url = CurrentUrl();
    const int bar = BarPosition();
    control_.Resume();
    --suspend_count_;
    if (url) interfaces_.observer.PublishProgress(UrlFileName(*url) + "...Resuming", "", bar);
}

bool CDownloadJob::IsPaused() const { return control_.IsPaused(); }

void CDownloadJob::Skip() { control_.RequestSkip(); }

void CDownloadJob::Abort() {
    // Set before the window is told to close, so its final report already finds the flag. Nothing
    // waits here, because the listener thread, itself a job thread, may be the caller.
    abort_requested_.store(true);
    control_.RequestAbort();
    interfaces_.observer.CloseWindow();
}

std::string CDownloadJob::CounterText() const {
    // The current file's row is already gone, so it counts through the file number: number 3 with
    // 5 ticked rows left gives "Downloading file 3 of 8".
    const int file_number = FileNumber();
    return DownloadCounterText(file_number, file_number + static_cast<int>(remaining_.TickedRowCount()));
}

std::optional<std::string> CDownloadJob::CurrentUrl() const {
    std::lock_guard lock(queue_mutex_);
    if (!worker_started_ || current_index_ >= entries_.size()) return std::nullopt;
    return entries_[current_index_].url;
}

std::vector<std::string> CDownloadJob::UrlsFromCurrentEntry() const {
    std::lock_guard lock(queue_mutex_);
    std::vector<std::string> urls;
    // Before the worker starts the index is 0 and the whole queue is returned; past the end the
    // list is empty.
    for (std::size_t i = current_index_; i < entries_.size(); ++i) urls.push_back(entries_[i].url);
    return urls;
}

std::vector<QueueEntry> CDownloadJob::Entries() const {
    std::lock_guard lock(queue_mutex_);
    return entries_;
}

std::size_t CDownloadJob::QueueLength() const {
    std::lock_guard lock(queue_mutex_);
    return entries_.size();
}

bool CDownloadJob::HasCurrentEntry() {
    // The test and the closing share one hold of the lock: an append either lands in time to be
    // taken or is turned away.
    std::lock_guard lock(queue_mutex_);
    if (current_index_ < entries_.size()) return true;
    queue_closed_ = true;
    return false;
}

QueueEntry CDownloadJob::CurrentEntry() const {
    std::lock_guard lock(queue_mutex_);
    return entries_[current_index_];
}

void CDownloadJob::NextEntry() {
    std::lock_guard lock(queue_mutex_);
    ++current_index_;
}

void CDownloadJob::RunWorker() {
    CExistingFilePolicy policy(ExistingFileSettings::Read(), interfaces_.file_exists_prompt, interfaces_.listing_errors);
    {
        std::lock_guard lock(queue_mutex_);
        current_index_ = 0;
        worker_started_ = true;
    }
    file_number_.store(0);
    std::vector<Failure> failures;

    // The queue length is read again at every entry: entries appended while a file
    // downloads or a prompt is open are taken after the others.
    while (control_.PassGate() && HasCurrentEntry()) {
        // An unticked entry loses its row and advances the index without raising the file number.
        // Row and index must move together, or the first row would belong to another entry.
        if (!remaining_.IsFirstRowTicked()) {
            remaining_.DeleteFirstRow();
            NextEntry();
            continue;
        }
        // Removing a ticked row and raising the number keeps the total steady: 0 taken and 3
        // ticked becomes 1 taken and 2 ticked, still 3.
        remaining_.DeleteFirstRow();
        file_number_.fetch_add(1);
        control_.ClearSkip();

        // A copy, because an append may move the vector's storage; the path changes below also
        // stay out of the queue that Entries returns.
        QueueEntry entry = CurrentEntry();
        entry.local_path = SafeLocalPath(entry.local_path);
        interfaces_.observer.CounterTextChanged(CounterText());

        const ExistingFileDecision decision = policy.DecideExistingFile(entry.local_path, entry.url);
        // An abort or a pause may have come while the policy's prompt was open, so the gate is
        // passed again before the decision is acted on.
        if (!control_.PassGate()) return;
        if (decision.skip) {
            NextEntry();
            continue;
        }
        entry.local_path = decision.local_path;

        const EntryFetchResult result = FetchEntry(EntryFetch{entry, decision.resume, progress_, interfaces_.status_window,
                                                              control_, interfaces_.credential_prompt});
        // Looked at before the outcome, so once an abort is requested neither a finished nor a
        // failed file is counted.
        if (control_.AbortRequested()) return;
        switch (result.outcome) {
            case EntryFetchResult::Outcome::Done:
                files_downloaded_.fetch_add(1);
                bytes_transferred_.fetch_add(result.bytes);
                break;
            case EntryFetchResult::Outcome::Failed:
                failures.push_back(Failure{entry.url, result.reason});
                break;
            case EntryFetchResult::Outcome::Skipped:
            // Neither a download nor a failure: a skipped file does not appear in the error log.
            case EntryFetchResult::Outcome::Aborted:
                break;
        }
        NextEntry();
    }
    if (control_.AbortRequested()) return;

    WriteErrorLog(failures);
    // Set before CloseWindow, so a window that closes at once already sees the job as finished.
    finished_.store(true);
    interfaces_.observer.CloseWindow();
}

void CDownloadJob::WriteErrorLog(const std::vector<Failure>& failures) {
    CErrorLog log;
    if (failures.empty()) {
        // A run without failures still writes a log, an empty one, and raises no failure signal.
        if (!log.WriteEmpty(FinalLineEnding::Omitted)) interfaces_.observer.ShowFileError(log.FileError());
        return;
    }
    if (!log.Open()) {
        interfaces_.observer.ShowFileError(log.FileError());
        return;
    }
    for (const Failure& failure : failures) log.AddRow(failure.url, failure.reason);
    // Failures are signalled only once the log is completely written, so whoever reacts can read
    // it.
    if (log.Finish()) {
        interfaces_.observer.SignalFailures();
    } else {
        interfaces_.observer.ShowFileError(log.FileError());
    }
}

}  // namespace harvexa
