#!/usr/bin/env bash
# The mouse in a real terminal (tmux), as bytes sent into the pane: TOLV
# turns SGR mouse reports on (1000, 1002, 1006) and off again on exit and on
# a stop, exactly as its key modes; a double click is ENTER on the row
# clicked, a click highlights a row, the wheel moves the highlight three
# rows and scrolls the viewer three lines; NO_MOUSE and TOLV_MOUSE=0 leave
# the mouse off. Usage: term_mouse.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_mouse
. "$(dirname "$0")/lib/tolv_pane.sh"

start_pane 80 25
for i in 1 2 3 4 5 6 7 8 9; do mkdir "$WORK/c/D$i"; done
seq 1 100 >"$WORK/c/NUM.DOC"
mouse() { pane '#{mouse_sgr_flag}#{mouse_standard_flag}#{mouse_button_flag}'; }
hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' '  '; }
# press ROW COLUMN [BUTTON]: a press and its release
press() {
  # shellcheck disable=SC2046  # one word per byte
  T send-keys -t tolv -H $(hex $'\e'"[<${3:-0};$2;$1M") $(hex $'\e'"[<${3:-0};$2;$1m")
}
wheel() {  # wheel 64|65 (up, down) at row 10
  # shellcheck disable=SC2046
  T send-keys -t tolv -H $(hex $'\e'"[<$1;5;10M")
}
expect_mouse() {  # FLAGS WHAT
  local want=$1
  wait_until '[ "$(mouse)" = "$want" ]' || fail "$2: mouse flags are $(mouse), not $want"
}

expect_mouse 000 "before TOLV"
run_tolv modes
expect_screen "F1 = FUNCTION BOX" "the list" || finish
expect_mouse 101 "the list"  # 1002 takes the place of 1000 in tmux

# The list: [-A-], [-B-] and [-D-] on rows 4 to 6, then D1 to D9 from row 7.
press 8 5
sleep 0.1
press 8 5
expect_screen "DIRECTORY:  C:\\D2\\*.*" "a double click on D2"
# Two clicks on ".." far apart are no double click; two more are.
press 4 5
sleep 0.6
press 4 5
sleep 0.6
screen | grep -qF "DIRECTORY:  C:\\D2\\*.*" || fail "two slow clicks were a double click"
press 4 5
press 4 5
expect_screen "DIRECTORY:  C:\\*.*" "a double click on .."
# A click on D1, the wheel three rows down: ENTER lists D4.
press 7 5
sleep 0.5
wheel 65
T send-keys -t tolv Enter
expect_screen "DIRECTORY:  C:\\D4\\*.*" "a click and the wheel"
T send-keys -t tolv Enter  # ".." first
expect_screen "DIRECTORY:  C:\\*.*" "back to the root"

# Stopped, the mouse is off; continued, on again.
pid=$(tolv_pid)
kill -TSTP "$pid"
expect_mouse 000 "stopped"
kill -CONT "$pid"
expect_mouse 101 "continued"

# The viewer: the wheel scrolls three lines.
T send-keys -t tolv N Enter
expect_screen "TOLV - VIEW TEXT FILE CONTENTS" "the viewer"
wheel 65
wheel 65
wait_until '[[ "$(screen | sed -n 3p)" == "│7 "* ]]' || fail "the wheel down twice: row 3 is [$(screen | sed -n 3p)]"
wheel 64
wait_until '[[ "$(screen | sed -n 3p)" == "│4 "* ]]' || fail "the wheel up: row 3 is [$(screen | sed -n 3p)]"
# A click in a question answers nothing: F3's prompt waits on.
T send-keys -t tolv F3
expect_screen "SEARCH FOR:" "the viewer's search"
press 10 10
sleep 0.3
screen | grep -qF "SEARCH FOR:" || fail "a click answered the search prompt"
T send-keys -t tolv Escape Escape
expect_screen "F1 = FUNCTION BOX" "back in the list"
T send-keys -t tolv Escape
expect_screen "Press any Key to Exit" "leaving"
T send-keys -t tolv x
expect_restored "the end" modes
expect_mouse 000 "after TOLV"

# Ended by a signal: the mouse is off again.
run_tolv modes-term
expect_screen "F1 = FUNCTION BOX" "the list again" && expect_mouse 101 "the list again"
kill -TERM "$(tolv_pid)"
expect_mouse 000 "after SIGTERM"

for off in "NO_MOUSE=1" "TOLV_MOUSE=0"; do
  run_tolv "modes-$off" "$off"
  expect_screen "F1 = FUNCTION BOX" "the list with $off"
  expect_mouse 000 "$off"
  T send-keys -t tolv Escape
  expect_screen "Press any Key to Exit" "leaving with $off"
  T send-keys -t tolv x
  expect_restored "the end with $off" "modes-$off"
done

finish
