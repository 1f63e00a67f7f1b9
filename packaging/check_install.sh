#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program folder under lib/moonrambler, the launcher,
# the desktop entry, metadata and icons; the launcher started from another folder finds
# Config.ini and writes the first start's key bindings. Usage: check_install.sh BUILD_DIR SCRATCH
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

fail() { echo "FAILED: $*" >&2; exit 1; }
lib=$prefix/lib/moonrambler
for f in moonrambler Config.ini Readme.txt Whatsnew.txt Graphics/Skin/im_background.png \
    Graphics/Manual/1.bmp Sound/Gameover.wav Sound/Got.wav Sound/Miss.wav Sound/Start.wav \
    Sound/Moveup.wav Sound/Movedown.wav; do
    [ -e "$lib/$f" ] || fail "$lib/$f is not installed"
done
[ -x "$lib/moonrambler" ] || fail "the program is not executable"
[ -x "$prefix/bin/moonrambler" ] || fail "no launcher in bin"
[ -f "$prefix/share/applications/org.example.moonrambler.desktop" ] || fail "no desktop entry"
[ -f "$prefix/share/metainfo/org.example.moonrambler.metainfo.xml" ] || fail "no metainfo"
for size in 48 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.example.moonrambler.png
    [ -f "$icon" ] || fail "no ${size}px icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon is not ${size}px"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/org.example.moonrambler.desktop"
fi

# Started from elsewhere, the launcher goes to the program folder: the skin loads (a missing
# Config.ini would stop at its message) and the key bindings of a first start are written.
mkdir -p "$scratch/elsewhere" "$scratch/config"
(cd "$scratch/elsewhere" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$scratch/config" exec "$prefix/bin/moonrambler") >"$scratch/run.log" 2>&1 &
app=$!
conf=$scratch/config/Quenlar/MoonRmbl50.conf
for _ in $(seq 100); do
    grep -q '^Key7=22' "$conf" 2>/dev/null && break
    sleep 0.1
done
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
grep -q '^Key7=22' "$conf" 2>/dev/null || fail "the launcher did not start the program in its folder ($(cat "$scratch/run.log"))"
[ "$(readlink -f "$lib")" != "$(readlink -f "$scratch/elsewhere")" ]

# The launcher passes its arguments on, and a relative folder means the one where it was started.
version=$(cd "$scratch/elsewhere" && "$prefix/bin/moonrambler" --version)
echo "$version" | grep -Eq '^moonrambler [0-9]+\.[0-9]+$' || fail "launcher --version gave '$version'"
ln -s "$lib" "$scratch/elsewhere/copy"
checked=$(cd "$scratch/elsewhere" && "$prefix/bin/moonrambler" --check-skin copy 2>/dev/null) ||
    fail "the installed skin does not pass its checker: $checked"
[ "$checked" = "checked $scratch/elsewhere/copy: no errors, no warnings" ] ||
    fail "launcher --check-skin copy gave '$checked'"
echo "installed under $prefix; the launcher starts the program in $lib"
rm -rf "$scratch"
