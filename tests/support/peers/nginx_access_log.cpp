/*
 * Defines the log format for nginx and reads lines written in it back into NginxRequest records.
 * Each complete line is split at its tabs and then unescaped field by field, so the format string,
 * kFieldCount and the indexes in ParseNginxAccessLog have to change together.
 */
#include "tests/support/peers/nginx_access_log.h"

#include <sstream>

namespace harvexa::test {

// Tab-separated, so no field can shift another: nginx writes control characters, '"' and '\'
// in values as \xHH, and an empty value as "-".
const char* const kNginxAccessLogFormat =
    "$scheme\\t$request_method\\t$request_uri\\t$server_protocol\\t$status\\t$http_range\\t$http_referer\\t"
    "$http_user_agent\\t$http_accept\\t$remote_user\\t$body_bytes_sent\\t$connection\\t$connection_requests";

namespace {

// The number of variables in kNginxAccessLogFormat.
constexpr std::size_t kFieldCount = 13;

// Turns a\x22b back into a"b and a lone "-" into an empty string. A backslash without an x and two
// further characters behind it is copied as it is.
std::string Unescaped(const std::string& field) {
    if (field == "-") return {};
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x') {
            text += static_cast<char>(std::stoi(field.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    // The last field has no tab after it, so a line with 12 tabs gives 13 fields.
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

// Keeps the order of the log. Text without any line feed gives an empty result, because rfind then
// returns npos and adding 1 wraps to a length of 0.
std::vector<NginxRequest> ParseNginxAccessLog(const std::string& text) {
    std::vector<NginxRequest> requests;
    // A line nginx is still writing has no line feed yet.
    std::istringstream lines(text.substr(0, text.rfind('\n') + 1));
    for (std::string line; std::getline(lines, line);) {
        // Splitting comes before unescaping, so a tab inside a value, logged as \x09, cannot be
        // taken for a separator.
        const auto f = SplitFields(line);
        if (f.size() != kFieldCount) continue;
        NginxRequest request;
        request.scheme = f[0];
        request.method = Unescaped(f[1]);
        request.target = Unescaped(f[2]);
        request.protocol = Unescaped(f[3]);
        request.status = std::stoi(f[4]);
        request.range = Unescaped(f[5]);
        request.referer = Unescaped(f[6]);
        request.user_agent = Unescaped(f[7]);
        request.accept = Unescaped(f[8]);
        request.user = Unescaped(f[9]);
        request.body_bytes = std::stoull(f[10]);
        request.connection = std::stoull(f[11]);
        request.connection_request = std::stoull(f[12]);
        requests.push_back(std::move(request));
    }
    return requests;
}

}  // namespace harvexa::test
