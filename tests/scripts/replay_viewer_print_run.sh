#!/usr/bin/env bash
# F7 printing from the viewer and the editor (the exact bytes that reach a
# printer file, ESC before and during printing, a printer that cannot be
# opened) and ENTER on a program (its command line, ESC at the prompt).
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "missing $REPLAY"; exit 1; }

new_tree print
C="$T/c"
for i in $(seq 1 30); do printf 'line %d\r\n' "$i"; done > "$C/thirty.txt"
printf 'echo "$@" > args.txt\n' > "$C/go.bat"
printf 'echo "$@" > more.txt\n' > "$C/run.sh"
touch -d '1993-01-02 12:00' "$C/thirty.txt"

PRN="$T/lpt1.prn"
run_keys() {  # keys [printer]
  (cd "$C" && env -u COMSPEC TOLV_DRIVES="C=$C" TOLV_PRINTER="${2:-$PRN}" "$REPLAY" "$1") \
    >"$T/out" 2>"$T/err" || fail "tolv-replay exited non-zero for $1"
}
expect_contains() {
  if ! grep -qF -- "$2" "$T/out"; then fail "$1 does not show [$2]"; cat "$T/out"; fi
}
expect_err() {
  if ! grep -qxF -- "$2" "$T/err"; then fail "$1 stderr lacks [$2]"; cat "$T/err"; fi
}
expect_printed() {  # keys expected-file
  if ! cmp -s "$PRN" "$2"; then
    fail "$1 printed"; od -c "$PRN" 2>/dev/null | head -5
  fi
  rm -f "$PRN"
}

# The whole file, then the form feed and ESC "<".
keys='t{Enter}{F7}x'
run_keys "$keys"
{ cat "$C/thirty.txt"; printf '\f\033<'; } > "$T/want"
expect_printed "$keys" "$T/want"
expect_contains "$keys" "│line 1 "

# ESC at the prompt sends nothing.
keys='t{Enter}{F7}{Esc}'
run_keys "$keys"
[ ! -s "$PRN" ] || { fail "$keys printed"; }
rm -f "$PRN"

# ESC typed while printing stops after the line being printed.
keys='t{Enter}{F7}{Ahead}x{Esc}{/Ahead}'
run_keys "$keys"
printf 'line 1\r\n\f\033<' > "$T/want"
expect_printed "$keys" "$T/want"

# The log: its header and a margin of two blanks, with unsaved edits.
keys='{F9}{F3}thirty{Enter}abc{F7}x'
run_keys "$keys"
{
  printf '  DIRECTORY: C:\\*.*\r\n'
  grep -a . "$C"/[cC].[lL]@[gG] | tail -n +2 | sed 's/^/  /; s/thirty.txt \(.*\) -\{38\}/thirty.txt \1 abc-----------------------------------/'
  printf '\f\033<'
} > "$T/want"
expect_printed "$keys" "$T/want"

# A printer that cannot be opened: the error trap, then the program starts
# again on the same directory.
keys='t{Enter}{F7}x{Snap}y{Esc}'
run_keys "$keys" "$T/no-such-dir/lpt1.prn"
expect_contains "$keys" " DOS ERROR # 25 - PRESS ANY KEY TO CONTINUE"
expect_err "$keys" "tone 500 3"
[ "$(grep -c 'tone 500 3' "$T/err")" = 1 ] || { fail "$keys reported more than once"; }
tail -n 26 "$T/out" | grep -qF "DIRECTORY:  C:\\*.*" || { fail "$keys no restart"; }

# A program: the prompt with its name, the arguments passed, the list
# rebuilt; the next program is offered the same arguments.
keys='g{Enter}'
run_keys "$keys"
expect_contains "$keys" "║ COMMAND LINE FOR GO.BAT: "
keys='g{Enter}one two{Enter}r{Enter}{Enter}'
run_keys "$keys"
[ "$(cat "$C/args.txt" 2>/dev/null)" = "one two" ] || { fail "$keys args.txt"; }
[ "$(cat "$C/more.txt" 2>/dev/null)" = "one two" ] || { fail "$keys more.txt"; }
expect_contains "$keys" "DIRECTORY:  C:\\*.*"
expect_contains "$keys" "args.txt"
rm -f "$C/args.txt" "$C/more.txt"

# ESC at the prompt runs nothing.
keys='g{Enter}x{Esc}'
run_keys "$keys"
[ ! -e "$C/args.txt" ] || { fail "$keys ran the program"; }
expect_contains "$keys" "DIRECTORY:  C:\\*.*"

finish replay_viewer_print_run
