/*
 * Limits how often a callback runs: a request runs it at once when the interval has passed, and
 * otherwise starts one single-shot timer for the remaining time.
 */
#include "main_program/ui/common/paced_call.h"

namespace harvexa::ui {

CPacedCall::CPacedCall(std::chrono::milliseconds interval, std::function<void()> call, QObject* parent)
    : QObject(parent), interval_(interval), call_(std::move(call))
{
    timer_.setSingleShot(true);
    // A coarse timer may fire up to 5% early, inside the interval.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CPacedCall::Run);
}

void CPacedCall::Request()
{
    // The run already waiting serves this request too.
    if (timer_.isActive()) return;
    const auto due = last_run_ + interval_;
    const auto now = std::chrono::steady_clock::now();
    if (now >= due) {
        Run();
        return;
    }
    // Rounded up: 12.4 ms cut to 12 would fire before the interval is over.
    timer_.start(std::chrono::ceil<std::chrono::milliseconds>(due - now));
}

void CPacedCall::Flush()
{
    if (!timer_.isActive()) return;
    timer_.stop();
    Run();
}

void CPacedCall::Run()
{
    // Taken before the call, so the interval counts from the start of a run and a request made
    // inside the call has to wait.
    last_run_ = std::chrono::steady_clock::now();
    call_();
}

}  // namespace harvexa::ui
