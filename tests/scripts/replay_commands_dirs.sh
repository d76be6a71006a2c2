#!/usr/bin/env bash
# Journey: entering and leaving directories and drives, F2 making and
# entering TEMP, F2 + ENTER reloading, ALT-F4 on an empty directory with a
# log, on one that holds a file (the tree delete asks; no keeps it) and on
# the listed one, a drive without a
# disk. Usage: bash replay_commands_dirs.sh BUILD_DIR
set -u
BUILD=${1:?usage: replay_commands_dirs.sh BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "SKIP: $REPLAY not built"; exit 77; }
new_tree dirs

mkdir -p "$T/c/WORK/SUB" "$T/c/OLD" "$T/c/FULL" "$T/a"
echo inside >"$T/c/WORK/SUB/inside.txt"
printf 'colours\r\n' >"$T/c/OLD/OLD.l@g"
printf 'colours\r\n' >"$T/c/FULL/FULL.l@g"
echo keep >"$T/c/FULL/keep.txt"
echo a >"$T/a/ona.txt"

keys='W{Enter}{Snap}'          # 1: C:\WORK
keys+='S{Enter}{Snap}'         # 2: C:\WORK\SUB
keys+='{Enter}{Snap}'          # 3: ".." back to C:\WORK
keys+='{Enter}{Snap}'          # 4: ".." to C:\
keys+='{Enter}{Snap}'          # 5: [-A-], the first entry of the root
keys+='C{Enter}'               #    [-C-] back to C:\
keys+='{F2}TEMP{Enter}{Snap}'  # 6: made and listed
keys+='{F2}{Enter}{Snap}'      # 7: ENTER keeps the listed path: a reload
keys+='{F2}C:\WORK{Esc}{Snap}' # 8: ESC stays
keys+='{Alt-F4}C:\OLD{Enter}{Snap}'   # 9: removed with its log
keys+='{Alt-F4}C:\FULL{Enter}{Snap}x' # 10: holds a file: asks, x is no
keys+='{Alt-F4}{Enter}{Snap}x'        # 11: the listed directory
keys+='B{Enter}{Snap}{Esc}{Snap}'     # 12, 13: a drive without a disk
DRIVES="A=$T/a;B=$T/nodisk;C=$T/c" run --attrs "$keys"

title() { printf '║ %-77s║' "DIRECTORY:  $1"; }
status_row() { pad "$1" 80; }
entry_row() { printf '║ %-77s║' "$1"; }
dashes=--------------------------------------
dir_entry() { printf '%-37s %s' "$1" "$dashes"; }
# The highlighted row: columns 2-79 in the bar colour (63).
expect_highlight() {
  local attrs
  attrs=$(row $((25 + $2)) "$1")
  [ "${attrs:2:2}" == "3F" ] && [ "${attrs:156:2}" == "3F" ] || fail "screen $1: row $2 is not highlighted [$attrs]"
}

expect_row 1 2 "$(title 'C:\WORK\*.*')"
expect_row 1 4 "$(entry_row "$(dir_entry ..)")"
expect_highlight 1 4
expect_row 1 7 "$(entry_row "$(dir_entry SUB)")"
expect_row 2 2 "$(title 'C:\WORK\SUB\*.*')"
expect_highlight 2 4
row 8 2 | grep -q 'inside.txt' || fail "screen 2: inside.txt not listed"
expect_row 3 2 "$(title 'C:\WORK\*.*')"
expect_highlight 3 4
expect_row 4 2 "$(title 'C:\*.*')"
expect_row 4 4 "$(entry_row "$(dir_entry '[-A-]')")"
expect_highlight 4 4
expect_row 5 2 "$(title 'A:\*.*')"
screen 5 | grep -q 'ona.txt' || fail "screen 5: ona.txt not listed"

expect_row 6 2 "$(title 'C:\TEMP\*.*')"
[ -d "$T/c/TEMP" ] || fail "C:\\TEMP was not made"
expect_row 7 2 "$(title 'C:\TEMP\*.*')"
expect_row 8 2 "$(title 'C:\TEMP\*.*')"

[ -e "$T/c/OLD" ] && fail "C:\\OLD was not removed"
expect_row 9 25 "$(status_row '          + TOLV <1.3> +   THE KEYBOARD FILE MANAGER')"
expect_row 10 25 "$(status_row " DELETE C:\\FULL WITH 2 FILES IN 1 DIRECTORIES? [Y/*N] ")"
[ -f "$T/c/FULL/FULL.l@g" ] && [ -f "$T/c/FULL/keep.txt" ] || fail "C:\\FULL lost its files"
expect_row 11 25 "$(status_row " CAN'T DELETE C:\\TEMP - PRESS ANY KEY TO CONTINUE ")"
[ -d "$T/c/TEMP" ] || fail "the listed C:\\TEMP was removed"

expect_row 12 25 "$(status_row ' DISK NOT READY - PRESS [ESC] TO QUIT, ANY OTHER KEY TO TRY AGAIN.')"
expect_row 13 2 "$(title 'C:\TEMP\*.*')"
tail -n 1 "$T/err" | grep -qx 'replay: waiting for a key' || fail "replay did not end waiting: $(tail -n 1 "$T/err")"

finish replay_commands_dirs
