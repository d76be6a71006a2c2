#!/usr/bin/env bash
# tolv in a tmux window that becomes smaller than 80x20: only the size notice
# shows, and the keys typed meanwhile (mark all, delete, all) are dropped
# with a bell, never acted on unseen. Made large again, the list comes back
# as it was and keys act again. ESC at the notice ends the program, the
# terminal restored.
# Usage: term_small.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_small
. "$(dirname "$0")/lib/tolv_pane.sh"

start_pane 90 30
for i in $(seq -w 1 31); do echo "file $i" >"$WORK/c/f$i.txt"; done
files() { find "$WORK/c" -name 'f*.txt' | wc -l; }

run_tolv modes
expect_screen "F1 = FUNCTION BOX" "the list" || finish
T resize-window -t tolv -x 70 -y 20
expect_screen "TOLV needs a terminal of at least 80x20 (now 70x20)" "the small window"
expect_screen "ESC quits" "the small window says how to leave"
[ "$(pane '#{window_bell_flag}')" = 0 ] || fail "a bell before any key"
for keys in "M-m C-F4 a" "M-m M-x A" "F1 F2"; do
  # shellcheck disable=SC2086  # one word per key
  T send-keys -t tolv $keys
  wait_until '[ "$(pane "#{window_bell_flag}")" = 1 ]' || fail "no bell for the keys $keys"
done
sleep 0.3
[ "$(files)" -eq 31 ] || fail "keys acted in the small window: $(files) of 31 files left"

T resize-window -t tolv -x 90 -y 30
expect_screen "F1 = FUNCTION BOX" "the list after the resize"
screen | grep -qF "MARKED FILE SIZE" && fail "files were marked in the small window"
screen | grep -qF "DELETE C:" && fail "the delete question came up in the small window"

# Keys act again.
T send-keys -t tolv M-m
expect_screen "MARKED FILE SIZE" "Alt-M after the resize"
T send-keys -t tolv M-x
expect_screen "DELETE C:\\" "Alt-X after the resize"
T send-keys -t tolv a
wait_until '[ "$(files)" -eq 0 ]' || fail "A deleted $((31 - $(files))) of 31 files"
T resize-window -t tolv -x 80 -y 19
expect_screen "TOLV needs a terminal of at least 80x20 (now 80x19)" "19 rows"
T send-keys -t tolv Escape
expect_restored "ESC at the notice" modes

finish
