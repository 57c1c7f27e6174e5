#pragma once

#include <functional>
#include <optional>
#include <string>

namespace harvexa::test {

// Runs `probe` in a forked child for which the store file at `store_path` (the one
// HARVEXA_REGISTRY names) exists but cannot be opened: the file gets mode 000 and its folder
// 0711, and a child of root, whom file modes do not stop, drops to user and group 65534
// first. Returns what `probe` returned, or nothing when the child could not be brought to
// that state (then the caller skips). The modes are put back afterwards.
std::optional<std::string> ProbeUnreadableStore(const std::string& store_path, const std::function<std::string()>& probe);

// Runs `probe` as above for a store file that can be read and written but sits in a folder
// where no file can be made (mode 0555, the file's own mode left alone), as for a user whose
// configuration folder was made read-only. For a child of root both first belong to user and
// group 65534. Owners and modes are put back afterwards.
std::optional<std::string> ProbeStoreInReadOnlyFolder(const std::string& store_path,
                                                      const std::function<std::string()>& probe);

}  // namespace harvexa::test
