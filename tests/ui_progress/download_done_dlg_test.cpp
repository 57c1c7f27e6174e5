/*
 * Checks the notice shown after a download: its texts, the alarm sound it plays, the button that
 * opens the destination folder, and the settings that decide between notice, sound, both or
 * neither. The tests write settings, arm an action on the window and then run the modal notice, so
 * that the action inspects and closes it from within its event loop. Settings, the playing sound
 * and PATH belong to the whole process or user, so they are reset around tests or cases.
 */
#include "main_program/ui/done/download_done_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "main_program/ui/common/control_id.h"
#include "main_program/ui/done/job_announcement.h"
#include "platform/sound/play_sound.h"
#include "shared/settings/settings_key.h"
#include "tests/sound/test_wave_file.h"
#include "tests/support/test_main/temp_dir.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class DoneNoticeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Starts from an empty settings key, so a test that stores nothing sees the defaults.
        SettingsKey().DeleteKeyTree();
        ASSERT_TRUE(test::WriteToneWaveFile(tone_, 0.3));
    }
    // A failed test may leave the alarm playing, which would disturb the sound checks of the next
    // one.
    void TearDown() override { sound::StopSound(); }

    static void StoreNumber(const char* name, std::uint32_t value) { ASSERT_TRUE(SettingsKey().WriteDword(name, value)); }

    test::TempDir dir_;
    // Built from dir_, which therefore has to be declared first.
    const std::string tone_ = dir_.File("tone.wav");
};

// Looks for a label, then a button, then a group box with this id. A missing control yields a
// marker text, so the comparison fails readably instead of crashing.
QString Text(QWidget& dialog, int id)
{
    if (auto* label = FindControlAs<QLabel>(&dialog, id)) return label->text();
    if (auto* button = FindControlAs<QPushButton>(&dialog, id)) return button->text();
    if (auto* group = FindControlAs<QGroupBox>(&dialog, id)) return group->title();
    return "<no control>";
}

TEST_F(DoneNoticeTest, ShowsTheCountsAndItsTexts)
{
    // The size text brings its own unit and the fixed words follow it, hence "0 bytes bytes". 1023
    // stays in bytes because it is below 1024, 2400016 / 1048576 = 2.2888 is cut to 2.28, and 5
    // shifted left by 30 is exactly 5 GB; the ull keeps that shift from overflowing an int.
    const struct {
        int files;
        std::uint64_t bytes;
        const char* filesLine;
        const char* bytesLine;
    } kCases[] = {
        {0, 0, "0 file(s) downloaded.", "0 bytes bytes transferred."},
        {1, 1023, "1 file(s) downloaded.", "1023 bytes bytes transferred."},
        {3, 2400016, "3 file(s) downloaded.", "2.28 MB bytes transferred."},
        {2, 5ull << 30, "2 file(s) downloaded.", "5.00 GB bytes transferred."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.filesLine);
        CDownloadDoneDlg notice;
        notice.SetFiles(c.files);
        notice.SetBytes(c.bytes);
        QStringList texts;
        const auto acted = test::ActOnWindow<CDownloadDoneDlg>([&](CDownloadDoneDlg& shown) {
            texts = {shown.windowTitle(),      Text(shown, kIdcDoneGroup), Text(shown, kIdcDoneFiles),
                     Text(shown, kIdcDoneBytes), Text(shown, kIdcOpenDestinationFolder), Text(shown, kIdcDoneOk)};
            shown.accept();
        });
        notice.exec();
        ASSERT_TRUE(acted->Acted());
        EXPECT_EQ(QStringList({"Download Harvexa Info", "Download completed", c.filesLine, c.bytesLine,
                               "Open destination folder", "OK"}),
                  texts);
    }
}

TEST_F(DoneNoticeTest, TheAlarmStartsATenthOfASecondAfterOpeningAndEveryCloseStopsIt)
{
    // Despite its name, the value 1 switches the alarm on; the test below stores nothing and
    // expects silence.
    StoreNumber(settings::kWavNotOn, 1);
    ASSERT_TRUE(SettingsKey().WriteString(settings::kWavePath, "harvexaalarm.wav"));
    const struct {
        const char* name;
        std::function<void(CDownloadDoneDlg&)> close;
    } kCases[] = {
        {"OK", [](CDownloadDoneDlg& d) { test::ClickControl(&d, kIdcDoneOk); }},
        {"Enter presses OK", [](CDownloadDoneDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"Escape", [](CDownloadDoneDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CDownloadDoneDlg& d) { d.close(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CDownloadDoneDlg notice;
        Clock::duration delay{};
        bool playingBeforeClose = false;
        // Measured from before the notice opens, so a busy machine that runs the check late
        // can only lengthen the delay seen, never shorten it.
        const auto beforeOpening = Clock::now();
        const auto acted = test::ActOnWindow<CDownloadDoneDlg>([&](CDownloadDoneDlg& shown) {
            // Waits for the sound before closing, so that the check after exec() proves it was
            // stopped and not merely never started.
            playingBeforeClose = test::WaitUntil([] { return sound::IsSoundPlaying(); }, 5s);
            delay = Clock::now() - beforeOpening;
            c.close(shown);
        });
        notice.exec();
        ASSERT_TRUE(acted->Acted());
        EXPECT_TRUE(playingBeforeClose);
        EXPECT_GE(delay, 90ms);  // a coarse 100 ms timer may fire up to 5% early
        EXPECT_FALSE(sound::IsSoundPlaying());
        // The case name is part of the check: names containing "OK" expect Accepted, the others
        // Rejected. Renaming a case can change what it expects.
        EXPECT_EQ(QDialog::Accepted == notice.result(), std::string(c.name).find("OK") != std::string::npos);
    }
}

TEST_F(DoneNoticeTest, NoAlarmWhenItIsSwitchedOff)
{
    CDownloadDoneDlg notice;
    // Starts as true, so the test also fails if the action never runs. The 400 ms wait is well
    // beyond the tenth of a second after which an alarm would start.
    bool played = true;
    const auto acted = test::ActOnWindow<CDownloadDoneDlg>([&](CDownloadDoneDlg& shown) {
        played = test::WaitUntil([] { return sound::IsSoundPlaying(); }, 400ms);
        shown.accept();
    });
    notice.exec();
    EXPECT_FALSE(played);
}

// A stand-in for xdg-open on PATH that writes its arguments into a file.
class FakeXdgOpen {
public:
    explicit FakeXdgOpen(const test::TempDir& dir) : record_(dir.File("opened.txt")), old_path_(std::getenv("PATH"))
    {
        const std::string script = dir.File("xdg-open");
        // The script prints one argument per line into a .part file and then renames it, so a
        // reader that finds the final file finds it complete.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record_ << ".part' && mv '" << record_
                              << ".part' '" << record_ << "'\n";
        chmod(script.c_str(), 0755);
        // The folder goes in front of the old PATH, so this script is found first while the shell
        // can still find mv.
        setenv("PATH", (dir.path().string() + ":" + old_path_).c_str(), 1);
    }
    ~FakeXdgOpen() { setenv("PATH", old_path_.c_str(), 1); }

    // The arguments it was started with, once it has run.
    std::optional<std::string> Arguments() const
    {
        // The script runs as a separate process and may finish after the notice has closed, so its
        // file is polled for up to 10 seconds. No file by then gives nullopt, which equals no
        // expected text.
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline) {
            std::ifstream in(record_);
            if (in) return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

private:
    std::string record_;
    std::string old_path_;
};

// The final newline in the expected texts comes from the script's printf. A path split at its
// blanks would arrive as several lines, and one passed through a shell unquoted would lose its
// quotes.
TEST_F(DoneNoticeTest, OpenDestinationFolderOpensBrowseDirAndStopsTheSound)
{
    const struct {
        const char* name;
        std::optional<std::string> browseDir;
        std::string opened;
    } kCases[] = {
        {"the stored folder", "/srv/downloads/pics/", "/srv/downloads/pics/\n"},
        {"a folder with blanks and quotes stays one argument", "/tmp/my \"files\"; ls/", "/tmp/my \"files\"; ls/\n"},
        {"not set: the home folder", std::nullopt, std::string(std::getenv("HOME")) + "/\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case means that the record of the previous case cannot be mistaken
        // for this one's.
        test::TempDir bin;
        FakeXdgOpen xdgOpen(bin);
        // Removes the folder stored by the case before, which the last case needs in order to fall
        // back to the home folder.
        SettingsKey().DeleteKeyTree();
        StoreNumber(settings::kWavNotOn, 1);
        if (c.browseDir) {
            ASSERT_TRUE(SettingsKey().WriteString(settings::kBrowseDir, *c.browseDir));
        }
        CDownloadDoneDlg notice;
        const auto acted = test::ActOnWindow<CDownloadDoneDlg>([&](CDownloadDoneDlg& shown) {
            test::WaitUntil([] { return sound::IsSoundPlaying(); }, 5s);
            // No other close follows, so the click must also end the notice for exec() to return.
            test::ClickControl(&shown, kIdcOpenDestinationFolder);
        });
        notice.exec();
        EXPECT_FALSE(sound::IsSoundPlaying());
        EXPECT_EQ(c.opened, xdgOpen.Arguments());
    }
}

// For both settings 1 means on. When unset, the notice is on and the alarm is off.
TEST_F(DoneNoticeTest, TheAnnouncementFollowsTheSettings)
{
    ASSERT_TRUE(SettingsKey().WriteString(settings::kWavePath, tone_));
    const struct {
        const char* name;
        bool finished;
        std::optional<std::uint32_t> popNotOn, wavNotOn;
        bool notice;
        bool plays;
    } kCases[] = {
        {"defaults: the notice", true, std::nullopt, std::nullopt, true, false},
        {"notice and alarm", true, 1, 1, true, true},
        {"alarm alone", true, 0, 1, false, true},
        {"neither", true, 0, 0, false, false},
        {"a job that did not finish: nothing", false, 1, 1, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Unset values are not written, so the defaults case has to come first, while the key is
        // still empty; the later cases overwrite both values.
        if (c.popNotOn) StoreNumber(settings::kPopNotOn, *c.popNotOn);
        if (c.wavNotOn) StoreNumber(settings::kWavNotOn, *c.wavNotOn);
        bool noticeShown = false, noticePlayed = false;
        QString filesLine;
        const auto acted = test::ActOnWindow<CDownloadDoneDlg>(
            [&](CDownloadDoneDlg& shown) {
                noticeShown = true;
                filesLine = Text(shown, kIdcDoneFiles);
                noticePlayed = test::WaitUntil([] { return sound::IsSoundPlaying(); }, 400ms);
                shown.accept();
            },
            2s);
        const auto started = Clock::now();
        AnnounceJobEnd(FinishedJob{c.finished, 4, 9000}, nullptr);
        const auto took = Clock::now() - started;
                EXPECT_EQ(c.notice, noticeShown);
        if (c.notice) {
            EXPECT_EQ("4 file(s) downloaded.", filesLine);
            EXPECT_EQ(c.plays, noticePlayed);
        } else if (c.plays) {
            // The tone lasts 0.3 s, so a call that takes at least 250 ms has waited for it, with
            // some room for timing. Without a notice there is no window to keep the sound going.
            EXPECT_GE(took, 250ms) << "the whole sound plays before the announcement returns";
        }
        EXPECT_FALSE(sound::IsSoundPlaying());
    }
}

}  // namespace
}  // namespace harvexa::ui
