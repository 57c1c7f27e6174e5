#pragma once

namespace harvexa {

enum class StartupPath { LinkPicker, AboutBox, TellAFriend };

// The main program's command line: exactly one argument "-a" or "-tell" (case-sensitive,
// nothing added) picks the about box or the mail; anything else starts the link picker.
StartupPath ChooseStartupPath(int argc, const char* const* argv);

}  // namespace harvexa
