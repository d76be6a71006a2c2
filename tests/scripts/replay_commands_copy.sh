#!/usr/bin/env bash
# Journey: F3 to a typed target, then ENTER on the offered target; "A:"
# versus "A:\"; the listed directory written as "." and in lower case; F4
# carrying a description; the delete question answered with n, ENTER, ESC
# and a. Usage: bash replay_commands_copy.sh BUILD_DIR
set -u
BUILD=${1:?usage: replay_commands_copy.sh BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "SKIP: $REPLAY not built"; exit 77; }
new_tree copy

mkdir -p "$T/c/WORK" "$T/c/DEST" "$T/a/SUB"
for f in a b c d e; do printf '%s data\r\n' "$f" >"$T/c/WORK/$f.txt"; done
touch -d '1996-03-15 14:05' "$T/c/WORK/"*.txt
# A line of the log: the name padded, then the description.
log_line() { printf '%s %s' "$(pad "$1" 37)" "$2"; }
colours='15            63            116           15            11            14            15            31 '
{
  printf ' %s\r\n' "$colours"
  printf '%s\r\n' "$(log_line a.txt 'First file')" "$(log_line b.txt 'Second, "quoted"')"
} >"$T/c/WORK/WORK.l@g"

keys='{F6}{Down}{Down}{Down}{Space}{Down}{Space}'  # a.txt, b.txt (sorted by name)
keys+='{F3}C:\DEST{Enter}{Snap}'                    # 1: copied, unmarked
keys+='{Down}{Space}{F3}{Enter}{Snap}'              # 2: c.txt to the offered C:\DEST
keys+='{Home}{Down}{Enter}S{Enter}C{Enter}'         #    A:\SUB made current on A, back to C:\WORK
keys+='{Down}{Down}{Down}{Space}{F3}A:{Enter}'      #    a.txt to A: (its current directory)
keys+='{Down}{Space}{F3}A:\{Enter}'                 #    b.txt to A:\ (the root)
keys+='{Up}{Space}{F3}.{Enter}{Snap}'               # 3: "." copies nothing
keys+='{F3}c:\work{Enter}{Snap}'                    # 4: nor does the listed path in lower case
keys+='{F4}C:\DEST{Enter}{Snap}'                    # 5: a.txt moved with its description
keys+='{Home}{Down}{Down}{Down}{Space}{Down}{Space}{Down}{Space}{Down}{Space}'  # b c d e
keys+='{Ctrl-F4}{Snap}n{Snap}{Enter}{Snap}{Esc}{Snap}'  # 6-8: b kept, c deleted, stop at d; 9
keys+='{Down}{Down}{Down}{Space}{Down}{Space}{Down}{Space}{Ctrl-F4}{Snap}a'  # 10: b d e at once
START="$T/c/WORK" DRIVES="A=$T/a;C=$T/c" run "$keys"

status_row() { pad "$1" 80; }
banner=$(status_row '          + TOLV <1.3> +   THE KEYBOARD FILE MANAGER')
file_row() {  # name, mark (" " or "√"), description
  printf '║ %-12s%9s %s %s%s%-39s║' "$1" 8 '03-15-96' '02:05p' "$2" "$3"
}
expect_log_line() {  # log file, name, description
  local line
  # Marking lengthens the entry line, which goes into the log as it is.
  line=$(grep -a "^$2 " "$1" | tail -n 1 | tr -d '\r' | sed 's/ *$//')
  [ "$line" == "$(printf '%-12s%9s 03-15-96 02:05p %s' "$2" 8 "$3")" ] || fail "$1: line of $2 is [$line]"
}

# 1, 2: copies with their descriptions; the list keeps them, unmarked.
expect_row 1 7 "$(file_row a.txt ' ' 'First file')"
expect_row 1 8 "$(file_row b.txt ' ' 'Second, "quoted"')"
expect_row 1 25 "$banner"
for f in a b c; do
  [ "$(cat "$T/c/DEST/$f.txt")" == "$(printf '%s data\r' $f)" ] || fail "C:\\DEST misses $f.txt"
done
head -n 1 "$T/c/DEST/DEST.l@g" | tr -d '\r' | grep -qx " $colours" || fail "DEST.l@g does not start with the colour line"
expect_log_line "$T/c/DEST/DEST.l@g" b.txt 'Second, "quoted"'
expect_log_line "$T/c/DEST/DEST.l@g" c.txt "$(printf -- '-%.0s' {1..38})"
# "A:" is the current directory of A, "A:\" its root; each log named after its directory.
[ -f "$T/a/SUB/a.txt" ] && [ ! -e "$T/a/a.txt" ] || fail "A: did not copy into A:\\SUB"
[ -f "$T/a/b.txt" ] && [ ! -e "$T/a/SUB/b.txt" ] || fail "A:\\ did not copy into the root"
expect_log_line "$T/a/SUB/SUB.l@g" a.txt 'First file'
expect_log_line "$T/a/A.l@g" b.txt 'Second, "quoted"'
# 3, 4: the listed directory as "." or in lower case: nothing happens, the mark stays.
for s in 3 4; do
  expect_row $s 7 "$(file_row a.txt '√' 'First file')"
  expect_row $s 25 "$banner"
done
# 5: moved; the description follows into the target's log.
[ ! -e "$T/c/WORK/a.txt" ] && [ -f "$T/c/DEST/a.txt" ] || fail "a.txt was not moved"
expect_log_line "$T/c/DEST/DEST.l@g" a.txt 'First file'
screen 5 | grep -q '║ a\.txt' && fail "screen 5 still lists a.txt"
# 6-9: the questions in the progress colour's text, one per marked file.
expect_row 6 25 "$(status_row " DELETE C:\\WORK\\b.txt? [*Y/N/A] ")"
expect_row 7 25 "$(status_row " DELETE C:\\WORK\\c.txt? [*Y/N/A] ")"
expect_row 8 25 "$(status_row " DELETE C:\\WORK\\d.txt? [*Y/N/A] ")"
for f in b d e; do screen 9 | grep -q "║ $f\.txt" || fail "screen 9: $f.txt was deleted"; done
screen 9 | grep -q '║ c\.txt' && fail "screen 9: c.txt was not deleted"
screen 9 | grep -q '√' && fail "screen 9: marks survived the reload"
# 10: "a" deletes the rest without asking.
expect_row 10 25 "$(status_row " DELETE C:\\WORK\\b.txt? [*Y/N/A] ")"
[ "$(grep -c -- '--- screen ---' "$T/out")" -eq 11 ] || fail "more questions than expected after a"
for f in b d e; do [ -e "$T/c/WORK/$f.txt" ] && fail "$f.txt survived the answer a"; done
[ -f "$T/c/WORK/WORK.l@g" ] || fail "the log was deleted"
grep -c '^tone' "$T/err" | grep -qx 0 || fail "unexpected tones: $(grep -c '^tone' "$T/err")"

finish replay_commands_copy
