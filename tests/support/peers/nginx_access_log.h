#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace harvexa::test {

// One request as nginx logged it once it had answered it. Header fields are empty when the
// request did not carry the header.
struct NginxRequest {
    std::string scheme;  // "http" or "https"
    std::string method;
    std::string target;    // path and query as the client sent them
    std::string protocol;  // "HTTP/1.1"
    int status = 0;
    std::string range;
    std::string referer;
    std::string user_agent;
    std::string accept;
    std::string user;  // basic-auth user name
    std::uint64_t body_bytes = 0;
    std::uint64_t connection = 0;          // nginx's serial number: one kept-alive connection, one number
    std::uint64_t connection_request = 0;  // 1 for the first request on its connection
};

// The log_format the peer configures; ParseNginxAccessLog reads it back.
extern const char* const kNginxAccessLogFormat;

std::vector<NginxRequest> ParseNginxAccessLog(const std::string& text);

}  // namespace harvexa::test
