/*
 * Runs one download job behind a progress window that can be hidden while the job goes on. Job
 * threads do not touch the controls: they leave texts in pending_ and post a refresh, and Refresh
 * draws them on the window's thread and passes them to the side bars through the channel. Three
 * more threads serve the channel's commands, export requests and show or hide requests. exec first
 * checks that this window owns the channel and otherwise hands its queue over. A normal end goes
 * through done(), where closed_ makes sure the job is closed once.
 */
#include "main_program/ui/progress/download_progress_dlg.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "main_program/engine/job/job_texts.h"
#include "main_program/engine/progress_channel/report_texts.h"
#include "main_program/ui/common/control_id.h"
#include "main_program/ui/common/message_box.h"
#include "main_program/ui/progress/link_export.h"
#include "main_program/ui/progress/progress_control_ids.h"
#include "main_program/ui/progress/remaining_files_model.h"

namespace harvexa::ui {
namespace {

// The export thread looks at its stop request this often while it waits for the side bar.
constexpr std::uint32_t kExportWaitMs = 100;
// One round of the window thread waits up to 50 ms for a show request, up to 50 ms for a hide
// request and then pauses 333 ms, so a request may take a little over 400 ms to be noticed.
constexpr std::uint32_t kWindowEventWaitMs = 50;
constexpr auto kWindowThreadPause = std::chrono::milliseconds(333);

// The width the controls are laid out for.
constexpr int kLayoutWidth = 560;

// Wide enough for a title bar to show the whole, long title: its text in a bold font, as
// window managers draw titles, beside the window's icon and its buttons.
int TitleBarWidth(const QWidget& window)
{
    constexpr int kTitleBarControls = 160;
    QFont titleFont = window.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarControls;
}

QLabel* AddLabel(QWidget* parent, const char* text, int id)
{
    auto* label = new QLabel(text, parent);
    // Without this QLabel guesses the format, and a URL or status text that looks like markup
    // would be drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    SetControlId(label, id);
    return label;
}

// A text line that shows what fits and never widens the window for a long URL.
QLabel* AddTextLine(QWidget* parent, const char* text, int id)
{
    QLabel* line = AddLabel(parent, text, id);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->setMinimumWidth(0);
    return line;
}

QPushButton* AddButton(QWidget* parent, const char* text, int id)
{
    auto* button = new QPushButton(text, parent);
    SetControlId(button, id);
    return button;
}

// An Update as the side bars get it: while the job has a current entry, "..." and the
// entry's file name stand for the current-file text.
void PublishUpdateReport(CProgressChannel& channel, const std::optional<std::string>& currentUrl,
                         std::string_view currentText, std::string_view statusText, int percent, FileCounter counter)
{
    if (currentUrl) {
        channel.PublishProgress(RunningFileText(*currentUrl), statusText, percent, false, counter);
    } else {
        channel.PublishProgress(currentText, statusText, percent, false, counter);
    }
}

// The window's closing report: "Aborted" after an abort that came through the channel,
// "Done..." otherwise, as both texts, with percent 0.
void PublishClosingReport(CProgressChannel& channel, bool abortedThroughChannel)
{
    const std::string text = ClosingText(abortedThroughChannel);
    channel.PublishProgress(text, text, 0, true);
}

}  // namespace

// The row model's callback looks up job_ when it is called, because the job is created only in the
// body, after the controls it reports to. Without an exportDialog the window uses its own.
CDownloadProgressDlg::CDownloadProgressDlg(std::vector<QueueEntry> entries, MessageBox& boxes,
                                           IExportFileDialog* exportDialog, QWidget* parent)
    : QDialog(parent),
      boxes_(boxes),
      export_dialog_(exportDialog ? exportDialog : &qt_export_dialog_),
      questions_(new CUiThreadQuestions(this)),
      file_exists_prompt_(*questions_),
      credential_prompt_(*questions_),
      rows_(new CRemainingFilesModel([this](std::size_t entry, bool ticked) { job_->RemainingFiles().SetTicked(entry, ticked); },
                                     this)),
      paced_refresh_(new CPacedCall(kProgressRefreshInterval, [this] { Refresh(); }, this))
{
    BuildControls();
    job_ = std::make_unique<CDownloadJob>(
        std::move(entries),
        JobInterfaces{*this, *this, file_exists_prompt_, *this, this, &credential_prompt_});
    // A job thread waiting for an answer is let go as soon as an abort is requested, so an open
    // prompt does not hold up the stop.
    questions_->SetAbandonedWhen([job = job_.get()] { return job->Control().AbortRequested(); });
    channel_.OpenChannel();
}

CDownloadProgressDlg::~CDownloadProgressDlg()
{
    // A window destroyed without done() still has its job closed here.
    if (!closed_) {
        closed_ = true;
        CloseJob();
    }
    // The job calls back into this window, so it is destroyed by hand while the window's members
    // still exist.
    job_.reset();
}

void CDownloadProgressDlg::BuildControls()
{
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);

    auto* progress = new QGroupBox("Download progress", this);
    SetControlId(progress, kIdcProgressGroup);
    auto* grid = new QGridLayout(progress);
    grid->addWidget(AddLabel(progress, "Current file:", kIdcCurrentFileLabel), 0, 0);
    current_file_ = AddTextLine(progress, "", kIdcCurrentFile);
    grid->addWidget(current_file_, 0, 1);
    grid->addWidget(AddLabel(progress, "Download status:", kIdcStatusLabel), 1, 0);
    // The lines stay empty until the job fills them: layout placeholders are never shown.
    status_ = AddTextLine(progress, "", kIdcStatus);
    grid->addWidget(status_, 1, 1);
    bar_ = new QProgressBar(progress);
    // Percent values go to the bar unscaled.
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    SetControlId(bar_, kIdcProgressBar);
    grid->addWidget(bar_, 2, 0, 1, 2);
    percentage_ = AddLabel(progress, "", kIdcPercentage);
    percentage_->setAlignment(Qt::AlignCenter);
    grid->addWidget(percentage_, 3, 0, 1, 2);
    counter_ = AddTextLine(progress, "", kIdcCounter);
    grid->addWidget(counter_, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(progress);

    begin_ = AddButton(this, "Begin", kIdcBegin);
    // Never shown: exec clicks this button from code to start the job.
    begin_->hide();
    connect(begin_, &QPushButton::clicked, this, &CDownloadProgressDlg::Begin);

    auto* remaining = new QGroupBox("Remaining files", this);
    SetControlId(remaining, kIdcRemainingGroup);
    auto* remainingLayout = new QVBoxLayout(remaining);
    list_ = new QTableView(remaining);
    SetControlId(list_, kIdcRemainingList);
    list_->setModel(rows_);
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    remainingLayout->addWidget(list_);
    layout->addWidget(remaining, 1);

    auto* buttons = new QHBoxLayout;
    auto* hide = AddButton(this, "Hide", kIdcHide);
    connect(hide, &QPushButton::clicked, this, &CDownloadProgressDlg::HideProgress);
    pause_ = AddButton(this, "Pause", kIdcPause);
    connect(pause_, &QPushButton::clicked, this, &CDownloadProgressDlg::TogglePause);
    auto* skip = AddButton(this, "Skip", kIdcSkip);
    connect(skip, &QPushButton::clicked, this, [this] { job_->Skip(); });
    abort_ = AddButton(this, "Abort", kIdcAbort);
    // Calls done() directly, because reject() only hides this window.
    connect(abort_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    buttons->addStretch();
    for (QPushButton* button : {hide, pause_, skip, abort_}) buttons->addWidget(button);
    layout->addLayout(buttons);

    // A bold title 450 pixels wide gives 610 and widens the window; one of 380 gives 540, and 560
    // stands.
    resize(std::max(kLayoutWidth, TitleBarWidth(*this)), 440);
}

int CDownloadProgressDlg::exec()
{
    // A window that has already been closed cannot run again; it returns the result it closed
    // with.
    if (closed_) return result();
    // When the channel is not this window's, the entries are handed over through it and nothing is
    // shown or downloaded here.
    if (!channel_.OwnsChannel()) {
        HandOverQueue();
        return QDialog::Rejected;
    }
    SetUpRemainingFiles();
    // Queued, so the job begins only once the loop below runs and the window has been shown.
    QMetaObject::invokeMethod(begin_, &QPushButton::click, Qt::QueuedConnection);
    setWindowModality(Qt::ApplicationModal);
    show();
    // QDialog's own exec would return as soon as the dialog is hidden, but Hide must leave the job
    // running. This loop ends only when done() calls exit.
    QEventLoop loop;
    loop_ = &loop;
    // An exit() given before exec() has no effect, so a window closed by now must not enter the
    // loop.
    if (!closed_) loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
    return result();
}

void CDownloadProgressDlg::HandOverQueue()
{
    std::vector<HandOverEntry> entries;
    for (const QueueEntry& entry : job_->Entries()) {
        entries.push_back(HandOverEntry{entry.url, entry.local_path, entry.referer, entry.size});
    }
    channel_.HandOverEntries(entries);
    handed_over_ = true;
    // No thread has been started at this point, so closing neither stops the job nor sends a
    // closing report.
    done(QDialog::Rejected);
}

void CDownloadProgressDlg::SetUpRemainingFiles()
{
    // The model gets the full list first and hears of single changes after that. The job begins
    // later, in Begin, so its work cannot change a row between the two steps.
    rows_->Reset(job_->RemainingFiles().Rows());
    job_->RemainingFiles().SetObserver(rows_);
}

void CDownloadProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later showings keep the column widths as the user left them.
    if (shown_once_) return;
    shown_once_ = true;
    saved_rect_ = geometry();
    // At least 70 pixels, and as wide as the longest size text needs in the font in use.
    const int sizeWidth = std::max(70, list_->fontMetrics().horizontalAdvance("1023 bytes") + 12);
    list_->setColumnWidth(1, sizeWidth);
    // The URL column takes the rest: a viewport of 520 with a size column of 70 leaves 430, with
    // 20 kept free.
    list_->setColumnWidth(0, list_->viewport()->width() - sizeWidth - 20);
}

void CDownloadProgressDlg::Begin()
{
    if (threads_started_ || closed_) return;
    // These threads are given to the job before it begins, so they work under its stop tokens and
    // need no separate shutdown in this window.
    job_->AddThread([this](std::stop_token stop) { channel_.Listen(*job_, stop); });
    job_->AddThread([this](std::stop_token stop) { RunExportThread(stop); });
    job_->AddThread([this](std::stop_token stop) { RunWindowThread(stop); });
    if (!job_->Begin()) {
        boxes_.ShowOk(this, MessageCaption::ApplicationName, kWorkerThreadError, MessageIcon::Error);
        done(QDialog::Rejected);
        return;
    }
    threads_started_ = true;
    abort_->setFocus();
}

void CDownloadProgressDlg::TogglePause()
{
    // The button's text is not changed here but in PausedChanged, so it also follows a pause that
    // did not come from this button.
    if (job_->IsPaused()) {
        job_->Resume();
    } else {
        job_->Pause();
    }
}

void CDownloadProgressDlg::reject()
{
    // QDialog calls reject() for Escape, which must hide the window and not end the job.
    HideProgress();
}

void CDownloadProgressDlg::closeEvent(QCloseEvent* event)
{
    // An accepted close event would close the dialog; the title bar's close button is meant to act
    // like Hide.
    event->ignore();
    HideProgress();
}

void CDownloadProgressDlg::HideProgress()
{
    // Taken before hiding, so ShowProgress can put the window back where it was. When it is
    // already hidden, the rectangle saved earlier stays.
    if (isVisible()) saved_rect_ = geometry();
    hide();
}

void CDownloadProgressDlg::ShowProgress()
{
    // A show request is posted from another thread and may arrive after the job has ended; it must
    // not bring the window back.
    if (closed_) return;
    show();
    if (saved_rect_.isValid()) setGeometry(saved_rect_);
    raise();
    activateWindow();
}

void CDownloadProgressDlg::done(int result)
{
    if (!closed_) {
        // Set before CloseJob, so another done() that arrives during the closing does not close
        // the job a second time.
        closed_ = true;
        CloseJob();
        // The job's last counter and status may still wait for the paced refresh.
        paced_refresh_->Flush();
    }
    QDialog::done(result);
    // There is no loop yet when the queue was handed over or the window was closed before exec.
    if (loop_) loop_->exit();
}

void CDownloadProgressDlg::CloseJob()
{
    // The job stops before its open questions are given up: a worker let go from a prompt
    // with the fallback answer would otherwise go on with the next entries and finish the
    // job. Stopping does not wait for the prompt, the abort gives up its question too.
    if (threads_started_) {
        job_->Stop();
        // Set before the report goes out: the flush in done() still draws the last texts, but
        // Refresh and PublishProgress then send nothing that would replace the closing report.
        final_report_sent_ = true;
        PublishClosingReport(channel_, job_->AbortRequested());
    }
    questions_->Cancel();
    // Comes last, because the closing report above still needs the open channel.
    channel_.CloseChannel();
}

void CDownloadProgressDlg::Update(std::string_view currentText, std::string_view statusText, int percent)
{
    // The texts are only stored here, and a refresh is posted just when pending_ asks for one; no
    // control is touched, since job threads make this call.
    if (pending_.Update(currentText, statusText, percent)) PostRefresh();
}

void CDownloadProgressDlg::ShowStatus(std::string_view text)
{
    if (pending_.SetCurrentLine(text)) PostRefresh();
}

void CDownloadProgressDlg::CounterTextChanged(std::string_view text)
{
    if (pending_.SetCounterLine(text)) PostRefresh();
}

void CDownloadProgressDlg::EntryTaken(std::string_view url)
{
    if (pending_.TakeEntry(url)) PostRefresh();
}

void CDownloadProgressDlg::PostRefresh()
{
    // The pacing object belongs to the window's thread, so even the request to it is posted. It
    // then limits how often Refresh runs.
    QMetaObject::invokeMethod(this, [this] { paced_refresh_->Request(); }, Qt::QueuedConnection);
}

void CDownloadProgressDlg::Refresh()
{
    const ProgressSnapshot shown = pending_.Take();
    if (shown.currentLine) current_file_->setText(QString::fromStdString(*shown.currentLine));
    if (shown.counterLine) counter_->setText(QString::fromStdString(*shown.counterLine));
    // The reset comes before the update's values are applied. When one snapshot holds both a new
    // entry and its first update, say 5 percent, the old texts are cleared first and the 5 percent
    // stays visible.
    if (shown.entryTaken) {
        status_->clear();
        bar_->setValue(0);
        percentage_->clear();
    }
    // A new entry or counter text alone is drawn but not sent to the side bars; only an update is.
    if (!shown.updated) return;
    status_->setText(QString::fromStdString(shown.statusLine));
    // Without a bar position the bar stays where it is, while the percentage text still changes.
    if (shown.barPosition) bar_->setValue(*shown.barPosition);
    percentage_->setText(QString::asprintf("%d%%", shown.percent));
    if (final_report_sent_) return;
    PublishUpdateReport(channel_, job_->CurrentUrl(), shown.updateCurrentText, shown.statusLine, shown.percent,
                        CurrentCounter());
}

FileCounter CDownloadProgressDlg::CurrentCounter() const
{
    // Read from the job at the moment of the call, so the counter can be newer than the texts it
    // is sent with.
    return FileCounter{job_->FileNumber(), static_cast<int>(job_->RemainingFiles().TickedRowCount())};
}

void CDownloadProgressDlg::PausedChanged(bool paused)
{
    // The job reports the change, and the button may be touched only on the window's thread, so
    // the new text is posted.
    QMetaObject::invokeMethod(this, [this, paused] { pause_->setText(paused ? "Resume" : "Pause"); },
                              Qt::QueuedConnection);
}

void CDownloadProgressDlg::PublishProgress(std::string_view currentText, std::string_view statusText, int percent)
{
    // Behind the refreshes already posted: an update from before a pause, which the window
    // has not shown yet, must not reach the side bars after "...Paused" and replace it.
    QMetaObject::invokeMethod(
        this,
        [this, current = std::string(currentText), status = std::string(statusText), percent] {
            // Checked when the call runs and not when it is posted, because the closing report may
            // have gone out in between. The texts are captured as strings, since the views they
            // came from may be gone by then.
            if (final_report_sent_) return;
            channel_.PublishProgress(current, status, percent, false, CurrentCounter());
        },
        Qt::QueuedConnection);
}

void CDownloadProgressDlg::SignalFailures()
{
    channel_.SignalJobErrors();
}

void CDownloadProgressDlg::ShowFileError(std::string_view message)
{
    ShowBoxFromJobThread(MessageCaption::ApplicationName, std::string(message), MessageIcon::Default);
}

void CDownloadProgressDlg::ShowListingError(const std::string& system_message)
{
    ShowBoxFromJobThread(MessageCaption::DownloadHarvexa, system_message, MessageIcon::Error);
}

void CDownloadProgressDlg::CloseWindow()
{
    // Posted, because done() hides the window and stops the job, which must not happen on the job
    // thread that makes this call.
    QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
}

void CDownloadProgressDlg::ShowBoxFromJobThread(MessageCaption caption, std::string text, MessageIcon icon)
{
    QPointer<CDownloadProgressDlg> owner(this);
    MessageBox* boxes = &boxes_;
    // The answer means nothing; asking makes the job thread wait until the box is closed. If the
    // question is given up, the fallback lets the thread go on. The window is held by a QPointer,
    // which turns null if the window is gone when the box is due.
    questions_->Ask<bool>(
        [owner, boxes, caption, text = std::move(text), icon] {
            boxes->ShowOk(owner, caption, text, icon);
            return true;
        },
        false);
}

void CDownloadProgressDlg::RunExportThread(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        // The stop is checked again after the wait, so a request that arrives together with the
        // end of the job opens no dialog.
        if (channel_.TakeExportRequest(kExportWaitMs, stop) && !stop.stop_requested()) ExportRemainingLinks();
    }
}

void CDownloadProgressDlg::ExportRemainingLinks()
{
    // The list is fixed before the dialog opens, so it holds the links left when the export was
    // asked for, however long the user takes to choose a file.
    const std::vector<std::string> urls = job_->UrlsFromCurrentEntry();
    const std::string startFolder = ExportStartFolder();
    const std::string fileName = ExportFileName();
    QPointer<CDownloadProgressDlg> owner(this);
    IExportFileDialog* dialog = export_dialog_;
    CUiThreadQuestions* questions = questions_;
    const std::optional<std::string> chosen = questions_->Ask<std::optional<std::string>>(
        [owner, dialog, questions, startFolder, fileName]() -> std::optional<std::string> {
            if (!owner) return std::nullopt;
            return dialog->AskSavePath(*questions, owner, startFolder, fileName);
        },
        std::nullopt);
    // Empty when the user chose no file, the window is gone or the question was given up; nothing
    // is written then.
    if (!chosen) return;
    // Written on the export thread, so a slow disk does not hold up the window. A returned text
    // means failure and is shown to the user.
    if (const auto error = ExportLinks(*chosen, urls)) {
        ShowBoxFromJobThread(MessageCaption::ApplicationName, *error, MessageIcon::Default);
    }
}

void CDownloadProgressDlg::RunWindowThread(std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any pause;
    while (!stop.stop_requested()) {
        if (channel_.TakeShowRequest(kWindowEventWaitMs, stop)) {
            // Only posted from here, since the window may be shown or hidden on its own thread
            // alone.
            QMetaObject::invokeMethod(this, [this] { ShowProgress(); }, Qt::QueuedConnection);
        }
        if (channel_.TakeHideRequest(kWindowEventWaitMs, stop)) {
            QMetaObject::invokeMethod(this, [this] { HideProgress(); }, Qt::QueuedConnection);
        }
        std::unique_lock lock(mutex);
        // A pause that a stop request can cut short. The condition is false throughout, so without
        // a stop the wait lasts the full 333 ms; the mutex is there only because the wait needs a
        // lock and protects no data.
        pause.wait_for(lock, stop, kWindowThreadPause, [] { return false; });
    }
}

}  // namespace harvexa::ui
