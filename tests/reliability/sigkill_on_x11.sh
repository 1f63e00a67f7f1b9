#!/usr/bin/env bash
# The real program under Xvfb, a fresh settings folder: a finished game stores a new high score,
# the key dialog stores a new Game A key, F12 stores full screen; the program is killed with
# SIGKILL as soon as the screen shows the switch, and the next start finds all three.
# The stored high score starts at -1, so that any finished game beats it whatever the draws.
# Usage: sigkill_on_x11.sh DIST_DIR
set -euo pipefail
dist=$1
# shellcheck source=../support/xvfb.sh
. "$(dirname "$0")/../support/xvfb.sh"
work=$(mktemp -d)
app=""
xvfb=""
cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1280x800 "$work/xvfb.log"

conf=$work/config/Quenlar/MoonRmbl50.conf
mkdir -p "$(dirname "$conf")"
printf '[General]\nFullscreenMode=0\nSplashScreen=0\nSoundMode=2\nHiScore1=-1\n' >"$conf"

start_program() {
    (cd "$dist" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy exec ./moonrambler) \
        >>"$work/app.log" 2>&1 &
    app=$!
}
stored() { sed -n "s/^$1=//p" "$conf"; }
# wait_until SECONDS WHAT COMMAND...: polls the command until it succeeds.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    echo "timed out waiting for $what" >&2
    cat "$work/app.log" >&2
    return 1
}
geometry_is() { [ "$(window_geometry 'Moon Rambler' || true)" = "$1" ]; }
has_window() { [ -n "$(window_id "$1" || true)" ]; }
windows_shown() { xdotool search --onlyvisible --class moonrambler 2>/dev/null | wc -l; }
more_windows_than() { [ "$(windows_shown)" -gt "$1" ]; }
stored_is() { [ "$(stored "$1")" = "$2" ]; }
stored_is_not() { [ "$(stored "$1")" != "$2" ]; }
focus() {
    local id
    id=$(window_id "$1" || true)
    xdotool windowfocus --sync "$id" 2>/dev/null || true
}

start_program
# Windowed and centred: (1280 - 558) div 2, (800 - 370) div 2.
wait_until 30 "the device" geometry_is "361 215 558 370"

# Game A: the first press leaves the power-up pattern, the second chooses the game; no post is
# ever pressed, so five misses end it.
focus 'Moon Rambler'
xdotool key 1 key 1
wait_until 240 "the game's end to store a high score" stored_is_not HiScore1 -1
score=$(stored HiScore1)
echo "new high score $score stored"

# The key dialog from the context menu (its sixth entry); Game A's list one key up, then Enter.
shown=$(windows_shown)
xdotool mousemove 640 400 click 3
wait_until 10 "the context menu" more_windows_than "$shown"
xdotool key Down Down Down Down Down Down Return
wait_until 10 "the key dialog" has_window 'Key settings'
focus 'Key settings'
xdotool key Up Return
wait_until 10 "the new Game A key" stored_is Key1 1

# Full screen, and the kill as soon as the window covers the screen.
focus 'Moon Rambler'
xdotool key F12
wait_until 10 "full screen" geometry_is "0 0 1280 800"
kill -KILL "$app"
wait "$app" 2>/dev/null || true
app=""

for check in "HiScore1 $score" "Key1 1" "FullscreenMode 1"; do
    set -- $check
    stored_is "$1" "$2" || { echo "after the kill $1 is '$(stored "$1")', not '$2'" >&2; exit 1; }
done

# The next start: full screen again, and the start-up's write-back of the bindings keeps the key.
start_program
wait_until 30 "the device in full screen" geometry_is "0 0 1280 800"
stored_is Key1 1 || { echo "the next start lost the Game A key" >&2; exit 1; }
stored_is HiScore1 "$score" || { echo "the next start lost the high score" >&2; exit 1; }
echo "high score $score, Game A key 1 and full screen survived SIGKILL"
