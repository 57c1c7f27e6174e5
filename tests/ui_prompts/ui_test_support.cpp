/*
 * Provides the Qt application and the event handling that the dialog tests stand on. WaitUntil
 * keeps events flowing on the test's thread, and that lets a WindowAction's timer fire and find
 * its window.
 */
#include "tests/ui_prompts/ui_test_support.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include "main_program/ui/common/control_id.h"

namespace harvexa::test {
namespace {

// One QApplication for the whole test process, on Qt's offscreen platform (set by the test's
// environment).
class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override { application_ = new QApplication(argc_, argv_); }
    void TearDown() override { delete application_; }

private:
    // QApplication keeps references to argc and argv, so they are members that live as long as it
    // does.
    int argc_ = 1;
    char name_[16] = "harvexa_ui_test";
    char* argv_[2] = {name_, nullptr};
    QApplication* application_ = nullptr;
};

// Registered during static initialization, before the tests run; googletest takes ownership of the
// environment.
[[maybe_unused]] testing::Environment* const kQtApplication =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

WindowAction::WindowAction(std::function<bool()> act, std::chrono::milliseconds timeout)
    : act_(std::move(act)), deadline_(std::chrono::steady_clock::now() + timeout), timer_(new QTimer)
{
    QObject::connect(timer_, &QTimer::timeout, [this] { Look(); });
    timer_->start(10);
}

WindowAction::~WindowAction()
{
    delete timer_;
}

void WindowAction::Look()
{
    // Stopped before acting, because the action may handle events itself and a second tick would
    // then run it again. It is restarted only when no window was found.
    timer_->stop();
    if (std::chrono::steady_clock::now() > deadline_) return;
    if (act_()) {
        acted_ = true;
    } else {
        timer_->start();
    }
}

bool ClickControl(QWidget* dialog, int id)
{
    auto* button = ui::FindControlAs<QAbstractButton>(dialog, id);
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

}  // namespace harvexa::test
