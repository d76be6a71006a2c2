#!/usr/bin/env bash
# F5 and F12 through the whole program, on a fresh tree, as a user types
# them: the screens are compared with the expected texts, and no temporary
# file may be left behind.
set -euo pipefail
BUILD=${1:?usage: $0 BUILD_DIR}
REPLAY="$BUILD/tolv-replay"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }

T=$(mktemp -d "${TMPDIR:-/tmp}/tolv-f5.XXXXXX")
trap 'rm -rf "$T"' EXIT
C="$T/c"
mkdir -p "$C/DOS/SUB" "$C/NOTES"
printf 'hello' > "$C/README.TXT"
printf 'x' > "$C/DOS/NAME.TXT"
printf 'deep' > "$C/DOS/SUB/DEEP.TXT"
printf 'n' > "$C/NOTES/X.DOC"
touch -d '1993-01-02 12:00' "$C/README.TXT" "$C/DOS/NAME.TXT" "$C/DOS/SUB/DEEP.TXT"

fail=0
# Runs the program on the keys; the screen goes to $T/out, stderr to $T/err.
run() {
  (cd "$C" && env -u COMSPEC TOLV_DRIVES="C=$C" "$REPLAY" "$1") >"$T/out" 2>"$T/err" || {
    echo "FAIL: tolv-replay exited non-zero for $1"; fail=1; }
}
row() { sed -n "$(( $1 + 1 ))p" "$T/out"; }
pad() { printf '%-80s' "$1"; }
expect_row() {  # keys row text
  local got; got=$(row "$2")
  if [ "$got" != "$(pad "$3")" ]; then
    echo "FAIL: $1 row $2"; echo "  want [$(pad "$3")]"; echo "  got  [$got]"; fail=1
  fi
}
expect_exact() {  # keys row whole-row text
  local got; got=$(row "$2")
  if [ "$got" != "$3" ]; then
    echo "FAIL: $1 row $2"; echo "  want [$3]"; echo "  got  [$got]"; fail=1
  fi
}
expect_contains() {  # keys text
  if ! grep -qF -- "$2" "$T/out"; then echo "FAIL: $1 does not show [$2]"; fail=1; fi
}
expect_clean() {
  local left; left=$(find "$C" -iname 'T@L@*' -o -iname 'dirtree.tmp')
  if [ -n "$left" ]; then echo "FAIL: $1 left $left"; fail=1; fi
}

keys='{F5}*.TXT{Enter}'
run "$keys"
expect_row "$keys" 1 " SEARCHING C:\\*.*"
expect_contains "$keys" " C:\\README.TXT  5 01-02-93  12:00p"
expect_contains "$keys" " C:\\DOS\\NAME.TXT  1 01-02-93  12:00p"
expect_contains "$keys" " C:\\DOS\\SUB\\DEEP.TXT  4 01-02-93  12:00p"
expect_row "$keys" 7 " 3 FILE(S) FOUND - PRESS ANY KEY TO CONTINUE"
tail -n1 "$T/err" | grep -qx 'replay: waiting for a key' || { echo "FAIL: $keys not waiting"; fail=1; }
expect_clean "$keys"

# A key after the count line returns to the list.
keys='{F5}C:\DOS\*.TXT{Enter}x'
run "$keys"
expect_contains "$keys" "DIRECTORY:"
expect_clean "$keys"

# ESC typed ahead stops the search at once.
keys='{F5}*.*{Enter}{Ahead}{Esc}{/Ahead}'
run "$keys"
expect_contains "$keys" " FILE(S) FOUND - PRESS ANY KEY TO CONTINUE"
expect_clean "$keys"

# The tree: the root line and one line per directory, then a key.
keys='{F12}'
run "$keys"
expect_exact "$keys" 4 "║$(printf '%-78s' '  C:\')║"
expect_contains "$keys" "NOTES"
expect_row "$keys" 25 " PRESS ANY KEY TO CONTINUE"
expect_clean "$keys"

keys='{F12}x'
run "$keys"
expect_contains "$keys" "DIRECTORY:"
expect_clean "$keys"

# The prompt, as typed so far.
keys='{F5}*.TXT{Snap}{Enter}'
run "$keys"
expect_contains "$keys" "ENTER SEARCH FILENAME: *.TXT"
expect_clean "$keys"

# A write-protected drive: after the load's warning, F5 and F12 only beep.
for k in F5 F12; do
  keys="x{$k}"
  (cd "$C" && env -u COMSPEC TOLV_DRIVES="C:ro=$C" "$REPLAY" "$keys") >"$T/out" 2>"$T/err" || fail=1
  tones=$(grep -c '^tone 500 3$' "$T/err" || true)
  [ "$tones" = 2 ] || { echo "FAIL: $keys on a write-protected drive: $tones tones, want 2"; fail=1; }
  if grep -qE 'SEARCH|PRESS ANY KEY TO CONTINUE|No sub-directories' "$T/out"; then
    echo "FAIL: $keys on a write-protected drive was not refused"; fail=1
  fi
  expect_contains "$keys" "DIRECTORY:"
  expect_clean "$keys"
done

exit $fail
