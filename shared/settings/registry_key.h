#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/registry/registry.h"

namespace harvexa {

// Access to one registry key. Every call is one transaction on the store that finds the key
// by its path and does its one access: nothing is held open between calls, and a read sees
// every write committed before it, from any process.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(reg::Root root, std::string path) : root_(root), path_(std::move(path)) {}

    void SetRoot(reg::Root root) { root_ = root; }
    void SetPath(std::string path) { path_ = std::move(path); }
    reg::Root root() const { return root_; }
    const std::string& path() const { return path_; }

    // `fallback` on any failure; 0 / "" when no root is set.
    std::uint32_t ReadDword(std::string_view name, std::uint32_t fallback) const;
    std::string ReadString(std::string_view name, std::string_view fallback) const;
    // Creates the key and its missing parents when needed; true when written.
    bool WriteDword(std::string_view name, std::uint32_t value) const;
    bool WriteString(std::string_view name, std::string_view text) const;

    static std::uint32_t ReadDword(reg::Root root, std::string_view path, std::string_view name,
                                   std::uint32_t fallback);
    static std::string ReadString(reg::Root root, std::string_view path, std::string_view name,
                                  std::string_view fallback);
    static bool WriteDword(reg::Root root, std::string_view path, std::string_view name,
                           std::uint32_t value);
    static bool WriteString(reg::Root root, std::string_view path, std::string_view name,
                            std::string_view text);

    // Deletes root\path with all its subkeys; a platform error code (0 on success).
    static long DeleteKeyTree(reg::Root root, std::string_view path);
    long DeleteKeyTree() const { return DeleteKeyTree(root_, path_); }

private:
    static long DeleteKeyTree(reg::Hkey parent, std::string_view path);

    reg::Root root_ = reg::Root::None;
    std::string path_;
};

}  // namespace harvexa
