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

# The screen with what each cell shows: its character and the attributes
# that can be seen on it (on a blank: the background, reverse, underline),
# one cell a line. How tmux writes the attributes of a blank, which shows
# none of them, does not count.
styled() {
  T capture-pane -e -p -t tolv | LC_ALL=C awk '
    function reset() { bold = dim = italic = under = blink = rev = strike = 0; fg = bg = "" }
    function apply(params, n, p, i, which, c) {
      n = split(params, p, ";")
      if (n == 0) reset()
      for (i = 1; i <= n; i++) {
        sub(/:.*/, "", p[i])
        if (p[i] == "" || p[i] == 0) reset()
        else if (p[i] == 1) bold = 1
        else if (p[i] == 2) dim = 1
        else if (p[i] == 3) italic = 1
        else if (p[i] == 4) under = 1
        else if (p[i] == 5) blink = 1
        else if (p[i] == 7) rev = 1
        else if (p[i] == 9) strike = 1
        else if (p[i] == 22) bold = dim = 0
        else if (p[i] == 24) under = 0
        else if (p[i] == 25) blink = 0
        else if (p[i] == 27) rev = 0
        else if (p[i] == 39) fg = ""
        else if (p[i] == 49) bg = ""
        else if (p[i] == 38 || p[i] == 48) {
          which = p[i]
          if (p[i + 1] == 5) { c = p[i + 2]; i += 2 } else { c = p[i + 2] "," p[i + 3] "," p[i + 4]; i += 4 }
          if (which == 38) fg = c; else bg = c
        } else if (p[i] >= 30 && p[i] <= 37 || p[i] >= 90 && p[i] <= 97) fg = p[i]
        else if (p[i] >= 40 && p[i] <= 47 || p[i] >= 100 && p[i] <= 107) bg = p[i]
      }
    }
    BEGIN { reset() }  # tmux carries the attributes from row to row
    {
      line = $0; cells = ""; blanks = ""
      while (length(line) > 0) {
        if (match(line, /^\033\[[0-9;:]*m/)) {
          apply(substr(line, 3, RLENGTH - 3)); line = substr(line, RLENGTH + 1); continue
        }
        ch = substr(line, 1, 1); line = substr(line, 2)
        if (ch == " ") look = "rev=" rev " under=" under " strike=" strike " bg=" bg (rev ? " fg=" fg : "")
        else look = "bold=" bold " dim=" dim " italic=" italic " under=" under " blink=" blink " rev=" rev " strike=" strike " fg=" fg " bg=" bg
        cell = NR ": [" ch "] " look "\n"
        # Blanks that show nothing at the end of a row are left out.
        if (ch == " " && look == "rev=0 under=0 strike=0 bg=") { blanks = blanks cell; continue }
        cells = cells blanks cell; blanks = ""
      }
      printf "%s", cells
    }'
}
# Waits until the screen stays as it is for a while (the program has drawn
# all it draws), and takes it as the screen before.
settled() {
  local last=""
  before=$(styled)
  while [ "$before" != "$last" ]; do
    last=$before
    sleep 0.5
    before=$(styled)
  done
}
# Waits until the screen, colours included, is the one before.
same_screen() {
  wait_until '[ "$(styled)" = "$before" ]' && return 0
  fail "$1: the screen differs from before"
  diff <(echo "$before") <(styled) | head -20 | sed 's/^/  | /'
  show_screen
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
  settled
  pid=$(tolv_pid)

  kill -TSTP "$pid"
  wait_until '[ "$(pane "#{alternate_on}")" = 0 ]' || fail "SIGTSTP ($colours): the terminal was not given back"
  # A continue sent before the stop has taken hold would be lost.
  wait_until '[ "$(ps -o stat= -p "$pid" | cut -c1)" = T ]' || fail "SIGTSTP ($colours): tolv did not stop"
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
  settled
  there_and_back
  same_screen "after a program ($colours)"

  kill -TERM "$pid"
  expect_restored "the end ($colours)" "modes$n"
done

finish
