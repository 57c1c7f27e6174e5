#pragma once

#include <string>

namespace harvexa {

// The log reason for an HTTP status code, "Status Code 404: object not found"; codes
// without a text give "Unknown return code 299".
std::string StatusCodeText(long code);

}  // namespace harvexa
