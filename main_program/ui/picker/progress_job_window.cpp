/*
 * Runs one job from start to end on the caller's thread: the progress window's exec blocks until
 * it closes, and the announcement then takes its figures from that window while it still exists.
 */
#include "main_program/ui/picker/progress_job_window.h"

#include "main_program/ui/done/job_announcement.h"
#include "main_program/ui/progress/download_progress_dlg.h"

namespace harvexa::ui {

void ProgressJobWindow::RunJob(QWidget* picker, std::vector<QueueEntry> entries)
{
    CDownloadProgressDlg progress(std::move(entries), messages_, nullptr, picker);
    progress.exec();
    AnnounceJobEnd(FinishedJob{progress.IsFinished(), progress.FilesDownloaded(), progress.BytesTransferred()},
                   picker);
}

}  // namespace harvexa::ui
