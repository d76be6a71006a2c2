#!/usr/bin/env bash
# Fault suite: the program is killed (SIGKILL) at moments spread over an
# ALT-F4 tree delete. After every kill what remains of the tree is whole:
# each file left holds exactly its old contents, nothing new appeared, and
# the next run lists the directory and removes the rest.
set -u
BUILD=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "SKIP: $REPLAY not built"; exit 77; }

TRIALS=6
# The pristine tree: 40 directories of 3 levels, 25 files each, every file
# holding its own path (so a file that is not whole, or in the wrong
# place, shows).
ORIG="$WORK/orig/TREE"
for i in $(seq 1 40); do
  d="$ORIG/D$((i % 5))/E$((i % 8))/F$i"
  mkdir -p "$d"
  for k in $(seq 1 25); do
    { echo "$d/f$k"; head -c $((k * 150)) /dev/zero | tr '\0' x; } >"$d/f$k.txt"
  done
done
(cd "$WORK/orig" && find TREE | LC_ALL=C sort) >"$WORK/orig.list"

fresh() {
  new_tree "$1"
  cp -r "$ORIG" "$T/c/TREE"
  (cd "$T/c" && TOLV_DRIVES="$DRIVES" "$REPLAY" "" >/dev/null 2>&1)
}
keys='{Alt-F4}C:\TREE{Enter}Y'

# How long an uninterrupted delete takes.
fresh measure
t0=$(date +%s%N)
run "$keys"
t1=$(date +%s%N)
full_us=$(((t1 - t0) / 1000))
[ -e "$T/c/TREE" ] && fail "uninterrupted: the tree is still there"

partial=0
for trial in $(seq 1 $TRIALS); do
  fresh "trial$trial"
  (cd "$T/c" && exec env TOLV_DRIVES="$DRIVES" "$REPLAY" "$keys" >/dev/null 2>&1) &
  pid=$!
  sleep "$(awk -v u="$full_us" -v k="$trial" -v n="$TRIALS" 'BEGIN { printf "%.6f", u * k / (n + 1) / 1e6 }')"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -e "$T/c/TREE" ] || continue
  left=$(cd "$T/c" && find TREE | LC_ALL=C sort)
  [ "$(wc -l <<<"$left")" -lt "$(wc -l <"$WORK/orig.list")" ] && partial=$((partial + 1))
  # Nothing but what was there before.
  extra=$(comm -13 "$WORK/orig.list" <(printf '%s\n' "$left"))
  [ -z "$extra" ] || fail "trial $trial: new entries after the kill: $extra"
  # Every file left is whole.
  while read -r f; do
    [ -f "$T/c/$f" ] || continue
    cmp -s "$T/c/$f" "$WORK/orig/$f" || fail "trial $trial: $f is not whole"
  done <<<"$left"
  # The next run takes up what remains.
  run "$keys"
  [ -e "$T/c/TREE" ] && fail "trial $trial: the next run left the tree behind"
done
echo "killed $partial of $TRIALS deletes half way"

[ $failures -eq 0 ] && echo "PASS: fault_tree_delete_kill"
exit $((failures > 0))
