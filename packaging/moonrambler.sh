#!/bin/sh
# Starts Moon Rambler from its own folder: the program finds its pictures and sounds relative to
# the working directory. The arguments go on unchanged; the folder the user started in goes with
# them, so that relative paths (--skin myskin) mean what they meant there.
here=$(dirname "$(readlink -f "$0")")
MOONRAMBLER_START_DIR=$(pwd)
export MOONRAMBLER_START_DIR
cd "$here/../lib/moonrambler" || exit 1
exec ./moonrambler "$@"
