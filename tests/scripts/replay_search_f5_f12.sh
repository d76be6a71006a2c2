#!/usr/bin/env bash
# F5 and F12 through the whole program, on a fresh tree, as a user types
# them: the screens are compared with the expected texts, and no temporary
# file may be left behind.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }
unset COMSPEC

new_tree f5
C="$T/c"
mkdir -p "$C/DOS/SUB" "$C/NOTES"
printf 'hello' > "$C/README.TXT"
printf 'x' > "$C/DOS/NAME.TXT"
printf 'deep' > "$C/DOS/SUB/DEEP.TXT"
printf 'n' > "$C/NOTES/X.DOC"
touch -d '1993-01-02 12:00' "$C/README.TXT" "$C/DOS/NAME.TXT" "$C/DOS/SUB/DEEP.TXT"

# Runs the program on the keys (on DRIVES, by default C: alone); the screen
# goes to $T/out, stderr to $T/err.
run_keys() {
  DRIVES="${2:-C=$C}" run "$1"
  [ "$(cat "$T/rc")" = 0 ] || fail "tolv-replay exited non-zero for $1"
}
# Row N of the screen, padded to the screen's width or exactly.
expect_text() { expect_eq "$1 row $2" "$(pad "$3" 80)" "$(row "$2")"; }
expect_exact() { expect_eq "$1 row $2" "$3" "$(row "$2")"; }
expect_contains() {  # keys text
  if ! grep -qF -- "$2" "$T/out"; then fail "$1 does not show [$2]"; fi
}
expect_clean() {
  local left; left=$(find "$C" -iname 'T@L@*' -o -iname 'dirtree.tmp')
  if [ -n "$left" ]; then fail "$1 left $left"; fi
}

keys='{F5}*.TXT{Enter}'
run_keys "$keys"
expect_text "$keys" 1 " SEARCHING C:\\*.*"
expect_contains "$keys" " C:\\README.TXT  5 01-02-93  12:00p"
expect_contains "$keys" " C:\\DOS\\NAME.TXT  1 01-02-93  12:00p"
expect_contains "$keys" " C:\\DOS\\SUB\\DEEP.TXT  4 01-02-93  12:00p"
expect_text "$keys" 7 " 3 FILE(S) FOUND - PRESS ANY KEY TO CONTINUE"
tail -n1 "$T/err" | grep -qx 'replay: waiting for a key' || { fail "$keys not waiting"; }
expect_clean "$keys"

# A key after the count line returns to the list.
keys='{F5}C:\DOS\*.TXT{Enter}x'
run_keys "$keys"
expect_contains "$keys" "DIRECTORY:"
expect_clean "$keys"

# ESC typed ahead stops the search at once.
keys='{F5}*.*{Enter}{Ahead}{Esc}{/Ahead}'
run_keys "$keys"
expect_contains "$keys" " FILE(S) FOUND - PRESS ANY KEY TO CONTINUE"
expect_clean "$keys"

# The tree: the root line and one line per directory, then a key.
keys='{F12}'
run_keys "$keys"
expect_exact "$keys" 4 "║$(pad '  C:\' 78)║"
expect_contains "$keys" "NOTES"
expect_text "$keys" 25 " PRESS ANY KEY TO CONTINUE"
expect_clean "$keys"

keys='{F12}x'
run_keys "$keys"
expect_contains "$keys" "DIRECTORY:"
expect_clean "$keys"

# The prompt, as typed so far.
keys='{F5}*.TXT{Snap}{Enter}'
run_keys "$keys"
expect_contains "$keys" "ENTER SEARCH FILENAME: *.TXT"
expect_clean "$keys"

# A write-protected drive: after the load's warning, F5 and F12 only beep.
for k in F5 F12; do
  keys="x{$k}"
  run_keys "$keys" "C:ro=$C"
  tones=$(grep -c '^tone 500 3$' "$T/err" || true)
  [ "$tones" = 2 ] || { fail "$keys on a write-protected drive: $tones tones, want 2"; }
  if grep -qE 'SEARCH|PRESS ANY KEY TO CONTINUE|No sub-directories' "$T/out"; then
    fail "$keys on a write-protected drive was not refused"
  fi
  expect_contains "$keys" "DIRECTORY:"
  expect_clean "$keys"
done

finish replay_search_f5_f12
