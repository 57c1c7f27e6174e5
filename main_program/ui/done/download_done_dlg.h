#pragma once

#include <QDialog>
#include <QTimer>

#include <cstdint>

class QLabel;

namespace harvexa::ui {

inline constexpr int kIdcDonePicture = 1400;
inline constexpr int kIdcDoneGroup = 1401;
inline constexpr int kIdcDoneFiles = 1402;
inline constexpr int kIdcDoneBytes = 1403;
inline constexpr int kIdcOpenDestinationFolder = 1404;
inline constexpr int kIdcDoneOk = 1;

// "Download Harvexa Info", the completion notice: how many files and bytes the job brought,
// "Open destination folder" and "OK". A tenth of a second after it opens it starts the alarm
// when "WavNotON" is set; every way of closing it stops any sound.
class CDownloadDoneDlg : public QDialog {
    Q_OBJECT

public:
    explicit CDownloadDoneDlg(QWidget* parent = nullptr);

    // Before the notice opens.
    void SetFiles(int files) { files_ = files; }
    void SetBytes(std::uint64_t bytes) { bytes_ = bytes; }

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenDestinationFolder();

    int files_ = 0;
    std::uint64_t bytes_ = 0;
    bool opened_ = false;
    QLabel* files_line_;
    QLabel* bytes_line_;
    QTimer alarm_timer_;
};

}  // namespace harvexa::ui
