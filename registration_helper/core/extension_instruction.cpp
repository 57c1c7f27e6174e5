/*
 * Builds the instruction as a single line without a line end, so each caller adds its own when
 * printing.
 */
#include "registration_helper/core/extension_instruction.h"

namespace harvexa::registration {

std::string ExtensionInstruction(const std::string& program_folder) {
    return "To use Download Harvexa in Chromium: open chrome://extensions, turn on Developer mode, "
           "press \"Load unpacked\" and choose " +
           program_folder + "/extension";
}

}  // namespace harvexa::registration
