#pragma once

#include <cstdint>

namespace harvexa::kobj {

// A wait without a time limit, as the platform's INFINITE.
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

}  // namespace harvexa::kobj
