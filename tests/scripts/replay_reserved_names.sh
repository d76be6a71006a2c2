#!/usr/bin/env bash
# Journey: files of the user's under the names of the program's temporary
# files (the search's T@L@1, T@L@2, the tree's dirtree.tmp) are neither
# read, written nor removed by F5 and F12, and the screens are the same as
# on a tree without them.
set -u
BUILD=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/lib/journey.sh"
[ -x "$REPLAY" ] || { echo "SKIP: $REPLAY not built"; exit 77; }

# The same small tree; with "reserved", the user's own files besides.
make_tree() {
  new_tree "$1"
  mkdir -p "$T/c/DOS/SUB" "$T/c/NOTES"
  printf 'hello' >"$T/c/README.TXT"
  printf 'x' >"$T/c/DOS/NAME.TXT"
  printf 'deep' >"$T/c/DOS/SUB/DEEP.TXT"
  if [ "$1" == reserved ]; then
    printf 'GHOST    TXT         1 01-01-93  12:00p\r\n' >"$T/c/T@L@1"
    printf 'mine, read-only' >"$T/c/T@L@2"
    chmod 444 "$T/c/T@L@2"
    printf 'my own tree notes' >"$T/c/dirtree.tmp"
    printf 'a deeper one' >"$T/c/DOS/T@L@3"
  fi
  touch -d '1993-01-02 12:00' "$T/c/README.TXT" "$T/c/DOS/NAME.TXT" "$T/c/DOS/SUB/DEEP.TXT"
}
# The user's files, with their modes, and every temporary-like name left.
fingerprint() {
  (cd "$T/c" && find . \( -iname 'T@L@*' -o -iname 'dirtree*' \) -printf '%p %m ' -exec md5sum {} \; | sort)
}

# The screen rows that the command itself writes: the search screen whole,
# the tree window's rows (the frame and free bytes follow the list).
shown() { if [ "${1:1:3}" == F12 ]; then sed -n '5,8p' "$T/out"; else cat "$T/out"; fi; }
for keys in '{F5}*.TXT{Enter}' '{F5}C:\DOS\*.TXT{Enter}' '{F12}'; do
  make_tree plain
  run "$keys"
  expected=$(shown "$keys")
  make_tree reserved
  before=$(fingerprint)
  run "$keys"
  expect_eq "$keys: the same screen" "$expected" "$(shown "$keys")"
  expect_eq "$keys: the user's files as they were, nothing else left" "$before" "$(fingerprint)"
done

# Searched for, the user's files are found like any other; the search's own
# listing files are not.
make_tree reserved
before=$(fingerprint)
run '{F5}T@L@*.*{Enter}'
found=$(sed -n '4,6p' "$T/out" | sed 's/  .*//' | sort)
expect_eq "the user's files found" "$(printf ' C:\\%s\n' 'DOS\T@L@3' T@L@1 T@L@2 | sort)" "$found"
line=$(row 7); expect_eq "three found" " 3 FILE(S) FOUND - " "${line:0:19}"
grep -q GHOST "$T/out" && fail "the user's T@L@1 was read as a listing"
expect_eq "the user's files as they were after the search" "$before" "$(fingerprint)"

if [ "$failures" -ne 0 ]; then
  echo "replay_reserved_names: $failures check(s) failed"
  exit 1
fi
echo "replay_reserved_names: all checks passed"
