/*
 * Gives everything that reads, writes or migrates settings one shared spelling of key paths, value
 * names and defaults. Changing a name string cuts readers off from values already stored under the
 * old one, and they would get their defaults instead.
 */
#pragma once

#include <cstdint>
#include <string>

// The settings key and the names of its values, spelled exactly as stored (blanks and
// letter case included). Defaults that depend on the reader live with that reader.
namespace harvexa::settings {

// The same key that AppProfile reaches from kProfileRegistryKey and kProfileSection when no
// profile name is set. The three must change together, or the two routes would read and write
// different keys.
inline constexpr const char* kSettingsKeyPath = "Software\\KorvoComputers\\Download Harvexa\\2.2";
inline constexpr const char* kProfileRegistryKey = "KorvoComputers\\Download Harvexa";
inline constexpr const char* kProfileSection = "2.2";

// Migration deletes all four trees with their subkeys, whichever one it copied from, so none of
// them may be the current settings key or a parent of it.
inline constexpr const char* kOldKeyPath10 = "Software\\KorvoComputers\\Download Harvexa\\1.0";
inline constexpr const char* kOldKeyPath12 = "Software\\KorvoComputers\\Download Harvexa\\1.2";
inline constexpr const char* kOldKeyPath20 = "Software\\KorvoComputers\\Download Harvexa\\2.0";
inline constexpr const char* kOldKeyPath21 = "Software\\KorvoComputers\\Download Harvexa\\2.1";

inline constexpr const char* kBrowseDir = "Browse Dir";
inline constexpr const char* kFolderPrefix = "Folder";  // "Folder0" .. "Folder4"
// Indexes run from 0 to 4. The migration list spells out its folder names itself, so raising this
// count does not extend what is migrated.
inline constexpr int kRecentFolderCount = 5;
// The index is not checked against the count: 3 gives "Folder3", and 5 gives "Folder5".
inline std::string RecentFolderName(int index) { return kFolderPrefix + std::to_string(index); }
inline constexpr const char* kListFileName = "ListFileName";
inline constexpr const char* kExpPath = "ExpPath";
inline constexpr const char* kImpPath = "ImpPath";
inline constexpr const char* kFilter = "Filter";
inline constexpr const char* kFilterOn = "FilterON";
inline constexpr const char* kStatusOn = "StatusON";
inline constexpr const char* kOptionsOn = "OptionsON";
inline constexpr const char* kSfnaOn = "SFNAON";
inline constexpr const char* kDownloadType = "Download Type";
inline constexpr const char* kProxyType = "Proxy Type";
inline constexpr const char* kProxyName = "Proxy Name";
inline constexpr const char* kProxyPort = "Proxy Port";
inline constexpr const char* kSfAction = "SF Action";
inline constexpr const char* kAddPrefix = "AddPrefix";
inline constexpr const char* kAlwaysUsePrefix = "AlwaysUsePrefix";
// These six names are not in the lists that migration copies, so an older version's values for
// them do not carry over.
inline constexpr const char* kGraterOn = "Grater On";
inline constexpr const char* kGraterSize = "Grater Size";
inline constexpr const char* kGraterType = "Grater Type";
inline constexpr const char* kSmallerOn = "Smaller On";
inline constexpr const char* kSmallerSize = "Smaller Size";
inline constexpr const char* kSmallerType = "Smaller Type";
inline constexpr const char* kPopNotOn = "PopNotON";
inline constexpr const char* kWavNotOn = "WavNotON";
inline constexpr const char* kWavePath = "Wave Path";
inline constexpr const char* kCpDone = "CPDONE";

// Defaults that every reader shares.
inline constexpr const char* kDefaultListFileName = "HarvexaFileLinks.txt";
// Numeric defaults have the type of ReadDword's fallback and result, so they pass through without
// a sign conversion.
inline constexpr std::uint32_t kDefaultFilterOn = 0;
inline constexpr std::uint32_t kDefaultStatusOn = 1;
inline constexpr std::uint32_t kDefaultOptionsOn = 0;
inline constexpr std::uint32_t kDefaultSfnaOn = 0;
inline constexpr std::uint32_t kDefaultDownloadType = 0;
inline constexpr std::uint32_t kDefaultProxyType = 1;
// Fits a signed 16-bit property, so ShortFromStored and StoredFromShort leave it unchanged, unlike
// ports above 32767.
inline constexpr std::uint32_t kDefaultProxyPort = 8080;
inline constexpr std::uint32_t kDefaultSfAction = 0;
inline constexpr std::uint32_t kDefaultAddPrefix = 0;
inline constexpr std::uint32_t kDefaultAlwaysUsePrefix = 0;
inline constexpr std::uint32_t kDefaultGraterOn = 0;
inline constexpr std::uint32_t kDefaultGraterSize = 250;
inline constexpr std::uint32_t kDefaultGraterType = 1;
inline constexpr std::uint32_t kDefaultSmallerOn = 0;
inline constexpr std::uint32_t kDefaultSmallerSize = 1;
inline constexpr std::uint32_t kDefaultSmallerType = 0;
inline constexpr std::uint32_t kDefaultPopNotOn = 1;
inline constexpr std::uint32_t kDefaultWavNotOn = 0;
inline constexpr const char* kBuiltInWavePath = "harvexaalarm.wav";
// Makes an absent marker count as not yet migrated; a nonzero default would switch migration off
// for a new settings key.
inline constexpr std::uint32_t kDefaultCpDone = 0;

}  // namespace harvexa::settings
