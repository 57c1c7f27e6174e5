/*
 * Chooses between a notice and a bare alarm for a finished job, going by the user's settings.
 */
#include "main_program/ui/done/job_announcement.h"

#include "main_program/ui/done/download_done_dlg.h"
#include "shared/alarm/alarm.h"
#include "shared/settings/settings_key.h"

namespace harvexa::ui {

void AnnounceJobEnd(const FinishedJob& job, QWidget* parent)
{
    if (!job.finished) return;
    const RegistryKey key = SettingsKey();
    if (key.ReadDword(settings::kPopNotOn, settings::kDefaultPopNotOn) != 0) {
        // The notice checks the sound setting itself, so no alarm is played here. exec() blocks
        // until it is closed, so the counts go in first.
        CDownloadDoneDlg notice(parent);
        notice.SetFiles(job.filesDownloaded);
        notice.SetBytes(job.bytesTransferred);
        notice.exec();
    } else if (key.ReadDword(settings::kWavNotOn, settings::kDefaultWavNotOn) != 0) {
        PlayAlarm(AlarmMode::Synchronous);
    }
}

}  // namespace harvexa::ui
