#!/usr/bin/env bash
# The installation as a user gets it: cmake --install into a prefix of the test's own, the
# tree checked, moved and registered from where it lies; the Debian package built from the
# same build, its files those of the tree; and, as root only, the package installed with
# apt-get, used once and purged without a file left behind.
# Usage: install_test.sh BUILD_DIR REGISTER_TOOL
set -euo pipefail
build="$1"
register_tool="$2"

work=$(mktemp -d)
installed_package=""
cleanup() {
  if [ -n "$installed_package" ]; then
    apt-get purge -y -q -o DPkg::Lock::Timeout=120 harvexa >/dev/null 2>&1 || dpkg --purge harvexa >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap 'status=$?; cleanup; exit $status' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The test's own store, home and browser folders: nothing reaches the user's.
export HARVEXA_REGISTRY="$work/registry.sqlite"
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME HARVEXA_BROWSER_CONFIG
mkdir -p "$HOME"

# Every file and link below a folder, relative to it, sorted.
tree_of() { (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort); }

echo "== cmake --install"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
expected="bin/harvexa
bin/harvexa-reg
bin/tolvane
lib/harvexa/Harvexa
lib/harvexa/Harvexa.html
lib/harvexa/Harvexa.so
lib/harvexa/HarvexaBar.htm
lib/harvexa/HarvexaBar.so
lib/harvexa/HarvexaHighLighted.html
lib/harvexa/HarvexaHost
lib/harvexa/Tolvane
lib/harvexa/harvexa-reg
lib/harvexa/extension/HarvexaBar.htm
lib/harvexa/extension/background.js
lib/harvexa/extension/browser_windows.js
lib/harvexa/extension/download_button.js
lib/harvexa/extension/harvexa_bar.css
lib/harvexa/extension/harvexa_bar.js
lib/harvexa/extension/icons/harvexa-128.png
lib/harvexa/extension/icons/harvexa-16.png
lib/harvexa/extension/icons/harvexa-32.png
lib/harvexa/extension/icons/harvexa-48.png
lib/harvexa/extension/manifest.json
lib/harvexa/extension/menu_contexts.js
lib/harvexa/extension/native_host.js
lib/harvexa/extension/page_logic.js
lib/harvexa/extension/page_reading.js
lib/harvexa/extension/side_panel.js
lib/harvexa/extension/toolbar_action.js
lib/harvexa/harvexa_bar.css
lib/harvexa/harvexa_bar.js
lib/harvexa/icon1.ico
lib/harvexa/icon2.ico
share/applications/harvexa.desktop
share/applications/tolvane.desktop
share/chromium/extensions/harvexa
share/icons/hicolor/256x256/apps/harvexa.png
share/icons/hicolor/256x256/apps/tolvane.png
share/icons/hicolor/48x48/apps/harvexa.png
share/icons/hicolor/48x48/apps/tolvane.png
share/man/man1/harvexa-reg.1
share/man/man1/harvexa.1
share/man/man1/tolvane.1"
actual=$(tree_of "$work/prefix")
[ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] ||
  fail "installed tree differs: $(diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") || true)"
for program in Harvexa HarvexaHost Tolvane; do
  [ -x "$work/prefix/lib/harvexa/$program" ] || fail "$program is not executable"
done
[ "$(readlink "$work/prefix/bin/harvexa")" = ../lib/harvexa/Harvexa ] || fail "bin/harvexa does not name the program"
[ "$(readlink "$work/prefix/bin/tolvane")" = ../lib/harvexa/Tolvane ] || fail "bin/tolvane does not name the program"
[ "$(readlink "$work/prefix/bin/harvexa-reg")" = ../lib/harvexa/harvexa-reg ] || fail "bin/harvexa-reg does not name the tool"
[ "$(readlink "$work/prefix/share/chromium/extensions/harvexa")" = ../../../lib/harvexa/extension ] ||
  fail "Chromium's extension folder does not name the installed extension"
for entry in harvexa tolvane; do
  grep -qx "Exec=$entry" "$work/prefix/share/applications/$entry.desktop" || fail "$entry.desktop starts something else"
  grep -qx "Icon=$entry" "$work/prefix/share/applications/$entry.desktop" || fail "$entry.desktop has another icon"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/prefix/share/applications/"*.desktop || fail "a desktop entry is not valid"
fi

echo "== the tree moved elsewhere, registered from there"
mv "$work/prefix" "$work/moved"
lib="$work/moved/lib/harvexa"
"$register_tool" "$lib/Harvexa.so" register >/dev/null || fail "registration failed"
menu='HKCU\Software\Microsoft\Internet Explorer\MenuExt\Harvexa: Download All Files'
"$work/moved/bin/harvexa-reg" QUERY "$menu" /ve | grep -qF "$lib/Harvexa.html" || fail "the menu entry does not name the installed page"
manifest="$HOME/.config/chromium/NativeMessagingHosts/com.korvocomputers.harvexa.json"
grep -qF "\"path\": \"$lib/HarvexaHost\"" "$manifest" || fail "the host manifest does not name the installed host"
[ -x "$lib/Tolvane" ] || fail "Tolvane is not beside the module after registration"
"$register_tool" "$lib/Harvexa.so" unregister >/dev/null || fail "unregistration failed"
[ ! -e "$lib/Tolvane" ] || fail "unregistration leaves Tolvane beside the module"
[ ! -e "$manifest" ] || fail "the host manifest is left after unregistration"
if "$work/moved/bin/harvexa-reg" QUERY "$menu" >/dev/null 2>&1; then fail "the menu entry is left after unregistration"; fi

echo "== the Debian package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/package/harvexa_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/package")"
# The package's files are the install tree's, below /usr.
packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$packaged" = "$actual" ] || fail "package files differ from the install tree: $(diff <(echo "$actual") <(echo "$packaged") || true)"
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt"

if [ "$(id -u)" -ne 0 ]; then
  echo "== not root: the package is not installed (CI runs as root)"
  exit 0
fi
if dpkg-query -W -f '${Status}' harvexa 2>/dev/null | grep -q installed; then
  echo "== harvexa is installed on this machine already: left alone"
  exit 0
fi

# Another apt-get on the machine (a helper installing packages) is waited for, not failed on.
echo "== apt-get install, use once, apt-get purge"
installed_package=yes
cp "$deb" "$work/harvexa.deb"
apt-get install -y -q -o DPkg::Lock::Timeout=120 --no-install-recommends "$work/harvexa.deb" >"$work/apt.log" 2>&1 || fail "apt-get install failed: $(cat "$work/apt.log")"
files=$(dpkg -L harvexa | while read -r path; do [ -d "$path" ] || echo "$path"; done)
for path in /usr/bin/harvexa-reg /usr/lib/harvexa/Harvexa.so /usr/lib/harvexa/Tolvane; do
  grep -qx "$path" <<<"$files" || fail "$path is not installed"
done
# Debian's Chromium, started as a user starts it, loads the installed extension by itself.
timeout 60 chromium --headless=new --user-data-dir="$work/chromium-profile" --no-first-run --no-sandbox \
  --dump-dom about:blank >"$work/chromium.log" 2>&1 || fail "chromium did not run: $(tail -5 "$work/chromium.log")"
preferences="$work/chromium-profile/Default/Preferences"
grep -qF '"lfhhbbebckbniokhabfbkmhcibfjkebh":{' "$preferences" && grep -qF '"path":"/usr/lib/harvexa/extension"' "$preferences" ||
  fail "Chromium did not load the installed extension"
"$register_tool" /usr/lib/harvexa/Harvexa.so register >/dev/null || fail "registration of the installed module failed"
harvexa-reg QUERY "$menu" /ve | grep -qF /usr/lib/harvexa/Harvexa.html || fail "harvexa-reg does not show the installed page"
apt-get purge -y -q -o DPkg::Lock::Timeout=120 harvexa >"$work/apt.log" 2>&1 || fail "apt-get purge failed: $(cat "$work/apt.log")"
installed_package=""
left=""
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then left="$left $path"; fi
done <<<"$files"
[ -z "$left" ] || fail "left after purge:$left"
[ ! -e /usr/lib/harvexa ] || fail "/usr/lib/harvexa is left after purge: $(ls -A /usr/lib/harvexa)"
# The registration entries are the user's: the store keeps them until "Unreg All".
[ -s "$HARVEXA_REGISTRY" ] || fail "the user's registry store went with the package"
echo "== done"
