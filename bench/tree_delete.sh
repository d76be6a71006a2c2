#!/usr/bin/env bash
# The tree delete of ALT-F4 (10,000 files in 500 directories) through
# tolv-replay, against rm -rf of the same tree. Each side runs on a fresh
# copy; the best of five runs of each, taking turns. Usage:
#   bash bench/tree_delete.sh BUILD_DIR
set -u
build=${1:?usage: tree_delete.sh BUILD_DIR}
replay="$build/tolv-replay"
if [ ! -x "$replay" ]; then
  echo "tree_delete: $replay not built, skipped"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tolv-bench-tree-XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.2f", a / b }'; }
less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# 20 directories of 24 directories each under the tree's own (501 in
# all), 20 files of 100 bytes in each of the first 500.
set_dir="$work/set/TREE"
mkdir -p "$set_dir"
head -c 100 /dev/urandom >"$work/file"
for i in $(seq -w 1 20); do
  for j in $(seq -w 0 24); do
    d="$set_dir/D$i"
    [ "$j" != 00 ] && d="$d/S$j"
    mkdir -p "$d"
  done
done
find "$set_dir" -type d | head -n 500 | while read -r d; do
  for k in $(seq -w 1 20); do cp "$work/file" "$d/f$k.dat"; done
done
files=$(find "$set_dir" -type f | wc -l)
[ "$files" -eq 10000 ] || echo "tree_delete: the tree holds $files files, not 10000"

fresh() {
  rm -rf "$work/c"
  mkdir -p "$work/c"
  cp -r "$set_dir" "$work/c/TREE"
  # The listing of C:\ writes its log first; give both sides the same.
  (cd "$work/c" && TOLV_DRIVES="C=$work/c" "$replay" "" >/dev/null 2>&1)
  sync
}
tolv_side() { (cd "$work/c" && TOLV_DRIVES="C=$work/c" "$replay" '{Alt-F4}C:\TREE{Enter}Y' >/dev/null 2>&1); }
peer_side() { rm -rf "$work/c/TREE"; }

best_tolv="" best_peer=""
for _ in 1 2 3 4 5; do
  for side in tolv peer; do
    fresh
    t0=$(now)
    "${side}_side"
    t1=$(now)
    [ -e "$work/c/TREE" ] && echo "tree_delete: $side left the tree behind"
    t=$(elapsed "$t0" "$t1")
    if [ "$side" == tolv ]; then
      { [ -z "$best_tolv" ] || less "$t" "$best_tolv"; } && best_tolv=$t
    else
      { [ -z "$best_peer" ] || less "$t" "$best_peer"; } && best_peer=$t
    fi
  done
done
echo "bench: tree_delete ratio $(ratio "$best_tolv" "$best_peer") (tolv $best_tolv s, rm -rf $best_peer s)"
