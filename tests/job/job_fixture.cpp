/*
 * Supplies the surroundings in which the tests run a job. SetUp directs the environment to fresh
 * folders, MakeJob connects the job to recorders, and RunToEnd carries it from Begin to Stop. The
 * job calls the recorders from its own threads while the test reads them, so their lists are
 * guarded by a mutex and handed out as copies. The free functions at the end cut rows out of a log
 * and build the rows to compare them with.
 */
#include "tests/job/job_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "shared/error_log/error_log.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {

std::string MainProgramEmptyLogPage() {
    TempDir elsewhere;
    // The real log writer runs under another data folder, so the log of the job being tested is
    // not overwritten.
    const ScopedVariable data_home("XDG_DATA_HOME", elsewhere.File("data").c_str());
    CErrorLog log;
    // The marker text matches no real page, so a failed write shows up as a mismatch in the
    // caller's comparison.
    if (!log.WriteEmpty(FinalLineEnding::Omitted)) return "<the error log could not write its empty page>";
    return ReadTextFile(log.Path());
}

void RecordingObserver::CounterTextChanged(std::string_view text) {
    std::lock_guard lock(mutex_);
    // The text is copied, because a view is not guaranteed to outlive the call.
    counters_.emplace_back(text);
}

void RecordingObserver::EntryTaken(std::string_view url) {
    std::lock_guard lock(mutex_);
    taken_entries_.emplace_back(url);
}

void RecordingObserver::PausedChanged(bool paused) {
    std::lock_guard lock(mutex_);
    pause_captions_.push_back(paused);
}

void RecordingObserver::PublishProgress(std::string_view currentText, std::string_view statusText, int percent) {
    std::lock_guard lock(mutex_);
    reports_.push_back(Report{std::string(currentText), std::string(statusText), percent});
}

void RecordingObserver::SignalFailures() {
    std::lock_guard lock(mutex_);
    ++failure_signals_;
}

void RecordingObserver::ShowFileError(std::string_view message) {
    std::lock_guard lock(mutex_);
    file_errors_.emplace_back(message);
}

void RecordingObserver::CloseWindow() {
    std::lock_guard lock(mutex_);
    // The flag is never reset, so one observer can report the close of just one job.
    closed_ = true;
    closed_signal_.notify_all();
}

bool RecordingObserver::WaitForClose(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    // The predicate covers a close that came before the wait as well as spurious wakeups. The
    // result is false if the bound passes first.
    return closed_signal_.wait_for(lock, bound, [this] { return closed_; });
}

std::vector<std::string> RecordingObserver::Counters() const {
    std::lock_guard lock(mutex_);
    return counters_;
}

std::vector<std::string> RecordingObserver::TakenEntries() const {
    std::lock_guard lock(mutex_);
    return taken_entries_;
}

std::vector<bool> RecordingObserver::PauseCaptions() const {
    std::lock_guard lock(mutex_);
    return pause_captions_;
}

std::vector<Report> RecordingObserver::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

int RecordingObserver::FailureSignals() const {
    std::lock_guard lock(mutex_);
    return failure_signals_;
}

std::vector<std::string> RecordingObserver::FileErrors() const {
    std::lock_guard lock(mutex_);
    return file_errors_;
}

void RecordingProgress::Update(std::string_view currentText, std::string_view statusText, int percent) {
    ++count_;
    if (!currentText.empty()) {
        std::lock_guard lock(mutex_);
        // Only changes are kept: the texts A, A, B, A are stored as A, B, A. Empty texts are left
        // out, though they still count as updates.
        if (current_texts_.empty() || current_texts_.back() != currentText) current_texts_.emplace_back(currentText);
    }
    // Called after the lock is released, so a hook may call CurrentTexts without blocking itself.
    if (on_update) on_update(Report{std::string(currentText), std::string(statusText), percent});
}

std::vector<std::string> RecordingProgress::CurrentTexts() const {
    std::lock_guard lock(mutex_);
    return current_texts_;
}

FileExistsAnswer AnsweringPrompt::Ask(const FileExistsQuestion&) {
    // Raised before the hold below, so a test that sees the count knows that the prompt is open.
    ++asked;
    if (on_ask) on_ask();
    // With no control set the answer is given at once; otherwise the worker stays here, checking
    // every 10 ms.
    while (hold_until_abort != nullptr && !hold_until_abort->AbortRequested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answer;
}

void JobTest::SetUp() {
    // The machine's proxy settings must not reach the test's own servers.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        unsetenv(name);
    }
    setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
    // The closing slash lets a file name be appended directly.
    downloads_ = dir_.File("downloads") + "/";
    std::filesystem::create_directories(downloads_);
}

QueueEntry JobTest::Entry(const std::string& url, const std::string& name, std::uint64_t size) const {
    return QueueEntry{url, downloads_ + name, "", size};
}

CDownloadJob& JobTest::MakeJob(std::vector<QueueEntry> entries) {
    // job_ is the fixture's last member and is therefore destroyed before the recorders it was
    // given.
    job_ = std::make_unique<CDownloadJob>(std::move(entries),
                                          JobInterfaces{progress_, observer_, prompt_, listing_errors_, nullptr, nullptr});
    return *job_;
}

void JobTest::RunToEnd() {
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(job_->Begin());
    EXPECT_TRUE(observer_.WaitForClose(std::chrono::seconds(60)));
    // Stop is reached even when the wait timed out, so the job does not run on into the checks.
    job_->Stop();
}

std::string JobTest::ErrorLogPath() const { return CErrorLog().Path(); }

std::string JobTest::ErrorLogText() const { return ReadTextFile(ErrorLogPath()); }

std::string ErrorLogRows(const std::string& log) {
    static constexpr std::string_view kHeadEnd = "<td bgcolor=\"#000099\" width=\"30%\"><b>Internet Error:</b></td>\r\n\t</tr>\r\n\r\n";
    const std::size_t start = log.find(kHeadEnd);
    const std::size_t end = log.find("</table>");
    // Covers a missing head, a missing table end and an end that comes before the head, where the
    // length below would wrap around.
    if (start == std::string::npos || end == std::string::npos || end < start) return "<no table in the log>";
    return log.substr(start + kHeadEnd.size(), end - start - kHeadEnd.size());
}

// The URL is inserted unchanged, so the caller passes it as the log shows it, with "&" already
// written as "&amp;".
std::string ExpectedRow(const std::string& url, const std::string& reason) {
    return "\t<tr>\r\n"
           "\t\t<tr> <td bgcolor=\"#333399\" height=\"25\"><a href=\"" + url + "\">" + url + "</a></td>\r\n"
           "\t\t<td bgcolor=\"#333399\">" + reason + "</td>\r\n"
           "\t</tr>\r\n";
}

}  // namespace harvexa::test
