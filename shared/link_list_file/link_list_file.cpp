/*
 * Exports URLs to a text file and reads such a list back. Writing builds the whole block in memory
 * and sends it to a descriptor opened for appending. Reading passes the stream in chunks through a
 * splitter, which keeps an unfinished line between chunks and gives each finished one to a
 * callback that trims it and keeps accepted URLs. File errors come back as text in the result.
 */
#include "shared/link_list_file/link_list_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/shell/file_error_message.h"
#include "platform/shell/write_all.h"
#include "shared/url_parse/afx_parse_url.h"

namespace harvexa {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBlanks = " \t\n\v\f\r";

std::string_view Trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // A non-blank exists here, so the second search succeeds too: for "  ab " the positions are 2
    // and 3, giving length 2.
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

bool IsListedUrl(std::string_view line) {
    const auto parsed = AfxParseURL(line);
    return parsed && (parsed->service == InetService::Http || parsed->service == InetService::Https ||
                      parsed->service == InetService::File);
}

// Splits a byte stream into lines at LF, CR LF and lone CR, and passes over a byte-order
// mark at its start.
class LineSplitter {
public:
    enum class Start { Text, Utf16 };

    // Feeds bytes; `on_line` gets each finished line. The first call tells what the file is.
    template <typename OnLine>
    Start Feed(std::string_view bytes, OnLine&& on_line) {
        // The mark is looked for only in the first call's bytes, so that call must hold it whole.
        if (at_start_) {
            at_start_ = false;
            if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return Start::Utf16;
            if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        }
        for (char c : bytes) {
            // The LF of a CR LF pair ends no second line. The flag outlives the call, so a pair
            // split between two chunks still counts as one line end.
            if (after_cr_ && c == '\n') {
                after_cr_ = false;
                continue;
            }
            after_cr_ = c == '\r';
            if (c == '\r' || c == '\n') {
                // The view points into line_, which is cleared next, so the callback must copy
                // what it keeps.
                on_line(std::string_view(line_));
                line_.clear();
            } else {
                line_ += c;
            }
        }
        return Start::Text;
    }

    // Call once after the last Feed: it delivers a final line that has no line end.
    template <typename OnLine>
    void Finish(OnLine&& on_line) {
        if (!line_.empty()) on_line(std::string_view(line_));
        line_.clear();
    }

private:
    bool at_start_ = true;
    bool after_cr_ = false;
    std::string line_;
};

}  // namespace

LinkListWrite AppendLinkListFile(const std::string& path, const std::vector<std::string>& urls) {
    bool existed = false;
    // O_EXCL makes creation itself tell whether the file is new, with no gap between a check and
    // the open.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        existed = true;
        fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) return {false, FileErrorMessage(errno, path, FileOpenIntent::Create)};

    std::string block;
    if (existed) block += kLineEnd;
    for (const auto& url : urls) {
        block += url;
        block += kLineEnd;
    }

    int error = WriteAll(fd, block);
    // close runs even after a failed write, and its own error counts only if the write reported
    // none.
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return {false, FileErrorMessage(error, path, FileOpenIntent::Create)};
    return {true, ""};
}

std::vector<std::string> ReadLinkListFile(std::istream& file) {
    std::vector<std::string> urls;
    auto take_line = [&urls](std::string_view line) {
        const std::string_view trimmed = Trimmed(line);
        if (IsListedUrl(trimmed)) urls.emplace_back(trimmed);
    };

    LineSplitter splitter;
    std::array<char, 65536> buffer;
    // A short last read puts the stream in a failed state but still leaves a count, so its bytes
    // are fed before the loop ends.
    while (file) {
        file.read(buffer.data(), buffer.size());
        const auto count = static_cast<std::size_t>(file.gcount());
        if (count == 0) break;
        if (splitter.Feed(std::string_view(buffer.data(), count), take_line) == LineSplitter::Start::Utf16) {
            return {};
        }
    }
    splitter.Finish(take_line);
    return urls;
}

LinkListRead ReadLinkListFileAt(const std::string& path) {
    std::error_code ignored;
    // A directory can be opened for reading on POSIX systems and would then pass for an empty
    // list.
    if (std::filesystem::is_directory(path, ignored)) return {false, FileErrorMessage(EISDIR, path, FileOpenIntent::Read), {}};
    std::ifstream file;
    // Cleared so that an earlier call's error is not reported for this open.
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file) return {false, FileErrorMessage(errno, path, FileOpenIntent::Read), {}};
    return {true, "", ReadLinkListFile(file)};
}

}  // namespace harvexa
