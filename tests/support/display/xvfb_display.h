#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>

#include "tests/support/peers/child_process.h"

namespace harvexa::test {

// An X server of the test's own (Xvfb on a display number the server picked itself, no
// access control, no TCP) and the programs the test runs on it. Programs started here carry a
// mark in their environment that the programs they start inherit, and orphans among them
// become children of the test process, so the fixture finds, waits for and ends those too.
// The destructor ends every such program, then the server, also when the test failed half-way.
//
//     XvfbDisplay display(dir.path());
//     ASSERT_TRUE(display.Start());
//     ChildProcess& picker = display.Launch({bin / "Harvexa"}, dir.path() / "picker.log");
class XvfbDisplay {
public:
    // Logs of the server and the programs go below work_dir.
    explicit XvfbDisplay(std::filesystem::path work_dir);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts the server and waits (bounded) until it accepts clients. screen is "WxHxDepth".
    testing::AssertionResult Start(const std::string& screen = "1280x1024x24");
    // Ends every program started here, then the server.
    void Stop();

    const std::string& name() const { return name_; }  // ":7"
    pid_t server_pid() const { return server_ ? server_->pid() : -1; }
    const std::filesystem::path& work_dir() const { return work_dir_; }

    // The home folder of the programs here, below work_dir, made by Start().
    std::filesystem::path home() const { return work_dir_ / "home"; }

    // The environment every program here gets besides the test's own: DISPLAY, the xcb
    // platform for Qt (a test's QT_QPA_PLATFORM=offscreen must not leak into a real window),
    // the null sound device, LeakSanitizer's list of libdbus leaks to ignore, a home and XDG
    // folders of their own (the error log and other user files stay out of the real home,
    // and parallel tests out of each other's way), and the mark.
    std::vector<std::string> Environment() const;

    // Starts a program with Environment() and extra_env ("NAME=value") added; it is ended by
    // Stop() at the latest. stdout and stderr go to output_path.
    ChildProcess& Launch(const std::vector<std::string>& argv, const std::filesystem::path& output_path,
                         const std::vector<std::string>& extra_env = {});

    // Live processes started from programs of this display (directly or by them) that run
    // `program`, including those seen earlier that are still ending.
    std::vector<pid_t> Running(const std::filesystem::path& program);
    // Success once no such process is left within the bound.
    testing::AssertionResult WaitUntilEnded(const std::filesystem::path& program,
                                            std::chrono::milliseconds bound = std::chrono::seconds(20));
    // Exit codes of the processes running `program` that ended as children of the test
    // process (orphans it adopted) and were seen by Running or WaitUntilEnded, in that order.
    std::vector<int> ExitCodes(const std::filesystem::path& program) const;

    // Runs a short X client (xdotool, import, ...) on this display to its end, bounded.
    ToolResult RunClient(const std::vector<std::string>& argv,
                         std::chrono::milliseconds bound = std::chrono::seconds(30)) const;

private:
    std::string Mark() const;
    std::filesystem::path RuntimeFolder() const;
    std::vector<std::string> WithEnvironment(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& extra_env) const;

    std::filesystem::path work_dir_;
    std::string name_;
    std::unique_ptr<ChildProcess> server_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
    void ReapSeen();

    struct SeenProcess {
        pid_t pid;
        std::filesystem::path program;
        std::optional<int> exit_code;
    };
    std::vector<SeenProcess> seen_;  // marked processes found so far, reaped when they end as our children
};

}  // namespace harvexa::test
