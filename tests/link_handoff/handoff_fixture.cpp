/*
 * Runs link writers as child processes and gathers what the readers they start have listed. The
 * test has no handle on those readers, so everything passes through files in the received folder:
 * readers leave .pid, .paused, .rows and .done files, and the test leaves "resume". SetUp must run
 * first, because it creates the folders and sets the environment variable that tells a reader
 * where to report. Waiting is done by polling the folder up to a deadline.
 */
#include "tests/link_handoff/handoff_fixture.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/peers/child_process.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {

namespace {

namespace fs = std::filesystem;

// The suffix must end the name and have something before it: "reader-12.done" matches ".done",
// while the unfinished "reader-12.done.tmp" does not. The order is whatever the folder listing
// gives.
std::vector<fs::path> FilesEndingIn(const fs::path& folder, const std::string& suffix) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            files.push_back(entry.path());
        }
    }
    return files;
}

}  // namespace

void HandoffTest::SetUp() {
    program_folder_ = dir_.path() / "program";
    received_ = dir_.path() / "received";
    fs::create_directories(program_folder_);
    fs::create_directories(received_);
    fs::copy_file(FAKE_MAIN_PROGRAM_PATH, program_folder_ / "Harvexa");
    setenv("HARVEXA_TEST_RECEIVED_DIR", received_.c_str(), 1);
    // The environment belongs to the whole test process, so a limit set by an earlier test would
    // otherwise still apply here.
    unsetenv("HARVEXA_TEST_READER_EXIT_AFTER");
    unsetenv("HARVEXA_TEST_READER_PAUSE_AFTER");
}

void HandoffTest::TearDown() {
    for (const fs::path& pidFile : FilesEndingIn(received_, ".pid")) {
        // An empty or half-written file can give 0. The check below matters because kill with 0
        // signals the caller's whole process group, and with a negative number other groups of
        // processes.
        const pid_t pid = std::atoi(ReadTextFile(pidFile).c_str());
        fs::path done = pidFile;
        done.replace_extension(".done");
        // A reader that reported its end is gone (or going); its pid may already be another's.
        if (pid > 0 && !fs::exists(done)) kill(pid, SIGKILL);
    }
}

std::vector<std::string> HandoffTest::WriterCommand(const std::vector<std::string>& links, const std::string& referer,
                                                    const fs::path& programFolder) {
    // Each command gets its own file (links-1.txt, links-2.txt and so on), so several writers can
    // be prepared in one test without overwriting each other's links.
    const fs::path linksFile = dir_.path() / ("links-" + std::to_string(++links_files_) + ".txt");
    std::ofstream out(linksFile);
    for (const std::string& link : links) out << link << "\n";
    return {HANDOFF_WRITER_PEER_PATH, programFolder.string(), referer, linksFile.string()};
}

WriterRun HandoffTest::RunWriter(const std::vector<std::string>& links, const std::string& referer) {
    return RunWriter(links, referer, program_folder_);
}

WriterRun HandoffTest::RunWriter(const std::vector<std::string>& links, const std::string& referer,
                                 const fs::path& programFolder) {
    const ToolResult tool = RunTool(WriterCommand(links, referer, programFolder), dir_.path(), std::chrono::seconds(60));
    return ParseWriterOutput(tool.exit_code, tool.output);
}

// Reads the writer's output as key=value words, several to a line, such as "outcome=x taken=3
// too_long=1". Unknown keys are ignored, missing ones keep the defaults of WriterRun, and a
// repeated key keeps its last value. A count that is not a number makes std::stoul throw.
WriterRun HandoffTest::ParseWriterOutput(int exitCode, const std::string& output) {
    WriterRun run;
    run.exitCode = exitCode;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Messages may contain spaces, so the rest of the line is kept whole instead of being
        // split into words. 8 is the length of "message=".
        if (line.rfind("message=", 0) == 0) {
            run.messages.push_back(line.substr(8));
            continue;
        }
        std::istringstream fields(line);
        for (std::string field; fields >> field;) {
            const std::size_t eq = field.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = field.substr(0, eq);
            const std::string value = field.substr(eq + 1);
            if (key == "outcome") run.outcome = value;
            if (key == "taken") run.taken = std::stoul(value);
            if (key == "too_long") run.tooLong = std::stoul(value);
            if (key == "referer_too_long") run.refererTooLong = value == "1";
        }
    }
    return run;
}

// Looks at the folder before the clock, so a reader that has already paused is found even with a
// bound of zero.
bool HandoffTest::WaitForPausedReader(std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (FilesEndingIn(received_, ".paused").empty()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Only the file's existence counts. It stays in the folder, so a reader that pauses later in the
// same test goes on at once.
void HandoffTest::ResumePausedReader() const { std::ofstream(received_ / "resume").close(); }

// Counts finished readers as well, because their .pid files are not removed.
std::size_t HandoffTest::ReadersStarted() const { return FilesEndingIn(received_, ".pid").size(); }

// Running out of time is not reported as an error: the result is then shorter than count, so the
// caller should check its size. It can also be longer if more readers have finished.
std::vector<ReaderRun> HandoffTest::WaitForReaders(std::size_t count, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (FilesEndingIn(received_, ".done").size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<ReaderRun> readers;
    for (const fs::path& done : FilesEndingIn(received_, ".done")) {
        ReaderRun reader;
        reader.done = ReadTextFile(done);
        // The reader closes its .rows file before the .done file appears, so the rows read here
        // are complete.
        fs::path rowsFile = done;
        rowsFile.replace_extension(".rows");
        std::istringstream rows(ReadTextFile(rowsFile));
        for (std::string line; std::getline(rows, line);) {
            // Splits at the first tab. Without one, the whole line is the url and the referer is
            // empty.
            const std::size_t tab = line.find('\t');
            reader.rows.emplace_back(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
        }
        readers.push_back(std::move(reader));
    }
    return readers;
}

}  // namespace harvexa::test
