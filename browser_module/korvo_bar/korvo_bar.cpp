/*
 * Ties the control's life to its channel: the constructor loads the options, AttachChannel opens
 * the channel and starts the watchers, and DetachChannel ends both. Page commands go out through
 * the channel and change the display after a successful send. Option changes go to memory and then
 * to the settings key, and need no open channel.
 */
#include "browser_module/korvo_bar/korvo_bar.h"

#include <new>

#include "browser_module/korvo_bar/create_korvo_bar.h"
#include "shared/settings/settings_migration.h"
#include "shared/settings/settings_names.h"

namespace harvexa {

KorvoBar::KorvoBar() : DispatchObject(KorvoBarMembers()) {
    // Has to come before the read, because the options are not read again later and would miss the
    // migrated values.
    MigrateSettingsIfNeeded();
    options_ = ReadBarSettings();
}

// The watchers' lambdas hold this object's address, so they must have stopped before its members
// are destroyed.
KorvoBar::~KorvoBar() { DetachChannel(); }

bool KorvoBar::AttachChannel() {
    if (channel_open_) return true;
    if (!channel_.AttachChannel()) return false;
    const bool followsJobs = watchers_.Add([this](std::stop_token stop) { RunProgressWatcher(stop); });
    // The results of these two are not looked at: the bar can follow jobs without them.
    watchers_.Add([this](std::stop_token stop) { RunErrorWatcher(stop); });
    watchers_.Add([this](std::stop_token stop) { RunWavePathWatcher(stop); });
    channel_open_ = true;
    // The watchers created wait at the gate; without the progress watcher none of them runs.
    if (followsJobs) {
        watchers_.OpenGate();
    } else {
        watchers_.StopAll();
    }
    // True even when the watchers were stopped: the channel is open, so commands can still be
    // sent.
    return true;
}

void KorvoBar::DetachChannel() {
    // Comes before the channel is closed, since running watchers still wait on its objects.
    watchers_.StopAll();
    channel_.DetachChannel();
    channel_open_ = false;
}

void KorvoBar::AbortDownload() {
    if (channel_open_ && channel_.SendAbort()) display_.ShowAborting();
}

void KorvoBar::SkipCurrent() {
    if (channel_open_ && channel_.SendSkip()) display_.ShowSkipping();
}

com::HRESULT KorvoBar::PauseDownload() {
    if (!channel_open_) return com::S_FALSE;
    if (const std::optional<bool> paused = channel_.SendPauseToggle()) display_.ShowPausing(*paused);
    return com::S_OK;
}

void KorvoBar::ExportLinks() {
    if (channel_open_) channel_.RequestExport();
}

void KorvoBar::ShowProgressWindow() {
    if (channel_open_) channel_.RequestShowWindow();
}

void KorvoBar::PutShortOption(std::int16_t BarSettings::*option, std::string_view valueName, std::int16_t value) {
    options_.*option = value;
    StoreShortSetting(valueName, value);
}

void KorvoBar::PutLongOption(std::int32_t BarSettings::*option, std::string_view valueName, std::int32_t value) {
    options_.*option = value;
    StoreLongSetting(valueName, value);
}

void KorvoBar::PutProxyName(std::string_view name) {
    options_.proxyName = name;
    StoreTextSetting(settings::kProxyName, name);
}

com::HRESULT CreateKorvoBar(const com::IID& iid, void** object) {
    if (object == nullptr) return com::E_POINTER;
    *object = nullptr;
    KorvoBar* bar = nullptr;
    // No exception may cross into the host.
    try {
        bar = new KorvoBar();
    } catch (const std::bad_alloc&) {
        return com::E_OUTOFMEMORY;
    } catch (...) {
        return com::E_FAIL;
    }
    // This reference keeps the object alive during QueryInterface. After Release a granted iid
    // leaves the caller's one reference, and a refused one destroys the object.
    bar->AddRef();
    const com::HRESULT hr = bar->QueryInterface(iid, object);
    bar->Release();
    return hr;
}

}  // namespace harvexa
