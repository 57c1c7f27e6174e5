/*
 * Converts between JSON values and variants, for the arguments and results of calls. Integers are
 * narrowed to 32 bits only after a range check, so a value that does not fit is refused instead of
 * wrapping.
 */
#include "browser_module/host/variant_json.h"

#include <cstdint>
#include <limits>

namespace harvexa::host {

std::optional<com::Variant> VariantFromJson(const nlohmann::json& value) {
    if (value.is_null()) return com::Variant();
    if (value.is_string()) return com::Variant(value.get<std::string>());
    if (value.is_boolean()) return com::Variant(value.get<bool>());
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            // Unsigned values are checked in their own type, since a very large one would turn
            // negative as a signed 64-bit number. 2147483647 passes and 2147483648 does not.
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
            return com::Variant(static_cast<std::int32_t>(number));
        }
        const auto number = value.get<std::int64_t>();
        // The lowest value that passes is -2147483648.
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return com::Variant(static_cast<std::int32_t>(number));
    }
    // A number written with a fraction lands here even when it is whole, such as 1.0.
    return std::nullopt;
}

nlohmann::json JsonFromVariant(const com::Variant& value) {
    switch (value.type()) {
        case com::VarType::Empty:
            return nullptr;
        case com::VarType::Short:
            return value.short_value();
        case com::VarType::Long:
            return value.long_value();
        case com::VarType::String:
            return value.string_value();
        case com::VarType::Bool:
            return value.bool_value();
    }
    return nullptr;
}

}  // namespace harvexa::host
