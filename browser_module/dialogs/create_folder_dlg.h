#pragma once

#include <QDialog>

#include <string>

#include "browser_module/korvo_down/korvo_down_dialogs.h"

class QLineEdit;

namespace harvexa::browser {

// "   Create Directory": the name of a new subfolder of `parent`, tested on "Create"; a
// refused name is shown in a box and the dialog stays open with the focus in the name.
class CCreateFolderDlg : public QDialog {
    Q_OBJECT

public:
    CCreateFolderDlg(const std::string& parent, FolderNameCheck check, QWidget* owner = nullptr);

    std::string Name() const;

private:
    void OnCreate();

    FolderNameCheck check_;
    QLineEdit* name_ = nullptr;
};

// Text for a Qt window: the system's texts break lines with CR LF.
QString WindowText(const std::string& text);

}  // namespace harvexa::browser
