#!/usr/bin/env bash
# The real program's command line, no display needed: --help and --version, usage errors, and
# the skin checker's lines and exit statuses (0 clean, 1 errors, 2 no Config.ini, 3 no sheet
# written), relative folders taken from where the user started. Usage: command_line_cli.sh DIST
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

run nosheet --check-skin "$dist" --sheet "$work/no/such/folder/sheet.png"
expect_status 3 nosheet
grep -q "^moonrambler: cannot write the contact sheet $work/no/such/folder/sheet.png" \
    "$work/nosheet.err" || fail "nosheet: $(cat "$work/nosheet.err")"
echo "command line: help, version, errors and the checker's exit statuses 0 to 3 as documented"
