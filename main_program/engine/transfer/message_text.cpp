/*
 * Shortens text to a byte limit without splitting a UTF-8 character.
 */
#include "main_program/engine/transfer/message_text.h"

namespace harvexa {

std::string CutAtCharacterBoundary(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // With "aé" (3 bytes) and a limit of 2, text[2] is a continuation byte, so the cut moves back
    // to 1.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

}  // namespace harvexa
