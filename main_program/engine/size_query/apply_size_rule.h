#pragma once

#include <cstddef>
#include <cstdint>

#include "main_program/engine/size_query/size_query_rows.h"

namespace harvexa {

// The picker's size filter for one row whose size became known: reads the size limits now;
// a size other than 0 outside them unticks the row and gives false.
bool ApplySizeRule(ISizeQueryRows& rows, std::size_t row, std::uint64_t size);

}  // namespace harvexa
