/*
 * Writes the HTML page that lists a job's failed downloads, or a short page saying there were
 * none. A full log goes through Open, then AddRow for each failure, then Finish; WriteEmpty does
 * its whole page in one call. Both start in OpenTruncated, which locks the file before emptying
 * it, and end in Close, which turns the first recorded write error into the message for the
 * caller. The descriptor and that error code are the state the steps share.
 */
#include "shared/error_log/error_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/shell/create_folders.h"
#include "platform/shell/file_error_message.h"
#include "platform/shell/known_folders.h"
#include "platform/shell/write_all.h"
#include "shared/error_log/html_escape.h"

namespace harvexa {
namespace {

constexpr std::string_view kPageTop =
    "<html>\r\n"
    "\r\n"
    "<head>\r\n"
    "<title>Download Harvexa Error log</title>\r\n"
    "</head>\r\n"
    "\r\n";

constexpr std::string_view kBodyBeforeScroll =
    "<body bgcolor=\"#1F60A9\" text=\"#FFFFFF\" leftmargin=\"0\" topmargin=\"0\" rightmargin=\"0\" "
    "bottommargin=\"0\" scroll=\"";

constexpr std::string_view kBodyAfterScroll =
    "\" /body style=\"font-family: Verdana; font-size: 10pt; color: #FFFFFF; text-indent: 20; "
    "text-align: Left; margin-left: 10; margin-right: 10\" link=\"#FFFFCC\" vlink=\"#FFFFCC\" "
    "alink=\"#CC0000\">\r\n";

constexpr std::string_view kTableTop =
    "\r\n"
    "<p>Download Harvexa encountered some error(s) while downloading following file(s):</p>\r\n"
    "<table width=\"95%\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\" style=\"font-family: Verdana; "
    "font-size: 10pt; color: #FFFFFF; text-indent: 20; text-align: Left; margin-left: 10; margin-right: 10\">\r\n"
    "\t<tr>\r\n"
    "\t\t<td bgcolor=\"#000099\" width=\"70%\" height=\"30\">\r\n"
    "\t\t\t<p align=\"left\"><b>File's Internet Address:</b></p>\r\n"
    "\t\t</td>\r\n"
    "\t\t<td bgcolor=\"#000099\" width=\"30%\"><b>Internet Error:</b></td>\r\n"
    "\t</tr>\r\n"
    "\r\n";

constexpr std::string_view kFooter =
    "<p>(Hint: If you want, you may try downloading files again by pressing download button on toolbar)</p>\r\n"
    "\r\n"
    "</body>\r\n"
    "\r\n"
    "</html>";

constexpr std::string_view kEmptyBody =
    "\r\n"
    "<p>Log is empty</p>\r\n"
    "\r\n"
    "\r\n"
    "</body>\r\n"
    "\r\n"
    "</html>";

// `scroll` goes into the attribute unescaped, so pass only a plain literal such as "yes" or "no".
std::string PageStart(std::string_view scroll) {
    std::string text(kPageTop);
    text += kBodyBeforeScroll;
    text += scroll;
    text += kBodyAfterScroll;
    return text;
}

// English names whatever the process locale, like the rest of the page.
std::string LogTimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Time 0 in a UTC zone gives "Thursday, January 01, 1970, 00:00:00".
    text << std::put_time(&local, "%A, %B %d, %Y, %H:%M:%S");
    return text.str();
}

}  // namespace

namespace {

std::string LogFolder() { return LocalAppDataFolder() + "/KorvoComputers/Download Harvexa"; }

}  // namespace

std::string CErrorLog::LogFilePath() { return LogFolder() + "/error_log.html"; }

CErrorLog::CErrorLog() {
    // Owner-only, as data folders are created; a folder that cannot be made shows as the file error.
    CreateFolders(LogFolder(), 0700);
    path_ = LogFilePath();
}

// A log left without Finish is closed as it stands, without the closing line and footer.
CErrorLog::~CErrorLog() { Close(); }

bool CErrorLog::OpenTruncated() {
    // Close comes before the resets because it may itself record an error of the earlier page,
    // which must not be reported for the new one.
    Close();
    file_error_.clear();
    write_error_ = 0;
    // No O_TRUNC here: it would empty a page another process is still writing before the lock
    // could be refused. O_CLOEXEC keeps the descriptor out of programs started meanwhile, where a
    // copy would hold the lock after Close.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    // Writing is denied to others while the log is written; only then is the old page dropped.
    if (fd_ >= 0 && (flock(fd_, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd_, 0) != 0)) {
        // The close below may change errno, while the message needs the reason the lock or
        // truncation failed.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        errno = error;
    }
    if (fd_ < 0) {
        file_error_ = FileErrorMessage(errno, path_, FileOpenIntent::Create);
        return false;
    }
    return true;
}

void CErrorLog::Write(std::string_view text) {
    // After the first failure later text is dropped and the first error code stays, so callers can
    // write piece after piece and check once at the end.
    if (fd_ >= 0 && write_error_ == 0) write_error_ = WriteAll(fd_, text);
}

bool CErrorLog::Close() {
    // False without a new message: after a failed open, the text in file_error_ remains the one to
    // show.
    if (fd_ < 0) return false;
    // Some file systems report a failed write only at close; an earlier write error takes
    // precedence.
    if (::close(fd_) != 0 && write_error_ == 0) write_error_ = errno;
    fd_ = -1;
    if (write_error_ != 0) {
        file_error_ = FileErrorMessage(write_error_, path_, FileOpenIntent::Create);
        return false;
    }
    return true;
}

bool CErrorLog::Open() {
    if (!OpenTruncated()) return false;
    Write(PageStart("yes"));
    Write(kTableTop);
    // Close returns false here, as write_error_ is set, and fills in the file error on the way.
    if (write_error_ != 0) return Close();
    return true;
}

void CErrorLog::AddRow(std::string_view url, std::string_view reason) {
    // Escaped once for both uses, the quoted href and the visible text.
    const std::string link = EscapeHtml(url);
    Write("\t<tr>\r\n");
    Write("\t\t<tr> <td bgcolor=\"#333399\" height=\"25\"><a href=\"" + link + "\">" + link + "</a></td>\r\n");
    Write("\t\t<td bgcolor=\"#333399\">" + EscapeHtml(reason) + "</td>\r\n");
    Write("\t</tr>\r\n");
}

bool CErrorLog::Finish() { return Finish(std::time(nullptr)); }

bool CErrorLog::Finish(std::time_t created_at) {
    if (fd_ < 0) return false;
    Write("</table><p> Log created on: " + LogTimeText(created_at) + "</p>\r\n");
    Write(kFooter);
    return Close();
}

bool CErrorLog::WriteEmpty(FinalLineEnding ending) {
    if (!OpenTruncated()) return false;
    Write(PageStart("no"));
    Write(kEmptyBody);
    if (ending == FinalLineEnding::Written) Write("\r\n");
    return Close();
}

void CErrorLog::Delete() {
    // Closing first also releases the lock; a file that does not exist is no error here.
    Close();
    unlink(path_.c_str());
}

}  // namespace harvexa
