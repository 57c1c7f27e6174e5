/*
 * Pins down how an object's name, kind and namespace become file names, and how those files are
 * protected and removed. Some tests only compare strings from EscapeForFileName and FileNamesFor.
 * The others open real objects and look in the object folder for the data, holders and guard files
 * that FileNamesFor predicts. That prediction depends on HARVEXA_OBJECT_NAMESPACE at the time of
 * the call, so it must not change between opening and looking.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/named_mutex.h"
#include "platform/kernel_objects/object_files.h"
#include "platform/kernel_objects/shared_memory.h"
#include "tests/support/test_main/scoped_variable.h"

namespace harvexa::kobj {
namespace {

namespace fs = std::filesystem;

// Joins without escaping, so it takes file names from FileNamesFor and not raw object names.
std::string PathOf(const std::string& file_name) { return ObjectDirectoryPath() + "/" + file_name; }

// Other characters become % and two upper-case hex digits for each byte, so a two-byte UTF-8
// letter gives %C3%A9. Dots are escaped too: ".." cannot mean the parent folder, and a plain dot
// is left to separate namespace, name and kind.
TEST(ObjectFiles, EscapesEverythingButLettersDigitsDashAndUnderscore) {
    struct Case { const char* name; const char* escaped; };
    const Case kCases[] = {
        {"ApplicationKDownExecEx", "ApplicationKDownExecEx"},
        {"Up-_09", "Up-_09"},
        {"a/b", "a%2Fb"},
        {"..", "%2E%2E"},
        {"../x", "%2E%2E%2Fx"},
        {"a%2Fb", "a%252Fb"},  // the escape character itself is escaped: no two names meet
        {"a b\\c", "a%20b%5Cc"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.escaped, EscapeForFileName(c.name));
    }
}

TEST(ObjectFiles, FileNamesCarryTheNamespaceSetAtTheTime) {
    struct Case { const char* ns; ObjectKind kind; const char* data; };
    // An unset and an empty namespace both give no prefix. Otherwise the escaped namespace and a
    // dot come first, so "a.b/c" becomes "a%2Eb%2Fc.".
    const Case kCases[] = {
        {nullptr, ObjectKind::Event, "ApplicationKDownExecEx.event.data"},
        {"", ObjectKind::Event, "ApplicationKDownExecEx.event.data"},
        {"run1", ObjectKind::SharedMemory, "run1.ApplicationKDownExecEx.shm.data"},
        {"a.b/c", ObjectKind::Mutex, "a%2Eb%2Fc.ApplicationKDownExecEx.mutex.data"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ns == nullptr ? "(unset)" : c.ns);
        test::ScopedVariable ns("HARVEXA_OBJECT_NAMESPACE", c.ns);
        const ObjectFileNames files = FileNamesFor(c.kind, "ApplicationKDownExecEx");
        EXPECT_EQ(c.data, files.data);
        // Cuts off ".data", so "run1.ApplicationKDownExecEx.shm.data" leaves
        // "run1.ApplicationKDownExecEx.shm", to which the other two endings are added.
        const std::string base = files.data.substr(0, files.data.size() - std::string(".data").size());
        EXPECT_EQ(base + ".holders", files.holders);
        EXPECT_EQ(base + ".guard", files.guard);
    }
}

TEST(ObjectFiles, FolderAndFilesAreOwnerOnly) {
    SharedMemory block;
    ASSERT_TRUE(block.Open("OwnerOnly", 64));

    struct stat folder {};
    // lstat does not follow a symbolic link, so a link in place of the folder fails the S_ISDIR
    // check.
    ASSERT_EQ(0, lstat(ObjectDirectoryPath().c_str(), &folder));
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(geteuid(), folder.st_uid);
    EXPECT_EQ(0700u, folder.st_mode & 0777);

    const ObjectFileNames files = FileNamesFor(ObjectKind::SharedMemory, "OwnerOnly");
    for (const std::string& file : {files.data, files.holders, files.guard}) {
        SCOPED_TRACE(file);
        struct stat info {};
        ASSERT_EQ(0, lstat(PathOf(file).c_str(), &info));
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(geteuid(), info.st_uid);
        // Only the group and other bits are tested. The owner's bits may vary from file to file,
        // whereas the folder must be exactly 0700.
        EXPECT_EQ(0u, info.st_mode & 0077);
    }
}

TEST(ObjectFiles, NamesThatLookLikePathsStayInTheObjectFolder) {
    const fs::path folder = ObjectDirectoryPath();
    for (const char* name : {"../escape", "a/b", "..", "/tmp/x"}) {
        SCOPED_TRACE(name);
        SharedMemory block;
        ASSERT_TRUE(block.Open(name, 16));
        EXPECT_TRUE(block.Created());
        const fs::path data = folder / FileNamesFor(ObjectKind::SharedMemory, name).data;
        EXPECT_TRUE(fs::is_regular_file(data));
        // A slash that survived in the file name would show here: "a/b" would give the parent
        // folder/a instead of folder.
        EXPECT_EQ(folder, data.parent_path());
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape"));
}

TEST(ObjectFiles, EscapedLookAlikesAreDifferentObjects) {
    SharedMemory slash;
    SharedMemory look_alike;
    ASSERT_TRUE(slash.Open("a/b", 16));
    ASSERT_TRUE(look_alike.Open("a%2Fb", 16));
    EXPECT_TRUE(slash.Created());
    EXPECT_TRUE(look_alike.Created());
}

TEST(ObjectFiles, KindsHaveSeparateNameSpaces) {
    SharedMemory block;
    AutoResetEvent event;
    NamedMutex mutex;
    ASSERT_TRUE(block.Open("Same", 16));
    ASSERT_TRUE(event.Open("Same"));
    ASSERT_TRUE(mutex.Open("Same"));
    // Both count as created although the block already has the name, because the kind is part of
    // the file name.
    EXPECT_TRUE(event.Created());
    EXPECT_TRUE(mutex.Created());
}

TEST(ObjectFiles, LastCloseRemovesTheFiles) {
    // The names are worked out up front from strings alone, so they can still be checked once the
    // objects are gone.
    const ObjectFileNames files = FileNamesFor(ObjectKind::SharedMemory, "Tidy");
    SharedMemory first;
    SharedMemory second;
    ASSERT_TRUE(first.Open("Tidy", 32));
    ASSERT_TRUE(second.Open("Tidy", 32));
    EXPECT_FALSE(second.Created());

    // Two opens in one process count as two holders, so the first Close must leave the files for
    // the second.
    first.Close();
    EXPECT_TRUE(fs::exists(PathOf(files.data)));
    second.Close();
    for (const std::string& file : {files.data, files.holders, files.guard}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(fs::exists(PathOf(file)));
    }
}

}  // namespace
}  // namespace harvexa::kobj
