#!/usr/bin/env bash
# The real program's command line, no display needed: --help and --version, usage errors, a
# --skin folder that cannot be run, and the skin checker's lines and exit statuses (0 clean, 1
# errors, 2 no Config.ini, 3 no sheet written), relative folders taken from where the user
# started, and the sheet written whole or not at all, never over the skin's own files.
# Usage: command_line_cli.sh DIST
set -euo pipefail
dist=$(cd "$1" && pwd)
program=$dist/moonrambler
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# run NAME ARGS...: runs the program without any display, even with a platform asked for that
# cannot start; leaves NAME.out, NAME.err and the exit status in $status.
run() {
    local name=$1
    shift
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@" \
        >"$work/$name.out" 2>"$work/$name.err"
    status=$?
    set -e
}
expect_status() { [ "$status" -eq "$1" ] || fail "$2: exit status $status, expected $1 ($(cat "$work/$2.err"))"; }
expect_out() { [ "$(cat "$work/$1.out")" = "$2" ] || fail "$1 printed '$(cat "$work/$1.out")', expected '$2'"; }

run version --version
expect_status 0 version
grep -Eq '^moonrambler [0-9]+\.[0-9]+$' "$work/version.out" || fail "version: $(cat "$work/version.out")"

run help --help
expect_status 0 help
grep -q '^Usage: moonrambler \[--skin DIR\]$' "$work/help.out" || fail "help has no usage line"
grep -q -- '--check-skin DIR' "$work/help.out" || fail "help does not name --check-skin"

run bogus --bogus
expect_status 2 bogus
expect_out bogus ""
grep -q "^moonrambler: unknown option '--bogus'$" "$work/bogus.err" || fail "bogus: $(cat "$work/bogus.err")"

# A --skin folder that cannot be run is told before any window (none could open here).
printf 'not a folder' >"$work/a_file"
mkdir -p "$work/no_config"
for case in "$work/a_file:not a folder" "/:holds no Config.ini" \
    "$work/missing:no such folder" "$work/no_config:holds no Config.ini"; do
    folder=${case%%:*}
    run skin --skin "$folder"
    expect_status 2 skin
    expect_out skin ""
    [ "$(grep -v XDG_RUNTIME_DIR "$work/skin.err")" = "moonrambler: --skin $folder: ${case#*:}" ] ||
        fail "--skin $folder: $(cat "$work/skin.err")"
done

run nothing --check-skin "$work/nothing"
expect_status 2 nothing
expect_out nothing "error: $work/nothing/Config.ini: not found
checked $work/nothing: 1 error, no warnings"

# A copy of the default skin with a colour that does not parse, checked by a relative path from
# the folder it lies in, and from elsewhere with the launcher's start folder.
mkdir -p "$work/bad"
ln -s "$dist/Graphics" "$work/bad/Graphics"
sed 's/^TranspColor=.*/TranspColor=pink/' "$dist/Config.ini" >"$work/bad/Config.ini"
bad_lines="error: [VideoMode] TranspColor: 'pink' is not a valid integer value: the program stops loading the skin here
checked $work/bad: 1 error, no warnings"
cd "$work"
run bad --check-skin bad
expect_status 1 bad
expect_out bad "$bad_lines"
cd /
export MOONRAMBLER_START_DIR=$work
run launched --check-skin=bad
unset MOONRAMBLER_START_DIR
expect_status 1 launched
expect_out launched "$bad_lines"

# A folder name holding a line break and an escape sequence is printed escaped: one line.
odd="$work/two"$'\n'"lines"$'\033'"]0;title"$'\007'
mkdir -p "$odd"
ln -s "$dist/Graphics" "$odd/Graphics"
cp "$dist/Config.ini" "$odd/Config.ini"
run odd --check-skin "$odd"
expect_status 0 odd
expect_out odd "checked $work/two\\nlines\\033]0;title\\007: no errors, no warnings"

run nosheet --check-skin "$dist" --sheet "$work/no/such/folder/sheet.png"
expect_status 3 nosheet
grep -q "^moonrambler: cannot write the contact sheet $work/no/such/folder/sheet.png" \
    "$work/nosheet.err" || fail "nosheet: $(cat "$work/nosheet.err")"
# The sheet replaces an existing file only once it is whole, and leaves no temporary file.
printf 'an older sheet' >"$work/old.png"
run replaced --check-skin "$dist" --sheet "$work/old.png"
expect_status 0 replaced
[ "$(head -c 8 "$work/old.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "replaced: $work/old.png is no PNG"
[ -z "$(find "$work" -maxdepth 1 -name 'old.png?*')" ] || fail "replaced: a temporary file is left"

# Never written over a file the check read, whatever name it is given by.
mkdir -p "$work/own/Graphics"
cp "$dist/Config.ini" "$work/own/Config.ini"
cp -r "$dist/Graphics/Skin" "$work/own/Graphics/Skin"
cp -r "$dist/Graphics/Backdrops" "$work/own/Graphics/Backdrops"
face=$(sed -n 's/^Filename=\(.*\.png\)$/\1/p' "$work/own/Config.ini" | head -n 1)
ln -s "$work/own/Config.ini" "$work/link.ini"
ln "$work/own/Graphics/Skin/$face" "$work/second_link.png"
cp -a "$work/own" "$work/own.before"
for target in "$work/own/Config.ini" "$work/own/Graphics/Skin/$face" "$work/link.ini" \
    "$work/second_link.png" "$work/own/Graphics/Backdrops/moon_night@2x.png"; do
    run own --check-skin "$work/own" --sheet "$target"
    expect_status 3 own
    grep -q "^moonrambler: --sheet $target is a file of the skin (.*): nothing is written$" \
        "$work/own.err" || fail "own $target: $(cat "$work/own.err")"
done
diff -r "$work/own" "$work/own.before" >/dev/null || fail "own: the skin was changed"

# A write that fails (here past the file-size limit, as on a full disk) says why and leaves the
# old file as it was, with no part of a new one beside it.
printf 'an older sheet' >"$work/kept.png"
(
    trap '' XFSZ
    ulimit -f 16
    run full --check-skin "$dist" --sheet "$work/kept.png"
    echo "$status" >"$work/full.status"
)
status=$(cat "$work/full.status")
expect_status 3 full
grep -q "^moonrambler: cannot write the contact sheet $work/kept.png: File too large$" \
    "$work/full.err" || fail "full: $(cat "$work/full.err")"
[ "$(cat "$work/kept.png")" = 'an older sheet' ] || fail "full: the old file was changed"
[ -z "$(find "$work" -maxdepth 1 -name 'kept.png?*')" ] || fail "full: a partial file is left"
echo "command line: help, version, errors and the checker's exit statuses 0 to 3 as documented"
