#!/usr/bin/env bash
# A resize while running, in a real terminal (tmux): from 80x25 to 80x24
# and to 80x50, while the list waits for a key and while the viewer does;
# each time the screen is drawn again at the new height, the status line
# (and the viewer's status row) on the last row, and keys act as before.
# Usage: term_heights.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_heights
. "$(dirname "$0")/lib/tolv_pane.sh"

start_pane 80 25
for i in $(seq -w 1 60); do echo "file $i" >"$WORK/c/F$i.TXT"; done
seq 1 200 >"$WORK/c/NUM.DOC"
last() { screen | sed -n "$1p"; }
expect_last() {  # ROW TEXT WHAT: row ROW shows TEXT
  local r=$1 want=$2
  wait_until '[[ "$(last $r)" == *"$want"* ]]' && return 0
  fail "$3: row $r is [$(last "$r")], not [..$want..]"
  show_screen
}

run_tolv modes
expect_screen "F1 = FUNCTION BOX" "the list" || finish
expect_last 25 "+ TOLV <1.3> +" "the list at 25 rows"
for rows in 24 50 25; do
  T resize-window -t tolv -x 80 -y "$rows"
  expect_last "$rows" "+ TOLV <1.3> +" "the list at $rows rows"
  expect_last $((rows - 1)) "F1 = FUNCTION BOX" "the list at $rows rows"
  expect_last $((rows - 2)) "╚═══" "the list's frame at $rows rows"
done
T resize-window -t tolv -x 80 -y 50
expect_last 50 "+ TOLV <1.3> +" "the list at 50 rows"
# Keys act at the new height: the highlight goes down a window.
T send-keys -t tolv N Enter
expect_screen "TOLV - VIEW TEXT FILE CONTENTS" "the viewer"
expect_last 50 "PAGE/ARROW UP/DN" "the viewer at 50 rows"
expect_last 49 "└───" "the viewer's frame at 50 rows"
T send-keys -t tolv PgDn
expect_last 3 "│47 " "PgDn at 50 rows moves 46 lines"
for rows in 24 50 25; do
  T resize-window -t tolv -x 80 -y "$rows"
  expect_last "$rows" "PAGE/ARROW UP/DN" "the viewer at $rows rows"
  expect_last $((rows - 1)) "└───" "the viewer's frame at $rows rows"
  expect_last 3 "│47 " "the viewer at $rows rows keeps its first line"
done
T send-keys -t tolv Escape
expect_screen "F1 = FUNCTION BOX" "back in the list"
expect_last 25 "+ TOLV <1.3> +" "the list at 25 rows again"
T send-keys -t tolv Escape
expect_screen "Press any Key to Exit" "leaving"
T send-keys -t tolv x
expect_restored "the end" modes

finish
