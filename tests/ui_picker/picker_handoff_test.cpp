#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "shared/link_handoff/handoff_writer.h"
#include "tests/ui_picker/picker_fixture.h"

namespace harvexa::test {
namespace {

class SilentHandoffMessages final : public IHandoffMessages {
public:
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// The real hand-off reader feeds the picker: a writer on another thread passes links while
// the picker initialises, as the browser module does for a new main program.
TEST_F(PickerFixture, LinksOfAHandOffBecomeRowsThroughTheFilterAndTheDuplicateTest)
{
    TempDir program_folder;
    const std::string started = program_folder.File("started");
    const std::string program = program_folder.File("Harvexa");
    std::ofstream(program) << "#!/bin/sh\ntouch '" << started << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    ScriptedHttpServer server(SizedFiles({{"/a.zip", 10}, {"/b.pdf", 20}}));
    const std::vector<std::string> links = {server.Url("/a.zip"), server.Url("/notes.txt"), server.Url("/a.zip"),
                                            server.Url("/b.pdf")};
    SilentHandoffMessages writer_messages;
    auto writer = std::async(std::launch::async, [&] {
        return HandOffLinks(links, "http://site/page.html", program_folder.path().string(), writer_messages);
    });
    // The transfer is running once the writer has started the program.
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(started); }));

    HandoffLinkIntake intake(grab_);
    picker_ = std::make_unique<ui::CLinkPickerDlg>(ui::PickerServices{messages_, intake, grab_, jobs_, false});
    ASSERT_TRUE(picker_->OnInitDialog());

    const HandoffResult handed = writer.get();
    EXPECT_EQ(HandoffOutcome::Completed, handed.outcome);
    EXPECT_EQ(4u, handed.linksTaken);
    ASSERT_EQ(2, RowCount());
    EXPECT_EQ(server.Url("/a.zip"), Url(0));
    EXPECT_EQ(server.Url("/b.pdf"), Url(1));
    EXPECT_TRUE(writer_messages.shown.empty());
    EXPECT_TRUE(messages_.shown.empty());
}

}  // namespace
}  // namespace harvexa::test
