#!/usr/bin/env bash
# tolv in tmux under every terminal type and setting of the matrix: the frame
# is drawn whole, in colour or in the monochrome rendering as the terminal
# allows, keys act, no terminfo padding ($<5>) ever shows, and the terminal
# is restored at the end.
# Usage: term_matrix.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
NAME=term_matrix
. "$(dirname "$0")/lib/tolv_pane.sh"

start_pane 90 30
echo "text" >"$WORK/c/readme.txt"

# TERM, the rest of the environment, what the screen is drawn with: colour
# (16 colours), truecolor, mono (reverse for the status line), and the
# frame's glyphs: utf8, or acs (the terminal's line-drawing set).
cases=(
  "xterm-256color|LANG=C.UTF-8|colour|utf8"
  "xterm|LANG=C.UTF-8|colour|utf8"
  "screen-256color|LANG=C.UTF-8|colour|utf8"
  "tmux-256color|LANG=C.UTF-8|colour|utf8"
  "linux|LANG=C.UTF-8|colour|utf8"
  "vt100|LANG=C.UTF-8|mono|utf8"
  "vt220|LANG=C.UTF-8|mono|utf8"
  "xterm-mono|LANG=C.UTF-8|mono|utf8"
  "xterm-256color|LANG=C|colour|acs"
  "xterm-256color|LANG=C.UTF-8 NO_COLOR=1|mono|utf8"
  "xterm-256color|LANG=C.UTF-8 COLORTERM=truecolor|truecolor|utf8"
)

no_padding() {
  if screen | grep -qF '$<'; then
    fail "$1: terminfo padding on the screen"
    show_screen
  fi
}

n=0
for c in "${cases[@]}"; do
  IFS='|' read -r term env colours glyphs <<<"$c"
  what="TERM=$term $env"
  if ! infocmp "$term" >/dev/null 2>&1; then
    fail "$what: the terminal description is not installed"
    continue
  fi
  n=$((n + 1))
  rm -f "$WORK/pid" "$WORK/modes$n"
  T send-keys -t tolv "clear; sh $WORK/run.sh $WORK/modes$n env TERM=$term $env \
TOLV_DRIVES='C=$WORK/c;D:ro=$WORK/d' TOLV_PRINTER=$WORK/lpt.prn $TOLV" Enter
  expect_screen "F1 = FUNCTION BOX" "$what: the list" || continue
  no_padding "$what: the list"

  # The frame: corners, the edge in column 80, the separator row.
  if [ "$glyphs" = utf8 ]; then top="╔═" right="║" corner="╗"; else top="lq" right="x" corner="k"; fi
  row1=$(screen | sed -n 1p)
  row2=$(screen | sed -n 2p)
  [ "${row1:0:2}" = "$top" ] && [ "${row1:79:1}" = "$corner" ] || fail "$what: the top of the frame is '$row1'"
  [ "${row2:79:1}" = "$right" ] || fail "$what: column 80 of row 2 is '${row2:79:1}'"
  # The screen is as tall as the pane: the status line on its last row.
  screen | sed -n 30p | grep -qF "+ TOLV <1.3> +" || fail "$what: row 30 is '$(screen | sed -n 30p)'"

  # Colours of the title (row 2) and the status line (row 30).
  styled=$(T capture-pane -e -p -t tolv | sed -n '2p;30p')
  case "$colours" in
    colour) grep -qE $'\e\\[(9[0-7]|10[0-7]|3[0-7]|4[0-7])m' <<<"$styled" || fail "$what: no colours" ;;
    truecolor) grep -qF "38;2;" <<<"$styled" || fail "$what: no exact colours" ;;
    mono)
      grep -qE $'\e\\[(3[0-7]|4[0-7]|9[0-7]|10[0-7]|38;|48;)' <<<"$styled" && fail "$what: colours on a monochrome terminal"
      grep -qE $'\e\\[([0-9;]*;)?7m' <<<"$styled" || fail "$what: the status line is not reversed"
      ;;
  esac

  # Keys: Alt-M marks, Alt-C clears, F1 shows the box, ESC leaves.
  T send-keys -t tolv M-m
  expect_screen "MARKED FILE SIZE" "$what: Alt-M"
  T send-keys -t tolv M-c
  wait_until '! screen | grep -qF "MARKED FILE SIZE"' || fail "$what: Alt-C"
  T send-keys -t tolv F1
  expect_screen "TOLV - FILE MANAGER OPTIONS" "$what: F1"
  no_padding "$what: the function box"
  T send-keys -t tolv Escape
  expect_screen "Press any Key to Exit" "$what: ESC"
  T send-keys -t tolv x
  expect_restored "$what: the end" "modes$n"
  no_padding "$what: after the end"
done

finish
