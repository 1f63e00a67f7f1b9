#!/bin/sh
# Starts Moon Rambler from its own folder: the program finds its pictures and sounds relative to
# the working directory.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../lib/moonrambler" || exit 1
exec ./moonrambler "$@"
