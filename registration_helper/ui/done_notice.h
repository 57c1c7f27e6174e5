#pragma once

class QWidget;

namespace harvexa::registration {

// The one thing Tolvane ever tells the user, after every run of a button: "Done". Behind an
// interface so that window tests without a display can answer it.
class DoneNotice {
public:
    virtual ~DoneNotice() = default;
    virtual void ShowDone(QWidget* owner) = 0;
};

// The real box: "Done" with an OK button, captioned with the program's name and the
// exclamation mark that the class library's own boxes carry.
class DoneMessageBox final : public DoneNotice {
public:
    void ShowDone(QWidget* owner) override;
};

}  // namespace harvexa::registration
