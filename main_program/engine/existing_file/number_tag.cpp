/*
 * Writes and reads the four-digit tag that keeps file names apart, in front of the name or behind
 * it. NumberedPath and NumberTagOf must agree on the brackets, the space and the side, or a folder
 * scan would miss numbers already given out.
 */
#include "main_program/engine/existing_file/number_tag.h"

#include <cstdio>

namespace harvexa {
namespace {

// Six characters of tag and its space, as in "[0012] " or " [0012]".
constexpr std::size_t kTagLength = 7;

// "[dddd]" at the start of `text`.
std::optional<int> BracketedFourDigits(std::string_view text) {
    // Reads up to index 5 unchecked, so callers must pass at least six characters.
    if (text[0] != '[' || text[5] != ']') return std::nullopt;
    int number = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

}  // namespace

NumberPlacement NumberPlacementFromAddPrefix(std::uint32_t add_prefix) {
    return add_prefix == 0 ? NumberPlacement::InFront : NumberPlacement::Behind;
}

std::string NumberedPath(const CPathParts& parts, int number, NumberPlacement placement) {
    char tag[16];
    // Pads with zeros to four digits: 12 gives "[0012]".
    std::snprintf(tag, sizeof tag, "[%.4d]", number);
    if (placement == NumberPlacement::InFront) {
        return parts.folder() + tag + " " + parts.name() + parts.extension();
    }
    return parts.folder() + parts.name() + " " + tag + parts.extension();
}

std::optional<int> NumberTagOf(std::string_view file_name, NumberPlacement placement) {
    const CPathParts parts(file_name);
    const std::string_view name = parts.name();
    if (name.size() < kTagLength) return std::nullopt;
    if (placement == NumberPlacement::InFront) {
        if (name[6] != ' ') return std::nullopt;
        return BracketedFourDigits(name);
    }
    // For "song [0012]" the tail is " [0012]"; without its space, "[0012]" is read as 12. The
    // extension is already split off, so the tag is sought just before it.
    const std::string_view tail = name.substr(name.size() - kTagLength);
    if (tail[0] != ' ') return std::nullopt;
    return BracketedFourDigits(tail.substr(1));
}

}  // namespace harvexa
