#pragma once

#include <string>
#include <vector>

namespace harvexa::browser {

// The browsers' folders of native messaging host manifests: Chromium's, Chrome's and Brave's
// in the user's configuration folder, then every folder of HARVEXA_BROWSER_CONFIG
// (colon-separated), in that order.
std::vector<std::string> NativeHostManifestFolders();

// The manifest that lets our extension, and only it, start `host_path` over stdio.
std::string NativeHostManifest(const std::string& host_path);

// Writes the manifest, whole or not at all, into every folder (created when missing).
// The folders written.
std::vector<std::string> WriteNativeHostManifests(const std::string& host_path);
// Deletes our manifest from every folder; the folders stay.
void DeleteNativeHostManifests();

}  // namespace harvexa::browser
