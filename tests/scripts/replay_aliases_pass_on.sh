#!/usr/bin/env bash
# Journey: files whose names share a stem go by generated aliases, and an
# alias passes to the next such file when one of them goes. Deleting or
# moving several of them acts on exactly the files that were marked, the
# moved ones arrive under their host names, and every description stays
# with its file: the moved ones in the target, the others in the listed
# directory under the names they go by now.
# Usage: bash replay_aliases_pass_on.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: replay_aliases_pass_on.sh BUILD_DIR}" && pwd)
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"

colours='15            63            116           15            11            14            15            31 '
# C:\SRC holds virtio_xa.h .. virtio_xe.h (VIRTIO~1.H .. VIRTIO~5.H, in byte
# order), each described by its own letter, and one file of its own name.
fixture() {
  new_tree "$1"
  mkdir -p "$T/c/SRC" "$T/c/DST"
  local l
  {
    printf ' %s\r\n' "$colours"
    for l in a b c d e; do
      printf 'content %s\n' "$l" >"$T/c/SRC/virtio_x$l.h"
      printf '%-37s %s\r\n' "virtio~$(( $(printf '%d' "'$l") - 96 )).h" "file $l"
    done
    printf 'keep\n' >"$T/c/SRC/keep.txt"
    printf '%-37s %s\r\n' "keep.txt" "kept file"
  } >"$T/c/SRC/SRC.l@g"
  START="$T/c/SRC"
}
# "host name=description" for every file of DIR but its log, as TOLV lists
# them (aliases mapped back to host names in byte order).
described() {
  local dir=$1 i=0 host alias line
  (cd "$START" && TOLV_DRIVES="$DRIVES" "$REPLAY" "" >"$T/list" 2>/dev/null)
  for host in $(cd "$dir" && ls | LC_ALL=C sort | grep -v '\.l@g$'); do
    case $host in virtio_*) i=$((i + 1)); alias="virtio~$i.h" ;; *) alias=$host ;; esac
    line=$(grep -a "^║ $alias " "$T/list" | head -1)
    line=${line:40:38}
    line=${line%%-*}
    echo "$host=${line%"${line##*[! ]}"}"
  done
}
# Marks VIRTIO~N.H for each N given, after sorting by name (the rows are
# .., the drives, keep.txt, the log, then the five).
mark() {
  local keys='{F6}' n
  for n in "$@"; do keys+="{Home}$(rep '{Down}' $((n + 5))){Space}"; done
  printf '%s' "$keys"
}

# name | marked | keys after marking | left in SRC (host=description) | arrived in DST
cases=(
  "delete 1 3|1 3|{Ctrl-F4}a|keep.txt=kept file virtio_xb.h=file b virtio_xd.h=file d virtio_xe.h=file e|"
  "delete 2 4 5|2 4 5|{Ctrl-F4}a|keep.txt=kept file virtio_xa.h=file a virtio_xc.h=file c|"
  "delete 1 2 one by one|1 2|{Ctrl-F4}yy|keep.txt=kept file virtio_xc.h=file c virtio_xd.h=file d virtio_xe.h=file e|"
  # Every file arrives under its host name, whatever alias it was listed
  # with, and none replaces a file moved before it.
  "move 1 3|1 3|{F4}C:\\DST{Enter}|keep.txt=kept file virtio_xb.h=file b virtio_xd.h=file d virtio_xe.h=file e|virtio_xa.h=file a virtio_xc.h=file c"
  "move 1 2 3|1 2 3|{F4}C:\\DST{Enter}|keep.txt=kept file virtio_xd.h=file d virtio_xe.h=file e|virtio_xa.h=file a virtio_xb.h=file b virtio_xc.h=file c"
  "move 2 5|2 5|{F4}C:\\DST{Enter}|keep.txt=kept file virtio_xa.h=file a virtio_xc.h=file c virtio_xd.h=file d|virtio_xb.h=file b virtio_xe.h=file e"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name marked keys left arrived <<<"$c"
  fixture "${name// /_}"
  # shellcheck disable=SC2086
  run "$(mark $marked)$keys"
  expect_eq "$name: left in SRC" "$left" "$(described "$T/c/SRC" | paste -sd' ')"
  got=""
  [ -n "$(ls "$T/c/DST")" ] && got=$(START="$T/c/DST" described "$T/c/DST" | paste -sd' ')
  expect_eq "$name: arrived in DST" "$arrived" "$got"
  for f in $(grep -o 'virtio[_~][^=]*=file [a-e]' <<<"$arrived" | tr ' ' '_'); do
    h=${f%%=*}
    expect_eq "$name: $h moved whole" "content ${f: -1}" "$(cat "$T/c/DST/$h" 2>&1)"
  done
done
exit $((failures > 0))
