#pragma once

#include <string>

namespace harvexa {

// The HTML of one page, and the URL it is known by (the referer of its links).
struct PageSource {
    bool read = false;
    std::string pageUrl;
    std::string html;
    std::string error;  // why it could not be read
};

// True for text that starts with a URL scheme and "://" ("ftp://host/", "HTTP://x").
bool HasUrlScheme(const std::string& text);

// True for an http or https URL (scheme letter case ignored).
bool IsWebUrl(const std::string& text);

// A page from a web server, fetched as the download job fetches a file: the agent name
// "Download Harvexa", the "Proxy Type" setting, one redirect.
PageSource FetchWebPage(const std::string& url);

// A page saved on disk; its URL is the file's "file://" URL.
PageSource ReadLocalPage(const std::string& path);

}  // namespace harvexa
