#!/usr/bin/env bash
# The text viewer through the whole program, as a user types it: ENTER on a
# text file, the window moves, masked controls, the search with its
# highlight and its not-found message, and Ctrl-End / Ctrl-Home on a file of
# more than 1500 lines.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }

new_tree view
C="$T/c"
for i in $(seq 1 10); do printf 'line %d\r\n' "$i"; done > "$C/ten.txt"
printf 'xabcyabcz\r\nnothing\r\nabc at start\r\n' > "$C/find.txt"
printf 'A\001\006\007\011\014\033\037B\r\nC\nD\r\n' > "$C/mask.txt"
for i in $(seq 1 1501); do printf '%d\r\n' "$i"; done > "$C/over.txt"

run_keys() {  # keys [replay options]
  (cd "$C" && env -u COMSPEC TOLV_DRIVES="C=$C" TOLV_PRINTER="$T/lpt1.prn" "$REPLAY" "${@:2}" "$1") \
    >"$T/out" 2>"$T/err" || fail "tolv-replay exited non-zero for $1"
}
# The attributes of row N (with --attrs).
attrs() { row $(($1 + 25)); }
# Row N of the screen, padded to the screen's width or exactly.
expect_text() { expect_eq "$1 row $2" "$(pad "$3" 80)" "$(row "$2")"; }
expect_exact() { expect_eq "$1 row $2" "$3" "$(row "$2")"; }
expect_err() {  # keys line
  if ! grep -qxF -- "$2" "$T/err"; then fail "$1 stderr lacks [$2]"; cat "$T/err"; fi
}
no_err() {  # keys line
  if grep -qxF -- "$2" "$T/err"; then fail "$1 stderr has [$2]"; fi
}
window() {  # text of a window row between the frame lines
  printf '│%-78s│' "$1"
}
status() {  # percentage: from column 50, a blank, the number, "%  "
  printf '%-49s%-10s%s' ' PAGE/ARROW UP/DN    F3=SEARCH    F7=PRINT' " $1%  " '         ESCAPE=DONE '
}

keys='t{Enter}'
run_keys "$keys"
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
  run_keys "$keys"
  expect_exact "$keys" 3 "$(window 'line 2')"
  expect_exact "$keys" 11 "$(window 'line 10')"
  expect_exact "$keys" 25 "$(status 100)"
done
keys='t{Enter}{Down}{Up}'
run_keys "$keys"
expect_exact "$keys" 3 "$(window 'line 1')"
expect_exact "$keys" 25 "$(status 10)"
keys='t{Enter}{PgDn}{PgDn}{Right}{Right}'
run_keys "$keys"
expect_exact "$keys" 3 "$(window 'ne 1')"
expect_exact "$keys" 25 "$(status 100)"
keys='t{Enter}{Right}{Right}{Home}{Left}'
run_keys "$keys"
expect_exact "$keys" 3 "$(window 'line 1')"

# ESC goes back to the list.
keys='t{Enter}{Esc}'
run_keys "$keys"
expect_text "$keys" 2 "║ DIRECTORY:  C:\\*.*                                                           ║"

# Characters 7 to 31 show as blanks (code 255), 1 to 6 as their glyphs; a
# lone line feed ends a line.
keys='m{Enter}'
run_keys "$keys"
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
    fail "$1 highlight at column $2"; echo "  got  [$line]"
  fi
}
keys='f{Enter}{F3}abc{Enter}'
run_keys "$keys" --attrs
expect_exact "$keys" 3 "$(window 'xabcyabcz')"
highlight "$keys" 3 3
keys='f{Enter}{F3}abc{Enter}{F3}{Enter}'
run_keys "$keys" --attrs
expect_exact "$keys" 3 "$(window 'xabcyabcz')"
highlight "$keys" 7 3
keys='f{Enter}{F3}abc{Enter}{F3}{Enter}{F3}{Enter}'
run_keys "$keys" --attrs
expect_exact "$keys" 3 "$(window 'abc at start')"
highlight "$keys" 2 3
keys='f{Enter}{F3}abc{Enter}{F3}{Enter}{F3}{Enter}{F3}{Enter}'
run_keys "$keys" --attrs
expect_exact "$keys" 3 "$(window 'xabcyabcz')"
highlight "$keys" 3 3
no_err "$keys" "tone 500 1"

# Case counts: capitals do not find small letters. Short beep, the message,
# and after a key the window as it was.
keys='f{Enter}{F3}ABC{Enter}'
run_keys "$keys"
expect_text "$keys" 25 " NOT FOUND - PRESS ANY KEY TO CONTINUE"
expect_err "$keys" "tone 500 1"
keys='f{Enter}{F3}ABC{Enter}x'
run_keys "$keys"
expect_exact "$keys" 3 "$(window 'xabcyabcz')"
expect_exact "$keys" 25 "$(status 33)"

# 1501 lines: shown whole; Ctrl-End goes to the last window with the cursor
# on the last line, Ctrl-Home back to the first.
keys='o{Enter}{Ctrl-End}'
run_keys "$keys"
expect_exact "$keys" 3 "$(window 1481)"
expect_exact "$keys" 23 "$(window 1501)"
expect_exact "$keys" 25 "$(status 100)"
if grep -q "tone 500 3" "$T/err"; then fail "$keys beeped"; fi
keys='o{Enter}{Ctrl-End}{Ctrl-Home}'
run_keys "$keys"
expect_exact "$keys" 3 "$(window 1)"
expect_exact "$keys" 25 "$(status 0)"

finish replay_viewer_view
