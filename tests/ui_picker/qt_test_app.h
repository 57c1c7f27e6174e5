#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace harvexa::test {

// The process's QApplication, made on first use (the offscreen platform in tests).
void EnsureQtApplication();

// Runs the event loop until `done` holds or `timeout` passes; whether it held.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Calls `answer` with the next modal window of type T once it is open (from inside its
// event loop). The returned flag tells whether it was answered.
template <typename T>
void AnswerNextModal(std::function<void(T*)> answer);

void AnswerNextModalWidget(std::function<bool(QWidget*)> answer);

template <typename T>
void AnswerNextModal(std::function<void(T*)> answer)
{
    AnswerNextModalWidget([answer](QWidget* widget) {
        T* dialog = qobject_cast<T*>(widget);
        if (dialog == nullptr) {
            return false;
        }
        answer(dialog);
        return true;
    });
}

}  // namespace harvexa::test
