/*
 * Converts a variant to a requested type by way of one 64-bit number: NumberOf gives the source's
 * numeric value or an error, and ChangeType fits it to the target. A value already of the right
 * type is copied, while empty to string and the words true and false bypass the number. Errors
 * return before `converted` is assigned.
 */
#include "platform/com/variant.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace harvexa::com {
namespace {

// `value` counts only when `hr` is a success; failures carry 0.
struct Number {
    HRESULT hr;
    std::int64_t value;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Parses into the long range; a value beyond it (however long) is DISP_E_OVERFLOW.
Number ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return {DISP_E_TYPEMISMATCH, 0};
    // This is 2147483649, one more than the magnitude of the smallest long, so a magnitude that
    // reaches it is out of range with either sign.
    constexpr std::int64_t kBeyondLong = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return {DISP_E_TYPEMISMATCH, 0};
        // The magnitude stops growing there, so no digit string can overflow 64 bits, yet the loop
        // still checks the remaining characters: "99999999999x" is a type mismatch, not an
        // overflow.
        if (magnitude < kBeyondLong) magnitude = magnitude * 10 + (c - '0');
    }
    // The sign goes on before the range check, so "-2147483648" passes and "2147483648" overflows.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return {DISP_E_OVERFLOW, 0};
    }
    return {S_OK, value};
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower_word[i]) return false;
    }
    return true;
}

// The numeric meaning of a value, as the step every numeric and bool conversion goes through.
Number NumberOf(const Variant& value) {
    switch (value.type()) {
    case VarType::Empty: return {S_OK, 0};
    case VarType::Short: return {S_OK, value.short_value()};
    case VarType::Long: return {S_OK, value.long_value()};
    case VarType::Bool: return {S_OK, value.bool_value() ? -1 : 0};
    case VarType::String: return ParseNumber(value.string_value());
    }
    return {DISP_E_TYPEMISMATCH, 0};
}

}  // namespace

VarType Variant::type() const {
    // Follows the order of the alternatives in value_, because index() picks the entry.
    constexpr VarType kTypes[] = {VarType::Empty, VarType::Short, VarType::Long, VarType::String, VarType::Bool};
    return kTypes[value_.index()];
}

HRESULT ChangeType(const Variant& value, VarType type, Variant& converted) {
    if (value.type() == type) {
        converted = value;
        return S_OK;
    }
    switch (type) {
    case VarType::Empty:
        return DISP_E_TYPEMISMATCH;
    case VarType::String:
        if (value.type() == VarType::Empty) {
            converted = std::string();
        } else {
            // The status needs no check: only a string source can fail, and that was copied above.
            converted = std::to_string(NumberOf(value).value);
        }
        return S_OK;
    case VarType::Bool: {
        if (value.type() == VarType::String) {
            const std::string_view text = TrimBlanks(value.string_value());
            if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false")) {
                converted = EqualsIgnoringCase(text, "true");
                return S_OK;
            }
        }
        // Other text must be a number, so "2" gives true and "yes" a type mismatch.
        const Number number = NumberOf(value);
        if (FAILED(number.hr)) return number.hr;
        converted = number.value != 0;
        return S_OK;
    }
    case VarType::Short: {
        const Number number = NumberOf(value);
        if (FAILED(number.hr)) return number.hr;
        if (number.value < std::numeric_limits<std::int16_t>::min() ||
            number.value > std::numeric_limits<std::int16_t>::max()) {
            return DISP_E_OVERFLOW;
        }
        converted = static_cast<std::int16_t>(number.value);
        return S_OK;
    }
    case VarType::Long: {
        const Number number = NumberOf(value);
        if (FAILED(number.hr)) return number.hr;
        // No range check is needed, since ParseNumber already keeps text within the long range.
        converted = static_cast<std::int32_t>(number.value);
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

}  // namespace harvexa::com
