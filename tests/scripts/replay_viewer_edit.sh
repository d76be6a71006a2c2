#!/usr/bin/env bash
# The description editor through the whole program: F9, typing over the
# dashes and BACKSPACE back, the search for a name, CTRL-ENTER writing the
# log, ESC leaving it alone, and F9 refused on a write-protected drive.
set -euo pipefail
BUILD=${1:?usage: $0 BUILD_DIR}
REPLAY="$BUILD/tolv-replay"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }

T=$(mktemp -d "${TMPDIR:-/tmp}/tolv-edit.XXXXXX")
trap 'rm -rf "$T"' EXIT
C="$T/c"
D="$T/d"
mkdir -p "$C" "$D"
printf 'x' > "$C/ten.txt"
printf 'y' > "$C/other.txt"
printf 'z' > "$D/locked.txt"
touch -d '1993-01-02 12:00' "$C/ten.txt" "$C/other.txt"

fail=0
run() {  # keys [drives]
  (cd "$C" && env -u COMSPEC TOLV_DRIVES="${2:-C=$C}" TOLV_PRINTER="$T/lpt1.prn" "$REPLAY" "$1") \
    >"$T/out" 2>"$T/err" || { echo "FAIL: tolv-replay exited non-zero for $1"; fail=1; }
}
row() { sed -n "$(( $1 + 1 ))p" "$T/out"; }
pad() { printf '%-80s' "$1"; }
expect_row() {
  local got; got=$(row "$2")
  if [ "$got" != "$(pad "$3")" ]; then
    echo "FAIL: $1 row $2"; echo "  want [$(pad "$3")]"; echo "  got  [$got]"; fail=1
  fi
}
expect_contains() {
  if ! grep -qF -- "$2" "$T/out"; then echo "FAIL: $1 does not show [$2]"; cat "$T/out"; fail=1; fi
}
expect_err() {
  if ! grep -qxF -- "$2" "$T/err"; then echo "FAIL: $1 stderr lacks [$2]"; cat "$T/err"; fail=1; fi
}
log() { cat "$C"/[cC].[lL]@[gG]; }
edit_status() {  # line column
  printf '%-22s%-25s%s' " LINE: $1 COL: $2 " 'F3=SEARCH    F7=PRINT' 'CTRL-ENTER=DONE    ESCAPE=CANCEL '
}
dashes() { printf -- '-%.0s' $(seq "$1"); }

keys='{F9}'
run "$keys"
expect_row "$keys" 1 "$(printf '%-74s%s' ' TOLV - EDIT FILE DESCRIPTIONS' 'C.L@G')"
if [ "$(row 25)" != "$(edit_status 1 1)" ]; then echo "FAIL: $keys status [$(row 25)]"; fail=1; fi

# The search finds the name in small letters and puts the cursor at the
# start of its description; typing replaces dashes, BACKSPACE brings them
# back.
keys='{F9}{F3}ten{Enter}abc'
run "$keys"
expect_contains "$keys" "│ ten.txt             1 01-02-93 12:00p abc$(dashes 35) │"
line=$(grep -n "ten.txt" "$T/out" | head -1 | cut -d: -f1)
[ "$line" = 4 ] || { echo "FAIL: $keys match not in row 3 (output line $line)"; fail=1; }
keys='{F9}{F3}ten{Enter}abc{Bksp}{Bksp}{Bksp}'
run "$keys"
expect_contains "$keys" "│ ten.txt             1 01-02-93 12:00p $(dashes 38) │"
expect_contains "$keys" " COL: 1 "

# The same name in capitals is not found.
keys='{F9}{F3}TEN{Enter}'
run "$keys"
expect_row "$keys" 25 " NOT FOUND - PRESS ANY KEY TO CONTINUE"
expect_err "$keys" "tone 500 1"

# ESC discards the edits; CTRL-ENTER writes them and the list shows them.
before=$(log | od -c)
keys='{F9}{F3}ten{Enter}abc{End}{Left}Z{Esc}'
run "$keys"
[ "$(log | od -c)" = "$before" ] || { echo "FAIL: $keys changed the log"; fail=1; }
expect_contains "$keys" "║ ten.txt             1 01-02-93 12:00p $(dashes 38) ║"

keys='{F9}{F3}ten{Enter}abc{End}{Left}Z{Ctrl-Enter}'
run "$keys"
expect_contains "$keys" "║ ten.txt             1 01-02-93 12:00p abc$(dashes 34)Z ║"
log | grep -qF "ten.txt             1 01-02-93 12:00p abc$(dashes 34)Z"$'\r' || {
  echo "FAIL: $keys log lacks the description"; log | od -c | head; fail=1; }
log | head -n1 | grep -qE '^ 15 +63 +116 +15 +11 +14 +15 +31 '$'\r''$' || {
  echo "FAIL: $keys colour line"; log | head -n1 | od -c; fail=1; }

# A write-protected drive: F9 only beeps and reloads.
(cd "$D" && env -u COMSPEC TOLV_DRIVES="C=$C;D:ro=$D" "$REPLAY" '{F9}') >"$T/out" 2>"$T/err" || fail=1
expect_contains "{F9} on D:" "DIRECTORY:  D:\\*.*"
expect_contains "{F9} on D:" "locked.txt"
expect_err "{F9} on D:" "tone 500 3"
if grep -qF "EDIT FILE DESCRIPTIONS" "$T/out"; then echo "FAIL: F9 on D: opened the editor"; fail=1; fi

exit $fail
