#!/bin/sh
# Starts Moon Rambler in its own folder. The program finds its files from any folder, but a
# relative folder named in Config.ini is looked for in the working directory first, so a folder
# of the same name where the user happens to stand is never taken for the installed one. The
# arguments go on unchanged; the folder the user started in goes with them, so that relative
# paths (--skin myskin) mean what they meant there.
here=$(dirname "$(readlink -f "$0")")
MOONRAMBLER_START_DIR=$(pwd)
export MOONRAMBLER_START_DIR
cd "$here/../lib/moonrambler" || exit 1
exec ./moonrambler "$@"
