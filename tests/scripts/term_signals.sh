#!/usr/bin/env bash
# tolv in tmux, ended by each signal whose default action ends a process:
# the terminal is put back in order every time (cooked modes, main screen,
# cursor shown). SIGPIPE and SIGXFSZ leave it running; a stop (SIGTSTP)
# gives the terminal back and SIGCONT takes it again; a program started from
# tolv gets the SIGTERM or SIGHUP that ends tolv, and Ctrl-Z in it stops it
# and tolv as one job of the shell.
# Usage: term_signals.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_signals
. "$(dirname "$0")/lib/tolv_pane.sh"

start_pane 90 30
LIST="DIRECTORY:  C:\\*.*"

# The real-time signals of this host, by the names kill knows.
rt_first=$(kill -l | tr ' \t' '\n\n' | grep -m1 '^SIGRTMIN$' || true)
signals=(HUP INT QUIT TERM USR1 USR2 ALRM VTALRM PROF IO SYS TRAP ABRT SEGV BUS FPE ILL XCPU PWR STKFLT)
[ -n "$rt_first" ] && signals+=(RTMIN RTMIN+1 RTMAX-1 RTMAX)

n=0
for sig in "${signals[@]}"; do
  n=$((n + 1))
  run_tolv "modes$n"
  expect_screen "$LIST" "start before SIG$sig" || continue
  kill -"$sig" "$(tolv_pid)"
  expect_restored "SIG$sig" "modes$n"
done

# Ignored: tolv goes on and still takes keys.
for sig in PIPE XFSZ; do
  n=$((n + 1))
  run_tolv "modes$n"
  expect_screen "$LIST" "start before SIG$sig" || continue
  pid=$(tolv_pid)
  kill -"$sig" "$pid"
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || fail "SIG$sig ended tolv"
  T send-keys -t tolv F1
  expect_screen "TOLV - FILE MANAGER OPTIONS" "keys after SIG$sig"
  T send-keys -t tolv Escape
  expect_screen "Press any Key to Exit" "leaving after SIG$sig"
  T send-keys -t tolv x
  expect_restored "end after SIG$sig" "modes$n"
  grep -q "EXIT=0" "$WORK/modes$n.rc" 2>/dev/null || fail "SIG$sig: tolv did not end with status 0"
done

# Stopped from outside and continued.
n=$((n + 1))
run_tolv "modes$n"
if expect_screen "$LIST" "start before SIGTSTP"; then
  pid=$(tolv_pid)
  kill -TSTP "$pid"
  wait_until '[ "$(pane "#{alternate_on}")" = 0 ] && [ "$(pane "#{cursor_flag}")" = 1 ]' ||
    fail "SIGTSTP: the terminal was not given back"
  wait_until '[ "$(ps -o stat= -p "$pid" | cut -c1)" = T ]' || fail "SIGTSTP: tolv did not stop"
  kill -CONT "$pid"
  wait_until '[ "$(pane "#{alternate_on}")" = 1 ]' || fail "SIGCONT: the terminal was not taken back"
  expect_screen "$LIST" "the list after SIGCONT"
  T send-keys -t tolv F1
  expect_screen "TOLV - FILE MANAGER OPTIONS" "keys after SIGCONT"
  kill -TERM "$pid"
  expect_restored "SIGTERM after a stop" "modes$n"
fi

# A program started from tolv ends with it. The program records its pid
# and the signal it got.
cat >"$WORK/c/waiter.sh" <<WAITER
#!/bin/sh
trap 'echo TERM >"$WORK/got"; exit 0' TERM
trap 'echo HUP >"$WORK/got"; exit 0' HUP
echo \$\$ >"$WORK/waiter"
while :; do sleep 0.1; done
WAITER
chmod +x "$WORK/c/waiter.sh"
for sig in TERM HUP; do
  n=$((n + 1))
  rm -f "$WORK/got" "$WORK/waiter"
  run_tolv "modes$n"
  expect_screen "$LIST" "start before running a program" || continue
  T send-keys -t tolv w Enter
  expect_screen "COMMAND LINE FOR WAITER.SH:" "the program's command line"
  T send-keys -t tolv Enter
  if ! wait_until '[ -s "$WORK/waiter" ]'; then
    fail "the program did not start"
    continue
  fi
  kill -"$sig" "$(tolv_pid)"
  expect_restored "SIG$sig while a program runs" "modes$n"
  wait_until '[ -s "$WORK/got" ]' || fail "SIG$sig was not passed on to the program"
  [ "$(cat "$WORK/got" 2>/dev/null)" = "$sig" ] || fail "the program got '$(cat "$WORK/got" 2>/dev/null)', not $sig"
  waiter=$(cat "$WORK/waiter")
  wait_until '! kill -0 "$waiter" 2>/dev/null' || { fail "the program outlived SIG$sig"; kill -KILL "$waiter"; }
done

# Ctrl-Z in a program started from tolv, which runs as a job of the pane's
# shell: both stop, and both go on at fg, the program with the terminal.
cat >"$WORK/c/reader.sh" <<READER
#!/bin/sh
echo READING
read line
echo "\$line" >"$WORK/line"
READER
T send-keys -t tolv "clear; cd $WORK/c; TERM=xterm-256color LANG=C.UTF-8 TOLV_DRIVES='C=$WORK/c;D:ro=$WORK/d' \
$TOLV" Enter
if expect_screen "$LIST" "start before Ctrl-Z"; then
  T send-keys -t tolv r Enter
  expect_screen "COMMAND LINE FOR READER.SH:" "the reader's command line"
  T send-keys -t tolv Enter
  expect_screen "READING" "the reader"
  T send-keys -t tolv C-z
  expect_screen "Stopped" "Ctrl-Z in the program"
  T send-keys -t tolv "fg" Enter
  sleep 0.3
  T send-keys -t tolv "typed after fg" Enter
  wait_until '[ -s "$WORK/line" ]' || fail "the program did not go on at fg"
  [ "$(cat "$WORK/line" 2>/dev/null)" = "typed after fg" ] || fail "the program read '$(cat "$WORK/line" 2>/dev/null)'"
  expect_screen "$LIST" "the list after the program"
  T send-keys -t tolv Escape
  expect_screen "Press any Key to Exit" "leaving after Ctrl-Z"
  T send-keys -t tolv x
  wait_until '[ "$(pane "#{pane_current_command}")" = bash ] && [ "$(pane "#{alternate_on}")" = 0 ]' ||
    fail "tolv did not end after Ctrl-Z"
fi

finish
