/*
 * Checks what the link picker shows right after it starts: which offered links turn into rows,
 * what the size query writes beside them, and which controls are visible or enabled. Links are put
 * into the fixture's intake first, then the picker is initialised or opened on them, and the test
 * reads back rows, texts and recorded messages. Because the intake, the message recorder and the
 * stored settings outlive a single picker, tests that loop over cases reset what the previous case
 * left there.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "main_program/ui/common/about_box.h"
#include "shared/settings/settings_key.h"
#include "tests/ui_picker/picker_fixture.h"

namespace harvexa::test {
namespace {

class PickerInit : public PickerFixture {};

// An empty offer and an offer whose links are all refused must look the same to the user: one
// message box and no picker window.
TEST_F(PickerInit, WithoutAcceptableLinksItSaysSoAndEndsUnseen)
{
    struct Case { const char* name; std::vector<std::string> urls; };
    const Case kCases[] = {
        {"no links", {}},
        {"every type refused", {"http://site/a.txt", "http://site/page.html", "http://site/"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The recorder and the intake are shared by the cases, so without this the second case
        // would count two messages.
        messages_.shown.clear();
        intake_.links.clear();
        for (const std::string& url : c.urls) {
            Offer(url);
        }
        picker_ = std::make_unique<ui::CLinkPickerDlg>(ui::PickerServices{messages_, intake_, grab_, jobs_, false});

        // Nothing here closes the dialog, so exec() can return only because the initialisation
        // itself ends it; a picker that stayed open would block the test at this point.
        EXPECT_EQ(QDialog::Rejected, picker_->exec());

        EXPECT_FALSE(picker_->isVisible());
        ASSERT_EQ(1u, messages_.shown.size());
        EXPECT_EQ("No links on this page that match selected file type filter criteria", messages_.shown[0].text);
        EXPECT_EQ(ui::MessageCaption::DownloadHarvexa, messages_.shown[0].caption);
        // The message must name the picker as its owner although the picker never becomes visible.
        EXPECT_EQ(picker_.get(), messages_.shown[0].owner);
        EXPECT_EQ(0, jobs_.runs);
    }
}

// No link is offered here either, yet the flag suppresses the message that the "no links" case
// above expects. The initialisation still reports failure, so no picker opens.
TEST_F(PickerInit, AHandledSelectionWithoutLinksEndsWithoutAMessage)
{
    intake_.selection_handled = true;
    EXPECT_FALSE(Initialise());
    EXPECT_TRUE(messages_.shown.empty());
}

// Five offers give three rows. The second /a.zip is dropped although it comes from a different
// page, so the page plays no part in the duplicate test, while /A.zip stays because the comparison
// respects case. Rows keep the order of the offers.
TEST_F(PickerInit, EachAcceptedLinkIsOneTickedRowWaitingForItsSize)
{
    ScriptedHttpServer server;  // answers 404 once the rows are checked
    Offer(server.Url("/a.zip"), "http://site/one.html");
    Offer(server.Url("/a.zip"), "http://site/two.html");   // exact duplicate
    Offer(server.Url("/A.zip"), "http://site/two.html");   // differs in case: a row
    Offer(server.Url("/notes.txt"));                       // type not on the list
    Offer(server.Url("/b.pdf"), "");
    ASSERT_TRUE(Initialise());

    ASSERT_EQ(3, RowCount());
    EXPECT_EQ(server.Url("/a.zip"), Url(0));
    EXPECT_EQ(server.Url("/A.zip"), Url(1));
    EXPECT_EQ(server.Url("/b.pdf"), Url(2));
    EXPECT_EQ("File to download", List()->headerData(0, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ("Size", List()->headerData(1, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ("Download Harvexa - KorvoComputers", picker_->windowTitle().toStdString());
    EXPECT_TRUE(messages_.shown.empty());
}

// Covers the three outcomes of a size query: a known size, an error status and a reply that gives
// no length. Only the error removes the tick, since a file of unknown size can still be
// downloaded.
TEST_F(PickerInit, TheSizeQueryFillsTheSizeColumnAndUnticksWhatCannotBeFetched)
{
    // /plain.zip is answered without a Content-Length, and closing the connection marks the end of
    // the body instead. Other paths go to the inner handler, which knows /big.zip alone, so
    // /missing.zip gets a 404.
    ScriptedHttpServer server([inner = SizedFiles({{"/big.zip", 2400016}})](const RecordedRequest& request) {
        if (request.Target() == "/plain.zip") {
            ScriptedReply reply = TextReply(200, "x");
            reply.send_content_length = false;
            reply.close_connection = true;
            return reply;
        }
        return inner(request);
    });
    Offer(server.Url("/big.zip"));
    Offer(server.Url("/missing.zip"));
    Offer(server.Url("/plain.zip"));
    Open();

    ASSERT_TRUE(WaitForSizes()) << SizeText(0) << "|" << SizeText(1) << "|" << SizeText(2);
    // 2400016 / 1048576 is 2.2888, so the size is cut to two decimals; rounding would give 2.29.
    EXPECT_EQ("2.28 MB", SizeText(0));
    EXPECT_TRUE(Ticked(0));
    EXPECT_EQ("Error: 404", SizeText(1));
    EXPECT_FALSE(Ticked(1));
    EXPECT_EQ("Unknown", SizeText(2));
    EXPECT_TRUE(Ticked(2));
}

// The button's state depends on the rules stored when the picker initialises, and either of the
// two rules is enough to enable it.
TEST_F(PickerInit, SizeFilterIsOfferedOnlyWhenARuleWasOnAtTheStart)
{
    ScriptedHttpServer server;
    Offer(server.Url("/a.zip"));
    struct Case { const char* rule; bool offered; };
    const Case kCases[] = {{nullptr, false}, {settings::kGraterOn, true}, {settings::kSmallerOn, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rule ? c.rule : "no rule");
        // Settings persist between cases, so the key is removed first; otherwise the rule of the
        // second case would still be on in the third.
        RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, settings::kSettingsKeyPath);
        if (c.rule) {
            SettingsKey().WriteDword(c.rule, 1);
        }
        ASSERT_TRUE(Initialise());
        EXPECT_EQ(c.offered, Button(ui::CLinkPickerDlg::kSizeFilterId)->isEnabled());
    }

    // A rule switched on while the picker is open does not enable the button.
    RegistryKey::DeleteKeyTree(reg::Root::CurrentUser, settings::kSettingsKeyPath);
    ASSERT_TRUE(Initialise());
    SettingsKey().WriteDword(settings::kGraterOn, 1);
    // The condition never holds, so this simply runs the event loop for 50 ms and gives the picker
    // time to react if it were going to.
    WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(Button(ui::CLinkPickerDlg::kSizeFilterId)->isEnabled());
}

TEST_F(PickerInit, ControlsCarryTheirTextsAndTheHiddenOnesStayHidden)
{
    ScriptedHttpServer server;
    Offer(server.Url("/a.zip"));
    Open();
    struct Case { int id; const char* text; };
    const Case kVisible[] = {
        {1009, "Download Selected"}, {2, "Cancel"}, {1012, "Select All"}, {1011, "Deselect All"},
        {1030, "Export URLs"}, {1034, "Size Filter"},
    };
    for (const auto& c : kVisible) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(nullptr, Button(c.id));
        EXPECT_EQ(c.text, Button(c.id)->text().toStdString());
        EXPECT_TRUE(Button(c.id)->isVisible());
    }
    const Case kIconButtons[] = {{1017, "Create New Folder"}, {1021, "Open Destination Folder"}};
    for (const auto& c : kIconButtons) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, Button(c.id)->toolTip().toStdString());
        EXPECT_TRUE(Button(c.id)->isVisible());
    }
    // These controls must exist but stay hidden, hence the null check before the visibility check.
    for (int id : {1018, 1004, 1000, 1019}) {
        SCOPED_TRACE(id);
        ASSERT_NE(nullptr, Button(id));
        EXPECT_FALSE(Button(id)->isVisible());
    }
    EXPECT_EQ("Select Download Folder", Find<QWidget>(1016)->toolTip().toStdString());
    EXPECT_EQ("Select Files", picker_->toolTip().toStdString());
    EXPECT_EQ(Button(1009), QApplication::focusWidget());
}

TEST_F(PickerInit, TheWindowMenuOffersTheAboutBox)
{
    ScriptedHttpServer server;
    Offer(server.Url("/a.zip"));
    Open();
    QAction* about = nullptr;
    for (QAction* action : picker_->actions()) {
        if (action->text() == QStringLiteral("&About Download Harvexa...")) {
            about = action;
        }
    }
    ASSERT_NE(nullptr, about);
    EXPECT_EQ(Qt::ActionsContextMenu, picker_->contextMenuPolicy());
    // The action has to be armed before the trigger. Acted() is read straight afterwards without
    // waiting, so the box must open and be accepted while trigger() is still running.
    const auto close = ActOnWindow<ui::CAboutDlg>([](ui::CAboutDlg& box) { box.accept(); });

    about->trigger();

    EXPECT_TRUE(close->Acted());
}

}  // namespace
}  // namespace harvexa::test
