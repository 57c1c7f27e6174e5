/*
 * Places one JSON manifest in several browser folders and removes it again. Writing and deleting
 * both build the folder list afresh from the user's configuration folder and the environment, so a
 * deletion reaches only the folders named at that time. A folder that fails is left out of the
 * result and the others are still tried.
 */
#include "browser_module/registration/native_host_manifests.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "browser_module/extension_key/extension_identity.h"
#include "platform/shell/create_folders.h"
#include "platform/shell/known_folders.h"
#include "platform/shell/write_all.h"

namespace harvexa::browser {

namespace {

std::string ManifestFileName() { return std::string(kNativeHostName) + ".json"; }

// A browser reading the folder meanwhile sees the old manifest or the new one, never half.
bool WriteWhole(const std::string& path, const std::string& text) {
    // The temporary file lies in the same folder because rename replaces a file in one step only
    // within one file system; the process id keeps two processes from sharing it.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, text) == 0;
    // close comes first in the test so that the descriptor is released even after a failed write;
    // rename runs only when both went well.
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> NativeHostManifestFolders() {
    std::vector<std::string> folders;
    const std::string config = UserConfigFolder();
    // An empty configuration folder would otherwise give paths from the root, such as
    // "/chromium/NativeMessagingHosts".
    if (!config.empty()) {
        for (const char* browser : {"chromium", "google-chrome", "BraveSoftware/Brave-Browser"}) {
            folders.push_back(config + "/" + browser + "/NativeMessagingHosts");
        }
    }
    if (const char* more = std::getenv("HARVEXA_BROWSER_CONFIG")) {
        std::string list(more);
        std::size_t start = 0;
        // Empty parts are dropped: "/a::/b" gives "/a" (colon at 2), nothing (colon at 3), then
        // "/b" (end at 6); start becomes 7 and the loop ends.
        while (start <= list.size()) {
            const std::size_t colon = std::min(list.find(':', start), list.size());
            if (colon > start) folders.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    return folders;
}

std::string NativeHostManifest(const std::string& host_path) {
    const nlohmann::ordered_json manifest = {
        {"name", kNativeHostName},
        {"description", "Download Harvexa"},
        {"path", host_path},
        {"type", "stdio"},
        {"allowed_origins", {kExtensionOrigin}},
    };
    return manifest.dump(2) + "\n";
}

std::vector<std::string> WriteNativeHostManifests(const std::string& host_path) {
    const std::string manifest = NativeHostManifest(host_path);
    std::vector<std::string> written;
    for (const std::string& folder : NativeHostManifestFolders()) {
        CreateFolders(folder, 0700);
        if (WriteWhole(folder + "/" + ManifestFileName(), manifest)) written.push_back(folder);
    }
    return written;
}

void DeleteNativeHostManifests() {
    for (const std::string& folder : NativeHostManifestFolders()) unlink((folder + "/" + ManifestFileName()).c_str());
}

}  // namespace harvexa::browser
