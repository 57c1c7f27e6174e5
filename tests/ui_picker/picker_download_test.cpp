/*
 * Runs one download from end to end and checks the files on disk. The picker, the progress window
 * and the completion notice are the real ones, while links, page grab and message boxes stay
 * fakes. The answer to the notice is prepared first, then a single click drives all the rest.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>

#include "main_program/ui/done/download_done_dlg.h"
#include "main_program/ui/picker/progress_job_window.h"
#include "tests/ui_picker/picker_fixture.h"

namespace harvexa::test {
namespace {

// The whole way from the picker through the progress window to the completion notice,
// with real downloads from a local server.
TEST_F(PickerFixture, DownloadSelectedFetchesTheTickedFilesAndAnnouncesThem)
{
    ScriptedHttpServer server(SizedFiles({{"/a.zip", 70000}, {"/b.pdf", 1234}, {"/c.zip", 99}}));
    Offer(server.Url("/a.zip"));
    Offer(server.Url("/b.pdf"));
    Offer(server.Url("/c.zip"));
    ui::ProgressJobWindow job_window(messages_);
    // Built by hand because Open() would pass the recording job window, which downloads nothing.
    picker_ = std::make_unique<ui::CLinkPickerDlg>(ui::PickerServices{messages_, intake_, grab_, job_window, false});
    ASSERT_TRUE(picker_->OnInitDialog());
    picker_->show();
    ASSERT_TRUE(WaitForSizes());
    SetTicked(2, false);
    TempDir destination;
    SetDestination(destination.path().string());

    std::string files_line;
    // Must be set up before the click, which does not return until the notice has been closed. The
    // 30 seconds leave time for the transfers.
    const auto notice = ActOnWindow<ui::CDownloadDoneDlg>([&](ui::CDownloadDoneDlg& dialog) {
        files_line = ui::FindControlAs<QLabel>(&dialog, ui::kIdcDoneFiles)->text().toStdString();
        dialog.accept();
    }, std::chrono::seconds(30));
    Button(ui::CLinkPickerDlg::kDownloadSelectedId)->click();

    EXPECT_TRUE(notice->Acted());
    EXPECT_EQ("2 file(s) downloaded.", files_line);
    EXPECT_EQ(70000u, std::filesystem::file_size(destination.File("a.zip")));
    EXPECT_EQ(1234u, std::filesystem::file_size(destination.File("b.pdf")));
    // The unticked row must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(destination.File("c.zip")));
    EXPECT_EQ(QDialog::Accepted, picker_->result());
    EXPECT_FALSE(picker_->isVisible());
}

}  // namespace
}  // namespace harvexa::test
