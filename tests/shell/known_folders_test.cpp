/*
 * Checks the folders derived from the user's environment (home, documents, local application data)
 * and those derived from loaded code (program and module). The fixture points HOME into a
 * temporary folder and clears the XDG variables, so the real user's settings do not count. Tests
 * then override single variables or write a user-dirs.dirs file and ask for the folder again.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/shell/known_folders.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa {
namespace {

namespace fs = std::filesystem;

using test::ScopedVariable;

class KnownFoldersTest : public testing::Test {
protected:
    void WriteUserDirs(const std::string& config_folder, const std::string& text) {
        // The stream does not create folders, so without this step the file would silently not be
        // written.
        fs::create_directories(config_folder);
        std::ofstream(config_folder + "/user-dirs.dirs") << text;
    }

    test::TempDir temp_;
    // Member order matters: home_ needs temp_ before it, and home_env_ needs home_. The folder
    // itself is not created here.
    std::string home_ = (temp_.path() / "home").string();
    ScopedVariable home_env_{"HOME", home_};
    ScopedVariable config_env_{"XDG_CONFIG_HOME", std::nullopt};
    ScopedVariable data_env_{"XDG_DATA_HOME", std::nullopt};
};

TEST_F(KnownFoldersTest, HomeWithSlashStandsForTheDriveRoot) {
    EXPECT_EQ(home_, HomeFolder());
    EXPECT_EQ(home_ + "/", HomeFolderWithSlash());
    ScopedVariable slashed("HOME", home_ + "/");
    EXPECT_EQ(home_ + "/", HomeFolderWithSlash());
    // A home of "/" already ends in a slash; neither this call nor the next may produce "//".
    ScopedVariable root("HOME", std::string("/"));
    EXPECT_EQ("/", HomeFolderWithSlash());
    EXPECT_EQ("/.local/share", LocalAppDataFolder());
}

struct UserDirsCase {
    const char* name;
    const char* user_dirs;      // nullptr: no user-dirs.dirs
    const char* documents;      // relative to the home; "" for the home itself
};

TEST_F(KnownFoldersTest, DocumentsFolderComesFromUserDirs) {
    // Only a quoted value that is absolute or starts with $HOME counts, otherwise the folder is
    // "Documents" in the home. Blanks around the name and the equals sign are allowed, and \"
    // inside the quotes stands for a plain quote.
    const UserDirsCase kCases[] = {
        {"no file", nullptr, "Documents"},
        {"home relative", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "Dokumente"},
        {"among others", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n  XDG_DOCUMENTS_DIR = \"$HOME/Papers\"\n", "Papers"},
        {"escaped quote", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "My \"Docs\""},
        {"home itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},
        {"relative value ignored", "XDG_DOCUMENTS_DIR=\"Docs\"\n", "Documents"},
        {"unquoted value ignored", "XDG_DOCUMENTS_DIR=$HOME/Docs\n", "Documents"},
        {"last one wins", "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "B"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the folders and the user-dirs.dirs of the case before, which would otherwise
        // still apply in a case without a file.
        fs::remove_all(home_);
        fs::create_directories(home_);
        if (c.user_dirs) WriteUserDirs(home_ + "/.config", c.user_dirs);
        const std::string expected = std::string(c.documents).empty() ? home_ : home_ + "/" + c.documents;
        EXPECT_EQ(expected, DocumentsFolder(FolderCreation::Create));
        EXPECT_TRUE(fs::is_directory(expected));
    }
}

TEST_F(KnownFoldersTest, DocumentsFolderAbsoluteEntryAndConfigHome) {
    const std::string config = (temp_.path() / "config").string();
    const std::string papers = (temp_.path() / "papers").string();
    ScopedVariable config_env("XDG_CONFIG_HOME", config);
    WriteUserDirs(config, "XDG_DOCUMENTS_DIR=\"" + papers + "\"\n");
    // A decoy: once XDG_CONFIG_HOME is set, the file under .config must not be read.
    WriteUserDirs(home_ + "/.config", "XDG_DOCUMENTS_DIR=\"$HOME/Wrong\"\n");
    EXPECT_EQ(papers, DocumentsFolder(FolderCreation::Create));
}

TEST_F(KnownFoldersTest, DocumentsFolderIsCreatedOnlyWhenAsked) {
    // The order of calls is the test: a missing folder gives an empty path and is not made, then
    // it is created, and after that the same question finds it.
    EXPECT_EQ("", DocumentsFolder(FolderCreation::DoNotCreate));
    EXPECT_FALSE(fs::exists(home_ + "/Documents"));
    EXPECT_EQ(home_ + "/Documents", DocumentsFolder(FolderCreation::Create));
    EXPECT_EQ(home_ + "/Documents", DocumentsFolder(FolderCreation::DoNotCreate));
}

TEST_F(KnownFoldersTest, LocalAppDataFollowsXdgDataHome) {
    EXPECT_EQ(home_ + "/.local/share", LocalAppDataFolder());
    {
        // A relative value is ignored. The block ends its life before the absolute value is set
        // below, whose trailing slash is dropped from the result.
        ScopedVariable relative("XDG_DATA_HOME", std::string("relative/data"));
        EXPECT_EQ(home_ + "/.local/share", LocalAppDataFolder());
    }
    ScopedVariable data("XDG_DATA_HOME", std::string("/srv/data/"));
    EXPECT_EQ("/srv/data", LocalAppDataFolder());
}

TEST(ProgramFolders, ProgramAndModuleFoldersAreTheirFilesFolders) {
    const fs::path self = HARVEXA_TEST_EXECUTABLE;
    EXPECT_EQ(fs::canonical(self).string(), ProgramPath());
    EXPECT_EQ(fs::canonical(self).parent_path().string(), ProgramFolder());
    // An address in the program itself is the program's module.
    EXPECT_EQ(ProgramFolder(), ModuleFolder(reinterpret_cast<const void*>(&ProgramPath)));

    test::TempDir temp;
    // The copy lies outside the program's folder, so the module's folder cannot be mistaken for
    // the program's.
    const fs::path copy = temp.path() / "plugin.so";
    fs::copy_file(HARVEXA_TEST_MODULE, copy);
    void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, handle) << dlerror();
    // An address inside the library is needed to ask for its module; it is valid only until
    // dlclose, so the checks come before that.
    const void* symbol = dlsym(handle, "harvexa_test_module_marker");
    ASSERT_NE(nullptr, symbol);
    EXPECT_EQ(fs::canonical(copy).string(), ModulePath(symbol));
    EXPECT_EQ(fs::canonical(temp.path()).string(), ModuleFolder(symbol));
    dlclose(handle);

    // A stack address belongs to no loaded file, which gives an empty path.
    int on_the_stack = 0;
    EXPECT_EQ("", ModuleFolder(&on_the_stack));
}

}  // namespace
}  // namespace harvexa
