#!/usr/bin/env bash
# The description editor through the whole program: F9, typing over the
# dashes and BACKSPACE back, the search for a name, CTRL-ENTER writing the
# log, ESC leaving it alone, and F9 refused on a write-protected drive.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }
unset COMSPEC

new_tree edit
C="$T/c"
D="$T/d"
mkdir -p "$C" "$D"
printf 'x' > "$C/ten.txt"
printf 'y' > "$C/other.txt"
printf 'z' > "$D/locked.txt"
touch -d '1993-01-02 12:00' "$C/ten.txt" "$C/other.txt"

# Runs the program on the keys (on DRIVES, by default C: alone); the screen
# goes to $T/out, stderr to $T/err.
run_keys() {
  DRIVES="${2:-C=$C}" run "$1"
  [ "$(cat "$T/rc")" = 0 ] || fail "tolv-replay exited non-zero for $1"
}
# Row N of the screen, padded to the screen's width.
expect_text() { expect_eq "$1 row $2" "$(pad "$3" 80)" "$(row "$2")"; }
expect_contains() {
  if ! grep -qF -- "$2" "$T/out"; then fail "$1 does not show [$2]"; cat "$T/out"; fi
}
expect_err() {
  if ! grep -qxF -- "$2" "$T/err"; then fail "$1 stderr lacks [$2]"; cat "$T/err"; fi
}
log() { cat "$C"/[cC].[lL]@[gG]; }
edit_status() {  # line column
  printf '%-22s%-25s%s' " LINE: $1 COL: $2 " 'F3=SEARCH    F7=PRINT' 'CTRL-ENTER=DONE    ESCAPE=CANCEL '
}
dashes() { printf -- '-%.0s' $(seq "$1"); }

keys='{F9}'
run_keys "$keys"
expect_text "$keys" 1 "$(printf '%-74s%s' ' TOLV - EDIT FILE DESCRIPTIONS' 'C.L@G')"
if [ "$(row 25)" != "$(edit_status 1 1)" ]; then fail "$keys status [$(row 25)]"; fi

# The search finds the name in small letters and puts the cursor at the
# start of its description; typing replaces dashes, BACKSPACE brings them
# back.
keys='{F9}{F3}ten{Enter}abc'
run_keys "$keys"
expect_contains "$keys" "│ ten.txt             1 01-02-93 12:00p abc$(dashes 35) │"
line=$(grep -n "ten.txt" "$T/out" | head -1 | cut -d: -f1)
[ "$line" = 4 ] || { fail "$keys match not in row 3 (output line $line)"; }
keys='{F9}{F3}ten{Enter}abc{Bksp}{Bksp}{Bksp}'
run_keys "$keys"
expect_contains "$keys" "│ ten.txt             1 01-02-93 12:00p $(dashes 38) │"
expect_contains "$keys" " COL: 1 "

# The same name in capitals is not found.
keys='{F9}{F3}TEN{Enter}'
run_keys "$keys"
expect_text "$keys" 25 " NOT FOUND - PRESS ANY KEY TO CONTINUE"
expect_err "$keys" "tone 500 1"

# ESC discards the edits; CTRL-ENTER writes them and the list shows them.
before=$(log | od -c)
keys='{F9}{F3}ten{Enter}abc{End}{Left}Z{Esc}'
run_keys "$keys"
[ "$(log | od -c)" = "$before" ] || { fail "$keys changed the log"; }
expect_contains "$keys" "║ ten.txt             1 01-02-93 12:00p $(dashes 38) ║"

keys='{F9}{F3}ten{Enter}abc{End}{Left}Z{Ctrl-Enter}'
run_keys "$keys"
expect_contains "$keys" "║ ten.txt             1 01-02-93 12:00p abc$(dashes 34)Z ║"
log | grep -qF "ten.txt             1 01-02-93 12:00p abc$(dashes 34)Z"$'\r' || {
  fail "$keys log lacks the description"; log | od -c | head; }
log | head -n1 | grep -qE '^ 15 +63 +116 +15 +11 +14 +15 +31 '$'\r''$' || {
  fail "$keys colour line"; log | head -n1 | od -c; }

# A write-protected drive: F9 only beeps and reloads.
START="$D" run_keys '{F9}' "C=$C;D:ro=$D"
expect_contains "{F9} on D:" "DIRECTORY:  D:\\*.*"
expect_contains "{F9} on D:" "locked.txt"
expect_err "{F9} on D:" "tone 500 3"
if grep -qF "EDIT FILE DESCRIPTIONS" "$T/out"; then fail "F9 on D: opened the editor"; fi

finish replay_viewer_edit
