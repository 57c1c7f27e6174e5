#pragma once

#include <QDialog>

namespace harvexa::ui {

inline constexpr const char* kAboutMenuText = "&About Download Harvexa...";

// The program's about box: its name, version and maker, and an OK button (id 1).
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace harvexa::ui
