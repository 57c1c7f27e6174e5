#pragma once

#include <QDialog>

#include "main_program/engine/existing_file/file_exists_prompt.h"

class QGridLayout;

namespace harvexa::ui {

// Control ids of the prompt.
inline constexpr int kIdcFileExistsMessage = 1300;
inline constexpr int kIdcAutoRename = 1301;
inline constexpr int kIdcOverwrite = 1302;
inline constexpr int kIdcSkip = 1303;
inline constexpr int kIdcTryResuming = 1304;
inline constexpr int kIdcAutoRenameAll = 1305;
inline constexpr int kIdcOverwriteAll = 1306;
inline constexpr int kIdcSkipAll = 1307;
inline constexpr int kIdcResumeAll = 1308;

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
