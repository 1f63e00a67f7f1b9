#!/usr/bin/env bash
# The installed program in a program folder its user may not write: installs the build into a
# scratch prefix, takes the write bits off the program folder and runs the read_only_config
# scenario through the installed launcher. Run as root, the scenario runs as the user nobody,
# for whom the read-only folder is truly read-only. Usage: read_only_install.sh BUILD_DIR SCRATCH
set -euo pipefail
build=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
chmod -R u+w "$scratch" 2>/dev/null || true
rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
lib=$prefix/lib/moonrambler
[ -f "$lib/Config.ini" ] || { echo "FAILED: no Config.ini installed in $lib" >&2; exit 1; }
chmod -R a-w "$lib"
# The scenario's own copy of the test code, so another user can read it wherever the tree is.
cp -r "$here" "$scratch/e2e"
mkdir -p "$scratch/run" "$scratch/home"
python3=$(command -v /usr/bin/python3 || command -v python3)
run=("$python3" "$scratch/e2e/run_scenario.py" read_only_config --dist "$lib"
    --program "$prefix/bin/moonrambler" --cwd "$scratch/home" --out "$scratch/run/out")
status=0
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$scratch" "$prefix" "$prefix/bin" "$prefix/lib"
    chown -R nobody "$scratch/run" "$scratch/home"
    HOME=$scratch/home setpriv --reuid=nobody --regid=nogroup --clear-groups -- "${run[@]}" ||
        status=$?
else
    HOME=$scratch/home "${run[@]}" || status=$?
fi
if [ "$status" -ne 0 ]; then
    echo "the scenario's screenshots and output are kept in $scratch/run/out"
    exit "$status"
fi
chmod -R u+w "$scratch"
rm -rf "$scratch"
