#include "shared/settings/registry_key.h"

#include <vector>

namespace harvexa {
namespace {

constexpr int kReadAttempts = 3;

long OpenForReading(reg::Root root, std::string_view path, reg::ScopedKey* key) {
    const reg::Hkey parent = reg::RootKey(root);
    if (parent == 0) return reg::kErrorInvalidHandle;
    return reg::RegOpenKeyEx(parent, path, key->receive());
}

long OpenForWriting(reg::Root root, std::string_view path, reg::ScopedKey* key) {
    const reg::Hkey parent = reg::RootKey(root);
    if (parent == 0) return reg::kErrorInvalidHandle;
    return reg::RegCreateKeyEx(parent, path, key->receive());
}

}  // namespace

std::uint32_t RegistryKey::ReadDword(reg::Root root, std::string_view path, std::string_view name,
                                     std::uint32_t fallback) {
    if (root == reg::Root::None) return 0;
    reg::ScopedKey key;
    if (OpenForReading(root, path, &key) != reg::kErrorSuccess) return fallback;
    std::uint8_t bytes[4] = {};
    std::uint32_t size = sizeof bytes;
    if (reg::RegQueryValueEx(key.get(), name, nullptr, bytes, &size) != reg::kErrorSuccess) return fallback;
    // The type is not checked: up to four raw bytes are the number, little-endian.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::string RegistryKey::ReadString(reg::Root root, std::string_view path, std::string_view name,
                                    std::string_view fallback) {
    if (root == reg::Root::None) return "";
    reg::ScopedKey key;
    if (OpenForReading(root, path, &key) != reg::kErrorSuccess) return std::string(fallback);
    // Another process may grow the value between the size query and the read: ask again.
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        std::uint32_t size = 0;
        if (reg::RegQueryValueEx(key.get(), name, nullptr, nullptr, &size) != reg::kErrorSuccess) break;
        std::vector<char> bytes(size);
        const long error = reg::RegQueryValueEx(key.get(), name, nullptr, bytes.data(), &size);
        if (error == reg::kErrorMoreData) continue;
        if (error != reg::kErrorSuccess) break;
        // The text ends at its first NUL, or at the end of data stored without one.
        const std::string_view text(bytes.data(), size);
        return std::string(text.substr(0, text.find('\0')));
    }
    return std::string(fallback);
}

bool RegistryKey::WriteDword(reg::Root root, std::string_view path, std::string_view name, std::uint32_t value) {
    reg::ScopedKey key;
    if (OpenForWriting(root, path, &key) != reg::kErrorSuccess) return false;
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return reg::RegSetValueEx(key.get(), name, reg::kRegDword, bytes, sizeof bytes) == reg::kErrorSuccess;
}

bool RegistryKey::WriteString(reg::Root root, std::string_view path, std::string_view name, std::string_view text) {
    reg::ScopedKey key;
    if (OpenForWriting(root, path, &key) != reg::kErrorSuccess) return false;
    std::string stored(text);
    stored.push_back('\0');
    return reg::RegSetValueEx(key.get(), name, reg::kRegSz, stored.data(),
                              static_cast<std::uint32_t>(stored.size())) == reg::kErrorSuccess;
}

std::uint32_t RegistryKey::ReadDword(std::string_view name, std::uint32_t fallback) const {
    return ReadDword(root_, path_, name, fallback);
}

std::string RegistryKey::ReadString(std::string_view name, std::string_view fallback) const {
    return ReadString(root_, path_, name, fallback);
}

bool RegistryKey::WriteDword(std::string_view name, std::uint32_t value) const {
    return WriteDword(root_, path_, name, value);
}

bool RegistryKey::WriteString(std::string_view name, std::string_view text) const {
    return WriteString(root_, path_, name, text);
}

long RegistryKey::DeleteKeyTree(reg::Root root, std::string_view path) {
    const reg::Hkey parent = reg::RootKey(root);
    if (parent == 0) return reg::kErrorInvalidHandle;
    return DeleteKeyTree(parent, path);
}

long RegistryKey::DeleteKeyTree(reg::Hkey parent, std::string_view path) {
    reg::ScopedKey key;
    if (const long error = reg::RegOpenKeyEx(parent, path, key.receive()); error != reg::kErrorSuccess) return error;
    std::string name;
    long error = reg::kErrorSuccess;
    while ((error = reg::RegEnumKey(key.get(), 0, &name)) == reg::kErrorSuccess) {
        if (const long failed = DeleteKeyTree(key.get(), name); failed != reg::kErrorSuccess) return failed;
    }
    if (error == reg::kErrorNoMoreItems || error == reg::kErrorBadKey) error = reg::RegDeleteKey(parent, path);
    return error;
}

}  // namespace harvexa
