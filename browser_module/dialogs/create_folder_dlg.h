#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "browser_module/korvo_down/korvo_down_dialogs.h"

class QLineEdit;

namespace harvexa::browser {

// "   Create Directory": the name of a new subfolder of `parent`, tested on "Create"; a
// refused name is shown in a box and the dialog stays open with the focus in the name.
class CCreateFolderDlg : public QDialog {
    Q_OBJECT

public:
    // Shows a refusal; the box by default, tests answer it themselves.
    using RefusalBox = std::function<void(QWidget* owner, const std::string& text)>;

    CCreateFolderDlg(const std::string& parent, FolderNameCheck check, QWidget* owner = nullptr);

    void SetRefusalBox(RefusalBox box) { refusal_box_ = std::move(box); }
    std::string Name() const;

private:
    void OnCreate();

    FolderNameCheck check_;
    RefusalBox refusal_box_;
    QLineEdit* name_ = nullptr;
};

// Text for a Qt window: the system's texts break lines with CR LF.
QString WindowText(const std::string& text);

}  // namespace harvexa::browser
