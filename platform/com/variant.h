#pragma once

// The variant values that cross a dispatch interface: empty, short (VT_I2), long (VT_I4),
// string (a BSTR, here UTF-8) and bool (VT_BOOL), and their conversions.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "platform/com/hresult.h"

namespace harvexa::com {

// Numbered as COM's VARTYPE.
enum class VarType : std::uint16_t { Empty = 0, Short = 2, Long = 3, String = 8, Bool = 11 };

class Variant {
public:
    Variant() = default;
    Variant(std::int16_t value) : value_(value) {}
    Variant(std::int32_t value) : value_(value) {}
    Variant(bool value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}

    VarType type() const;

    // Each accessor requires the variant to hold that type (std::bad_variant_access otherwise).
    std::int16_t short_value() const { return std::get<std::int16_t>(value_); }
    std::int32_t long_value() const { return std::get<std::int32_t>(value_); }
    bool bool_value() const { return std::get<bool>(value_); }
    const std::string& string_value() const { return std::get<std::string>(value_); }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, std::int16_t, std::int32_t, std::string, bool> value_;
};

// Converts as VariantChangeType does with no flags, for these types:
//   empty -> 0, "" or false; to empty only from empty;
//   short <-> long, a long outside -32768..32767 gives DISP_E_OVERFLOW;
//   number -> bool: non-zero is true; bool -> number: true is -1 (VARIANT_TRUE);
//   number -> string: decimal; bool -> string: "-1" or "0" (through short, as without
//   VARIANT_ALPHABOOL);
//   string -> number: an optional sign and decimal digits, blanks around allowed; out of
//   range gives DISP_E_OVERFLOW, anything else (fractions, hex, empty) DISP_E_TYPEMISMATCH;
//   string -> bool: "true" or "false" in any letter case, or a number as above.
// On failure `converted` is left as it was.
HRESULT ChangeType(const Variant& value, VarType type, Variant& converted);

}  // namespace harvexa::com
