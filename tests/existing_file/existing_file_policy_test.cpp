/*
 * Checks how CExistingFilePolicy turns a wanted path into a decision: skip the file, or download
 * it to a certain path with or without resuming. The stored settings decide first, and where they
 * call for a question, a scripted prompt answers and records what it was asked. An answer can also
 * change how later files of the same policy object are treated, so the order of DecideExistingFile
 * calls matters within a test. Numbered names depend on the tags already in the folder and on a
 * counter the policy keeps between calls. The tests create the files that should count as
 * existing, and the expected names are not written to disk by them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "main_program/engine/existing_file/existing_file_policy.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa {
namespace {

namespace fs = std::filesystem;

// Answers from a script, Skip (as Escape does) when the script has run out.
class ScriptedPrompt : public IFileExistsPrompt {
public:
    // The question is recorded before the script is looked at, so questions.size() counts every
    // call, including those answered by the fallback.
    FileExistsAnswer Ask(const FileExistsQuestion& question) override {
        questions.push_back(question);
        if (answers.empty()) return FileExistsAnswer::Skip;
        const FileExistsAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<FileExistsAnswer> answers;
    std::vector<FileExistsQuestion> questions;
};

// The policy has to be given a report for failed folder listings; this one keeps the messages
// instead of showing them.
class RecordingListingErrors : public IListingErrorReport {
public:
    void ShowListingError(const std::string& system_message) override { messages.push_back(system_message); }
    std::vector<std::string> messages;
};

// The defaults of 0 put the number in front of the name and number a file only when its name is
// taken. For sf_action, 1 renames, 2 overwrites, 3 skips and 4 resumes; 0 and values outside this
// range ask.
ExistingFileSettings Settings(std::uint32_t sf_action, std::uint32_t add_prefix = 0, std::uint32_t always = 0) {
    ExistingFileSettings settings;
    settings.sf_action = sf_action;
    settings.add_prefix = add_prefix;
    settings.always_use_prefix = always;
    return settings;
}

class ExistingFilePolicyTest : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return temp_.File(name); }
    // The temporary stream is closed at the end of its statement, so the file is on disk when the
    // path is returned. Calling this again for the same name just rewrites the file.
    std::string MakeFile(const std::string& name) const {
        std::ofstream(Path(name)) << "old";
        return Path(name);
    }
    // The policy asks through the fixture's prompt_, which is why a test can read the questions
    // there afterwards.
    CExistingFilePolicy Policy(const ExistingFileSettings& settings) {
        return CExistingFilePolicy(settings, prompt_, errors_);
    }
    // For decisions that do not skip. Path and resume flag carry no expectation for a skipped
    // file, so callers test skip first where a case may skip.
    void ExpectDownload(const ExistingFileDecision& decision, const std::string& path, bool resume) const {
        EXPECT_FALSE(decision.skip);
        EXPECT_EQ(path, decision.local_path);
        EXPECT_EQ(resume, decision.resume);
    }

    test::TempDir temp_;
    ScriptedPrompt prompt_;
    RecordingListingErrors errors_;
};

TEST_F(ExistingFilePolicyTest, StoredActionDecidesExistingFiles) {
    struct Case {
        std::uint32_t sf_action;
        bool asks;
        bool skip;
        const char* saved_as;
        bool resume;
    };
    // The last two rows hold values without a meaning of their own, which ask just as 0 does. For
    // 1 the folder holds no tags yet, so the first number is 0001.
    const Case kCases[] = {
        {0, true, false, "a.zip", false},  // the prompt answers Overwrite
        {1, false, false, "[0001] a.zip", false},
        {2, false, false, "a.zip", false},
        {3, false, true, "", false},
        {4, false, false, "a.zip", true},
        {5, true, false, "a.zip", false},
        {0xFFFFFFFFu, true, false, "a.zip", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sf_action);
        // A fresh prompt drops the questions and unused answers of the case before; otherwise the
        // count below would add up over the cases.
        prompt_ = ScriptedPrompt();
        prompt_.answers = {FileExistsAnswer::Overwrite};
        CExistingFilePolicy policy = Policy(Settings(c.sf_action));
        const ExistingFileDecision decision = policy.DecideExistingFile(MakeFile("a.zip"), "http://site/a.zip");
        EXPECT_EQ(c.asks ? 1u : 0u, prompt_.questions.size());
        EXPECT_EQ(c.skip, decision.skip);
        if (!c.skip) ExpectDownload(decision, Path(c.saved_as), c.resume);
    }
}

TEST_F(ExistingFilePolicyTest, FreeNamesAreSavedWithoutAsking) {
    // The stored action applies to names that are taken: even 3 does not skip a free one, and 1
    // does not number it. Action 4 still sets the resume flag, although there is no file to go on
    // from.
    for (std::uint32_t sf_action : {0u, 1u, 2u, 3u, 4u, 9u}) {
        SCOPED_TRACE(sf_action);
        CExistingFilePolicy policy = Policy(Settings(sf_action));
        ExpectDownload(policy.DecideExistingFile(Path("free.zip"), "http://site/free.zip"), Path("free.zip"),
                       sf_action == 4);
    }
    EXPECT_TRUE(prompt_.questions.empty());
}

TEST_F(ExistingFilePolicyTest, SkipAllSkipsEveryExistingFileSilently) {
    CExistingFilePolicy policy = Policy(Settings(3));
    for (const char* name : {"a.zip", "b.zip", "c.zip"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(policy.DecideExistingFile(MakeFile(name), std::string("http://site/") + name).skip);
    }
    EXPECT_TRUE(prompt_.questions.empty());
}

TEST_F(ExistingFilePolicyTest, PromptIsAskedAboutThePathAndTheUrl) {
    CExistingFilePolicy policy = Policy(Settings(0));
    // With no scripted answer the prompt returns Skip. The decision is ignored here, since just
    // the question matters.
    policy.DecideExistingFile(MakeFile("a.zip"), "http://site/a.zip");
    ASSERT_EQ(1u, prompt_.questions.size());
    EXPECT_EQ(Path("a.zip"), prompt_.questions[0].local_path);
    EXPECT_EQ("http://site/a.zip", prompt_.questions[0].url);
    EXPECT_EQ("File: " + Path("a.zip") + " exists (URL http://site/a.zip). What do you want to do?",
              FileExistsMessage(prompt_.questions[0]));
}

// The answer for a.zip decides a.zip; its "all" part and Try Resuming then show on a free
// file and on the next existing file, whose prompt (if any) answers Overwrite.
TEST_F(ExistingFilePolicyTest, EachAnswerDecidesThisFileAndTheRestOfTheJob) {
    using A = FileExistsAnswer;
    // The three groups of fields follow the three decisions made below: first for a.zip, then for
    // free.zip, then for b.zip.
    struct Case {
        const char* name;
        FileExistsAnswer answer;
        bool skips_first;
        const char* first_saved_as;
        bool first_resumes;
        bool free_resumes;
        bool asks_again;
        bool skips_next;
        const char* next_saved_as;
        bool next_resumes;
    };
    // Try Resuming sets resume for a.zip and stays on for free.zip, yet b.zip is asked about again
    // and its Overwrite turns resume off; Resume All keeps it on without asking. Auto-rename All
    // gives a.zip 0001 and b.zip 0002, with no number spent on free.zip. An unknown result code
    // skips the file as Skip does and leaves the next one to be asked about.
    const Case kCases[] = {
        {"Skip", A::Skip, true, "", false, false, true, false, "b.zip", false},
        {"Skip All", A::SkipAll, true, "", false, false, false, true, "", false},
        {"Overwrite", A::Overwrite, false, "a.zip", false, false, true, false, "b.zip", false},
        {"Overwrite All", A::OverwriteAll, false, "a.zip", false, false, false, false, "b.zip", false},
        {"Auto-rename", A::AutoRename, false, "[0001] a.zip", false, false, true, false, "b.zip", false},
        {"Auto-rename All", A::AutoRenameAll, false, "[0001] a.zip", false, false, false, false, "[0002] b.zip", false},
        {"Try Resuming", A::TryResuming, false, "a.zip", true, true, true, false, "b.zip", false},
        {"Resume All", A::ResumeAll, false, "a.zip", true, true, false, false, "b.zip", true},
        {"unknown result code", static_cast<A>(42), true, "", false, false, true, false, "b.zip", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        const auto path = [&](const char* name) { return folder.File(name); };
        std::ofstream(path("a.zip")) << "old";
        std::ofstream(path("b.zip")) << "old";
        prompt_ = ScriptedPrompt();
        // The second answer is for b.zip and stays unused when the first one settled the rest of
        // the job.
        prompt_.answers = {c.answer, A::Overwrite};
        CExistingFilePolicy policy = Policy(Settings(0));

        const ExistingFileDecision first = policy.DecideExistingFile(path("a.zip"), "http://site/a.zip");
        EXPECT_EQ(c.skips_first, first.skip);
        if (!c.skips_first) ExpectDownload(first, path(c.first_saved_as), c.first_resumes);

        ExpectDownload(policy.DecideExistingFile(path("free.zip"), "http://site/free.zip"), path("free.zip"),
                       c.free_resumes);

        const ExistingFileDecision next = policy.DecideExistingFile(path("b.zip"), "http://site/b.zip");
        // One question belongs to a.zip and a second to b.zip if it is asked about; free.zip must
        // not add one.
        EXPECT_EQ(c.asks_again ? 2u : 1u, prompt_.questions.size());
        EXPECT_EQ(c.skips_next, next.skip);
        if (!c.skips_next) ExpectDownload(next, path(c.next_saved_as), c.next_resumes);
    }
}

TEST_F(ExistingFilePolicyTest, NumberingGoesOnFromTheFoldersHighestTag) {
    struct Case { std::uint32_t add_prefix; const char* saved_as; };
    // Tags in front go up to 0010, so the next is 0011 and the gap from 0004 to 0009 is not
    // filled. With add_prefix 1 the tags are looked for behind the name, where there are none, so
    // numbering starts at 0001 and the tag goes before the extension.
    const Case kCases[] = {
        {0, "[0011] c.txt"},
        {1, "c [0001].txt"},
    };
    MakeFile("[0003] a.zip");
    MakeFile("[0010] b.pdf");
    MakeFile("c.txt");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.saved_as);
        CExistingFilePolicy policy = Policy(Settings(1, c.add_prefix));
        ExpectDownload(policy.DecideExistingFile(Path("c.txt"), "http://site/c.txt"), Path(c.saved_as), false);
    }
}

TEST_F(ExistingFilePolicyTest, NumberedNamesMadeAfterTheScanArePassedOver) {
    CExistingFilePolicy policy = Policy(Settings(1));
    // Lets the policy see the folder while it holds no tags, before the numbered names below are
    // made.
    policy.DecideExistingFile(Path("first.txt"), "http://site/first.txt");
    MakeFile("c.txt");
    MakeFile("[0001] c.txt");
    MakeFile("[0002] c.txt");
    // A scan does not count folders, so this name is noticed only if the candidate itself is
    // checked. Numbers 1 and 2 are taken by files and 3 by this folder, which leaves 4.
    fs::create_directory(Path("[0003] c.txt"));
    ExpectDownload(policy.DecideExistingFile(Path("c.txt"), "http://site/c.txt"), Path("[0004] c.txt"), false);
}

TEST_F(ExistingFilePolicyTest, CounterKeepsRisingInOneFolderAndIsRescannedInANewOne) {
    test::TempDir other;
    std::ofstream(other.File("[0005] y.txt")) << "x";
    std::ofstream(other.File("x.txt")) << "x";
    const std::string here = MakeFile("x.txt");
    CExistingFilePolicy policy = Policy(Settings(1));

    // No numbered file is created between these calls, so the step from 0001 to 0002 comes from
    // the counter and not from the folder. The other folder holds 0005 and gives 0006. Coming back
    // scans this folder again, finds no tags and starts over at 0001, so the count of an earlier
    // folder is not remembered.
    EXPECT_EQ(Path("[0001] x.txt"), policy.DecideExistingFile(here, "http://site/x.txt").local_path);
    EXPECT_EQ(Path("[0002] x.txt"), policy.DecideExistingFile(here, "http://site/x.txt").local_path);
    EXPECT_EQ(other.File("[0006] x.txt"), policy.DecideExistingFile(other.File("x.txt"), "http://site/x.txt").local_path);
    EXPECT_EQ(Path("[0001] x.txt"), policy.DecideExistingFile(here, "http://site/x.txt").local_path);
}

TEST_F(ExistingFilePolicyTest, AlwaysUsePrefixNumbersEveryFileAndNeverAsks) {
    struct Case { std::uint32_t sf_action; std::uint32_t add_prefix; const char* free_as; const char* existing_as; };
    // The free name takes a number too, so the existing file gets the second one. The last row
    // shows that numbering goes before the stored action: 3 would otherwise skip a.zip.
    const Case kCases[] = {
        {0, 0, "[0001] free.zip", "[0002] a.zip"},
        {0, 1, "free [0001].zip", "a [0002].zip"},
        {3, 0, "[0001] free.zip", "[0002] a.zip"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.existing_as);
        // Each case has a new policy, and no numbered file was left on disk, so counting starts at
        // 0001 again.
        CExistingFilePolicy policy = Policy(Settings(c.sf_action, c.add_prefix, 1));
        ExpectDownload(policy.DecideExistingFile(Path("free.zip"), "http://site/free.zip"), Path(c.free_as), false);
        ExpectDownload(policy.DecideExistingFile(MakeFile("a.zip"), "http://site/a.zip"), Path(c.existing_as), false);
    }
    EXPECT_TRUE(prompt_.questions.empty());
}

TEST_F(ExistingFilePolicyTest, FileNamePartIsMadeSafeBeforeDeciding) {
    struct Case { const char* requested; const char* saved_as; };
    // The question mark becomes an underscore while the dot in a.zip stays. Names made of dots
    // alone have each dot replaced, as they would otherwise mean the folder itself or its parent.
    const Case kCases[] = {
        {"a.zip?x=1", "a.zip_x=1"},
        {"..", "__"},
        {".", "_"},
    };
    // Action 2 keeps the name whether or not it is taken, so any difference in the path comes from
    // the cleaning of the name.
    CExistingFilePolicy policy = Policy(Settings(2));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.requested);
        ExpectDownload(policy.DecideExistingFile(Path(c.requested), "http://site/x"), Path(c.saved_as), false);
    }
}

TEST_F(ExistingFilePolicyTest, AnExistingFolderCountsAsAnExistingFile) {
    // Were the folder taken for a free name, the decision would be to save to a path that cannot
    // be opened as a file.
    fs::create_directory(Path("sub"));
    CExistingFilePolicy policy = Policy(Settings(1));
    ExpectDownload(policy.DecideExistingFile(Path("sub"), "http://site/sub"), Path("[0001] sub"), false);
}

}  // namespace
}  // namespace harvexa
