/*
 * Downloads a URL with libcurl into a hidden file in the target's folder and renames it to the
 * target once both the transfer and the close have succeeded. Each call builds one download
 * object, whose run configures the handle and lets a TransferDriver work it, while libcurl calls
 * back into the object with data and progress. Progress passes the pause gate first and then the
 * caller's callback, whose failing HRESULT cancels the transfer. Failures leave as an HRESULT with
 * libcurl's text.
 */
#include "main_program/engine/transfer/system_downloader.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include <curl/curl.h>

#include "main_program/engine/transfer/curl_error_hresult.h"
#include "main_program/engine/transfer/curl_share.h"
#include "main_program/engine/transfer/easy_options.h"
#include "main_program/engine/transfer/transfer_driver.h"
#include "platform/shell/write_all.h"

namespace harvexa {
namespace {

// A chain longer than this ends with a libcurl error, so a redirect loop cannot run forever.
constexpr long kMaximumRedirects = 20;

// The partial file's hidden name is short and says nothing of the target's, so it fits
// wherever the target's name fits.
struct HiddenPart {
    // -1 means that no file was created; otherwise the receiver has to close it.
    int fd = -1;
    std::string path;
};

HiddenPart CreateHiddenPart(const std::string& localPath) {
    // Shared by the whole process, so downloads running at the same time draw different names.
    static std::atomic<unsigned> counter{0};
    constexpr int kAttempts = 100;
    const std::size_t slash = localPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : localPath.substr(0, slash + 1);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string path = folder + ".harvexa-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".part";
        // O_EXCL makes the open fail on an existing name, so another download's partial file is
        // not overwritten.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {fd, std::move(path)};
        // A name taken is one left behind by an earlier process of the same id: try the next.
        if (errno != EEXIST) break;
    }
    return {};
}

// libcurl reads a folder named by a file URL as an empty file; there is no file to copy.
bool NamesAFolder(const std::string& url) {
    CURLU* parts = curl_url();
    if (parts == nullptr) return false;
    char* scheme = nullptr;
    char* path = nullptr;
    bool folder = false;
    // The path is percent-decoded, so "%20" reaches stat as a blank. Both pointers start as null
    // because the chain may stop early and curl_free accepts null.
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && std::string_view(scheme) == "file" &&
        curl_url_get(parts, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK) {
        struct stat status {};
        folder = ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
    }
    curl_free(path);
    curl_free(scheme);
    curl_url_cleanup(parts);
    return folder;
}

// Good for one run. The handle keeps a pointer to this object as its callback data, so the object
// must stay where it is while the transfer runs.
class SystemDownload {
public:
    SystemDownload(CBindProgress& callback, TransferControl* control) : callback_(callback), control_(control) {}
    // Covers the early returns of Run, which sets fd_ back to -1 after closing so that it is not
    // closed twice.
    ~SystemDownload() {
        if (fd_ >= 0) ::close(fd_);
        if (easy_ != nullptr) curl_easy_cleanup(easy_);
    }
    SystemDownload(const SystemDownload&) = delete;
    SystemDownload& operator=(const SystemDownload&) = delete;

    SystemDownloadResult Run(const std::string& url, const std::string& localPath, const TransferTimeouts& timeouts) {
        easy_ = curl_easy_init();
        if (easy_ == nullptr) return Failure(CURLE_OUT_OF_MEMORY);
        // Checked before the hidden file is created, so this failure has nothing to remove.
        if (NamesAFolder(url)) return Failure(CURLE_FILE_COULDNT_READ_FILE);
        HiddenPart part = CreateHiddenPart(localPath);
        if (part.fd < 0) return Failure(CURLE_WRITE_ERROR);
        fd_ = part.fd;
        const std::string& part_path = part.path;

        Configure(url, timeouts);
        TransferDriver driver(easy_, control_, timeouts.stall);
        // The callbacks reach the driver through this pointer, so it is set before Start and
        // cleared only after Detach.
        driver_ = &driver;
        CURLcode code = CURLE_OK;
        if (!driver.Start()) {
            code = driver.Result();
        } else {
            // Aborted and Stalled are given a libcurl code here, so every end goes through the
            // same cleanup and Failure path.
            switch (driver.RunToEnd()) {
                case TransferDriver::Stop::Aborted:
                    code = CURLE_ABORTED_BY_CALLBACK;
                    break;
                case TransferDriver::Stop::Stalled:
                    code = CURLE_OPERATION_TIMEDOUT;
                    break;
                case TransferDriver::Stop::Condition:
                case TransferDriver::Stop::Finished:
                    code = driver.Result();
                    break;
            }
        }
        driver.Detach();
        driver_ = nullptr;

        // Close can report a write error that the writes did not, so its result counts before the
        // rename. The descriptor is forgotten either way.
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (code == CURLE_OK && !closed) code = CURLE_WRITE_ERROR;
        // The rename replaces an existing target in one step; until then the old file is
        // untouched.
        if (code == CURLE_OK && std::rename(part_path.c_str(), localPath.c_str()) != 0) code = CURLE_WRITE_ERROR;
        // A failed rename also comes here, with the hidden file still in place to be removed.
        if (code != CURLE_OK) {
            ::unlink(part_path.c_str());
            return Failure(code);
        }
        return {};
    }

private:
    void Configure(const std::string& url, const TransferTimeouts& timeouts) {
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        SetCommonOptions(easy_, timeouts.connect);
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
        // Leaves out "file", so a server cannot redirect the download to a local file, although
        // the caller may name one.
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaximumRedirects);
        // Turns a status of 400 or above into an error; otherwise the server's error page would be
        // saved as the file.
        curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Download Harvexa");
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &SystemDownload::OnData);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        // libcurl leaves progress calls off by default, and without them pause, abort and skip
        // would not reach this transfer.
        curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &SystemDownload::OnProgress);
        curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    }

    SystemDownloadResult Failure(CURLcode code) const {
        // Stays 0 when there is no handle or no response came.
        long status = 0;
        if (easy_ != nullptr) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        return {HResultForCurlError(code, status), curl_easy_strerror(code)};
    }

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
        auto& download = *static_cast<SystemDownload*>(self);
        const std::size_t bytes = size * count;
        // Returning fewer bytes than were offered makes libcurl end the transfer with a write
        // error.
        if (WriteAll(download.fd_, std::string_view(data, bytes)) != 0) return 0;
        download.driver_->NoteActivity();
        return bytes;
    }

    static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto& download = *static_cast<SystemDownload*>(self);
        // Blocks here while the job is paused, which holds the transfer on this thread. A nonzero
        // return makes libcurl abort.
        if (download.control_ != nullptr && !download.control_->PassGate()) return 1;
        download.driver_->NoteActivity();
        const char* location = nullptr;
        // After redirects this is the URL last used, not the one asked for.
        curl_easy_getinfo(download.easy_, CURLINFO_EFFECTIVE_URL, &location);
        const com::HRESULT answer =
            download.callback_.OnProgress(static_cast<std::uint64_t>(now), static_cast<std::uint64_t>(total),
                                          kBindStatusDownloadingData, location != nullptr ? location : "");
        return com::FAILED(answer) ? 1 : 0;
    }

    CBindProgress& callback_;
    TransferControl* control_;
    CURL* easy_ = nullptr;
    TransferDriver* driver_ = nullptr;
    int fd_ = -1;
};

}  // namespace

com::HRESULT CBindProgress::OnProgress(std::uint64_t progress, std::uint64_t maximum, std::uint32_t,
                                       std::string_view statusText) {
    // Abort is tested first, so a pending skip is not consumed by an aborted job.
    if (control_ != nullptr && control_->AbortRequested()) return com::E_ABORT;
    // Taking the skip clears it, so one request ends one file and not the next one too.
    if (control_ != nullptr && control_->TakeSkip()) {
        progress_.Update("Skipping", "Skipping", 0);
        return com::E_ABORT;
    }
    status_text_.assign(statusText);
    progress_text_.SetTotal(maximum);
    // 50 of 200 bytes shows 25 percent; an unknown total arrives as 0 and keeps the bar at 0.
    progress_.Update(status_text_, progress_text_.For(progress), ProgressPercent(progress, maximum));
    return com::S_OK;
}

SystemDownloadResult URLDownloadToFileA(const std::string& url, const std::string& localPath, CBindProgress& callback,
                                        const TransferTimeouts& timeouts) {
    ProcessCurlShare();
    SystemDownload download(callback, callback.Control());
    return download.Run(url, localPath, timeouts);
}

std::string SystemDownloadFailureText(const SystemDownloadResult& result) {
    char code[32];
    // Narrowed to 32 bits unsigned first, so a negative HRESULT is not sign-extended to 16 digits
    // where long has 64 bits: E_ABORT prints as 0x80004004.
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(static_cast<std::uint32_t>(result.result)));
    const std::string message = result.message.empty() ? "No message available." : result.message;
    return "Error IE = " + std::string(code) + "\r\n" + message + "\r\n";
}

}  // namespace harvexa
