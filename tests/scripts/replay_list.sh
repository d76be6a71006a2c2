#!/usr/bin/env bash
# Journey: the list screen of a fresh tree, as tolv-replay prints it.
set -u
export LC_ALL=C.UTF-8
BUILD=${1:?usage: $0 BUILD_DIR}
REPLAY="$BUILD/tolv-replay"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$2" == "$3" ] || { fail "$1"; printf '  expected: [%s]\n       got: [%s]\n' "$2" "$3"; }; }
rep() { local s="" i; for ((i = 0; i < $2; i++)); do s+="$1"; done; printf '%s' "$s"; }
pad() { printf "%-$2s" "$1"; }
# A fresh tree: C: is $T/c (where TOLV starts), D: the read-only $T/d.
new_tree() { T="$WORK/$1"; mkdir -p "$T/c" "$T/d"; }
run() {
  (cd "$T/c" && TOLV_DRIVES="C=$T/c;D:ro=$T/d" TOLV_PRINTER="$T/lpt.prn" "$REPLAY" "$@" >"$T/out" 2>"$T/err")
  echo $? >"$T/rc"
}
# Line N (from 1) of the last printed screen: 1-25 text, 26-50 attributes.
row() { awk '/^--- screen ---$/ { n = 0; delete s; next } { s[++n] = $0 } END { for (i = 1; i <= n; i++) print s[i] }' "$T/out" | sed -n "${1}p"; }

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

if [ "$failures" -ne 0 ]; then
  echo "replay_list: $failures check(s) failed"
  exit 1
fi
echo "replay_list: all checks passed"
