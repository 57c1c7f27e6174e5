/*
 * Checks the path from a typed name to a new subfolder: the name is vetted, joined to its parent,
 * and the folder created with one of three outcomes. Creation runs in a temp folder because it
 * changes the disk.
 */
#include "shared/file_names/new_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_main/temp_dir.h"

namespace harvexa {
namespace {

TEST(NewFolder, NamesWithForbiddenCharactersOrNothingAreRefused)
{
    struct Case { const char* name; FolderNameProblem problem; };
    // The refused set is wider than the one SafeFileName replaces: backslash and colon are refused
    // here. Dots are fine in a longer name such as ..x.
    const Case kCases[] = {
        {"New Folder", FolderNameProblem::None},
        {"a.b c", FolderNameProblem::None},
        {"..x", FolderNameProblem::None},
        {"a/b", FolderNameProblem::ForbiddenCharacter},
        {"a\\b", FolderNameProblem::ForbiddenCharacter},
        {"a:b", FolderNameProblem::ForbiddenCharacter},
        {"*", FolderNameProblem::ForbiddenCharacter},
        {"why?", FolderNameProblem::ForbiddenCharacter},
        {"\"q\"", FolderNameProblem::ForbiddenCharacter},
        {"<a>", FolderNameProblem::ForbiddenCharacter},
        {"a|b", FolderNameProblem::ForbiddenCharacter},
        {"", FolderNameProblem::Empty},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.problem, CheckFolderName(c.name));
    }
    // The messages are C strings, so EXPECT_STREQ compares their text where EXPECT_EQ would
    // compare pointers.
    EXPECT_STREQ("A folder name cannot contain any of the following characters:\r\n/ \\ : * ? \" < > |",
                 FolderNameMessage(FolderNameProblem::ForbiddenCharacter));
    EXPECT_STREQ("A folder name cannot be empty", FolderNameMessage(FolderNameProblem::Empty));
}

TEST(NewFolder, PathJoinsParentAndNameWithoutDoubleSlashes)
{
    struct Case { const char* parent; const char* name; const char* path; };
    // A long run of slashes is thus shortened but not reduced to one: the three in /home/a///
    // still leave two. The root row guards against //New Folder.
    const Case kCases[] = {
        {"/", "New Folder", "/New Folder"},
        {"/home/a", "x", "/home/a/x"},
        {"/home/a/", "x", "/home/a/x"},
        {"/home//a", "x", "/home/a/x"},
        {"/home/a///", "x", "/home/a//x"},  // pairs are collapsed once, left to right
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.parent) + " + " + c.name);
        EXPECT_EQ(c.path, NewFolderPath(c.parent, c.name));
    }
}

TEST(NewFolder, PromptNamesTheParentOnItsSecondLine)
{
    EXPECT_EQ("Create new subfolder in folder:\r\n/home/a", CreateFolderPrompt("/home/a"));
}

TEST(NewFolder, CreationTellsCreatedExistingAndFailed)
{
    test::TempDir dir;
    const std::string fresh = dir.File("fresh");
    EXPECT_EQ(NewFolderResult::Created, CreateNewFolder(fresh));
    EXPECT_TRUE(std::filesystem::is_directory(fresh));

    // The second call finds the folder the first one made, so the order of these two steps
    // matters.
    EXPECT_EQ(NewFolderResult::AlreadyExists, CreateNewFolder(fresh));
    std::ofstream(dir.File("plain")) << "x";
    // A plain file under that name gives the same result as a folder, so AlreadyExists does not
    // tell a caller that a folder is there.
    EXPECT_EQ(NewFolderResult::AlreadyExists, CreateNewFolder(dir.File("plain")));

    // Only the last level is created. With the parent missing the call fails, and the next check
    // shows that no part of the path is left behind.
    EXPECT_EQ(NewFolderResult::Failed, CreateNewFolder(dir.File("missing/child")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

}  // namespace
}  // namespace harvexa
