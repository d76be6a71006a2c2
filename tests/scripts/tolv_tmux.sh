#!/usr/bin/env bash
# TOLV itself in a real terminal (tmux): the list comes up, F1 shows the
# function box, ESC leaves to the closing notice, a key ends the program with
# status 0, and the terminal settings are as they were before.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
TOLV="$BUILD/tolv"
NAME=tolv_tmux
source "$(dirname "$0")/lib/tmux.sh"
WORK=$(mktemp -d)
cleanup() {
  tmux_cleanup
  rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK"; }
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$WORK/c/ALPHA" "$WORK/d"
echo "hello" >"$WORK/c/readme.txt"

screen() { T capture-pane -p -t tolv; }
# Waits up to 15 s for a text on the screen.
wait_for() {
  local i
  for ((i = 0; i < 150; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "timed out waiting for [$1]"
  echo "--- screen:"
  screen
  return 1
}
keys() { T send-keys -t tolv "$@"; }

T new-session -d -s tolv -x 90 -y 30 \
  "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
T set-option -t tolv -g escape-time 0 >/dev/null
keys "unset HISTFILE; PS1='$ '; stty -g >$WORK/before" Enter
keys "cd $WORK/c && TOLV_DRIVES='C=$WORK/c;D:ro=$WORK/d' TOLV_PRINTER=$WORK/lpt.prn $TOLV; echo \"EXIT=\$?\"; stty -g >$WORK/after" Enter

if wait_for "DIRECTORY:  C:\\*.*"; then
  wait_for "F1 = FUNCTION BOX"
  wait_for "readme.txt"
  wait_for "BYTES FREE = "
  keys F1
  wait_for "TOLV - FILE MANAGER OPTIONS"
  wait_for "ESC=Quit File Manager"
  keys Escape
  wait_for "Press any Key to Exit"
  keys x
  wait_for "EXIT=0"
  keys "echo shell-is-back-\$((20 + 22))" Enter
  wait_for "shell-is-back-42"
  if [ -s "$WORK/before" ] && [ -s "$WORK/after" ]; then
    cmp -s "$WORK/before" "$WORK/after" || fail "the terminal settings changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
  else
    fail "the terminal settings were not recorded"
  fi
  [ -f "$WORK/c/C.l@g" ] || fail "the log of C: was not written"
fi

if [ "$failures" -ne 0 ]; then
  echo "tolv_tmux: $failures check(s) failed"
  exit 1
fi
echo "tolv_tmux: all checks passed"
