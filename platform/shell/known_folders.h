#pragma once

#include <string>

namespace harvexa {

// Folder paths come without a final '/', unless a name says otherwise.

// The user's home: $HOME, else the account's home directory; "" when neither is known.
std::string HomeFolder();

// What the original used "C:\\" for as a last-resort folder: the home with a final '/'
// ("/" when no home is known).
std::string HomeFolderWithSlash();

enum class FolderCreation { DoNotCreate, Create };

// The documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (else
// ~/.config/user-dirs.dirs), else $HOME/Documents. "" when it cannot be found: no home,
// or the folder does not exist and is not to be (or cannot be) created.
std::string DocumentsFolder(FolderCreation creation);

// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config; "" without a home.
// The folder may not exist yet.
std::string UserConfigFolder();

// Local application data: $XDG_DATA_HOME, else $HOME/.local/share; "" without a home.
// The folder may not exist yet.
std::string LocalAppDataFolder();

// The running executable (/proc/self/exe) and its folder; "" when it cannot be read.
std::string ProgramPath();
std::string ProgramFolder();

// The file of the loaded module (shared object or executable) holding `address`, and its
// folder; "" when the address is in no loaded module.
std::string ModulePath(const void* address);
std::string ModuleFolder(const void* address);

}  // namespace harvexa
