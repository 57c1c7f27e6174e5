/*
 * Checks the file behind the registry: where it is placed, with what modes it is created, and
 * which codes callers get when it is corrupt, unreadable or in a folder that cannot be written.
 * The tests choose the file through environment variables, directly or by a FreshStore, and then
 * make ordinary registry calls. The two permission tests run those calls in a child process
 * through the probe helpers, and are skipped when no suitable child can be made.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/registry/fresh_store.h"
#include "tests/registry/reg_tool_runner.h"
#include "tests/registry/unreadable_store.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::reg {
namespace {

using test::ScopedVariable;

// Keeps only the permission bits. If stat fails, the check is recorded and the zeroed struct gives
// mode 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
    return info.st_mode & 0777;
}

// Needs write access to the store, so its code tells whether the store can be opened and changed.
// The handle is closed on return.
long CreateAnyKey() {
    ScopedKey key;
    return RegCreateKeyEx(kHkeyCurrentUser, "Software\\Probe", key.receive());
}

TEST(StoreFileTest, PathComesFromTheVariableThenXdgConfigThenHome) {
    // The three variables as one case sets them; a null pointer means the variable is removed.
    struct PathCase {
        const char* name;
        const char* registry;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // HARVEXA_REGISTRY wins and is used as it stands. Otherwise an absolute XDG_CONFIG_HOME comes
    // before HOME/.config, and a final slash must not be doubled.
    const PathCase kCases[] = {
        {"named file", "/tmp/x/store.sqlite", "/cfg", "/home/u", "/tmp/x/store.sqlite"},
        {"xdg", nullptr, "/cfg", "/home/u", "/cfg/KorvoComputers/registry.sqlite"},
        {"home", nullptr, nullptr, "/home/u", "/home/u/.config/KorvoComputers/registry.sqlite"},
        {"relative xdg is ignored", nullptr, "cfg", "/home/u", "/home/u/.config/KorvoComputers/registry.sqlite"},
        {"xdg with a final slash", nullptr, "/cfg/", "/home/u", "/cfg/KorvoComputers/registry.sqlite"},
        {"home of /", nullptr, nullptr, "/", "/.config/KorvoComputers/registry.sqlite"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ScopedVariable registry("HARVEXA_REGISTRY", c.registry);
        ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(c.expected, StorePath());
    }
}

TEST(StoreFileTest, DefaultStoreIsCreatedOwnerOnly) {
    test::TempDir config;
    ScopedVariable registry("HARVEXA_REGISTRY", nullptr);
    ScopedVariable xdg("XDG_CONFIG_HOME", config.path().c_str());
    const mode_t old_mask = umask(0);  // the modes must not depend on a permissive umask
    // The code is kept and checked only after the umask is back, because a failed ASSERT would
    // return with umask 0 still set.
    const long created = CreateAnyKey();
    umask(old_mask);
    ASSERT_EQ(kErrorSuccess, created);
    EXPECT_EQ(0700u, ModeOf(config.File("KorvoComputers")));
    EXPECT_EQ(0600u, ModeOf(config.File("KorvoComputers/registry.sqlite")));
    EXPECT_EQ(0600u, ModeOf(config.File("KorvoComputers/registry.sqlite-changes")));
}

TEST(StoreFileTest, CorruptStoreFailsWithACodeAndRecoversWhenRepaired) {
    test::FreshStore store;
    std::ofstream(store.path()) << std::string(8192, 'x');
    EXPECT_EQ(kErrorRegistryCorrupt, CreateAnyKey());
    ScopedKey key;
    EXPECT_EQ(kErrorRegistryCorrupt, RegOpenKeyEx(kHkeyCurrentUser, "Software", key.receive()));
    // A failed open must hand back no handle.
    EXPECT_EQ(0u, key.get());

    // Emptying the file counts as the repair. The same process must then succeed, so the earlier
    // failure may not stick.
    std::ofstream(store.path(), std::ios::trunc).close();
    EXPECT_EQ(kErrorSuccess, CreateAnyKey());
}

TEST(StoreFileTest, UnreadableStoreFailsWithAccessDenied) {
    test::FreshStore store;
    // The file must exist before the probe can take its mode away.
    ASSERT_EQ(kErrorSuccess, CreateAnyKey());
    // The lambda runs in a forked child, so it returns its codes as text; variables set there
    // would not reach this process.
    const auto codes = test::ProbeUnreadableStore(store.path(), [] {
        ScopedKey key;
        const long opened = RegOpenKeyEx(kHkeyCurrentUser, "Software\\Probe", key.receive());
        return std::to_string(opened) + " " + std::to_string(CreateAnyKey());
    });
    if (!codes) GTEST_SKIP() << "no child could be made that the store file's mode shuts out";
    EXPECT_EQ(std::to_string(kErrorAccessDenied) + " " + std::to_string(kErrorAccessDenied), *codes);
    EXPECT_EQ(kErrorSuccess, CreateAnyKey());
}

TEST(StoreFileTest, StoreInAReadOnlyFolderServesReadsAndRefusesWrites) {
    // The second name holds what a file URI would read as query, fragment and escape.
    for (const char* name : {"registry.sqlite", "odd ?#%41 name.sqlite"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const std::string path = dir.File(name);
        ScopedVariable registry("HARVEXA_REGISTRY", path.c_str());
        // Written by another process, which leaves no write-ahead files behind when it ends.
        ASSERT_EQ(0, test::RunRegTool({"add", "HKCU\\Software\\Probe", "/v", "Filter", "/d", "exe;"}).exit_code);
        const auto seen = test::ProbeStoreInReadOnlyFolder(path, [] {
            std::string text;
            // Filter is read on both sides of a name that does not exist, so a miss must not spoil
            // the next read.
            for (const char* value : {"Filter", "Absent", "Filter"}) {
                std::uint32_t type = kRegNone;
                std::vector<std::uint8_t> data;
                const long read = RegGetValue(kHkeyCurrentUser, "Software\\Probe", value, &type, &data);
                text += std::to_string(read) + " " + std::to_string(type) + " " +
                        std::string(data.begin(), data.end()).c_str() + "|";
            }
            // The size 5 is the four characters and their NUL.
            const long written = RegSetKeyValue(kHkeyCurrentUser, "Software\\Probe", "Filter", kRegSz, "zip;", 5);
            ScopedKey created;
            const long made = RegCreateKeyEx(kHkeyCurrentUser, "Software\\Probe\\New", created.receive());
            return text + std::to_string(written) + " " + std::to_string(made);
        });
        if (!seen) GTEST_SKIP() << "no child could be made for which the store's folder is read-only";
        // Each read gives code, type and text: 0, 1 and "exe;" for Filter, 2, 0 and nothing for
        // Absent. The last two codes are the refused value write and key creation.
        EXPECT_EQ("0 1 exe;|2 0 |0 1 exe;|5 5", *seen);

        std::vector<std::uint8_t> data;
        ASSERT_EQ(kErrorSuccess, RegGetValue(kHkeyCurrentUser, "Software\\Probe", "Filter", nullptr, &data));
        // The refused write must have left the old text in place.
        EXPECT_STREQ("exe;", reinterpret_cast<const char*>(data.data()));
    }
}

TEST(StoreFileTest, StoreInAPlaceThatCannotExistFails) {
    // Folders cannot be created under /proc, even by root, so the store's parent can never be
    // made.
    ScopedVariable registry("HARVEXA_REGISTRY", "/proc/self/no/such/registry.sqlite");
    EXPECT_NE(kErrorSuccess, CreateAnyKey());
}

}  // namespace
}  // namespace harvexa::reg
