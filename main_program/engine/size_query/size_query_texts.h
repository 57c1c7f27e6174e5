/*
 * Holds the wording for the outcomes of a row's check, apart from the code that chooses between
 * them.
 */
#pragma once

namespace harvexa::size_query_text {

// The "Size" column texts the size query writes.
inline constexpr const char* kChecking = "Checking...";
inline constexpr const char* kUnknown = "Unknown";
inline constexpr const char* kAddressError = "Adress error";
inline constexpr const char* kFileNotFound = "File Not Found";
// Filled in by snprintf with an int, so the placeholder must stay a %d: 404 gives "Error: 404".
inline constexpr const char* kErrorStatusFormat = "Error: %d";
inline constexpr const char* kNoNewLocation = "Error: Site redirects with no new location";
inline constexpr const char* kRedirectNotParsed = "Error: the redirected URL could not be parsed.";
inline constexpr const char* kRedirectNotHttp = "Error: the redirected URL does not reference a HTTP resource.";
// Shown when a row's check threw; the exception's own message is dropped.
inline constexpr const char* kUnknownError = "Unknown Error";

}  // namespace harvexa::size_query_text
