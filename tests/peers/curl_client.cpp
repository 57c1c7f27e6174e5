/*
 * Performs one GET at a time through a single libcurl easy handle and collects body, status and
 * redirect target in a reply. Redirects are not followed, so a 3xx answer reaches the caller with
 * its Location value.
 */
#include "tests/peers/curl_client.h"

#include <stdexcept>
#include <strings.h>

namespace harvexa::test {

namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    // libcurl delivers the body in pieces, so each is appended; returning a count other than the
    // one received would abort the transfer.
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

size_t KeepLocation(char* data, size_t size, size_t count, void* location) {
    const std::string line(data, size * count);
    const std::string name = "location:";
    if (line.size() > name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
        // For "Location: /a\r\n" start is 10 and end is 11, which keeps the two characters "/a".
        const auto start = line.find_first_not_of(' ', name.size());
        const auto end = line.find_last_not_of("\r\n");
        *static_cast<std::string*>(location) = line.substr(start, end + 1 - start);
    }
    return size * count;
}

void SetIfGiven(CURL* handle, CURLoption option, const std::string& value) {
    if (!value.empty()) curl_easy_setopt(handle, option, value.c_str());
}

}  // namespace

CurlClient::CurlClient() : handle_(curl_easy_init()) {
    if (handle_ == nullptr) throw std::runtime_error("curl_easy_init failed");
}

CurlClient::~CurlClient() { curl_easy_cleanup(handle_); }

CurlReply CurlClient::Get(const CurlRequest& request) {
    CurlReply reply;
    // Clears the options of the previous request, such as a range or password, but keeps open
    // connections for reuse.
    curl_easy_reset(handle_);
    curl_easy_setopt(handle_, CURLOPT_URL, request.url.c_str());
    // Set even when empty, because an empty string turns off proxies from the environment while an
    // unset option would not.
    curl_easy_setopt(handle_, CURLOPT_PROXY, request.proxy.c_str());
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, KeepLocation);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, &reply.location);
    SetIfGiven(handle_, CURLOPT_RANGE, request.range);
    SetIfGiven(handle_, CURLOPT_CAINFO, request.ca_file);
    SetIfGiven(handle_, CURLOPT_USERPWD, request.user_password);
    SetIfGiven(handle_, CURLOPT_PROXYUSERPWD, request.proxy_user_password);
    SetIfGiven(handle_, CURLOPT_REFERER, request.referer);
    SetIfGiven(handle_, CURLOPT_USERAGENT, request.user_agent);
    // A failed transfer is reported through code and does not throw; status stays 0 if no response
    // arrived.
    reply.code = curl_easy_perform(handle_);
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_getinfo(handle_, CURLINFO_NUM_CONNECTS, &reply.new_connections);
    return reply;
}

}  // namespace harvexa::test
