#pragma once

#include <QDialog>
#include <QRect>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "main_program/engine/existing_file/folder_number_scan.h"
#include "main_program/engine/job/download_job.h"
#include "main_program/engine/job/job_observer.h"
#include "main_program/engine/job/queue_entry.h"
#include "main_program/engine/progress_channel/progress_channel.h"
#include "main_program/engine/transfer/progress_sink.h"
#include "main_program/engine/transfer/status_window.h"
#include "main_program/ui/common/message_box.h"
#include "main_program/ui/progress/export_file_dialog.h"
#include "main_program/ui/common/paced_call.h"
#include "main_program/ui/progress/pending_progress.h"
#include "main_program/ui/prompts/credential_dlg.h"
#include "main_program/ui/prompts/qt_file_exists_prompt.h"
#include "main_program/ui/prompts/ui_thread_questions.h"

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace harvexa::ui {

class CRemainingFilesModel;

// The progress window of one download job, which it owns: current file, status, progress
// bar and percentage, the file counter, the remaining files with tick boxes, and Hide,
// Pause/Resume, Skip and Abort. It opens the progress channel when it is created; exec()
// then either hands the queue to the job that owns the channel and returns at once, or
// starts the job and runs until the job ends or is aborted. Hiding never ends the job.
class CDownloadProgressDlg : public QDialog,
                             public ProgressSink,
                             private StatusWindow,
                             private IJobObserver,
                             private IListingErrorReport {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Download status and remaining files - Download Harvexa - KorvoComputers";

    // `exportDialog` asks where the side bar's export goes (nullptr: the Qt save dialog).
    CDownloadProgressDlg(std::vector<QueueEntry> entries, MessageBox& boxes, IExportFileDialog* exportDialog = nullptr,
                         QWidget* parent = nullptr);
    ~CDownloadProgressDlg() override;

    // The window for the whole job; returns once it has closed.
    int exec() override;

    // The progress sink of the transfers: from any thread, and cheap. An empty currentText
    // leaves the current-file line; a percent of -1 leaves the bar and shows "-1%".
    void Update(std::string_view currentText, std::string_view statusText, int percent) override;

    void ShowProgress();
    void HideProgress();

    // The results for the end-of-job announcement, once the window has closed.
    bool IsFinished() const { return job_->IsFinished(); }
    int FilesDownloaded() const { return job_->FilesDownloaded(); }
    std::uint64_t BytesTransferred() const { return job_->BytesTransferred(); }
    // True when another window owned the progress channel and took the entries.
    bool HandedOver() const { return handed_over_; }

    CDownloadJob& Job() { return *job_; }

public slots:
    // The Hide button, Escape: the window hides and the job goes on.
    void reject() override;
    // The closing: stops the job's threads, sends the final report, releases the channel.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void SetUpRemainingFiles();
    void HandOverQueue();
    void Begin();
    void TogglePause();
    void CloseJob();

    void PostRefresh();
    void Refresh();
    FileCounter CurrentCounter() const;
    void ShowBoxFromJobThread(MessageCaption caption, std::string text, MessageIcon icon);

    void RunExportThread(std::stop_token stop);
    void ExportRemainingLinks();
    void RunWindowThread(std::stop_token stop);

    void ShowStatus(std::string_view text) override;
    void CounterTextChanged(std::string_view text) override;
    void EntryTaken(std::string_view url) override;
    void PausedChanged(bool paused) override;
    void PublishProgress(std::string_view currentText, std::string_view statusText, int percent) override;
    void SignalFailures() override;
    void ShowFileError(std::string_view message) override;
    void CloseWindow() override;
    void ShowListingError(const std::string& system_message) override;

    MessageBox& boxes_;
    QtExportFileDialog qt_export_dialog_;
    IExportFileDialog* export_dialog_;
    CUiThreadQuestions* questions_;
    QtFileExistsPrompt file_exists_prompt_;
    QtCredentialPrompt credential_prompt_;
    CRemainingFilesModel* rows_;
    CPendingProgress pending_;
    CPacedCall* paced_refresh_;
    CProgressChannel channel_;

    QLabel* current_file_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* percentage_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* begin_ = nullptr;
    QTableView* list_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* abort_ = nullptr;

    QRect saved_rect_;
    bool shown_once_ = false;
    bool handed_over_ = false;
    bool threads_started_ = false;
    bool closed_ = false;
    QEventLoop* loop_ = nullptr;

    // Set once every job thread has ended; refreshes still queued then report nothing more.
    bool final_report_sent_ = false;

    std::unique_ptr<CDownloadJob> job_;
};

}  // namespace harvexa::ui
