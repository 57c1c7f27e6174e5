/*
 * Merges progress reports into one snapshot until the window takes it. Each change is stored under
 * the mutex and returns true only if it is the first since the last Take, so a burst of reports
 * leads to one refresh request. A caller that gets true must see to that refresh, because later
 * changes stay silent until Take runs.
 */
#include "main_program/ui/progress/pending_progress.h"

#include <utility>

namespace harvexa::ui {

bool CPendingProgress::MarkChanged()
{
    const bool ask = !refresh_asked_;
    refresh_asked_ = true;
    return ask;
}

bool CPendingProgress::Update(std::string_view currentText, std::string_view statusText, int percent)
{
    std::lock_guard lock(mutex_);
    if (!currentText.empty()) {
        if (!pending_.currentLine) pending_.currentLine.emplace();
        pending_.currentLine->assign(currentText);
    }
    pending_.updated = true;
    pending_.updateCurrentText.assign(currentText);
    pending_.statusLine.assign(statusText);
    // Reports of 40 and then -1 leave barPosition at 40 and percent at -1.
    if (percent >= 0) pending_.barPosition = percent;
    pending_.percent = percent;
    return MarkChanged();
}

bool CPendingProgress::SetCurrentLine(std::string_view text)
{
    std::lock_guard lock(mutex_);
    pending_.currentLine = std::string(text);
    return MarkChanged();
}

bool CPendingProgress::SetCounterLine(std::string_view text)
{
    std::lock_guard lock(mutex_);
    pending_.counterLine = std::string(text);
    return MarkChanged();
}

bool CPendingProgress::TakeEntry(std::string_view url)
{
    std::lock_guard lock(mutex_);
    // The counter belongs to the whole job, so it outlives the reset that drops the previous
    // entry's state.
    std::optional<std::string> counterLine = std::move(pending_.counterLine);
    pending_ = ProgressSnapshot{};
    pending_.counterLine = std::move(counterLine);
    pending_.currentLine = std::string(url);
    pending_.entryTaken = true;
    return MarkChanged();
}

ProgressSnapshot CPendingProgress::Take()
{
    std::lock_guard lock(mutex_);
    ProgressSnapshot taken = std::move(pending_);
    // A moved-from optional still holds a value, so the snapshot needs this explicit reset.
    pending_ = ProgressSnapshot{};
    refresh_asked_ = false;
    return taken;
}

}  // namespace harvexa::ui
