/*
 * Pins the text that StatusCodeText gives for an HTTP status code. One table lists the codes that
 * have a text of their own, the other picks codes that fall back to a general text with the number
 * in it. Both tests walk their table and compare whole strings, so the prefix and the number are
 * checked along with the wording. Such a text can serve as the reason of an error log row, as the
 * 404 text does in error_log_test.cpp.
 */
#include <gtest/gtest.h>

#include "shared/error_log/status_code_text.h"

namespace harvexa {
namespace {

// The code is signed, so that -1 can be passed as well.
struct StatusCase {
    long code;
    const char* text;
};

// Spelling and punctuation count as part of the expected text, so a change of wording in
// StatusCodeText has to be made here too.
TEST(StatusCodeText, EveryKnownCodeHasItsTextWordForWord) {
    const StatusCase kCases[] = {
        {100, "Status Code 100: OK to continue with request"},
        {101, "Status Code 101: server has switched protocols in upgrade header"},
        {200, "Status Code 200: request completed"},
        {201, "Status Code 201: object created, reason = new URI"},
        {202, "Status Code 202: async completion (TBS)"},
        {203, "Status Code 203: partial completion"},
        {204, "Status Code 204: no info to return"},
        {205, "Status Code 205: request completed, but clear form"},
        {206, "Status Code 206: partial GET furfilled"},
        {300, "Status Code 300: server couldn't decide what to return"},
        {301, "Status Code 301: object permanently moved"},
        {302, "Status Code 302: object temporarily moved"},
        {303, "Status Code 303: redirection w/ new access method"},
        {304, "Status Code 304: if-modified-since was not modified"},
        {305, "Status Code 305: redirection to proxy, location header specifies proxy to use"},
        {307, "Status Code 307: HTTP/1.1: keep same verb"},
        {400, "Status Code 400: invalid syntax"},
        {401, "Status Code 401: access denied"},
        {402, "Status Code 402: payment required"},
        {403, "Status Code 403: request forbidden"},
        {404, "Status Code 404: object not found"},
        {405, "Status Code 405: method is not allowed"},
        {406, "Status Code 406: no response acceptable to client found"},
        {407, "Status Code 407: proxy authentication required"},
        {408, "Status Code 408: server timed out waiting for request"},
        {409, "Status Code 409: user should resubmit with more info"},
        {410, "Status Code 410: the resource is no longer available"},
        {411, "Status Code 411: the server refused to accept request w/o a length"},
        {412, "Status Code 412: precondition given in request failed"},
        {413, "Status Code 413: request entity was too large"},
        {414, "Status Code 414: request URL too long"},
        {415, "Status Code 415: unsupported media type"},
        {500, "Status Code 500: internal server error"},
        {501, "Status Code 501: required not supported"},
        {502, "Status Code 502: error response received from gateway"},
        {503, "Status Code 503: temporarily overloaded"},
        {504, "Status Code 504: timed out waiting for gateway"},
        {505, "Status Code 505: HTTP version not supported"},
    };
    for (const auto& c : kCases) {
        // Adds the code to a failure message, as the loop would otherwise not show which entry
        // failed.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.text, StatusCodeText(c.code));
    }
}

TEST(StatusCodeText, OtherCodesAreUnknown) {
    // 306 lies in the gap between 305 and 307, and 416 directly follows the last known 4xx code,
    // so a lookup by range instead of by exact code would fail. 0 and -1 are no HTTP codes at all,
    // and the minus sign is kept in the text.
    const StatusCase kCases[] = {
        {306, "Unknown return code 306"},
        {416, "Unknown return code 416"},
        {0, "Unknown return code 0"},
        {-1, "Unknown return code -1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.text, StatusCodeText(c.code));
    }
}

}  // namespace
}  // namespace harvexa
