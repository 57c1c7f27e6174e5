#pragma once

namespace harvexa::app {

// What "Harvexa --help" prints.
inline constexpr char kHarvexaHelp[] =
    "Usage: Harvexa [-a | -tell | --help | --version]\n"
    "The main program of Download Harvexa. Without a switch it shows the link picker for the\n"
    "links a browser page or HarvexaGrab hands to it and downloads the ticked files; with no\n"
    "links to show it says so and ends.\n"
    "\n"
    "  -a          show the about box\n"
    "  -tell       compose a mail that recommends Download Harvexa (xdg-email)\n"
    "  --help      print this text\n"
    "  --version   print the version and the build's revision\n"
    "Any other command line starts the link picker.\n"
    "\n"
    "Exit status: 0 once its window has closed, 2 when there is no display to show it on.\n"
    "\n"
    "Environment:\n"
    "  DISPLAY, WAYLAND_DISPLAY  the desktop the windows are shown on (one of them is needed)\n"
    "  HARVEXA_REGISTRY          the settings file, instead of\n"
    "                            $XDG_CONFIG_HOME/KorvoComputers/registry.sqlite (~/.config/...)\n"
    "  HARVEXA_OBJECT_NAMESPACE  keeps the links and progress of separate test runs apart\n"
    "  HARVEXA_AUDIO_DEVICE      the ALSA device of the alarm sound (default \"default\")\n"
    "  XDG_DATA_HOME, HOME       where the error log is written\n"
    "                            ($XDG_DATA_HOME/KorvoComputers/Download Harvexa/error_log.html)\n"
    "  http_proxy, https_proxy, all_proxy, no_proxy\n"
    "                            the system's proxy, used when \"Proxy Type\" is 1 (the default)\n"
    "  SSL_CERT_FILE, SSL_CERT_DIR  trusted certificates for https\n";

}  // namespace harvexa::app
