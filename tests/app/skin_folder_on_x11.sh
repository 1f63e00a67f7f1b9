#!/usr/bin/env bash
# --skin DIR on a bare X server: started from the program folder with a skin folder elsewhere,
# the window shows that folder's face (a plain green one here, so no corner is see-through);
# a folder without Config.ini is told on stderr with its reason, and the program ends before
# any window.
# Usage: skin_folder_on_x11.sh DIST_DIR
set -euo pipefail
dist=$(cd "$1" && pwd)
# shellcheck source=../support/xvfb.sh
. "$(dirname "$0")/../support/xvfb.sh"
work=$(mktemp -d)
xvfb=""
app=""
trap 'kill $app $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

start_xvfb 1280x800 "$work/xvfb.log"
xsetroot -solid '#2060a0'
mkdir -p "$work/config/Quenlar"
printf '[General]\nFullscreenMode=0\nSplashScreen=0\nSoundMode=2\n' \
    >"$work/config/Quenlar/MoonRmbl50.conf"

# The skin folder: the default skin's Config.ini and pictures, with a face of plain green.
mkdir -p "$work/green/Graphics"
cp "$dist/Config.ini" "$work/green/"
cp -r "$dist/Graphics/Skin" "$work/green/Graphics/"
convert -size 558x370 xc:'#30a050' "PNG32:$work/green/Graphics/Skin/im_background.png"

start() {
    (cd "$dist" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy \
        XDG_RUNTIME_DIR="$work" exec ./moonrambler "$@") >>"$work/app.log" 2>&1 &
    app=$!
}

start --skin "$work/green"
wait_geometry 'Moon Rambler' "361 215 558 370" ||
    fail "no centred 558 x 370 window ($(cat "$work/app.log"))"
sleep 0.5
corner=$(pixel 362 216)
lcd=$(pixel 640 400)
echo "corner $corner, LCD $lcd"
[ "$corner" = "48,160,80" ] || fail "the corner shows $corner, not the skin folder's green face"
[ "$lcd" != "48,160,80" ] || fail "no LCD drawn over the face"
kill "$app"
wait "$app" 2>/dev/null || true

# A folder without Config.ini is told on stderr before any window, and the program ends.
mkdir -p "$work/empty"
: >"$work/app.log"
start --skin "$work/empty"
set +e
wait "$app"
status=$?
set -e
app=""
[ "$status" -eq 2 ] || fail "exit status $status for a folder without Config.ini, expected 2"
grep -qx "moonrambler: --skin $work/empty: holds no Config.ini" "$work/app.log" ||
    fail "no reason on stderr: $(cat "$work/app.log")"
! window_geometry '^Error$' >/dev/null || fail "a message window for a folder without Config.ini"
echo "--skin shows the skin folder's face; a folder without Config.ini is told on stderr"
