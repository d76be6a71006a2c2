#!/usr/bin/env bash
# The command line of tolv: --help and --version, refused arguments, a start
# directory that is not one or lies outside every drive, and no terminal.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
TOLV="$BUILD/tolv"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$2" == "$3" ] || { fail "$1"; printf '  expected: [%s]\n       got: [%s]\n' "$2" "$3"; }; }
# Runs tolv without a terminal: no stdin, output to files.
run() { "$TOLV" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"; echo $? >"$WORK/rc"; }

run --help
expect_eq "--help: exit code" 0 "$(cat "$WORK/rc")"
grep -q "tolv" "$WORK/out" || fail "--help says nothing on stdout"
expect_eq "--help: nothing on stderr" "" "$(cat "$WORK/err")"
for text in "F1 " "Ctrl-F4" "Alt-X" "ESC" TOLV_DRIVES TOLV_PRINTER COMSPEC NO_COLOR ".l@g" "man tolv" \
  "tolv DIR" "--choose-dir FILE" "Ctrl-Home" "TOLV_MOUSE" "80x20"; do
  grep -qF -- "$text" "$WORK/out" || fail "--help does not mention $text"
done
long=$(awk 'length($0) > 80' "$WORK/out")
expect_eq "--help: lines longer than 80 columns" "" "$long"

run --version
expect_eq "--version: exit code" 0 "$(cat "$WORK/rc")"
grep -q "1\.3" "$WORK/out" || fail "--version does not show 1.3"

for arg in --colour -x "" --choose-dir --choose-dir=; do
  run "$arg"
  expect_eq "argument [$arg]: exit code" 2 "$(cat "$WORK/rc")"
  grep -q "^usage: tolv" "$WORK/err" || fail "argument [$arg]: no usage line on stderr"
  expect_eq "argument [$arg]: nothing on stdout" "" "$(cat "$WORK/out")"
done
run --help --version
expect_eq "two arguments: exit code" 2 "$(cat "$WORK/rc")"
run "$WORK" "$WORK"
expect_eq "two directories: exit code" 2 "$(cat "$WORK/rc")"

# A start directory that is none, or lies on no drive: a message naming it,
# status 2, before any terminal is asked for; --choose-dir writes nothing.
touch "$WORK/plain"
mkdir -p "$WORK/c" "$WORK/outside"
for dir in "$WORK/missing" "$WORK/plain" "$WORK/outside"; do
  TOLV_DRIVES="C=$WORK/c" "$TOLV" --choose-dir "$WORK/chosen" "$dir" </dev/null >"$WORK/out" 2>"$WORK/err"
  expect_eq "start in [$dir]: exit code" 2 "$?"
  grep -qF "$dir" "$WORK/err" || fail "start in [$dir]: the message does not name it"
  [ -e "$WORK/chosen" ] && fail "start in [$dir]: --choose-dir wrote its file"
done

# Without a terminal TOLV says so and leaves every drive alone.
(cd "$WORK/c" && TOLV_DRIVES="C=$WORK/c" TERM=xterm "$TOLV" </dev/null >"$WORK/out" 2>"$WORK/err"; echo $? >"$WORK/rc")
expect_eq "no terminal: exit code" 1 "$(cat "$WORK/rc")"
[ -s "$WORK/err" ] || fail "no terminal: no message on stderr"
expect_eq "no terminal: nothing written to the drive" "" "$(ls -A "$WORK/c")"

# A working directory whose path is longer than the host takes is refused,
# by name and before anything is drawn or written, never swapped for its
# parent; one just short of it starts there. (It is made and entered one
# step at a time: its whole path cannot be named.)
part=$(printf 'N%.0s' $(seq 1 200))
deep_cd() { cd "$WORK/c" && for ((i = 0; i < $1; i++)); do cd "$part" || return 1; done; }
(deep_cd 0 && for ((i = 0; i < 22; i++)); do mkdir "$part" && cd "$part" || exit 1; done)
(deep_cd 18 && echo hi >here.txt)
for program in tolv tolv-replay; do
  args=()
  [ "$program" == tolv-replay ] && args=(x)
  (deep_cd 22 && TOLV_DRIVES="C=$WORK/c" TERM=xterm "$BUILD/$program" "${args[@]}" </dev/null >"$WORK/out" 2>"$WORK/err")
  expect_eq "$program in a too deep directory: exit code" 1 "$?"
  grep -q "working directory's path is [0-9]* bytes long" "$WORK/err" || fail "$program: no reason given: $(cat "$WORK/err")"
  expect_eq "$program in a too deep directory: nothing drawn" "" "$(cat "$WORK/out")"
done
(deep_cd 0 && find . -name '*.l@g') | grep -q . && fail "a log was written below the too deep directory"
(deep_cd 18 && TOLV_DRIVES="C=$WORK/c" "$BUILD/tolv-replay" '{Snap}x' >"$WORK/out" 2>"$WORK/err")
grep -q "here.txt" "$WORK/out" || fail "a deep directory within the limit is not listed: $(head -c 300 "$WORK/out")"

if [ "$failures" -ne 0 ]; then
  echo "tolv_args: $failures check(s) failed"
  exit 1
fi
echo "tolv_args: all checks passed"
