#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "main_program/picker/link_rows.h"
#include "main_program/ui/common/file_icon_cache.h"
#include "shared/link_handoff/handoff_reader.h"

class QComboBox;
class QPushButton;
class QTableView;

namespace harvexa {
class CSizeQuery;
class ILinkIntake;
class IPageGrab;
}  // namespace harvexa

namespace harvexa::ui {

class CDownloadFolders;
class CFolderTree;
class CUiThreadQuestions;
class QtCertificatePrompt;
class QtCredentialPrompt;
class IJobWindow;
class LinkListModel;
class MessageBox;

// What the picker works with besides its own controls.
struct PickerServices {
    MessageBox& messages;
    ILinkIntake& intake;   // the hand-off, else the foreground browser page
    IPageGrab& page_grab;  // opens the side bar once a download starts
    IJobWindow& job_window;
    bool native_file_dialogs = true;
};

// The link picker: one row per link received, ticked; the user chooses the rows and the
// destination and starts one download job, after which the picker closes.
class CLinkPickerDlg final : public QDialog, public IHandoffPicker {
    Q_OBJECT
public:
    static constexpr int kDownloadSelectedId = 1009;
    static constexpr int kCancelId = 2;
    static constexpr int kSelectAllId = 1012;
    static constexpr int kDeselectAllId = 1011;
    static constexpr int kCreateNewFolderId = 1017;
    static constexpr int kFolderTreeId = 1016;
    static constexpr int kDestinationId = 1037;
    static constexpr int kLinkListId = 1001;
    static constexpr int kOpenDestinationId = 1021;
    static constexpr int kExportUrlsId = 1030;
    static constexpr int kSizeFilterId = 1034;
    static constexpr int kRemoveDirId = 1018;
    static constexpr int kBrowseId = 1004;
    static constexpr int kButton1Id = 1000;
    static constexpr int kInitialSelectionId = 1019;

    explicit CLinkPickerDlg(PickerServices services, QWidget* parent = nullptr);
    ~CLinkPickerDlg() override;

    // Everything before the window is first shown: receives the links and, when there are
    // some, starts the size query and fills the controls. False when there is nothing to
    // show (the user has been told, unless the page grab dealt with a selection): the
    // picker is then to end without being shown.
    bool OnInitDialog();
    // OnInitDialog, then the modal window unless it gave false (then Rejected).
    int exec() override;

    bool AcceptLink(const std::string& url) override;
    void SetCurrentReferer(const std::string& referer) override;
    void AddLinkRow(const std::string& url, const std::string& referer, bool ticked) override;

    void DownloadSelected();
    void ExportLinkList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* AddButton(const char* text, int id);
    void SetUpToolTips();
    void SetUpAboutItem();
    void InsertColumns();
    void SetTabOrder();
    void LayOut();
    int SizeColumnWidth() const;
    void SizeFilter();
    void EndSizeQuery();

    PickerServices services_;
    LinkRows rows_;
    CFileIconCache icons_;
    // Not a child object: it goes before the rows it shows.
    std::unique_ptr<LinkListModel> model_;
    bool selection_handled_ = false;
    bool layout_ready_ = false;
    bool shown_once_ = false;

    QPushButton* download_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* select_all_ = nullptr;
    QPushButton* deselect_all_ = nullptr;
    QPushButton* create_folder_ = nullptr;
    CFolderTree* tree_ = nullptr;
    QComboBox* destination_ = nullptr;
    QTableView* list_ = nullptr;
    QPushButton* open_folder_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* size_filter_ = nullptr;
    QPushButton* initial_selection_ = nullptr;
    CDownloadFolders* folders_ = nullptr;
    // The size query's questions to the user, shown on this window's thread.
    std::unique_ptr<CUiThreadQuestions> questions_;
    std::unique_ptr<QtCredentialPrompt> credentials_;
    std::unique_ptr<QtCertificatePrompt> certificates_;
    // Declared last: destroyed first, so the query ends before the rows it writes.
    std::unique_ptr<CSizeQuery> size_query_;
};

}  // namespace harvexa::ui
