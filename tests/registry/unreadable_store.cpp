/*
 * Runs a caller's probe in a forked child for which the store file is unreadable or its folder
 * read-only, and returns the probe's text. The two public functions change modes, and owners when
 * run as root, call ProbeInChild, then put the permissions back. The child drops root, checks that
 * the restriction really holds for it, runs the probe and sends the result through a pipe. An
 * empty optional means there is no usable answer: set-up failed, or the child failed or ran out of
 * time.
 */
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
// Exit code of a child that could not get the view it needs. The parent treats it like any other
// non-zero exit.
constexpr int kNotSetUp = 77;
constexpr auto kChildBound = std::chrono::seconds(60);

// Root passes file mode checks, so a root child must become another user. Groups go first, because
// after setuid the process may no longer change them. A child that is not root stays as it is.
bool DropRootPrivileges() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(kNoGroup) == 0 && setuid(kNobody) == 0 && geteuid() == kNobody;
}

// Whether the child sees the store as the probe needs it.
using StoreCheck = bool (*)(const std::string& folder, const std::string& store_path);

// The store must fail for its file's mode alone: the folder can be passed, the file not opened.
bool StoreIsUnreadableHere(const std::string& folder, const std::string& store_path) {
    // Without search permission on the folder, open would also fail with EACCES, but for the wrong
    // reason.
    if (access(folder.c_str(), X_OK) != 0) return false;
    const int fd = open(store_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return false;
    }
    return errno == EACCES;
}

bool StoreIsInAReadOnlyFolderHere(const std::string& folder, const std::string& store_path) {
    // errno belongs to the W_OK call just before it, so the order matters. The store file itself
    // must be open to reading and writing, which leaves the folder as the only obstacle.
    return access(folder.c_str(), X_OK) == 0 && access(folder.c_str(), W_OK) != 0 && errno == EACCES &&
           access(store_path.c_str(), R_OK | W_OK) == 0;
}

[[noreturn]] void RunChild(int out, StoreCheck check, const std::string& folder, const std::string& store_path,
                           const std::function<std::string()>& probe) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!DropRootPrivileges() || !check(folder, store_path)) _exit(kNotSetUp);
    const std::string result = probe();
    const char* data = result.data();
    std::size_t left = result.size();
    // write may take only part of the text, so the loop moves on by what was accepted and repeats
    // a call broken off by a signal.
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
        // Worked out anew each round, so signals and small pieces do not stretch the bound: after
        // 45 of the 60 seconds, poll gets at most 15000 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return text;
        pollfd ready{in, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return text;
        char buffer[4096];
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes mean the write end was closed, the one case that counts as complete; a read
        // error does not.
        if (got <= 0) {
            *complete = got == 0;
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// What `probe` returned in a forked child that sees the store as `check` wants it.
std::optional<std::string> ProbeInChild(StoreCheck check, const std::string& folder, const std::string& store_path,
                                        const std::function<std::string()>& probe) {
    std::optional<std::string> result;
    int channel[2];
    // Close-on-exec keeps programs started by the probe from inheriting the write end, which would
    // hold back the end of the text.
    if (pipe2(channel, O_CLOEXEC) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        RunChild(channel[1], check, folder, store_path, probe);
    }
    // The parent's own copy must go before reading, or the pipe would never report its end.
    close(channel[1]);
    if (child > 0) {
        bool complete = false;
        std::string text = ReadUntilClosed(channel[0], &complete);
        // Killed before the wait, which has no time limit and would otherwise hang on a stuck
        // child.
        if (!complete) kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // Both are needed: a child that fails also closes the pipe, so a complete text alone
        // proves nothing. An empty text from a good child is still a result.
        if (complete && WIFEXITED(status) && WEXITSTATUS(status) == 0) result = std::move(text);
    }
    close(channel[0]);
    return result;
}

// Cuts at the last slash: "/tmp/a/registry.sqlite" gives "/tmp/a".
std::string FolderOf(const std::string& store_path) { return store_path.substr(0, store_path.rfind('/')); }

}  // namespace

std::optional<std::string> ProbeUnreadableStore(const std::string& store_path, const std::function<std::string()>& probe) {
    const std::string folder = FolderOf(store_path);
    struct stat folder_info {};
    if (stat(folder.c_str(), &folder_info) != 0) return std::nullopt;
    // 0711 lets another user pass through the folder, so that only the file's mode 0 stands in the
    // way.
    if (chmod(folder.c_str(), 0711) != 0 || chmod(store_path.c_str(), 0) != 0) return std::nullopt;
    std::optional<std::string> result = ProbeInChild(StoreIsUnreadableHere, folder, store_path, probe);
    chmod(store_path.c_str(), 0600);
    chmod(folder.c_str(), folder_info.st_mode & 07777);
    return result;
}

std::optional<std::string> ProbeStoreInReadOnlyFolder(const std::string& store_path,
                                                      const std::function<std::string()>& probe) {
    const std::string folder = FolderOf(store_path);
    struct stat folder_info {};
    struct stat file_info {};
    if (stat(folder.c_str(), &folder_info) != 0 || stat(store_path.c_str(), &file_info) != 0) return std::nullopt;
    std::optional<std::string> result;
    const bool root = geteuid() == 0;
    // As root, the child will run as kNobody, so it is made owner of folder and file; otherwise
    // the file's own mode could shut it out. Mode 0555 then denies writing in the folder even to
    // its owner.
    if ((!root || (chown(folder.c_str(), kNobody, kNoGroup) == 0 && chown(store_path.c_str(), kNobody, kNoGroup) == 0)) &&
        chmod(folder.c_str(), 0555) == 0) {
        result = ProbeInChild(StoreIsInAReadOnlyFolderHere, folder, store_path, probe);
    }
    // Runs whether or not the set-up succeeded, so a step that failed halfway is undone too.
    chmod(folder.c_str(), folder_info.st_mode & 07777);
    if (root) {
        chown(store_path.c_str(), file_info.st_uid, file_info.st_gid);
        chown(folder.c_str(), folder_info.st_uid, folder_info.st_gid);
    }
    return result;
}

}  // namespace harvexa::test
