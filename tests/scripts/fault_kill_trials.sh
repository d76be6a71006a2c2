#!/usr/bin/env bash
# Fault suite: the program is killed (SIGKILL) at random moments while it
# copies (F3) or moves (F4) many files, also onto another file system, and
# while it rewrites a directory log (F9). After every kill each file must
# exist complete in its source or its target, and its description must be
# in the log of a directory that holds it. Seeds are fixed; the moments are
# spread over the length of an uninterrupted run, measured first. Every
# transfer waits a little after its file has gone (the test seam
# TOLV_TEST_TRANSFER_PAUSE_US), so that kills land in every step of it.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "SKIP: $REPLAY not built"; exit 77; }

FILES=40
TRIALS=16
export TOLV_TEST_TRANSFER_PAUSE_US=1000
names() { local i; for ((i = 0; i < FILES; i++)); do printf 'f%02d.txt\n' "$i"; done; }
description() { echo "desc of ${1%.txt}"; }
# The log line of a file: the name field padded to 37, a blank, the text.
log_line() { printf '%-37s %s\r\n' "$1" "$2"; }

# The pristine source: FILES files of different sizes, each described.
ORIG="$WORK/orig"
mkdir -p "$ORIG"
{
  printf ' 15 63 116 15 11 14 15 31\r\n'
  i=0
  for f in $(names); do
    head -c $((200 + 97 * i)) /dev/zero | tr '\0' "$(printf "\\$(printf '%03o' $((65 + i % 26)))")" >"$ORIG/$f"
    log_line "$f" "$(description "$f")"
    i=$((i + 1))
  done
} >"$ORIG/SRC.l@g"

# Whether the log in directory $1 carries file $2's description.
described() { grep -h -a -F "$(description "$2")" "$1/"[Ss][Rr][Cc].[lL]@[gG] "$1/"[Dd][Ss][Tt].[lL]@[gG] 2>/dev/null | grep -a -q "^$2 "; }

# Checks one trial's trees: SRC in $1, DST in $2; $3 copy or move.
check_transfer() {
  local src=$1 dst=$2 what=$3 f in_src in_dst
  for f in $(names); do
    in_src=0; in_dst=0
    if [ -e "$src/$f" ]; then cmp -s "$ORIG/$f" "$src/$f" && in_src=1 || fail "$what: $f damaged in the source"; fi
    if [ -e "$dst/$f" ]; then cmp -s "$ORIG/$f" "$dst/$f" && in_dst=1 || fail "$what: $f damaged in the target"; fi
    [ "$what" == copy ] && [ $in_src -eq 0 ] && fail "$what: $f left the source"
    if [ $in_src -eq 0 ] && [ $in_dst -eq 0 ]; then fail "$what: $f is in neither directory"; continue; fi
    local kept=0
    [ $in_src -eq 1 ] && described "$src" "$f" && kept=1
    [ $in_dst -eq 1 ] && described "$dst" "$f" && kept=1
    [ $kept -eq 1 ] || fail "$what: the description of $f is lost"
  done
}

# Runs the keys in C:\SRC in the background and kills the program after
# $1 microseconds.
run_killed() {
  local delay=$1 keys=$2 pid
  (cd "$T/c/SRC" && exec env TOLV_DRIVES="$DRIVES" TOLV_PRINTER="$T/lpt.prn" "$REPLAY" "$keys") >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%06d' "$delay")"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
# The length of an uninterrupted run in microseconds (at least 1000).
run_length() {
  local start end
  start=$(date +%s%N)
  (cd "$T/c/SRC" && env TOLV_DRIVES="$DRIVES" TOLV_PRINTER="$T/lpt.prn" "$REPLAY" "$1") >/dev/null 2>&1
  end=$(date +%s%N)
  local us=$(((end - start) / 1000))
  [ $us -lt 1000 ] && us=1000
  echo $us
}
# A fresh tree for one trial: C:\SRC from the pristine source and a target
# directory DST on $1 (the host directory of the target drive), with a log
# of its own unless $2 is "nolog".
fresh_trial() {
  rm -rf "$T/c/SRC" "$1/DST"
  mkdir -p "$T/c/SRC" "$1/DST"
  cp -p "$ORIG"/* "$T/c/SRC/"
  [ "${2:-}" == nolog ] && return
  printf ' 15 63 116 15 11 14 15 31\r\n' >"$1/DST/DST.l@g"
  log_line "old.txt" "the target's own" >>"$1/DST/DST.l@g"
}

# transfer_trials NAME F3|F4 TARGET_LETTER TARGET_HOST_DIR SEED
transfer_trials() {
  local name=$1 key=$2 letter=$3 host=$4 seed=$5 what kills=0 length t
  [ "$key" == "{F3}" ] && what=copy || what=move
  local keys="{Alt-M}$key$letter:\\DST{Enter}"
  fresh_trial "$host"
  length=$(run_length "$keys")
  check_transfer "$T/c/SRC" "$host/DST" "$name uninterrupted"
  RANDOM=$seed
  # Every other trial has a target without a log, which the command makes.
  for ((t = 0; t < TRIALS; t++)); do
    local log=log
    [ $((t % 2)) -eq 1 ] && log=nolog
    fresh_trial "$host" $log
    local before=$failures
    run_killed $(((RANDOM * 32768 + RANDOM) % (length * 11 / 10))) "$keys"
    check_transfer "$T/c/SRC" "$host/DST" "$what"
    if [ $log == log ]; then
      grep -a -q "^old.txt .*the target's own" "$host/DST/DST.l@g" || fail "$name: the target's own line is gone"
    fi
    [ $failures -ne $before ] && echo "  ($name, trial $t)"
    kills=$((kills + 1))
  done
  echo "$name: $kills kills over a run of ${length}us"
}

new_tree kill
DRIVES="C=$T/c"
transfer_trials "F3 copy" "{F3}" C "$T/c" 101
transfer_trials "F4 move" "{F4}" C "$T/c" 202

# The same move onto another file system: a small tmpfs as drive E:.
if [ "$(id -u)" -eq 0 ] && mkdir -p "$T/e" && mount -t tmpfs -o size=8m tmpfs "$T/e" 2>/dev/null; then
  trap 'umount "$T/e" 2>/dev/null; rm -rf "$WORK"' EXIT
  DRIVES="C=$T/c;E=$T/e"
  transfer_trials "F4 move across file systems" "{F4}" E "$T/e" 303
  umount "$T/e"
  DRIVES="C=$T/c"
else
  echo "SKIP: the move across file systems needs root for a tmpfs"
fi

# F9: a description edited and written while the program is killed. The log
# holds the old or the new description, and every other line whole.
fresh_trial "$T/c"
edit_keys='{F9}{F3}f07{Enter}NEW{Ctrl-Enter}'
length=$(run_length "$edit_keys")
RANDOM=404
for ((t = 0; t < TRIALS; t++)); do
  fresh_trial "$T/c"
  run_killed $(((RANDOM * 32768 + RANDOM) % (length * 11 / 10))) "$edit_keys"
  log="$T/c/SRC/SRC.l@g"
  [ -f "$log" ] || { fail "F9: the log is gone (trial $t)"; continue; }
  for f in $(names); do
    if [ "$f" == f07.txt ]; then
      grep -a -q -e "^f07.txt .*desc of f07" -e "^f07.txt .*NEW" "$log" || fail "F9: f07.txt lost its description (trial $t)"
    else
      described "$T/c/SRC" "$f" || fail "F9: the description of $f is lost (trial $t)"
    fi
  done
done
echo "F9 edit: $TRIALS kills over a run of ${length}us"

if [ "$failures" -ne 0 ]; then
  echo "fault_kill_trials: $failures check(s) failed"
  exit 1
fi
echo "fault_kill_trials: all checks passed"
