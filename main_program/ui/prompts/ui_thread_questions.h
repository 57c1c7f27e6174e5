#pragma once

#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QDialog;

namespace harvexa::ui {

// Questions that worker threads put to the user: each runs on the UI thread while the
// asking thread waits for its answer. Cancel (the window closing) or the abandon condition
// (the job's abort) releases every waiting thread at once with its fallback answer and
// closes the dialogs that are open. Create it on the UI thread.
class CUiThreadQuestions : public QObject {
    Q_OBJECT

public:
    explicit CUiThreadQuestions(QObject* parent = nullptr);
    ~CUiThreadQuestions() override;

    // Checked while a thread waits: once true, questions are given up as by Cancel.
    void SetAbandonedWhen(std::function<bool()> abandoned);

    // Runs `ask` on the UI thread (at once when called there) and returns its answer, or
    // `fallback` when the question was cancelled or abandoned before its answer was taken.
    // `ask` must own everything it uses: a thread that gives up does not wait for it.
    template <typename Answer>
    Answer Ask(std::function<Answer()> ask, Answer fallback)
    {
        auto answer = std::make_shared<std::optional<Answer>>();
        const bool answered = Run([ask = std::move(ask), answer] { *answer = ask(); });
        return answered && *answer ? **answer : fallback;
    }

    // Runs a question's dialog, modal to its parent window only, so that Cancel can close it;
    // on the UI thread.
    // QDialog::Rejected without showing it once the questions are cancelled.
    int RunDialog(QDialog& dialog);

    // Gives up every open and every later question. From any thread.
    void Cancel();
    bool Cancelled() const;

private:
    struct Shared;
    struct Call;

    bool Run(std::function<void()> body);
    bool GivenUp() const;
    void CloseOpenDialogs();

    std::shared_ptr<Shared> shared_;
    std::vector<QPointer<QDialog>> open_dialogs_;
};

}  // namespace harvexa::ui
