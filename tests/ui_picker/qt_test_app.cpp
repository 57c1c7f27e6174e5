/*
 * Gives the UI tests an application object, a bounded wait that keeps events running, and a way to
 * answer modal windows from inside their own event loop.
 */
#include "tests/ui_picker/qt_test_app.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <thread>

namespace harvexa::test {

void EnsureQtApplication()
{
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "harvexa-ui-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so even a zero timeout checks it once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void AnswerNextModalWidget(std::function<bool(QWidget*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Polls every 10 ms until `answer` accepts the active modal window; a refused window leaves
    // the timer running.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && answer(modal)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

}  // namespace harvexa::test
