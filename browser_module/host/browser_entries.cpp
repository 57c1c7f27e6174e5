#include "browser_module/host/browser_entries.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "shared/text/ascii_text.h"

namespace harvexa::host {
namespace {

constexpr const char* kMenuExtensions = "Software\\Microsoft\\Internet Explorer\\MenuExt";
constexpr const char* kToolbarButtons = "Software\\Microsoft\\Internet Explorer\\Extensions";
// The browser's handler of buttons that open an explorer bar, and the category a bar's class
// must implement to be one.
constexpr const char* kExplorerBarButtonHandler = "{E0DD6CAB-2D10-11D2-8F1A-0000F87ABD16}";
constexpr const char* kInfoBandCategory = "{00021493-0000-0000-C000-000000000046}";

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
    for (std::uint32_t i = 0; reg::RegEnumKey(key.get(), i, &name) == reg::kErrorSuccess; ++i) names.push_back(name);
    return names;
}

nlohmann::json MenuEntries() {
    nlohmann::json entries = nlohmann::json::array();
    for (const std::string& name : SubkeyNames(reg::kHkeyCurrentUser, kMenuExtensions)) {
        const std::string path = std::string(kMenuExtensions) + "\\" + name;
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        nlohmann::json entry = {{"name", name}, {"page", ""}, {"contexts", nullptr}};
        if (reg::RegGetValue(reg::kHkeyCurrentUser, path, "", &type, &data) == reg::kErrorSuccess && type == reg::kRegSz) {
            entry["page"] = TextOf(data);
        }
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
        if (reg::RegOpenKeyEx(reg::kHkeyLocalMachine, std::string(kToolbarButtons) + "\\" + guid, key.receive()) !=
            reg::kErrorSuccess) {
            continue;
        }
        nlohmann::json values = nlohmann::json::object();
        std::string name;
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
        for (std::uint32_t i = 0; reg::RegEnumValue(key.get(), i, &name, &type, &data) == reg::kErrorSuccess; ++i) {
            if (type == reg::kRegSz) values[name] = TextOf(data);
        }
        buttons.push_back({{"guid", guid}, {"values", std::move(values)}});
    }
    return buttons;
}

std::string ValueNamed(const nlohmann::json& values, std::string_view name) {
    for (const auto& [key, value] : values.items()) {
        if (ascii::EqualsIgnoringCase(key, name)) return value.get<std::string>();
    }
    return "";
}

std::string ClassText(const std::string& key, const char* name) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    if (reg::RegGetValue(reg::kHkeyClassesRoot, key, name, &type, &data) != reg::kErrorSuccess || type != reg::kRegSz) return "";
    return TextOf(data);
}

// The explorer bars a button opens whose class is registered as one, with its module's bar page.
nlohmann::json ExplorerBars(const nlohmann::json& buttons) {
    nlohmann::json bars = nlohmann::json::array();
    for (const nlohmann::json& button : buttons) {
        const nlohmann::json& values = button["values"];
        if (!ascii::EqualsIgnoringCase(ValueNamed(values, "CLSID"), kExplorerBarButtonHandler)) continue;
        const std::string band = ValueNamed(values, "BandCLSID");
        const std::string class_key = "CLSID\\" + band;
        const std::string module = ClassText(class_key + "\\InprocServer32", "");
        reg::ScopedKey category;
        if (band.empty() || module.empty() ||
            reg::RegOpenKeyEx(reg::kHkeyClassesRoot, class_key + "\\Implemented Categories\\" + kInfoBandCategory,
                              category.receive()) != reg::kErrorSuccess) {
            continue;
        }
        bars.push_back({{"band", band},
                        {"button", button["guid"]},
                        {"buttonText", ValueNamed(values, "ButtonText")},
                        {"menuText", ClassText(class_key, "MenuText")},
                        {"helpText", ClassText(class_key, "HelpText")},
                        {"module", module}});
    }
    return bars;
}

}  // namespace

nlohmann::json ReadBrowserEntries() {
    nlohmann::json buttons = ToolbarButtons();
    nlohmann::json bars = ExplorerBars(buttons);
    return {{"menu", MenuEntries()}, {"buttons", std::move(buttons)}, {"bars", std::move(bars)}};
}

}  // namespace harvexa::host
