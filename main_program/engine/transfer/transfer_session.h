#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "main_program/engine/transfer/credential_prompt.h"
#include "main_program/engine/transfer/status_window.h"

namespace harvexa {

// How long a transfer waits for a server: to connect, and for the next byte of an answer.
struct TransferTimeouts {
    std::chrono::milliseconds connect{60000};
    std::chrono::milliseconds stall{60000};
};

// The internet session of one file (or of one size query): agent name, proxy choice,
// time-outs, the status text and what the user granted during the session (credentials
// and trusted certificates, per server). Connections come from the process's pool.
class CTransferSession {
public:
    CTransferSession(std::string agentName, StatusWindow* statusWindow);
    ~CTransferSession();
    CTransferSession(const CTransferSession&) = delete;
    CTransferSession& operator=(const CTransferSession&) = delete;

    const std::string& AgentName() const { return agent_name_; }

    // Stores the text and shows it in the status window at once, when one is attached.
    void SetStatus(std::string_view text);
    const std::string& StatusText() const { return status_text_; }

    // Preconfigured: the desktop's proxy variables (http_proxy, https_proxy, no_proxy).
    // Named: every request through "host:port", with no bypass list.
    void UsePreconfiguredProxy() { named_proxy_.clear(); use_named_proxy_ = false; }
    void UseNamedProxy(std::string hostAndPort) { named_proxy_ = std::move(hostAndPort); use_named_proxy_ = true; }
    bool UsesNamedProxy() const { return use_named_proxy_; }
    const std::string& NamedProxy() const { return named_proxy_; }

    void SetTimeouts(TransferTimeouts timeouts) { timeouts_ = timeouts; }
    const TransferTimeouts& Timeouts() const { return timeouts_; }

    // Keyed by "host:port"; sent with every later request of the session to that server.
    void RememberCredentials(const std::string& serverKey, Credentials credentials);
    const Credentials* CredentialsFor(const std::string& serverKey) const;

    void TrustCertificateOf(const std::string& serverKey) { trusted_servers_.insert(serverKey); }
    bool TrustsCertificateOf(const std::string& serverKey) const { return trusted_servers_.count(serverKey) != 0; }

private:
    std::string agent_name_;
    StatusWindow* status_window_;
    std::string status_text_;
    bool use_named_proxy_ = false;
    std::string named_proxy_;
    TransferTimeouts timeouts_;
    std::map<std::string, Credentials> credentials_;
    std::set<std::string> trusted_servers_;
};

}  // namespace harvexa
