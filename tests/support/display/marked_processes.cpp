/*
 * Finds, judges and ends processes purely from what Linux shows under /proc, read afresh on each
 * call, so nothing is cached between calls. The state letter and parent pid from ReadStat drive
 * the decisions: 'Z' separates an ended process from a live one, and a parent equal to getpid()
 * marks one that this process may reap. EndProcess joins the pieces by signalling, polling and
 * then reaping. A process can vanish between two reads, and it then simply counts as not there.
 */
#include "tests/support/display/marked_processes.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace harvexa::test {

namespace {

constexpr auto kEndGrace = std::chrono::seconds(3);

// A file that can't be opened, such as that of a process already gone, reads as an empty string,
// which callers treat as no match.
std::string ReadProcFile(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// State letter and parent pid from /proc/<pid>/stat; the command name before them may hold
// blanks and parentheses, so the fields are read after its last ')'.
bool ReadStat(pid_t pid, char& state, pid_t& parent) {
    const std::string stat = ReadProcFile(pid, "stat");
    const auto end_of_name = stat.rfind(')');
    // In "42 (a b) S 7 ..." the last ')' is at index 7, so the state is at 9 and the parent's
    // digits start at 11. The length check covers both reads, and empty text fails at npos.
    if (end_of_name == std::string::npos || end_of_name + 4 >= stat.size()) return false;
    state = stat[end_of_name + 2];
    parent = static_cast<pid_t>(std::strtol(stat.c_str() + end_of_name + 4, nullptr, 10));
    return true;
}

std::vector<pid_t> AllProcesses() {
    std::vector<pid_t> pids;
    for (const auto& item : std::filesystem::directory_iterator("/proc")) {
        const std::string name = item.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos)
            pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

}  // namespace

std::vector<pid_t> ProcessesWithEnvironmentEntry(const std::string& entry) {
    std::vector<pid_t> found;
    for (const pid_t pid : AllProcesses()) {
        const std::string environment = ReadProcFile(pid, "environ");
        for (std::size_t start = 0; start < environment.size();) {
            const auto end = environment.find('\0', start);
            // Entries are separated by NUL bytes and compared whole, so "A=1" does not match
            // "A=12". A last entry without a NUL is compared up to the end of the text.
            if (environment.compare(start, end == std::string::npos ? std::string::npos : end - start, entry) == 0) {
                if (ProcessAlive(pid)) found.push_back(pid);
                break;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return found;
}

std::filesystem::path ProgramOf(pid_t pid) {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return error ? std::filesystem::path() : program;
}

bool ProcessAlive(pid_t pid) {
    char state = 0;
    pid_t parent = 0;
    return ReadStat(pid, state, parent) && state != 'Z';
}

bool AwaitingReap(pid_t pid) {
    char state = 0;
    pid_t parent = 0;
    return ReadStat(pid, state, parent) && state == 'Z' && parent == getpid();
}

std::vector<pid_t> ZombieChildren() {
    std::vector<pid_t> zombies;
    for (const pid_t pid : AllProcesses()) {
        char state = 0;
        pid_t parent = 0;
        if (ReadStat(pid, state, parent) && state == 'Z' && parent == getpid()) zombies.push_back(pid);
    }
    return zombies;
}

std::optional<int> ReapIfZombieChild(pid_t pid) {
    char state = 0;
    pid_t parent = 0;
    int status = 0;
    if (!ReadStat(pid, state, parent) || state != 'Z' || parent != getpid()) return std::nullopt;
    // WNOHANG matters because a process can show as 'Z' while other threads of it still run.
    // waitpid then gives 0 instead of blocking, and the caller can try again later.
    if (waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

void AdoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

void EndProcess(pid_t pid) {
    if (ProcessAlive(pid)) {
        kill(pid, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + kEndGrace;
        bool killed = false;
        // Before SIGKILL the deadline must not end the loop, since the body still has to escalate.
        // After it, a fresh 3 s deadline bounds the wait, so a process that will not go holds the
        // caller for about 6 s.
        while (ProcessAlive(pid) && (!killed || std::chrono::steady_clock::now() < deadline)) {
            if (!killed && std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                killed = true;
                deadline = std::chrono::steady_clock::now() + kEndGrace;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Also runs when the process was a zombie on entry; its exit code is dropped here.
    ReapIfZombieChild(pid);
}

}  // namespace harvexa::test
