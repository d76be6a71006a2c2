#!/usr/bin/env bash
# A real Ctrl-Enter saves the description editor (F9) in tmux with its
# extended keys: "always", and "on", where tmux sends them only because tolv
# asks for them. After tolv ends, normally or by a signal, the terminal no
# longer sends extended key reports.
# Usage: term_ctrl_enter.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_ctrl_enter
. "$(dirname "$0")/lib/tolv_pane.sh"

# tmux has extended keys from 3.2 on.
version=$(tmux -V | sed 's/^[^0-9]*\([0-9]*\)\.\([0-9]*\).*/\1 \2/')
read -r major minor <<<"$version"
if [ "${major:-0}" -lt 3 ] || { [ "$major" -eq 3 ] && [ "${minor:-0}" -lt 2 ]; }; then
  echo "$NAME: $(tmux -V) has no extended keys; skipped"
  exit 77
fi
mkdir -p "$WORK/c"
echo "some text" >"$WORK/c/readme.txt"
LOG="$WORK/c/C.l@g"

# Ctrl-Enter typed at the shell: a plain line end when the terminal is back
# to its ordinary keys.
expect_plain_keys() {
  rm -f "$WORK/keys"
  T send-keys -t tolv "clear; head -n 1 | od -An -c > $WORK/keys" Enter
  sleep 0.2
  T send-keys -t tolv C-Enter
  T send-keys -t tolv Enter
  if wait_until '[ -s "$WORK/keys" ]'; then
    grep -q 033 "$WORK/keys" && fail "$1: the terminal still sends extended key reports: $(cat "$WORK/keys")"
  else
    fail "$1: the shell got no line"
  fi
}

n=0
for mode in always on; do
  n=$((n + 1))
  # "always" holds for the panes made after it is set.
  start_pane 90 30 "set-option -s extended-keys $mode"
  run_tolv "modes$n"
  expect_screen "readme.txt" "the list ($mode)" || continue
  T send-keys -t tolv F9
  expect_screen "CTRL-ENTER=DONE" "the editor ($mode)" || continue
  T send-keys -t tolv -l "saved by $mode"
  expect_screen "saved by $mode" "typing ($mode)"
  T send-keys -t tolv C-Enter
  expect_screen "F1 = FUNCTION BOX" "back in the list after Ctrl-Enter ($mode)"
  grep -qF "saved by $mode" "$LOG" || fail "Ctrl-Enter did not store the description ($mode)"
  T send-keys -t tolv Escape
  expect_screen "Press any Key to Exit" "leaving ($mode)"
  T send-keys -t tolv x
  expect_restored "the end ($mode)" "modes$n"
  [ "$mode" = on ] && expect_plain_keys "after the end ($mode)"
done

# Ended by a signal, with the reports on.
run_tolv modes-signal
if expect_screen "readme.txt" "the list before SIGTERM"; then
  kill -TERM "$(tolv_pid)"
  expect_restored "SIGTERM" modes-signal
  expect_plain_keys "after SIGTERM"
fi

finish
