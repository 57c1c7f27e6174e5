/*
 * Checks the folder scan that tells which number tag is the highest in use. CFolderNumberScan
 * lists the names in a folder, and HighestNumberTag gives the largest four-digit tag in front of
 * or behind them, or 0 if there is none. Each test builds real entries in a temporary folder, as
 * the kind of an entry decides whether it counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "main_program/engine/existing_file/folder_number_scan.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa {
namespace {

namespace fs = std::filesystem;

class RecordingListingErrors : public IListingErrorReport {
public:
    void ShowListingError(const std::string& system_message) override { messages.push_back(system_message); }
    std::vector<std::string> messages;
};

class FolderNumberScanTest : public testing::Test {
protected:
    // The scan is given its folder with a slash at the end.
    std::string Folder() const { return temp_.path().string() + "/"; }
    void MakeFile(const std::string& name) const { std::ofstream(temp_.File(name)) << "x"; }

    test::TempDir temp_;
    RecordingListingErrors errors_;
};

TEST_F(FolderNumberScanTest, ListsFilesButNotFoldersOrHiddenEntries) {
    MakeFile("a.zip");
    MakeFile(".hidden");
    fs::create_directory(temp_.path() / "sub");
    fs::create_directory_symlink(temp_.path() / "sub", temp_.path() / "link to sub");
    // A link to a folder is left out like the folder itself, but a link whose target is missing is
    // listed, since its name is taken all the same.
    fs::create_symlink(temp_.path() / "missing", temp_.path() / "dangling");

    CFolderNumberScan scan(Folder(), NumberPlacement::InFront);
    ASSERT_TRUE(scan.ListFiles());
    std::vector<std::string> names = scan.file_names();
    // The order in which a folder is listed is not fixed, so the names are sorted before
    // comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"a.zip", "dangling"}), names);
}

TEST_F(FolderNumberScanTest, FindsTheHighestTagOfItsPlacement) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        std::vector<const char*> folders;
        NumberPlacement placement;
        int highest;
    };
    // A tag is exactly four decimal digits in brackets, so [12], 0099 without brackets and [0x10]
    // give 0. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, and the twenty-digit number
    // does not fit 64 bits either; both are passed over and 5 remains. [0420] reads as decimal
    // 420, not as octal.
    const Case kCases[] = {
        {"empty folder", {}, {}, NumberPlacement::InFront, 0},
        {"tags in front", {"[0003] a.zip", "[0010] b.pdf"}, {}, NumberPlacement::InFront, 10},
        {"front tags are not read behind", {"[0003] a.zip", "[0010] b.pdf"}, {}, NumberPlacement::Behind, 0},
        {"tags behind", {"c [0001].txt", "c [0420].txt", "d [0007]"}, {}, NumberPlacement::Behind, 420},
        {"gaps do not matter", {"[0001] a", "[0002] a", "[0950] a"}, {}, NumberPlacement::InFront, 950},
        {"other names", {"report.pdf", "[12] x", "0099 x", "[0x10] y"}, {}, NumberPlacement::InFront, 0},
        {"numbers that do not fit four digits",
         {"[0005] a", "[10000] a", "[99999999999999999999] a", "[4294967297] a"}, {}, NumberPlacement::InFront, 5},
        {"folders are not counted", {"[0002] a"}, {"[0900] dir"}, NumberPlacement::InFront, 2},
        {"hidden files are not counted", {".a [0800].txt", "a [0008].txt"}, {}, NumberPlacement::Behind, 8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        for (const char* file : c.files) std::ofstream(folder.File(file)) << "x";
        for (const char* sub : c.folders) fs::create_directory(folder.path() / sub);
        EXPECT_EQ(c.highest, HighestNumberTag(folder.path().string() + "/", c.placement, errors_));
    }
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(FolderNumberScanTest, FolderThatCannotBeListedHoldsNoNumbersAndIsNotReported) {
    MakeFile("[0004] a");
    EXPECT_EQ(0, HighestNumberTag(Folder() + "missing/", NumberPlacement::InFront, errors_));
    // Here a file is given as the folder. The tag in its own name must not be read, so the result
    // is 0 and not 4.
    EXPECT_EQ(0, HighestNumberTag(temp_.File("[0004] a"), NumberPlacement::InFront, errors_));
    EXPECT_TRUE(errors_.messages.empty());
}

}  // namespace
}  // namespace harvexa
