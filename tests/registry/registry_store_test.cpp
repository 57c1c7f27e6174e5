/*
 * Checks the registry calls within one process: creating, opening, listing and deleting keys, and
 * storing and reading values. Each test builds its keys under HKCU through the fixture's helpers
 * or the calls themselves, then compares return codes, handles and stored bytes. ScopedKey closes
 * the handles, and its receive() is passed again wherever a test reuses one for another key.
 * ASSERT guards the steps that later checks rest on, EXPECT the rest.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/registry/fresh_store.h"

namespace harvexa::reg {
namespace {

// googletest builds a new fixture object for each test, so each one gets its own store_ before its
// body runs.
class RegistryStoreTest : public testing::Test {
protected:
    // Creates HKCU\path and returns its open handle (closed by the caller's ScopedKey).
    static void Create(std::string_view path, ScopedKey* key) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on with whatever the key holds.
        ASSERT_EQ(kErrorSuccess, RegCreateKeyEx(kHkeyCurrentUser, path, key->receive()));
    }

    // Stores size() + 1 bytes so that the terminating NUL is part of the value: "abc" takes 4
    // bytes.
    static void SetText(Hkey key, std::string_view name, const std::string& text) {
        ASSERT_EQ(kErrorSuccess, RegSetValueEx(key, name, kRegSz, text.c_str(), static_cast<std::uint32_t>(text.size() + 1)));
    }

    // Asks for index 0, 1, 2 and so on until a call does not succeed. An error therefore ends the
    // list just as its real end does.
    static std::vector<std::string> SubkeyNames(Hkey key) {
        std::vector<std::string> names;
        std::string name;
        for (std::uint32_t i = 0; RegEnumKey(key, i, &name) == kErrorSuccess; ++i) names.push_back(name);
        return names;
    }

    test::FreshStore store_;
};

TEST_F(RegistryStoreTest, CreateMakesMissingParentsAndReportsCreatedOrOpened) {
    ScopedKey key;
    bool created = false;
    ASSERT_EQ(kErrorSuccess, RegCreateKeyEx(kHkeyCurrentUser, "Software\\Korvo\\Deep\\Leaf", key.receive(), &created));
    EXPECT_TRUE(created);
    // The same path again must open the existing key and turn the flag, still true from the first
    // call, to false.
    ASSERT_EQ(kErrorSuccess, RegCreateKeyEx(kHkeyCurrentUser, "Software\\Korvo\\Deep\\Leaf", key.receive(), &created));
    EXPECT_FALSE(created);

    ScopedKey parent;
    EXPECT_EQ(kErrorSuccess, RegOpenKeyEx(kHkeyCurrentUser, "Software\\Korvo\\Deep", parent.receive()));
    EXPECT_EQ(kErrorFileNotFound, RegOpenKeyEx(kHkeyCurrentUser, "Software\\Korvo\\Other", parent.receive()));
    // The handle opened for Deep must not survive the failed open: receive() and the call leave 0
    // behind.
    EXPECT_EQ(0u, parent.get());
}

TEST_F(RegistryStoreTest, RootsAreSeparate) {
    ScopedKey key;
    Create("Software\\OnlyInUser", &key);
    ScopedKey other;
    EXPECT_EQ(kErrorFileNotFound, RegOpenKeyEx(kHkeyLocalMachine, "Software\\OnlyInUser", other.receive()));
    EXPECT_EQ(kErrorFileNotFound, RegOpenKeyEx(kHkeyClassesRoot, "Software\\OnlyInUser", other.receive()));
}

TEST_F(RegistryStoreTest, KeyAndValueNamesIgnoreAsciiCaseAndKeepTheirFirstSpelling) {
    ScopedKey key;
    Create("Software\\KorvoComputers\\Download Harvexa", &key);
    SetText(key.get(), "Browse Dir", "/home/a/");
    // Differs from the first name only in case, so it replaces the data instead of adding a second
    // value. The checks below find one value, with the new data under the old spelling.
    SetText(key.get(), "BROWSE DIR", "/home/b/");

    ScopedKey again;
    ASSERT_EQ(kErrorSuccess, RegOpenKeyEx(kHkeyCurrentUser, "SOFTWARE\\korvocomputers\\DOWNLOAD harvexa", again.receive()));
    char data[32] = {};
    std::uint32_t size = sizeof data;
    std::uint32_t type = kRegNone;
    ASSERT_EQ(kErrorSuccess, RegQueryValueEx(again.get(), "browse dir", &type, data, &size));
    EXPECT_STREQ("/home/b/", data);

    std::string name;
    ASSERT_EQ(kErrorSuccess, RegEnumValue(again.get(), 0, &name, nullptr, nullptr));
    EXPECT_EQ("Browse Dir", name);
    EXPECT_EQ(kErrorNoMoreItems, RegEnumValue(again.get(), 1, &name, nullptr, nullptr));

    ScopedKey software;
    ASSERT_EQ(kErrorSuccess, RegOpenKeyEx(kHkeyCurrentUser, "software", software.receive()));
    // The parent key, too, is listed as it was first written, although it was just opened in lower
    // case.
    EXPECT_EQ(std::vector<std::string>{"KorvoComputers"}, SubkeyNames(software.get()));
}

TEST_F(RegistryStoreTest, QueryGivesRawBytesTypeAndSize) {
    ScopedKey key;
    Create("Software\\Values", &key);
    SetText(key.get(), "Text", "abc");
    // Read as little-endian, these bytes are 0x1f90, or 8080. The query must give them back in the
    // same order.
    const std::uint8_t dword[4] = {0x90, 0x1f, 0, 0};
    ASSERT_EQ(kErrorSuccess, RegSetValueEx(key.get(), "Port", kRegDword, dword, 4));
    // Null data is accepted when the size is 0; a null pointer with a size of 1 is refused in a
    // later test.
    ASSERT_EQ(kErrorSuccess, RegSetValueEx(key.get(), "Empty", kRegBinary, nullptr, 0));

    std::uint32_t type = kRegNone;
    std::uint32_t size = 0;
    // A null buffer asks for type and size alone, and succeeds even though the size passed in is
    // 0.
    ASSERT_EQ(kErrorSuccess, RegQueryValueEx(key.get(), "Text", &type, nullptr, &size));
    EXPECT_EQ(kRegSz, type);
    EXPECT_EQ(4u, size);  // the terminating NUL is stored

    char small[2];
    size = sizeof small;
    // Two bytes cannot hold four, so the call reports more data and puts the size needed, 4, into
    // size.
    EXPECT_EQ(kErrorMoreData, RegQueryValueEx(key.get(), "Text", nullptr, small, &size));
    EXPECT_EQ(4u, size);

    std::uint8_t bytes[8] = {};
    size = sizeof bytes;
    ASSERT_EQ(kErrorSuccess, RegQueryValueEx(key.get(), "Port", &type, bytes, &size));
    EXPECT_EQ(kRegDword, type);
    EXPECT_EQ(4u, size);
    EXPECT_EQ(0, std::memcmp(dword, bytes, 4));

    // size is both input and output. The last query left 4 in it, so the buffer's full 8 must be
    // set again.
    size = sizeof bytes;
    ASSERT_EQ(kErrorSuccess, RegQueryValueEx(key.get(), "Empty", &type, bytes, &size));
    EXPECT_EQ(kRegBinary, type);
    EXPECT_EQ(0u, size);

    EXPECT_EQ(kErrorFileNotFound, RegQueryValueEx(key.get(), "Missing", &type, nullptr, &size));
}

TEST_F(RegistryStoreTest, KeyValueCallsFindOrMakeTheKeyByItsPath) {
    const std::vector<std::uint8_t> small = {1, 2, 3};
    const std::vector<std::uint8_t> big(100 << 10, 0x5a);  // more than the read cache keeps
    ASSERT_EQ(kErrorSuccess, RegSetKeyValue(kHkeyCurrentUser, "Software\\Korvo\\Made\\Leaf", "Small", kRegBinary,
                                            small.data(), static_cast<std::uint32_t>(small.size())));
    // The call before this one made the key and its parents; this one must find that same key and
    // add to it.
    ASSERT_EQ(kErrorSuccess, RegSetKeyValue(kHkeyCurrentUser, "Software\\Korvo\\Made\\Leaf", "Big", kRegBinary,
                                            big.data(), static_cast<std::uint32_t>(big.size())));
    ScopedKey made;
    ASSERT_EQ(kErrorSuccess, RegCreateKeyEx(kHkeyCurrentUser, "Software\\Korvo\\\xC3\x9C", made.receive()));
    ASSERT_EQ(kErrorSuccess, RegOpenKeyEx(kHkeyCurrentUser, "Software\\Korvo\\Made", made.receive()));

    // One read through RegGetValue. data is what must come back, and it is empty in the rows that
    // expect an error.
    struct GetCase {
        const char* what;
        Hkey parent;
        std::string subkey;
        std::string name;
        long expected;
        std::vector<std::uint8_t> data;
    };
    // The first row also ends its path in a single backslash, which is allowed. The last row gives
    // the length 3 explicitly, because a plain literal would stop at the NUL and ask for "a".
    const GetCase kCases[] = {
        {"any letter case", kHkeyCurrentUser, "software\\KORVO\\made\\leaf\\", "SMALL", kErrorSuccess, small},
        {"below an open key", made.get(), "Leaf", "Big", kErrorSuccess, big},
        {"no such value", kHkeyCurrentUser, "Software\\Korvo\\Made\\Leaf", "Other", kErrorFileNotFound, {}},
        {"no such key", kHkeyCurrentUser, "Software\\Korvo\\Missing", "Small", kErrorFileNotFound, {}},
        {"only ASCII letters fold", kHkeyCurrentUser, "Software\\Korvo\\\xC3\xBC", "", kErrorFileNotFound, {}},
        {"doubled backslash", kHkeyCurrentUser, "Software\\\\Korvo", "Small", kErrorBadPathname, {}},
        {"NUL in the name", kHkeyCurrentUser, "Software", std::string("a\0b", 3), kErrorInvalidParameter, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        for (int pass = 0; pass < 2; ++pass) {  // the second answer may come from the read cache
            std::vector<std::uint8_t> data;
            std::uint32_t type = kRegNone;
            EXPECT_EQ(c.expected, RegGetValue(c.parent, c.subkey, c.name, &type, &data));
            EXPECT_EQ(c.data, data);
            // A failed read must leave type at the kRegNone it started with, and data empty.
            EXPECT_EQ(c.expected == kErrorSuccess ? kRegBinary : kRegNone, type);
        }
    }
    EXPECT_EQ(kErrorBadPathname, RegSetKeyValue(kHkeyCurrentUser, "\\Software", "x", kRegSz, "", 1));
    // A null pointer that claims one byte must be refused, not read.
    EXPECT_EQ(kErrorInvalidParameter, RegSetKeyValue(kHkeyCurrentUser, "Software", "x", kRegSz, nullptr, 1));
}

TEST_F(RegistryStoreTest, DefaultValueHasTheEmptyName) {
    ScopedKey key;
    Create("Software\\Classes\\KDown.KorvoDown", &key);
    SetText(key.get(), "", "KorvoDown Class");
    std::string name;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(kErrorSuccess, RegEnumValue(key.get(), 0, &name, nullptr, &data));
    EXPECT_EQ("", name);
    // The text has 15 characters; the length 16 takes in the literal's own NUL, which SetText
    // stored as well.
    EXPECT_EQ(std::string("KorvoDown Class", 16), std::string(data.begin(), data.end()));
    EXPECT_EQ(kErrorSuccess, RegDeleteValue(key.get(), ""));
    // The first delete removed it, so the empty name now finds nothing.
    EXPECT_EQ(kErrorFileNotFound, RegDeleteValue(key.get(), ""));
}

TEST_F(RegistryStoreTest, EnumeratesSubkeysByNameAndValuesInCreationOrder) {
    ScopedKey key;
    Create("Software\\List", &key);
    // Created in an order that is not alphabetical, so a listing in creation order would not match
    // the one expected below.
    for (const char* sub : {"delta", "Alpha", "charlie", "Bravo"}) {
        ScopedKey child;
        ASSERT_EQ(kErrorSuccess, RegCreateKeyEx(key.get(), sub, child.receive()));
    }
    // z, a, m is neither rising nor falling, so only creation order can give this sequence back.
    for (const char* value : {"z", "a", "m"}) SetText(key.get(), value, value);

    EXPECT_EQ((std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}), SubkeyNames(key.get()));
    std::string name;
    // Four subkeys use indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(kErrorNoMoreItems, RegEnumKey(key.get(), 4, &name));

    std::vector<std::string> values;
    for (std::uint32_t i = 0; RegEnumValue(key.get(), i, &name, nullptr, nullptr) == kErrorSuccess; ++i) values.push_back(name);
    EXPECT_EQ((std::vector<std::string>{"z", "a", "m"}), values);
}

TEST_F(RegistryStoreTest, DeleteKeyRefusesKeysWithSubkeysAsWin32Does) {
    ScopedKey key;
    Create("Software\\Tree\\Child", &key);
    key.Reset();
    // Tree was made only as the parent of Child, and while Child exists it cannot be deleted. The
    // order of the next two deletes, child first, is what makes both succeed.
    EXPECT_EQ(kErrorAccessDenied, RegDeleteKey(kHkeyCurrentUser, "Software\\Tree"));
    EXPECT_EQ(kErrorSuccess, RegDeleteKey(kHkeyCurrentUser, "Software\\Tree\\Child"));
    EXPECT_EQ(kErrorSuccess, RegDeleteKey(kHkeyCurrentUser, "Software\\Tree"));
    EXPECT_EQ(kErrorFileNotFound, RegDeleteKey(kHkeyCurrentUser, "Software\\Tree"));
    // An empty path names the root itself, which cannot be deleted.
    EXPECT_EQ(kErrorAccessDenied, RegDeleteKey(kHkeyCurrentUser, ""));
}

TEST_F(RegistryStoreTest, HandleOfADeletedKeyFailsAndStaysDeadWhenTheKeyComesBack) {
    ScopedKey key;
    Create("Software\\Gone", &key);
    ASSERT_EQ(kErrorSuccess, RegDeleteKey(kHkeyCurrentUser, "Software\\Gone"));
    EXPECT_EQ(kErrorKeyDeleted, RegSetValueEx(key.get(), "x", kRegSz, "", 1));

    ScopedKey recreated;
    Create("Software\\Gone", &recreated);
    std::string name;
    // The handle belongs to the deleted key, not to its path. A key made again under the same path
    // must not bring it back to life.
    EXPECT_EQ(kErrorKeyDeleted, RegEnumKey(key.get(), 0, &name));
}

TEST_F(RegistryStoreTest, ClosedOrUnknownHandlesAreInvalid) {
    // A raw handle, since the test closes it by hand and then uses it again; a ScopedKey would
    // close it once more at the end.
    Hkey key = 0;
    ASSERT_EQ(kErrorSuccess, RegCreateKeyEx(kHkeyCurrentUser, "Software\\Closing", &key));
    EXPECT_EQ(kErrorSuccess, RegCloseKey(key));
    EXPECT_EQ(kErrorInvalidHandle, RegCloseKey(key));
    std::string name;
    EXPECT_EQ(kErrorInvalidHandle, RegEnumKey(key, 0, &name));
    EXPECT_EQ(kErrorInvalidHandle, RegOpenKeyEx(0, "Software", &key));
    // Closing a predefined root succeeds, unlike a second close of an ordinary handle.
    EXPECT_EQ(kErrorSuccess, RegCloseKey(kHkeyCurrentUser));
}

TEST_F(RegistryStoreTest, MalformedPathsAreRejected) {
    struct PathCase {
        const char* path;
        long expected;
    };
    // Each pair of backslashes in a literal is one character, so the last path holds two in a row,
    // with an empty name between them.
    const PathCase kCases[] = {
        {"Software\\Ok\\", kErrorSuccess},  // one final backslash is allowed
        {"\\Software", kErrorBadPathname},
        {"Software\\\\Twice", kErrorBadPathname},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        ScopedKey key;
        EXPECT_EQ(c.expected, RegCreateKeyEx(kHkeyCurrentUser, c.path, key.receive()));
    }
}

TEST_F(RegistryStoreTest, DeleteTreeRemovesEverythingBelowInOneStep) {
    // Top and Top\A come into being as parents of the listed paths. Keep stands beside Top to show
    // that the delete stays inside its own tree.
    for (const char* path : {"Software\\Top\\A\\A1", "Software\\Top\\A\\A2", "Software\\Top\\B", "Software\\Keep"}) {
        ScopedKey key;
        Create(path, &key);
        SetText(key.get(), "v", path);
    }
    // One call takes Top with A, A1, A2 and B, where RegDeleteKey would refuse a key that has
    // subkeys. The lower-case path must match as well.
    EXPECT_EQ(kErrorSuccess, RegDeleteTree(kHkeyCurrentUser, "software\\top"));
    ScopedKey key;
    EXPECT_EQ(kErrorFileNotFound, RegOpenKeyEx(kHkeyCurrentUser, "Software\\Top", key.receive()));
    EXPECT_EQ(kErrorSuccess, RegOpenKeyEx(kHkeyCurrentUser, "Software\\Keep", key.receive()));
    EXPECT_EQ(kErrorFileNotFound, RegDeleteTree(kHkeyCurrentUser, "Software\\Top"));
}

}  // namespace
}  // namespace harvexa::reg
