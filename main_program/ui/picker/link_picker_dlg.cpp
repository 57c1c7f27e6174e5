/*
 * Lets the user choose among received links and start one download job with the ticked ones. The
 * constructor only builds and wires the controls; exec first runs OnInitDialog, which takes in the
 * links through AcceptLink and AddLinkRow, starts the size query and lays the window out, or ends
 * the picker when no row came. The rows are the shared state: the size query writes them, the list
 * model shows them, and the buttons tick, filter, export or download them. The size query has to
 * end before a job starts and before the window is destroyed.
 */
#include "main_program/ui/picker/link_picker_dlg.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <tuple>

#include "main_program/engine/size_query/size_limits.h"
#include "main_program/engine/size_query/size_query.h"
#include "main_program/folders/destination_folder.h"
#include "main_program/picker/link_export.h"
#include "main_program/picker/link_intake.h"
#include "main_program/picker/page_grab.h"
#include "main_program/picker/size_filter.h"
#include "main_program/picker/ticked_rows.h"
#include "main_program/ui/common/about_box.h"
#include "main_program/ui/common/control_id.h"
#include "main_program/ui/common/message_box.h"
#include "main_program/ui/folders/download_folders.h"
#include "main_program/ui/folders/folder_tree.h"
#include "main_program/ui/picker/job_window.h"
#include "main_program/ui/picker/link_list_model.h"
#include "main_program/ui/prompts/certificate_dlg.h"
#include "main_program/ui/prompts/credential_dlg.h"
#include "main_program/ui/prompts/ui_thread_questions.h"
#include "shared/file_names/file_name_from_url.h"
#include "shared/link_list_file/link_list_file.h"
#include "shared/links/file_type_filter.h"

namespace harvexa::ui {
namespace {

// Stands only until OnInitDialog puts kTitle in its place, before the window is shown.
constexpr const char* kTemplateTitle = "Select Files - Download Harvexa - KorvoComputers";
constexpr const char* kTitle = "Download Harvexa - KorvoComputers";
constexpr const char* kNoLinksMessage = "No links on this page that match selected file type filter criteria";
constexpr const char* kIllegalFolderMessage = "Illegal folder";

// The window as its template lays it out; it never gets smaller.
constexpr int kTemplateWidth = 860;
constexpr int kTemplateHeight = 500;
constexpr int kFolderColumnWidth = 234;
constexpr int kButtonHeight = 24;
constexpr int kSizeColumnWidth = 70;
// Beside the size column: the list's frame and its vertical scroll bar.
constexpr int kSizeColumnMargin = 20;
constexpr int kButtonGap = 7;
constexpr int kRowHeight = 20;

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

// No link is asked for here, and layout_ready_ stays false, so a resize event before OnInitDialog
// does not place the controls.
CLinkPickerDlg::CLinkPickerDlg(PickerServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      services_(services)
{
    setWindowTitle(Text(kTemplateTitle));

    download_ = AddButton("Download Selected", kDownloadSelectedId);
    cancel_ = AddButton("Cancel", kCancelId);
    select_all_ = AddButton("Select All", kSelectAllId);
    deselect_all_ = AddButton("Deselect All", kDeselectAllId);
    create_folder_ = AddButton("Create New Folder", kCreateNewFolderId);

    tree_ = new CFolderTree(this);
    SetControlId(tree_, kFolderTreeId);
    tree_->resize(kFolderColumnWidth, kTemplateHeight - 75);

    destination_ = new QComboBox(this);
    destination_->setEditable(true);
    SetControlId(destination_, kDestinationId);
    destination_->resize(kFolderColumnWidth, kButtonHeight);

    list_ = new QTableView(this);
    SetControlId(list_, kLinkListId);
    list_->resize(kTemplateWidth - 264, kTemplateHeight - 48);

    open_folder_ = AddButton("Open Destination Folder", kOpenDestinationId);
    export_ = AddButton("Export URLs", kExportUrlsId);
    size_filter_ = AddButton("Size Filter", kSizeFilterId);
    // Stays disabled until OnInitDialog has asked SizeFilterOffered.
    size_filter_->setEnabled(false);
    // These buttons are never shown. Only the one with kInitialSelectionId is kept in a member,
    // because OnInitDialog clicks it from code to select the first folder.
    for (const auto& [text, id] : {std::pair{"Remove Dir", kRemoveDirId}, std::pair{"Browse", kBrowseId},
                                   std::pair{"Button1", kButton1Id}, std::pair{"Button2", kInitialSelectionId}}) {
        QPushButton* hidden = AddButton(text, id);
        hidden->hide();
        if (id == kInitialSelectionId) {
            initial_selection_ = hidden;
        }
    }

    // The two folder buttons sit under the tree, too narrow for their texts: they show
    // icons, and their texts as tool tips.
    const std::tuple<QPushButton*, const char*, QStyle::StandardPixmap> folder_buttons[] = {
        {create_folder_, "folder-new", QStyle::SP_FileDialogNewFolder},
        {open_folder_, "folder-open", QStyle::SP_DirOpenIcon},
    };
    // The accessible name must take over the text before the text is cleared, or the button would
    // be left without a name.
    for (auto [button, icon, fallback] : folder_buttons) {
        button->setAccessibleName(button->text());
        button->setIcon(QIcon::fromTheme(Text(icon), style()->standardIcon(fallback)));
        button->setText(QString());
        button->resize(32, kButtonHeight);
    }

    model_ = std::make_unique<LinkListModel>(rows_, icons_);
    list_->setModel(model_.get());
    folders_ = new CDownloadFolders(*destination_, *tree_, services_.messages, *this);

    connect(download_, &QPushButton::clicked, this, &CLinkPickerDlg::DownloadSelected);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(select_all_, &QPushButton::clicked, this, [this] {
        rows_.SetAllTicked(true);
        // Called directly, so the new ticks show at once instead of waiting for a queued call.
        model_->ShowChangedRows();
    });
    connect(deselect_all_, &QPushButton::clicked, this, [this] {
        rows_.SetAllTicked(false);
        model_->ShowChangedRows();
    });
    connect(size_filter_, &QPushButton::clicked, this, &CLinkPickerDlg::SizeFilter);
    connect(export_, &QPushButton::clicked, this, &CLinkPickerDlg::ExportLinkList);
    connect(create_folder_, &QPushButton::clicked, folders_, &CDownloadFolders::CreateNewFolder);
    connect(open_folder_, &QPushButton::clicked, folders_, &CDownloadFolders::OpenDestinationFolder);
    connect(initial_selection_, &QPushButton::clicked, folders_, &CDownloadFolders::SelectInitialFolder);

    SetTabOrder();
    const int buttons_width = select_all_->width() + deselect_all_->width() + size_filter_->width() +
                              export_->width() + download_->width() + 4 * kButtonGap;
    // Room for the whole button row: the list's left edge at 254, five buttons with four gaps,
    // another gap, Cancel and a margin of 10. With every button 100 wide that is 254 + 528 + 7 +
    // 100 + 10 = 899, more than 860, so the window becomes 899 wide; with buttons of 75 it is 749
    // and 860 stands.
    const int width = std::max(kTemplateWidth, 254 + buttons_width + kButtonGap + cancel_->width() + 10);
    setMinimumSize(width, kTemplateHeight);
    resize(width, kTemplateHeight);
}

CLinkPickerDlg::~CLinkPickerDlg()
{
    // Ends the query here, while the rows, the prompts and the questions it uses all still exist.
    EndSizeQuery();
}

void CLinkPickerDlg::EndSizeQuery()
{
    // Null when no link arrived. questions_ is created just before the query, so this one check
    // covers both. The query object is kept after it has stopped, so these calls are repeated by
    // the destructor after a download.
    if (!size_query_) {
        return;
    }
    // A question the query waits for would keep it from ending.
    questions_->Cancel();
    size_query_->Stop();
    size_query_->Wait();
}

QPushButton* CLinkPickerDlg::AddButton(const char* text, int id)
{
    auto* button = new QPushButton(Text(text), this);
    SetControlId(button, id);
    // As wide as the text needs, but at least 75.
    button->resize(std::max(button->sizeHint().width(), 75), kButtonHeight);
    return button;
}

bool CLinkPickerDlg::OnInitDialog()
{
    SetUpAboutItem();
    setWindowIcon(QIcon::fromTheme(QStringLiteral("folder-download")));
    SetUpToolTips();
    setWindowTitle(Text(kTitle));
    InsertColumns();

    // The window is not shown before this returns, so nothing is seen while links arrive.
    selection_handled_ = services_.intake.ReceiveLinks(*this);
    // ReceiveLinks has filled rows_ through AddLinkRow; the list learns of all those rows here, in
    // one batch.
    model_->ShowAppendedRows();
    if (rows_.Count() == 0) {
        if (!selection_handled_) {
            services_.messages.ShowOk(this, MessageCaption::DownloadHarvexa, kNoLinksMessage);
        }
        return false;
    }

    // Built from the bottom up: the prompts refer to the questions, and the query refers to the
    // rows and both prompts. The members are declared in the same order, so destruction runs the
    // other way round.
    questions_ = std::make_unique<CUiThreadQuestions>();
    credentials_ = std::make_unique<QtCredentialPrompt>(*questions_);
    certificates_ = std::make_unique<QtCertificatePrompt>(*questions_);
    size_query_ = std::make_unique<CSizeQuery>(rows_, *credentials_, *certificates_);
    size_query_->Start();

    folders_->FillDestinationControls();
    // The initial tree selection runs once the window's event loop does.
    QMetaObject::invokeMethod(initial_selection_, &QPushButton::click, Qt::QueuedConnection);

    // From here on resizeEvent places the controls. Earlier resizes were ignored, so the first
    // layout is made by hand.
    layout_ready_ = true;
    LayOut();
    size_filter_->setEnabled(SizeFilterOffered());
    return true;
}

int CLinkPickerDlg::exec()
{
    if (!OnInitDialog()) {
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

bool CLinkPickerDlg::AcceptLink(const std::string& url)
{
    // A URL that already has a row is refused, which keeps the list free of duplicates as long as
    // the caller asks here first; AddLinkRow itself does not check.
    return MatchesFileTypeFilter(url, FilterModule::MainProgram) && !rows_.Contains(url);
}

void CLinkPickerDlg::SetCurrentReferer(const std::string&)
{
    // Each row takes the referer that AddLinkRow brings with it.
}

void CLinkPickerDlg::AddLinkRow(const std::string& url, const std::string& referer, bool ticked)
{
    // The row stores an icon index found from the file name in the URL; the list model turns that
    // index into an icon when it draws the row.
    const int icon = icons_.IconIndexFor(FileNameFromUrl(url));
    rows_.Append(url, referer, icon, ticked);
}

void CLinkPickerDlg::DownloadSelected()
{
    const std::string destination = folders_->DestinationText();
    if (!IsLegalDestination(destination)) {
        services_.messages.ShowOk(this, MessageCaption::ApplicationName, kIllegalFolderMessage);
        destination_->setFocus();
        return;
    }
    // The query writes to the rows, so it has to end before the ticked ones are turned into queue
    // entries. An illegal folder has returned above, and in that case the query goes on.
    EndSizeQuery();
    std::vector<QueueEntry> entries = TickedRowEntries(rows_, destination);
    folders_->RememberFolder();
    // The picker is not shown again after the job.
    tree_->Folders().StopWatching();

    // RunJob counts on a hidden picker. The picker still has to exist until RunJob returns,
    // because it owns the windows shown for the job.
    hide();
    try {
        services_.page_grab.ShowDownloadBar();
    } catch (...) {
        // The side bar is a convenience: the download goes on without it.
    }
    services_.job_window.RunJob(this, std::move(entries));
    // Reached only after the progress window and the announcement are over, so exec reports
    // Accepted once the whole job has ended.
    accept();
}

void CLinkPickerDlg::ExportLinkList()
{
    const ExportDialogStart start = ReadExportDialogStart();
    QFileDialog dialog(this, QString(), QString::fromStdString(start.folder), Text(kExportFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The links are appended to the chosen file, so picking an existing one overwrites nothing and
    // needs no question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !services_.native_file_dialogs);
    dialog.selectFile(QString::fromStdString(start.file_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    // The ticks are read after the file has been chosen, so with no row ticked the message follows
    // the dialog and no file is written.
    const std::vector<std::string> urls = TickedRowUrls(rows_);
    if (urls.empty()) {
        services_.messages.ShowOk(this, MessageCaption::DownloadHarvexa, kNoUrlsSelectedMessage);
        return;
    }
    const ExportTarget target = ExportTargetFor(dialog.selectedFiles().front().toStdString());
    const LinkListWrite written = AppendLinkListFile(target.path, urls);
    if (!written.written) {
        services_.messages.ShowOk(this, MessageCaption::ApplicationName, written.file_error);
        return;
    }
    // Only a target that was written is remembered; a failed write has returned above.
    RememberExport(target);
}

void CLinkPickerDlg::SizeFilter()
{
    // The limits are read again at each click, so the filter works with the settings of that
    // moment. The number of rows it unticked goes into the message, which is shown for zero as
    // well.
    const int deselected = ApplySizeFilter(rows_, SizeLimits::Read());
    model_->ShowChangedRows();
    services_.messages.ShowOk(this, MessageCaption::ApplicationName, SizeFilterMessage(deselected));
}

void CLinkPickerDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (layout_ready_) {
        LayOut();
    }
}

void CLinkPickerDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing moves the focus to the download button; a later one leaves it where
    // the user had it.
    if (!shown_once_) {
        shown_once_ = true;
        download_->setFocus();
    }
}

void CLinkPickerDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter anywhere but on a push button is the dialog's own OK: the picker closes.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // accept() here closes the picker without starting a download. With a push button focused, the
    // key goes on to QDialog, which handles Enter for buttons.
    if (enter && qobject_cast<QPushButton*>(focusWidget()) == nullptr) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CLinkPickerDlg::SetUpToolTips()
{
    setToolTip(QStringLiteral("Select Files"));
    tree_->setToolTip(QStringLiteral("Select Download Folder"));
    create_folder_->setToolTip(QStringLiteral("Create New Folder"));
    open_folder_->setToolTip(QStringLiteral("Open Destination Folder"));
}

void CLinkPickerDlg::SetUpAboutItem()
{
    // X11 gives no access to the title bar's menu: the window's own context menu stands in.
    auto* about = new QAction(Text(kAboutMenuText), this);
    about->setProperty(kControlIdProperty, 16);
    connect(about, &QAction::triggered, this, [this] {
        CAboutDlg box(this);
        box.exec();
    });
    addAction(about);
    // With this policy Qt builds the context menu from the window's own actions, here the about
    // item.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CLinkPickerDlg::InsertColumns()
{
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setShowGrid(true);
    list_->setWordWrap(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->horizontalHeader()->setStretchLastSection(false);
    // Based on the viewport as it is before the layout; LayOut sets this width again from the
    // list's final size.
    list_->setColumnWidth(0, list_->viewport()->width() - SizeColumnWidth() - kSizeColumnMargin);
    list_->setColumnWidth(1, SizeColumnWidth());
}

// A text 50 pixels wide gives 66, so 70 stands; one 60 wide gives 76 and widens the column.
int CLinkPickerDlg::SizeColumnWidth() const
{
    // Wide enough for the longest size text, "1023 bytes", in the font in use.
    return std::max(kSizeColumnWidth, list_->fontMetrics().horizontalAdvance(QStringLiteral("1023 bytes")) + 16);
}

void CLinkPickerDlg::SetTabOrder()
{
    QWidget* const order[] = {download_, cancel_, select_all_, deselect_all_, create_folder_, tree_,
                              destination_, list_, open_folder_, export_, size_filter_};
    // Each call puts the second widget right behind the first, so the pairs are linked from front
    // to back; eleven widgets make ten pairs.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void CLinkPickerDlg::LayOut()
{
    // The tree and the list stretch with the window, and the rest hangs on its bottom edge. At 860
    // by 500 the tree ends at 435, the folder box starts at 440, the list ends at 462 and the
    // button row starts at 468.
    const int w = width();
    const int h = height();
    tree_->setGeometry(10, 10, tree_->width(), h - 75);
    destination_->move(10, h - 60);
    list_->setGeometry(254, 10, w - 264, h - 48);
    // The URL column takes what the size column and its margin leave: a list 596 wide with a size
    // column of 70 gives 506.
    list_->setColumnWidth(0, list_->width() - SizeColumnWidth() - kSizeColumnMargin);
    create_folder_->move(10, h - 32);
    open_folder_->move(create_folder_->width() + 32, h - 32);
    select_all_->move(254, h - 32);
    // Each button starts where the one before it ends, plus the gap, so this order of calls has to
    // stay: a move computed from a button not yet placed would use its old position.
    deselect_all_->move(select_all_->x() + select_all_->width() + kButtonGap, h - 32);
    size_filter_->move(deselect_all_->x() + deselect_all_->width() + kButtonGap, h - 32);
    export_->move(size_filter_->x() + size_filter_->width() + kButtonGap, h - 32);
    download_->move(export_->x() + export_->width() + kButtonGap, h - 32);
    // Cancel hangs on the right edge instead of following the row; the minimum width set in the
    // constructor keeps it clear of the download button.
    cancel_->move(w - cancel_->width() - 10, h - 32);
}

}  // namespace harvexa::ui
