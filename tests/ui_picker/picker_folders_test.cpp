/*
 * Checks how the folder tree, the destination box and the disk stay in step. The stored browse
 * folder picks the first selection, a selection in the tree writes its path into the box, and a
 * folder created from the dialog becomes the new selection. The tree gives paths without a closing
 * slash while the box shows them with one, so the expected texts differ. The last tests put a
 * script in the place of the system's file opener to see what it is given.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "main_program/ui/folders/create_folder_dlg.h"
#include "main_program/ui/folders/folder_tree.h"
#include "shared/settings/app_profile.h"
#include "shared/settings/settings_key.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/ui_picker/picker_fixture.h"

namespace harvexa::test {
namespace {

// Offers one link, so that the picker has something to show, but does not open it: most tests
// first store a folder or prepare the disk.
class PickerFolders : public PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        Offer(server_.Url("/a.zip"));
    }

    ui::CFolderTree* Tree() const { return Find<ui::CFolderTree>(ui::CLinkPickerDlg::kFolderTreeId); }
    std::string DestinationText() const { return Destination()->currentText().toStdString(); }
    std::string Folder() const { return folder_.path().string(); }

    // The item below the desktop with that name; invalid when there is none.
    QModelIndex TopItem(const std::string& name) const
    {
        QAbstractItemModel* folders = Tree()->model();
        for (int row = 0; row < folders->rowCount(); ++row) {
            const QModelIndex item = folders->index(row, 0);
            if (item.data().toString().toStdString() == name) return item;
        }
        return {};
    }

    void OpenIn(const std::string& browse_dir)
    {
        // Has to be stored before Open(), as the picker chooses its starting folder while it
        // initialises.
        SettingsKey().WriteString(settings::kBrowseDir, browse_dir);
        Open();
    }

    // Presses "Create New Folder" and, in the dialog, tries each name in turn.
    void CreateFolder(std::vector<std::string> names, std::string* prompt = nullptr)
    {
        const auto answer = ActOnWindow<ui::CCreateFolderDlg>([names, prompt](ui::CCreateFolderDlg& dialog) {
            if (prompt != nullptr) {
                *prompt = ui::FindControlAs<QLabel>(&dialog, ui::CCreateFolderDlg::kPromptId)->text().toStdString();
            }
            auto* name = ui::FindControlAs<QLineEdit>(&dialog, ui::CCreateFolderDlg::kNameId);
            auto* create = ui::FindControlAs<QPushButton>(&dialog, ui::CCreateFolderDlg::kCreateId);
            // A refused name leaves the dialog open for the next one, and an accepted name closes
            // it.
            for (const std::string& text : names) {
                name->setText(QString::fromStdString(text));
                create->click();
            }
            // With no name left the dialog must be closed here, or the click below would go on
            // waiting for it. An empty list of names therefore acts as a cancel.
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        Button(ui::CLinkPickerDlg::kCreateNewFolderId)->click();
    }

    ScriptedHttpServer server_{SizedFiles({{"/a.zip", 10}})};
    TempDir folder_;
};

TEST_F(PickerFolders, TheTreeStartsInTheLastDownloadFolderAndFillsTheBox)
{
    OpenIn(Folder() + "/");

    EXPECT_EQ(Folder(), Tree()->SelectedFolderPath());
    EXPECT_EQ(Folder() + "/", DestinationText());
}

TEST_F(PickerFolders, WithoutALastFolderTheDocumentsFolderIsMadeAndChosen)
{
    // No browse folder is stored, so the choice falls to Documents in the test's own home folder.
    Open();

    EXPECT_TRUE(std::filesystem::is_directory(Home() + "/Documents"));
    EXPECT_EQ(Home() + "/Documents", Tree()->SelectedFolderPath());
    EXPECT_EQ(Home() + "/Documents/", DestinationText());
}

TEST_F(PickerFolders, AVanishedLastFolderStaysInTheBoxWithNothingSelected)
{
    OpenIn(Folder() + "/gone/");

    // An empty path means that no folder is selected. The box still keeps the stored text, so the
    // user's last choice is not lost.
    EXPECT_EQ("", Tree()->SelectedFolderPath());
    EXPECT_EQ(Folder() + "/gone/", DestinationText());
}

TEST_F(PickerFolders, TheBoxListsTheStoredRecentFolders)
{
    const AppProfile profile = MainProgramProfile();
    profile.WriteProfileString(settings::kProfileSection, "Folder0", "/srv/new/");
    profile.WriteProfileString(settings::kProfileSection, "Folder1", "/srv/old/");
    OpenIn(Folder() + "/");

    ASSERT_EQ(2, Destination()->count());
    EXPECT_EQ("/srv/new/", Destination()->itemText(0).toStdString());
    EXPECT_EQ("/srv/old/", Destination()->itemText(1).toStdString());
    // The edit text comes from the browse folder, not from the first entry of the list.
    EXPECT_EQ(Folder() + "/", DestinationText());
}

TEST_F(PickerFolders, AFolderClickedWithTheMouseFillsTheBoxAtOnce)
{
    Open();
    ASSERT_EQ(Home() + "/Documents/", DestinationText());
    // The root gives a single slash, not two, and Computer has no path, so it empties the box.
    // Home comes again at the end to show that the box fills up after having been empty.
    const struct {
        const char* item;
        std::string destination;
    } kClicks[] = {
        {"Home", Home() + "/"},
        {"File System", "/"},
        {"Computer", ""},
        {"Home", Home() + "/"},
    };
    for (const auto& click : kClicks) {
        SCOPED_TRACE(click.item);
        const QModelIndex item = TopItem(click.item);
        ASSERT_TRUE(item.isValid());
        // Item views take mouse events on their viewport, and visualRect() is in its coordinates.
        // The click is delivered before the call returns, so the text is checked without any
        // waiting.
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualRect(item).center());
        EXPECT_EQ(click.destination, DestinationText());
    }
}

TEST_F(PickerFolders, ChoosingComputerEmptiesTheBoxSoTheDownloadIsRefused)
{
    OpenIn(Folder() + "/");
    QAbstractItemModel* folders = Tree()->model();
    // Computer is expected as the last item at the top; the assertion below stops the test if that
    // order changes.
    const QModelIndex computer = folders->index(folders->rowCount() - 1, 0);
    ASSERT_EQ("Computer", computer.data().toString().toStdString());

    // Selects without a mouse, so the box must follow the current item and not just clicks.
    Tree()->setCurrentIndex(computer);

    EXPECT_EQ("", DestinationText());
    Button(ui::CLinkPickerDlg::kDownloadSelectedId)->click();
    EXPECT_EQ(std::vector<std::string>{"Illegal folder"}, messages_.Texts());
    EXPECT_EQ(0, jobs_.runs);
}

TEST_F(PickerFolders, ANewFolderIsCheckedCreatedAndBecomesTheDestination)
{
    OpenIn(Folder() + "/");
    std::string prompt;

    // The first name holds a forbidden slash and the second is empty, so two boxes appear in that
    // order before the third name is accepted.
    CreateFolder({"a/b", "", "New Folder"}, &prompt);

    EXPECT_EQ("Create new subfolder in folder:\n" + Folder(), prompt);
    EXPECT_EQ((std::vector<std::string>{
                  "A folder name cannot contain any of the following characters:\r\n/ \\ : * ? \" < > |",
                  "A folder name cannot be empty"}),
              messages_.Texts());
    EXPECT_EQ(ui::MessageCaption::ApplicationName, messages_.shown.at(0).caption);
    EXPECT_TRUE(std::filesystem::is_directory(Folder() + "/New Folder"));
    // The name is checked before anything is made, so a/b must not leave its first part behind.
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/a"));
    EXPECT_EQ(Folder() + "/New Folder", Tree()->SelectedFolderPath());
    EXPECT_EQ(Folder() + "/New Folder/", DestinationText());
}

TEST_F(PickerFolders, CreatingAFolderThatExistsSelectsIt)
{
    std::filesystem::create_directory(Folder() + "/Existing");
    OpenIn(Folder() + "/");

    CreateFolder({"Existing"});

    // An existing folder is no error: it is selected as if it had just been made.
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(Folder() + "/Existing", Tree()->SelectedFolderPath());
    EXPECT_EQ(Folder() + "/Existing/", DestinationText());
}

TEST_F(PickerFolders, CancelledOrPathlessCreationMakesNothing)
{
    OpenIn(Folder() + "/");
    CreateFolder({});
    EXPECT_TRUE(std::filesystem::is_empty(Folder()));
    EXPECT_EQ(Folder(), Tree()->SelectedFolderPath());

    QAbstractItemModel* folders = Tree()->model();
    // Computer has no path, so there is no folder in which a new one could be created.
    Tree()->setCurrentIndex(folders->index(folders->rowCount() - 1, 0));
    const auto asked = ActOnWindow<ui::CCreateFolderDlg>([](ui::CCreateFolderDlg& dialog) { dialog.reject(); },
                                                         std::chrono::milliseconds(300));
    Button(ui::CLinkPickerDlg::kCreateNewFolderId)->click();
    // Waits longer than the 300 ms of the watcher, so a dialog that opened late would still be
    // noticed.
    WaitUntil([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_FALSE(asked->Acted());
}

TEST_F(PickerFolders, AFolderMadeElsewhereAppearsInTheTree)
{
    OpenIn(Folder() + "/");
    const QModelIndex selected = Tree()->currentIndex();
    Tree()->expand(selected);
    QAbstractItemModel* folders = Tree()->model();
    // Starts from no children, so the count of 1 below can come just from the new folder.
    ASSERT_EQ(0, folders->rowCount(selected));

    std::filesystem::create_directory(Folder() + "/arrived");

    // The tree learns of the change while events are processed, hence the polling instead of a
    // check right away.
    EXPECT_TRUE(WaitUntil([&] {
        return folders->rowCount(selected) == 1 &&
               folders->index(0, 0, selected).data().toString() == QStringLiteral("arrived");
    }));
    std::filesystem::remove(Folder() + "/arrived");
    EXPECT_TRUE(WaitUntil([&] { return folders->rowCount(selected) == 0; }));
}

// Puts a folder with its own xdg-open at the front of PATH. The script writes each argument it
// gets on a line of its own, so the log shows both their number and their exact text.
class OpenDestination : public PickerFolders {
protected:
    void SetUp() override
    {
        PickerFolders::SetUp();
        const std::string script = bin_.File("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << Log() << "'; done\n";
        // Without the execute permission the search through PATH would pass over the script.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The old PATH stays behind the new folder, so other programs are still found while this
        // script wins.
        path_.emplace("PATH", (bin_.path().string() + ":" + std::getenv("PATH")).c_str());
    }

    void TearDown() override
    {
        // Puts PATH back before the rest is torn down.
        path_.reset();
        PickerFolders::TearDown();
    }

    std::string Log() const { return bin_.File("opened.log"); }

    // Gives an empty string as long as there is no log, so it can be polled.
    std::string Opened() const
    {
        std::ifstream log(Log());
        std::ostringstream text;
        text << log.rdbuf();
        return text.str();
    }

    TempDir bin_;
    std::optional<ScopedVariable> path_;
};

TEST_F(OpenDestination, TheFileBrowserGetsTheBoxTextAsOneArgument)
{
    OpenIn(Folder() + "/");
    // A shell would split this text at the blanks and the semicolon and would run the touch
    // command, creating the file hacked.
    const std::string typed = Folder() + "/two words; $(touch " + Folder() + "/hacked)/";
    SetDestination(typed);

    Button(ui::CLinkPickerDlg::kOpenDestinationId)->click();

    // The script runs as a process of its own, so its log may appear after click() has returned.
    ASSERT_TRUE(WaitUntil([&] { return !Opened().empty(); }));
    // Exactly one line means one argument, passed on with its blanks and closing slash unchanged.
    EXPECT_EQ(typed + "\n", Opened());
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/hacked"));
}

TEST_F(OpenDestination, AnEmptyBoxOpensNothing)
{
    OpenIn(Folder() + "/");
    SetDestination("");

    Button(ui::CLinkPickerDlg::kOpenDestinationId)->click();
    // Gives a wrongly started script time to write its log before the check.
    WaitUntil([] { return false; }, std::chrono::milliseconds(300));

    EXPECT_FALSE(std::filesystem::exists(Log()));
}

}  // namespace
}  // namespace harvexa::test
