#!/usr/bin/env bash
# Journey: SHIFT-F5 (and Alt-L) asks " FIND DESCRIPTION: " and shows every
# entry of the listed directory's tree whose description holds the text,
# case-blind, in the description field only: a hidden directory's log
# included, the host name shown where the log line carries one, and ENTER
# on a highlighted hit lists its directory with that entry highlighted,
# found by its host name when its alias has passed to another file since.
# On a write-protected drive it reads the logs there; it writes nothing
# anywhere.
# Usage: bash replay_find_description.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: replay_find_description.sh BUILD_DIR}" && pwd)
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"

colours=' 15            63            116           15            11            14            15            31 '
# A log line: the name field padded to 37, a blank, the description; with a
# host name, padded to 78, a tab and the name.
line() { if [ $# -gt 2 ]; then printf '%-78s\t%s\r\n' "$(printf '%-37s %s' "$1" "$2")" "$3"; else printf '%-37s %s\r\n' "$1" "$2"; fi; }
# DIR (under $T) gets a log named LOG with the lines given on stdin.
log() { { printf '%s\r\n' "$colours"; cat; } >"$T/$1/$2"; }

fixture() {
  new_tree "$1"
  mkdir -p "$T/c/PHOTOS/2024" "$T/c/SRC" "$T/c/.hidden" "$T/c/EMPTY" "$T/d/ARCHIVE"
  echo x >"$T/c/PHOTOS/2024/beach.jpg"
  line beach.jpg "Beach SUNSET, Sardinia" | log c/PHOTOS/2024 2024.l@g
  # The name field holds the text, the description does not: no hit.
  line sunset.jpg "a photo" | log c/PHOTOS PHOTOS.l@g
  # Two files that share a stem. Their log lines carry their host names,
  # and the names their aliases had when the log was written: virtio_xb.h
  # was virtio~1.h then, virtio_xa.h came since and took that alias.
  echo a >"$T/c/SRC/virtio_xa.h"
  echo b >"$T/c/SRC/virtio_xb.h"
  line virtio~1.h "sunset driver" virtio_xb.h | log c/SRC SRC.l@g
  line notes.txt "sunset in the hidden one" | log c/.hidden HIDDEN~1.l@g
  echo n >"$T/c/.hidden/notes.txt"
  line old.zip "sunset from an archive" | log d/ARCHIVE ARCHIVE.l@g
}
hits() {  # the result rows of screen K, trailing blanks dropped
  local r
  for r in $(seq 3 23); do row "$r" "$1"; done | sed 's/ *$//' | grep -v '^$' | grep -v 'FILE(S) FOUND' | LC_ALL=C sort
}
snapshot() { (cd "$T" && find c d -newer "$T/stamp" -print | LC_ALL=C sort); }

fixture tree
touch "$T/stamp"
sleep 1
run --attrs '{Shift-F5}{Snap}sunset{Enter}{Snap}{Esc}'
expect_eq "prompt" "$(printf '║  FIND DESCRIPTION: %-58s║' '')" "$(row 2 1)"
expect_eq "hits" "$(printf '%s\n' \
  ' C:\HIDDEN~1\notes.txt  sunset in the hidden one' \
  ' C:\PHOTOS\2024\beach.jpg  Beach SUNSET, Sardinia' \
  ' C:\SRC\virtio~1.h  sunset driver  [virtio_xb.h]' | LC_ALL=C sort)" "$(hits 2)"
expect_eq "count" " 3 FILE(S) FOUND - PRESS ANY KEY TO CONTINUE" "$(row 7 2 | sed 's/ *$//')"
# Only the listing of C:\ after the search wrote anything: its own log.
expect_eq "nothing written below C:\\" "c
c/C.l@g" "$(snapshot)"

# Go to the hit of virtio_xb.h, the only "driver": it goes by virtio~2.h
# now.
fixture goto
run --attrs '{Shift-F5}DRIVER{Enter}{Down}{Enter}'
expect_eq "go-to: the hit's directory" "$(printf '║ %-77s║' 'DIRECTORY:  C:\SRC\*.*')" "$(row 2)"
attrs() { local a; a=$(row $((25 + $1))); echo "${a:2:2}"; }
seen=0
for r in $(seq 4 12); do
  case "$(row "$r")" in
    "║ virtio~2.h"*) expect_eq "go-to: virtio~2.h highlighted" 3F "$(attrs "$r")"; seen=$((seen + 1)) ;;
    "║ virtio~1.h"*) expect_eq "go-to: virtio~1.h plain" 0F "$(attrs "$r")"; seen=$((seen + 1)) ;;
  esac
done
expect_eq "go-to: both files listed" 2 "$seen"

# The alternate key, on the write-protected D: (the warning takes a key).
fixture read-only
touch "$T/stamp"
sleep 1
START="$T/d" run 'x{Alt-L}sunset{Enter}{Snap}'
expect_eq "D: hit" " D:\ARCHIVE\old.zip  sunset from an archive" "$(hits 1)"
expect_eq "D: nothing written" "" "$(snapshot | grep '^d')"

[ $failures -eq 0 ] && echo "PASS: replay_find_description"
exit $((failures > 0))
