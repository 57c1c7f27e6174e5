#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "main_program/ui/common/control_id.h"
#include "registration_helper/ui/done_notice.h"
#include "registration_helper/ui/tolvane_about_dlg.h"
#include "registration_helper/ui/tolvane_dlg.h"
#include "tests/registration_helper/module_call_log.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::test {
namespace {

using registration::CTolvaneDlg;
using Calls = std::vector<std::string>;

// Returns at once, so a click is over without a box that the test would have to close.
class CountingDoneNotice final : public registration::DoneNotice {
public:
    void ShowDone(QWidget*) override { ++shown; }
    int shown = 0;
};

class TolvaneDlgTest : public testing::Test {
protected:
    // Declared first because the paths below are built from it; it is also destroyed last, after
    // the members that use the folder.
    TempDir dir;
    std::filesystem::path program_folder = dir.path() / "program";
    ModuleCallLog log{dir.path() / "calls.log"};
    CountingDoneNotice done;
};

TEST_F(TolvaneDlgTest, ButtonsSitWhereTheLayoutPutsThem) {
    CTolvaneDlg dialog(program_folder, done);

    EXPECT_EQ(dialog.windowTitle(), "Register Download Harvexa");
    EXPECT_EQ(dialog.size(), QSize(258, 47));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    struct Case {
        int id;
        const char* text;
        QRect geometry;
    };
    // The left edges are 81 apart, a width of 75 and a gap of 6: 11, 92, 173. The last button ends
    // at 248 of the dialog's 258.
    const Case kCases[] = {
        {CTolvaneDlg::kRegisterAllId, "Register All", QRect(11, 11, 75, 23)},
        {CTolvaneDlg::kUnregAllId, "Unreg All", QRect(92, 11, 75, 23)},
        {CTolvaneDlg::kQuitId, "Quit", QRect(173, 11, 75, 23)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        auto* button = ui::FindControlAs<QPushButton>(&dialog, c.id);
        // Has to be fatal, since the next lines dereference the button.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.text);
        EXPECT_EQ(button->geometry(), c.geometry);
    }
}

TEST_F(TolvaneDlgTest, EachButtonCallsTheModulesThenSaysDone) {
    PlaceModules(kFakeModulesDir, program_folder, {"Harvexa.so", "HarvexaBar.so"});
    CTolvaneDlg dialog(program_folder, done);
    dialog.show();

    ASSERT_TRUE(ClickControl(&dialog, CTolvaneDlg::kRegisterAllId));
    EXPECT_EQ(done.shown, 1);
    // The comparison fixes the order too: the browser module comes before the side bar module.
    EXPECT_EQ(log.Calls(), (Calls{"Harvexa.so DllRegisterServer", "HarvexaBar.so DllRegisterServer"}));

    ASSERT_TRUE(ClickControl(&dialog, CTolvaneDlg::kUnregAllId));
    EXPECT_EQ(done.shown, 2);
    // The log keeps growing over both clicks: two calls to register and two to unregister make 4.
    EXPECT_EQ(log.Calls().size(), 4u);
    EXPECT_EQ(log.Calls().back(), "HarvexaBar.so DllUnregisterServer");
    EXPECT_TRUE(dialog.isVisible()) << "the buttons leave the dialog open";
}

TEST_F(TolvaneDlgTest, WithoutModulesBothButtonsStillSayDone) {
    CTolvaneDlg dialog(program_folder, done);
    dialog.show();

    ASSERT_TRUE(ClickControl(&dialog, CTolvaneDlg::kRegisterAllId));
    ASSERT_TRUE(ClickControl(&dialog, CTolvaneDlg::kUnregAllId));

    EXPECT_EQ(done.shown, 2);
    EXPECT_TRUE(log.Calls().empty());
}

TEST_F(TolvaneDlgTest, QuitClosesTheDialogWithoutCallingAModule) {
    PlaceModules(kFakeModulesDir, program_folder, {"Harvexa.so", "HarvexaBar.so"});
    CTolvaneDlg dialog(program_folder, done);
    dialog.show();

    ASSERT_TRUE(ClickControl(&dialog, CTolvaneDlg::kQuitId));

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(done.shown, 0);
    EXPECT_TRUE(log.Calls().empty());
}

TEST_F(TolvaneDlgTest, TheAboutItemShowsTheAboutBox) {
    CTolvaneDlg dialog(program_folder, done);
    dialog.show();
    ASSERT_EQ(dialog.contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(dialog.actions().size(), 1);
    QAction* about = dialog.actions().front();
    EXPECT_EQ(about->text(), "&About Tolvane...");
    EXPECT_EQ(about->property(ui::kControlIdProperty).toInt(), CTolvaneDlg::kAboutCommand);

    QStringList texts;
    // Set up before the trigger, because a modal box would keep `trigger()` from returning until
    // something closes it.
    auto close_box = ActOnWindow<registration::CTolvaneAboutDlg>([&](registration::CTolvaneAboutDlg& box) {
        texts.append(box.windowTitle());
        for (auto* label : box.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) texts.append(label->text());
        }
        ClickControl(&box, 1);
    });
    about->trigger();

    EXPECT_TRUE(close_box->Acted());
    // The title is appended first, then the labels in the order `findChildren` gives them, so the
    // order of the labels is checked as well.
    EXPECT_EQ(texts, (QStringList{"About Tolvane", "Tolvane Version 1.0", "Copyright (C) KorvoComputers"}));
}

}  // namespace
}  // namespace harvexa::test
