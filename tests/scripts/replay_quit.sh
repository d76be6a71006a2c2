#!/usr/bin/env bash
# Journey: ESC quits to the exit notice, a key ends the program with code 0;
# and the command line of tolv-replay itself.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"

new_tree quit
run '{Esc}'
expect_eq "notice waits: exit code" 0 "$(cat "$T/rc")"
expect_eq "notice waits: last stderr line" "replay: waiting for a key" "$(tail -n 1 "$T/err")"
expect_eq "notice: last line" "$(pad "$(rep ' ' 27)Press any Key to Exit" 80)" "$(row 12)"
for r in 3 8 11; do expect_eq "notice: row $r empty" "$(rep ' ' 80)" "$(row "$r")"; done
for r in 1 2 4 5 6 7 9 10; do
  [ -n "$(row "$r" | tr -d ' ')" ] || fail "notice: row $r has no text"
done
for r in $(seq 13 25); do expect_eq "notice: row $r blank" "$(rep ' ' 80)" "$(row "$r")"; done

run --attrs '{Esc}{Enter}'
expect_eq "after a key: exit code" 0 "$(cat "$T/rc")"
expect_eq "after a key: last stderr line" "replay: exited with code 0" "$(tail -n 1 "$T/err")"
expect_eq "notice colours" "$(rep 07 80)" "$(row 37)"

# The command line: a bad script or bad usage is refused with code 2 and
# prints no screen.
usage() {
  local name=$1; shift
  "$REPLAY" "$@" >"$WORK/u.out" 2>"$WORK/u.err"
  expect_eq "$name: exit code" 2 "$?"
  expect_eq "$name: no screen" "" "$(cat "$WORK/u.out")"
  [ -s "$WORK/u.err" ] || fail "$name: no message on stderr"
}
usage "no script"
usage "unknown key name" '{Nope}'
usage "unclosed brace" 'ab{Esc'
usage "unknown option" --colour '{Esc}'
usage "two scripts" '{Esc}' x

# "--" ends the options, so a script may begin with "--".
new_tree dashes
run -- '--{Esc}'
expect_eq "script after --: exit code" 0 "$(cat "$T/rc")"
expect_eq "script after --: the notice" "$(pad "$(rep ' ' 27)Press any Key to Exit" 80)" "$(row 12)"

if [ "$failures" -ne 0 ]; then
  echo "replay_quit: $failures check(s) failed"
  exit 1
fi
echo "replay_quit: all checks passed"
