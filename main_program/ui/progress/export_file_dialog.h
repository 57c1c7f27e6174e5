#pragma once

#include <optional>
#include <string>

class QWidget;

namespace harvexa::ui {

class CUiThreadQuestions;

// The export's save-file dialog: "Text Files (*.txt)", no read-only box, no question about
// an existing file (the export appends to it). Run on the UI thread.
class IExportFileDialog {
public:
    virtual ~IExportFileDialog() = default;
    // The chosen path; nothing when the user cancels. The dialog runs through `questions`, so
    // that the window's closing closes it.
    virtual std::optional<std::string> AskSavePath(CUiThreadQuestions& questions, QWidget* owner,
                                                   const std::string& startFolder, const std::string& fileName) = 0;
};

class QtExportFileDialog final : public IExportFileDialog {
public:
    std::optional<std::string> AskSavePath(CUiThreadQuestions& questions, QWidget* owner,
                                           const std::string& startFolder, const std::string& fileName) override;
};

}  // namespace harvexa::ui
