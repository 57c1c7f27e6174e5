#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace harvexa::test {

// Processes the UI thread's events until `condition` holds or `timeout` has passed;
// returns the condition's last value.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The visible top-level window of type `Window`, nullptr when there is none.
template <typename Window>
Window* VisibleWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) return window;
    }
    return nullptr;
}

template <typename Window>
Window* WaitForWindow(std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    Window* found = nullptr;
    WaitUntil([&] { return (found = VisibleWindow<Window>()) != nullptr; }, timeout);
    return found;
}

// Looks for a window on the UI thread's timer (so also while a modal dialog's own loop
// runs) and acts on it once. Stops looking when destroyed or after its timeout.
class WindowAction {
public:
    WindowAction(std::function<bool()> act, std::chrono::milliseconds timeout);
    ~WindowAction();
    WindowAction(const WindowAction&) = delete;
    WindowAction& operator=(const WindowAction&) = delete;

    bool Acted() const { return acted_; }

private:
    void Look();

    std::function<bool()> act_;
    std::chrono::steady_clock::time_point deadline_;
    QTimer* timer_;
    bool acted_ = false;
};

// Runs `act` once on the first visible window of type `Window` that appears.
template <typename Window>
[[nodiscard]] std::unique_ptr<WindowAction> ActOnWindow(std::function<void(Window&)> act,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return std::make_unique<WindowAction>(
        [act = std::move(act)] {
            Window* window = VisibleWindow<Window>();
            if (!window) return false;
            act(*window);
            return true;
        },
        timeout);
}

// Clicks the control with `id` of `dialog` with the mouse; false when there is none.
bool ClickControl(QWidget* dialog, int id);

// Runs `ask` on a thread of its own, as a worker asks; the UI thread answers meanwhile.
template <typename Answer>
std::future<Answer> AskFromWorker(std::function<Answer()> ask)
{
    return std::async(std::launch::async, std::move(ask));
}

// Waits for a worker's answer while the UI thread goes on handling events.
template <typename Answer>
bool WaitForAnswer(std::future<Answer>& answer, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return WaitUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, timeout);
}

}  // namespace harvexa::test
