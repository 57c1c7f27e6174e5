#include "browser_module/host/answer_pieces.h"

namespace harvexa::host {
namespace {

// Room left in a piece message for its quoted text: the envelope around it is short.
constexpr std::size_t kEnvelopeBytes = 128;

// What one byte of text costs once written inside a JSON string.
std::size_t QuotedCost(unsigned char c) {
    if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') return 2;
    if (c < 0x20) return 6;
    return 1;
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Cuts `text` into parts whose quoted form stays within `budget` bytes.
std::vector<std::string_view> CutText(std::string_view text, std::size_t budget) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        std::size_t cost = 0;
        while (end < text.size() && cost + QuotedCost(static_cast<unsigned char>(text[end])) <= budget) {
            cost += QuotedCost(static_cast<unsigned char>(text[end]));
            ++end;
        }
        while (end > start + 1 && end < text.size() && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
        parts.push_back(text.substr(start, end - start));
        start = end;
    }
    return parts;
}

}  // namespace

std::vector<std::string> AnswerMessages(const nlohmann::json& answer, std::size_t limit) {
    std::string text = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() <= limit) return {std::move(text)};
    const std::vector<std::string_view> parts = CutText(text, limit - kEnvelopeBytes);
    std::vector<std::string> messages;
    messages.reserve(parts.size());
    const nlohmann::json id = answer.contains("id") ? answer["id"] : nlohmann::json();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const nlohmann::json piece = {
            {"id", id}, {"piece", i + 1}, {"pieces", parts.size()}, {"text", std::string(parts[i])}};
        messages.push_back(piece.dump());
    }
    return messages;
}

}  // namespace harvexa::host
