#!/usr/bin/env bash
# Journey: marking files, the marked total on row 24, and the question that
# ESC and ENTER ask while files are marked.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"

fresh() {
  new_tree "$1"
  mkdir "$T/c/ALPHA"
  head -c 1234 /dev/zero >"$T/c/readme.txt"
  : >"$T/c/empty.dat"
}
MARK=√
QUESTION=$(pad " FILES ARE MARKED. CONTINUE ANYWAY? [Y/*N] " 80)
BANNER_START="          + TOLV <1.3> +"
# After F6: [-A-] [-B-] [-D-] ALPHA c.l@g empty.dat readme.txt on rows 4-10.

# Mark readme.txt, then the empty file (which counts as one byte); ESC asks.
fresh marks
run --attrs '{F6}{End}{Space}{Up}{Space}{Snap}{Esc}{Snap}n{Snap}{Esc}y{Snap}x'
expect_eq "exit code" 0 "$(cat "$T/rc")"
expect_eq "last stderr line" "replay: exited with code 0" "$(tail -n 1 "$T/err")"
line=$(row 24 1)
expect_eq "marked total" "$(pad "MARKED FILE SIZE = 1,235" 31)" "${line:29:31}"
expect_eq "marked total colour" "$(rep 0F 31)0B" "$(row 49 1 | cut -c 59-122)"
line=$(row 9 1); expect_eq "empty.dat marked" "$MARK" "${line:39:1}"
line=$(row 10 1); expect_eq "readme.txt marked" "$MARK" "${line:39:1}"
line=$(row 8 1); expect_eq "the log not marked" " " "${line:39:1}"
expect_eq "the question" "$QUESTION" "$(row 25 2)"
expect_eq "question colour" "$(rep 74 80)" "$(row 50 2)"
line=$(row 25 3); expect_eq "banner after N" "$BANNER_START" "${line:0:24}"
line=$(row 10 3); expect_eq "mark kept after N" "$MARK" "${line:39:1}"
line=$(row 24 3); expect_eq "total kept after N" "MARKED FILE SIZE = 1,235" "${line:29:24}"
expect_eq "Y quits to the exit notice" "                           Press any Key to Exit" "$(row 12 4 | sed 's/ *$//')"
expect_eq "two questions, two tones" 2 "$(tones)"

# Unmarking brings the total back; the area is blank with nothing marked.
fresh unmark
run '{F6}{End}{Space}{Snap}{Space}'
line=$(row 24 1); expect_eq "one file" "MARKED FILE SIZE = 1,234" "${line:29:24}"
line=$(row 24); expect_eq "none" "$(rep ' ' 32)" "${line:29:32}"
line=$(row 10); expect_eq "mark gone" " " "${line:39:1}"

# ENTER on a directory with marked files: any answer but Y stays.
fresh enter
run '{F6}{End}{Space}{Home}{Down}{Down}{Down}{Enter}{Snap}{Enter}{Snap}{Enter}y'
expect_eq "question on ENTER" "$QUESTION" "$(row 25 1)"
line=$(row 2 2); expect_eq "still in the root" "║ DIRECTORY:  C:\*.* " "${line:0:21}"
line=$(row 10 2); expect_eq "mark kept" "$MARK" "${line:39:1}"
line=$(row 2); expect_eq "Y enters the directory" "║ DIRECTORY:  C:\ALPHA\*.* " "${line:0:27}"
line=$(row 24); expect_eq "marks dropped" "$(rep ' ' 32)" "${line:29:32}"

# ALT-M marks every file but the listed directory's log, ALT-C clears them.
fresh all
run '{F6}{Alt-M}{Snap}{Alt-C}'
line=$(row 24 1); expect_eq "ALT-M" "MARKED FILE SIZE = 1,235 " "${line:29:25}"
for r in 9 10; do line=$(row "$r" 1); expect_eq "ALT-M row $r" "$MARK" "${line:39:1}"; done
for r in 4 5 6 7 8; do line=$(row "$r" 1); expect_eq "ALT-M leaves row $r" " " "${line:39:1}"; done
line=$(row 24); expect_eq "ALT-C" "$(rep ' ' 32)" "${line:29:32}"

if [ "$failures" -ne 0 ]; then
  echo "replay_marks: $failures check(s) failed"
  exit 1
fi
echo "replay_marks: all checks passed"
