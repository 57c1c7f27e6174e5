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
inline constexpr long kErrorMoreData = 234;
inline constexpr long kErrorNoMoreItems = 259;
inline constexpr long kErrorBadKey = 1010;
inline constexpr long kErrorCantOpen = 1011;
inline constexpr long kErrorCantRead = 1012;
inline constexpr long kErrorCantWrite = 1013;
inline constexpr long kErrorRegistryCorrupt = 1015;
inline constexpr long kErrorKeyDeleted = 1018;
inline constexpr long kErrorChildMustBeVolatile = 1021;

}  // namespace harvexa::reg
