#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "shared/channels/blocks.h"

namespace harvexa {

// The three flags of CommandBlock.
struct CommandFlags {
    std::uint32_t abort = 0;
    std::uint32_t skip = 0;
    std::uint32_t pause = 0;
};

// One 32-bit field of a mapped CommandBlock. The owner's listener reads and writes the flags
// without the side bars' mutex, so every access is a whole-word atomic one.
inline std::atomic_ref<std::uint32_t> CommandWord(void* block, std::size_t offset) {
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(static_cast<char*>(block) + offset));
}

inline CommandFlags ReadCommandFlags(void* block) {
    return {CommandWord(block, offsetof(CommandBlock, AbortFlag)).load(),
            CommandWord(block, offsetof(CommandBlock, SkipFlag)).load(),
            CommandWord(block, offsetof(CommandBlock, PauseFlag)).load()};
}

inline void WriteCommandFlags(void* block, CommandFlags flags) {
    CommandWord(block, offsetof(CommandBlock, AbortFlag)).store(flags.abort);
    CommandWord(block, offsetof(CommandBlock, SkipFlag)).store(flags.skip);
    CommandWord(block, offsetof(CommandBlock, PauseFlag)).store(flags.pause);
}

}  // namespace harvexa
