/*
 * Exports the ticked URLs through the real Qt file dialog and checks the written file, the
 * remembered folder and name, and the message boxes. SetUp() leaves an open picker with three
 * ticked rows of known size, and Export() presses the button, answers the dialog and returns what
 * it had proposed. Tests that export twice rely on the state the first run left: the stored
 * settings steer the next proposal, and an existing file is extended. A question mark as the
 * default when reading a setting shows that nothing was stored.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/settings/settings_key.h"
#include "tests/ui_picker/picker_fixture.h"

namespace harvexa::test {
namespace {

// Opens the picker in SetUp(), so settings a test writes later affect the file dialog but not the
// picker's own start.
class PickerExport : public PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        for (const char* path : {"/a.zip", "/b.zip", "/c.pdf"}) {
            Offer(server_.Url(path));
        }
        Open();
        ASSERT_TRUE(WaitForSizes());
    }

    struct Proposed {
        std::string folder;
        std::string file_name;
    };

    // Presses "Export URLs" and answers its file dialog with `chosen` ("" cancels);
    // what the dialog proposed.
    Proposed Export(const std::string& chosen)
    {
        Proposed proposed;
        // Prepared before the click, since the click returns after the dialog has closed. That
        // also makes it sound to fill `proposed` by reference.
        const auto answer = ActOnWindow<QFileDialog>([&](QFileDialog& dialog) {
            proposed.folder = dialog.directory().absolutePath().toStdString();
            const QStringList selected = dialog.selectedFiles();
            proposed.file_name = selected.isEmpty() ? "" : QFileInfo(selected.front()).fileName().toStdString();
            if (chosen.empty()) {
                dialog.reject();
                return;
            }
            // Typed into the focused name box, as a user does. Whether the box has the focus
            // must not be left to timing: selectFile() leaves a focused box alone, and a row
            // of the file list selected while the folder was read (the proposed name, when
            // that file exists) wins over a name typed into a box without the focus.
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            if (name == nullptr) {
                ADD_FAILURE() << "the file dialog has no file name box";
                dialog.reject();
                return;
            }
            QApplication::setActiveWindow(&dialog);
            name->setFocus();
            if (!WaitUntil([name] { return name->hasFocus(); })) ADD_FAILURE() << "the name box never got the focus";
            name->setText(QString::fromStdString(chosen));
            // accept() is protected in QFileDialog, so it is called by name as a slot. It takes
            // the typed name through the dialog's own handling, as its button would.
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        Button(ui::CLinkPickerDlg::kExportUrlsId)->click();
        return proposed;
    }

    // Binary mode keeps the carriage returns, so line ends are compared byte for byte. A file that
    // cannot be opened gives an empty string.
    static std::string Contents(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Builds the expected text in the order of `paths`, which has to be the row order. The last
    // line ends with CR LF too.
    std::string Lines(std::initializer_list<const char*> paths) const
    {
        std::string lines;
        for (const char* path : paths) {
            lines += server_.Url(path) + "\r\n";
        }
        return lines;
    }

    // Constructed before SetUp() runs, which needs its address for the offered URLs.
    ScriptedHttpServer server_{SizedFiles({{"/a.zip", 10}, {"/b.zip", 20}, {"/c.pdf", 30}})};
    TempDir exports_;
};

TEST_F(PickerExport, TickedRowsGoToANewFileOneLineEach)
{
    const Proposed proposed = Export(exports_.File("list.txt"));

    EXPECT_EQ(Home() + "/Documents", proposed.folder);
    EXPECT_EQ("HarvexaFileLinks.txt", proposed.file_name);
    EXPECT_EQ(Lines({"/a.zip", "/b.zip", "/c.pdf"}), Contents(exports_.File("list.txt")));
    // Folder and name are stored apart, the folder with a slash at its end.
    EXPECT_EQ(exports_.path().string() + "/", SettingsKey().ReadString(settings::kExpPath, "?"));
    EXPECT_EQ("list.txt", SettingsKey().ReadString(settings::kListFileName, "?"));
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(picker_->isVisible());
}

TEST_F(PickerExport, AnotherExportIntoTheFileAppendsAfterAnEmptyLine)
{
    Export(exports_.File("list.txt"));
    // Leaves just /b.zip ticked, so the second block differs from the first and shows that the
    // ticks are read anew for each export.
    SetTicked(0, false);
    SetTicked(2, false);

    const Proposed proposed = Export(exports_.File("list.txt"));

    EXPECT_EQ(exports_.path().string(), proposed.folder);
    EXPECT_EQ("list.txt", proposed.file_name);
    // The separator is one bare CR LF between the two blocks; the first export into a new file
    // starts without it.
    EXPECT_EQ(Lines({"/a.zip", "/b.zip", "/c.pdf"}) + "\r\n" + Lines({"/b.zip"}), Contents(exports_.File("list.txt")));
    EXPECT_EQ((std::vector<bool>{false, true, false}),
              (std::vector<bool>{Ticked(0), Ticked(1), Ticked(2)}));
}

TEST_F(PickerExport, ANameWithoutTxtGetsItButIsRememberedAsTyped)
{
    struct Case { const char* chosen; const char* written; const char* remembered; };
    // The ending is compared without regard to case, so LINKS.TXT stays as it is. In links.txt.bak
    // the .txt is not at the end, so another one is added.
    const Case kCases[] = {
        {"links", "links.txt", "links"},
        {"LINKS.TXT", "LINKS.TXT", "LINKS.TXT"},
        {"links.txt.bak", "links.txt.bak.txt", "links.txt.bak"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.chosen);
        Export(exports_.File(c.chosen));
        EXPECT_EQ(Lines({"/a.zip", "/b.zip", "/c.pdf"}), Contents(exports_.File(c.written)));
        EXPECT_EQ(c.remembered, SettingsKey().ReadString(settings::kListFileName, "?"));
    }
    // The next export proposes the remembered name, and writes the same file again.
    EXPECT_EQ("links.txt.bak", Export(exports_.File("links")).file_name);
    // The name links leads to links.txt once more, the file of the first case, so its three lines
    // now stand there twice.
    EXPECT_EQ(Lines({"/a.zip", "/b.zip", "/c.pdf"}) + "\r\n" + Lines({"/a.zip", "/b.zip", "/c.pdf"}),
              Contents(exports_.File("links.txt")));
}

TEST_F(PickerExport, NothingTickedSaysSoAndWritesNothing)
{
    Button(ui::CLinkPickerDlg::kDeselectAllId)->click();

    // A usable file name is given all the same, so a missing file is due to the missing ticks and
    // not to a cancelled dialog.
    Export(exports_.File("list.txt"));

    EXPECT_EQ(std::vector<std::string>{"No URLs selected!"}, messages_.Texts());
    EXPECT_EQ(ui::MessageCaption::DownloadHarvexa, messages_.shown.at(0).caption);
    EXPECT_FALSE(std::filesystem::exists(exports_.File("list.txt")));
    EXPECT_EQ("?", SettingsKey().ReadString(settings::kExpPath, "?"));
    EXPECT_EQ("?", SettingsKey().ReadString(settings::kListFileName, "?"));
}

TEST_F(PickerExport, CancelledDialogChangesNothing)
{
    Export("");

    // Cancelling is no error, so no box appears.
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ("?", SettingsKey().ReadString(settings::kListFileName, "?"));
}

TEST_F(PickerExport, AFileThatCannotBeWrittenIsReportedAndNotRemembered)
{
    // A folder on the way that is a plain file: not even root can write there.
    std::ofstream(exports_.File("locked")) << "x";

    Export(exports_.File("locked/list.txt"));

    ASSERT_EQ(1u, messages_.shown.size());
    EXPECT_EQ(ui::MessageCaption::ApplicationName, messages_.shown[0].caption);
    EXPECT_NE(std::string::npos, messages_.shown[0].text.find("list.txt")) << messages_.shown[0].text;
    // The folder is stored after a successful write, not when the dialog is accepted.
    EXPECT_EQ("?", SettingsKey().ReadString(settings::kExpPath, "?"));
}

TEST_F(PickerExport, TheDialogStartsInTheLastExportFolderElseDocumentsElseBrowseDir)
{
    // The three sources are set up from the weakest to the strongest, so each step shows the new
    // one winning over those already there. Cancelling each export keeps it from storing a folder
    // of its own.
    SettingsKey().WriteString(settings::kBrowseDir, exports_.path().string() + "/");
    // remove() deletes a folder just while it is empty, so nothing may be put into Documents
    // before this.
    std::filesystem::remove(Home() + "/Documents");
    EXPECT_EQ(exports_.path().string(), Export("").folder);

    std::filesystem::create_directory(Home() + "/Documents");
    EXPECT_EQ(Home() + "/Documents", Export("").folder);

    std::filesystem::create_directory(exports_.File("last"));
    // Documents and the browse folder both exist at this point, and the last export folder still
    // comes first.
    SettingsKey().WriteString(settings::kExpPath, exports_.File("last") + "/");
    EXPECT_EQ(exports_.File("last"), Export("").folder);
}

}  // namespace
}  // namespace harvexa::test
