/*
 * Collects the menu entries and toolbar buttons from the registry store into one JSON object. Both
 * halves list the subkeys of a fixed key with SubkeyNames and then read the values of each one,
 * turning stored bytes into text with TextOf. Nothing is kept between calls, so each call reflects
 * the store at that moment, and a missing key simply gives an empty list.
 */
#include "browser_module/host/browser_entries.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

namespace harvexa::host {
namespace {

constexpr const char* kMenuExtensions = "Software\\Microsoft\\Internet Explorer\\MenuExt";
constexpr const char* kToolbarButtons = "Software\\Microsoft\\Internet Explorer\\Extensions";

// Stored text can carry its terminating null, so the text is cut at the first one: the bytes 'a',
// 'b', 0 give "ab".
std::string TextOf(const std::vector<std::uint8_t>& data) {
    std::string text(data.begin(), data.end());
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

std::vector<std::string> SubkeyNames(reg::Hkey root, const char* path) {
    std::vector<std::string> names;
    reg::ScopedKey key;
    if (reg::RegOpenKeyEx(root, path, key.receive()) != reg::kErrorSuccess) return names;
    std::string name;
    // Indexes run from 0 until the first call that does not succeed, so three subkeys take four
    // calls.
    for (std::uint32_t i = 0; reg::RegEnumKey(key.get(), i, &name) == reg::kErrorSuccess; ++i) names.push_back(name);
    return names;
}

nlohmann::json MenuEntries() {
    nlohmann::json entries = nlohmann::json::array();
    for (const std::string& name : SubkeyNames(reg::kHkeyCurrentUser, kMenuExtensions)) {
        const std::string path = std::string(kMenuExtensions) + "\\" + name;
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        // The entry starts with its fallback values. A value that is missing or of the wrong type
        // leaves them in place, and the entry is still listed.
        nlohmann::json entry = {{"name", name}, {"page", ""}, {"contexts", nullptr}};
        if (reg::RegGetValue(reg::kHkeyCurrentUser, path, "", &type, &data) == reg::kErrorSuccess && type == reg::kRegSz) {
            entry["page"] = TextOf(data);
        }
        // The size is compared before the copy, so memcpy reads exactly the four bytes that are
        // there.
        if (reg::RegGetValue(reg::kHkeyCurrentUser, path, "Contexts", &type, &data) == reg::kErrorSuccess &&
            type == reg::kRegDword && data.size() == sizeof(std::uint32_t)) {
            std::uint32_t contexts = 0;
            std::memcpy(&contexts, data.data(), sizeof contexts);
            entry["contexts"] = contexts;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

nlohmann::json ToolbarButtons() {
    nlohmann::json buttons = nlohmann::json::array();
    for (const std::string& guid : SubkeyNames(reg::kHkeyLocalMachine, kToolbarButtons)) {
        reg::ScopedKey key;
        // A button whose key cannot be opened is left out of the list, unlike a menu entry with
        // unreadable values.
        if (reg::RegOpenKeyEx(reg::kHkeyLocalMachine, std::string(kToolbarButtons) + "\\" + guid, key.receive()) !=
            reg::kErrorSuccess) {
            continue;
        }
        nlohmann::json values = nlohmann::json::object();
        std::string name;
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        for (std::uint32_t i = 0; reg::RegEnumValue(key.get(), i, &name, &type, &data) == reg::kErrorSuccess; ++i) {
            // Values of other types are passed over, so the object holds text only.
            if (type == reg::kRegSz) values[name] = TextOf(data);
        }
        buttons.push_back({{"guid", guid}, {"values", std::move(values)}});
    }
    return buttons;
}

}  // namespace

nlohmann::json ReadBrowserEntries() { return {{"menu", MenuEntries()}, {"buttons", ToolbarButtons()}}; }

}  // namespace harvexa::host
