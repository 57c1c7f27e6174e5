#include "main_program/ui/prompts/ui_thread_questions.h"

#include <QDialog>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace harvexa::ui {

struct CUiThreadQuestions::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    std::function<bool()> abandoned;

    bool GivenUp() const;  // under `mutex`
};

struct CUiThreadQuestions::Call {
    bool done = false;
    bool givenUp = false;
};

namespace {

// How often a waiting thread looks at the abandon condition.
constexpr auto kAbandonCheck = std::chrono::milliseconds(20);

}  // namespace

CUiThreadQuestions::CUiThreadQuestions(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>()) {}

CUiThreadQuestions::~CUiThreadQuestions()
{
    Cancel();
}

void CUiThreadQuestions::SetAbandonedWhen(std::function<bool()> abandoned)
{
    std::lock_guard lock(shared_->mutex);
    shared_->abandoned = std::move(abandoned);
}

bool CUiThreadQuestions::Shared::GivenUp() const
{
    return cancelled || (abandoned && abandoned());
}

bool CUiThreadQuestions::GivenUp() const
{
    return shared_->GivenUp();
}

bool CUiThreadQuestions::Cancelled() const
{
    std::lock_guard lock(shared_->mutex);
    return GivenUp();
}

void CUiThreadQuestions::Cancel()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->cancelled = true;
    }
    shared_->changed.notify_all();
    if (QThread::currentThread() == thread()) {
        CloseOpenDialogs();
    } else {
        QMetaObject::invokeMethod(this, [this] { CloseOpenDialogs(); }, Qt::QueuedConnection);
    }
}

void CUiThreadQuestions::CloseOpenDialogs()
{
    const auto dialogs = open_dialogs_;
    for (const QPointer<QDialog>& dialog : dialogs) {
        if (dialog) dialog->reject();
    }
}

int CUiThreadQuestions::RunDialog(QDialog& dialog)
{
    if (Cancelled()) return QDialog::Rejected;
    open_dialogs_.emplace_back(&dialog);
    // Modal to its own parent window only (a prompt has none): it stays above the window
    // that runs the job, whose Hide, Pause, Skip and Abort keep working meanwhile, where an
    // application-modal prompt would block them until it is answered.
    dialog.setWindowModality(Qt::WindowModal);
    const int result = dialog.exec();
    open_dialogs_.erase(std::remove(open_dialogs_.begin(), open_dialogs_.end(), &dialog), open_dialogs_.end());
    return result;
}

bool CUiThreadQuestions::Run(std::function<void()> body)
{
    if (QThread::currentThread() == thread()) {
        if (Cancelled()) return false;
        body();
        return !Cancelled();
    }
    if (Cancelled()) return false;
    auto call = std::make_shared<Call>();
    std::shared_ptr<Shared> shared = shared_;
    QMetaObject::invokeMethod(
        this,
        [shared, call, body = std::move(body)] {
            {
                std::lock_guard lock(shared->mutex);
                if (call->givenUp || shared->GivenUp()) return;
            }
            body();
            {
                std::lock_guard lock(shared->mutex);
                call->done = true;
            }
            shared->changed.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(shared->mutex);
    while (!call->done && !GivenUp()) shared->changed.wait_for(lock, kAbandonCheck);
    // A question given up stays given up, even when its dialog, closed by the cancel, has
    // answered by now.
    if (!GivenUp()) return true;
    call->givenUp = true;
    lock.unlock();
    QMetaObject::invokeMethod(this, [this] { CloseOpenDialogs(); }, Qt::QueuedConnection);
    return false;
}

}  // namespace harvexa::ui
