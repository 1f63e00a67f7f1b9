#!/usr/bin/env bash
# The real program on a bare X server: windowed it stands centred and the desktop shows through
# its key colour; after F12 it covers the whole screen. Usage: window_on_x11.sh DIST_DIR
set -euo pipefail
dist=$1
# shellcheck source=../support/xvfb.sh
. "$(dirname "$0")/../support/xvfb.sh"
work=$(mktemp -d)
xvfb=""
app=""
trap 'kill $app $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

start_xvfb 1280x800 "$work/xvfb.log"
xsetroot -solid '#2060a0'

# A stored driver and the splash option off: the device starts by itself, windowed.
mkdir -p "$work/config/Quenlar"
printf '[General]\nFullscreenMode=0\nSplashScreen=0\nSoundMode=2\n' \
    >"$work/config/Quenlar/MoonRmbl50.conf"
(cd "$dist" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy exec ./moonrambler) \
    >"$work/app.log" 2>&1 &
app=$!

# (1280 - 558) div 2 = 361, (800 - 370) div 2 = 215
wait_geometry 'Moon Rambler' "361 215 558 370"
sleep 0.5
corner=$(pixel 362 216)        # outside the rounded body: the key colour, so the desktop
centre=$(pixel 640 400)        # on the LCD
echo "corner $corner, centre $centre"
[ "$corner" = "32,96,160" ] || { echo "the desktop does not show through the key colour" >&2; exit 1; }
[ "$centre" != "32,96,160" ] || { echo "the face is not drawn" >&2; exit 1; }
[ "$centre" != "255,0,255" ] || { echo "the key colour is drawn, not see-through" >&2; exit 1; }

id=$(window_id 'Moon Rambler')
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool key --window "$id" F12
wait_geometry 'Moon Rambler' "0 0 1280 800"
grep -q '^FullscreenMode=1' "$work/config/Quenlar/MoonRmbl50.conf"
echo "windowed centred with the desktop showing through; full screen covers the screen"
