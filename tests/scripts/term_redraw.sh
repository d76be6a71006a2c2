#!/usr/bin/env bash
# tolv in tmux on a terminal of exactly 80x25, under terminal types that
# erase in colour or not, repeat or not, in 8, 16 and exact colours and in
# monochrome: after something changed the terminal behind its back (a stop and a
# continue, a resize there and back, a program that wrote coloured text and
# an error message), the screen is the one the program draws, colours
# included.
# Usage: term_redraw.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_redraw
. "$(dirname "$0")/lib/tolv_pane.sh"

start_pane 80 25
LIST="DIRECTORY:  C:\\*.*"
cat >"$WORK/c/noisy.sh" <<'NOISY'
#!/bin/sh
printf '\033[1;5;35;42mNOISE\033[12;40H\033[7mMORE'
echo "noisy: an error message" >&2
exit 3
NOISY
chmod +x "$WORK/c/noisy.sh"

styled() { T capture-pane -e -p -t tolv; }
# Waits until the screen, colours included, is the one before.
same_screen() {
  wait_until '[ "$(styled)" = "$before" ]' && return 0
  fail "$1: the screen differs from before"
  diff <(echo "$before") <(styled) | head -20 | cat -v | sed 's/^/  | /'
}

there_and_back() {
  T resize-window -t tolv -x 90 -y 30
  wait_until '[ "$(pane "#{pane_width}")" = 90 ]'
  sleep 0.2
  T resize-window -t tolv -x 80 -y 25
}

n=0
for colours in "TERM=xterm-256color" "TERM=xterm-256color COLORTERM=truecolor" "TERM=xterm" "TERM=linux" \
  "TERM=screen-256color" "TERM=vt220"; do
  n=$((n + 1))
  # shellcheck disable=SC2086  # the settings are words of their own
  run_tolv "modes$n" $colours
  expect_screen "$LIST" "start ($colours)" || continue
  sleep 0.3
  before=$(styled)
  pid=$(tolv_pid)

  kill -TSTP "$pid"
  wait_until '[ "$(pane "#{alternate_on}")" = 0 ]' || fail "SIGTSTP ($colours): the terminal was not given back"
  kill -CONT "$pid"
  same_screen "SIGTSTP and SIGCONT ($colours)"

  there_and_back
  same_screen "a resize and back ($colours)"

  # The program changes the list (its log appears), so the screen after it
  # is checked against the same screen drawn anew.
  T send-keys -t tolv n Enter
  expect_screen "COMMAND LINE FOR NOISY.SH:" "the program's command line ($colours)"
  T send-keys -t tolv Enter
  expect_screen "$LIST" "the list after the program ($colours)"
  sleep 0.5
  before=$(styled)
  there_and_back
  same_screen "after a program ($colours)"

  kill -TERM "$pid"
  expect_restored "the end ($colours)" "modes$n"
done

finish
