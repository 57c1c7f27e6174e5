#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace harvexa {

// What the user entered for a server that asked for a password. Kept in memory by the
// session that asked for it and wiped with it; never written anywhere.
struct Credentials {
    std::string user;
    std::string password;
};

// Asks the user for a user name and password when a server answers 401.
class CredentialPrompt {
public:
    virtual ~CredentialPrompt() = default;

    // `server` is "host:port", `realm` the realm the server named ("" when none).
    // No value when the user cancels.
    virtual std::optional<Credentials> AskCredentials(std::string_view server, std::string_view realm) = 0;
};

}  // namespace harvexa
