#pragma once

#include <string_view>

namespace harvexa {

// Asks the user whether to go on with a server whose certificate was issued by an
// authority the system does not know (the platform's error 12045).
class CertificatePrompt {
public:
    virtual ~CertificatePrompt() = default;

    // `server` is "host:port", `problem` the verifier's message. True to trust the
    // certificate of that server for the rest of the session.
    virtual bool AcceptUnknownCertificate(std::string_view server, std::string_view problem) = 0;
};

}  // namespace harvexa
