/*
 * Checks how a question passes from a worker to the UI thread, and how the worker is released with
 * the fallback value when the question is cancelled or abandoned.
 */
#include "main_program/ui/prompts/ui_thread_questions.h"

#include <QDialog>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

using test::AskFromWorker;
using test::WaitForAnswer;

TEST(UiThreadQuestions, AQuestionRunsOnTheUiThread)
{
    CUiThreadQuestions questions;
    QThread* const uiThread = QThread::currentThread();
    auto answer = AskFromWorker<bool>(
        [&] { return questions.Ask<bool>([uiThread] { return QThread::currentThread() == uiThread; }, false); });
    ASSERT_TRUE(WaitForAnswer(answer));
    EXPECT_TRUE(answer.get());
}

TEST(UiThreadQuestions, CancelReleasesAWaitingThreadAndClosesItsDialog)
{
    CUiThreadQuestions questions;
    QPointer<QDialog> open;
    const auto cancelled = test::ActOnWindow<QDialog>([&](QDialog& dialog) {
        open = &dialog;
        // Cancel is called from another thread and joined here, so it must return while the UI
        // thread is blocked and handles no events.
        std::thread([&] { questions.Cancel(); }).join();
    });
    auto answer = AskFromWorker<int>([&] {
        return questions.Ask<int>(
            [&] {
                // Accepting would give 1 and any other end of the dialog 2, so an answer of -1 can
                // only be the fallback.
                QDialog dialog;
                return questions.RunDialog(dialog) == QDialog::Accepted ? 1 : 2;
            },
            -1);
    });
    ASSERT_TRUE(WaitForAnswer(answer));
    EXPECT_TRUE(cancelled->Acted());
    EXPECT_EQ(-1, answer.get());
    EXPECT_TRUE(test::WaitUntil([&] { return !open; })) << "the dialog was closed";
}

TEST(UiThreadQuestions, AnAbandonedQuestionIsNeverAsked)
{
    CUiThreadQuestions questions;
    // True from the start, so the question is already abandoned when it is asked.
    std::atomic<bool> abandoned{true};
    questions.SetAbandonedWhen([&] { return abandoned.load(); });
    bool asked = false;
    auto answer = AskFromWorker<int>([&] { return questions.Ask<int>([&] { asked = true; return 1; }, 0); });
    ASSERT_TRUE(WaitForAnswer(answer));
    EXPECT_EQ(0, answer.get());
    // Gives a question that is still queued the chance to run, so that the check below would
    // notice it.
    QApplication::processEvents();
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace harvexa::ui
