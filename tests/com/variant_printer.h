#pragma once

#include <ostream>

#include "platform/com/variant.h"

namespace harvexa::com {

// Lets GoogleTest show a variant's type and value in a failure message.
inline void PrintTo(const Variant& value, std::ostream* out) {
    switch (value.type()) {
    case VarType::Empty: *out << "empty"; return;
    case VarType::Short: *out << "short " << value.short_value(); return;
    case VarType::Long: *out << "long " << value.long_value(); return;
    case VarType::String: *out << "string \"" << value.string_value() << '"'; return;
    case VarType::Bool: *out << "bool " << (value.bool_value() ? "true" : "false"); return;
    }
}

}  // namespace harvexa::com
