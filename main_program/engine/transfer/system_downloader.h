#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main_program/engine/transfer/progress_sink.h"
#include "main_program/engine/transfer/progress_text.h"
#include "main_program/engine/transfer/transfer_control.h"
#include "main_program/engine/transfer/transfer_session.h"
#include "platform/com/hresult.h"

namespace harvexa {

// The binding status sent with every progress notification: data is being downloaded.
inline constexpr std::uint32_t kBindStatusDownloadingData = 5;

// The system downloader's progress callback, bound to the progress window for one call.
class CBindProgress {
public:
    CBindProgress(ProgressSink& progress, TransferControl* control) : progress_(progress), control_(control) {}

    // S_OK to go on; E_ABORT when the job is aborted or the file is to be skipped.
    com::HRESULT OnProgress(std::uint64_t progress, std::uint64_t maximum, std::uint32_t statusCode,
                            std::string_view statusText);

    TransferControl* Control() const { return control_; }

private:
    ProgressSink& progress_;
    TransferControl* control_;
    std::string status_text_;
    ProgressText progress_text_;
};

struct SystemDownloadResult {
    com::HRESULT result = com::S_OK;
    // libcurl's text for the failure; "" on success.
    std::string message;

    bool Succeeded() const { return com::SUCCEEDED(result); }
};

// Fetches `url` (http, https, ftp or file) into `localPath`, following redirects itself,
// with no resume and no headers of the program's own. The file is written beside the
// target under a hidden name and takes the target's name only once complete, so a failed
// download leaves no partial file and an existing file as it was.
SystemDownloadResult URLDownloadToFileA(const std::string& url, const std::string& localPath, CBindProgress& callback,
                                        const TransferTimeouts& timeouts = {});

// What the job records for a failed system download: "Error IE = 0x%08lX\r\n" with the
// result, then the message and "\r\n" (or "No message available.\r\n").
std::string SystemDownloadFailureText(const SystemDownloadResult& result);

}  // namespace harvexa
