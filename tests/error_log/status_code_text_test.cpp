#include <gtest/gtest.h>

#include "shared/error_log/status_code_text.h"

namespace harvexa {
namespace {

struct StatusCase {
    long code;
    const char* text;
};

TEST(StatusCodeText, KnownCodesAndTheRest) {
    const StatusCase kCases[] = {
        {100, "Status Code 100: OK to continue with request"},
        {206, "Status Code 206: partial GET furfilled"},
        {307, "Status Code 307: HTTP/1.1: keep same verb"},
        {404, "Status Code 404: object not found"},
        {411, "Status Code 411: the server refused to accept request w/o a length"},
        {505, "Status Code 505: HTTP version not supported"},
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
