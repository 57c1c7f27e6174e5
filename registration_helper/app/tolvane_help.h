#pragma once

namespace harvexa::registration {

// What "Tolvane --help" prints before the line on the extension.
inline constexpr char kTolvaneHelp[] =
    "Usage: Tolvane [--help | --version]\n"
    "Registers or unregisters Download Harvexa's browser modules (Harvexa.so, HarvexaBar.so)\n"
    "for the current user: \"Register All\", \"Unreg All\" and \"Quit\" in its dialog; the about box\n"
    "is in the dialog's context menu. Each button ends with \"Done\", whatever happened.\n"
    "The modules are looked for beside the program first, then on the library search path.\n"
    "\n"
    "Exit status: 0 once its dialog has closed, 2 when there is no display to show it on.\n"
    "\n"
    "Environment:\n"
    "  DISPLAY, WAYLAND_DISPLAY  the desktop the dialog is shown on (one of them is needed)\n"
    "  HARVEXA_REGISTRY          the registry store, instead of\n"
    "                            $XDG_CONFIG_HOME/KorvoComputers/registry.sqlite (~/.config/...)\n"
    "  HARVEXA_BROWSER_CONFIG    more native messaging host folders (colon-separated) for the\n"
    "                            host manifest, besides those of Chromium, Chrome and Brave\n"
    "  LD_LIBRARY_PATH           where modules not beside the program are looked for\n"
    "\n";

}  // namespace harvexa::registration
