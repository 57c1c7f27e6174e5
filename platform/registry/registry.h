#pragma once

// The registry store: the Windows registry's data model (roots, keys, typed values,
// Win32 error codes) kept in one SQLite file per user. See docs/registry-store.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace harvexa::reg {

enum class Root : std::uint32_t { None = 0, ClassesRoot = 1, CurrentUser = 2, LocalMachine = 3 };

// Value types, numbered as on Windows.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// Win32 error codes the callers test for.
inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorAccessDenied = 5;
inline constexpr long kErrorInvalidHandle = 6;
inline constexpr long kErrorInvalidParameter = 87;
inline constexpr long kErrorBadPathname = 161;
inline constexpr long kErrorMoreData = 234;
inline constexpr long kErrorNoMoreItems = 259;
inline constexpr long kErrorBadKey = 1010;
inline constexpr long kErrorCantOpen = 1011;
inline constexpr long kErrorCantRead = 1012;
inline constexpr long kErrorCantWrite = 1013;
inline constexpr long kErrorRegistryCorrupt = 1015;
inline constexpr long kErrorKeyDeleted = 1018;
inline constexpr long kErrorChildMustBeVolatile = 1021;

// An open key, or one of the predefined root handles below; 0 is no key.
using Hkey = std::uintptr_t;
inline constexpr Hkey kHkeyClassesRoot = 0x80000000u;
inline constexpr Hkey kHkeyCurrentUser = 0x80000001u;
inline constexpr Hkey kHkeyLocalMachine = 0x80000002u;

// The predefined handle of a root; 0 for Root::None.
Hkey RootKey(Root root);

// The store file in use: HARVEXA_REGISTRY, else $XDG_CONFIG_HOME (or ~/.config)
// /KorvoComputers/registry.sqlite.
std::string StorePath();

// The Win32 calls, with the Win32 contract. `subkey` is a backslash-separated path below
// `parent`; an empty one names `parent` itself. Names compare without regard to ASCII case.
long RegOpenKeyEx(Hkey parent, std::string_view subkey, Hkey* result);
// Opens the key, or creates it with every missing parent; `created` tells which happened.
long RegCreateKeyEx(Hkey parent, std::string_view subkey, Hkey* result, bool* created = nullptr);
// `data` null: only `*size` is set. `*size` too small: kErrorMoreData and the needed size.
long RegQueryValueEx(Hkey key, std::string_view name, std::uint32_t* type, void* data,
                     std::uint32_t* size);
long RegSetValueEx(Hkey key, std::string_view name, std::uint32_t type, const void* data,
                   std::uint32_t size);
// RegOpenKeyEx, RegQueryValueEx and RegCloseKey in one transaction: the whole data of value
// `name` of the key `subkey` names below `parent`.
long RegGetValue(Hkey parent, std::string_view subkey, std::string_view name, std::uint32_t* type,
                 std::vector<std::uint8_t>* data);
// RegCreateKeyEx, RegSetValueEx and RegCloseKey in one transaction.
long RegSetKeyValue(Hkey parent, std::string_view subkey, std::string_view name, std::uint32_t type,
                    const void* data, std::uint32_t size);
// Subkeys in name order; kErrorNoMoreItems past the last one.
long RegEnumKey(Hkey key, std::uint32_t index, std::string* name);
// Values in the order they were first set; kErrorNoMoreItems past the last one.
long RegEnumValue(Hkey key, std::uint32_t index, std::string* name, std::uint32_t* type,
                  std::vector<std::uint8_t>* data);
// Fails with kErrorAccessDenied on a key that has subkeys, as Win32 does.
long RegDeleteKey(Hkey parent, std::string_view subkey);
// Deletes the key with all its subkeys and values in one transaction; an empty `subkey`
// empties `parent` (subkeys and values) and keeps it.
long RegDeleteTree(Hkey parent, std::string_view subkey);
long RegDeleteValue(Hkey key, std::string_view name);
long RegCloseKey(Hkey key);

// Closes its key when it goes out of scope.
class ScopedKey {
public:
    ScopedKey() = default;
    ~ScopedKey() { Reset(); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    Hkey get() const { return key_; }
    Hkey* receive() {
        Reset();
        return &key_;
    }
    void Reset() {
        if (key_ != 0) RegCloseKey(key_);
        key_ = 0;
    }

private:
    Hkey key_ = 0;
};

}  // namespace harvexa::reg
