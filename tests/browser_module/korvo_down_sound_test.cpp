/*
 * Checks playing, stopping and choosing a wave file through the script members, with scripted
 * dialogs in place of windows. The state the tests follow is the flag read from bPlayingWave:
 * PlayWave sets it, StopWave clears it, and so does a file that cannot be played.
 */
#include <gtest/gtest.h>

#include "tests/browser_module/korvo_down_fixture.h"

namespace harvexa::test {
namespace {

using com::Variant;

class KorvoDownSoundTest : public KorvoDownTest {
protected:
    void TearDown() override {
        // Ends a sound that a failed assertion left playing. The check covers a test that has
        // released the object.
        if (korvo_down_.object() != nullptr) script().Call("StopWave");
    }
    Variant Playing() const { return script().Get("bPlayingWave").value; }
};

TEST_F(KorvoDownSoundTest, TheBuiltInNameInAnyCasePlaysTheBuiltInAlarmUntilStopped) {
    for (const char* name : {"harvexaalarm.wav", "HarvexaAlarm.WAV", "HARVEXAALARM.WAV"}) {
        SCOPED_TRACE(name);
        // Each round must start silent, so a StopWave that did not work in the round before is
        // caught here too.
        EXPECT_EQ(Variant(std::int32_t{0}), Playing());
        EXPECT_EQ(com::S_OK, script().Call("PlayWave", {Variant(name)}).hr);
        EXPECT_EQ(Variant(std::int32_t{1}), Playing());
        EXPECT_EQ(com::S_OK, script().Call("StopWave").hr);
        EXPECT_EQ(Variant(std::int32_t{0}), Playing());
    }
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(KorvoDownSoundTest, AMissingFileIsReportedAndClearsThePlayingFlag) {
    // A file that is not there still gives S_OK; the script learns of it only from the flag, the
    // user from the message.
    EXPECT_EQ(com::S_OK, script().Call("PlayWave", {Variant("/nowhere/bell.wav")}).hr);
    ASSERT_EQ(1u, dialogs_.messages.size());
    EXPECT_EQ("Error playing wave file: /nowhere/bell.wav", dialogs_.messages[0].first);
    EXPECT_EQ(browser::Caption::DownloadHarvexa, dialogs_.messages[0].second);
    EXPECT_EQ(Variant(std::int32_t{0}), Playing());
}

TEST_F(KorvoDownSoundTest, BrowseWavePathGivesTheChosenFileOrNothing) {
    // The answers are used up in order: the first request gets the path, the second gets nullopt,
    // which stands for a cancelled dialog.
    dialogs_.chosen_files = {"/sounds/bell.wav", std::nullopt};
    EXPECT_EQ(Variant("/sounds/bell.wav"), script().Get("BrowseWavePath").value);
    const CallResult cancelled = script().Get("BrowseWavePath");
    EXPECT_EQ(com::S_OK, cancelled.hr);
    EXPECT_EQ(Variant(""), cancelled.value);
    ASSERT_EQ(2u, dialogs_.file_requests.size());
    EXPECT_EQ("Wave Files (*.wav)|*.wav||", dialogs_.file_requests[0].filter);
    EXPECT_EQ("wav", dialogs_.file_requests[0].default_extension);
    EXPECT_EQ("", dialogs_.file_requests[0].initial_name);
    // Browsing only returns the choice. The setting still has its default, so a page must put
    // sWavePath itself to keep the file.
    EXPECT_EQ("harvexaalarm.wav", script().Get("sWavePath").value.string_value());
}

}  // namespace
}  // namespace harvexa::test
