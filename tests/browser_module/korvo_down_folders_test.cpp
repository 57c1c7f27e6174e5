/*
 * Calls the module's folder methods by name, as a page's script would, and checks the result code,
 * the SubFolder property, the texts shown and what is left on disk. Names typed into the folder
 * dialog and answers to yes-or-no questions are queued in the scripted dialogs before the call
 * that uses them. The removal tests share a small tree that is built anew for each test, while the
 * tests of the opener replace PATH to decide which program can be found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "shared/settings/settings_key.h"
#include "tests/browser_module/korvo_down_fixture.h"
#include "tests/support/peers/recording_program.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using com::Variant;

// Compared as a whole with what the dialog was told, so the line break and the blanks between the
// characters count too.
constexpr char kCharactersRefused[] =
    "A folder name cannot contain any of the following characters:\r\n/ \\ : * ? \" < > |";
constexpr char kEmptyRefused[] = "A folder name cannot be empty";

class KorvoDownFoldersTest : public KorvoDownTest {
protected:
    // Each element is one answer to the dialog, and nullopt is a cancel. Assigning replaces names
    // left over from an earlier call.
    CallResult CreateSubFolder(const fs::path& parent, std::vector<std::optional<std::string>> typed) {
        dialogs_.folder_names.assign(typed.begin(), typed.end());
        return script().Call("CreateSubFolder", {Variant(parent.string())});
    }
    std::string SubFolder() const { return script().Get("SubFolder").value.string_value(); }

    TempDir dir_;
};

TEST_F(KorvoDownFoldersTest, RefusedNamesKeepTheDialogOpenAndCancelLeavesSubFolder) {
    // Gives SubFolder a known value first, so that the checks below can tell "left alone" from
    // "never set".
    ASSERT_EQ(com::S_OK, CreateSubFolder(dir_.path(), {"First"}).hr);
    const std::string before = SubFolder();

    // One name for each of the nine characters that the refusal text lists.
    for (const char* bad : {"a/b", "a\\b", "c:", "*", "what?", "\"q\"", "<", ">", "a|b"}) {
        SCOPED_TRACE(bad);
        dialogs_.folder_refusals.clear();
        // A refused name makes the dialog ask again, so a second answer is needed to end it; the
        // cancel does that and gives S_FALSE.
        EXPECT_EQ(com::S_FALSE, CreateSubFolder(dir_.path(), {bad, std::nullopt}).hr);
        EXPECT_EQ(std::vector<std::string>{kCharactersRefused}, dialogs_.folder_refusals);
        EXPECT_EQ(before, SubFolder());
    }
    dialogs_.folder_refusals.clear();
    EXPECT_EQ(com::S_FALSE, CreateSubFolder(dir_.path(), {"", std::nullopt}).hr);
    EXPECT_EQ(std::vector<std::string>{kEmptyRefused}, dialogs_.folder_refusals);
    EXPECT_EQ(before, SubFolder());
    EXPECT_EQ(dir_.path().string(), dialogs_.folder_dialog_parents.back());
}

TEST_F(KorvoDownFoldersTest, ANameAcceptedAfterARefusalIsCreated) {
    // The first name is refused and the second accepted within one call, so the result is S_OK
    // although a refusal was shown.
    EXPECT_EQ(com::S_OK, CreateSubFolder(dir_.path(), {"bad?", "Good Name"}).hr);
    EXPECT_EQ(std::vector<std::string>{kCharactersRefused}, dialogs_.folder_refusals);
    EXPECT_TRUE(fs::is_directory(dir_.path() / "Good Name"));
    EXPECT_EQ(dir_.path().string() + "/Good Name/", SubFolder());
}

TEST_F(KorvoDownFoldersTest, SubFolderIsSetWhetherOrNotTheFolderCouldBeCreated) {
    fs::create_directory(dir_.path() / "Existing");
    const std::string parent = dir_.path().string();
    struct Case {
        std::string parent;
        const char* name;
        com::HRESULT result;
        std::string sub_folder;
    };
    // S_FALSE means that no folder was created, because it was there already or its parent is
    // missing. SubFolder still takes the joined path: "/t/missing" and "Below" give
    // "/t/missing/Below/".
    const Case cases[] = {
        {parent, "New", com::S_OK, parent + "/New/"},
        {parent, "Existing", com::S_FALSE, parent + "/Existing/"},
        {parent + "/missing", "Below", com::S_FALSE, parent + "/missing/Below/"},
        // A parent with its final slash, as "Browse Dir" has one, gives no double slash.
        {parent + "/", "Other", com::S_OK, parent + "/Other/"},
    };
    // The rows run on one object and expect different paths, so a value left from the row before
    // would be noticed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, CreateSubFolder(c.parent, {c.name}).hr);
        EXPECT_EQ(c.sub_folder, SubFolder());
    }
    EXPECT_TRUE(fs::is_directory(dir_.path() / "New"));
    EXPECT_TRUE(fs::is_directory(dir_.path() / "Other"));
    // Only the last folder of the path is created, not a missing parent.
    EXPECT_FALSE(fs::exists(dir_.path() / "missing"));
}

class KorvoDownRemoveFolderTest : public KorvoDownFoldersTest {
protected:
    void SetUp() override {
        KorvoDownFoldersTest::SetUp();
        fs::create_directories(tree_ / "a" / "b");
        fs::create_directories(tree_ / "c");
        std::ofstream(tree_ / "top.txt") << "x";
        std::ofstream(tree_ / "a" / "b" / "deep.zip") << "x";
        std::ofstream(tree_ / "c" / "other.txt") << "x";
    }
    // Runs before the members are destroyed, the temporary folder among them. Adding the owner's
    // write bit turns mode 0444 into 0644; in tests that do not create the file there is nothing
    // to change.
    void TearDown() override {
        if (fs::exists(read_only_)) fs::permissions(read_only_, fs::perms::owner_write, fs::perm_options::add);
    }

    const fs::path tree_ = dir_.path() / "tree";
    // Only a path: the file itself is made by the one test that needs it. It is built from tree_
    // and so has to be declared after it.
    const fs::path read_only_ = tree_ / "a" / "locked.txt";
};

TEST_F(KorvoDownRemoveFolderTest, NoDeletesNothing) {
    // No answer is queued, and the question then counts as a No.
    EXPECT_EQ(com::S_FALSE, script().Call("RemoveFolder", {Variant(tree_.string())}).hr);
    EXPECT_EQ(std::vector<std::string>{"Are you sure you want to remove folder:\r\n" + tree_.string()},
              dialogs_.questions);
    EXPECT_TRUE(fs::exists(tree_ / "a" / "b" / "deep.zip"));
}

TEST_F(KorvoDownRemoveFolderTest, YesRemovesTheWholeTree) {
    dialogs_.yes_no_answers = {true};
    EXPECT_EQ(com::S_OK, script().Call("RemoveFolder", {Variant(tree_.string())}).hr);
    EXPECT_FALSE(fs::exists(tree_));
}

TEST_F(KorvoDownRemoveFolderTest, AReadOnlyFileStaysWithItsFoldersAndEverythingElseGoes) {
    std::ofstream(read_only_) << "keep";
    // The file is written before it is locked, since afterwards an ordinary user could not open it
    // for writing. On Linux the folder's permissions decide about deletion, so it is the module
    // that has to respect the file's read-only mode.
    fs::permissions(read_only_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    dialogs_.yes_no_answers = {true};
    // One file that stays does not stop the rest from going, but it makes the result S_FALSE.
    // "tree" and "a" remain because they still hold it.
    EXPECT_EQ(com::S_FALSE, script().Call("RemoveFolder", {Variant(tree_.string())}).hr);
    EXPECT_TRUE(fs::exists(read_only_));
    EXPECT_FALSE(fs::exists(tree_ / "a" / "b"));
    EXPECT_FALSE(fs::exists(tree_ / "c"));
    EXPECT_FALSE(fs::exists(tree_ / "top.txt"));
}

TEST_F(KorvoDownRemoveFolderTest, ALinkInTheTreeIsRemovedButNotFollowed) {
    const fs::path outside = dir_.path() / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "precious.txt") << "x";
    // Were the link followed, precious.txt would be deleted along with the tree.
    fs::create_directory_symlink(outside, tree_ / "c" / "link");
    dialogs_.yes_no_answers = {true};
    EXPECT_EQ(com::S_OK, script().Call("RemoveFolder", {Variant(tree_.string())}).hr);
    EXPECT_FALSE(fs::exists(tree_));
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));
}

TEST_F(KorvoDownRemoveFolderTest, AFolderNamedThroughALinkIsLeftAlone) {
    const fs::path link = dir_.path() / "link to tree";
    fs::create_directory_symlink(tree_, link);
    dialogs_.yes_no_answers = {true};
    // Here the folder passed in is itself a link. It is refused even after a Yes, whereas a link
    // inside the tree is simply removed.
    EXPECT_EQ(com::S_FALSE, script().Call("RemoveFolder", {Variant(link.string())}).hr);
    EXPECT_TRUE(fs::exists(tree_ / "a" / "b" / "deep.zip"));
}

TEST_F(KorvoDownFoldersTest, OpenLastFolderOpensBrowseDirWithTheDesktopsOpener) {
    const fs::path bin = dir_.path() / "bin";
    fs::create_directory(bin);
    const RecordingProgram opener(bin / "xdg-open", dir_.path() / "opened.txt");
    // PATH holds this folder alone, so the recording xdg-open is found and not one installed on
    // the machine.
    ScopedVariable path("PATH", bin.c_str());

    ASSERT_TRUE(SettingsKey().WriteString("Browse Dir", "/srv/my downloads/"));
    // The result is S_FALSE although the opener ran, and S_OK in the next test where none is
    // found, so S_OK does not mean that a folder was opened.
    EXPECT_EQ(com::S_FALSE, script().Call("OpenLastFolder").hr);
    EXPECT_EQ(std::vector<std::string>{"/srv/my downloads/"}, opener.Arguments());
}

TEST_F(KorvoDownFoldersTest, OpenLastFolderWithoutAnOpenerReturnsOk) {
    ScopedVariable path("PATH", dir_.path().c_str());
    EXPECT_EQ(com::S_OK, script().Call("OpenLastFolder").hr);
    EXPECT_TRUE(dialogs_.messages.empty());
}

}  // namespace
}  // namespace harvexa::test
