#!/usr/bin/env bash
# Journey: the colour steps (F10, F11) with their log line, their refusal on
# a write-protected drive, and the function box (F1).
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"

# The colour line of a log: eight values in 14-character zones, each a sign
# position, the digits and a blank.
colour_line() {
  local out="" v i=0
  for v in "$@"; do
    i=$((i + 1))
    if [ "$i" -lt 8 ]; then out+=$(printf '%-14s' " $v "); else out+=" $v "; fi
  done
  printf '%s' "$out"
}
first_line() { head -n 1 "$1" | tr -d '\r'; }

# F11 once from the defaults: every stepped colour on blue, the box white on
# red; the log holds the new colours.
new_tree background
run --attrs '{F11}{F1}'
expect_eq "exit code" 0 "$(cat "$T/rc")"
expect_eq "log colour line" "$(colour_line 31 63 116 31 27 30 31 79)" "$(first_line "$T/c/C.l@g")"
expect_eq "frame attributes" "$(rep 1F 80)" "$(row 26)"
expect_eq "title attributes" "1F1F$(rep 1E 77)1F" "$(row 27)"
expect_eq "bar attributes" "1F$(rep 3F 78)1F" "$(row 29)"
expect_eq "row 24 attributes" "$(rep 1B 80)" "$(row 49)"
expect_eq "status line attributes" "$(rep 74 80)" "$(row 50)"
expect_eq "box attributes" "1F$(rep 1F 14)$(rep 4F 49)$(rep 1F 15)1F" "$(row 33)"
expect_eq "no tones" 0 "$(tones)"

# F10 twice: the foregrounds step through the bright colours.
new_tree foreground
run '{F10}{F10}'
expect_eq "log after F10 F10" "$(colour_line 11 63 116 11 13 10 11 31)" "$(first_line "$T/c/C.l@g")"

# Seven F11 presses come back to the defaults.
new_tree seven
run '{F11}{F11}{F11}{F11}{F11}{F11}{F11}'
expect_eq "log after 7 x F11" "$(colour_line 15 63 116 15 11 14 15 31)" "$(first_line "$T/c/C.l@g")"

# The alternates of the terminal arrive as the same keys: Alt-0 is F10.
new_tree alternate
run '{Alt-0}'
expect_eq "log after Alt-0" "$(colour_line 10 63 116 10 12 15 10 31)" "$(first_line "$T/c/C.l@g")"

# A write-protected drive: the warning of the first load takes a key; F10
# and F11 then only beep and reload; no log is written.
new_tree protected
DRIVES="C:ro=$T/c"
touch "$T/c/file.txt"
run --attrs 'x{F10}{F11}'
expect_eq "protected: exit code" 0 "$(cat "$T/rc")"
expect_eq "protected: warning and two refusals" 3 "$(tones)"
expect_eq "protected: colours unchanged" "0F$(rep 3F 78)0F" "$(row 29)"
[ -e "$T/c/C.l@g" ] && fail "protected: a log was written"
line=$(row 25); expect_eq "protected: banner" "          + TOLV <1.3> +" "${line:0:24}"

# The function box, rows 7 to 19, columns 16 to 64, on the first F1 the
# screen as it always was (rows 20 to 22 blank below the short list); on a
# second F1 the box of the keys added since right below it, rows 20 to 22.
box=(
  "╔$(rep ═ 47)╗"
  "║          TOLV - FILE MANAGER OPTIONS          ║"
  "╠$(rep ═ 47)╣"
  "║ F2=Change/Make DIR     F9=Edit DIR LOG File   ║"
  "║ F3=Copy Marked Files   F10=Foreground Color   ║"
  "║ F4=Move Marked Files   F11=Background Color   ║"
  "║ ALT-F4=Remove DIR      F12=Directory Tree     ║"
  "║ CTRL-F4=Delete Files   ENTER=Run Program or   ║"
  "║ F5=Search for Files          View Text File   ║"
  "║ F6=Sort by File Name   SPACE=Mark/Clear Files ║"
  "║ F7=Sort by Extension   ALT-M/C=Mark/Clear All ║"
  "║ F8=Sort by File Date   ESC=Quit File Manager  ║"
  "╚$(rep ═ 47)╝"
)
added=(
  "╔$(rep ═ 47)╗"
  "║ SHIFT-F4=Rename Entry  SHIFT-F5=Find in LOGs  ║"
  "╚$(rep ═ 47)╝"
)
for presses in 1 2 3; do
  new_tree "box-$presses"
  run "$(rep '{F1}' "$presses")"
  for i in "${!box[@]}"; do
    r=$((7 + i)); line=$(row "$r")
    expect_eq "F1 x$presses: box row $r" "${box[$i]}" "${line:15:49}"
  done
  for i in 0 1 2; do
    r=$((20 + i)); line=$(row "$r")
    if [ "$presses" -eq 1 ]; then
      expect_eq "F1 x$presses: row $r as the book has it" "$(rep ' ' 80)" "$line"
    else
      expect_eq "F1 x$presses: added keys row $r" "${added[$i]}" "${line:15:49}"
    fi
  done
  line=$(row 6); expect_eq "F1 x$presses: list frame beside the box" "║ " "${line:0:2}"
done

# Another key between two F1s shows the function box alone again.
new_tree box-between
run '{F1}{Down}{F1}'
line=$(row 21); expect_eq "F1 Down F1: no added keys" "$(rep ' ' 80)" "$line"

# A moving key takes the box away again.
new_tree box-gone
run '{F1}{Down}'
line=$(row 12); expect_eq "box gone" "$(rep ' ' 80)" "$line"

if [ "$failures" -ne 0 ]; then
  echo "replay_colours: $failures check(s) failed"
  exit 1
fi
echo "replay_colours: all checks passed"
