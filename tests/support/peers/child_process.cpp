/*
 * Starts a program with fork and execv, and collects its exit status with waitpid. Reap is the one
 * place that calls waitpid; Running, WaitForExit and Stop all go through it and share the exit
 * code it stores. RunTool builds on the class for a single bounded run and reads the output file
 * once the process has been stopped.
 */
#include "tests/support/peers/child_process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace harvexa::test {

namespace {

int ExitCodeOf(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    // A process killed by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output_path) {
    if (argv.empty()) throw std::invalid_argument("ChildProcess needs a program");
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::string output = output_path.string();
    const pid_t parent = getpid();

    pid_ = fork();
    if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before prctl took effect, and then no signal would come; a
        // changed parent id reveals that.
        if (getppid() != parent) _exit(126);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // Closes what was inherited from the test process, such as sockets, which the program
        // would otherwise keep open. The standard streams are already in place at 0 to 2.
        close_range(3, ~0U, 0);
        execv(args[0], args.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() { Stop(); }

// Returns true once the process has ended. The stored code is checked first because a child can be
// reaped just once, after which its pid may belong to another process.
bool ChildProcess::Reap(int options) {
    if (exit_code_) return true;
    int status = 0;
    pid_t result;
    do {
        result = waitpid(pid_, &status, options);
    } while (result < 0 && errno == EINTR);
    if (result == pid_) {
        exit_code_ = ExitCodeOf(status);
        return true;
    }
    // No status can be had any more, so the process counts as ended with -1; otherwise the waiting
    // loops would run on.
    if (result < 0) {
        exit_code_ = -1;
        return true;
    }
    return false;
}

bool ChildProcess::Running() { return !Reap(WNOHANG); }

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!Reap(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exit_code_;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (Reap(WNOHANG)) return;
    kill(pid_, SIGTERM);
    if (WaitForExit(grace)) return;
    kill(pid_, SIGKILL);
    // Blocks without a bound, which is acceptable after SIGKILL because a process cannot catch or
    // ignore it.
    Reap(0);
}

ToolResult RunTool(const std::vector<std::string>& argv, const std::filesystem::path& scratch_dir,
                   std::chrono::milliseconds bound) {
    // Gives each run in this process its own file name, also when several threads run tools.
    static std::atomic<int> runs{0};
    const auto output_path = scratch_dir / ("tool-output-" + std::to_string(++runs) + ".txt");
    std::filesystem::remove(output_path);
    ToolResult result;
    {
        ChildProcess tool(argv, output_path);
        // Taken before Stop, so a tool that overran the bound reports -1 and not the code of the
        // signal that ended it.
        const auto exit_code = tool.WaitForExit(bound);
        tool.Stop();
        result.exit_code = exit_code.value_or(-1);
    }
    std::ifstream in(output_path, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(output_path);
    return result;
}

}  // namespace harvexa::test
