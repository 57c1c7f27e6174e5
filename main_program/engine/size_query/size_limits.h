#pragma once

#include <cstdint>

namespace harvexa {

// The picker's size filter: a file whose known size lies above `upper` or below `lower` is
// unticked. Computed in 64 bits, so an upper limit of 4096 MB is 4 GiB and no product wraps.
struct SizeLimits {
    std::uint64_t lower = 0;
    std::uint64_t upper = UINT64_MAX;  // no upper limit

    // From "Grater On", "Grater Size", "Grater Type", "Smaller On", "Smaller Size" and
    // "Smaller Type", read now; missing values read as their defaults.
    static SizeLimits Read();

    // A size of 0 (unknown) always passes.
    bool Passes(std::uint64_t size) const { return size == 0 || (size <= upper && size >= lower); }
};

}  // namespace harvexa
