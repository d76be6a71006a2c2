#!/usr/bin/env bash
# Fault suite: the search's T@L@n and the tree's dirtree.tmp when TOLV is
# ended from outside, in tmux, while a results page or a tree page waits.
# Every signal that ends it removes them (and their hidden records) first.
# What a SIGKILL leaves, the next run's listing of that directory removes,
# but only the very files the killed run made: a file of the user's under
# such a name, there before or made after the kill, stays.
# Usage: fault_kill_temporaries.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=fault_kill_temporaries
. "$(dirname "$0")/lib/tolv_pane.sh"
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }

start_pane 80 25
LIST="DIRECTORY:  C:\\*.*"
# Two levels of directories with enough files to fill more than a page of
# results, and enough directories in C:\T for more than a page of the tree.
mkdir -p "$WORK"/c/T/D{10..35}
for d in A B; do
  mkdir -p "$WORK/c/$d/SUB"
  for i in $(seq 1 12); do echo x >"$WORK/c/$d/F$i.TXT"; echo y >"$WORK/c/$d/SUB/G$i.TXT"; done
done
# What lies in C:\, C:\A and C:\A\SUB besides the tree made above.
leftovers() { (cd "$WORK/c" && ls -A . A A/SUB B B/SUB | grep -E 'T@L@|dirtree|^\.tolv-' | sort); }

# The search waits at its first full page; the tree at its first page.
wait_search() {
  T send-keys -t tolv F5
  expect_screen "FILE" "the search's question" || return 1
  T send-keys -t tolv "*.TXT" Enter
  expect_screen "PRESS ANY KEY TO CONTINUE" "a results page"
}
wait_tree() {
  T send-keys -t tolv F12
  expect_screen "PRESS ANY KEY TO CONTINUE" "a tree page"
}

n=0
for what in search tree; do
  for sig in HUP TERM INT QUIT USR1; do
    n=$((n + 1))
    run_tolv "modes$n"
    expect_screen "$LIST" "start before SIG$sig" || continue
    "wait_$what" || continue
    [ -n "$(leftovers)" ] || fail "$what: no temporary while it waits"
    kill -"$sig" "$(tolv_pid)"
    expect_restored "SIG$sig during the $what" "modes$n"
    left=$(leftovers)
    [ -z "$left" ] || fail "SIG$sig during the $what left: $left"
  done
done

# SIGKILL: the files stay, and the next listing of each directory removes
# them; the user's own T@L@1 in C:\B, there before, stays untouched, and
# so does one the user makes in place of the killed run's file in C:\.
echo mine >"$WORK/c/B/T@L@1"
n=$((n + 1))
run_tolv "modes$n"
if expect_screen "$LIST" "start before SIGKILL" && wait_search; then
  kill -KILL "$(tolv_pid)"
  wait_until '[ -s "$WORK/modes$n" ]' || fail "SIGKILL: no shell prompt came back"
  left=$(leftovers)
  [ -n "$left" ] || fail "SIGKILL left nothing: nothing is tested"
  # The user replaces the killed run's listing in C:\ with a file of their own.
  first=$(cd "$WORK/c" && ls T@L@* 2>/dev/null | head -n 1)
  if [ -n "$first" ]; then
    rm "$WORK/c/$first"
    echo users >"$WORK/c/$first"
  fi
  for dir in "" 'A\' 'A\SUB\' 'B\' 'B\SUB\'; do
    (cd "$WORK/c" && TOLV_DRIVES="C=$WORK/c;D:ro=$WORK/d" "$BUILD/tolv-replay" "{F2}C:\\$dir{Enter}{Esc}Yx" \
      >/dev/null 2>&1)
  done
  after=$(leftovers)
  expected=$( { [ -n "$first" ] && echo "$first"; echo "T@L@1"; } | sort)
  [ "$after" == "$expected" ] || { fail "after SIGKILL and a listing of each directory: [$after], not [$expected]"; }
  [ "$(cat "$WORK/c/B/T@L@1")" == mine ] || fail "the user's own T@L@1 changed"
  [ -z "$first" ] || [ "$(cat "$WORK/c/$first")" == users ] || fail "the user's file made after the kill changed"
fi

finish
