#include "tests/support/display/xvfb_display.h"

#include <algorithm>
#include <thread>
#include <unistd.h>

#include "tests/support/display/marked_processes.h"
#include "tests/support/peers/installed_program.h"
#include "tests/support/peers/text_file.h"

namespace harvexa::test {

namespace {

constexpr auto kServerStartBound = std::chrono::seconds(20);
const std::filesystem::path kXvfb = "/usr/bin/Xvfb";
const std::filesystem::path kEnv = "/usr/bin/env";

}  // namespace

XvfbDisplay::XvfbDisplay(std::filesystem::path work_dir) : work_dir_(std::move(work_dir)) {}

XvfbDisplay::~XvfbDisplay() { Stop(); }

testing::AssertionResult XvfbDisplay::Start(const std::string& screen) {
    if (server_) return testing::AssertionFailure() << "the display " << name_ << " is already started";
    if (auto installed = RequireInstalledProgram(kXvfb, "xvfb"); !installed) return installed;
    AdoptOrphans();
    // Qt's D-Bus client keeps a buffer of libdbus to the end when no session bus answers, and
    // a host whose QApplication the browser module made (it lives until the process exits)
    // leaves fontconfig's; LeakSanitizer would turn these into a failing exit of every
    // sanitized Qt program here.
    WriteTextFile(work_dir_ / "lsan-suppressions.txt", "leak:libdbus-1.so\nleak:libfontconfig.so\n");
    for (const auto& folder : {home(), RuntimeFolder()}) {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }

    // Xvfb writes the display number it chose to the descriptor given by -displayfd once it
    // accepts clients; the shell opens that descriptor on a file because ChildProcess hands a
    // program no descriptor beyond the standard three.
    const auto number_file = work_dir_ / "xvfb-display-number";
    const auto log = work_dir_ / "xvfb.log";
    std::filesystem::remove(number_file);
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c",
                                 "exec \"$1\" -displayfd 3 -screen 0 \"$2\" -nolisten tcp -ac -noreset 3>\"$3\"", "sh",
                                 kXvfb.string(), screen, number_file.string()},
        log);

    const auto deadline = std::chrono::steady_clock::now() + kServerStartBound;
    while (std::chrono::steady_clock::now() < deadline && server_->Running()) {
        const std::string number = ReadTextFile(number_file);
        if (!number.empty() && number.back() == '\n') {
            name_ = ":" + number.substr(0, number.size() - 1);
            return testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool ended = !server_->Running();
    server_->Stop();
    server_.reset();
    return testing::AssertionFailure() << "Xvfb " << (ended ? "ended at start" : "gave no display number in time")
                                       << "\n"
                                       << ReadTextFile(log);
}

void XvfbDisplay::Stop() {
    for (auto& program : programs_) program->Stop();
    programs_.clear();
    if (server_) {
        for (const pid_t pid : ProcessesWithEnvironmentEntry(Mark())) EndProcess(pid);
    }
    ReapSeen();
    if (server_) server_->Stop();
    server_.reset();
}

std::string XvfbDisplay::Mark() const { return "HARVEXA_TEST_DISPLAY=" + std::to_string(getpid()) + "/" + name_; }

std::filesystem::path XvfbDisplay::RuntimeFolder() const { return work_dir_ / "runtime"; }

std::vector<std::string> XvfbDisplay::Environment() const {
    const std::string home_folder = home().string();
    return {"DISPLAY=" + name_,
            "QT_QPA_PLATFORM=xcb",
            "HARVEXA_AUDIO_DEVICE=null",
            "LSAN_OPTIONS=suppressions=" + (work_dir_ / "lsan-suppressions.txt").string(),
            "HOME=" + home_folder,
            "XDG_CONFIG_HOME=" + home_folder + "/.config",
            "XDG_DATA_HOME=" + home_folder + "/.local/share",
            "XDG_CACHE_HOME=" + home_folder + "/.cache",
            "XDG_RUNTIME_DIR=" + RuntimeFolder().string(),
            Mark()};
}

std::vector<pid_t> XvfbDisplay::Running(const std::filesystem::path& program) {
    std::error_code error;
    const auto wanted = std::filesystem::canonical(program, error);
    for (const pid_t pid : ProcessesWithEnvironmentEntry(Mark())) {
        if (std::none_of(seen_.begin(), seen_.end(), [pid](const SeenProcess& seen) { return seen.pid == pid; }))
            seen_.push_back({pid, ProgramOf(pid), std::nullopt});
    }
    // A process that has begun to exit no longer shows its environment, and a child of ours
    // whose main thread has ended shows as a zombie before it can be reaped: neither is done.
    ReapSeen();
    std::vector<pid_t> running;
    for (const auto& seen : seen_) {
        if (error || seen.program != wanted || seen.exit_code) continue;
        if (ProcessAlive(seen.pid) || AwaitingReap(seen.pid)) running.push_back(seen.pid);
    }
    return running;
}

testing::AssertionResult XvfbDisplay::WaitUntilEnded(const std::filesystem::path& program,
                                                     std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto running = Running(program);
        if (running.empty()) return testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline) {
            auto failure = testing::AssertionFailure()
                           << program.string() << " still runs after " << bound.count() << " ms, pid";
            for (const pid_t pid : running) failure << " " << pid;
            return failure;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<std::string> XvfbDisplay::WithEnvironment(const std::vector<std::string>& argv,
                                                      const std::vector<std::string>& extra_env) const {
    // env replaces itself with the program, so the pid the test holds is the program's own.
    std::vector<std::string> full{kEnv.string(), "-u", "WAYLAND_DISPLAY"};
    for (const auto& entry : Environment()) full.push_back(entry);
    for (const auto& entry : extra_env) full.push_back(entry);
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

ChildProcess& XvfbDisplay::Launch(const std::vector<std::string>& argv, const std::filesystem::path& output_path,
                                  const std::vector<std::string>& extra_env) {
    programs_.push_back(std::make_unique<ChildProcess>(WithEnvironment(argv, extra_env), output_path));
    return *programs_.back();
}

void XvfbDisplay::ReapSeen() {
    for (auto& seen : seen_)
        if (!seen.exit_code) seen.exit_code = ReapIfZombieChild(seen.pid);
}

std::vector<int> XvfbDisplay::ExitCodes(const std::filesystem::path& program) const {
    std::error_code error;
    const auto wanted = std::filesystem::canonical(program, error);
    std::vector<int> codes;
    for (const auto& seen : seen_)
        if (seen.exit_code && seen.program == wanted) codes.push_back(*seen.exit_code);
    return codes;
}

ToolResult XvfbDisplay::RunClient(const std::vector<std::string>& argv, std::chrono::milliseconds bound) const {
    return RunTool(WithEnvironment(argv, {}), work_dir_, bound);
}

}  // namespace harvexa::test
