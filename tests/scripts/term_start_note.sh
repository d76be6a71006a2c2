#!/usr/bin/env bash
# Started outside $HOME with the default drives, in a directory the user may
# write, TOLV shows the write-protected warning of D:, and on leaving says
# on stderr which drive that was and the mapping that makes it writable;
# with drives of the user's own it says nothing.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
TOLV="$BUILD/tolv"
NAME=term_start_note
source "$(dirname "$0")/lib/tmux.sh"
WORK=$(mktemp -d)
cleanup() {
  tmux_cleanup
  rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK"; }
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$2" == "$3" ] || { fail "$1"; printf '  expected: [%s]\n       got: [%s]\n' "$2" "$3"; }; }

WORK=$(cd "$WORK" && pwd -P)
mkdir -p "$WORK/home" "$WORK/elsewhere"
echo "hello" >"$WORK/elsewhere/notes.txt"

screen() { T capture-pane -p -t note; }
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
keys() { T send-keys -t note "$@"; }

T new-session -d -s note -x 90 -y 30 \
  "env -i HOME=$WORK/home PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
T set-option -t note -g escape-time 0 >/dev/null
keys "unset HISTFILE; PS1='$ '; cd $WORK/elsewhere" Enter

# $1: a name for the run; the rest: environment assignments before tolv.
run_and_leave() {
  local name=$1
  shift
  keys "clear; env $* $TOLV 2>$WORK/$name.err; echo \"EXIT=\$?\"" Enter
  wait_for "WARNING: DISK WRITE PROTECTED - PRESS ANY KEY." || return 1
  keys x
  wait_for "notes.txt" || return 1
  keys Escape
  wait_for "Press any Key to Exit" || return 1
  keys x
  wait_for "EXIT=0"
}

if run_and_leave default -u TOLV_DRIVES; then
  expect_eq "the note, with the default drives" \
    "tolv: $WORK/elsewhere is on D:, which the default drives (C=$WORK/home, D:ro=/) keep write-protected.
tolv: to write there, map it as a drive of its own: TOLV_DRIVES='C=$WORK/home;D:ro=/;E=$WORK/elsewhere' tolv" \
    "$(cat "$WORK/default.err")"
fi
# The mapping the note gives starts on a writable drive: no warning.
keys "clear; TOLV_DRIVES='C=$WORK/home;D:ro=/;E=$WORK/elsewhere' $TOLV 2>$WORK/mapped.err; echo \"EXIT=\$?\"" Enter
if wait_for "DIRECTORY:  E:\\*.*"; then
  screen | grep -qF "WRITE PROTECTED" && fail "the note's mapping still starts write-protected"
  keys Escape
  wait_for "Press any Key to Exit" && keys x
  wait_for "EXIT=0"
  expect_eq "stderr with the note's mapping" "" "$(cat "$WORK/mapped.err")"
fi
# Drives of the user's own that protect the start: the warning, no note.
if run_and_leave own "TOLV_DRIVES='C=$WORK/home;D:ro=$WORK'"; then
  expect_eq "stderr with drives of the user's own" "" "$(cat "$WORK/own.err")"
fi

if [ "$failures" -ne 0 ]; then
  echo "term_start_note: $failures check(s) failed"
  exit 1
fi
echo "term_start_note: all checks passed"
