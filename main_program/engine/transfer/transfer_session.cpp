/*
 * Keeps a session's status text and per-server credentials, overwriting user names and passwords
 * in memory before they are replaced or the session ends.
 */
#include "main_program/engine/transfer/transfer_session.h"

#include <cstring>

namespace harvexa {
namespace {

// The overwrite must precede clear(), which sets the size to 0 and would leave nothing to wipe.
// explicit_bzero is used because a plain memset of dying memory may be optimized away.
void Wipe(std::string& secret) {
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

CTransferSession::CTransferSession(std::string agentName, StatusWindow* statusWindow)
    : agent_name_(std::move(agentName)), status_window_(statusWindow) {}

CTransferSession::~CTransferSession() {
    for (auto& [server, credentials] : credentials_) {
        Wipe(credentials.user);
        Wipe(credentials.password);
    }
}

void CTransferSession::SetStatus(std::string_view text) {
    status_text_.assign(text);
    if (status_window_ != nullptr) status_window_->ShowStatus(status_text_);
}

void CTransferSession::RememberCredentials(const std::string& serverKey, Credentials credentials) {
    // A new server gets an empty entry here, for which both wipes do nothing.
    Credentials& kept = credentials_[serverKey];
    Wipe(kept.user);
    Wipe(kept.password);
    kept = std::move(credentials);
}

const Credentials* CTransferSession::CredentialsFor(const std::string& serverKey) const {
    const auto found = credentials_.find(serverKey);
    return found == credentials_.end() ? nullptr : &found->second;
}

}  // namespace harvexa
