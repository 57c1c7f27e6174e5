/*
 * Resolves a class name to its CLSID and module path in two registry steps. LocateClass first
 * parses the name as a CLSID, or else looks it up as a ProgID, and then reads the server path of
 * that CLSID. Each step that fails returns at once through Failure with its own code and text, so
 * `hr` tells the caller whether the other fields are filled.
 */
#include "browser_module/host/class_lookup.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/registry/registry.h"

namespace harvexa::host {
namespace {

// The default value of HKEY_CLASSES_ROOT\<path> as text, when it is there.
std::optional<std::string> ClassesRootDefault(const std::string& path) {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    if (reg::RegGetValue(reg::kHkeyClassesRoot, path, "", &type, &data) != reg::kErrorSuccess) return std::nullopt;
    // A value of another type is treated as if it were absent.
    if (type != reg::kRegSz) return std::nullopt;
    std::string text(data.begin(), data.end());
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

ClassLocation Failure(com::HRESULT hr, std::string error) {
    ClassLocation location;
    location.hr = hr;
    location.error = std::move(error);
    return location;
}

}  // namespace

ClassLocation LocateClass(std::string_view name) {
    const std::string text(name);
    std::optional<com::CLSID> clsid = com::ParseGuid(text);
    // Text starting with a brace can only be a CLSID, so a malformed one such as "{12" skips the
    // ProgID lookup and fails below, as does an empty name.
    if (!clsid && !text.empty() && text.front() != '{') {
        const std::optional<std::string> clsid_text = ClassesRootDefault(text + "\\CLSID");
        if (!clsid_text) return Failure(com::CO_E_CLASSSTRING, "Invalid class string: " + text + " is not registered");
        clsid = com::ParseGuid(*clsid_text);
        if (!clsid) return Failure(com::CO_E_CLASSSTRING, "Invalid class string: " + text + " names " + *clsid_text);
    }
    if (!clsid) return Failure(com::CO_E_CLASSSTRING, "Invalid class string: " + text);

    // The key path is built from the parsed CLSID, not the caller's text, so both routes lead to
    // the same spelling.
    const std::string clsid_text = com::FormatGuid(*clsid);
    const std::optional<std::string> path = ClassesRootDefault("CLSID\\" + clsid_text + "\\InprocServer32");
    if (!path || path->empty()) return Failure(com::REGDB_E_CLASSNOTREG, "Class not registered: " + clsid_text);
    ClassLocation location;
    location.clsid = *clsid;
    location.module_path = *path;
    return location;
}

}  // namespace harvexa::host
