#pragma once

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "main_program/picker/link_intake.h"
#include "main_program/picker/page_grab.h"
#include "main_program/ui/common/control_id.h"
#include "main_program/ui/picker/job_window.h"
#include "main_program/ui/picker/link_picker_dlg.h"
#include "tests/folders/home_folder_fixture.h"
#include "tests/support/http_server/scripted_http_server.h"
#include "tests/ui_picker/fake_message_box.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::test {

struct OfferedLink {
    std::string url;
    std::string referer;
};

// Offers its links as the hand-off reader does: referer first, then the picker's test.
class FakeLinkIntake final : public ILinkIntake {
public:
    bool ReceiveLinks(IHandoffPicker& picker) override
    {
        for (const OfferedLink& link : links) {
            picker.SetCurrentReferer(link.referer);
            if (picker.AcceptLink(link.url)) {
                picker.AddLinkRow(link.url, link.referer, true);
            }
        }
        return selection_handled;
    }

    std::vector<OfferedLink> links;
    bool selection_handled = false;
};

class RecordingPageGrab final : public IPageGrab {
public:
    bool GrabForegroundPage(IHandoffPicker&) override { return false; }
    void ShowDownloadBar() override
    {
        ++bars_shown;
        if (fail) {
            throw std::runtime_error("no browser");
        }
    }

    int bars_shown = 0;
    bool fail = false;
};

class RecordingJobWindow final : public ui::IJobWindow {
public:
    void RunJob(QWidget* picker, std::vector<QueueEntry> entries) override
    {
        ++runs;
        picker_visible = picker->isVisible();
        this->entries = std::move(entries);
    }

    int runs = 0;
    bool picker_visible = true;
    std::vector<QueueEntry> entries;
};

// A picker with fake links, boxes and job window, the real size query against a local
// server, the real registry store and a home folder of its own.
class PickerFixture : public HomeFolderFixture {
protected:
    void SetUp() override
    {
        HomeFolderFixture::SetUp();
    }

    void TearDown() override
    {
        picker_.reset();
        HomeFolderFixture::TearDown();
    }

    // Makes the picker and runs its initialisation; whether it has something to show.
    bool Initialise()
    {
        picker_ = std::make_unique<ui::CLinkPickerDlg>(
            ui::PickerServices{messages_, intake_, grab_, jobs_, /*native_file_dialogs=*/false});
        return picker_->OnInitDialog();
    }

    // Initialises and shows the picker, and lets its posted initial selection run.
    void Open()
    {
        ASSERT_TRUE(Initialise());
        picker_->show();
        WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    }

    // Makes the picker the active window, so keys and focus reach its controls.
    bool Activate()
    {
        picker_->activateWindow();
        QApplication::setActiveWindow(picker_.get());
        return WaitUntil([this] { return picker_->isActiveWindow(); });
    }

    bool DestinationHasFocus() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && (focus == Destination() || Destination()->isAncestorOf(focus));
    }

    void Offer(const std::string& url, const std::string& referer = "http://site/page.html")
    {
        intake_.links.push_back({url, referer});
    }

    template <typename Control>
    Control* Find(int id) const
    {
        return ui::FindControlAs<Control>(picker_.get(), id);
    }

    QPushButton* Button(int id) const { return Find<QPushButton>(id); }
    QComboBox* Destination() const { return Find<QComboBox>(ui::CLinkPickerDlg::kDestinationId); }
    QAbstractItemModel* List() const { return Find<QTableView>(ui::CLinkPickerDlg::kLinkListId)->model(); }

    int RowCount() const { return List()->rowCount(); }
    std::string Url(int row) const { return List()->index(row, 0).data().toString().toStdString(); }
    std::string SizeText(int row) const { return List()->index(row, 1).data().toString().toStdString(); }
    bool Ticked(int row) const
    {
        return List()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    void SetTicked(int row, bool ticked)
    {
        List()->setData(List()->index(row, 0), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // Until the size query has written every row.
    bool WaitForSizes()
    {
        return WaitUntil([this] {
            for (int row = 0; row < RowCount(); ++row) {
                const std::string text = SizeText(row);
                if (text == "Please wait..." || text == "Checking...") {
                    return false;
                }
            }
            return true;
        });
    }

    void SetDestination(const std::string& text) { Destination()->setEditText(QString::fromStdString(text)); }

    FakeMessageBox messages_;
    FakeLinkIntake intake_;
    RecordingPageGrab grab_;
    RecordingJobWindow jobs_;
    std::unique_ptr<ui::CLinkPickerDlg> picker_;
};

// Answers GET /<name> with 200 and a body of the size of its entry in `sizes`, and every
// other path with 404.
inline ReplyScript SizedFiles(std::vector<std::pair<std::string, std::uint64_t>> sizes)
{
    return [sizes](const RecordedRequest& request) {
        for (const auto& [path, size] : sizes) {
            if (request.Target() == path) {
                return GeneratedReply(size, 1);
            }
        }
        return TextReply(404, "");
    };
}

}  // namespace harvexa::test
