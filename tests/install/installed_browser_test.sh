#!/usr/bin/env bash
# The installed tree, not the build tree, end to end in Chromium: cmake --install into a prefix
# of the test's own, then the browser test of "Harvexa: Download All Files" (context menu,
# picker, files) with the programs, the module and the extension taken from <prefix>/lib/harvexa.
# Usage: installed_browser_test.sh BUILD_DIR BROWSER_TEST_SCRIPT
set -euo pipefail
build="$1"
script="$2"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
HARVEXA_BIN_DIR="$prefix/lib/harvexa" node --test "$script"
