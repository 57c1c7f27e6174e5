#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "shared/settings/settings_key.h"
#include "tests/browser_module/korvo_down_module.h"
#include "tests/browser_module/scripted_dialogs.h"
#include "tests/link_handoff/handoff_fixture.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using com::Variant;
using Rows = std::vector<std::pair<std::string, std::string>>;

constexpr char kNoPageLinks[] = "No links on this page that match selected file type filter criteria";
constexpr char kNoHighlightedLinks[] =
    "No links within highlighted page area that match selected file type filter criteria";

// A KorvoDown of a copy of the module installed beside the stand-in main program, which
// reports what it received.
class KorvoDownHandoffTest : public HandoffTest {
protected:
    void SetUp() override {
        HandoffTest::SetUp();
        fs::copy_file(BuiltModulePath(), program_folder_ / "Harvexa.so");
        korvo_down_ = std::make_unique<LoadedKorvoDown>(program_folder_ / "Harvexa.so", dialogs_);
        ASSERT_TRUE(korvo_down_->Ready());
    }
    void TearDown() override {
        // The module's object goes first, while the scripted dialogs and whatever the base class
        // cleans up are still there.
        korvo_down_.reset();
        HandoffTest::TearDown();
    }

    Script script() const { return korvo_down_->script(); }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs_.messages) texts.push_back(message.first);
        return texts;
    }
    // Makes the "lists" folder on first use; a test that does not call this has no such folder.
    fs::path WriteListFile(const std::string& name, const std::string& text) {
        const fs::path path = dir_.path() / "lists" / name;
        fs::create_directories(path.parent_path());
        WriteTextFile(path, text);
        return path;
    }

    ScriptedDialogs dialogs_;
    std::unique_ptr<LoadedKorvoDown> korvo_down_;
};

TEST_F(KorvoDownHandoffTest, AnEmptyListShowsTheMessageOfWhereTheLinksCameFrom) {
    EXPECT_EQ(com::S_FALSE, script().Call("DisplayList").hr);
    // Adds no link, yet marks the list as coming from highlighted text, so the next message is the
    // other one. ClearList takes that mark away again.
    EXPECT_EQ(com::S_OK, script().Call("AddHTMLPlain", {Variant("<p>no anchors</p>")}).hr);
    EXPECT_EQ(com::S_FALSE, script().Call("DisplayList").hr);
    EXPECT_EQ(com::S_OK, script().Call("ClearList").hr);
    // The same method called by its dispid, 3, instead of its name.
    EXPECT_EQ(com::S_FALSE, script().Invoke(3, com::DISPATCH_METHOD).hr);
    EXPECT_EQ((std::vector<std::string>{kNoPageLinks, kNoHighlightedLinks, kNoPageLinks}), MessageTexts());
    EXPECT_EQ(browser::Caption::DownloadHarvexa, dialogs_.messages[0].second);
    EXPECT_EQ(0u, ReadersStarted());
}

TEST_F(KorvoDownHandoffTest, DisplayListHandsTheFilteredLinksToANewMainProgram) {
    const std::string page = "http://site/dir/page.html";
    EXPECT_EQ(com::S_OK, script().Call("SetReferer", {Variant(page)}).hr);
    EXPECT_EQ(com::S_OK, script().Call("AddURL", {Variant("http://site/a.zip")}).hr);
    EXPECT_EQ(com::S_OK, script().Call("AddURL", {Variant("http://site/page.html")}).hr);
    EXPECT_EQ(com::S_OK, script().Call("SetBaseURL", {Variant("")}).hr);
    EXPECT_EQ(com::S_OK, script().Call("AddHTMLPlain", {Variant("<a href=\"b.pdf\">b</a> <a href=/c.exe>c</a>")}).hr);
    EXPECT_EQ(com::S_OK, script().Call("DisplayList").hr);

    const std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    // The added page.html is missing because the file type filter drops it. Each link travels with
    // the referer as the second half of its row.
    EXPECT_EQ((Rows{{"http://site/a.zip", page}, {"http://site/dir/b.pdf", page}, {"http://site/c.exe", page}}),
              readers[0].rows);
    EXPECT_TRUE(dialogs_.messages.empty());
}

// The channel carries links of at most 2047 bytes; a list of only longer ones hands nothing off.
TEST_F(KorvoDownHandoffTest, AListOfOnlyOverlongLinksIsAnEmptyList) {
    // The link has 12 + 2100 + 4 = 2116 bytes. AddURL still accepts it; the limit shows only when
    // the list is displayed.
    EXPECT_EQ(com::S_OK, script().Call("AddURL", {Variant("http://site/" + std::string(2100, 'a') + ".zip")}).hr);
    EXPECT_EQ(com::S_FALSE, script().Call("DisplayList").hr);
    EXPECT_EQ(std::vector<std::string>{kNoPageLinks}, MessageTexts());
    EXPECT_EQ(0u, ReadersStarted());
}

TEST(KorvoDownWithoutMainProgram, DisplayListSaysWhichProgramItCouldNotFind) {
    TempDir dir;
    // The message below names the module's folder, so links in the temporary path are resolved
    // first to make the two texts comparable.
    const fs::path folder = fs::canonical(dir.path());
    fs::copy_file(BuiltModulePath(), folder / "Harvexa.so");
    ScriptedDialogs dialogs;
    LoadedKorvoDown korvo_down(folder / "Harvexa.so", dialogs);
    ASSERT_TRUE(korvo_down.Ready());
    // The list needs a link, or DisplayList would report an empty list before looking for the
    // program.
    korvo_down.script().Call("AddURL", {Variant("http://site/a.zip")});
    // S_OK although nothing was handed over: only the message tells that the program is missing.
    EXPECT_EQ(com::S_OK, korvo_down.script().Call("DisplayList").hr);
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("Unable to find " + (folder / "Harvexa").string(), dialogs.messages[0].first);
}

TEST_F(KorvoDownHandoffTest, AnImportWithoutUrlsFailsAndTheNextDisplayListDoesNothing) {
    // Plain text, a mailto link and an ftp address: none of the three lines counts as a URL to
    // import.
    const fs::path list = WriteListFile("notes.txt", "no links here\r\nmailto:a@b\r\nftp://site/a.zip\r\n");
    ASSERT_TRUE(SettingsKey().WriteString("Browse Dir", "/srv/downloads/"));
    script().Call("AddURL", {Variant("http://site/a.zip")});
    dialogs_.chosen_files = {list.string()};

    EXPECT_EQ(com::S_FALSE, script().Call("ImportURLs").hr);
    EXPECT_EQ(std::vector<std::string>{"Failed to import URLs"}, MessageTexts());
    EXPECT_EQ(browser::Caption::DownloadHarvexa, dialogs_.messages[0].second);
    ASSERT_EQ(1u, dialogs_.file_requests.size());
    // With no ImpPath stored yet, the dialog starts in "Browse Dir" and offers the default file
    // name.
    EXPECT_EQ("/srv/downloads/", dialogs_.file_requests[0].initial_folder);
    EXPECT_EQ("HarvexaFileLinks.txt", dialogs_.file_requests[0].initial_name);
    EXPECT_EQ("txt", dialogs_.file_requests[0].default_extension);
    EXPECT_EQ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", dialogs_.file_requests[0].filter);
    // The chosen folder, with a final slash, and the file name are remembered even though the
    // import failed.
    EXPECT_EQ(list.parent_path().string() + "/", SettingsKey().ReadString("ImpPath", ""));
    EXPECT_EQ("notes.txt", SettingsKey().ReadString("ListFileName", ""));

    // The import emptied the list; the DisplayList after it does nothing at all, the next
    // one finds the list empty.
    EXPECT_EQ(com::S_FALSE, script().Call("DisplayList").hr);
    // Still only the import's own message, so this DisplayList was silent; its S_FALSE alone looks
    // the same as that of an empty list.
    EXPECT_EQ(1u, dialogs_.messages.size());
    EXPECT_EQ(com::S_FALSE, script().Call("DisplayList").hr);
    EXPECT_EQ((std::vector<std::string>{"Failed to import URLs", kNoPageLinks}), MessageTexts());
    EXPECT_EQ(0u, ReadersStarted());
}

TEST_F(KorvoDownHandoffTest, AnImportHandsOffItsHttpsAndFileUrlsUnfiltered) {
    // The lines mix both kinds of line end, and the first has blanks around its link, which are
    // trimmed. Three of the four lines are links.
    const fs::path list = WriteListFile(
        "links.txt", "  https://site/a.zip  \r\nnot a link\r\nfile:///srv/b.pdf\nhttps://site/page.html\r\n");
    ASSERT_TRUE(SettingsKey().WriteString("ImpPath", "/srv/lists/"));
    ASSERT_TRUE(SettingsKey().WriteString("ListFileName", "mine.txt"));
    script().Call("SetReferer", {Variant("http://site/")});
    dialogs_.chosen_files = {list.string()};

    EXPECT_EQ(com::S_OK, script().Call("ImportURLs").hr);
    // The stored folder and name from an earlier import now take the place of the defaults.
    EXPECT_EQ("/srv/lists/", dialogs_.file_requests[0].initial_folder);
    EXPECT_EQ("mine.txt", dialogs_.file_requests[0].initial_name);
    // The import starts the handoff itself; no DisplayList is needed.
    std::vector<ReaderRun> readers = WaitForReaders(1);
    ASSERT_EQ(1u, readers.size());
    // The main program's own filter refuses the page; the module let it through.
    EXPECT_EQ((Rows{{"https://site/a.zip", "http://site/"}, {"file:///srv/b.pdf", "http://site/"}}), readers[0].rows);
    // Three links arrived and two rows remain, which shows that the page was dropped on the
    // receiving side.
    EXPECT_EQ("received 3\n", readers[0].done);
    EXPECT_TRUE(dialogs_.messages.empty());

    // This call is the one skipped after an import, so the count of readers stays at 1. The list
    // is kept, and the call after it hands the links over again to a second reader.
    EXPECT_EQ(com::S_FALSE, script().Call("DisplayList").hr);
    EXPECT_EQ(1u, ReadersStarted());
    EXPECT_EQ(com::S_OK, script().Call("DisplayList").hr);
    readers = WaitForReaders(2);
    ASSERT_EQ(2u, readers.size());
}

TEST_F(KorvoDownHandoffTest, ACancelledImportChangesNothing) {
    script().Call("AddURL", {Variant("http://site/a.zip")});
    // No file is queued, so the dialog counts as cancelled. Unlike a finished import, this keeps
    // the list and does not make the next DisplayList skip.
    EXPECT_EQ(com::S_FALSE, script().Call("ImportURLs").hr);
    EXPECT_EQ("", SettingsKey().ReadString("ImpPath", ""));
    EXPECT_EQ(com::S_OK, script().Call("DisplayList").hr);
    EXPECT_EQ(1u, WaitForReaders(1).size());
}

TEST_F(KorvoDownHandoffTest, AnImportFileThatCannotBeOpenedShowsTheFileError) {
    const fs::path missing = dir_.path() / "lists" / "gone.txt";
    dialogs_.chosen_files = {missing.string()};
    EXPECT_EQ(com::S_FALSE, script().Call("ImportURLs").hr);
    ASSERT_EQ(1u, dialogs_.messages.size());
    // Only the path is looked for, as the rest of the text is not fixed here. ImpPath stays unset,
    // so the folder is stored only once the file could be opened.
    EXPECT_NE(std::string::npos, dialogs_.messages[0].first.find(missing.string()));
    EXPECT_EQ("", SettingsKey().ReadString("ImpPath", ""));
}

}  // namespace
}  // namespace harvexa::test
