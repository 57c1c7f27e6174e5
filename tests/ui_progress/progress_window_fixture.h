#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "main_program/engine/job/queue_entry.h"
#include "main_program/ui/progress/download_progress_dlg.h"
#include "main_program/ui/progress/export_file_dialog.h"
#include "shared/progress_channel/side_bar_channel.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/support/test_main/temp_dir.h"
#include "tests/ui_picker/fake_message_box.h"

namespace harvexa::test {

// Answers the export's save dialog with a set path and remembers what it was asked.
class FakeExportDialog final : public ui::IExportFileDialog {
public:
    struct Question {
        std::string startFolder;
        std::string fileName;
    };

    std::optional<std::string> AskSavePath(ui::CUiThreadQuestions&, QWidget*, const std::string& startFolder,
                                           const std::string& fileName) override
    {
        asked.push_back({startFolder, fileName});
        return answer;
    }

    std::optional<std::string> answer;
    std::vector<Question> asked;  // UI thread only
};

// A progress window over a job of files served by the scripted server, with a side bar of
// this process watching the channel, a fake box and a fake export dialog.
class ProgressWindowTest : public testing::Test {
protected:
    void SetUp() override;

    // Serves `path` with `reply`; any other path is answered 404.
    void Serve(const std::string& path, ScriptedReply reply);
    // A body of `size` bytes that stops after its first 1000 bytes for half a minute.
    static ScriptedReply HeldReply(std::uint64_t size = 100000);

    // The entry of a served path, saved into the downloads folder under its last part.
    QueueEntry Entry(const std::string& path, std::uint64_t size = 0) const;
    std::unique_ptr<ui::CDownloadProgressDlg> MakeWindow(std::vector<QueueEntry> entries);

    // Runs the window's exec(); `during` runs inside it. A window still open afterwards is
    // closed with its Abort button, so that a failed test never hangs.
    void Run(ui::CDownloadProgressDlg& window, const std::function<void()>& during);
    // Inside `during`: waits until the window has closed.
    bool WaitForClose(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    bool Closed() const { return closed_; }

    // The first report the side bars see that `wanted` accepts.
    std::optional<ProgressReport> WaitForReport(const std::function<bool(const ProgressReport&)>& wanted,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The text of a label or button of the window.
    static QString Text(const QWidget& window, int id);

    TempDir data_;
    TempDir downloads_;
    FakeMessageBox boxes_;
    FakeExportDialog export_;
    CSideBarChannel side_bar_;
    ScriptedHttpServer server_;

private:
    std::mutex replies_mutex_;
    std::map<std::string, ScriptedReply> replies_;
    bool closed_ = false;
};

}  // namespace harvexa::test
