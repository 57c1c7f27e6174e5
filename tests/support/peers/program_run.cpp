/*
 * Runs a program by fork and exec with its standard streams on files in a temp folder, then polls
 * until it ends. With files instead of pipes the program cannot block on a full pipe, and the
 * output is read after the process is reaped.
 */
#include "tests/support/peers/program_run.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "tests/support/peers/text_file.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input) {
    TempDir scratch;
    const std::string in_path = scratch.File("in"), out_path = scratch.File("out"), err_path = scratch.File("err");
    std::ofstream(in_path, std::ios::binary) << input;
    // execv wants writable char pointers, hence the copy. It is built before the fork so that the
    // child need not allocate.
    std::vector<std::string> arguments = argv;
    std::vector<char*> args;
    for (auto& argument : arguments) args.push_back(argument.data());
    args.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent pid reveals that.
        if (getppid() != parent) _exit(126);
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close_range(3, ~0U, 0);
        execv(args[0], args.data());
        // Reached only when execv fails; _exit skips the exit handlers inherited from the parent.
        _exit(127);
    }
    ProgramRun result;
    if (child < 0) return result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A process killed at the deadline has no exit status and yields -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadTextFile(out_path);
    result.err = ReadTextFile(err_path);
    return result;
}

}  // namespace harvexa::test
