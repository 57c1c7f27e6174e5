#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace harvexa::ui {

// Runs a window's refresh at most once per interval, on the window's thread: a request made
// sooner after the last run is kept and runs once when the interval is over, however many
// more come meanwhile. A window fed by a fast job so repaints a few dozen times a second
// instead of once per small file, and still shows the latest state.
class CPacedCall : public QObject {
    Q_OBJECT
public:
    CPacedCall(std::chrono::milliseconds interval, std::function<void()> call, QObject* parent = nullptr);

    // On the owner's thread.
    void Request();
    // Runs a kept request now: a window about to close shows its latest state.
    void Flush();

private:
    void Run();

    std::chrono::milliseconds interval_;
    std::function<void()> call_;
    QTimer timer_;
    std::chrono::steady_clock::time_point last_run_{};
};

}  // namespace harvexa::ui
