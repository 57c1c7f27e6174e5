#pragma once

#include <string>

#include <curl/curl.h>

namespace harvexa::test {

struct CurlRequest {
    explicit CurlRequest(std::string url) : url(std::move(url)) {}
    CurlRequest& Range(std::string value) { range = std::move(value); return *this; }
    CurlRequest& CaFile(std::string value) { ca_file = std::move(value); return *this; }
    CurlRequest& Proxy(std::string value) { proxy = std::move(value); return *this; }
    CurlRequest& UserPassword(std::string value) { user_password = std::move(value); return *this; }
    CurlRequest& ProxyUserPassword(std::string value) { proxy_user_password = std::move(value); return *this; }
    CurlRequest& Referer(std::string value) { referer = std::move(value); return *this; }
    CurlRequest& UserAgent(std::string value) { user_agent = std::move(value); return *this; }

    std::string url;
    std::string range;          // "1000-" or "100-199"; empty for none
    std::string ca_file;        // trusted certificates; empty for the system's
    std::string proxy;          // "host:port"; empty for none (the environment's proxy is ignored)
    std::string user_password;  // "user:password" for basic auth; empty for none
    std::string proxy_user_password;
    std::string referer;
    std::string user_agent;
};

struct CurlReply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::string location;  // the Location header, empty when absent
    long new_connections = 0;
};

// A plain libcurl client; requests made with one client share its connections.
class CurlClient {
public:
    CurlClient();
    ~CurlClient();
    CurlClient(const CurlClient&) = delete;
    CurlClient& operator=(const CurlClient&) = delete;

    CurlReply Get(const CurlRequest& request);

private:
    CURL* handle_;
};

}  // namespace harvexa::test
