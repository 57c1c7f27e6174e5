#include "tests/registry/unreadable_store.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace harvexa::test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr int kNotSetUp = 77;
constexpr auto kChildBound = std::chrono::seconds(60);

bool DropRootPrivileges() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(kNoGroup) == 0 && setuid(kNobody) == 0 && geteuid() == kNobody;
}

// The store must fail for its file's mode alone: the folder can be passed, the file not opened.
bool StoreIsUnreadableHere(const std::string& folder, const std::string& store_path) {
    if (access(folder.c_str(), X_OK) != 0) return false;
    const int fd = open(store_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return false;
    }
    return errno == EACCES;
}

[[noreturn]] void RunChild(int out, const std::string& folder, const std::string& store_path,
                           const std::function<std::string()>& probe) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!DropRootPrivileges() || !StoreIsUnreadableHere(folder, store_path)) _exit(kNotSetUp);
    const std::string result = probe();
    const char* data = result.data();
    std::size_t left = result.size();
    while (left > 0) {
        const ssize_t written = write(out, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) _exit(1);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // No exit handlers: the parent's test state is not the child's to tear down.
    _exit(0);
}

// Everything the child writes until it closes its end, or until the bound has passed.
std::string ReadUntilClosed(int in, bool* complete) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kChildBound;
    *complete = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return text;
        pollfd ready{in, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return text;
        char buffer[4096];
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            *complete = got == 0;
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::optional<std::string> ProbeUnreadableStore(const std::string& store_path, const std::function<std::string()>& probe) {
    const std::string folder = store_path.substr(0, store_path.rfind('/'));
    struct stat folder_info {};
    if (stat(folder.c_str(), &folder_info) != 0) return std::nullopt;
    if (chmod(folder.c_str(), 0711) != 0 || chmod(store_path.c_str(), 0) != 0) return std::nullopt;

    std::optional<std::string> result;
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) == 0) {
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            RunChild(channel[1], folder, store_path, probe);
        }
        close(channel[1]);
        if (child > 0) {
            bool complete = false;
            std::string text = ReadUntilClosed(channel[0], &complete);
            if (!complete) kill(child, SIGKILL);
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            if (complete && WIFEXITED(status) && WEXITSTATUS(status) == 0) result = std::move(text);
        }
        close(channel[0]);
    }
    chmod(store_path.c_str(), 0600);
    chmod(folder.c_str(), folder_info.st_mode & 07777);
    return result;
}

}  // namespace harvexa::test
