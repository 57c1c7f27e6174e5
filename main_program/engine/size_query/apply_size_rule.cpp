/*
 * Tests one row's size against limits read anew on each call, so changed settings apply at once.
 */
#include "main_program/engine/size_query/apply_size_rule.h"

#include "main_program/engine/size_query/size_limits.h"

namespace harvexa {

bool ApplySizeRule(ISizeQueryRows& rows, std::size_t row, std::uint64_t size) {
    if (SizeLimits::Read().Passes(size)) return true;
    rows.UntickRow(row);
    return false;
}

}  // namespace harvexa
