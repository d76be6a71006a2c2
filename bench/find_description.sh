#!/usr/bin/env bash
# SHIFT-F5, the description search, through tolv-replay over the search
# benchmark's tree (100,000 files in 5,000 directories, each directory with
# its log), against grep -ril of the same text in the same logs. The best
# of five runs of each, taking turns. Usage:
#   bash bench/find_description.sh BUILD_DIR
set -u
build=${1:?usage: find_description.sh BUILD_DIR}
replay="$build/tolv-replay"
if [ ! -x "$replay" ]; then
  echo "find_description: $replay not built, skipped"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tolv-bench-describe-XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.2f", a / b }'; }
less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# 50 directories of 99 each, 20 files in every one and a log describing
# them; one directory in 500 has a file described with the text.
root="$work/c"
mkdir -p "$root"
(cd "$root" && mkdir -p top{0..49} && for t in {0..49}; do mkdir -p "top$t"/sub{0..98}; done)
awk -v root="$root" 'BEGIN {
  colours = " 15            63            116           15            11            14            15            31 "
  dashes = "--------------------------------------"
  n = 0
  for (t = 0; t < 50; t++) {
    for (s = -1; s < 99; s++) {
      dir = root "/top" t; name = "TOP" t
      if (s >= 0) { dir = dir "/sub" s; name = "SUB" s }
      lg = dir "/" name ".l@g"
      printf "%s\r\n", colours > lg
      printf "%-37s %s\r\n", "..", dashes > lg
      for (f = 0; f < 20; f++) {
        file = "file" f (f % 10 == 0 ? ".txt" : ".dat")
        printf "x" > (dir "/" file); close(dir "/" file)
        d = dashes
        if (f == 3 && n % 500 == 7) d = "Beach sunset, Sardinia"
        printf "%-12s%9d 01-02-27 10:00a %s\r\n", file, 1, d > lg
      }
      close(lg)
      n++
    }
  }
}'
# The listing of the root writes its log first; both sides read the same.
(cd "$root" && TOLV_DRIVES="C=$root" "$replay" "" >/dev/null 2>&1)
sync

tolv_side() {
  (cd "$root" && TOLV_DRIVES="C=$root" "$replay" '{Shift-F5}SARDINIA{Enter}' >"$work/tolv.out" 2>/dev/null)
}
peer_side() { (cd "$root" && grep -ril sardinia --include='*.l@g' . >"$work/grep.out"); }

best_tolv="" best_peer=""
for _ in 1 2 3 4 5; do
  for side in tolv peer; do
    t0=$(now)
    "${side}_side"
    t1=$(now)
    t=$(elapsed "$t0" "$t1")
    if [ "$side" == tolv ]; then
      { [ -z "$best_tolv" ] || less "$t" "$best_tolv"; } && best_tolv=$t
    else
      { [ -z "$best_peer" ] || less "$t" "$best_peer"; } && best_peer=$t
    fi
  done
done
found=$(grep -c 'Sardinia' "$work/tolv.out")
[ "$found" -eq "$(wc -l <"$work/grep.out")" ] ||
  echo "find_description: tolv found $found, grep $(wc -l <"$work/grep.out")"
echo "bench: find_description ratio $(ratio "$best_tolv" "$best_peer") (tolv $best_tolv s, grep $best_peer s)"
