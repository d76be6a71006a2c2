#!/usr/bin/env bash
# Journey: ALT-F4 on a directory that holds files and directories counts
# them and asks; "Y" removes the whole tree, links inside going as links
# (what they lead to stays); any other answer, ESC and ENTER keep it. A
# read-only file deep inside stops the removal there, with its name, and
# everything not yet removed stays. The listed directory's parents, a place
# reached through a link into a write-protected drive and the
# write-protected drive itself are refused.
# Usage: bash replay_tree_delete.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: replay_tree_delete.sh BUILD_DIR}" && pwd)
[ -x "$BUILD/tolv-replay" ] || { echo "SKIP: $BUILD/tolv-replay not built"; exit 77; }
. "$(dirname "$0")/lib/journey.sh"

# C:\X holds 2 files and a log at the top, A\B\deep.txt, an empty C, a
# link to the directory OUT and one to the file out.txt outside it: 6
# entries that are no directories, in 4 directories (X, A, B, C).
fixture() {
  new_tree "$1"
  mkdir -p "$T/c/X/A/B" "$T/c/X/C" "$T/c/OUT" "$T/d/SUB/IN"
  echo one >"$T/c/X/one.txt"
  echo two >"$T/c/X/two.txt"
  printf ' 15 63 116 15 11 14 15 31\r\n' >"$T/c/X/X.l@g"
  echo deep >"$T/c/X/A/B/deep.txt"
  echo kept >"$T/c/OUT/kept.txt"
  echo out >"$T/c/out.txt"
  ln -s ../../OUT "$T/c/X/A/dirlink"
  ln -s "$T/c/out.txt" "$T/c/X/filelink"
  echo ro >"$T/d/SUB/IN/f.txt"
  ln -s "$T/d" "$T/c/RO"
}
question=" DELETE C:\\X WITH 6 FILES IN 4 DIRECTORIES? [Y/*N] "
status_line() { pad "$1" 80; }
banner=$(status_line '          + TOLV <1.3> +   THE KEYBOARD FILE MANAGER')

# name | start below C: | keys | status row of the first screen | check
cases=(
  "yes|X/..|{Alt-F4}C:\\X{Enter}{Snap}Y{Snap}|$question|[ ! -e \"\$T/c/X\" ] && [ -f \"\$T/c/OUT/kept.txt\" ] && [ -f \"\$T/c/out.txt\" ]"
  "lower-case y|X/..|{Alt-F4}X{Enter}{Snap}y|$question|[ ! -e \"\$T/c/X\" ]"
  "no|X/..|{Alt-F4}C:\\X{Enter}{Snap}n|$question|[ -f \"\$T/c/X/A/B/deep.txt\" ] && [ -L \"\$T/c/X/filelink\" ] && [ -f \"\$T/c/X/X.l@g\" ]"
  "esc|X/..|{Alt-F4}C:\\X{Enter}{Snap}{Esc}|$question|[ -f \"\$T/c/X/A/B/deep.txt\" ] && [ -d \"\$T/c/X/C\" ]"
  "enter is no|X/..|{Alt-F4}C:\\X{Enter}{Snap}{Enter}|$question|[ -f \"\$T/c/X/one.txt\" ]"
  "extended key is no|X/..|{Alt-F4}C:\\X{Enter}{Snap}{F1}|$question|[ -f \"\$T/c/X/one.txt\" ]"
  "a parent of the listed one|X/A|{Alt-F4}C:\\X{Enter}{Snap}x|$(status_line " CAN'T DELETE C:\\X - PRESS ANY KEY TO CONTINUE ")|[ -f \"\$T/c/X/A/B/deep.txt\" ]"
  "through a link into D:|X/..|{Alt-F4}C:\\RO\\SUB{Enter}{Snap}x|$(status_line " CAN'T DELETE C:\\RO\\SUB - PRESS ANY KEY TO CONTINUE ")|[ -f \"\$T/d/SUB/IN/f.txt\" ]"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name start keys want check <<<"$c"
  fixture "$name"
  START="$T/c/$start" run "$keys"
  expect_eq "$name: status row" "$(status_line "$want")" "$(row 25 1)"
  eval "$check" || fail "$name: the tree is not as it should be"
  [ "$name" == yes ] && expect_eq "$name: banner after" "$banner" "$(row 25)"
done

# Write-protected D: is refused at once: one tone, no prompt, nothing gone.
fixture write-protected
START="$T/d" run 'x{Alt-F4}{Snap}' # x answers the warning
expect_eq "write-protected: tones" 2 "$(tones)" # the warning on listing D:, then the refusal
grep -q 'DELETE DIRECTORY' "$T/out" && fail "write-protected: the prompt was shown"
[ -f "$T/d/SUB/IN/f.txt" ] || fail "write-protected: D: lost a file"

# A read-only file deep inside stops the removal at that file; it stays
# whole, and so does every directory on the way to it.
fixture read-only
chmod 444 "$T/c/X/A/B/deep.txt"
START="$T/c" run '{Alt-F4}C:\X{Enter}y{Snap}'
expect_eq "read-only: message" "$(status_line " CAN'T DELETE C:\\X\\A\\B\\DEEP.TXT - PRESS ANY KEY TO CONTINUE ")" "$(row 25 1)"
expect_eq "read-only: the file stays whole" deep "$(cat "$T/c/X/A/B/deep.txt")"
[ -f "$T/c/OUT/kept.txt" ] || fail "read-only: the link's directory lost its file"

[ $failures -eq 0 ] && echo "PASS: replay_tree_delete"
exit $((failures > 0))
