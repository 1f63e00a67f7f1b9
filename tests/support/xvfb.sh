# Sourced by the shell tests: start_xvfb WxH LOG starts an Xvfb on a display number the server
# picks itself (-displayfd), so test runs from several build trees never collide, and sets
# DISPLAY and xvfb (its process id).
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
