/*
 * Checks the members backed by stored settings and those that give paths of the module and the
 * error log. The pattern is to write on one side and read on the other: a put through the script
 * is looked up with SettingsKey, and a value written with SettingsKey is read back through the
 * script. Tests that depend on a default delete the key tree first. Those about the log redirect
 * XDG_DATA_HOME to a temporary folder, and whether that happens before or after the object is made
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shared/error_log/error_log.h"
#include "shared/settings/settings_key.h"
#include "tests/browser_module/korvo_down_fixture.h"
#include "tests/browser_module/scripted_dialogs.h"
#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {
namespace {

namespace fs = std::filesystem;
using com::Variant;

// A member's name and the name its value is stored under are kept apart because some differ:
// PopNotifyON is stored as "PopNotON" and SfnaON as "SFNAON".
struct NumberSettingCase {
    const char* member;
    com::DISPID id;
    const char* value_name;
    std::int32_t fallback;
};

constexpr NumberSettingCase kNumberSettings[] = {
    {"StatusON", 10, "StatusON", 1},      {"OptionsON", 11, "OptionsON", 0},
    {"FilterON", 12, "FilterON", 0},      {"SfnaON", 16, "SFNAON", 0},
    {"PopNotifyON", 26, "PopNotON", 1},   {"WavNotOn", 27, "WavNotON", 0},
    {"AddPrefix", 32, "AddPrefix", 0},    {"alwaysUsePrefix", 33, "AlwaysUsePrefix", 0},
};

using KorvoDownSettingsTest = KorvoDownTest;

TEST_F(KorvoDownSettingsTest, NumberSettingsReadTheirDefaultAndStoreEveryPut) {
    for (const NumberSettingCase& setting : kNumberSettings) {
        SCOPED_TRACE(setting.member);
        // Done for each setting, so that the first get finds nothing stored and has to give the
        // default.
        SettingsKey().DeleteKeyTree();
        const CallResult fresh = script().Get(setting.member);
        EXPECT_EQ(com::S_OK, fresh.hr);
        EXPECT_EQ(Variant(setting.fallback), fresh.value);

        EXPECT_EQ(com::S_OK, script().Put(setting.member, Variant(std::int32_t{7})));
        // 99 is what the read gives if nothing is stored, so a put that was lost shows up as 99
        // instead of passing.
        EXPECT_EQ(7u, SettingsKey().ReadDword(setting.value_name, 99));
        EXPECT_EQ(Variant(std::int32_t{7}), script().Invoke(setting.id, com::DISPATCH_PROPERTYGET).value);

        // A script's text and short values arrive as longs.
        EXPECT_EQ(com::S_OK, script().Invoke(setting.id, com::DISPATCH_PROPERTYPUT, {Variant("12")}).hr);
        // The text "12" has to be converted to a number before it is stored.
        EXPECT_EQ(12u, SettingsKey().ReadDword(setting.value_name, 99));
        EXPECT_EQ(com::S_OK, script().Put(setting.member, Variant(std::int16_t{-2})));
        // The 16-bit -2 is widened with its sign, giving 0xFFFFFFFE. Without the sign it would be
        // stored as 0x0000FFFE, and the next get would return 65534.
        EXPECT_EQ(0xFFFFFFFEu, SettingsKey().ReadDword(setting.value_name, 99));
        EXPECT_EQ(Variant(std::int32_t{-2}), script().Get(setting.member).value);
    }
}

// The object's settings are longs: all 32 bits travel both ways, unlike the side bar's
// 16-bit properties, which keep only the low half.
TEST_F(KorvoDownSettingsTest, NumberSettingsKeepAll32Bits) {
    // 70000 is 0x11170; cut to 16 bits it would come back as 0x1170, which is 4464.
    EXPECT_EQ(com::S_OK, script().Put("StatusON", Variant(std::int32_t{70000})));
    EXPECT_EQ(70000u, SettingsKey().ReadDword("StatusON", 0));
    ASSERT_TRUE(SettingsKey().WriteDword("AddPrefix", 0x12345678u));
    EXPECT_EQ(Variant(std::int32_t{0x12345678}), script().Get("AddPrefix").value);
    // The largest unsigned value has all 32 bits set, which read as a signed long is -1.
    ASSERT_TRUE(SettingsKey().WriteDword("AddPrefix", 4294967295u));
    EXPECT_EQ(Variant(std::int32_t{-1}), script().Get("AddPrefix").value);
}

TEST_F(KorvoDownSettingsTest, FilterDefaultsToTheModulesListAndKeepsTheFirst256Characters) {
    SettingsKey().DeleteKeyTree();
    const std::string fallback = script().Get("Filter").value.string_value();
    // Only both ends of the list are pinned, so entries in between can change without breaking
    // this test.
    EXPECT_EQ(0u, fallback.rfind("gif; bmp; jpg;", 0));
    EXPECT_TRUE(fallback.ends_with("wmv;"));

    const std::string long_list = std::string(300, 'z');
    EXPECT_EQ(com::S_OK, script().Put("Filter", Variant(long_list)));
    // 300 characters go in and the first 256 are stored; the put reports success and says nothing
    // of the cut.
    EXPECT_EQ(std::string(256, 'z'), SettingsKey().ReadString("Filter", "none"));

    // A character is never cut in half: "é" is two bytes in UTF-8.
    EXPECT_EQ(com::S_OK, script().Put("Filter", Variant(std::string(255, 'a') + "é")));
    // 255 letters and the two bytes of "é" make 257 bytes. A cut at 256 would leave half a
    // character, so the whole "é" goes and 255 bytes stay. The limit therefore counts bytes.
    EXPECT_EQ(std::string(255, 'a'), SettingsKey().ReadString("Filter", "none"));

    EXPECT_EQ(com::S_OK, script().Put("Filter", Variant("")));
    // A stored empty text is a value of its own and must not bring the default list back.
    EXPECT_EQ(Variant(""), script().Get("Filter").value);
}

TEST_F(KorvoDownSettingsTest, WavePathDefaultsToTheBuiltInName) {
    SettingsKey().DeleteKeyTree();
    EXPECT_EQ(Variant("harvexaalarm.wav"), script().Get("sWavePath").value);
    EXPECT_EQ(com::S_OK, script().Put("sWavePath", Variant("/sounds/bell.wav")));
    // The stored name is "Wave Path", with a blank, and not the member's name.
    EXPECT_EQ("/sounds/bell.wav", SettingsKey().ReadString("Wave Path", ""));
    EXPECT_EQ(Variant("/sounds/bell.wav"), script().Invoke(25, com::DISPATCH_PROPERTYGET).value);
}

TEST_F(KorvoDownSettingsTest, SetFolderAddsOneSlashEvenAfterOne) {
    struct Case {
        const char* folder;
        const char* stored;
    };
    // The slash is appended without a look at the end of the text, so a folder that already ends
    // in one is stored with two.
    const Case cases[] = {{"/home/a/Downloads", "/home/a/Downloads/"}, {"/home/a/Downloads/", "/home/a/Downloads//"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(com::S_OK, script().Call("SetFolder", {Variant(c.folder)}).hr);
        EXPECT_EQ(c.stored, SettingsKey().ReadString("Browse Dir", ""));
    }
}

TEST_F(KorvoDownSettingsTest, KDownPathIsTheModulesFolderAsAFileUrl) {
    const std::string folder = fs::canonical(BuiltModulePath()).parent_path().string();
    EXPECT_EQ(Variant("file://" + folder + "/"), script().Get("KDownPath").value);
}

// Loads a copy of its own instead of using the fixture, since the answer depends on where the
// module file lies. The blank in "Program Files" stays a blank in the URL and is not written as
// %20.
TEST(KorvoDownModuleFolder, KDownPathFollowsTheModuleIntoAFolderWithBlanks) {
    TempDir dir;
    const fs::path folder = fs::canonical(dir.path()) / "Program Files" / "App";
    fs::create_directories(folder);
    fs::copy_file(BuiltModulePath(), folder / "Harvexa.so");
    ScriptedDialogs dialogs;
    LoadedKorvoDown korvo_down(folder / "Harvexa.so", dialogs);
    ASSERT_TRUE(korvo_down.Ready());
    EXPECT_EQ(Variant("file://" + folder.string() + "/"), korvo_down.script().Get("KDownPath").value);
}

TEST(KorvoDownLogPath, IsTheErrorLogAsAFileUrlFixedAtCreation) {
    TempDir dir;
    // Must be set before the object is made, because that is when LogPath is fixed.
    ScopedVariable data_home("XDG_DATA_HOME", dir.path().c_str());
    ScriptedDialogs dialogs;
    LoadedKorvoDown korvo_down(BuiltModulePath(), dialogs);
    ASSERT_TRUE(korvo_down.Ready());
    const std::string expected = "file://" + dir.path().string() + "/KorvoComputers/Download Harvexa/error_log.html";
    // Changes the variable while the object lives; a LogPath worked out at each get would now
    // point below /elsewhere.
    ScopedVariable later("XDG_DATA_HOME", "/elsewhere");
    EXPECT_EQ(Variant(expected), korvo_down.script().Get("LogPath").value);
}

TEST_F(KorvoDownSettingsTest, ClearLogWritesTheErrorLogsEmptyPage) {
    TempDir dir;
    // The fixture's object exists already, so ClearLog has to find the log's folder when it is
    // called, unlike LogPath, which keeps the one from creation.
    ScopedVariable data_home("XDG_DATA_HOME", dir.path().c_str());
    const fs::path log = CErrorLog::LogFilePath();
    fs::create_directories(log.parent_path());
    WriteTextFile(log, "<html>failures</html>");

    EXPECT_EQ(com::S_OK, script().Call("ClearLog").hr);
    // Read before the next line overwrites the same file. The page CErrorLog writes itself then
    // serves as the expected text, so both writers must agree to the byte.
    const std::string cleared = ReadTextFile(log);
    ASSERT_TRUE(CErrorLog().WriteEmpty(FinalLineEnding::Written));
    EXPECT_EQ(ReadTextFile(log), cleared);
    EXPECT_NE(std::string::npos, cleared.find("<p>Log is empty</p>"));
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(KorvoDownSettingsTest, ClearLogShowsTheFileErrorWhenTheLogCannotBeWritten) {
    TempDir dir;
    // A file where the log's folder should be: nothing can be created below it.
    WriteTextFile(dir.path() / "KorvoComputers", "not a folder");
    ScopedVariable data_home("XDG_DATA_HOME", dir.path().c_str());
    // The script sees S_OK although nothing was written; the failure appears only in the message,
    // which must name the log file.
    EXPECT_EQ(com::S_OK, script().Call("ClearLog").hr);
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_NE(std::string::npos, dialogs_.messages[0].first.find("error_log.html"));
}

}  // namespace
}  // namespace harvexa::test
