/*
 * Downloads one entry and reduces the result to an outcome, a byte count and an error text.
 * FetchEntry chooses between two ways: the system downloader, which knows nothing of resume,
 * referer or proxy settings here, and the built-in transfer, which is set up completely before its
 * Fetch call. Both report to the same progress sink and receive the same control, so an abort
 * reaches either.
 */
#include "main_program/engine/job/entry_fetch.h"

#include <sys/stat.h>

#include "main_program/engine/job/job_texts.h"
#include "shared/text/ascii_text.h"
#include "main_program/engine/transfer/file_transfer.h"
#include "main_program/engine/transfer/system_downloader.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/short_setting.h"

namespace harvexa {
namespace {

using Outcome = EntryFetchResult::Outcome;

bool IsFileUrl(std::string_view url) {
    static constexpr std::string_view kFileScheme = "file://";
    // substr stops at the end of a shorter URL, which then compares unequal.
    return ascii::EqualsIgnoringCase(url.substr(0, kFileScheme.size()), kFileScheme);
}

bool EntryExists(const std::string& path) {
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // gone.
    struct stat file {};
    return lstat(path.c_str(), &file) == 0;
}

std::uint64_t FileSize(const std::string& path) {
    struct stat file {};
    // stat follows links and gives the size of the target; a file that cannot be examined counts
    // as 0 bytes.
    return stat(path.c_str(), &file) == 0 ? static_cast<std::uint64_t>(file.st_size) : 0;
}

EntryFetchResult FetchWithSystemDownloader(const EntryFetch& fetch) {
    CBindProgress callback(fetch.progress, &fetch.control);
    const SystemDownloadResult result = URLDownloadToFileA(fetch.entry.url, fetch.entry.local_path, callback);
    // Tested before the result, so that an aborted download is not reported as a failure with an
    // error text.
    if (fetch.control.AbortRequested()) return {Outcome::Aborted, 0, {}};
    // The byte count is the finished file's size on disk, while the built-in transfer reports its
    // own count.
    if (result.Succeeded()) return {Outcome::Done, FileSize(fetch.entry.local_path), {}};
    return {Outcome::Failed, 0, SystemDownloadFailureText(result)};
}

EntryFetchResult FetchWithTransfer(const EntryFetch& fetch) {
    const RegistryKey key = SettingsKey();
    CFileTransfer transfer;
    const auto proxy_port = static_cast<std::uint16_t>(settings::ShortFromStored(key.ReadDword(settings::kProxyPort, settings::kDefaultProxyPort)));
    ApplyProxyType(transfer, key.ReadDword(settings::kProxyType, settings::kDefaultProxyType),
                   key.ReadString(settings::kProxyName, ""), proxy_port);
    transfer.CreateSession(kJobAgentName, fetch.status_window);
    // The file may have vanished since the policy decided; the download then starts from the
    // beginning.
    if (fetch.resume && EntryExists(fetch.entry.local_path)) {
        transfer.SetResume();
    } else {
        transfer.ClearResume();
    }
    transfer.SetReferer(fetch.entry.referer);
    transfer.SetControl(&fetch.control);
    transfer.SetCredentialPrompt(fetch.credential_prompt);
    switch (transfer.Fetch(fetch.entry.url, fetch.entry.local_path, fetch.progress)) {
        case FetchOutcome::Done:
            return {Outcome::Done, transfer.BytesSoFar(), {}};
        case FetchOutcome::Skipped:
            return {Outcome::Skipped, 0, {}};
        case FetchOutcome::Aborted:
            return {Outcome::Aborted, 0, {}};
        case FetchOutcome::Failed:
            break;
    }
    // The local file's own message when the local file failed, else the status text.
    return {Outcome::Failed, 0, transfer.FailureReason()};
}

}  // namespace

EntryFetchResult FetchEntry(const EntryFetch& fetch) {
    std::uint32_t download_type = SettingsKey().ReadDword(settings::kDownloadType, settings::kDefaultDownloadType);
    // Percent 0 puts the bar back from the previous file's position before either way begins.
    fetch.progress.Update(fetch.entry.url, fetch.entry.local_path, 0);
    // The built-in transfer is bypassed for these URLs whatever the setting says.
    if (IsFileUrl(fetch.entry.url)) download_type = 1;
    if (download_type == 1) return FetchWithSystemDownloader(fetch);
    return FetchWithTransfer(fetch);
}

}  // namespace harvexa
