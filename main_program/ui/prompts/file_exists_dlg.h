#pragma once

#include <QDialog>

#include "main_program/engine/existing_file/file_exists_prompt.h"

class QGridLayout;

namespace harvexa::ui {

// Control ids of the prompt.
inline constexpr int kIdcFileExistsMessage = 1300;
inline constexpr int kIdcExistsAutoRename = 1301;
inline constexpr int kIdcExistsOverwrite = 1302;
inline constexpr int kIdcExistsSkip = 1303;
inline constexpr int kIdcExistsTryResuming = 1304;
inline constexpr int kIdcExistsAutoRenameAll = 1305;
inline constexpr int kIdcExistsOverwriteAll = 1306;
inline constexpr int kIdcExistsSkipAll = 1307;
inline constexpr int kIdcExistsResumeAll = 1308;

// "Warning": a file of the local path exists. Each button stores its answer and closes the
// prompt; Escape and the close box answer Skip. The two resume buttons are disabled unless
// resuming is offered.
class CFileExistsDlg : public QDialog {
    Q_OBJECT

public:
    CFileExistsDlg(const FileExistsQuestion& question, bool offerResume, QWidget* parent = nullptr);

    FileExistsAnswer Answer() const { return answer_; }

public slots:
    void reject() override;

private:
    void AddAnswerButton(QGridLayout& grid, int row, int column, const char* text, int id,
                         FileExistsAnswer answer, bool enabled);

    FileExistsAnswer answer_ = FileExistsAnswer::Skip;
};

}  // namespace harvexa::ui
