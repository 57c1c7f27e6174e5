/*
 * Opens the window or mail that belongs to each start-up path, with one message box object shared
 * by all three. The link picker is the larger case: its services are built first as locals, handed
 * to the dialog, and live until the dialog has closed.
 */
#include "main_program/app/qt_startup_runners.h"

#include "main_program/app/tell_a_friend.h"
#include "main_program/picker/link_intake.h"
#include "main_program/page_grab/foreground_page_grab.h"
#include "main_program/page_grab/host_browser_windows.h"
#include "platform/desktop/foreground_window.h"
#include "main_program/ui/common/about_box.h"
#include "platform/shell/start_program.h"
#include "main_program/ui/picker/link_picker_dlg.h"
#include "main_program/ui/picker/progress_job_window.h"

namespace harvexa::app {

void QtStartupRunners::RunAboutBox()
{
    ui::CAboutDlg box;
    box.exec();
}

void QtStartupRunners::RunTellAFriend()
{
    if (!StartProgram(TellAFriendMailCommand())) {
        messages_.ShowOk(nullptr, ui::MessageCaption::DownloadHarvexa, kMailProgramMissing);
    }
}

void QtStartupRunners::RunLinkPicker()
{
    // The window the user was in as the program started decides which browser window is read.
    HostBrowserWindows browser_windows(ForegroundWindowProcess());
    // The page grab needs its message callback before the picker exists. The callback captures
    // this pointer by reference, so messages have no owner window until it is set below and the
    // picker afterwards.
    ui::CLinkPickerDlg* owner = nullptr;
    ForegroundPageGrab page_grab(browser_windows, [&](const char* text) {
        messages_.ShowOk(owner, ui::MessageCaption::DownloadHarvexa, text);
    });
    HandoffLinkIntake intake(page_grab);
    ui::ProgressJobWindow job_window(messages_);
    // Declared last so that it is destroyed first, before the services it was given.
    ui::CLinkPickerDlg picker(ui::PickerServices{messages_, intake, page_grab, job_window});
    owner = &picker;
    picker.exec();
}

}  // namespace harvexa::app
