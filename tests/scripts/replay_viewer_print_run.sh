#!/usr/bin/env bash
# F7 printing from the viewer and the editor (the exact bytes that reach a
# printer file, ESC before and during printing, a printer that cannot be
# opened) and ENTER on a program (its command line, ESC at the prompt).
set -euo pipefail
BUILD=${1:?usage: $0 BUILD_DIR}
REPLAY="$BUILD/tolv-replay"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }

T=$(mktemp -d "${TMPDIR:-/tmp}/tolv-print.XXXXXX")
trap 'rm -rf "$T"' EXIT
C="$T/c"
mkdir -p "$C"
for i in $(seq 1 30); do printf 'line %d\r\n' "$i"; done > "$C/thirty.txt"
printf 'echo "$@" > args.txt\n' > "$C/go.bat"
printf 'echo "$@" > more.txt\n' > "$C/run.sh"
touch -d '1993-01-02 12:00' "$C/thirty.txt"

fail=0
PRN="$T/lpt1.prn"
run() {  # keys [printer]
  (cd "$C" && env -u COMSPEC TOLV_DRIVES="C=$C" TOLV_PRINTER="${2:-$PRN}" "$REPLAY" "$1") \
    >"$T/out" 2>"$T/err" || { echo "FAIL: tolv-replay exited non-zero for $1"; fail=1; }
}
row() { sed -n "$(( $1 + 1 ))p" "$T/out"; }
expect_contains() {
  if ! grep -qF -- "$2" "$T/out"; then echo "FAIL: $1 does not show [$2]"; cat "$T/out"; fail=1; fi
}
expect_err() {
  if ! grep -qxF -- "$2" "$T/err"; then echo "FAIL: $1 stderr lacks [$2]"; cat "$T/err"; fail=1; fi
}
expect_printed() {  # keys expected-file
  if ! cmp -s "$PRN" "$2"; then
    echo "FAIL: $1 printed"; od -c "$PRN" 2>/dev/null | head -5; fail=1
  fi
  rm -f "$PRN"
}

# The whole file, then the form feed and ESC "<".
keys='t{Enter}{F7}x'
run "$keys"
{ cat "$C/thirty.txt"; printf '\f\033<'; } > "$T/want"
expect_printed "$keys" "$T/want"
expect_contains "$keys" "│line 1 "

# ESC at the prompt sends nothing.
keys='t{Enter}{F7}{Esc}'
run "$keys"
[ ! -s "$PRN" ] || { echo "FAIL: $keys printed"; fail=1; }
rm -f "$PRN"

# ESC typed while printing stops after the line being printed.
keys='t{Enter}{F7}{Ahead}x{Esc}{/Ahead}'
run "$keys"
printf 'line 1\r\n\f\033<' > "$T/want"
expect_printed "$keys" "$T/want"

# The log: its header and a margin of two blanks, with unsaved edits.
keys='{F9}{F3}thirty{Enter}abc{F7}x'
run "$keys"
{
  printf '  DIRECTORY: C:\\*.*\r\n'
  grep -a . "$C"/[cC].[lL]@[gG] | tail -n +2 | sed 's/^/  /; s/thirty.txt \(.*\) -\{38\}/thirty.txt \1 abc-----------------------------------/'
  printf '\f\033<'
} > "$T/want"
expect_printed "$keys" "$T/want"

# A printer that cannot be opened: the error trap, then the program starts
# again on the same directory.
keys='t{Enter}{F7}x{Snap}y{Esc}'
run "$keys" "$T/no-such-dir/lpt1.prn"
expect_contains "$keys" " DOS ERROR # 25 - PRESS ANY KEY TO CONTINUE"
expect_err "$keys" "tone 500 3"
[ "$(grep -c 'tone 500 3' "$T/err")" = 1 ] || { echo "FAIL: $keys reported more than once"; fail=1; }
tail -n 26 "$T/out" | grep -qF "DIRECTORY:  C:\\*.*" || { echo "FAIL: $keys no restart"; fail=1; }

# A program: the prompt with its name, the arguments passed, the list
# rebuilt; the next program is offered the same arguments.
keys='g{Enter}'
run "$keys"
expect_contains "$keys" "║ COMMAND LINE FOR GO.BAT: "
keys='g{Enter}one two{Enter}r{Enter}{Enter}'
run "$keys"
[ "$(cat "$C/args.txt" 2>/dev/null)" = "one two" ] || { echo "FAIL: $keys args.txt"; fail=1; }
[ "$(cat "$C/more.txt" 2>/dev/null)" = "one two" ] || { echo "FAIL: $keys more.txt"; fail=1; }
expect_contains "$keys" "DIRECTORY:  C:\\*.*"
expect_contains "$keys" "args.txt"
rm -f "$C/args.txt" "$C/more.txt"

# ESC at the prompt runs nothing.
keys='g{Enter}x{Esc}'
run "$keys"
[ ! -e "$C/args.txt" ] || { echo "FAIL: $keys ran the program"; fail=1; }
expect_contains "$keys" "DIRECTORY:  C:\\*.*"

exit $fail
