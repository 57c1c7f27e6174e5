/*
 * Builds the surroundings in which a real progress window can run inside a test: emptied settings,
 * a data folder of its own, scripted replies and an attached side bar. A test registers replies
 * with Serve, makes a window from Entry values and passes its steps to Run, which carries them out
 * inside the dialog's event loop. The server looks replies up through a callback while a test may
 * still be adding some, so both sides take the same mutex.
 */
#include "tests/ui_progress/progress_window_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "main_program/ui/common/control_id.h"
#include "main_program/ui/progress/progress_control_ids.h"
#include "shared/settings/settings_key.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::test {

void ProgressWindowTest::SetUp()
{
    SettingsKey().DeleteKeyTree();
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    server_.SetScript([this](const RecordedRequest& request) {
        std::lock_guard lock(replies_mutex_);
        const auto found = replies_.find(request.Target());
        return found == replies_.end() ? TextReply(404, "not here") : found->second;
    });
    ASSERT_TRUE(side_bar_.AttachChannel());
}

void ProgressWindowTest::Serve(const std::string& path, ScriptedReply reply)
{
    std::lock_guard lock(replies_mutex_);
    replies_[path] = std::move(reply);
}

ScriptedReply ProgressWindowTest::HeldReply(std::uint64_t size)
{
    ScriptedReply reply = GeneratedReply(size, 7);
    reply.hold_after = 1000;
    reply.hold_for = std::chrono::seconds(30);
    return reply;
}

QueueEntry ProgressWindowTest::Entry(const std::string& path, std::uint64_t size) const
{
    return QueueEntry{server_.Url(path), downloads_.File(std::filesystem::path(path).filename().string()), "", size};
}

std::unique_ptr<ui::CDownloadProgressDlg> ProgressWindowTest::MakeWindow(std::vector<QueueEntry> entries)
{
    return std::make_unique<ui::CDownloadProgressDlg>(std::move(entries), boxes_, &export_);
}

void ProgressWindowTest::Run(ui::CDownloadProgressDlg& window, const std::function<void()>& during)
{
    // A test can run several windows in turn, and WaitForClose would otherwise take the last
    // window's closing for this one's.
    closed_ = false;
    QObject::connect(&window, &QDialog::finished, &window, [this] { closed_ = true; });
    // The timer needs a running event loop to fire, so `during` starts only after exec() below has
    // been entered.
    QTimer::singleShot(0, &window, [&] {
        during();
        // A failed ASSERT leaves only the `during` function, so control still comes here and the
        // click ends exec().
        if (!closed_) ui::FindControlAs<QAbstractButton>(&window, ui::kIdcAbort)->click();
    });
    window.exec();
}

bool ProgressWindowTest::WaitForClose(std::chrono::milliseconds timeout)
{
    return WaitUntil([this] { return closed_; }, timeout);
}

std::optional<ProgressReport> ProgressWindowTest::WaitForReport(const std::function<bool(const ProgressReport&)>& wanted,
                                                                std::chrono::milliseconds timeout)
{
    std::optional<ProgressReport> found;
    WaitUntil(
        [&] {
            // A short wait for each try lets WaitUntil get control back between tries. A failed
            // wait or an unwanted report only means another try; at the timeout the result is
            // still empty.
            const ReportWaitResult result = side_bar_.WaitForReport(20);
            if (result.kind == ReportWait::Failed || !wanted(result.report)) return false;
            found = result.report;
            return true;
        },
        timeout);
    return found;
}

QString ProgressWindowTest::Text(const QWidget& window, int id)
{
    if (auto* label = ui::FindControlAs<QLabel>(&window, id)) return label->text();
    if (auto* button = ui::FindControlAs<QAbstractButton>(&window, id)) return button->text();
    // A text that no control shows makes a wrong id readable in the failed comparison.
    return "<no such control>";
}

}  // namespace harvexa::test
