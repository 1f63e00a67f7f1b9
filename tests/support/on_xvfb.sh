#!/usr/bin/env bash
# Runs a command on an X server of its own (1280 x 800): on_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is missing (scripts/deps installs it)"
    exit 77
fi
# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
work=$(mktemp -d)
xvfb=""
trap 'kill $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb 1280x800 "$work/xvfb.log"
# A runtime folder of its own and no session bus: nothing reaches another session's services
# (Qt's desktop integration would otherwise talk to whatever bus it finds).
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus"
"$@"
