#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace harvexa {

// The main program ends the empty page without a line ending, the browser module with one.
enum class FinalLineEnding { Omitted, Written };

// The HTML error log "error_log.html" of the last download job, in
// <local application data>/KorvoComputers/Download Harvexa. Created, used for one write
// and destroyed. A failed Open, WriteEmpty or Finish leaves the platform's file-error text
// in FileError() for the caller's message box; nothing is shown from here.
class CErrorLog {
public:
    // Computes the path and creates the log's folders when missing.
    CErrorLog();
    // Where the log is, without creating anything.
    static std::string LogFilePath();
    ~CErrorLog();
    CErrorLog(const CErrorLog&) = delete;
    CErrorLog& operator=(const CErrorLog&) = delete;

    // Creates or truncates the file and writes the page header.
    bool Open();
    // One failure: the URL as link target and text, and the reason. Does nothing unless open.
    void AddRow(std::string_view url, std::string_view reason);
    // Writes the closing line stamped with the local time and the footer, then closes.
    // True when every write since Open succeeded.
    bool Finish();
    bool Finish(std::time_t created_at);

    // The whole file for a job without failures.
    bool WriteEmpty(FinalLineEnding ending);
    void Delete();

    const std::string& Path() const { return path_; }
    const std::string& FileError() const { return file_error_; }

private:
    bool OpenTruncated();
    void Write(std::string_view text);
    bool Close();

    std::string path_;
    int fd_ = -1;
    int write_error_ = 0;
    std::string file_error_;
};

}  // namespace harvexa
