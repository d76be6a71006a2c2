#!/usr/bin/env bash
# Journey on a write-protected drive: F4 without marks shows the message
# (the marked-files test comes first), F4 with marks beeps and reloads,
# CTRL-F4 only beeps, F3 copies from the drive.
# Usage: bash replay_commands_refusals.sh BUILD_DIR
set -u
BUILD=${1:?usage: replay_commands_refusals.sh BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "SKIP: $REPLAY not built"; exit 77; }
new_tree refusals

mkdir -p "$T/c" "$T/d/FILES"
echo r >"$T/d/FILES/r.txt"
echo s >"$T/d/FILES/s.txt"

keys='{Snap}k'                     # 1: the write test warns once
keys+='{F4}{Snap}x'                # 2: no marks: the message, one tone
keys+='{Ctrl-F4}{Snap}'            # 3: only a tone and a reload
keys+='{Alt-M}{Snap}{F4}{Snap}'    # 4, 5: marked; F4 beeps and reloads, marks dropped
keys+='{Alt-M}{Ctrl-F4}{Snap}'     # 6: beeps, nothing asked
keys+='{Alt-M}{F3}C:\{Enter}{Snap}' # 7: copying from the drive works
START="$T/d/FILES" run "$keys"

status_row() { pad "$1" 80; }
banner=$(status_row '          + TOLV <1.3> +   THE KEYBOARD FILE MANAGER')
tone_count() {
  grep -c '^tone 500 3' "$T/err"
}

expect_row 1 25 "$(status_row ' WARNING: DISK WRITE PROTECTED - PRESS ANY KEY.')"
expect_row 2 25 "$(status_row ' NO FILES MARKED - PRESS ANY KEY TO CONTINUE ')"
expect_row 3 25 "$banner"
screen 4 | grep -q '√' || fail "screen 4: ALT-M marked nothing"
screen 4 | grep -q 'MARKED FILE SIZE = ' || fail "screen 4: no marked size"
screen 5 | grep -q '√' && fail "screen 5: the refused F4 kept the marks"
screen 5 | grep -q 'MARKED FILE SIZE' && fail "screen 5: the marked size stayed"
expect_row 5 25 "$banner"
screen 6 | grep -q 'DELETE' && fail "screen 6: CTRL-F4 asked a question"
[ -f "$T/d/FILES/r.txt" ] && [ -f "$T/d/FILES/s.txt" ] || fail "files went from the write-protected drive"
[ "$(cat "$T/c/r.txt")" == r ] && [ "$(cat "$T/c/s.txt")" == s ] || fail "F3 did not copy from the drive"
grep -aq '^r.txt ' "$T/c/C.l@g" || fail "the root log of C: did not get the copied file's line"
# warning, the message, CTRL-F4, F4, CTRL-F4
[ "$(tone_count)" -eq 5 ] || fail "expected 5 tones, got $(tone_count)"

finish replay_commands_refusals
