#pragma once

#include <QDialog>

namespace harvexa::registration {

// "About Tolvane": the program's icon, "Tolvane Version 1.0", the legal notice and "OK" (id 1).
class CTolvaneAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CTolvaneAboutDlg(QWidget* parent = nullptr);
};

}  // namespace harvexa::registration
