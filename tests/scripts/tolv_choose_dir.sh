#!/usr/bin/env bash
# `tolv DIR` and `tolv --choose-dir FILE` in a real terminal (tmux), through
# the shell functions the README gives: bash starts TOLV in a directory,
# ENTER on ".." lists its parent, and after ESC and a key the shell is in
# that parent; fish (where installed) does the same with its function. A
# run that does not end normally writes nothing.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
TOLV="$BUILD/tolv"
NAME=tolv_choose_dir
source "$(dirname "$0")/lib/tmux.sh"
WORK=$(mktemp -d)
cleanup() {
  tmux_cleanup
  rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK"; }
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$WORK/c/ALPHA/BETA" "$WORK/bin"
ln -s "$TOLV" "$WORK/bin/tolv"

screen() { T capture-pane -p -t "$1"; }
wait_for() {  # session text
  local i
  for ((i = 0; i < 150; i++)); do
    screen "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "$1: timed out waiting for [$2]"
  echo "--- screen:"
  screen "$1"
  return 1
}
keys() { T send-keys -t "$@"; }
ENV="env -i HOME=$WORK PATH=$WORK/bin:/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 TOLV_DRIVES=C=$WORK/c"

# The bash function of the README, word for word.
cat >"$WORK/function.bash" <<'FN'
t() {
  local f d
  f=$(mktemp) || return
  command tolv --choose-dir "$f" "$@"
  d=$(cat -- "$f")
  rm -f -- "$f"
  [ -n "$d" ] && [ "$d" != "$PWD" ] && cd -- "$d"
}
FN

T new-session -d -s sh -x 80 -y 25 "$ENV bash --norc --noprofile -i"
T set-option -t sh -g escape-time 0 >/dev/null
keys sh "unset HISTFILE; PS1='$ '; source $WORK/function.bash; cd $WORK" Enter
keys sh "t c/ALPHA/BETA; echo \"PWD=\$PWD\"" Enter
if wait_for sh "DIRECTORY:  C:\\ALPHA\\BETA\\*.*"; then
  # The cursor starts on "..": ENTER lists C:\ALPHA.
  keys sh Enter
  wait_for sh "DIRECTORY:  C:\\ALPHA\\*.*"
  keys sh Escape
  wait_for sh "Press any Key to Exit"
  keys sh x
  wait_for sh "PWD=$WORK/c/ALPHA"
fi

# Started outside every drive: the message, status 2, no screen.
keys sh "clear; tolv /; echo \"EXIT=\$?\"" Enter
wait_for sh "is on no drive"
wait_for sh "EXIT=2"

if command -v fish >/dev/null 2>&1; then
  cat >"$WORK/function.fish" <<'FN'
function t
    set -l f (mktemp); or return
    command tolv --choose-dir $f $argv
    set -l d (cat $f)
    rm -f $f
    if test -n "$d"; and test "$d" != "$PWD"
        cd $d
    end
end
FN
  T new-session -d -s fish -x 80 -y 25 "$ENV fish --no-config"
  keys fish "source $WORK/function.fish; cd $WORK/c/ALPHA; t; echo PWD=\$PWD" Enter
  if wait_for fish "DIRECTORY:  C:\\ALPHA\\*.*"; then
    keys fish Enter
    wait_for fish "DIRECTORY:  C:\\*.*"
    keys fish Escape
    wait_for fish "Press any Key to Exit"
    keys fish x
    wait_for fish "PWD=$WORK/c"
  fi
else
  echo "tolv_choose_dir: fish is not installed; its function not tried"
fi

if [ "$failures" -ne 0 ]; then
  echo "tolv_choose_dir: $failures check(s) failed"
  exit 1
fi
echo "tolv_choose_dir: all checks passed"
