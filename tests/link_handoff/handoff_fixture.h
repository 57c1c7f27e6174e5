#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// What one writer process reported.
struct WriterRun {
    int exitCode = -1;
    std::string outcome;
    std::size_t taken = 0;
    std::size_t tooLong = 0;
    bool refererTooLong = false;
    std::vector<std::string> messages;
};

// What one reader (the stand-in main program) listed.
struct ReaderRun {
    std::vector<std::pair<std::string, std::string>> rows;  // url, referer
    std::string done;
};

// A program folder holding the stand-in main program as "Harvexa", and the folder where every
// reader it starts reports. Readers are started by the writers, not by the test, so the
// fixture ends any that is still running.
class HandoffTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> WriterCommand(const std::vector<std::string>& links, const std::string& referer,
                                           const std::filesystem::path& programFolder);
    WriterRun RunWriter(const std::vector<std::string>& links, const std::string& referer);
    WriterRun RunWriter(const std::vector<std::string>& links, const std::string& referer,
                        const std::filesystem::path& programFolder);
    static WriterRun ParseWriterOutput(int exitCode, const std::string& output);

    // Waits until `count` readers have finished; their results in no particular order.
    std::vector<ReaderRun> WaitForReaders(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(30));
    std::size_t ReadersStarted() const;
    // A reader started with HARVEXA_TEST_READER_PAUSE_AFTER holds its link until resumed.
    bool WaitForPausedReader(std::chrono::milliseconds bound = std::chrono::seconds(30)) const;
    void ResumePausedReader() const;

    TempDir dir_;
    std::filesystem::path program_folder_;
    std::filesystem::path received_;
    int links_files_ = 0;
};

}  // namespace harvexa::test
