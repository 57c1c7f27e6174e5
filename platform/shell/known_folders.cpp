/*
 * Finds the user's folders and the files of the running code from the environment, the account
 * entry, /proc and the loader. The user's folders rest on HomeFolder unless an XDG variable takes
 * its place; the program and module folders are cut from a file path by FolderOf. Apart from
 * HomeFolderWithSlash, which falls back to "/", failure is an empty string, so a caller must test
 * for it before appending a name, or the result would start at the root.
 */
#include "platform/shell/known_folders.h"

#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace harvexa {
namespace {

// XDG variables count only when they hold an absolute path; anything else is ignored.
std::optional<std::string> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

// The root keeps its slash: "/data//" becomes "/data", but "/" stays "/".
std::string WithoutFinalSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A home of "/" must not give "//Documents".
std::string Below(const std::string& folder, std::string_view relative) {
    return (folder == "/" ? "" : folder) + "/" + std::string(relative);
}

// "/usr/bin/x" gives "/usr/bin" and "/x" gives "/". The empty path of a failed lookup stays empty.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// `home` is not used when the variable holds an absolute path; UserConfigFolder relies on that
// when it passes an empty home.
std::string ConfigFolderOf(const std::string& home) {
    if (auto config = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) return WithoutFinalSlashes(*config);
    return Below(home, ".config");
}

// One line of user-dirs.dirs, in the format xdg-user-dirs writes and shells source:
// XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path, with \ escaping the next character.
std::optional<std::string> DocumentsEntry(std::string_view line, const std::string& home) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
    auto skip_blanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skip_blanks();
    if (!line.starts_with(kKey)) return std::nullopt;
    line.remove_prefix(kKey.size());
    skip_blanks();
    if (line.empty() || line.front() != '=') return std::nullopt;
    line.remove_prefix(1);
    skip_blanks();
    if (line.empty() || line.front() != '"') return std::nullopt;
    line.remove_prefix(1);

    std::string path;
    // $HOME counts only as a whole word, so "$HOMEPAGE/x" is refused by the branch below.
    if (line.starts_with("$HOME") && (line.size() == 5 || line[5] == '/' || line[5] == '"')) {
        // A root home adds nothing, so "$HOME/Documents" gives "/Documents". "$HOME" alone then
        // leaves the path empty, which the last line turns into "/".
        path = home == "/" ? "" : home;
        line.remove_prefix(5);
    } else if (line.empty() || line.front() != '/') {
        return std::nullopt;
    }
    while (!line.empty() && line.front() != '"') {
        // Dropping the backslash here lets the next character be copied unseen by the loop test,
        // so an escaped quote does not end the path.
        if (line.front() == '\\' && line.size() > 1) line.remove_prefix(1);
        path += line.front();
        line.remove_prefix(1);
    }
    // The line ended before the closing quote.
    if (line.empty()) return std::nullopt;
    return path.empty() ? "/" : WithoutFinalSlashes(path);
}

std::optional<std::string> DocumentsFromUserDirs(const std::string& home) {
    std::ifstream file(ConfigFolderOf(home) + "/user-dirs.dirs");
    std::optional<std::string> found;
    // As with a sourced shell file, the last assignment wins.
    for (std::string line; std::getline(file, line);) {
        // A line that is no valid entry leaves an earlier find in place. If the file cannot be
        // opened, the loop does not run and nothing is found.
        if (auto entry = DocumentsEntry(line, home)) found = std::move(entry);
    }
    return found;
}

}  // namespace

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return WithoutFinalSlashes(home);
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fixed size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives return value 0 and a null result, so both are tested. pw_dir
    // points into `buffer` and must be copied out before this function returns.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr || result->pw_dir[0] == '\0') {
        return "";
    }
    return WithoutFinalSlashes(result->pw_dir);
}

std::string HomeFolderWithSlash() {
    const std::string home = HomeFolder();
    if (home.empty() || home == "/") return "/";
    return home + '/';
}

std::string DocumentsFolder(FolderCreation creation) {
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    // A valid entry is final: if its folder is missing, home's own Documents is not tried instead.
    const std::string folder = DocumentsFromUserDirs(home).value_or(Below(home, "Documents"));

    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return folder;
    if (creation == FolderCreation::Create && std::filesystem::create_directories(folder, error)) return folder;
    return "";
}

std::string UserConfigFolder() {
    const std::string home = HomeFolder();
    // A missing home matters only when the variable cannot stand in for it.
    if (home.empty() && !AbsoluteFromEnvironment("XDG_CONFIG_HOME")) return "";
    return ConfigFolderOf(home);
}

std::string LocalAppDataFolder() {
    if (auto data = AbsoluteFromEnvironment("XDG_DATA_HOME")) return WithoutFinalSlashes(*data);
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    return Below(home, ".local/share");
}

std::string ProgramPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? "" : path.string();
}

std::string ProgramFolder() { return FolderOf(ProgramPath()); }

std::string ModulePath(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    // RTLD_DL_LINKMAP makes dladdr1 also hand over the loader's list entry, which the test for the
    // main program needs.
    if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 || module == nullptr) {
        return "";
    }
    // The head of the loader's list is the program itself, whose recorded name is only
    // what it was started as: the kernel knows its real path.
    if (module->l_prev == nullptr) return ProgramPath();
    const char* name = module->l_name != nullptr && module->l_name[0] != '\0' ? module->l_name : info.dli_fname;
    if (name == nullptr || name[0] == '\0') return "";
    std::error_code error;
    auto canonical = std::filesystem::canonical(name, error);
    // If the path cannot be resolved, for example because the file has gone since it was loaded,
    // the loader's own name is returned.
    return error ? std::string(name) : canonical.string();
}

std::string ModuleFolder(const void* address) { return FolderOf(ModulePath(address)); }

}  // namespace harvexa
