#!/usr/bin/env bash
# The text viewer through the whole program, as a user types it: ENTER on a
# text file, the window moves, masked controls, the search with its
# highlight and its not-found message, and Ctrl-End / Ctrl-Home on a file of
# more than 1500 lines.
set -euo pipefail
BUILD=${1:?usage: $0 BUILD_DIR}
REPLAY="$BUILD/tolv-replay"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }

T=$(mktemp -d "${TMPDIR:-/tmp}/tolv-view.XXXXXX")
trap 'rm -rf "$T"' EXIT
C="$T/c"
mkdir -p "$C"
for i in $(seq 1 10); do printf 'line %d\r\n' "$i"; done > "$C/ten.txt"
printf 'xabcyabcz\r\nnothing\r\nabc at start\r\n' > "$C/find.txt"
printf 'A\001\006\007\011\014\033\037B\r\nC\nD\r\n' > "$C/mask.txt"
for i in $(seq 1 1501); do printf '%d\r\n' "$i"; done > "$C/over.txt"

fail=0
run() {  # keys [replay options]
  (cd "$C" && env -u COMSPEC TOLV_DRIVES="C=$C" TOLV_PRINTER="$T/lpt1.prn" "$REPLAY" "${@:2}" "$1") \
    >"$T/out" 2>"$T/err" || { echo "FAIL: tolv-replay exited non-zero for $1"; fail=1; }
}
row() { sed -n "$(( $1 + 1 ))p" "$T/out"; }
attrs() { sed -n "$(( $1 + 26 ))p" "$T/out"; }
pad() { printf '%-80s' "$1"; }
expect_row() {  # keys row text (padded with blanks to 80 columns)
  local got; got=$(row "$2")
  if [ "$got" != "$(pad "$3")" ]; then
    echo "FAIL: $1 row $2"; echo "  want [$(pad "$3")]"; echo "  got  [$got]"; fail=1
  fi
}
expect_exact() {  # keys row text (all 80 columns as given)
  local got; got=$(row "$2")
  if [ "$got" != "$3" ]; then echo "FAIL: $1 row $2"; echo "  want [$3]"; echo "  got  [$got]"; fail=1; fi
}
expect_err() {  # keys line
  if ! grep -qxF -- "$2" "$T/err"; then echo "FAIL: $1 stderr lacks [$2]"; cat "$T/err"; fail=1; fi
}
no_err() {  # keys line
  if grep -qxF -- "$2" "$T/err"; then echo "FAIL: $1 stderr has [$2]"; fail=1; fi
}
window() {  # text of a window row between the frame lines
  printf '│%-78s│' "$1"
}
status() {  # percentage: from column 50, a blank, the number, "%  "
  printf '%-49s%-10s%s' ' PAGE/ARROW UP/DN    F3=SEARCH    F7=PRINT' " $1%  " '         ESCAPE=DONE '
}

keys='t{Enter}'
run "$keys"
expect_exact "$keys" 1 "$(printf '%-72s%s ' ' TOLV - VIEW TEXT FILE CONTENTS' 'TEN.TXT')"
expect_exact "$keys" 2 "┌$(printf '─%.0s' $(seq 78))┐"
expect_exact "$keys" 3 "$(window 'line 1')"
expect_exact "$keys" 12 "$(window 'line 10')"
expect_exact "$keys" 13 "$(window '')"
expect_exact "$keys" 24 "└$(printf '─%.0s' $(seq 78))┘"
expect_exact "$keys" 25 "$(status 10)"

# The ten-line file: the first Down scrolls, the second does nothing, Up
# shows all ten again.
for keys in 't{Enter}{Down}' 't{Enter}{Down}{Down}'; do
  run "$keys"
  expect_exact "$keys" 3 "$(window 'line 2')"
  expect_exact "$keys" 11 "$(window 'line 10')"
  expect_exact "$keys" 25 "$(status 100)"
done
keys='t{Enter}{Down}{Up}'
run "$keys"
expect_exact "$keys" 3 "$(window 'line 1')"
expect_exact "$keys" 25 "$(status 10)"
keys='t{Enter}{PgDn}{PgDn}{Right}{Right}'
run "$keys"
expect_exact "$keys" 3 "$(window 'ne 1')"
expect_exact "$keys" 25 "$(status 100)"
keys='t{Enter}{Right}{Right}{Home}{Left}'
run "$keys"
expect_exact "$keys" 3 "$(window 'line 1')"

# ESC goes back to the list.
keys='t{Enter}{Esc}'
run "$keys"
expect_row "$keys" 2 "║ DIRECTORY:  C:\\*.*                                                           ║"

# Characters 7 to 31 show as blanks (code 255), 1 to 6 as their glyphs; a
# lone line feed ends a line.
keys='m{Enter}'
run "$keys"
nb=$(printf '\302\240')
expect_exact "$keys" 3 "│A☺♠${nb}${nb}${nb}${nb}${nb}B$(printf '%69s' '')│"
expect_exact "$keys" 4 "│C$(printf '%77s' '')│"
expect_exact "$keys" 5 "│D$(printf '%77s' '')│"

# The search: columns 2 and 5 of the same line, then the next line, then
# around to line 1 again; the match shown in exchanged colours.
highlight() {  # keys first-column count
  local line; line=$(attrs 3)
  local want; want=$(printf '70%.0s' $(seq "$3"))
  if [ "${line:$(( ($2 - 1) * 2 )):$(( $3 * 2 ))}" != "$want" ] || [ "${line:$(( ($2 - 2) * 2 )):2}" = "70" ]; then
    echo "FAIL: $1 highlight at column $2"; echo "  got  [$line]"; fail=1
  fi
}
keys='f{Enter}{F3}abc{Enter}'
run "$keys" --attrs
expect_exact "$keys" 3 "$(window 'xabcyabcz')"
highlight "$keys" 3 3
keys='f{Enter}{F3}abc{Enter}{F3}{Enter}'
run "$keys" --attrs
expect_exact "$keys" 3 "$(window 'xabcyabcz')"
highlight "$keys" 7 3
keys='f{Enter}{F3}abc{Enter}{F3}{Enter}{F3}{Enter}'
run "$keys" --attrs
expect_exact "$keys" 3 "$(window 'abc at start')"
highlight "$keys" 2 3
keys='f{Enter}{F3}abc{Enter}{F3}{Enter}{F3}{Enter}{F3}{Enter}'
run "$keys" --attrs
expect_exact "$keys" 3 "$(window 'xabcyabcz')"
highlight "$keys" 3 3
no_err "$keys" "tone 500 1"

# Case counts: capitals do not find small letters. Short beep, the message,
# and after a key the window as it was.
keys='f{Enter}{F3}ABC{Enter}'
run "$keys"
expect_row "$keys" 25 " NOT FOUND - PRESS ANY KEY TO CONTINUE"
expect_err "$keys" "tone 500 1"
keys='f{Enter}{F3}ABC{Enter}x'
run "$keys"
expect_exact "$keys" 3 "$(window 'xabcyabcz')"
expect_exact "$keys" 25 "$(status 33)"

# 1501 lines: shown whole; Ctrl-End goes to the last window with the cursor
# on the last line, Ctrl-Home back to the first.
keys='o{Enter}{Ctrl-End}'
run "$keys"
expect_exact "$keys" 3 "$(window 1481)"
expect_exact "$keys" 23 "$(window 1501)"
expect_exact "$keys" 25 "$(status 100)"
if grep -q "tone 500 3" "$T/err"; then echo "FAIL: $keys beeped"; fail=1; fi
keys='o{Enter}{Ctrl-End}{Ctrl-Home}'
run "$keys"
expect_exact "$keys" 3 "$(window 1)"
expect_exact "$keys" 25 "$(status 0)"

exit $fail
