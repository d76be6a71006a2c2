#!/usr/bin/env bash
# Journey: a file error in the middle of a copy restarts the program. The
# restart lists the same directory again, in the order the directory gives,
# with no marks and without the last copy target; the colours come from the
# directory's log. Usage: bash replay_commands_restart.sh BUILD_DIR
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"

# Row R of screen K begins with TEXT.
expect_start() { local line; line=$(row "$2" "$3"); expect_eq "$1" "$4" "${line:0:${#4}}"; }

new_tree restart
mkdir -p "$T/c/WORK" "$T/c/GOOD" "$T/c/BAD/BAD.l@g"  # BAD's log cannot be opened
for f in w.ddd x.ccc y.aaa z.bbb; do echo "$f" >"$T/c/WORK/$f"; done
# WORK's own colours: a blue list (31) with a red-on-blue box (79).
printf ' 31 63 116 31 27 30 31 79\r\n' >"$T/c/WORK/WORK.l@g"
START="$T/c/WORK"

# The order the directory itself gives, as a fresh start shows it.
run ''
unsorted=$(names)
# After F7 the entries are "..", the three drive entries, then the files by
# extension from entry 5 on: y.aaa z.bbb x.ccc w.ddd work.l@g.
keys='{F7}{Snap}'
keys+='{End}{Up}{Space}{F3}..\GOOD{Enter}'   # w.ddd copied; the target is kept
keys+='{Home}{Down}{Down}{Down}{Down}{Space}{F3}{Snap}'  # y.aaa marked; F3 offers ..\GOOD
keys+='{Bksp}{Bksp}{Bksp}{Bksp}BAD{Enter}{Snap}'  # the copy lands, its log does not open
keys+='x{Snap}'                                   # acknowledged: the program starts again
keys+='{Down}{Down}{Down}{Down}{Space}{F3}{Snap}'
run --attrs "$keys"
expect_eq "exit code" 0 "$(cat "$T/rc")"
expect_eq "last stderr line" "replay: waiting for a key" "$(tail -n 1 "$T/err")"

sorted=$(names 1)
expect_eq "F7 order" "$(printf '%s\n' .. '[-A-]' '[-B-]' '[-D-]' y.aaa z.bbb x.ccc w.ddd work.l@g)" "$sorted"
[ -f "$T/c/GOOD/w.ddd" ] || fail "w.ddd was not copied to GOOD"
expect_start "the kept target is offered" 2 2 "║ COPY TO: ..\\GOOD "

# The error: the list rows blanked in the prompt colour, the number shown.
expect_eq "error message" "$(pad ' DOS ERROR # 75 - PRESS ANY KEY TO CONTINUE ' 80)" "$(row 25 3)"
expect_eq "list rows blanked" "║$(rep ' ' 78)║" "$(row 6 3)"
expect_eq "blanked in the prompt colour" "1F$(rep 1E 78)1F" "$(row 31 3)"
[ -f "$T/c/BAD/y.aaa" ] || fail "y.aaa was not copied to BAD before the log failed"

# After the restart: the same directory, in the directory's own order, no
# marks, the banner back and WORK's colours read from its log.
expect_start "same directory" 2 4 "║ DIRECTORY:  C:\\WORK\\*.* "
expect_eq "order of the directory" "$unsorted" "$(names 4)"
if [ "$unsorted" == "$sorted" ]; then
  echo "note: the directory already lists in extension order; the order check proves nothing here"
fi
for r in $(seq 4 22); do
  line=$(row "$r" 4)
  [ "${line:39:1}" == "√" ] && fail "row $r still marked after the restart"
done
line=$(row 24 4); expect_eq "marked area blank" "$(rep ' ' 32)" "${line:29:32}"
expect_start "banner" 25 4 "          + TOLV <1.3> +"
expect_eq "colours from the log" "1F$(rep 1F 78)1F" "$(row 31 4)"

# The copy target is forgotten: F3 offers nothing.
expect_eq "no target offered" "║ COPY TO: $(rep ' ' 68)║" "$(row 2 5)"
expect_eq "one tone: the error's" 1 "$(tones)"

if [ "$failures" -ne 0 ]; then
  echo "replay_commands_restart: $failures check(s) failed"
  exit 1
fi
echo "replay_commands_restart: all checks passed"
