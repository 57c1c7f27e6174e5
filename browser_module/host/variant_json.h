#pragma once

// Variants in the host protocol: a JSON string is a string (BSTR), an integer a long, true
// and false a bool, null the empty variant; a short comes back as a number.

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/com/variant.h"

namespace harvexa::host {

// Nothing for JSON that has no variant here (fractions, integers beyond 32 bits, arrays,
// objects).
std::optional<com::Variant> VariantFromJson(const nlohmann::json& value);

nlohmann::json JsonFromVariant(const com::Variant& value);

}  // namespace harvexa::host
