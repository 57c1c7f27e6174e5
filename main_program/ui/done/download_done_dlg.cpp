/*
 * Builds the notice shown after a job and times its alarm. The constructor lays out the controls
 * and prepares a single-shot timer; the first showEvent writes the counts into the labels, places
 * the window and starts that timer. Counts set after this first showing no longer reach the
 * labels.
 */
#include "main_program/ui/done/download_done_dlg.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "main_program/ui/common/control_id.h"
#include "platform/shell/start_program.h"
#include "platform/shell/byte_size.h"
#include "platform/shell/known_folders.h"
#include "shared/alarm/alarm.h"
#include "shared/settings/settings_key.h"

namespace harvexa::ui {
namespace {

constexpr int kAlarmDelayMs = 100;

}  // namespace

CDownloadDoneDlg::CDownloadDoneDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Download Harvexa Info");
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QHBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    SetControlId(picture, kIdcDonePicture);
    layout->addWidget(picture);

    auto* right = new QVBoxLayout;
    auto* group = new QGroupBox("Download completed", this);
    SetControlId(group, kIdcDoneGroup);
    auto* lines = new QVBoxLayout(group);
    files_line_ = new QLabel(group);
    SetControlId(files_line_, kIdcDoneFiles);
    bytes_line_ = new QLabel(group);
    SetControlId(bytes_line_, kIdcDoneBytes);
    lines->addWidget(files_line_);
    lines->addWidget(bytes_line_);
    right->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* openFolder = new QPushButton("Open destination folder", this);
    SetControlId(openFolder, kIdcOpenDestinationFolder);
    // An auto-default button takes over the Enter key while it has the focus; with this off, Enter
    // goes to OK.
    openFolder->setAutoDefault(false);
    connect(openFolder, &QPushButton::clicked, this, &CDownloadDoneDlg::OpenDestinationFolder);
    auto* ok = new QPushButton("OK", this);
    SetControlId(ok, kIdcDoneOk);
    ok->setDefault(true);
    // accept is virtual, so this reaches the override below, which deals with the alarm before
    // closing.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(openFolder);
    buttons->addStretch();
    buttons->addWidget(ok);
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    setMinimumWidth(340);

    alarm_timer_.setSingleShot(true);
    alarm_timer_.setInterval(kAlarmDelayMs);
    // The setting is read when the timer fires, not when the notice opens.
    connect(&alarm_timer_, &QTimer::timeout, this, [] {
        if (SettingsKey().ReadDword(settings::kWavNotOn, settings::kDefaultWavNotOn) != 0) {
            PlayAlarm(AlarmMode::Asynchronous);
        }
    });
}

void CDownloadDoneDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog that is hidden and shown again gets another show event; without this test it would
    // jump back to the centre and start the alarm again.
    if (opened_) return;
    opened_ = true;
    files_line_->setText(QString::asprintf("%d file(s) downloaded.", files_));
    bytes_line_->setText(QString("%1 bytes transferred.").arg(QString::fromStdString(StrFormatByteSizeA(bytes_))));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Screen centre minus the dialog's own centre gives its corner: with 1920 by 1040 free at
        // 0,0 and a dialog of 340 by 140, (959, 519) minus (169, 69) is (790, 450).
        move(screen->availableGeometry().center() - rect().center());
    }
    alarm_timer_.start();
}

void CDownloadDoneDlg::OpenDestinationFolder()
{
    // The folder comes from the settings, not from the job, with the home folder as the default.
    const std::string folder = SettingsKey().ReadString(settings::kBrowseDir, HomeFolderWithSlash());
    StartProgram({"xdg-open", folder});
    StopAlarm();
    QDialog::accept();
}

void CDownloadDoneDlg::accept()
{
    // When the user closes within the first 100 ms the alarm has not begun; stopping the timer
    // first keeps it from starting afterwards.
    alarm_timer_.stop();
    StopAlarm();
    QDialog::accept();
}

// Escape and the window's close button end here, so the alarm needs the same handling as in
// accept.
void CDownloadDoneDlg::reject()
{
    alarm_timer_.stop();
    StopAlarm();
    QDialog::reject();
}

}  // namespace harvexa::ui
