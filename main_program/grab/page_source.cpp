/*
 * Gets a page's HTML from a web server or from disk and returns it with the URL it is known by. A
 * web page is downloaded to a file in a temporary folder, read back, and the folder removed.
 * Failures the code detects come back as read == false with a text in error.
 */
#include "main_program/grab/page_source.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "main_program/engine/transfer/file_transfer.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/short_setting.h"
#include "shared/text/ascii_text.h"

namespace harvexa {

namespace {

class NoProgress : public ProgressSink {
public:
    void Update(std::string_view, std::string_view, int) override {}
};

// False when the file cannot be opened or the stream goes bad while reading; an empty file is a
// success with empty contents.
bool ReadWholeFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool HasUrlScheme(const std::string& text) {
    const std::string_view scheme = ascii::UrlScheme(text);
    return !scheme.empty() && std::string_view(text).substr(scheme.size()).starts_with("://");
}

bool IsWebUrl(const std::string& text) {
    auto startsWith = [&](std::string_view scheme) {
        return text.size() >= scheme.size() && ascii::EqualsIgnoringCase(std::string_view(text).substr(0, scheme.size()), scheme);
    };
    return startsWith("http://") || startsWith("https://");
}

PageSource FetchWebPage(const std::string& url) {
    PageSource page;
    page.pageUrl = url;
    std::string folder = (std::filesystem::temp_directory_path() / "harvexa-grab-XXXXXX").string();
    // mkdtemp replaces the six X's in the string's own buffer, so from here on folder names the
    // directory actually created.
    if (mkdtemp(folder.data()) == nullptr) {
        page.error = std::strerror(errno);
        return page;
    }
    const std::string localPath = folder + "/page.html";
    {
        const RegistryKey key = SettingsKey();
        const auto proxyPort = static_cast<std::uint16_t>(
            settings::ShortFromStored(key.ReadDword(settings::kProxyPort, settings::kDefaultProxyPort)));
        CFileTransfer transfer;
        ApplyProxyType(transfer, key.ReadDword(settings::kProxyType, settings::kDefaultProxyType),
                       key.ReadString(settings::kProxyName, ""), proxyPort);
        transfer.CreateSession("Download Harvexa", nullptr);
        NoProgress progress;
        if (transfer.Fetch(url, localPath, progress) == FetchOutcome::Done) {
            page.read = ReadWholeFile(localPath, page.html);
            if (!page.read) page.error = "the fetched page could not be read back";
        } else {
            page.error = transfer.FailureReason();
        }
    }
    // The error_code overload reports a failed removal without throwing, so a page already read is
    // still returned.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return page;
}

PageSource ReadLocalPage(const std::string& path) {
    PageSource page;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error && std::filesystem::is_directory(absolute, error)) {
        page.error = "it is a folder, not a saved page (give an HTML file or a URL)";
        return page;
    }
    // Also turns away devices, sockets and named pipes, where reading to the end might never
    // finish.
    if (error || !std::filesystem::is_regular_file(absolute, error)) {
        page.error = "no such file";
        return page;
    }
    page.pageUrl = "file://" + absolute.lexically_normal().string();
    page.read = ReadWholeFile(absolute.string(), page.html);
    if (!page.read) page.error = std::strerror(errno);
    return page;
}

}  // namespace harvexa
