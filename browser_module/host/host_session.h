#pragma once

// One connection's COM runtime: the objects a page created (under names the page chose),
// the modules they came from, and the call lists that drive them, run one call at a time
// in order on the caller's thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "browser_module/host/loaded_modules.h"
#include "browser_module/host/window_relay.h"
#include "platform/com/dispatch.h"

namespace harvexa::host {

class HostSession {
public:
    // `send_event` writes a message to the browser that answers no request (false once the
    // browser has gone); modules reach the browser through it.
    explicit HostSession(std::function<bool(const nlohmann::json&)> send_event);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // The answer to one request message (see docs/host-protocol.md); never throws.
    nlohmann::json Answer(std::string_view request);

    // While a call has asked to watch them: the browser entries, when they differ from what
    // this connection was last told.
    std::optional<nlohmann::json> BrowserEntriesChange();

private:
    nlohmann::json RunCall(const nlohmann::json& call);
    nlohmann::json Create(const nlohmann::json& call);
    nlohmann::json Invoke(const nlohmann::json& call);
    nlohmann::json Release(const nlohmann::json& call);
    nlohmann::json WindowAnswer(const nlohmann::json& call);
    nlohmann::json RunButton(const nlohmann::json& call);
    com::IDispatch* FindObject(const nlohmann::json& call, nlohmann::json& failure) const;

    void InstallBrowserSeams(void* module);

    std::function<bool(const nlohmann::json&)> send_event_;
    std::map<std::string, com::IDispatch*> objects_;
    LoadedModules modules_;
    bool watching_browser_entries_ = false;
    nlohmann::json told_browser_entries_;
    // Made when the extension asks this host to carry the main program's window questions.
    std::unique_ptr<WindowRelay> window_relay_;
};

// A message-level error answer: {"id": id, "error": {"code": code, "message": message}}.
nlohmann::json ErrorAnswer(const nlohmann::json& id, std::string_view code, std::string_view message);

}  // namespace harvexa::host
