/*
 * Runs the real harvexa-reg on a store that each test has to itself and compares its exit codes,
 * output and errors with the expected text. The tests mostly put entries in with the tool's own
 * `add` and then query, change or delete them in further runs, so the store file carries the state
 * from one run to the next. `Stored` reads that store through the registry functions in the test
 * process, which checks the bytes apart from how the tool prints them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/registry/fresh_store.h"
#include "tests/registry/reg_tool_runner.h"
#include "tests/registry/unreadable_store.h"

namespace harvexa::reg {
namespace {

using test::RunRegTool;

constexpr const char* kDone = "The operation completed successfully.\n";
constexpr const char* kNotFound = "ERROR: The system was unable to find the specified registry key or value.\n";
constexpr const char* kKey = "HKCU\\Software\\KorvoComputers\\Tool";

class RegToolTest : public testing::Test {
protected:
    // Meant for an `add` that has nothing to ask. Where the value already exists, "/f" has to be
    // among the arguments, or the question would stand in the output and go unanswered.
    void Add(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "add");
        const auto result = RunRegTool(arguments);
        ASSERT_EQ(0, result.exit_code) << result.err;
        ASSERT_EQ(kDone, result.out);
    }

    // Gives the raw bytes of a value and its type, or nothing when the key or the value can't be
    // read. `path` is relative to HKCU, unlike kKey, which includes the root.
    static std::vector<std::uint8_t> Stored(std::string_view path, std::string_view name, std::uint32_t* type) {
        ScopedKey key;
        std::vector<std::uint8_t> data(64);
        std::uint32_t size = static_cast<std::uint32_t>(data.size());
        if (RegOpenKeyEx(kHkeyCurrentUser, path, key.receive()) != kErrorSuccess ||
            RegQueryValueEx(key.get(), name, type, data.data(), &size) != kErrorSuccess) {
            return {};
        }
        // `size` went in as the room in the buffer, 64, and came back as the length of the value.
        // For "proxy.local" that is 12: 11 characters and the closing zero.
        data.resize(size);
        return data;
    }

    // Exists before the test body runs, so the tool's runs and `Stored` all find the same new
    // store.
    test::FreshStore store_;
};

TEST_F(RegToolTest, AddStoresTypedValuesAndQueryListsThemAsRegExeDoes) {
    // No "/t" is given, and the value becomes a REG_SZ.
    Add({kKey, "/v", "Proxy Name", "/d", "proxy.local"});
    Add({kKey, "/v", "Proxy Port", "/t", "REG_DWORD", "/d", "8080"});
    // The type name is accepted in lower case and the digits in mixed case; the query below shows
    // them as REG_BINARY and 01FF.
    Add({kKey, "/v", "Mask", "/t", "reg_binary", "/d", "01fF"});
    Add({kKey, "/ve", "/d", "default text"});
    Add({std::string(kKey) + "\\Child"});

    std::uint32_t type = kRegNone;
    EXPECT_EQ((std::vector<std::uint8_t>{'p', 'r', 'o', 'x', 'y', '.', 'l', 'o', 'c', 'a', 'l', 0}),
              Stored("Software\\KorvoComputers\\Tool", "Proxy Name", &type));
    EXPECT_EQ(kRegSz, type);
    // 8080 is 0x1f90, stored with the low byte first: 90 1f 00 00.
    EXPECT_EQ((std::vector<std::uint8_t>{0x90, 0x1f, 0, 0}), Stored("Software\\KorvoComputers\\Tool", "Proxy Port", &type));
    EXPECT_EQ(kRegDword, type);

    // Asks by the long root name for what was added under "HKCU"; both lead to the same key. The
    // values come in the order they were added, and the subkey is listed by name only.
    const auto result = RunRegTool({"query", "HKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool"});
    EXPECT_EQ(0, result.exit_code);
    EXPECT_EQ("\n"
              "HKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\n"
              "    Proxy Name    REG_SZ    proxy.local\n"
              "    Proxy Port    REG_DWORD    0x1f90\n"
              "    Mask    REG_BINARY    01FF\n"
              "    (Default)    REG_SZ    default text\n"
              "\n"
              "HKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\\Child\n",
              result.out);
    EXPECT_EQ("", result.err);
}

TEST_F(RegToolTest, QueryOfOneValueAndOfATree) {
    // The largest number a REG_DWORD holds, given in hexadecimal; it is printed in lower case.
    Add({kKey, "/v", "SF Action", "/t", "REG_DWORD", "/d", "0xFFFFFFFF"});
    Add({std::string(kKey) + "\\Child", "/v", "SF Action", "/t", "REG_DWORD", "/d", "3"});
    Add({std::string(kKey) + "\\Child\\Empty"});

    auto result = RunRegTool({"query", kKey, "/v", "SF Action"});
    EXPECT_EQ(0, result.exit_code);
    EXPECT_EQ("\nHKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\n    SF Action    REG_DWORD    0xffffffff\n\n", result.out);

    // "/s" goes down the whole tree. A key without values, such as Empty, still gets its line.
    result = RunRegTool({"query", kKey, "/s"});
    EXPECT_EQ(0, result.exit_code);
    EXPECT_EQ("\n"
              "HKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\n"
              "    SF Action    REG_DWORD    0xffffffff\n"
              "\n"
              "HKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\\Child\n"
              "    SF Action    REG_DWORD    0x3\n"
              "\n"
              "HKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\\Child\\Empty\n"
              "\n",
              result.out);

    result = RunRegTool({"query", kKey, "/s", "/v", "SF Action"});
    EXPECT_EQ(0, result.exit_code);
    // Two matches: the key itself and Child have the value, Empty does not.
    EXPECT_NE(std::string::npos, result.out.find("End of search: 2 match(es) found.\n")) << result.out;

    // A default value that was never set is no error: the exit code stays 0, while a missing named
    // value gives 1.
    result = RunRegTool({"query", kKey, "/ve"});
    EXPECT_EQ(0, result.exit_code);
    EXPECT_EQ("\nHKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\n    (Default)    REG_SZ    (value not set)\n\n", result.out);
}

TEST_F(RegToolTest, FailuresGiveRegExeErrorsAndExitCodeOne) {
    Add({kKey, "/v", "Present", "/d", "x"});
    struct FailureCase {
        std::vector<std::string> arguments;
        const char* err;
    };
    // The usage line names the subcommand that failed; for the unknown "copy" it is the general
    // one. A root such as HKCU can be queried below but not deleted itself. Of the two bad
    // numbers, "12z" has a character that is no digit, and 4294967296 is 2^32, one more than a
    // REG_DWORD can hold.
    const FailureCase kCases[] = {
        {{"query", "HKCU\\Software\\Missing"}, kNotFound},
        {{"query", kKey, "/v", "Absent"}, kNotFound},
        {{"delete", kKey, "/v", "Absent", "/f"}, kNotFound},
        {{"delete", "HKCU\\Software\\Missing", "/f"}, kNotFound},
        {{"query", "HKXX\\Software"}, "ERROR: Invalid key name.\nType \"harvexa-reg QUERY /?\" for usage.\n"},
        {{"delete", "HKCU", "/f"}, "ERROR: Invalid key name.\nType \"harvexa-reg DELETE /?\" for usage.\n"},
        {{"add", kKey, "/v"}, "ERROR: Invalid syntax.\nType \"harvexa-reg ADD /?\" for usage.\n"},
        {{"add", kKey, "/v", "x", "/t", "REG_QWORD"}, "ERROR: Invalid syntax.\nType \"harvexa-reg ADD /?\" for usage.\n"},
        {{"query", kKey, "/f"}, "ERROR: Invalid syntax.\nType \"harvexa-reg QUERY /?\" for usage.\n"},
        {{"add", kKey, "/v", "n", "/t", "REG_DWORD", "/d", "12z"},
         "ERROR: Invalid syntax. Specify valid numeric value for '/d'.\nType \"harvexa-reg ADD /?\" for usage.\n"},
        {{"add", kKey, "/v", "n", "/t", "REG_DWORD", "/d", "4294967296"},
         "ERROR: Invalid syntax. Specify valid numeric value for '/d'.\nType \"harvexa-reg ADD /?\" for usage.\n"},
        {{"copy", kKey}, "ERROR: Invalid syntax.\nType \"harvexa-reg /?\" for usage.\n"},
    };
    for (const auto& c : kCases) {
        // Many cases share their first two arguments, so the count helps to tell which one failed.
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " (" + std::to_string(c.arguments.size()) + " arguments)");
        const auto result = RunRegTool(c.arguments);
        EXPECT_EQ(1, result.exit_code);
        EXPECT_EQ(c.err, result.err);
    }
}

TEST_F(RegToolTest, WithoutForceTheAnswerDecidesAndNoAnswerIsNo) {
    Add({kKey, "/v", "Wave Path", "/d", "old.wav"});
    struct AnswerCase {
        const char* input;
        bool overwrites;
    };
    // The empty input ends before any answer is given and counts as no. "Yes" with a capital
    // letter is accepted.
    const AnswerCase kCases[] = {{"", false}, {"n\n", false}, {"maybe\nno\n", false}, {"Yes\n", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("answer \"") + c.input + "\"");
        // Puts the old value back, so that a case doesn't depend on what the one before it left.
        Add({kKey, "/v", "Wave Path", "/d", "old.wav", "/f"});
        const auto result = RunRegTool({"add", kKey, "/v", "Wave Path", "/d", "new.wav"}, c.input);
        EXPECT_EQ(c.overwrites ? 0 : 1, result.exit_code);
        // Position 0 means the output begins with the question; what follows it is left open, as
        // it differs with the answer.
        EXPECT_EQ(0u, result.out.find("Value Wave Path exists, overwrite (Yes/No)? ")) << result.out;
        std::uint32_t type = kRegNone;
        const auto stored = Stored("Software\\KorvoComputers\\Tool", "Wave Path", &type);
        // The stored bytes end with a zero, which would make a longer std::string than the
        // expected text; comparing as C strings stops at that zero.
        EXPECT_STREQ(c.overwrites ? "new.wav" : "old.wav", std::string(stored.begin(), stored.end()).c_str());
    }
}

TEST_F(RegToolTest, DeleteAsksThenRemovesKeysValuesOrAllValues) {
    const std::string child = std::string(kKey) + "\\Child";
    Add({kKey, "/v", "a", "/d", "1"});
    Add({kKey, "/v", "b", "/d", "2"});
    Add({child, "/v", "c", "/d", "3"});

    // No input is given, so the answer is no: the exit code is 1 and the key can still be queried
    // afterwards.
    auto result = RunRegTool({"delete", kKey});
    EXPECT_EQ(1, result.exit_code);
    EXPECT_EQ(0u, result.out.find("Permanently delete the registry key HKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool (Yes/No)? "));
    EXPECT_EQ(0, RunRegTool({"query", kKey}).exit_code);

    // The value was added as "a", so names are matched without regard to case, while the question
    // repeats the name as typed. The answer isn't echoed, which is why the result follows on the
    // same line.
    result = RunRegTool({"delete", kKey, "/v", "A"}, "y\n");
    EXPECT_EQ(0, result.exit_code);
    EXPECT_EQ("Delete the registry value A (Yes/No)? The operation completed successfully.\n", result.out);

    // "/va" removes the values of the key but leaves the key and its subkey, as the next query
    // shows.
    result = RunRegTool({"delete", kKey, "/va", "/f"});
    EXPECT_EQ(0, result.exit_code);
    EXPECT_EQ("\nHKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\n\nHKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\\Child\n",
              RunRegTool({"query", kKey}).out);

    result = RunRegTool({"delete", kKey}, "yes\n");
    EXPECT_EQ(0, result.exit_code);
    // Deleting the key took its subkey with it, so both queries now fail.
    EXPECT_EQ(1, RunRegTool({"query", child}).exit_code);
    EXPECT_EQ(1, RunRegTool({"query", kKey}).exit_code);
}

TEST_F(RegToolTest, AStoreInAReadOnlyFolderIsQueriedButNotChanged) {
    Add({kKey, "/v", "Filter", "/d", "exe;"});
    const std::string listed = "\nHKEY_CURRENT_USER\\Software\\KorvoComputers\\Tool\n    Filter    REG_SZ    exe;\n\n";
    // A copy beside the store: the unprivileged child may not reach the build folder.
    const std::string tool = std::filesystem::path(store_.path()).parent_path() / "harvexa-reg";
    std::filesystem::copy_file(test::RegToolProgram(), tool);
    // The callback only collects text, one "exit code|output|error" entry for each run, and the
    // checks are made here on the string it returns.
    const auto seen = test::ProbeStoreInReadOnlyFolder(store_.path(), [&tool] {
        std::string text;
        // The first element names its type, from which that of the whole list is deduced; the
        // other two can then be bare braces.
        for (const std::vector<std::string>& arguments : {std::vector<std::string>{"query", kKey, "/v", "Filter"},
                                                          {"add", kKey, "/v", "Filter", "/d", "zip;", "/f"},
                                                          {"query", kKey}}) {
            const auto result = test::RunRegToolAt(tool, arguments);
            text += std::to_string(result.exit_code) + "|" + result.out + "|" + result.err + "\n";
        }
        return text;
    });
    // An empty result means the read-only condition could not be set up, which says nothing about
    // the tool, so the test is skipped instead of failed.
    if (!seen) GTEST_SKIP() << "no child could be made for which the store's folder is read-only";
    // The three entries in order: the query works, the `add` is refused with exit code 1 and the
    // store's path, and the second query still lists the old value.
    EXPECT_EQ("0|" + listed + "|\n" + "1||ERROR: Access is denied. (" + store_.path() + ")\n\n" + "0|" + listed + "|\n",
              *seen);
    // Queried once more from the test process, outside the child, to show that the store itself
    // kept "exe;".
    EXPECT_EQ(listed, RunRegTool({"query", kKey}).out);
}

TEST_F(RegToolTest, CorruptStoreIsReportedNotCrashedOn) {
    // Fills the store's file with 4096 equal bytes, which is not how a SQLite file begins.
    std::ofstream(store_.path()) << std::string(4096, '\x7f');
    const auto result = RunRegTool({"query", kKey});
    // An ordinary failure code, so the tool ended by itself and was not killed by a signal.
    EXPECT_EQ(1, result.exit_code);
    EXPECT_EQ("ERROR: The registry store " + store_.path() + " is damaged or is not a registry store.\n", result.err);
}

}  // namespace
}  // namespace harvexa::reg
