#pragma once

#include <string>
#include <vector>

namespace harvexa::app {

inline constexpr const char* kTellAFriendSubject = "Download Harvexa";
inline constexpr const char* kMailProgramMissing = "Unable to start the mail program xdg-email";

// The desktop's mail composer, started with a recommendation of the program: an
// argument vector for xdg-email, no recipient (the user chooses the friend).
std::vector<std::string> TellAFriendMailCommand();

}  // namespace harvexa::app
