#!/usr/bin/env bash
# Journey: SHIFT-F4 (and Alt-R) asks " RENAME TO: " with the highlighted
# entry's host name and renames that file or directory; its description
# follows it and the list highlights it under its new name. A name that
# exists, one with "/" or a control character, the parent entry and a
# write-protected drive are refused; ESC keeps everything.
# Usage: bash replay_rename.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: replay_rename.sh BUILD_DIR}" && pwd)
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"

colours=' 15            63            116           15            11            14            15            31 '
# C:\W holds readme.txt and the directory SUB, both described, and other.txt.
fixture() {
  new_tree "$1"
  mkdir -p "$T/c/W/SUB" "$T/d/R"
  echo readme >"$T/c/W/readme.txt"
  echo other >"$T/c/W/other.txt"
  echo inside >"$T/c/W/SUB/in.txt"
  {
    printf '%s\r\n' "$colours"
    printf '%-37s %s\r\n' "readme.txt          7 01-01-27 10:00a" "Read me first" "SUB" "Sources of the week" \
      "other.txt           6 01-01-27 10:00a" "the other one"
  } >"$T/c/W/W.l@g"
  START="$T/c/W"
}
# The list row (screen K, default the last) of the entry whose name field
# starts with NAME, and whether it is highlighted.
list_line() { local r l; for r in $(seq 4 22); do l=$(row "$r" "${2:-}"); [ "${l:2:${#1}}" == "$1" ] && { echo "$r"; return; }; done; }
described() { local r; r=$(list_line "$1"); [ -n "$r" ] && { local l; l=$(row "$r"); l=${l:40:38}; echo "${l%"${l##*[! ]}"}"; }; }
highlighted() { local r a; r=$(list_line "$1"); [ -n "$r" ] || return 1; a=$(row $((25 + r))); [ "${a:2:2}" == 3F ]; }
status_line() { pad "$1" 80; }

# A described file: the prompt offers its host name; the typed name
# replaces it.
fixture file
run --attrs 'r{Shift-F4}{Snap}Beach Sunset.txt{Enter}'
expect_eq "file: prompt" "$(printf '║  RENAME TO: %-65s║' readme.txt)" "$(row 2 1)"
[ -f "$T/c/W/Beach Sunset.txt" ] && [ ! -e "$T/c/W/readme.txt" ] || fail "file: not renamed"
expect_eq "file: content" readme "$(cat "$T/c/W/Beach Sunset.txt" 2>/dev/null)"
expect_eq "file: description follows" "Read me first" "$(described beachs~1.txt)"
highlighted beachs~1.txt || fail "file: the renamed file is not highlighted"

# A described directory, through Alt-R, editing the offered name.
fixture directory
run --attrs 'S{Alt-R}{Bksp}{Bksp}RC{Enter}'
[ -f "$T/c/W/SRC/in.txt" ] && [ ! -e "$T/c/W/SUB" ] || fail "directory: not renamed"
expect_eq "directory: description follows" "Sources of the week" "$(described SRC)"
highlighted SRC || fail "directory: the renamed directory is not highlighted"

# Refusals: the message names the entry; nothing changes.
cant=$(status_line " CAN'T RENAME README.TXT - PRESS ANY KEY TO CONTINUE ")
# name | keys | status row of the first screen
cases=(
  "a name that exists|r{Shift-F4}other.txt{Enter}{Snap}x|$cant"
  "a slash|r{Shift-F4}a/b{Enter}{Snap}x|$cant"
  "a control character|r{Shift-F4}a{Ctrl-A}b{Enter}{Snap}x|$cant"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name keys want <<<"$c"
  fixture "$name"
  run "$keys"
  expect_eq "$name: message" "$want" "$(row 25 1)"
  expect_eq "$name: files" "other.txt readme.txt" "$(cd "$T/c/W" && ls *.txt | tr '\n' ' ' | sed 's/ $//')"
  expect_eq "$name: description stays" "Read me first" "$(described readme.txt)"
done

# ESC at the prompt keeps the name.
fixture esc
run 'r{Shift-F4}new.txt{Esc}'
[ -f "$T/c/W/readme.txt" ] && [ ! -e "$T/c/W/new.txt" ] || fail "esc: renamed"

# The parent entry only beeps; so does a write-protected drive.
fixture parent
run '{Home}{Shift-F4}{Snap}'
expect_eq "parent: one tone" 1 "$(tones)"
grep -q 'RENAME TO' "$T/out" && fail "parent: the prompt was shown"
fixture write-protected
echo r >"$T/d/R/r.txt"
START="$T/d/R" run 'x{Down}{Down}{Down}{Shift-F4}{Snap}'
expect_eq "write-protected: warning and refusal" 2 "$(tones)"
grep -q 'RENAME TO' "$T/out" && fail "write-protected: the prompt was shown"
[ -f "$T/d/R/r.txt" ] || fail "write-protected: the file went"

[ $failures -eq 0 ] && echo "PASS: replay_rename"
exit $((failures > 0))
