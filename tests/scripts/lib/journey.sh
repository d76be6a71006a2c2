# Shared helpers of the tolv-replay journeys. Source it after setting BUILD.
# Each journey runs on fresh trees under $WORK, removed at the end.
export LC_ALL=C.UTF-8
REPLAY="$BUILD/tolv-replay"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$2" == "$3" ] || { fail "$1"; printf '  expected: [%s]\n       got: [%s]\n' "$2" "$3"; }; }
rep() { local s="" i; for ((i = 0; i < $2; i++)); do s+="$1"; done; printf '%s' "$s"; }
# TEXT padded with blanks to WIDTH characters (the one meaning of pad).
pad() { printf "%-$2s" "$1"; }
# For the journeys another user (nobody) runs, as root: USER_REPLAY is a
# copy of tolv-replay in $WORK/bin, because the build may lie where only its
# owner can reach it (a checkout under /root). When nobody cannot reach
# $WORK either (a directory above TMPDIR is closed to others), the journey
# ends as skipped (77) and says so.
user_replay() {
  chmod 755 "$WORK"
  mkdir -p "$WORK/bin"
  cp "$REPLAY" "$WORK/bin/tolv-replay"
  chmod 755 "$WORK/bin" "$WORK/bin/tolv-replay"
  if ! runuser -u nobody -- test -x "$WORK/bin/tolv-replay"; then
    echo "SKIP: the user nobody cannot reach $WORK: a directory above it is closed to other users"
    exit 77
  fi
  USER_REPLAY="$WORK/bin/tolv-replay"
}
# A fresh tree: C: is $T/c (where TOLV starts), D: the read-only $T/d;
# DRIVES replaces that mapping.
new_tree() { T="$WORK/$1"; mkdir -p "$T/c" "$T/d"; DRIVES="C=$T/c;D:ro=$T/d"; }
# START (default $T/c) is the directory TOLV starts in.
run() {
  (cd "${START:-$T/c}" && TOLV_DRIVES="$DRIVES" TOLV_PRINTER="$T/lpt.prn" "$REPLAY" "$@" >"$T/out" 2>"$T/err")
  echo $? >"$T/rc"
}
# Line N (from 1) of printed screen K (default: the last): 1-25 text, 26-50
# attributes.
row() {
  local k=${2:-$(grep -c '^--- screen ---$' "$T/out")}
  awk -v k="$k" -v n="$1" '/^--- screen ---$/ { s++; i = 0; next } s == k { if (++i == n) print }' "$T/out"
}
# Screen K as printed: its text rows, then (with --attrs) its attribute rows.
screen() { awk -v k="$1" '/^--- screen ---$/ { s++; next } s == k' "$T/out"; }
# A failure unless line N of screen K is exactly TEXT: expect_row K N TEXT.
expect_row() { expect_eq "screen $1 row $2" "$3" "$(row "$2" "$1")"; }
tones() { grep -c '^tone 500 3$' "$T/err"; }
# The names on the entry rows of screen K (default: the last), one a line.
names() {
  local r line
  for r in $(seq 4 22); do
    line=$(row "$r" "${1:-}")
    [ "${line:0:1}" == "║" ] || break
    line=${line:2:12}
    echo "${line%"${line##*[! ]}"}"
  done
}
# The journey's end: NAME's outcome, and exit 1 after any failure.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$1: $failures check(s) failed"
    exit 1
  fi
  echo "$1: all checks passed"
  exit 0
}
