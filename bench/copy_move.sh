#!/usr/bin/env bash
# Copy (F3) and move (F4) of the marked files through tolv-replay, against
# cp and mv of the same files on the same file system. Usage:
#   bash bench/copy_move.sh BUILD_DIR
set -u
build=${1:?usage: copy_move.sh BUILD_DIR}
replay="$build/tolv-replay"
if [ ! -x "$replay" ]; then
  echo "copy_move: $replay not built, skipped"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tolv-bench-copy-XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.2f", a / b }'; }

# Marks every file of C:\SRC and copies or moves them to C:\DST.
tolv_run() {  # $1 = F3 or F4
  (cd "$work/c/SRC" && TOLV_DRIVES="C=$work/c" "$replay" "{Alt-M}{$1}C:\\DST{Enter}" >/dev/null 2>&1)
}
# Rebuilds C:\SRC from the pristine set and empties C:\DST.
reset_dirs() {
  rm -rf "$work/c/SRC" "$work/c/DST"
  mkdir -p "$work/c/DST"
  cp -al "$work/set-$1" "$work/c/SRC"
}
check_moved() {  # every file arrived
  local want have
  want=$(ls "$work/set-$1" | wc -l)
  have=$(ls "$work/c/DST" | grep -vi '\.l@g$' | wc -l)
  [ "$have" -ge "$want" ] || echo "copy_move: only $have of $want files arrived in DST ($2)"
  if [ "$1" == long ]; then names_kept "$2"; fi
}

# The best of several runs of one measurement (five for the small sets,
# whose tenths of a second a busy machine easily doubles; two for the
# gigabyte); $1 = set, $2 = what, $3... = command
best_of() {
  local set=$1 what=$2 best="" runs=5
  [ "$set" == big ] && runs=2
  shift 2
  for _ in $(seq "$runs"); do
    reset_dirs "$set"
    # The listing writes SRC's log first; give both sides the same files.
    (cd "$work/c/SRC" && TOLV_DRIVES="C=$work/c" "$replay" "" >/dev/null 2>&1)
    sync
    local t0 t1 t
    t0=$(now)
    "$@"
    t1=$(now)
    check_moved "$set" "$what"
    t=$(elapsed "$t0" "$t1")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

peer_cp() { cp -p "$work/c/SRC/"* "$work/c/DST/"; }
peer_mv() { mv "$work/c/SRC/"* "$work/c/DST/"; }
tolv_copy() { tolv_run F3; }
tolv_move() { tolv_run F4; }

# 1,000 small files.
mkdir -p "$work/set-small"
for i in $(seq -w 1 1000); do
  head -c 2048 /dev/urandom >"$work/set-small/f$i.dat"
done
mkdir -p "$work/set-tiny"
head -c 1024 /dev/urandom >"$work/set-tiny/one.dat"

t=$(best_of small copy tolv_copy); p=$(best_of small copy peer_cp)
echo "bench: copy_1000_small_files ratio $(ratio "$t" "$p") (tolv $t s, cp $p s)"
t=$(best_of small move tolv_move); p=$(best_of small move peer_mv)
echo "bench: move_1000_small_files ratio $(ratio "$t" "$p") (tolv $t s, mv $p s)"

# 1,000 small files of long names sharing one stem, each listed under an
# alias: every one must arrive under its own name.
mkdir -p "$work/set-long"
for i in $(seq -w 1 1000); do
  head -c 2048 /dev/urandom >"$work/set-long/report-draft-2022-01-$i-v9.jpg"
done
names_kept() {  # $1 = what
  local missing
  missing=$(cd "$work/set-long" && for f in *; do [ -f "$work/c/DST/$f" ] || echo "$f"; done | wc -l)
  [ "$missing" -eq 0 ] || echo "copy_move: $missing long names did not arrive as they were ($1)" >&2
}
t=$(best_of long copy tolv_copy); p=$(best_of long copy peer_cp)
echo "bench: copy_1000_long_names ratio $(ratio "$t" "$p") (tolv $t s, cp -p $p s)"
t=$(best_of long move tolv_move); p=$(best_of long move peer_mv)
echo "bench: move_1000_long_names ratio $(ratio "$t" "$p") (tolv $t s, mv $p s)"

free=$(df -P -B1 "$work" | awk 'NR == 2 { print $4 }')
need=$((3 * 1024 * 1024 * 1024))
if [ "${free:-0}" -lt "$need" ]; then
  echo "copy_move: only ${free:-0} bytes free under $work; the 1 GiB figures are skipped"
  exit 0
fi
mkdir -p "$work/set-big"
dd if=/dev/urandom of="$work/set-big/big.dat" bs=1M count=1024 status=none

t=$(best_of big copy tolv_copy); p=$(best_of big copy peer_cp)
echo "bench: copy_1gib_file ratio $(ratio "$t" "$p") (tolv $t s, cp $p s)"
t=$(best_of big move tolv_move); p=$(best_of big move peer_mv)
echo "bench: move_1gib_file ratio $(ratio "$t" "$p") (tolv $t s, mv $p s)"
# A move within one file system copies no data: moving 1 GiB costs what
# moving 1 KiB costs.
s=$(best_of tiny move tolv_move)
echo "bench: move_1gib_over_1kib ratio $(ratio "$t" "$s") (tolv $t s, tolv-1kib $s s)"

# 1 GiB from this file system onto another one (a tmpfs as drive D), where
# no kernel copy between the two is to be had and the data goes through the
# copy loop's buffer.
if [ "$(id -u)" != 0 ]; then
  echo "copy_move: SKIPPED copy_1gib_across_file_systems (needs root to mount a tmpfs)"
  exit 0
fi
mkdir -p "$work/other"
if ! mount -t tmpfs -o size=1100m tmpfs "$work/other"; then
  echo "copy_move: SKIPPED copy_1gib_across_file_systems (no tmpfs could be mounted)"
  exit 0
fi
trap 'umount "$work/other" 2>/dev/null; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
tolv_across() {
  (cd "$work/c/SRC" && TOLV_DRIVES="C=$work/c;D=$work/other" "$replay" "{Alt-M}{F3}D:\\{Enter}" >/dev/null 2>&1)
}
peer_across() { cp "$work/c/SRC/big.dat" "$work/other/"; }
# One copy onto the other file system, emptied first; prints its seconds.
across_once() {  # $1 = command
  rm -rf "$work/other/"*
  local t0 t1
  t0=$(now)
  "$1"
  t1=$(now)
  [ -f "$work/other/big.dat" ] || echo "copy_move: big.dat did not arrive on the other file system ($1)" >&2
  elapsed "$t0" "$t1"
}
better() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
reset_dirs big
(cd "$work/c/SRC" && TOLV_DRIVES="C=$work/c" "$replay" "" >/dev/null 2>&1)
# The two sides take turns, three times, so that neither is the one that
# always finds the other file system's memory not yet handed out; the
# best of each.
t="" p=""
for _ in 1 2 3; do
  t=$(better "$(across_once tolv_across)" "$t")
  p=$(better "$(across_once peer_across)" "$p")
done
echo "bench: copy_1gib_across_file_systems ratio $(ratio "$t" "$p") (tolv $t s, cp $p s)"
