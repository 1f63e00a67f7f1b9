#!/usr/bin/env bash
# Builds the Debian package with CPack, unpacks it into a scratch root and starts the installed
# launcher under Xvfb: splash window, a driver, Play, the power-up pattern, Escape. QT_VERSION is
# the version of the Qt the build used.
# Usage: check_deb.sh BUILD_DIR SCRATCH QT_VERSION
set -euo pipefail
build=$1
scratch=$2
qt_version=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/pkg" "$scratch/root"
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$scratch/pkg" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg") \
    >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack did not build the package"; }
deb=$(ls "$scratch"/pkg/moonrambler_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no moonrambler_*.deb in $scratch/pkg"
dpkg-deb --info "$deb" >"$scratch/info.txt"
grep -q '^ Package: moonrambler$' "$scratch/info.txt" || fail "package name: $(cat "$scratch/info.txt")"
grep -q '^ Depends:.*libqt6widgets6' "$scratch/info.txt" || fail "Depends lacks Qt: $(grep Depends "$scratch/info.txt")"
grep -q '^ Depends:.*libsdl2-2.0' "$scratch/info.txt" || fail "Depends lacks SDL2: $(grep Depends "$scratch/info.txt")"
# The window shape uses Qt's private API: the package asks for the very Qt it was built with, and
# that is what the Qt installed here provides.
abi=$(grep '^ Depends:' "$scratch/info.txt" | grep -o 'qt6-base-abi ([^)]*)' || true)
[ "$abi" = "qt6-base-abi (= $qt_version)" ] \
    || fail "Depends names '$abi', not qt6-base-abi (= $qt_version): $(grep Depends "$scratch/info.txt")"
provided=$(dpkg-query -W -f='${Status} ${Provides}\n' 2>/dev/null | grep '^install ok installed' \
    | grep -o 'qt6-base-abi ([^)]*)' | sort -u || true)
[ "$provided" = "$abi" ] || fail "the Qt installed here provides '$provided', the package asks for '$abi'"
dpkg-deb --contents "$deb" >"$scratch/contents.txt"
grep -q './usr/bin/moonrambler$' "$scratch/contents.txt" || fail "no launcher in the package"
grep -q './usr/lib/moonrambler/Config.ini$' "$scratch/contents.txt" || fail "no Config.ini in the package"
dpkg -x "$deb" "$scratch/root"

python3=$(command -v /usr/bin/python3 || command -v python3)
"$python3" "$here/../tests/e2e/run_scenario.py" installed \
    --dist "$scratch/root/usr/lib/moonrambler" --program "$scratch/root/usr/bin/moonrambler" \
    --cwd "$scratch" --out "$scratch/run"
echo "$(basename "$deb") installs and starts"
rm -rf "$scratch"
