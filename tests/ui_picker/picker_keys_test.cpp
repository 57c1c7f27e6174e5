/*
 * Checks which keys and buttons start a download and which just close the picker. Each case opens
 * a picker on one small file, moves the focus if needed and sends the key, then looks at the
 * dialog result and the number of job runs. The result alone does not tell whether files were
 * fetched: Enter outside the push buttons gives Accepted with no job started.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "tests/ui_picker/picker_fixture.h"

namespace harvexa::test {
namespace {

class PickerKeys : public PickerFixture {
protected:
    // Keys go to the focus widget, so the window must be active, and the wait for the destination
    // text makes sure that a download has a folder to write to.
    void OpenActive()
    {
        Offer(server_.Url("/a.zip"));
        Open();
        ASSERT_TRUE(Activate());
        // The initial tree selection has put the documents folder into the box.
        ASSERT_TRUE(WaitUntil([this] { return !Destination()->currentText().isEmpty(); }));
    }

    ScriptedHttpServer server_{SizedFiles({{"/a.zip", 10}})};
};

TEST_F(PickerKeys, EnterRightAfterShowingStartsTheDownload)
{
    OpenActive();
    ASSERT_EQ(Button(ui::CLinkPickerDlg::kDownloadSelectedId), QApplication::focusWidget());

    // The key is sent to whatever holds the focus, which the assertion above has fixed as the
    // download button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_EQ(1, jobs_.runs);
    EXPECT_EQ(Home() + "/Documents/a.zip", jobs_.entries.at(0).local_path);
}

TEST_F(PickerKeys, EnterOutsideThePushButtonsClosesWithoutDownload)
{
    // The targets are functions because each case opens a new picker, so its widgets can be looked
    // up only after OpenActive().
    struct Case { const char* name; std::function<QWidget*()> target; };
    const Case kCases[] = {
        {"destination box", [this] { return static_cast<QWidget*>(Destination()); }},
        {"link list", [this] { return Find<QWidget>(ui::CLinkPickerDlg::kLinkListId); }},
        {"folder tree", [this] { return Find<QWidget>(ui::CLinkPickerDlg::kFolderTreeId); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        OpenActive();
        QWidget* target = c.target();
        target->setFocus();
        ASSERT_TRUE(WaitUntil([&] {
            QWidget* focus = QApplication::focusWidget();
            // The focus may land on a child of the target, such as the edit field inside a combo
            // box, so descendants count as well.
            return focus != nullptr && (focus == target || target->isAncestorOf(focus));
        }));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        EXPECT_FALSE(picker_->isVisible());
        EXPECT_EQ(QDialog::Accepted, picker_->result());
        EXPECT_EQ(0, jobs_.runs);
        // OpenActive() offers the link again, so the intake is emptied to give the next case the
        // same single link.
        intake_.links.clear();
    }
}

// Unlike Enter, all three ways out must report Rejected.
TEST_F(PickerKeys, EscapeCancelAndTheCloseBoxCloseWithoutDownload)
{
    struct Case { const char* name; std::function<void()> close; };
    const Case kCases[] = {
        {"Escape", [this] { QTest::keyClick(Find<QWidget>(ui::CLinkPickerDlg::kLinkListId), Qt::Key_Escape); }},
        {"Cancel", [this] { Button(ui::CLinkPickerDlg::kCancelId)->click(); }},
        {"close box", [this] { picker_->close(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        OpenActive();

        c.close();

        EXPECT_FALSE(picker_->isVisible());
        EXPECT_EQ(QDialog::Rejected, picker_->result());
        EXPECT_EQ(0, jobs_.runs);
        intake_.links.clear();
    }
}

}  // namespace
}  // namespace harvexa::test
