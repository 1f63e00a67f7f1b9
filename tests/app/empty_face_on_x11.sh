#!/usr/bin/env bash
# A face of nothing but the key colour on a bare X server: a skin folder with an empty
# Config.ini gives a 558 x 370 window in the key colour with every element at size zero, and the
# window is wholly see-through, the desktop showing wherever it stands; the window system holds
# an empty shape for it, not none. Usage: empty_face_on_x11.sh DIST_DIR [KEEP_DIR]
set -euo pipefail
dist=$(cd "$1" && pwd)
keep=${2:-}
# shellcheck source=../support/xvfb.sh
. "$(dirname "$0")/../support/xvfb.sh"
work=$(mktemp -d)
xvfb=""
app=""
trap 'kill $app $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    [ -z "$keep" ] || { mkdir -p "$keep" && import -window root "$keep/empty-face.png"; }
    exit 1
}

start_xvfb 1280x800 "$work/xvfb.log"
xsetroot -solid '#2060a0'
mkdir -p "$work/config/Quenlar" "$work/bare"
printf '[General]\nFullscreenMode=0\nSplashScreen=0\nSoundMode=2\n' \
    >"$work/config/Quenlar/MoonRmbl50.conf"
: >"$work/bare/Config.ini"
(cd "$dist" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work" \
    exec ./moonrambler --skin "$work/bare") >"$work/app.log" 2>&1 &
app=$!

# (1280 - 558) div 2 = 361, (800 - 370) div 2 = 215
wait_geometry 'Moon Rambler' "361 215 558 370" ||
    fail "no centred 558 x 370 window ($(cat "$work/app.log"))"
id=$(window_id 'Moon Rambler')
sleep 0.5  # the first paint and the shape after it; not a measure of speed

# Every pixel where the window stands is the desktop's.
colours=$(import -window root -crop 558x370+361+215 -depth 8 txt:- | awk 'NR>1{print $3}' |
    sort | uniq -c | sort -rn)
echo "colours where the window stands: $(echo "$colours" | head -n 3 | tr -s ' \n' ' ')"
[ "$(echo "$colours" | wc -l)" -eq 1 ] && echo "$colours" | grep -qi '#2060A0' ||
    fail "the window is not wholly see-through: $(echo "$colours" | head -n 3 | tr -s ' \n' ' ')"

# The window system holds a shape of no rectangles (no shape at all is the whole window).
extents=$(xwininfo -shape -id "$id" | grep 'Window shape extents' || true)
echo "$extents" | grep -Eq 'extents: +0x0\+' || fail "the window's shape is not empty: $extents"
kill -0 "$app" || fail "the program ended ($(cat "$work/app.log"))"
[ -z "$keep" ] || { mkdir -p "$keep" && import -window root "$keep/empty-face.png"; }
echo "a face all in the key colour leaves the window wholly see-through"
