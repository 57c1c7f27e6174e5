/*
 * Reads, writes and deletes registry data through one-shot calls taking a root and a path. The
 * static functions do the work, and the member versions pass in the object's stored root and path.
 * Numbers and texts are turned into raw bytes and back here, without a check of the stored type on
 * reading. Reads from an unset root give 0 or an empty text instead of the fallback, while writes
 * and deletions refuse a root without a handle.
 */
#include "shared/settings/registry_key.h"

#include <vector>

namespace harvexa {

std::uint32_t RegistryKey::ReadDword(reg::Root root, std::string_view path, std::string_view name,
                                     std::uint32_t fallback) {
    if (root == reg::Root::None) return 0;
    std::vector<std::uint8_t> bytes;
    // More than four bytes count as a failed read, which also keeps the shift below under 32 bits.
    if (reg::RegGetValue(reg::RootKey(root), path, name, nullptr, &bytes) != reg::kErrorSuccess || bytes.size() > 4) {
        return fallback;
    }
    // The type is not checked: up to four raw bytes are the number, little-endian.
    std::uint32_t value = 0;
    // Missing high bytes count as zero: 90 1F gives 0x1F90, which is 8080, and empty data gives 0,
    // not the fallback.
    for (std::size_t i = 0; i < bytes.size(); ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
}

std::string RegistryKey::ReadString(reg::Root root, std::string_view path, std::string_view name,
                                    std::string_view fallback) {
    if (root == reg::Root::None) return "";
    std::vector<std::uint8_t> bytes;
    if (reg::RegGetValue(reg::RootKey(root), path, name, nullptr, &bytes) != reg::kErrorSuccess) {
        return std::string(fallback);
    }
    // The text ends at its first NUL, or at the end of data stored without one.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::string(text.substr(0, text.find('\0')));
}

bool RegistryKey::WriteDword(reg::Root root, std::string_view path, std::string_view name, std::uint32_t value) {
    const reg::Hkey parent = reg::RootKey(root);
    if (parent == 0) return false;
    // Lowest byte first on any machine, the mirror of ReadDword: 8080 is stored as 90 1F 00 00.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return reg::RegSetKeyValue(parent, path, name, reg::kRegDword, bytes, sizeof bytes) == reg::kErrorSuccess;
}

bool RegistryKey::WriteString(reg::Root root, std::string_view path, std::string_view name, std::string_view text) {
    const reg::Hkey parent = reg::RootKey(root);
    if (parent == 0) return false;
    std::string stored(text);
    // The NUL is part of the stored size, so "abc" takes 4 bytes; ReadString cuts it off again.
    stored.push_back('\0');
    return reg::RegSetKeyValue(parent, path, name, reg::kRegSz, stored.data(),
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
    // Index 0 is asked for each time because deleting the child just found moves the next one up;
    // counting upwards would skip children. The first child that fails ends the whole deletion,
    // and subkeys already deleted stay deleted.
    while ((error = reg::RegEnumKey(key.get(), 0, &name)) == reg::kErrorSuccess) {
        if (const long failed = DeleteKeyTree(key.get(), name); failed != reg::kErrorSuccess) return failed;
    }
    // The key itself goes last, once the enumeration has run out of children; an enumeration error
    // other than these two is returned with the key left in place.
    if (error == reg::kErrorNoMoreItems || error == reg::kErrorBadKey) error = reg::RegDeleteKey(parent, path);
    return error;
}

}  // namespace harvexa
