#pragma once

#include <string>

#include <QDialog>

class QPushButton;

namespace harvexa::registration {

class DoneNotice;

// "Register Download Harvexa": "Register All" (1000), "Unreg All" (1001) and "Quit" (2), and
// "&About Tolvane..." (16) in the window's context menu. The buttons call the modules found
// in `program_folder` first, then tell the user "Done".
class CTolvaneDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRegisterAllId = 1000;
    static constexpr int kUnregAllId = 1001;
    static constexpr int kQuitId = 2;
    static constexpr int kAboutCommand = 16;

    CTolvaneDlg(std::string program_folder, DoneNotice& done, QWidget* parent = nullptr);

private:
    QPushButton* AddButton(const QString& text, int id, int x);
    void SetUpAboutItem();
    void OnRegisterAll();
    void OnUnregAll();

    std::string program_folder_;
    DoneNotice& done_;
};

}  // namespace harvexa::registration
