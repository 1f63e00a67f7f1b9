# Sourced by the shell tests: start_xvfb WxH LOG starts an Xvfb on a display number the server
# picks itself (-displayfd), so test runs from several build trees never collide, and sets
# DISPLAY and xvfb (its process id); below it, what the tests read off that X server.
start_xvfb() {
    local size=$1 log=$2 numfile
    numfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$numfile" >"$log" 2>&1 &
    xvfb=$!
    for _ in $(seq 150); do
        if [ -s "$numfile" ] && grep -q . "$numfile"; then
            DISPLAY=":$(head -n 1 "$numfile" | tr -d '[:space:]')"
            export DISPLAY
            rm -f "$numfile"
            for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
            echo "Xvfb on $DISPLAY does not answer" >&2
            return 1
        fi
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$numfile"
    echo "Xvfb did not come up (see $log)" >&2
    return 1
}

# window_id NAME: the first visible window whose name matches NAME (a regular expression).
window_id() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# window_geometry NAME -> "x y w h" of that window on the screen; fails when there is none.
window_geometry() {
    local id
    id=$(window_id "$1") || true
    [ -n "$id" ] || return 1
    xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'
}

# wait_geometry NAME "x y w h": waits up to ten seconds for the window to stand there.
wait_geometry() {
    for _ in $(seq 100); do
        [ "$(window_geometry "$1" || true)" = "$2" ] && return 0
        sleep 0.1
    done
    echo "'$1' stands at '$(window_geometry "$1" || true)', not at '$2'" >&2
    return 1
}

# pixel X Y -> "r,g,b" of the screen there.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR==2{print $2}' |
        tr -d '()' | cut -d, -f1-3
}
