#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

namespace harvexa::ui {

class MessageBox;

// "Create Folder": asks for the name of a new subfolder; refuses names the folder rules
// forbid, with their message, and stays open until a valid name or "Cancel".
class CCreateFolderDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPromptId = 215;
    static constexpr int kNameId = 1003;
    static constexpr int kCreateId = 1;
    static constexpr int kCancelId = 2;

    CCreateFolderDlg(const std::string& prompt, MessageBox& messages, QWidget* parent = nullptr);

    // The name entered, once the dialog closed with "Create".
    std::string Name() const { return name_; }

private:
    void OnCreate();

    MessageBox& messages_;
    QLabel* prompt_ = nullptr;
    QLineEdit* name_edit_ = nullptr;
    std::string name_;
};

}  // namespace harvexa::ui
