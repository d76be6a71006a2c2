#!/usr/bin/env bash
# Journey: the list screen of a fresh tree, as tolv-replay prints it.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"

DASHES=$(rep - 38)
new_tree list
mkdir "$T/c/ALPHA" "$T/c/BETA"
head -c 1234 /dev/zero >"$T/c/readme.txt"
touch -d "1996-03-15 14:05" "$T/c/readme.txt"
: >"$T/c/empty.dat"
touch -d "2001-01-02 00:05" "$T/c/empty.dat"

run --attrs '{F6}'
expect_eq "exit code" 0 "$(cat "$T/rc")"
expect_eq "last stderr line" "replay: waiting for a key" "$(tail -n 1 "$T/err")"
expect_eq "no tones" "" "$(grep '^tone' "$T/err")"
expect_eq "row 1" "╔$(rep ═ 78)╗" "$(row 1)"
expect_eq "row 2" "║$(pad ' DIRECTORY:  C:\*.*' 78)║" "$(row 2)"
expect_eq "row 3" "╠$(rep ═ 78)╣" "$(row 3)"
expect_eq "row 4" "║ $(pad '[-A-]' 38)$DASHES ║" "$(row 4)"
expect_eq "row 5" "║ $(pad '[-B-]' 38)$DASHES ║" "$(row 5)"
expect_eq "row 6" "║ $(pad '[-D-]' 38)$DASHES ║" "$(row 6)"
expect_eq "row 7" "║ $(pad ALPHA 38)$DASHES ║" "$(row 7)"
expect_eq "row 8" "║ $(pad BETA 38)$DASHES ║" "$(row 8)"
line=$(row 9)
expect_eq "row 9 (the log)" "║ c.l@g" "${line:0:7}"
expect_eq "row 10" "║ empty.dat           0 01-02-01 12:05a $DASHES ║" "$(row 10)"
expect_eq "row 11" "║ readme.txt       1234 03-15-96 02:05p $DASHES ║" "$(row 11)"
expect_eq "row 12" "╚$(rep ═ 78)╝" "$(row 12)"
for r in $(seq 13 23); do expect_eq "row $r" "$(rep ' ' 80)" "$(row "$r")"; done
line=$(row 24)
expect_eq "row 24 free bytes label" " BYTES FREE = " "${line:0:14}"
expect_eq "row 24 marked area" "$(rep ' ' 32)" "${line:29:32}"
expect_eq "row 24 function box hint" "F1 = FUNCTION BOX " "${line:62:18}"
line=$(row 25)
expect_eq "row 25 banner" "          + TOLV <1.3> +" "${line:0:24}"
# Attributes: the bar on the first entry, the list, row 24 and the status line.
expect_eq "bar attributes" "0F$(rep 3F 78)0F" "$(row 29)"
expect_eq "list attributes" "$(rep 0F 80)" "$(row 30)"
expect_eq "title attributes" "0F0F$(rep 0E 77)0F" "$(row 27)"
expect_eq "row 24 attributes" "$(rep 0B 80)" "$(row 49)"
expect_eq "row 25 attributes" "$(rep 74 80)" "$(row 50)"
[ -f "$T/c/C.l@g" ] || fail "the log C.l@g was not created"

# Moving the highlight: End, then the letter "a" (the drive entry of A: and
# ALPHA come first; from the last entry the search starts at the top).
new_tree moves
mkdir "$T/c/ALPHA"
run --attrs '{End}a{Snap}a'
expect_eq "highlight after End, a" "0F$(rep 3F 78)0F" "$(awk '/^--- screen ---$/{k++; n=0; next} k==1{n++; if (n==29) print}' "$T/out")"
expect_eq "highlight after a, a" "0F$(rep 3F 78)0F" "$(row 32)"
expect_eq "row 4 no longer highlighted" "$(rep 0F 80)" "$(row 29)"

# The chosen order: entering a directory keeps it; viewing a file (a screen
# rebuild) and a refused command (a reload) show the order the directory
# gives. SUB and the write-protected D: hold the same four files.
new_tree order
mkdir "$T/c/SUB"
for f in w.ddd x.ccc y.aaa z.bbb; do echo "$f" >"$T/c/SUB/$f"; echo "$f" >"$T/d/$f"; done
START="$T/c/SUB" run ''
sub_order=$(names)
run '{Down}{Down}{Enter}x'
d_order=$(names)
BY_EXTENSION=$(printf '%s\n' y.aaa z.bbb x.ccc w.ddd)
# From the root of C: [-A-] [-B-] [-D-] SUB, then the files.
run '{F7}{Down}{Down}{Down}{Enter}{Snap}{End}{Enter}{Esc}{Snap}{Home}{Down}{Down}{Down}{Enter}x{F7}{Snap}{F10}'
expect_eq "entering SUB keeps the order" "$BY_EXTENSION" "$(names 1 | grep -v '^\.\.$\|^\[\|l@g$')"
expect_eq "after the viewer: the directory's order" "$sub_order" "$(names 2)"
expect_eq "D: sorted" "$BY_EXTENSION" "$(names 3 | grep -v '^\[\|l@g$')"
expect_eq "after a refusal: the directory's order" "$d_order" "$(names 4)"
expect_eq "two tones: the warning of D: and the refusal" 2 "$(tones)"
if [ "$sub_order" == "$(names 1)" ] || [ "$d_order" == "$(names 3)" ]; then
  echo "note: a directory already lists in extension order; an order check proves nothing here"
fi

if [ "$failures" -ne 0 ]; then
  echo "replay_list: $failures check(s) failed"
  exit 1
fi
echo "replay_list: all checks passed"
