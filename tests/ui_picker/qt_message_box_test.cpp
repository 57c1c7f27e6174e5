/*
 * Checks how the real message box turns a caption kind and an icon kind into a window title and a
 * Qt icon. Each case arms an action, shows the box, reads it from inside its modal loop and
 * presses OK.
 */
#include "main_program/ui/common/qt_message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "main_program/ui/common/application_name.h"
#include "tests/ui_prompts/ui_test_support.h"

namespace harvexa::ui {
namespace {

TEST(QtMessageBox, CaptionsAndIconsFollowTheTwoKindsOfBox)
{
    struct Case {
        const char* name;
        MessageCaption caption;
        MessageIcon icon;
        std::string title;
        QMessageBox::Icon shown_icon;
    };
    const Case kCases[] = {
        {"fixed caption", MessageCaption::DownloadHarvexa, MessageIcon::Default, "Download Harvexa", QMessageBox::NoIcon},
        {"library box", MessageCaption::ApplicationName, MessageIcon::Default, "ui_picker_tests", QMessageBox::Warning},
        {"error icon", MessageCaption::DownloadHarvexa, MessageIcon::Error, "Download Harvexa", QMessageBox::Critical},
    };
    // With the default icon the caption decides: the fixed caption shows none and the application
    // name shows a warning. An explicit error icon overrides that.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string title;
        std::string text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Armed before ShowOk(), which blocks until the box is closed. The values are copied out
        // while the box is open.
        const auto answer = test::ActOnWindow<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle().toStdString();
            text = box.text().toStdString();
            icon = box.icon();
            box.button(QMessageBox::Ok)->click();
        });

        QtMessageBox().ShowOk(nullptr, c.caption, "Illegal folder", c.icon);

        // The first case expects NoIcon, which is also the initial value, so this check is what
        // proves that the box was really read.
        EXPECT_TRUE(answer->Acted());
        EXPECT_EQ(c.title, title);
        EXPECT_EQ("Illegal folder", text);
        EXPECT_EQ(c.shown_icon, icon);
    }
    EXPECT_EQ("ui_picker_tests", ApplicationName());
}

}  // namespace
}  // namespace harvexa::ui
